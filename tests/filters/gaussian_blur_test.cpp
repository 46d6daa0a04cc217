// The Gaussian family against the plain serial definition, bit for bit, on one thread and many,
// with and without the vector loops; the kernel's reach; the variable blur's kernel steps; stops.
#include "filters/gaussian_blur.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/gaussian_kernel.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "filters/filter_reference.h"
#include "platform/profile.h"

namespace {

struct Grid {
  int w, h;
  float sigma;
};

// Many bands whose rings carry the horizontal results; a kernel long for the grid (one scratch
// grid); rows shorter than the kernel (every sample at a border); one sample; three rows; a reach
// far past both sides, whose outer taps the blur leaves out but whose weights still share the sum.
const Grid kGrids[] = {{300, 200, 1.5f}, {300, 200, 8.0f}, {5, 300, 3.0f}, {1, 1, 2.0f},
                       {257, 3, 2.0f},   {64, 700, 0.41f}, {12, 9, 20.0f}};

TEST(GaussianKernel, ReachAndWeights) {
  struct Case {
    float sigma;
    int size;
  };
  for (const Case c : {Case{1.0f, 7}, Case{0.4f, 3}, Case{0.41f, 5}, Case{8.0f, 41}, Case{0.0f, 1}}) {
    GaussianKernel k;
    k.Build(c.sigma);
    EXPECT_EQ(k.size, c.size) << c.sigma;
    EXPECT_EQ(k.half, c.size / 2) << c.sigma;
    EXPECT_NEAR(k.Sum(), 1.0f, 1e-6f) << c.sigma;
    for (int i = 0; i < k.half; ++i) EXPECT_EQ(k.weights[size_t(i)], k.weights[size_t(k.size - 1 - i)]);
  }
  GaussianKernel k;
  k.Build(1.0f);
  EXPECT_FLOAT_EQ(k.weights[4] / k.weights[3], std::exp(-0.5f));
  k.Build(100.0f, 10);  // cut at the grid's side
  EXPECT_EQ(k.size, 21);
}

TEST(BlurGaussian, IsTheSerialDefinitionBitForBit) {
  for (const Grid& g : kGrids) {
    const std::vector<float> input = reference::Noise(size_t(g.w) * g.h, 7, -50.0f, 300.0f);
    const std::vector<float> expect = reference::Gaussian(input, g.w, g.h, g.sigma);
    for (int threads : {1, 8})
      for (filters::RowPath path : reference::kPaths) {
        reference::Threads t(threads);
        reference::RowPath p(path);
        std::vector<float> d = input;
        EXPECT_EQ(BlurGaussian(d.data(), g.w, g.h, g.sigma), 0);
        EXPECT_TRUE(reference::SameBits(d, expect))
            << g.w << "x" << g.h << " sigma " << g.sigma << " threads " << threads << " path " << int(path);
      }
  }
}

TEST(BlurGaussianMasked, BlendsInDoubleBitForBit) {
  for (const Grid& g : kGrids) {
    const size_t n = size_t(g.w) * g.h;
    const std::vector<float> input = reference::Noise(n, 3, -1.0f, 1.0f);
    std::vector<uint8_t> weights(n);
    for (size_t i = 0; i < n; ++i) weights[i] = uint8_t((i * 37) % 256);
    const std::vector<float> expect = reference::GaussianMasked(input, g.w, g.h, g.sigma, weights);
    for (int threads : {1, 8}) {
      reference::Threads t(threads);
      std::vector<float> d = input;
      EXPECT_EQ(BlurGaussianMasked(d.data(), g.w, g.h, g.sigma, weights.data()), 0);
      EXPECT_TRUE(reference::SameBits(d, expect)) << g.w << "x" << g.h << " threads " << threads;
    }
  }
  // Weights 0 everywhere keep every height.
  std::vector<float> d = reference::Noise(400, 5, 0, 9);
  const std::vector<float> before = d;
  const std::vector<uint8_t> none(400, 0);
  BlurGaussianMasked(d.data(), 20, 20, 2.0f, none.data());
  EXPECT_TRUE(reference::SameBits(d, before));
}

TEST(BlurGaussian, FlatStaysFlatAndNothingHappensBelowTheSmallestSigma) {
  std::vector<float> d(37 * 23, 12.5f);
  BlurGaussian(d.data(), 37, 23, 3.0f);
  for (float v : d) EXPECT_NEAR(v, 12.5f, 1e-5f);
  std::vector<float> spike(9 * 9, 0.0f);
  spike[40] = 1.0f;
  const std::vector<float> before = spike;
  BlurGaussian(spike.data(), 9, 9, 1e-11f);
  BlurGaussian(spike.data(), 9, 0, 2.0f);
  BlurGaussian(nullptr, 9, 9, 2.0f);
  EXPECT_TRUE(reference::SameBits(spike, before));
  BlurGaussian(spike.data(), 9, 9, 1.0f);
  for (float v : spike) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
  EXPECT_EQ(spike[40], *std::max_element(spike.begin(), spike.end()));
}

TEST(BlurGaussian, StepsReportAndStop) {
  std::vector<float> d = reference::Noise(300 * 200, 2, 0, 1);
  std::vector<int64_t> seen;
  int64_t all = 0;
  EXPECT_EQ(BlurGaussian(d.data(), 300, 200, 1.5f, [&](int64_t done, int64_t total) {
              seen.push_back(done);
              all = total;
              return true;
            }),
            0);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), all);
  EXPECT_TRUE(all == 200 || all == 400);  // the vertical pass, or both passes over a scratch grid
  int calls = 0;
  EXPECT_EQ(BlurGaussian(d.data(), 300, 200, 8.0f, [&](int64_t, int64_t) { return ++calls > 1; }), -1);
  EXPECT_EQ(calls, 1);
}

