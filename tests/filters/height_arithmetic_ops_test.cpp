// The arithmetic on heights: every worker on a tiny grid under a soft selection against values
// worked out by hand, the definitions' edge cases, and the commands end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/surf_map.h"
#include "generate/surface_scale_parms.h"

namespace {

// A 3 x 2 grid whose samples carry the weights 0, 64, 128 (south row) and 192, 255, 255.
constexpr float kHeights[6] = {1.0f, -2.0f, 0.0f, 100.0f, 7.5f, -3.0f};
constexpr uint8_t kWeights[6] = {0, 64, 128, 192, 255, 255};

void MakeGrid(SurfMap& s, bool active) {
  ASSERT_EQ(s.SetSize(3, 2), 0);
  for (int i = 0; i < 6; ++i) {
    s.GetRows()[i / 3][i % 3] = kHeights[i];
    s.GetSelection()->SetByte(i % 3, i / 3, kWeights[i]);
  }
  s.GetSelection()->SetActive(active);
  s.UpdateMinMax(false);
}

// Every worker of the arithmetic on the soft selection's grid; expected values worked out in
// single precision, each new value stored as o + (w x 0.003921569) x (n - o). The cached range
// is the grid's own (-3 .. 100) where a worker reads it.
TEST(HeightArithmetic, EveryWorkerThroughTheSelectionWeighting) {
  struct Case {
    const char* name;
    std::function<int(SurfMap&)> run;
    float expect[6];
  };
  const Case cases[] = {
      {"Multiply 2.5", [](SurfMap& s) { return s.Multiply(2.5); }, {1.0f, -2.7529411f, 0.0f, 212.94119f, 18.75f, -7.5f}},
      {"Broken 2 / 0.5 at 0", [](SurfMap& s) { return s.ScaleBroken(2.0, 0.5, 0.0); },
       {1.0f, -1.7490196f, 0.0f, 175.29413f, 15.0f, -1.5f}},
      {"To range -1 .. 1", [](SurfMap& s) { return s.ScaleToRange(-1.0, 1.0); },
       {1.0f, -1.7441461f, -0.47272035f, 25.458817f, -0.79611683f, -1.0f}},
      {"Inverse", [](SurfMap& s) { s.ScaleValues(-1.0f); return 0; }, {1.0f, -0.99607837f, 0.0f, -50.588257f, -7.5f, 3.0f}},
      // The range of the selected samples only: -3 .. 100.
      {"Span 0 .. 10", [](SurfMap& s) { return s.Span(0.0f, 10.0f); },
       {1.0f, -1.4736722f, 0.14620218f, 32.23529f, 1.0194173f, 0.0f}},
      {"Set Value Min 0", [](SurfMap& s) { return s.SetValue(0.0f, 5); }, {1.0f, -2.0f, 0.0f, 24.705872f, 0.0f, -3.0f}},
      {"Replace 0 +- 2 by 50", [](SurfMap& s) { return s.ReplaceRange(0.0, 50.0, -2.0); },
       {1.0f, 11.050982f, 25.098042f, 100.0f, 7.5f, -3.0f}},
      {"Height Clip -1 .. 50", [](SurfMap& s) { return s.HeightClip(-1.0, 50.0); },
       {1.0f, -1.7490196f, 0.0f, 62.352936f, 7.5f, -1.0f}},
      // -2 goes to -0 (nearest multiple, halves away from zero): -3 to -5, 7.5 to 10.
      {"Threshold 5", [](SurfMap& s) { return s.Threshold(5.0f); }, {1.0f, -1.4980392f, 0.0f, 100.0f, 10.0f, -5.0f}},
      {"Exponent none", [](SurfMap& s) { return s.Exponent(2.0, 0.5, 0.0, 0, 0.0, 0.0); },
       {1.0f, -1.852979f, 0.0f, 7554.118f, 56.25f, -1.7320508f}},
      {"Exponent in-image", [](SurfMap& s) { return s.Exponent(2.0, 0.5, 0.0, 1, -3.0, 100.0); },
       {1.0f, -2.1128132f, 0.0f, 100.0f, 0.5625f, -3.0f}},
  };
  for (const Case& c : cases) {
    SurfMap s;
    MakeGrid(s, true);
    EXPECT_EQ(c.run(s), 0) << c.name;
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(s.GetRows()[i / 3][i % 3], c.expect[i]) << c.name << " sample " << i;
  }
}

// The edge cases of the definitions, without a selection.
TEST(HeightArithmetic, EdgeCases) {
  auto grid = [](std::vector<float> v) {
    SurfMap s;
    s.SetSize(int(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i) s.GetRows()[0][i] = v[i];
    s.UpdateMinMax(false);
    return s;
  };
  auto heights = [](const SurfMap& s) { return std::vector<float>(s.GetRows()[0], s.GetRows()[0] + s.GetWidth()); };
  SurfMap s = grid({-4, -1, 0, 3});
  EXPECT_EQ(s.ScaleBroken(1.0, 1.0, 0.0), 0);  // high and low 1: nothing
  EXPECT_EQ(heights(s), (std::vector<float>{-4, -1, 0, 3}));
  EXPECT_EQ(s.ScaleBroken(3.0, 0.0, 0.0), 0);  // a low of 0 is the high
  EXPECT_EQ(heights(s), (std::vector<float>{-12, -3, 0, 9}));
  s = grid({0, 250, 500});
  EXPECT_EQ(s.ScaleToRange(-1.0, 1.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{-1, 0, 1}));
  s = grid({7, 7, 7});
  EXPECT_EQ(s.ScaleToRange(-1.0, 1.0), -2);  // no range: nothing
  EXPECT_EQ(heights(s), (std::vector<float>{7, 7, 7}));
  // A flat surface spans to Low, also at -10, where the divisor of the definition would be 0.
  for (float flat : {0.0f, -10.0f}) {
    s = grid({flat, flat});
    EXPECT_EQ(s.Span(3.0f, 8.0f), 0);
    EXPECT_EQ(heights(s), (std::vector<float>{3, 3})) << flat;
  }
  s = grid({1, 2});
  EXPECT_EQ(s.SetValue(0.0f, 4), 0);  // Divide by 0 keeps the heights
  EXPECT_EQ(heights(s), (std::vector<float>{1, 2}));
  s = grid({7.9f, 8, 12, 12.1f});
  EXPECT_EQ(s.ReplaceRange(10.0, 0.0, -2.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{7.9f, 0, 0, 12.1f}));
  s = grid({1, 9});
  EXPECT_EQ(s.HeightClip(5.0, 2.0), 0);  // Min above Max: everything Max
  EXPECT_EQ(heights(s), (std::vector<float>{2, 2}));
  s = grid({249, 250, -250, 3e12f});
  EXPECT_EQ(s.Threshold(500.0f), 0);  // 3e12 / 500 is past an int: still a multiple, near 3e12
  EXPECT_EQ(heights(s)[0], 0.0f);
  EXPECT_EQ(heights(s)[1], 500.0f);
  EXPECT_EQ(heights(s)[2], -500.0f);
  EXPECT_NEAR(heights(s)[3], 3e12f, 3e6f);
  EXPECT_EQ(s.Threshold(0.0f), 0);
  s = grid({3, -3, 0.00005f});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 0.0, 0, 0.0, 0.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{9, -1.7320508f, 0.00005f}));
  s = grid({-100, 100, 200});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 0.0, 1, -100.0, 200.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{-100, 50, 200}));
  // The sea level at the top of the range: the heights above it have no span and stay.
  s = grid({-100, 0, 50});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 50.0, 1, -100.0, 50.0), 0);
  for (float v : heights(s)) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(heights(s)[2], 50.0f);
  SurfaceScaleParms p;  // a factor of 1 does nothing at all
  s = grid({1, 2});
  s.SetMinMax(-9, 9);
  EXPECT_EQ(p.Apply(s), 0);
  float lo, hi;
  s.GetMinMax(lo, hi);
  EXPECT_EQ(lo, -9.0f);
}

}  // namespace
