#include "core/gaussian_kernel.h"

#include <algorithm>
#include <cmath>

void GaussianKernel::Build(float sigma, int maxHalf) {
  if (!(sigma >= 1e-10f)) {
    size = 1;
    half = 0;
    weights.assign(1, 1.0f);
    return;
  }
  const float reach = 2.5f * sigma;
  half = static_cast<int>(std::min(std::ceil(static_cast<double>(reach)), static_cast<double>(std::max(maxHalf, 0))));
  size = 2 * half + 1;
  weights.resize(static_cast<size_t>(size));
  const float twoSigma2 = 2.0f * sigma * sigma;
  float sum = 0.0f;
  for (int i = 0; i < size; ++i) {
    const float d = static_cast<float>(i - half);
    weights[size_t(i)] = std::exp(-(d * d) / twoSigma2);
    sum += weights[size_t(i)];
  }
  const float inv = 1.0f / sum;
  for (float& v : weights) v *= inv;
}

float GaussianKernel::Sum() const {
  float sum = 0.0f;
  for (float v : weights) sum += v;
  return sum;
}
