// Mound: the cone of a selected disc, the noise drawn in row order over the selected samples (the
// row-parallel fill against a serial loop of the run-time generator), partial weights, Divide by
// zero, a selection of everything, the fractal modulation's own range, and the command's preview
// and profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/combine.h"
#include "core/command_ids.h"
#include "core/surf_map.h"
#include "filters/remap_curves.h"
#include "platform/crt_random.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "terrain/generation_fixture.h"
#include "terrain/mound.h"

namespace {

// A flat surface with a disc of `radius` samples selected around (cx, cy).
SurfMap Disc(int w, int h, int cx, int cy, double radius, float level = 0.0f) {
  SurfMap s;
  s.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s.GetRows()[y][x] = level;
      if (std::hypot(x - cx, y - cy) < radius) s.GetSelection()->SetByte(x, y, 255);
    }
  s.GetSelection()->SetActive(true);
  s.UpdateMinMax(false);
  return s;
}

TEST(Mound, ASelectedDiscBecomesACone) {
  SurfMap s = Disc(121, 121, 60, 60, 50.5);
  MoundValues v;
  ASSERT_EQ(Mound(s, v, LinearMoundProfile), 0);
  EXPECT_FLOAT_EQ(s.GetRows()[60][60], 10.0f);
  EXPECT_NEAR(s.GetRows()[60][85], 5.0f, 0.25f);   // half-way out
  EXPECT_NEAR(s.GetRows()[60][110], 0.2f, 0.05f);  // the edge sample, one from the outside
  EXPECT_EQ(s.GetRows()[60][115], 0.0f);           // outside
}

// The noise is the serial definition's: one draw of the generator seeded with 3 for every
// selected sample in row order, scaled by the distance; so it is 0 at the edge and largest
// inside, and every run gives the same mound.
TEST(Mound, NoiseFollowsTheSerialDrawsInRowOrder) {
  SurfMap s = Disc(90, 70, 40, 30, 25.0);
  SelectStripes(s);  // partial weights as well, and unselected samples between
  MoundValues v;
  v.noisePercent = 20;
  v.minHeight = 2;
  v.combine = 1;
  SurfMap smooth(s);
  MoundValues quiet = v;
  quiet.noisePercent = 0;
  ASSERT_EQ(Mound(smooth, quiet, LinearMoundProfile), 0);
  SurfMap noisy(s);
  ASSERT_EQ(Mound(noisy, v, LinearMoundProfile), 0);
  // The serial noise: (smooth target + r l scale), weighted, against the smooth one.
  platform::CrtRandom rng(3);
  const float scale = 8.0f * 20.0f * 0.01f / 32767.0f;  // range 10 - 2
  float maxNoise = 0.0f;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) {
      const uint8_t b = s.GetSelection()->GetByte(x, y);
      if (b == 0) {
        EXPECT_EQ(noisy.GetRows()[y][x], s.GetRows()[y][x]);
        continue;
      }
      const float r = float(rng.Next());
      // Recover l from the smooth mound (Add onto 0: weighted (2 + 8 l)).
      const float smoothT = (smooth.GetRows()[y][x] / (float(b) * Selection::kWeightScale) - 2.0f) / 8.0f;
      const float noise = r * smoothT * scale;
      EXPECT_NEAR(noisy.GetRows()[y][x], Selection::Weighted(0.0f, 2.0f + 8.0f * smoothT + noise, b), 2e-4f)
          << x << "," << y;
      maxNoise = std::max(maxNoise, noise);
    }
  EXPECT_GT(maxNoise, 1.0f);
  ExpectSameAtOneAndEight(s, [&v](SurfMap& m) { ASSERT_EQ(Mound(m, v, LinearMoundProfile), 0); });
}

TEST(Mound, EdgeCasesOfTheCombineAndTheSelection) {
  // Divide by a mound value of 0 keeps the old height; a weight of 128 moves about half-way.
  SurfMap s = Disc(9, 9, 4, 4, 3.0, 6.0f);
  s.GetSelection()->SetByte(4, 4, 128);
  MoundValues v;
  v.maxHeight = 0;
  v.combine = int(CombineOp::Divide);
  ASSERT_EQ(Mound(s, v, LinearMoundProfile), 0);
  EXPECT_EQ(s.GetRows()[4][4], 6.0f);
  SurfMap half = Disc(9, 9, 4, 4, 3.0, 6.0f);
  half.GetSelection()->SetByte(4, 4, 128);
  v = MoundValues();
  ASSERT_EQ(Mound(half, v, LinearMoundProfile), 0);
  EXPECT_NEAR(half.GetRows()[4][4], 6.0f + (10.0f - 6.0f) * 128.0f / 255.0f, 1e-4f);

  // Everything selected: every sample takes the profile's value at 1.
  SurfMap all = Sloped(12, 7);
  all.GetSelection()->SelectAll();
  ASSERT_EQ(Mound(all, v, LinearMoundProfile), 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(all.GetRows()[y][x], 10.0f);

  // No active selection: nothing changes.
  SurfMap none = Sloped(12, 7);
  ASSERT_EQ(Mound(none, v, LinearMoundProfile), 0);
  EXPECT_TRUE(SameHeights(none, Sloped(12, 7)));
}

// The fractal modulation spans its own field: unselected heights elsewhere do not change the
// mound.
TEST(Mound, TheFractalRangeIsTheFieldsOwn) {
  SurfMap a = Disc(64, 64, 32, 32, 20.0), b = Disc(64, 64, 32, 32, 20.0);
  b.GetRows()[1][1] = 1e6f;
  MoundValues v;
  v.useFractal = true;
  v.fractal.spherical = 0;
  ASSERT_EQ(Mound(a, v, LinearMoundProfile), 0);
  ASSERT_EQ(Mound(b, v, LinearMoundProfile), 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (a.GetSelection()->GetByte(x, y)) ASSERT_EQ(a.GetRows()[y][x], b.GetRows()[y][x]);
  float lo, hi;
  a.FindMinMaxSelected(lo, hi);
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 10.0f);
  EXPECT_GT(hi, 2.0f);
}

class MoundCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(40, 30);
    SurfMap& s = *doc_->GetSurface();
    for (int y = 5; y < 25; ++y)
      for (int x = 8; x < 30; ++x) s.GetSelection()->SetByte(x, y, 255);
    s.GetSelection()->SetActive(true);
    doc_->SetModifiedFlag(false);
    router_.SetDocument(doc_.get());
  }
  CommandRouter router_;
};

