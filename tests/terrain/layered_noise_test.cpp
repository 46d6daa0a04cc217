// Layered fractal noise: the normalised sum spread over the output height, the clamp window, the
// filters, the selection (unselected heights neither kept out of nor let into the range), the
// seed, the command's dialog, and the same at one and eight threads.
#include <gtest/gtest.h>

#include <cmath>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "terrain/generation_fixture.h"
#include "terrain/layered_noise.h"

namespace {

// Scans the stored heights themselves, so the checks don't depend on the range the surface keeps.
// A surface with no samples would leave lo at 1e30 and hi at -1e30.
void Range(const SurfMap& s, float& lo, float& hi) {
  lo = 1e30f;
  hi = -1e30f;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) {
      lo = std::min(lo, s.GetRows()[y][x]);
      hi = std::max(hi, s.GetRows()[y][x]);
    }
}

// Compares floats exactly, which suits heights that the clamp puts right on an end of the output
// range.
int CountAt(const SurfMap& s, float value) {
  int n = 0;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) n += s.GetRows()[y][x] == value;
  return n;
}

TEST(LayerFilters, GiveTheirValuesAndNoInfinity) {
  // Most rows expect the function of a * n: filter 6 with 2 and 0.5 takes the log of 1, which is
  // 0, and filter 8 with 2 and 2 takes the root of 4. Products of 0 or below have no finite log,
  // and -1 has no real root, so these must give 0. The unknown filter 42 must hand back n itself,
  // 0.25, and not 3 * 0.25.
  struct Case {
    int filter;
    double a, n, expected;
  } cases[] = {
      {0, 2, 0.5, 0.5},   {1, 2, 0.5, 0.5},          {2, 2, 0.5, std::atan(1.0)}, {3, 4, 0.5, 0.0},
      {4, 2, 0.5, std::cos(1.0)}, {5, 2, 0.5, std::exp(1.0)}, {6, 2, 0.5, 0.0}, {6, 1, 0.0, 0.0},
      {6, 1, -2, 0.0},    {7, 2, 0.5, std::tanh(1.0)}, {8, 2, 2, 2.0},           {8, 1, -1, 0.0},
      {42, 3, 0.25, 0.25},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ApplyLayerFilter(c.filter, c.a, c.n), c.expected) << c.filter;
  EXPECT_EQ(LayerFilterNames()[6], "log");
  EXPECT_EQ(LayerFilterNames()[8], "sqrt");
}

TEST(LayeredNoise, SpreadsOverTheOutputHeightAndClampsToTheWindow) {
  SurfMap s = Sloped(96, 64);
  auto layers = FirstNoiseLayers();
  LayeredNoiseSettings settings;
  AddLayeredNoise(s, layers, settings);
  float lo, hi;
  Range(s, lo, hi);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 32.0f);
  // The unclamped field already touches both ends, so this count is the baseline that the clamped
  // run has to exceed.
  const int atEnds = CountAt(s, 0.0f) + CountAt(s, 32.0f);

  SurfMap clamped = Sloped(96, 64);
  settings.clampFrom = 25;
  settings.clampTo = 75;
  AddLayeredNoise(clamped, layers, settings);
  // The window flattens the lowest and highest quarters of the output range onto 0 and 32, so far
  // more samples must sit exactly there.
  EXPECT_GT(CountAt(clamped, 0.0f) + CountAt(clamped, 32.0f), atEnds + 100);
  // Sample by sample, the window is the full field's stretched and cut.
  for (int x = 0; x < 96; ++x) {
    const double t = s.GetRows()[10][x] / 32.0;
    // A full-field height of 12.8 gives t = 0.4, then (0.4 - 0.25) / 0.5 = 0.3 and a wanted height
    // of 9.6; a t of 0.2 is cut to 0.
    const double want = std::clamp((t - 0.25) / 0.5, 0.0, 1.0) * 32.0;
    EXPECT_NEAR(clamped.GetRows()[10][x], want, 1e-3) << x;
  }

  // "Add" with an output height of 10 raises each sample by 0 .. 10.
  SurfMap added = Sloped(96, 64);
  const SurfMap before(added);
  // Fresh settings drop the 25 to 75 window, which would otherwise carry over into the Add case.
  settings = LayeredNoiseSettings();
  settings.operation = 1;
  settings.outputHeight = 10;
  AddLayeredNoise(added, layers, settings);
  for (int x = 0; x < 96; ++x) {
    const float d = added.GetRows()[20][x] - before.GetRows()[20][x];
    // The difference of two rounded float sums can stray slightly past the bounds, hence the small
    // tolerance.
    EXPECT_GE(d, -1e-5f);
    EXPECT_LE(d, 10.0f + 1e-5f);
  }
}

TEST(LayeredNoise, TheSeedPlacesEveryLayerWhateverIsEnabled) {
  auto layers = FirstNoiseLayers();
  LayeredNoiseSettings settings;
  SurfMap a = Sloped(40, 30), b = Sloped(40, 30), c = Sloped(40, 30);
  AddLayeredNoise(a, layers, settings);
  // The call writes the sizes and positions it draws back into the layers, so they are read here,
  // before a later call can overwrite them.
  const double sizeX = layers[2].parms.sizeX, positionZ = layers[4].parms.positionZ;
  AddLayeredNoise(b, layers, settings);
  EXPECT_TRUE(SameHeights(a, b));
  // Layer 3 lies between the two layers sampled above. If only enabled layers drew values,
  // switching it on would shift the draws and layer 4 would move.
  layers[3].enabled = true;
  SurfMap d = Sloped(40, 30);
  AddLayeredNoise(d, layers, settings);
  EXPECT_EQ(layers[2].parms.sizeX, sizeX);
  EXPECT_EQ(layers[4].parms.positionZ, positionZ);
  // Switched off again so that a and c differ by the seed alone.
  layers[3].enabled = false;
  settings.seed += 1;
  AddLayeredNoise(c, layers, settings);
  EXPECT_FALSE(SameHeights(a, c));
  EXPECT_NE(layers[2].parms.sizeX, sizeX);

  // Every layer off: nothing changes.
  for (auto& l : layers) l.enabled = false;
  SurfMap none = Sloped(40, 30);
  AddLayeredNoise(none, layers, settings);
  EXPECT_TRUE(SameHeights(none, Sloped(40, 30)));
}

