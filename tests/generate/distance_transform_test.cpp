/*
 * Checks the distance transforms against answers known in advance. The main test scatters seeds on
 * small grids, runs SquaredDistanceTransform2D in place and compares each cell with BruteForce,
 * which works on a flat copy of the same costs. The others cover the square root, a grid without
 * seeds, a null grid, and the seeding of a grid from a Selection. A seed is a cell below
 * kDistanceInfinity, and its value is added to the squared distance.
 */
#include "generate/distance_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/array2d.h"
#include "core/selection.h"

namespace {

// Squared distances by brute force over every seed: exact small integers.
std::vector<float> BruteForce(const std::vector<float>& cost, int w, int h) {
  std::vector<float> out(cost.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = kDistanceInfinity;
      for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
          const float c = cost[size_t(v) * w + u];
          // A cell at infinity is no seed; were there no seeds at all, the result would stay
          // kDistanceInfinity.
          if (c >= kDistanceInfinity) continue;
          best = std::min(best, float((x - u) * (x - u) + (y - v) * (y - v)) + c);
        }
      out[size_t(y) * w + x] = best;
    }
  return out;
}

Array2D<float> GridOf(const std::vector<float>& cells, int w, int h) {
  Array2D<float> g(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g[y][x] = cells[size_t(y) * w + x];
  return g;
}

TEST(DistanceTransform, SquaredDistancesEqualTheBruteForce) {
  struct Case {
    int w, h;
    int every;     // one seed per this many cells, placed by a fixed generator
    bool costs;    // seeds carry small costs (offsets)
  };
  const Case cases[] = {{40, 30, 37, false}, {1, 17, 5, false}, {23, 1, 4, false}, {31, 29, 200, false},
                        {25, 20, 11, true}, {64, 3, 9, false}};
  uint32_t s = 99;
  for (const Case& c : cases) {
    std::vector<float> cost(size_t(c.w) * c.h, kDistanceInfinity);
    for (float& v : cost) {
      s = s * 1664525u + 1013904223u;
      // The low bits of such a generator repeat quickly, so the choice uses bits from 8 up and the
      // cost, 0 to 6, bits from 20 up.
      if ((s >> 8) % uint32_t(c.every) == 0) v = c.costs ? float((s >> 20) % 7) : 0.0f;
    }
    // Guarantees one seed even where the draw gives none, which 1 in 200 on a small grid could do.
    cost[0] = 0.0f;
    Array2D<float> grid = GridOf(cost, c.w, c.h);
    ASSERT_TRUE(SquaredDistanceTransform2D(grid.rows()));
    const std::vector<float> expected = BruteForce(cost, c.w, c.h);
    // Exact equality is fair: the largest possible value here is about 63 * 63 + 2 * 2 = 3973, and
    // a float holds such integers exactly.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) ASSERT_EQ(grid[y][x], expected[size_t(y) * c.w + x]) << c.w << "x" << c.h << " at " << x << "," << y;
  }
}

TEST(DistanceTransform, SingleSeedNoSeedAndTheSquareRoot) {
  std::vector<float> cost(size_t(9) * 7, kDistanceInfinity);
  cost[size_t(1) * 9 + 2] = 0.0f;
  Array2D<float> grid = GridOf(cost, 9, 7);
  ASSERT_TRUE(DistanceTransform2D(grid.rows()));
  EXPECT_EQ(grid[5][5], 5.0f);  // offset (3, 4)
  EXPECT_EQ(grid[1][2], 0.0f);
  Array2D<float> none = GridOf(std::vector<float>(size_t(6) * 4, kDistanceInfinity), 6, 4);
  ASSERT_TRUE(SquaredDistanceTransform2D(none.rows()));
  // Without seeds the cells stay at about 1e20; the tolerance is some eleven float steps at that
  // size.
  EXPECT_NEAR(none[2][3], 1e20f, 1e14f);
  EXPECT_TRUE(SquaredDistanceTransform2D(nullptr));
}

TEST(DistanceTransform, SelectionSeedsItsGridOnlyWhenTheSizesMatch) {
  Selection mask(4, 3);
  mask.SetByte(1, 1, 1);
  mask.SetByte(2, 1, 255);
  // Both grids have 12 cells, so only a comparison of width and height can tell them apart.
  Array2D<float> grid(4, 3), other(3, 4);
  other[0][0] = 7.0f;
  mask.InitDistanceGrid(grid.rows(), 0);
  mask.InitDistanceGrid(other.rows(), 0);
  EXPECT_EQ(other[0][0], 7.0f);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(grid[y][x], (y == 1 && (x == 1 || x == 2)) ? kDistanceInfinity : 0.0f);
  // Byte 1 becomes a seed and byte 255 does not: the argument is compared with the byte itself,
  // not with selected or unselected.
  mask.InitDistanceGrid(grid.rows(), 1);
  EXPECT_EQ(grid[1][1], 0.0f);
  EXPECT_EQ(grid[1][2], kDistanceInfinity);
}

}  // namespace
