// Plain serial forms of the filters' definitions, written straight from the formulas: the
// kernel, the Gaussian passes over a whole scratch grid (columns strided), the direct
// convolution with clamped taps, and the selection weighting. The filters must equal them bit
// for bit.
#pragma once

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "filters/weighted_rows.h"

namespace reference {

inline std::vector<float> Kernel(float sigma, int* half) {
  *half = int(std::ceil(double(2.5f * sigma)));
  std::vector<float> k(size_t(2 * *half + 1));
  float sum = 0;
  for (int i = 0; i < int(k.size()); ++i) {
    const float t = float(i - *half);
    k[size_t(i)] = std::exp(-(t * t) / (2.0f * sigma * sigma));
    sum += k[size_t(i)];
  }
  const float inv = 1.0f / sum;
  for (float& v : k) v *= inv;
  return k;
}

// One renormalised sample: sum of k[i] v(i) over the taps with inside(i), divided by their weights.
template <typename Value, typename Inside>
float Renormalised(const std::vector<float>& k, Value v, Inside inside) {
  float a = 0, ws = 0;
  for (int i = 0; i < int(k.size()); ++i) {
    if (!inside(i)) continue;
    a += k[size_t(i)] * v(i);
    ws += k[size_t(i)];
  }
  return a / ws;
}

// The blurred grid: the horizontal pass into a scratch grid, then the vertical pass.
inline std::vector<float> Gaussian(const std::vector<float>& d, int w, int h, float sigma) {
  int half = 0;
  const std::vector<float> k = Kernel(sigma, &half);
  std::vector<float> s(d.size()), out(d.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s[size_t(y * w + x)] = Renormalised(
          k, [&](int i) { return d[size_t(y * w + x + i - half)]; },
          [&](int i) { return x + i - half >= 0 && x + i - half < w; });
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      out[size_t(y * w + x)] = Renormalised(
          k, [&](int i) { return s[size_t((y + i - half) * w + x)]; },
          [&](int i) { return y + i - half >= 0 && y + i - half < h; });
  return out;
}

// The masked blend: data + (blurred - data) (weight x 1/255), in double.
inline std::vector<float> GaussianMasked(const std::vector<float>& d, int w, int h, float sigma,
                                         const std::vector<uint8_t>& weights) {
  std::vector<float> b = Gaussian(d, w, h, sigma);
  for (size_t i = 0; i < d.size(); ++i)
    b[i] = float(double(d[i]) + (double(b[i]) - double(d[i])) * (double(weights[i]) * 0.00392156862745098));
  return b;
}

// A window of (2m + 1)^2 weights, kernel row 0 (the southern row) first.
inline std::vector<float> Convolve(const std::vector<float>& d, int w, int h, const std::vector<float>& weights,
                                   int size, float scale) {
  const int m = size / 2;
  std::vector<float> out(d.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0;
      for (int k = 0; k < size; ++k)
        for (int c = 0; c < size; ++c) {
          const int yy = std::clamp(y - m + k, 0, h - 1), xx = std::clamp(x - m + c, 0, w - 1);
          sum += double(d[size_t(yy * w + xx)] * weights[size_t(k * size + c)]);
        }
      out[size_t(y * w + x)] = float(double(scale) * sum);
    }
  return out;
}

// The selection weighting of a store: old + (weight x k) x (new - old) in float.
inline float Weighted(float old, float value, uint8_t weight) { return old + float(weight) * 0.003921569f * (value - old); }

inline std::vector<float> Noise(size_t n, unsigned seed, float lo, float hi) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> u(lo, hi);
  std::vector<float> v(n);
  for (float& x : v) x = u(g);
  return v;
}

inline bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Sets the OpenMP thread count for one scope.
class Threads {
 public:
  explicit Threads(int n) : saved_(omp_get_max_threads()) { omp_set_num_threads(n); }
  ~Threads() { omp_set_num_threads(saved_); }

 private:
  int saved_;
};

// Makes the filters take one road of their inner loops for one scope.
class RowPath {
 public:
  explicit RowPath(filters::RowPath path) { filters::UseRowPath(path); }
  ~RowPath() { filters::UseRowPath(filters::RowPath::kBest); }
};

inline constexpr filters::RowPath kPaths[] = {filters::RowPath::kBest, filters::RowPath::kAvx2,
                                              filters::RowPath::kPortable};

}  // namespace reference
