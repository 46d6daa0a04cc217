#include "core/mask_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/gaussian_kernel.h"
#include "core/parallel_rows.h"

void BlurMaskGaussian(unsigned char* data, int width, int height, float sigma) {
  if (!(sigma >= 1e-10f) || !data || width <= 0 || height <= 0) return;
  GaussianKernel kernel;
  kernel.Build(sigma, std::max(width, height));
  const std::vector<float>& w = kernel.weights;
  const int size = kernel.size, half = kernel.half;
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
