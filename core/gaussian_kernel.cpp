#include "core/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void GaussianKernel::Build(float sigma, int maxHalf) {
  if (!(sigma >= 1e-10f)) {
    size = 1;
    half = 0;
    weights.assign(1, 1.0f);
    return;
  }
  const float reach = 2.5f * sigma;
  const double fullHalf = std::ceil(static_cast<double>(reach));
  half = static_cast<int>(std::min(fullHalf, static_cast<double>(std::max(maxHalf, 0))));
  size = 2 * half + 1;
  weights.resize(static_cast<size_t>(size));
  const float twoSigma2 = 2.0f * sigma * sigma;
  auto weight = [twoSigma2](int64_t offset) {
    const float d = static_cast<float>(offset);
    return std::exp(-(d * d) / twoSigma2);
  };
  // The divisor is the float sum over the whole reach in tap order, the cut taps included, so the
  // kept weights are those of the uncut kernel. Past kExactReach the cut taps are left out of the
  // sum too, which costs no more than the grid.
  constexpr double kExactReach = double(1 << 24);
  const int64_t sumHalf = fullHalf <= kExactReach ? static_cast<int64_t>(fullHalf) : half;
  float sum = 0.0f;
  for (int64_t i = -sumHalf; i <= sumHalf; ++i) sum += weight(i);
  for (int i = 0; i < size; ++i) weights[size_t(i)] = weight(i - half);
  const float inv = 1.0f / sum;
  for (float& v : weights) v *= inv;
}

float GaussianKernel::Sum() const {
  float sum = 0.0f;
  for (float v : weights) sum += v;
  return sum;
}