// The variable blur's definition: a kernel per step between the smallest and largest sigma, each
// sample blurred with its step's kernel in both passes; a sigma below 1e-10 is the identity.
std::vector<float> VariableReference(const std::vector<float>& d, int w, int h, std::vector<float> sig, unsigned n) {
  for (float& s : sig) s = s >= 0.0f ? s : 0.0f;
  const float lo = *std::min_element(sig.begin(), sig.end()), hi = *std::max_element(sig.begin(), sig.end());
  const float e = float(n - 1) / (hi - lo);
  std::vector<std::vector<float>> k(n);
  std::vector<int> half(n);
  for (unsigned i = 0; i < n; ++i) {
    const float s = float(i) * (1.0f / e) + lo;
    if (s >= 1e-10f) k[i] = reference::Kernel(s, &half[i]);
    else k[i] = {1.0f}, half[i] = 0;
  }
  auto index = [&](size_t i) { return std::min(int((sig[i] - lo) * e), int(n) - 1); };
  std::vector<float> s(d.size()), out(d.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int j = index(size_t(y * w + x));
      s[size_t(y * w + x)] = reference::Renormalised(
          k[size_t(j)], [&](int i) { return d[size_t(y * w + x + i - half[size_t(j)])]; },
          [&](int i) { return x + i - half[size_t(j)] >= 0 && x + i - half[size_t(j)] < w; });
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int j = index(size_t(y * w + x));
      out[size_t(y * w + x)] = reference::Renormalised(
          k[size_t(j)], [&](int i) { return s[size_t((y + i - half[size_t(j)]) * w + x)]; },
          [&](int i) { return y + i - half[size_t(j)] >= 0 && y + i - half[size_t(j)] < h; });
    }
  return out;
}

TEST(BlurGaussianVariable, UsesTheKernelOfEachSamplesStep) {
  platform::ScopedProfile profile;
  const int w = 41, h = 29;
  const std::vector<float> input = reference::Noise(size_t(w) * h, 11, 0, 100);
  std::vector<float> sigmas = reference::Noise(input.size(), 12, 0.3f, 3.0f);
  sigmas[5] = 0.0f;    // the identity
  sigmas[77] = -2.0f;  // counts as 0
  struct Case {
    int profileValue;  // 0: not set
    unsigned kernels;
  };
  for (const Case c : {Case{0, 1000}, Case{2, 4}, Case{50000, 10000}, Case{-3, 10000}}) {
    if (c.profileValue) WriteProfileIntValue("Settings", "VariableSmoothingKernels", c.profileValue);
    const std::vector<float> expect = VariableReference(input, w, h, sigmas, c.kernels);
    for (int threads : {1, 8}) {
      reference::Threads t(threads);
      std::vector<float> d = input;
      EXPECT_EQ(BlurGaussianVariable(d.data(), w, h, sigmas.data()), 0);
      EXPECT_TRUE(reference::SameBits(d, expect)) << c.profileValue << " threads " << threads;
      for (float v : d) ASSERT_TRUE(std::isfinite(v));
    }
  }
}

TEST(BlurGaussianVariable, EqualSigmasAreTheFixedBlur) {
  const std::vector<float> input = reference::Noise(50 * 40, 4, 0, 10);
  std::vector<float> a = input, b = input;
  const std::vector<float> twos(input.size(), 2.0f), zeros(input.size(), 0.0f);
  BlurGaussianVariable(a.data(), 50, 40, twos.data());
  BlurGaussian(b.data(), 50, 40, 2.0f);
  EXPECT_TRUE(reference::SameBits(a, b));
  b = input;
  BlurGaussianVariable(b.data(), 50, 40, zeros.data());
  EXPECT_TRUE(reference::SameBits(b, input));
}

}  // namespace

// The unsharp mask moves each height away from its blur by the percentage as a share,
// n = (1 + a) h - a B with a = percent / 100 (in float), stored through a soft selection: 0 keeps
// the heights, 50 is no pole, 100 doubles the detail the blur takes away.
TEST(SurfMapUnsharpMask, AddsTheShareOfDetailThroughTheSelection) {
  const int w = 23, h = 17;
  const std::vector<float> input = reference::Noise(size_t(w) * h, 11, -20.0f, 80.0f);
  const std::vector<float> blurred = reference::Gaussian(input, w, h, 1.5f);
  for (float percent : {0.0f, 50.0f, 100.0f, 250.0f}) {
    SurfMap s;
    ASSERT_EQ(s.SetSize(w, h), 0);
    for (int i = 0; i < w * h; ++i) {
      s.GetRows()[i / w][i % w] = input[size_t(i)];
      s.GetSelection()->SetByte(i % w, i / w, uint8_t((i * 53) % 256));
    }
    s.GetSelection()->SetActive(true);
    ASSERT_EQ(s.UnsharpMask(1.5f, percent), 0) << percent;
    const float k2 = percent / 100.0f, k1 = 1.0f + k2;
    for (int i = 0; i < w * h; ++i) {
      const float n = k1 * input[size_t(i)] - k2 * blurred[size_t(i)];
      ASSERT_EQ(s.GetRows()[i / w][i % w], reference::Weighted(input[size_t(i)], n, uint8_t((i * 53) % 256)))
          << percent << " sample " << i;
    }
    if (percent == 0.0f) {
      for (int i = 0; i < w * h; ++i) ASSERT_EQ(s.GetRows()[i / w][i % w], input[size_t(i)]);
    }
  }
}
