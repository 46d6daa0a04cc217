/*
 * Checks the incision, its process with blurs and a selection, and the erosion cycle by computing
 * the same heights twice: once on a surface and once with the plain steps of the reference, both
 * starting from one generated terrain. The surface tests call the functions directly, mostly at
 * one and at eight threads, and read the sea level from an owner object. The command tests queue
 * scripted dialog answers on the host first, then route the command, and compare the document's
 * surface and undo list. Both kinds end in a comparison whose text is empty when the heights
 * agree.
 */
#include "terrain/erosion_incise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "filters/gaussian_blur.h"
#include "generate/flow_directions.h"
#include "shading/light_parms.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"
#include "terrain/erosion_reference.h"
#include "terrain/erosion_samples.h"
#include "terrain/terrain_commands.h"

namespace {

using erosion_test::AtOneAndEightThreads;
using erosion_test::Difference;
using erosion_test::Load;
using erosion_test::Mask;
using erosion_test::Terrain;
using test::SeaOwner;

// The drainage counts of the incise dialog for a surface.
Array2D<int32_t> CountsOf(const SurfMap& s) {
  Array2D<int32_t> counts(s.GetWidth(), s.GetHeight());
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // and the grid is still returned.
  EXPECT_EQ(0, SurfFindDrainageArea(s, counts.rows(), 32768, false));
  return counts;
}

// The filters' blurs over the reference's grids.
void Blur(std::vector<float>& grid, int width, int height, float sigma) {
  // Handed to the reference as a callback, so the expected heights of the blurred cases are only
  // as right as this filter.
  BlurGaussian(grid.data(), width, height, sigma);
}
void VariableBlur(std::vector<float>& grid, int width, int height, const std::vector<float>& sigmas) {
  BlurGaussianVariable(grid.data(), width, height, sigmas.data());
}

}  // namespace

// ---- the incision -----------------------------------------------------------------------------

