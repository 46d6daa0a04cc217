/*
 * Checks the in-place mask blur against values known by hand and against a plain two-pass
 * reference. The reference filters rows into floats, then columns, and rounds to bytes once at the
 * end. The random-mask test demands equal bytes at each thread count, so splitting the work may
 * not change a result.
 */
#include "core/mask_blur.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The per-sample definition: taps inside the grid only, renormalised, summed in tap order.
std::vector<uint8_t> Reference(std::vector<uint8_t> d, int w, int h, float sigma) {
  // Sigma 1 gives half 3 and 7 taps; sigma 30 gives half 75 and 151 taps, more than the 53 by 41
  // test grid is wide or high.
  const int half = int(std::ceil(double(2.5f * sigma)));
  std::vector<float> k(2 * half + 1);
  float sum = 0;
  for (int i = 0; i < int(k.size()); ++i) {
    const float t = float(i - half);
    k[i] = std::exp(-(t * t) / (2.0f * sigma * sigma));
    sum += k[i];
  }
  const float inv = 1.0f / sum;
  for (float& v : k) v *= inv;
  std::vector<float> s(d.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = 0, ws = 0;
      for (int i = 0; i < int(k.size()); ++i) {
        const int xx = x + i - half;
        if (xx < 0 || xx >= w) continue;
        a += k[i] * float(d[y * w + xx]);
        ws += k[i];
      }
      // The centre tap is always inside the grid, so ws stays above zero; dividing by it keeps
      // borders from darkening.
      s[y * w + x] = a / ws;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = 0, ws = 0;
      for (int i = 0; i < int(k.size()); ++i) {
        const int yy = y + i - half;
        if (yy < 0 || yy >= h) continue;
        a += k[i] * s[yy * w + x];
        ws += k[i];
      }
      d[y * w + x] = uint8_t(int(a / ws + 0.5f));
    }
  return d;
}

TEST(BlurMaskGaussian, FlatMaskStaysFlat) {
  std::vector<uint8_t> d(7 * 5, 255);
  BlurMaskGaussian(d.data(), 7, 5, 1.3f);
  for (uint8_t v : d) EXPECT_EQ(v, 255);
}

TEST(BlurMaskGaussian, HardEdgeBecomesASymmetricRamp) {
  const int w = 12, h = 3;
  std::vector<uint8_t> d(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 6; x < w; ++x) d[y * w + x] = 255;
  BlurMaskGaussian(d.data(), w, h, 1.0f);
  for (int x = 1; x < w; ++x) EXPECT_GE(d[x], d[x - 1]);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[w - 1], 255);
  EXPECT_GT(d[6], 128);
  EXPECT_LT(d[5], 128);
  // With 7 taps, x = 5 takes about 0.3005 of its weight from the 255 side: 76.6 rounds to 77, and
  // x = 6 gets 178.
  EXPECT_EQ(int(d[5]) + int(d[6]), 255);  // the two sides mirror each other
}

TEST(BlurMaskGaussian, DoesNothingForTinySigmaOrBadSizes) {
  std::vector<uint8_t> d = {0, 255, 0, 255};
  const std::vector<uint8_t> before = d;
  BlurMaskGaussian(d.data(), 2, 2, 1e-11f);
  // NAN fails every ordered comparison, so a check written only as sigma below a limit would let
  // it through.
  BlurMaskGaussian(d.data(), 2, 2, NAN);
  BlurMaskGaussian(d.data(), 0, 2, 1.0f);
  BlurMaskGaussian(nullptr, 2, 2, 1.0f);
  EXPECT_EQ(d, before);
}

TEST(BlurMaskGaussian, EqualsTheDefinitionAtAnyThreadCount) {
  const int w = 53, h = 41;
  std::mt19937 gen(7);
  std::vector<uint8_t> src(w * h);
  for (uint8_t& v : src) v = uint8_t(gen() & 0xFF);
  for (float sigma : {0.4f, 1.0f, 2.7f, 30.0f}) {
    const std::vector<uint8_t> expected = Reference(src, w, h, sigma);
    for (int threads : {1, 3, 8}) {
      omp_set_num_threads(threads);
      std::vector<uint8_t> d = src;
      BlurMaskGaussian(d.data(), w, h, sigma);
      EXPECT_EQ(d, expected) << "sigma " << sigma << ", " << threads << " threads";
    }
  }
  // The OpenMP setting outlives this test, so later tests would otherwise inherit 8 threads.
  omp_set_num_threads(omp_get_num_procs());
}

}  // namespace
