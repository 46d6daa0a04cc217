// Dilate and Erode: the window pass (no selection) against the 3 x 3 steps one by one on random
// grids of many shapes and counts, the spike's plateau and its wrap, and the weighted steps.
#include "filters/morphology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/surf_map.h"
#include "support/surface_test_doubles.h"

namespace {

using Grid = std::vector<std::vector<float>>;  // [row][column], row 0 south

float Pick(float a, float b, bool erode) {
  if (a != a) return b;
  if (b != b) return a;
  return erode ? std::min(a, b) : std::max(a, b);
}

// The definition: `count` times, every sample the extreme of the 3 x 3 neighbourhood of a copy,
// rows clamped and columns wrapped.
Grid Steps(Grid g, int count, bool erode) {
  const int h = int(g.size()), w = int(g[0].size());
  for (int k = 0; k < count; ++k) {
    const Grid copy = g;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float m = copy[y][x];
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            m = Pick(m, copy[std::clamp(y + dy, 0, h - 1)][(x + dx + w) % w], erode);
        g[y][x] = m;
      }
  }
  return g;
}

Grid Random(int w, int h, unsigned seed, bool withNans = false) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  Grid g(static_cast<size_t>(h), std::vector<float>(static_cast<size_t>(w)));
  for (auto& row : g)
    for (float& v : row) v = withNans && rng() % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : d(rng);
  return g;
}

SurfMap Surface(const Grid& g) {
  SurfMap s;
  s.SetSize(int(g[0].size()), int(g.size()));
  for (size_t y = 0; y < g.size(); ++y)
    for (size_t x = 0; x < g[0].size(); ++x) s.GetRows()[y][x] = g[y][x];
  return s;
}

Grid Heights(const SurfMap& s) {
  Grid g(static_cast<size_t>(s.GetHeight()), std::vector<float>(static_cast<size_t>(s.GetWidth())));
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) g[size_t(y)][size_t(x)] = s.GetRows()[y][x];
  return g;
}

// Equal heights, a NaN equal to a NaN.
void ExpectSame(const Grid& a, const Grid& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t y = 0; y < a.size(); ++y)
    for (size_t x = 0; x < a[y].size(); ++x) {
      const float u = a[y][x], v = b[y][x];
      ASSERT_TRUE(u == v || (u != u && v != v)) << what << " at " << x << ", " << y << ": " << u << " vs " << v;
    }
}

}  // namespace

TEST(MorphologyTest, WindowPassEqualsTheStepsOnRandomGrids) {
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  struct Shape {
    int w, h;
  };
  // Narrow and short grids (a window wider than the row, a single row or column), blocks that do
  // not divide the sides, and grids tall enough for several bands of rows.
  const Shape shapes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 5}, {5, 3}, {17, 13}, {70, 9}, {9, 70}, {131, 40}, {13, 300}};
  unsigned seed = 1;
  for (const Shape& shape : shapes)
    for (int count : {1, 2, 3, 5, 9, 17, 40})
      for (bool erode : {false, true})
        for (bool nans : {false, true}) {
          const Grid g = Random(shape.w, shape.h, seed++, nans);
          SurfMap s = Surface(g);
          ASSERT_EQ(erode ? s.Erode(count) : s.Dilate(count), 0);
          ExpectSame(Heights(s), Steps(g, count, erode),
                     std::to_string(shape.w) + "x" + std::to_string(shape.h) + " count " + std::to_string(count) +
                         (erode ? " erode" : " dilate") + (nans ? " with NaNs" : ""));
        }
}

TEST(MorphologyTest, SpikeGrowsAPlateauThatWrapsAcrossColumnsButNotRows) {
  Grid g(6, std::vector<float>(8, 0.0f));
  g[0][0] = 5.0f;  // south-west corner
  SurfMap s = Surface(g);
  ASSERT_EQ(s.Dilate(1), 0);
  const Grid r = Heights(s);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool plateau = y <= 1 && (x <= 1 || x == 7);
      EXPECT_EQ(r[size_t(y)][size_t(x)], plateau ? 5.0f : 0.0f) << x << ", " << y;
    }
}

TEST(MorphologyTest, CountsAddUpAndAHugeCountEndsAtTheGridExtreme) {
  const Grid g = Random(23, 19, 99);
  SurfMap three = Surface(g), once = Surface(g);
  three.Dilate(3);
  for (int k = 0; k < 3; ++k) once.Dilate(1);
  ExpectSame(Heights(three), Heights(once), "3 against 1 + 1 + 1");

  SurfMap huge = Surface(g);
  ASSERT_EQ(huge.Erode(1000000000), 0);
  float lowest = g[0][0];
  for (const auto& row : g)
    for (float v : row) lowest = std::min(lowest, v);
  for (const auto& row : Heights(huge))
    for (float v : row) ASSERT_EQ(v, lowest);
}

TEST(MorphologyTest, SelectionWeightsEachStep) {
  // Each step is stored through the weights, so two weighted steps are not one unweighted double
  // step: weight 0 keeps the heights, 128 moves each step about half way, 255 all the way.
  const Grid g = Random(12, 10, 5);
  SurfMap s = Surface(g);
  Selection& mask = *s.GetSelection();
  mask.SelectAll();
  auto weight = [](int x) { return x < 4 ? 0 : x < 8 ? 128 : 255; };
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) mask.GetRows()[y][x] = uint8_t(weight(x));
  ASSERT_EQ(s.Dilate(2), 0);
  Grid expected = g;
  for (int k = 0; k < 2; ++k) {
    const Grid step = Steps(expected, 1, false);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        float& h = expected[size_t(y)][size_t(x)];
        h = h + float(weight(x)) * Selection::kWeightScale * (step[size_t(y)][size_t(x)] - h);
      }
  }
  ExpectSame(Heights(s), expected, "weighted steps");
}

TEST(MorphologyTest, CancelBetweenBlocksReturnsMinusOneAndClearsTheFlag) {
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scoped(therm);
  SurfMap s = Surface(Random(300, 300, 3));
  EXPECT_EQ(s.Dilate(4), -1);
  EXPECT_FALSE(therm.cancelled);
  EXPECT_EQ(therm.ends, 1);
}
