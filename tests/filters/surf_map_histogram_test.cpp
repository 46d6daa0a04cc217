// The height count behind the Histogram window: bins by truncation, the two out-of-range
// counts, heights that are not numbers, a zero range and a cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/surf_map.h"
#include "support/surface_test_doubles.h"

namespace {

// A 4 x 2 surface holding the given heights, row 0 first.
SurfMap Surface(const std::vector<float>& heights, int width = 4) {
  SurfMap s;
  s.SetSize(width, int(heights.size()) / width);
  for (size_t i = 0; i < heights.size(); ++i) s.GetRows()[i / width][i % width] = heights[i];
  return s;
}

}  // namespace

TEST(SurfMapHistogramTest, BinsCountTheRangeAndBothSidesOfIt) {
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Range 0..4 over 4 bins: -0.5 and -1 lie below (not in bin 0), 4 and more above.
  SurfMap s = Surface({-0.5f, 0.0f, 0.99f, 1.0f, 3.99f, 4.0f, -1.0f, nan, inf, -inf, 1e30f, 2.5f}, 4);
  std::vector<int> counts(4, 77);
  int below = -1, above = -1;
  EXPECT_EQ(s.ComputeHistogram(counts.data(), 4, 0.0f, 4.0f, &below, &above), 0);
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 1}));
  EXPECT_EQ(below, 3);  // -0.5, -1 and -inf
  EXPECT_EQ(above, 3);  // 4, inf and 1e30; the NaN is not counted
  ASSERT_EQ(therm.begins.size(), 1u);
  EXPECT_EQ(therm.begins[0], "Calculating histogram with 4 bins");
}

TEST(SurfMapHistogramTest, ZeroRangePutsItsOwnHeightInTheFirstBin) {
  SurfMap s = Surface({2, 2, 2, 2, 1, 3, 2, 2});
  std::vector<int> counts(3);
  int below = 0, above = 0;
  s.ComputeHistogram(counts.data(), 3, 2.0f, 2.0f, &below, &above);
  EXPECT_EQ(counts, (std::vector<int>{6, 0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST(SurfMapHistogramTest, CancelKeepsTheBlocksCountedSoFar) {
  // 300 rows: blocks of 128, 128 and 44 rows; the cancel comes with the second block's pump.
  test::RecordingTherm therm;
  therm.cancelAtPump = 2;
  test::ScopedTherm scoped(therm);
  SurfMap s;
  s.SetSize(3, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 3; ++x) s.GetRows()[y][x] = float(x);
  std::vector<int> counts(3);
  EXPECT_EQ(s.ComputeHistogram(counts.data(), 3, 0.0f, 3.0f, nullptr, nullptr), -1);
  EXPECT_EQ(counts, (std::vector<int>{128, 128, 128}));
  EXPECT_FALSE(therm.cancelled) << "the cancel is cleared";

  // Uncancelled, the parallel bands add up to every sample.
  test::RecordingTherm calm;
  test::ScopedTherm again(calm);
  EXPECT_EQ(s.ComputeHistogram(counts.data(), 3, 0.0f, 3.0f, nullptr, nullptr), 0);
  EXPECT_EQ(counts, (std::vector<int>{300, 300, 300}));
  EXPECT_EQ(calm.updates, (std::vector<double>{0, 128, 256}));
}

TEST(SurfMapHistogramTest, ManyBinsCountAlikeWithoutBandsOfTheirOwn) {
  SurfMap s;
  s.SetSize(64, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 64; ++x) s.GetRows()[y][x] = float((x * 7919 + y * 104729) % 1000);
  // 2^20 + 1 bins take the one-after-the-other count; 1000 bins the banded one. Both see every
  // height in its own bin.
  for (int bins : {1000, (1 << 20) + 1}) {
    std::vector<int> counts(static_cast<size_t>(bins));
    int below = -1, above = -1;
    ASSERT_EQ(s.ComputeHistogram(counts.data(), bins, 0.0f, 1000.0f, &below, &above), 0);
    long long total = 0;
    for (int c : counts) total += c;
    EXPECT_EQ(total, 64 * 200) << bins;
    EXPECT_EQ(below + above, 0) << bins;
    const int bin = int(float(7919 % 1000) * float(bins) / 1000.0f);
    EXPECT_GT(counts[size_t(bin)], 0) << bins;
  }
}