TEST(InciseFlow, EqualsThePlainStepsOfTheDefinition) {
  struct Case {
    const char* name;
    int w, h;
    // A sea of -1000 is how the cases ask for no sea sample at all.
    double sea;
    float amount;
    bool uphill;
    float blur;
  };
  const Case cases[] = {
      {"downhill, no sea", 19, 14, -1000, 1.0f, false, 0.0f},
      {"uphill walks", 19, 14, -1000, 1.0f, true, 0.0f},
      {"a sea over the valleys", 23, 17, 40, 0.7f, false, 0.0f},
      {"an amount that saturates", 23, 17, 30, 4.0f, false, 0.0f},
      {"large enough to share out the rows", 240, 170, 35, 1.0f, false, 0.0f},
      {"the first blur, no sea", 19, 14, -1000, 1.0f, false, 1.0f},
      {"blurred into the sea, then the sea zeroed", 23, 17, 40, 0.7f, false, 2.5f},
      {"blurred uphill walks", 23, 17, 30, 1.0f, true, 0.6f},
      {"a blur over shared rows", 240, 170, 35, 1.0f, false, 3.0f},
      {"a blur too small to act", 23, 17, 30, 1.0f, false, 1e-12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const reference::Heights start = Terrain(c.w, c.h);
    SeaOwner owner;
    owner.sea = c.sea;
    reference::Heights expected = start;
    float lo, hi;
    // The range is taken once from the untouched terrain and given to both reference runs, so that
    // they differ in the blur alone.
    reference::Range(start, lo, hi);
    reference::InciseFlow(expected, lo, hi, float(c.sea), c.blur, c.amount, c.uphill, Blur);
    // Without this a terrain that the incision leaves alone would let a surface that does nothing
    // pass.
    ASSERT_NE(expected.z, start.z);
    reference::Heights unblurred = start;
    reference::InciseFlow(unblurred, lo, hi, float(c.sea), 0.0f, c.amount, c.uphill, Blur);
    // The two runs must agree exactly when the blur is under 1e-10: 0 and 1e-12 give equal grids,
    // 0.6 must give different ones.
    EXPECT_EQ(unblurred.z == expected.z, c.blur < 1e-10f) << "a blur that acts changes the incision";
    AtOneAndEightThreads([&] {
      // The incision writes in place, so each run builds and loads its own surface; a shared one
      // would start its second run from heights already incised.
      SurfMap s(&owner);
      Load(s, start, Mask(start));  // the incision ignores the selection
      // A fatal failure here leaves only the lambda, so the remaining cases still run.
      ASSERT_EQ(0, s.InciseFlow(c.blur, c.amount, c.uphill));
      EXPECT_EQ(Difference(s, expected), "");
    });
  }
}

TEST(InciseFlow, LevelGroundAndNoAmountChangeNothing) {
  SeaOwner owner;
  // The sea lies under the level ground at 7.5, so no sample counts as sea and only the constant
  // index is tested.
  owner.sea = -10;
  reference::Heights level{std::vector<float>(size_t(20) * 15, 7.5f), 20, 15};
  SurfMap s(&owner);
  Load(s, level);
  ASSERT_EQ(0, s.InciseFlow(0.0f, 1.0f, false));
  EXPECT_EQ(Difference(s, level), "") << "every count 1, every flatness 1: a constant index";
  const reference::Heights hills = Terrain(20, 15);
  Load(s, hills);
  // The blur is 0 as well, so on ground that is not level the amount alone has to keep the
  // heights.
  ASSERT_EQ(0, s.InciseFlow(0.0f, 0.0f, false));
  EXPECT_EQ(Difference(s, hills), "");
}

// With a sea sample the index starts at 0: the sea keeps its heights, and with amount 1 the sample
// of the largest index goes to 0. Negative ground above a lower sea rises towards 0.
TEST(InciseFlow, TheSeaKeepsItsHeightsAndTheLargestIndexGoesToZero) {
  SeaOwner owner;
  owner.sea = 20;
  const reference::Heights start = Terrain(23, 17);
  SurfMap s(&owner);
  Load(s, start);
  ASSERT_EQ(0, s.InciseFlow(0.0f, 1.0f, false));
  int zeros = 0;
  for (int y = 0; y < start.height; ++y)
    for (int x = 0; x < start.width; ++x) {
      if (start.At(x, y) <= 20) {
        // The comparison is exact: a sea sample must come back bit for bit and not merely close.
        ASSERT_EQ(s.GetRows()[y][x], start.At(x, y));
      }
      zeros += s.GetRows()[y][x] == 0.0f;
    }
  // Several samples may share the largest index, so the count has a lower bound only.
  EXPECT_GE(zeros, 1);

  reference::Heights below = start;
  for (float& v : below.z) v -= 100.0f;
  // The surface holds a pointer to the owner, so the new level is set there, before the next
  // incision.
  owner.sea = -1000;
  Load(s, below);
  ASSERT_EQ(0, s.InciseFlow(0.0f, 1.0f, false));
  for (int y = 0; y < start.height; ++y)
    for (int x = 0; x < start.width; ++x) {
      // Each height may move only between its start and 0: ground at 30 is lowered to -70 above
      // and may end anywhere from -70 to 0.
      ASSERT_GE(s.GetRows()[y][x], below.At(x, y));
      ASSERT_LE(s.GetRows()[y][x], 0.0f);
    }
}

TEST(InciseFlowProcess, EqualsThePlainStepsThroughTheSelection) {
  struct Case {
    const char* name;
    reference::InciseRun run;
    bool selection;
  };
  // Fields not named in an initializer keep the defaults of the run, so each case shows just what
  // it changes.
  const Case cases[] = {
      {"the first values", {}, false},
      {"through the selection", {}, true},
      {"another exponent and half the effect", {.amount = 1.5f, .flowExponent = 0.4f, .effectBlend = 0.5f}, true},
      {"no effect", {.effectBlend = 0.0f}, false},
      {"a pre blur", {.preBlur = 1.5f}, false},
      {"a variable blur through the selection", {.variableBlur = 2.0f}, true},
      {"a post blur", {.postBlur = 0.8f}, false},
      {"all three blurs in turn", {.preBlur = 1.0f, .variableBlur = 1.5f, .postBlur = 0.7f}, true},
      {"a variable blur below 0 skipped", {.variableBlur = -1.0f}, false},
  };
  const reference::Heights start = Terrain(240, 170);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reference::Heights expected = start;
    // An empty mask stands for no selection, both for the reference and for loading the surface.
    const std::vector<uint8_t> mask = c.selection ? Mask(start) : std::vector<uint8_t>{};
    // The sea of 30 must match the owner's level set in the lambda below, or the two sides erode
    // different ground.
    reference::InciseProcess(expected, mask, 30.0f, c.run, Blur, VariableBlur);
    EXPECT_EQ(expected.z == start.z, c.run.effectBlend == 0.0f);
    reference::Heights unblurred = start;
    // Null callbacks leave the blurs out while the run keeps its sigmas, which gives the unblurred
    // result to compare with.
    reference::InciseProcess(unblurred, mask, 30.0f, c.run, nullptr, nullptr);
    // A variable blur of -1 counts as no blur, so that case must equal the unblurred run.
    const bool blurred = c.run.preBlur > 0.0f || c.run.variableBlur > 0.0f || c.run.postBlur > 0.0f;
    EXPECT_EQ(unblurred.z == expected.z, !blurred) << "a blur that acts changes the incision";
    // The values are copied field by field between two separate structs; a field added to both
    // needs a line here, or the surface would run with its default.
    InciseFlowValues v;
    v.preBlur = c.run.preBlur;
    v.amount = c.run.amount;
    v.flowExponent = c.run.flowExponent;
    v.effectBlend = c.run.effectBlend;
    v.variableBlur = c.run.variableBlur;
    v.postBlur = c.run.postBlur;
    AtOneAndEightThreads([&] {
      SeaOwner owner;
      owner.sea = 30;
      SurfMap s(&owner);
      Load(s, start, mask);
      // The counts are taken from the loaded heights before the process changes them, and the grid
      // has to live until the call returns.
      const Array2D<int32_t> counts = CountsOf(s);
      ASSERT_EQ(0, InciseFlowProcess(s, counts.rows(), v));
      EXPECT_EQ(Difference(s, expected), "");
    });
  }
}

