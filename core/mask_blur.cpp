#include "core/mask_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/parallel_rows.h"

namespace {

// The Gaussian filters' kernel: half = ceil(2.5 sigma) (2.5 sigma formed in float, the ceiling in
// double), 2 half + 1 taps, tap i weighing exp(-(i - half)^2 / (2 sigma^2)) in float, then every
// weight multiplied by 1 / (sum of the weights).
// Taps farther out than the grid's longer side never fall inside it, so a huge sigma is cut there
// (the renormalisation over the inside taps makes the cut invisible but for float rounding).
std::vector<float> BuildKernel(float sigma, int longestSide, int* half) {
  const float reach = 2.5f * sigma;
  *half = static_cast<int>(std::min(std::ceil(static_cast<double>(reach)), static_cast<double>(longestSide)));
  const int size = 2 * *half + 1;
  std::vector<float> w(static_cast<size_t>(size));
  const float twoSigma2 = 2.0f * sigma * sigma;
  float sum = 0.0f;
  for (int i = 0; i < size; ++i) {
    const float d = static_cast<float>(i - *half);
    w[i] = std::exp(-(d * d) / twoSigma2);
    sum += w[i];
  }
  const float inv = 1.0f / sum;
  for (float& v : w) v *= inv;
  return w;
}

}  // namespace

void BlurMaskGaussian(unsigned char* data, int width, int height, float sigma) {
  if (!(sigma >= 1e-10f) || !data || width <= 0 || height <= 0) return;
  int half = 0;
  const std::vector<float> w = BuildKernel(sigma, std::max(width, height), &half);
  const int size = static_cast<int>(w.size());
  const int64_t W = width;
  std::vector<float> scratch(static_cast<size_t>(W * height));

  // Horizontal pass. Each sample sums its taps in tap order, then divides by the sum of the
  // weights of the taps inside the grid.
  core::ParallelRows(0, height, int64_t(width) * size, [&](int y) {
    const unsigned char* src = data + y * W;
    float* dst = scratch.data() + y * W;
    for (int x = 0; x < width; ++x) {
      float acc = 0.0f, wsum = 0.0f;
      for (int i = 0; i < size; ++i) {
        const int xx = x + i - half;
        if (xx < 0 || xx >= width) continue;
        acc += w[i] * static_cast<float>(src[xx]);
        wsum += w[i];
      }
      dst[x] = acc / wsum;
    }
  });

  // Vertical pass, by output rows: which taps are inside depends only on the row, and every
  // sample still sums its taps in tap order, so the result equals the per-sample definition.
  core::ParallelRows(0, height, int64_t(width) * size, [&](int y) {
    std::vector<float> acc(static_cast<size_t>(width), 0.0f);
    float wsum = 0.0f;
    for (int i = 0; i < size; ++i) {
      const int yy = y + i - half;
      if (yy < 0 || yy >= height) continue;
      const float wi = w[i];
      const float* src = scratch.data() + yy * W;
      for (int x = 0; x < width; ++x) acc[x] += wi * src[x];
      wsum += wi;
    }
    unsigned char* dst = data + y * W;
    for (int x = 0; x < width; ++x) dst[x] = static_cast<unsigned char>(static_cast<int>(acc[x] / wsum + 0.5f));
  });
}
