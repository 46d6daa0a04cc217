#include "terrain/erosion_precipiton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "platform/crt_random.h"
#include "shading/light_parms.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"
#include "terrain/erosion_reference.h"
#include "terrain/erosion_samples.h"
#include "terrain/terrain_commands.h"

namespace {

using erosion_test::Difference;
using erosion_test::Terrain;
using test::SeaOwner;

std::unique_ptr<SurfMap> SurfaceOf(const reference::Heights& g, SurfaceOwner* owner = nullptr,
                                   const std::vector<uint8_t>& mask = {}) {
  auto s = std::make_unique<SurfMap>(owner);
  erosion_test::Load(*s, g, mask);
  return s;
}

PrecipitonValues ValuesOf(const reference::PrecipitonRun& r) {
  PrecipitonValues v;
  v.delta = r.delta;
  v.maxLength = r.maxLength;
  v.connectivity = r.fourWay ? 0 : 1;
  v.wrap = r.wrap;
  v.passes = r.passes;
  v.blend = r.blend ? 1 : 0;
  v.blendAmount = r.blendAmount;
  v.noise = r.noise;
  v.noiseAmount = r.noiseAmount;
  return v;
}

}  // namespace

// A pass on a small grid from a fixed seed, stored as the plain serial walk of the drops made it:
// 9 x 7 samples spanning 0..60 (so delta is limited to 0.06), eight-way, no wrap, the sea at 20.
TEST(PrecipitonErode, AFixedSeedGivesTheStoredPass) {
  reference::Heights g{std::vector<float>(63), 9, 7};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) g.At(x, y) = float((x * 17 + y * 29) % 31) * 2.0f;
  const std::vector<float> stored = {
      // row 0 (south) first
      30.0f, 30.0f, 5.41327524f, 34.9799995f, 7.57492018f, 42.0f, 15.5756626f, 45.0923233f, 45.0923233f,
      30.0f, 30.0f, 5.41327524f, 34.9799995f, 7.57492018f, 42.0f, 15.5756626f, 45.0923233f, 45.0923233f,
      25.5525246f, 25.5525246f, 58.2942009f, 31.1615124f, 4.72505379f, 38.0f, 10.5398521f, 44.0f, 44.0f,
      22.5729713f, 22.5729713f, 54.9799995f, 28.0f, 2.79981899f, 32.0386925f, 7.75794411f, 38.0139465f, 38.0139465f,
      17.7172375f, 17.7172375f, 52.0f, 24.0f, 58.0f, 30.0f, 6.68822002f, 36.0f, 36.0f,
      14.0113754f, 14.0113754f, 48.0f, 19.8799992f, 54.0f, 24.6131554f, 58.3189011f, 31.1599998f, 31.1599998f,
      14.0113754f, 14.0113754f, 48.0f, 19.8799992f, 54.0f, 24.6131554f, 58.3189011f, 31.1599998f, 31.1599998f,
  };
  SeaOwner owner;
  owner.sea = 20.0;
  auto s = SurfaceOf(g, &owner);
  platform::CrtSrand(42);
  ASSERT_EQ(0, PrecipitonErode(*s, 0.25f, -1, false, 0));
  const std::vector<float> got(s->GetRows()[0], s->GetRows()[0] + 63);
  reference::Heights walked = g;
  platform::CrtRandom random(42);
  reference::PrecipitonPass(walked, 0.0f, 60.0f, 0.25f, -1, false, 0, 20.0f, random);
  EXPECT_EQ(walked.z, stored);
  EXPECT_EQ(got, stored);
}

// Every wrap mode and connectivity, and lengths that stop drops early, against the serial walk;
// the process-wide generator ends where the serial draws leave it.
TEST(PrecipitonErode, EqualsTheSerialWalkInEveryMode) {
  const reference::Heights start = Terrain(23, 17);
  for (int wrap = 0; wrap < 4; ++wrap)
    for (bool fourWay : {false, true})
      for (int maxLength : {-1, 1, 2, 5, 400}) {
        SCOPED_TRACE(testing::Message() << "wrap " << wrap << (fourWay ? " 4" : " 8") << "-way, max length "
                                        << maxLength);
        SeaOwner owner;
        owner.sea = 20.0;
        auto s = SurfaceOf(start, &owner);
        float lo, hi;
        s->GetMinMax(lo, hi);
        platform::CrtSrand(7);
        ASSERT_EQ(0, PrecipitonErode(*s, 0.01f, maxLength, fourWay, wrap));
        const int next = platform::CrtRand();

        reference::Heights expected = start;
        platform::CrtRandom random(7);
        reference::PrecipitonPass(expected, lo, hi, 0.01f, maxLength, fourWay, wrap, 20.0f, random);
        EXPECT_EQ(Difference(*s, expected), "");
        EXPECT_EQ(next, random.Next());
        // No drop moves and none deposits: only the edges the walks cannot reach take their inner
        // neighbours' heights, as after every pass.
        if (maxLength == 1 && wrap == 3) {
          EXPECT_EQ(Difference(*s, start), "");
        }
        if (maxLength == 1) {
          for (int y = 1; y < start.height - 1; ++y)
            for (int x = 1; x < start.width - 1; ++x) ASSERT_EQ(s->GetRows()[y][x], start.At(x, y));
        }
      }
}