// ---- the erosion cycle ------------------------------------------------------------------------

TEST(ErosionCycle, EqualsTheFillThenTheIncision) {
  const reference::Heights start = Terrain(240, 170);
  const std::vector<uint8_t> mask = Mask(start);
  struct Case {
    const char* name;
    bool selection;
    float blur;
  };
  const Case cases[] = {
      {"no selection", false, 0.0f},
      {"through the selection", true, 0.0f},
      {"the first blur", false, 1.0f},
      {"a wider blur through the selection", true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool selection = c.selection;
    reference::Heights expected = start;
    float lo, hi;
    reference::Range(start, lo, hi);
    reference::ErosionCycle(expected, selection ? mask : std::vector<uint8_t>{}, lo, hi, 25.0f, -1.0f, c.blur, 0.8f,
                            false, Blur);
    ASSERT_NE(expected.z, start.z);
    AtOneAndEightThreads([&] {
      SeaOwner owner;
      owner.sea = 25;
      SurfMap s(&owner);
      Load(s, start, selection ? mask : std::vector<uint8_t>{});
      // The braces carry the values the reference got above, in the same order: -1, the blur, 0.8,
      // and 0 for its false.
      ASSERT_EQ(0, ErosionCycle(s, {-1.0f, c.blur, 0.8f, 0}));
      EXPECT_EQ(Difference(s, expected), "");
    });
  }
}

// A cancel during the fill ends the cycle: no incision, the heights as they were.
TEST(ErosionCycle, ACancelledFillStopsTheCycle) {
  const reference::Heights start = Terrain(60, 40);
  SurfMap s;
  Load(s, start);
  test::QueryCancelTherm therm;
  // The cancel comes at the first query, so the fill is stopped before it can finish.
  therm.cancelAtQuery = 1;
  test::ScopedTherm scoped(therm);
  EXPECT_EQ(-1, ErosionCycle(s, {}));
  EXPECT_EQ(Difference(s, start), "");
  // The return value reports the cancel; the flag itself must not stay set after the cycle.
  EXPECT_FALSE(therm.cancelled);
}

// ---- the commands -----------------------------------------------------------------------------

namespace {

class ErosionCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    RegisterTerrainCommands(table_);
    router_ = std::make_unique<CommandRouter>(table_);
    start_ = Terrain(64, 48);
    // Goes last, because it loads start_ and hands the new document to the router.
    Reset();
  }
  // A fresh document holding the terrain, the sea at 30.
  void Reset() {
    OpenDocument(64, 48);
    Load(surface(), start_);
    doc_->GetLightParms()->SetSeaLevel(30.0);
    doc_->RecomputeTextureAndRefresh();
    // Clears the flag after the set-up, so that a modified document later on is the command's
    // doing.
    doc_->SetModifiedFlag(false);
    // Each call opens another document, so the router has to be pointed at it again.
    router_->SetDocument(doc_.get());
  }

  SurfMap& surface() { return *doc_->GetSurface(); }
  bool Unchanged() {
    // Holds only for a command run straight after Reset(), since an earlier undo step would also
    // fail it.
    return Difference(surface(), start_).empty() && doc_->GetUndoList().GetCount() == 0 && !doc_->IsModified();
  }

  reference::Heights start_;
  CommandTable table_;
  // Declared after the table it is built from, so it is destroyed first.
  std::unique_ptr<CommandRouter> router_;
};

}  // namespace

