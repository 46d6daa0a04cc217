// The separable Gaussian blurs of float grids: the surface's heights (Gaussian Blur, the unsharp
// mask, incise flow and the erosion cycle) and any grid of the same shape.
//
// A grid is width x height floats, rows of exactly `width` values one after another, row 0 first
// (for a surface that is the south row), as SurfMap keeps its heights. The kernel is
// GaussianKernel (core/gaussian_kernel.h). A horizontal pass sums each sample's taps along its
// row, a vertical pass sums the horizontal results along its column; a tap whose neighbour lies
// outside the grid is left out and the weighted sum divided by the sum of the weights of the taps
// inside (both sums in float, in tap order), so a flat grid stays flat up to its edges.
//
// Every result is that definition's, bit for bit, at any thread count. The two passes run
// together band by band, so the horizontal results are held only for the rows a band still needs
// (or in one grid-sized scratch when the kernel is long for the grid).
//
// Progress: `steps`, when given, is called between stages of the work with the rows done so far
// and the rows in all; returning false stops the blur, which then returns -1 with some rows of
// the grid blurred and the rest as they were. Without memory for its scratch a blur throws
// std::bad_alloc before it changes anything.
#pragma once

#include <cstdint>
#include <functional>

using BlurSteps = std::function<bool(int64_t done, int64_t total)>;

// Blurs the grid in place. Nothing (0) unless sigma is at least 1e-10, data is present and both
// sides are positive. 0, or -1 when `steps` stopped it.
int BlurGaussian(float* data, int width, int height, float sigma, const BlurSteps& steps = {});

// The same blur, each sample then moved towards its blurred value by its weight (0..255):
// data + (blurred - data) (weight x 0.00392156862745098), in double, stored as float. Nothing
// also when the weights are missing.
int BlurGaussianMasked(float* data, int width, int height, float sigma, const unsigned char* weights,
                       const BlurSteps& steps = {});

// A blur whose standard deviation is given per sample (a grid of the same shape). Sigmas below 0
// or not numbers count as 0; a sample whose sigma is under 1e-10 keeps the tap of its own value.
// When all sigmas lie within 1e-5 of each other this is BlurGaussian with the largest. Otherwise
// the sigmas between the smallest and the largest are cut into n steps, n the profile's
// "Settings" / "VariableSmoothingKernels" (1000 unless set; limited to 4..10000), and each sample
// blurs with the kernel of its step, in both passes. Nothing when data or sigmas are missing or a
// side is not positive.
int BlurGaussianVariable(float* data, int width, int height, const float* sigmas, const BlurSteps& steps = {});