TEST(PrecipitonErode, SmallFlatAndWideSurfaces) {
  // Under 3 samples a side, or flat: nothing, and no draw.
  for (auto [w, h] : {std::pair{2, 9}, std::pair{9, 2}}) {
    auto s = SurfaceOf(Terrain(w, h));
    platform::CrtSrand(3);
    ASSERT_EQ(0, PrecipitonErode(*s, 0.1f, -1, false, 0));
    EXPECT_EQ(Difference(*s, Terrain(w, h)), "");
    EXPECT_EQ(platform::CrtRand(), platform::CrtRandom(3).Next());
  }
  reference::Heights flat{std::vector<float>(64, 5.0f), 8, 8};
  auto f = SurfaceOf(flat);
  ASSERT_EQ(0, PrecipitonErode(*f, 0.1f, -1, false, 3));
  EXPECT_EQ(Difference(*f, flat), "");

  // Past 32768 columns every column can start a drop: one row of sloping ground 40000 long, walked
  // east to west, loses material in its far columns too.
  reference::Heights wide{std::vector<float>(size_t(40000) * 3), 40000, 3};
  for (int x = 0; x < 40000; ++x)
    for (int y = 0; y < 3; ++y) wide.At(x, y) = float(x) * 0.01f + float(y);
  auto s = SurfaceOf(wide);
  float lo, hi;
  s->GetMinMax(lo, hi);
  platform::CrtSrand(11);
  ASSERT_EQ(0, PrecipitonErode(*s, 0.2f, 4, true, 1));
  reference::Heights expected = wide;
  platform::CrtRandom random(11);
  reference::PrecipitonPass(expected, lo, hi, 0.2f, 4, true, 1, 0.0f, random);
  EXPECT_EQ(Difference(*s, expected), "");
  int changedFar = 0;
  for (int x = 32768; x < 40000; ++x) changedFar += s->GetRows()[1][x] != wide.At(x, 1);
  EXPECT_GT(changedFar, 1000);
}

TEST(PrecipitonErode, ACancelStopsTheDrops) {
  auto s = SurfaceOf(Terrain(40, 30));
  test::QueryCancelTherm therm;
  therm.cancelAtQuery = 100;
  test::ScopedTherm scoped(therm);
  EXPECT_EQ(-1, PrecipitonErode(*s, 0.1f, -1, false, 0));
  EXPECT_TRUE(therm.cancelled) << "left set for the caller";
}

// The passes with their blend and noise through the selection, against the plain passes; the
// same at one thread and at eight.
TEST(ErodePrecipiton, PassesBlendAndNoiseEqualThePlainPasses) {
  struct Case {
    const char* name;
    reference::PrecipitonRun run;
    bool selection;
  };
  const Case cases[] = {
      {"one pass", {}, false},
      {"three passes, blend 30 %", {.passes = 3, .blend = true, .blendAmount = 30}, false},
      {"weighted by the selection", {.passes = 2}, true},
      {"overall noise", {.wrap = 3, .passes = 2, .noise = 1, .noiseAmount = 5}, true},
      {"noise per sample, four-way", {.fourWay = true, .wrap = 1, .blend = true, .noise = 2, .noiseAmount = 2}, false},
  };
  const reference::Heights start = Terrain(260, 190);  // large enough for the rows to be shared out
  const std::vector<uint8_t> mask = erosion_test::Mask(start);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reference::PrecipitonRun run = c.run;
    run.delta = 0.02f;
    run.maxLength = 60;
    run.sea = 20.0f;
    reference::Heights expected = start;
    platform::CrtRandom random(5);
    reference::ErodePrecipiton(expected, c.selection ? mask : std::vector<uint8_t>{}, run, 0.0f, 100.0f, random);
    erosion_test::AtOneAndEightThreads([&] {
      SeaOwner owner;
      owner.sea = 20.0;
      auto s = SurfaceOf(start, &owner, c.selection ? mask : std::vector<uint8_t>{});
      s->SetMinMax(0.0f, 100.0f);  // the cached range the first pass starts from
      platform::CrtSrand(5);
      ASSERT_EQ(0, s->ErodePrecipiton(ValuesOf(run)));
      EXPECT_EQ(Difference(*s, expected), "");
      platform::CrtRandom after = random;
      EXPECT_EQ(platform::CrtRand(), after.Next()) << "the generator goes on where the passes left it";
    });
  }
}

// The noise offsets lie around 0: the noise raises about as many samples as it lowers.
TEST(ErodePrecipiton, NoiseRaisesAsWellAsLowers) {
  // Flat, so no drop moves: only the noise changes the heights, by up to a tenth of each.
  const reference::Heights start{std::vector<float>(size_t(64) * 64, 10.0f), 64, 64};
  auto s = SurfaceOf(start);
  PrecipitonValues v;
  v.noise = 2;
  v.noiseAmount = 10;
  platform::CrtSrand(9);
  ASSERT_EQ(0, s->ErodePrecipiton(v));
  int up = 0, down = 0;
  float most = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = s->GetRows()[y][x] - 10.0f;
      up += d > 0;
      down += d < 0;
      most = std::max(most, std::fabs(d));
    }
  EXPECT_GT(up, 1800);
  EXPECT_GT(down, 1800);
  EXPECT_LE(most, 1.0001f) << "at most the amplitude: a tenth of each height";
  EXPECT_GT(most, 0.99f);
}