// Three previews of changed values, then OK: the result is the last values' incision of the
// heights before the dialog, in one undo step back to them.
TEST_F(ErosionCommandTest, InciseFlowPreviewsLiveAndOkKeepsOneUndoStep) {
  platform::DialogAnswer answer(InciseFlowProcessDlg::kTemplateId);
  // The preview is asked for while the later values are still unset, so a result built on
  // previewed heights would differ from the expected one.
  answer.Set("Amount:", "0.5").Set("Flow Exponent:", "0.5").Preview().Set("Effect Blend:", "0.8");
  answer.Set("Pre Blur:", "1").Set("Variable Blur:", "1.5").Set("Post Blur:", "0.5");
  // The answer must be queued before the command is routed, because the dialog opens and closes
  // within that call.
  host().QueueDialog(answer);
  ASSERT_TRUE(router_->Route(cmd::kCmdInciseFlow));
  EXPECT_GE(host().Dialogs().back().previews, 1);

  reference::Heights expected = start_;
  reference::InciseProcess(expected, {}, 30.0f,
                           {.preBlur = 1.0f, .amount = 0.5f, .flowExponent = 0.5f, .effectBlend = 0.8f,
                            .variableBlur = 1.5f, .postBlur = 0.5f},
                           Blur, VariableBlur);
  EXPECT_EQ(Difference(surface(), expected), "");
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Incise Flow");
  doc_->OnEditUndo();
  EXPECT_EQ(Difference(surface(), start_), "");

  // The values are kept for the next run: OK at once gives the same incision again.
  host().QueueDialog(platform::DialogAnswer(InciseFlowProcessDlg::kTemplateId));
  ASSERT_TRUE(router_->Route(cmd::kCmdInciseFlow));
  // The same heights are expected only because the undo above put the starting terrain back.
  EXPECT_EQ(Difference(surface(), expected), "");
}

TEST_F(ErosionCommandTest, InciseFlowCancelledAfterPreviewsPutsTheHeightsBack) {
  platform::DialogAnswer answer(InciseFlowProcessDlg::kTemplateId, {}, false);
  // Previews twice with different values, so that there are changed heights for the cancel to take
  // back.
  answer.Set("Amount:", "2").Preview().Set("Pre Blur:", "0").Preview();
  host().QueueDialog(answer);
  // The command counts as handled even when its dialog is cancelled.
  ASSERT_TRUE(router_->Route(cmd::kCmdInciseFlow));
  EXPECT_EQ(host().Dialogs().back().result, platform::IDCANCEL);
  EXPECT_TRUE(Unchanged());
}

