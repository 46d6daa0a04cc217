/*
 * Checks on ramp terrains that noise depends on the seed but not on the OpenMP thread count, keeps
 * to its amplitude and leaves unselected cells alone. A last test swaps two maps of different
 * sizes and checks that rows, edges, range, selection and texture change owner together. The
 * thread count outlives a test, so it is put back after use.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

#include "core/array2d.h"
#include "core/surf_map.h"

namespace {

SurfMap Ramp(int w, int h) {
  SurfMap s;
  s.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = static_cast<float>(x - y);
  return s;
}

TEST(SurfMapNoise, SameTerrainAtAnyThreadCount) {
  for (bool percent : {true, false}) {
    SurfMap one = Ramp(97, 61), many = Ramp(97, 61);
    // Restored before the assertions, so later tests run with the count they started with.
    int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    percent ? one.AddPercentageNoise(20, 1234) : one.AddAbsoluteNoise(3, 1234);
    omp_set_num_threads(8);
    percent ? many.AddPercentageNoise(20, 1234) : many.AddAbsoluteNoise(3, 1234);
    omp_set_num_threads(threads);
    EXPECT_TRUE(Equal2DArrays(one.GetRows(), many.GetRows()));
    SurfMap other = Ramp(97, 61);
    percent ? other.AddPercentageNoise(20, 99) : other.AddAbsoluteNoise(3, 99);
    EXPECT_FALSE(Equal2DArrays(one.GetRows(), other.GetRows())) << "another seed, other terrain";
  }
}

TEST(SurfMapNoise, StaysWithinHalfTheAmplitudeAndHonoursTheSelection) {
  SurfMap s = Ramp(40, 30);
  SurfMap before(s);
  for (int y = 0; y < 30; ++y) s.GetSelection()->SetByte(5, y, 255);
  s.GetSelection()->SetActive(true);
  s.AddPercentageNoise(10, 7);
  bool moved = false;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      float h0 = before.GetRows()[y][x], h1 = s.GetRows()[y][x];
      if (x != 5) {
        EXPECT_EQ(h1, h0) << x << "," << y;
      } else {
        // The percentage is the full width of the noise, so 10 allows 5 percent either way: height
        // 5 at y = 0 may move by 0.25, height 0 at y = 5 only by the rounding slack.
        EXPECT_LE(std::fabs(h1 - h0), std::fabs(h0) * 0.05f + 1e-5f);
        moved |= h1 != h0;
      }
    }
  }
  EXPECT_TRUE(moved);
  float lo, hi;
  // The range the map reports must match a fresh search of the changed heights.
  s.GetMinMax(lo, hi);
  float expectLo, expectHi;
  s.FindMinMax(expectLo, expectHi, false);
  EXPECT_EQ(lo, expectLo);
  EXPECT_EQ(hi, expectHi);
}

}  // namespace

namespace {

TEST(SurfMapSwap, ExchangesStorageWithoutCopying) {
  SurfMap a, b;
  a.SetSize(4, 3);
  b.SetSize(7, 5);
  a.GetRows()[2][3] = 9.0f;
  a.SetEdges(-1, 1, 2, -2);
  b.SetMinMax(-5, 5);
  // Finding this address in b after the swap proves the rows moved, since a copy would have
  // another.
  float* aRows = a.GetRows()[0];
  a.Swap(b);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetRows()[0], aRows);
  EXPECT_EQ(b.GetRows()[2][3], 9.0f);
  EXPECT_EQ(b.GetTexture()->GetWidth(), 4);
  EXPECT_EQ(a.GetWidth(), 7);
  EXPECT_EQ(a.GetSelection()->GetWidth(), 7);
  double l, r, t, bo;
  b.GetEdges(l, r, t, bo);
  EXPECT_EQ(t, 2);
  float lo, hi;
  a.GetMinMax(lo, hi);
  EXPECT_EQ(lo, -5);
}

}  // namespace