TEST(ErodePrecipiton, ACancelledPassStopsThePasses) {
  auto s = SurfaceOf(Terrain(40, 30));
  test::QueryCancelTherm therm;
  therm.cancelAtQuery = 2000;
  test::ScopedTherm scoped(therm);
  PrecipitonValues v;
  v.passes = 5;
  EXPECT_EQ(-1, s->ErodePrecipiton(v));
  EXPECT_LT(therm.queries, 2100) << "no pass after the cancel";
}

// ---- the command ------------------------------------------------------------------------------

namespace {

class PrecipitonCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    RegisterTerrainCommands(table_);
    router_ = std::make_unique<CommandRouter>(table_);
    start_ = Terrain(48, 36);
    mask_ = erosion_test::Mask(start_);
    Reset();
  }
  // A fresh document holding the terrain and a soft selection, the sea at 30.
  void Reset() {
    OpenDocument(start_.width, start_.height);
    erosion_test::Load(surface(), start_, mask_);
    doc_->GetLightParms()->SetSeaLevel(30.0);
    doc_->RecomputeTextureAndRefresh();
    doc_->SetModifiedFlag(false);
    router_->SetDocument(doc_.get());
  }
  // Two blended passes with overall noise, every value given.
  static platform::DialogAnswer Answer(bool ok = true) {
    platform::DialogAnswer a(ErosionPrecipitonDlg::kTemplateId, {}, ok);
    auto id = [](int control) { return std::to_string(control); };
    a.Set(id(ErosionPrecipitonDlg::kDelta), "0.05")
        .Set(id(ErosionPrecipitonDlg::kMaxLength), "30")
        .Set(id(ErosionPrecipitonDlg::kConnectivity), "8 way")
        .Set(id(ErosionPrecipitonDlg::kWrap), "X Only")
        .Set(id(ErosionPrecipitonDlg::kPasses), "2")
        .Set(id(ErosionPrecipitonDlg::kBlend), "Blend")
        .Set(id(ErosionPrecipitonDlg::kBlendAmount), "60")
        .Set(id(ErosionPrecipitonDlg::kNoise), "Overall")
        .Set(id(ErosionPrecipitonDlg::kNoiseAmount), "3");
    return a;
  }
  SurfMap& surface() { return *doc_->GetSurface(); }
  bool Unchanged() {
    return Difference(surface(), start_).empty() && doc_->GetUndoList().GetCount() == 0 && !doc_->IsModified();
  }

  reference::Heights start_;
  std::vector<uint8_t> mask_;
  CommandTable table_;
  std::unique_ptr<CommandRouter> router_;
};

}  // namespace

// OK: the passes through the selection as the plain passes make them, one undo step back.
TEST_F(PrecipitonCommandTest, OkErodesThroughTheSelectionInOneUndoStep) {
  host().QueueDialog(Answer());
  platform::CrtSrand(21);
  ASSERT_TRUE(router_->Route(cmd::kCmdPrecipitonErosion));

  reference::PrecipitonRun run{.delta = 0.05f, .maxLength = 30, .wrap = 1, .passes = 2, .blend = true,
                               .blendAmount = 60, .noise = 1, .noiseAmount = 3, .sea = 30};
  reference::Heights expected = start_;
  float lo, hi;
  reference::Range(start_, lo, hi);
  platform::CrtRandom random(21);
  reference::ErodePrecipiton(expected, mask_, run, lo, hi, random);
  EXPECT_EQ(Difference(surface(), expected), "");
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Erosion Precipiton");
  EXPECT_TRUE(doc_->IsModified());
  doc_->OnEditUndo();
  EXPECT_EQ(Difference(surface(), start_), "");
}

// Cancelled in the dialog, or from the progress window at any position of either pass or of the
// reshading between them: the surface as it was, no undo step.
TEST_F(PrecipitonCommandTest, CancelAtAnyProgressStepChangesNothing) {
  host().QueueDialog(Answer(false));
  ASSERT_TRUE(router_->Route(cmd::kCmdPrecipitonErosion));
  EXPECT_TRUE(Unchanged());
  int cancelled = 0;
  for (int at = 1;; ++at) {
    SCOPED_TRACE(testing::Message() << "cancelled at bar position " << at);
    Reset();
    host().CancelProgressAt(at);
    host().QueueDialog(Answer());
    ASSERT_TRUE(router_->Route(cmd::kCmdPrecipitonErosion));
    const bool pressed = !host().ProgressCancelPending();
    host().CancelProgressAt(0);
    if (!pressed) break;  // past the last position of the command
    if (doc_->GetUndoList().GetCount() == 0) {
      ++cancelled;
      EXPECT_TRUE(Unchanged());
    }
  }
  EXPECT_GE(cancelled, 3);
}