// Three cycles (the last blurred), then Close: one undo step "Erosion Cycles" back to the heights before the first.
TEST_F(ErosionCommandTest, ErosionCyclesAreOneUndoStep) {
  host().QueueDialog(platform::DialogAnswer(ErosionCycleDlg::kTemplateId).Set("Erosion Blur:", "0"));
  // Values carry over from one cycle to the next: this one keeps the blur of 0, and the third
  // keeps the amount of 0.5. The cycles thus run with blur and amount 0 and 1, 0 and 0.5, then 1.5
  // and 0.5.
  host().QueueDialog(platform::DialogAnswer(ErosionCycleDlg::kTemplateId).Set("Apply Amount:", "0.5"));
  host().QueueDialog(platform::DialogAnswer(ErosionCycleDlg::kTemplateId).Set("Erosion Blur:", "1.5"));
  ASSERT_TRUE(router_->Route(cmd::kCmdErosionCycle));
  EXPECT_EQ(host().Dialogs().back().refusals, 3) << "each Run Cycle keeps the dialog open";

  reference::Heights expected = start_;
  float lo, hi;
  reference::Range(expected, lo, hi);
  reference::ErosionCycle(expected, {}, lo, hi, 30.0f, -1.0f, 0.0f, 1.0f, false, Blur);
  // Each cycle starts from the heights the one before it left, so the range is measured again.
  reference::Range(expected, lo, hi);
  reference::ErosionCycle(expected, {}, lo, hi, 30.0f, -1.0f, 0.0f, 0.5f, false, Blur);
  reference::Range(expected, lo, hi);
  reference::ErosionCycle(expected, {}, lo, hi, 30.0f, -1.0f, 1.5f, 0.5f, false, Blur);
  EXPECT_EQ(Difference(surface(), expected), "");
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Erosion Cycles");
  doc_->OnEditUndo();
  EXPECT_EQ(Difference(surface(), start_), "");
}

// Closed at once, or with the only cycle cancelled from its progress window at any step of its
// fill: no change, no undo step. A cancel that reaches only the redraw after the cycle leaves the
// cycle done.
TEST_F(ErosionCommandTest, ACycleCancelledAtAnyProgressStepChangesNothing) {
  int cancelledCycles = 0;
  // The loop has no upper bound; it ends at the first position that a whole run never reaches.
  for (int at = 1;; ++at) {
    SCOPED_TRACE(testing::Message() << "cancelled at bar position " << at);
    Reset();
    host().CancelProgressAt(at);
    host().QueueDialog(platform::DialogAnswer(ErosionCycleDlg::kTemplateId));
    ASSERT_TRUE(router_->Route(cmd::kCmdErosionCycle));
    // A cancel still pending after the command was never used, so the bar did not get as far as
    // this position.
    const bool pressed = !host().ProgressCancelPending();
    // Disarms the cancel, so that it cannot strike in a later run.
    host().CancelProgressAt(0);
    if (!pressed) break;  // past the last position of the cycle
    // An undo step means the cycle was already done when the cancel came, so such a run is not
    // counted.
    if (doc_->GetUndoList().GetCount() == 0) {
      ++cancelledCycles;
      EXPECT_TRUE(Unchanged());
    }
  }
  EXPECT_GE(cancelledCycles, 2);
  // The last pass of the loop ran a full cycle, so the terrain is loaded afresh before the dialog
  // is closed at once.
  Reset();
  host().QueueDialog(platform::DialogAnswer(ErosionCycleDlg::kTemplateId, {}, false));
  ASSERT_TRUE(router_->Route(cmd::kCmdErosionCycle));
  EXPECT_TRUE(Unchanged());
}
