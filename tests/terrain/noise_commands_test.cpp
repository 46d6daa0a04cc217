// The noise commands: Add Noise's three distributions and its except band, Fractal Noise's field
// spread over 0 .. Amplitude and weighted once by the selection, their dialogs, and both the same
// at one and eight threads.
#include <gtest/gtest.h>

#include <cmath>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "generate/frac_parms.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "terrain/generation_fixture.h"
#include "terrain/noise_commands.h"

namespace {

class NoiseCommandsTest : public ScriptedHostTest {};

// Heights -1.5 .. 1.5 in steps of 0.05: some inside the except band of 0.1 (|h| < 0.11).
SurfMap Ramp() {
  SurfMap s;
  s.SetSize(61, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 61; ++x) s.GetRows()[y][x] = -1.5f + 0.05f * float(x);
  s.UpdateMinMax(false);
  return s;
}

TEST_F(NoiseCommandsTest, AddNoiseDistributionsSpareTheExceptBand) {
  struct Case {
    int type;
    double mean;
    double lo, hi;  // the change of a taking-part sample
  } cases[] = {
      {0, 0.0, -0.5, 0.5},
      {0, 5.0, 4.5, 5.5},
      {1, 0.0, 0.0, 1e9},  // half-Gaussian: never lowers
      {2, 0.0, 0.0, 1e9},  // exponential: never lowers, and adds something
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + int(c.mean));
    SurfMap s = Ramp();
    const SurfMap before(s);
    AddNoiseParms p;
    p.type = c.type;
    p.mean = c.mean;
    p.seed = 99;
    ASSERT_EQ(s.AddNoise(p), 0);
    int changed = 0;
    for (int x = 0; x < 61; ++x) {
      const double h = before.GetRows()[1][x];
      const double d = s.GetRows()[1][x] - h;
      if (std::fabs(h) - 0.1 < 0.01) {
        EXPECT_EQ(d, 0.0) << x;
        continue;
      }
      EXPECT_GE(d, c.lo - 1e-6) << x;
      EXPECT_LT(d, c.hi + 1e-6) << x;
      changed += d != 0.0;
    }
    EXPECT_GT(changed, 40);
  }
}

TEST_F(NoiseCommandsTest, SeededNoiseIsTheSameAtOneAndEightThreads) {
  SurfMap start = Sloped(173, 97);
  SelectStripes(start);
  AddNoiseParms p;
  p.type = 1;
  p.seed = 4321;
  ExpectSameAtOneAndEight(start, [&p](SurfMap& s) { ASSERT_EQ(s.AddNoise(p), 0); });
  FracParms f;
  f.scale.type = 2;
  f.scale.low = 0;
  f.combine = 1;
  ExpectSameAtOneAndEight(start, [&f](SurfMap& s) { s.AddFractalNoise(f); });
  // Seed 0 goes on with the shared sequence: two runs differ.
  SurfMap a(start), b(start);
  p.seed = 0;
  a.AddNoise(p);
  b.AddNoise(p);
  EXPECT_FALSE(SameHeights(a, b));
}

// "Add" with Amplitude 100 raises every sample by 0 .. 100, the whole span used; under a
// selection the selected samples get the same noise whatever the unselected heights are.
TEST_F(NoiseCommandsTest, FractalNoiseSpansTheAmplitudeAndIsWeightedOnce) {
  FracParms f;
  f.scale.type = 2;
  f.scale.low = 0;
  f.scale.high = 100;
  f.combine = 1;
  SurfMap s = Sloped(64, 48);
  const SurfMap before(s);
  s.AddFractalNoise(f);
  EXPECT_EQ(f.spherical, 0);
  double lo = 1e9, hi = -1e9;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const double d = double(s.GetRows()[y][x]) - before.GetRows()[y][x];
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  EXPECT_NEAR(lo, 0.0, 1e-4);
  EXPECT_NEAR(hi, 100.0, 1e-4);

  SurfMap a = Sloped(64, 48), b = Sloped(64, 48);
  for (SurfMap* m : {&a, &b}) SelectStripes(*m);
  b.GetRows()[5][63] = 1e6;  // unselected (east third)
  a.AddFractalNoise(f);
  b.AddFractalNoise(f);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(a.GetRows()[y][x], b.GetRows()[y][x]) << x << "," << y;
  // Weight 64 of 255 moves a sample a quarter of the way.
  const float full = s.GetRows()[7][1] - before.GetRows()[7][1];
  EXPECT_NEAR(a.GetRows()[7][1] - before.GetRows()[7][1], full * 64.0f / 255.0f, 1e-3);
}

class NoiseCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(16, 8);
    doc_->SetModifiedFlag(false);
    router_.SetDocument(doc_.get());
  }
  CommandRouter router_;
};

// The dialog lists "Hetero Multifractal" for type 4, refuses a lacunarity outside 1 .. 12, and
// its preview is taken back on Cancel.
TEST_F(NoiseCommandTest, FractalNoiseDialogPreviewsAndRefusesALacunarityOutOfRange) {
  ASSERT_TRUE(router_.Update(cmd::kCmdFractalNoise).enabled);
  const SurfMap before(*doc_->GetSurface());
  platform::DialogAnswer cancel(FractalNoiseDlg::kTemplateId);
  cancel.Set("Type:", "Hetero Multifractal").Preview();
  cancel.ok = false;
  host().QueueDialog(cancel);
  ASSERT_TRUE(router_.Route(cmd::kCmdFractalNoise));
  EXPECT_EQ(host().Dialogs().back().previews, 1);
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_EQ(KeptFractalNoiseRecord().type, kFracRidgedMultifractal);

  host().QueueDialog(platform::DialogAnswer(FractalNoiseDlg::kTemplateId)
                         .Set("Type:", "Hetero Multifractal")
                         .Set("Lacunarity:", "20"));
  ASSERT_TRUE(router_.Route(cmd::kCmdFractalNoise));
  EXPECT_GE(host().Dialogs().back().refusals, 1);

  host().QueueDialog(platform::DialogAnswer(FractalNoiseDlg::kTemplateId)
                         .Set("Type:", "Hetero Multifractal")
                         .Set("Amplitude:", "3"));
  ASSERT_TRUE(router_.Route(cmd::kCmdFractalNoise));
  EXPECT_EQ(KeptFractalNoiseRecord().type, kFracHeteroTerrain);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Fractal Noise");
  float lo, hi;
  doc_->GetSurface()->GetMinMax(lo, hi);
  EXPECT_NEAR(lo, 0.0f, 1e-5);
  EXPECT_NEAR(hi, 3.0f, 1e-5);
}

}  // namespace