// Preview then OK gives what OK alone gives, in one undo step back to the heights before;
// "Fractal Parameters..." follows the check box and opens the computation dialog without preview.
TEST_F(MoundCommandTest, PreviewThenOkIsOkAlone) {
  ASSERT_TRUE(router_.Update(cmd::kCmdMound).enabled);
  const SurfMap before(*doc_->GetSurface());
  host().QueueDialog(platform::DialogAnswer(MoundEditDlg::kTemplateId).Set("Noise:", "30"));
  ASSERT_TRUE(router_.Route(cmd::kCmdMound));
  const SurfMap once(*doc_->GetSurface());
  EXPECT_FALSE(SameHeights(once, before));
  EXPECT_FALSE(host().Dialogs().back().finalState.Enabled(MoundEditDlg::kFractalParameters));
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));

  host().QueueDialog(platform::DialogAnswer(MoundEditDlg::kTemplateId)
                         .Set("Maximum Height:", "50")
                         .Preview()
                         .Set("Maximum Height:", "10")
                         .Preview()
                         .Set("&Use Fractal Parameters", "1")
                         .Set("Fractal Parameters...", "")
                         .Set("&Use Fractal Parameters", "0"));
  host().QueueDialog(platform::DialogAnswer(406).Set("H:", "0.75"));
  ASSERT_TRUE(router_.Route(cmd::kCmdMound));
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), once));
  EXPECT_EQ(KeptMoundValues().fractal.H, 0.75);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Mound");
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));
  KeptMoundValues() = MoundValues();
}

// "Edit Profile..." opens "Remap Altitudes" on the kept profile; its OK gives the mound that
// profile, its Cancel keeps the one before. Each run against the straight mound of the same
// selection: the curve "1 0" turns it upside down between 0 and 10.
TEST_F(MoundCommandTest, EditProfileShapesTheMoundByTheCurve) {
  SurfMap straight(*doc_->GetSurface());
  ASSERT_EQ(Mound(straight, MoundValues(), LinearMoundProfile), 0);
  const SurfMap before(*doc_->GetSurface());
  struct Case {
    const char* name;
    platform::DialogAnswer curves;
    std::vector<float> kept;
    bool inverted;
  } cases[] = {
      {"cancelled", platform::DialogAnswer(ProcessCurvesDlg::kTemplateId, {{"1601", "1 0"}}, false), {0.0f, 1.0f},
       false},
      {"inverted", platform::DialogAnswer(ProcessCurvesDlg::kTemplateId, {{"1601", "1 0"}}), {1.0f, 0.0f}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().QueueDialog(platform::DialogAnswer(MoundEditDlg::kTemplateId).Set("Edit Profile...", ""));
    host().QueueDialog(c.curves);
    ASSERT_TRUE(router_.Route(cmd::kCmdMound));
    const auto& dialogs = host().Dialogs();
    const auto editor = std::find_if(dialogs.rbegin(), dialogs.rend(), [](const platform::DialogRecord& d) {
      return d.templateId == ProcessCurvesDlg::kTemplateId;
    });
    ASSERT_NE(editor, dialogs.rend());
    EXPECT_EQ(editor->caption, "Remap Altitudes");
    EXPECT_EQ(KeptMoundValues().profile.values, c.kept);
    const SurfMap& s = *doc_->GetSurface();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool selected = s.GetSelection()->GetByte(x, y) != 0;
        const float expected = !selected ? before.GetRows()[y][x]
                               : c.inverted ? 10.0f - straight.GetRows()[y][x]
                                            : straight.GetRows()[y][x];
        ASSERT_NEAR(s.GetRows()[y][x], expected, 1e-3f) << x << "," << y;
      }
    doc_->OnEditUndo();
  }
  KeptMoundValues() = MoundValues();
}

}  // namespace
