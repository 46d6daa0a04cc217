// GaussianKernel: the one-dimensional kernel of every separable Gaussian blur (heights, masks,
// the variable blur).
//
// `size` taps, always odd; tap i weighs the neighbour at offset i - half. The weights sum to 1:
// each is exp(-(i - half)^2 / (2 sigma^2)) in float, then multiplied by 1 / (their float sum).
// The reach is half = ceil(2.5 sigma), 2.5 sigma formed in float and the ceiling taken in double.
#pragma once

#include <climits>
#include <vector>

struct GaussianKernel {
  int size = 1;
  int half = 0;
  std::vector<float> weights{1.0f};

  // Fills the kernel for `sigma`. A sigma below 1e-10 (or not a number) gives the single tap 1,
  // which leaves a grid as it is. `maxHalf` cuts the reach: taps farther out than a grid's longer
  // side never fall inside it, so a blur passes that side and a huge sigma costs no more than
  // the grid. The kept weights are still those of the whole reach (normalised by its sum), so
  // the cut changes no result, up to a reach of 2^24 samples.
  void Build(float sigma, int maxHalf = (INT_MAX - 1) / 2);

  // The float sum of all weights in tap order: the divisor of a sample whose taps are all inside.
  float Sum() const;
};