// Unselected samples keep their heights and stay out of the range: the selected ones get the
// field normalised over themselves, weighted once.
TEST(LayeredNoise, TheSelectionWeightsOnceAndBoundsTheRange) {
  auto layers = FirstNoiseLayers();
  LayeredNoiseSettings settings;
  SurfMap a = Sloped(60, 40), b = Sloped(60, 40);
  for (SurfMap* s : {&a, &b}) {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 30; ++x) s->GetSelection()->SetByte(x, y, 255);
    // One partly selected sample inside the selected half, columns 0 to 29.
    s->GetSelection()->SetByte(1, 1, 128);
    s->GetSelection()->SetActive(true);
  }
  // A spike in an unselected column of b only. If it entered the range, the selected heights of a
  // and b would no longer match.
  b.GetRows()[5][50] = 1e6f;
  const SurfMap before(a);
  AddLayeredNoise(a, layers, settings);
  AddLayeredNoise(b, layers, settings);
  float lo = 1e30f, hi = -1e30f;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      if (x >= 30) {
        EXPECT_EQ(a.GetRows()[y][x], before.GetRows()[y][x]);
        continue;
      }
      EXPECT_EQ(a.GetRows()[y][x], b.GetRows()[y][x]);
      // The sample with weight 128 mixes its old height of -0.25 with the new one, so it may fall
      // outside 0 to 32 and says nothing about the normalised range.
      if (x == 1 && y == 1) continue;
      lo = std::min(lo, a.GetRows()[y][x]);
      hi = std::max(hi, a.GetRows()[y][x]);
    }
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 32.0f);
  SurfMap whole = Sloped(60, 40);
  AddLayeredNoise(whole, layers, settings);
  EXPECT_EQ(b.GetRows()[5][50], 1e6f);
}

TEST(LayeredNoise, IsTheSameAtOneAndEightThreads) {
  SurfMap start = Sloped(211, 77);
  SelectStripes(start);
  auto layers = FirstNoiseLayers();
  layers[1].enabled = true;
  // Filter 6 is the log, so its guarded inputs run under both thread counts too.
  layers[1].filter = 6;
  layers[1].frequency = 3;
  LayeredNoiseSettings settings;
  // Operation 1 adds to the sloped heights, so the result also depends on what each sample held
  // before.
  settings.operation = 1;
  ExpectSameAtOneAndEight(start, [&](SurfMap& s) { AddLayeredNoise(s, layers, settings); });
}

class LayeredNoiseCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(24, 16);
    doc_->SetModifiedFlag(false);
    // The router needs its document before a test asks it to update or route a command.
    router_.SetDocument(doc_.get());
  }
  CommandRouter router_;
};

// The dialog shows the kept layers, its OK keeps what was set and makes one undo step; Cancel
// keeps nothing.
TEST_F(LayeredNoiseCommandTest, KeepsTheLayersOnOkOnly) {
  ASSERT_TRUE(router_.Update(cmd::kCmdLayeredFractalNoise).enabled);
  // Control ids are worked out from a zero-based layer index, so 1 addresses the second layer.
  const int second = LayeredFractalNoiseDlg::LayerControl(1, LayeredFractalNoiseDlg::kEnabled);
  const int iterations = LayeredFractalNoiseDlg::LayerControl(1, LayeredFractalNoiseDlg::kIterations);
  platform::DialogAnswer cancel(LayeredFractalNoiseDlg::kTemplateId);
  cancel.Set(std::to_string(second), "1");
  cancel.ok = false;
  // The answer has to be queued before the command is routed, because the dialog opens and closes
  // within that call.
  host().QueueDialog(cancel);
  // A cancelled dialog still counts as a handled command, so Route returns true here as well.
  ASSERT_TRUE(router_.Route(cmd::kCmdLayeredFractalNoise));
  EXPECT_FALSE(KeptNoiseLayers()[1].enabled);
  EXPECT_EQ(host().Dialogs().back().finalState.State(iterations), 6);  // "Seven"

  host().QueueDialog(platform::DialogAnswer(LayeredFractalNoiseDlg::kTemplateId)
                         .Set(std::to_string(second), "1")
                         .Set(std::to_string(iterations), "Three")
                         .Set("Output height:", "5"));
  ASSERT_TRUE(router_.Route(cmd::kCmdLayeredFractalNoise));
  EXPECT_TRUE(KeptNoiseLayers()[1].enabled);
  // The chosen word "Three" must arrive as the number 3 in the layer's octaves.
  EXPECT_EQ(KeptNoiseLayers()[1].parms.octaves, 3.0);
  EXPECT_EQ(KeptLayeredNoiseSettings().outputHeight, 5.0f);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Layered Fractal Noise");
  float lo, hi;
  doc_->GetSurface()->GetMinMax(lo, hi);
  // Reads the surface's own kept range, so this also checks that the command brought it up to
  // date.
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 5.0f);
  // The kept layers and settings outlive the dialog and the document, so they are put back to
  // their first values for whatever test runs next in the process.
  KeptNoiseLayers() = FirstNoiseLayers();
  KeptLayeredNoiseSettings() = LayeredNoiseSettings();
}

}  // namespace
