// Gaussian blur of an 8-bit grid in place: selection masks (feathering, polygon feathering,
// borders, the magic wand).
//
// The grid is width x height bytes, rows of exactly width bytes one after another (row 0 first;
// for a mask that is the south row). The blur is separable: a horizontal pass into a float
// scratch grid, then a vertical pass back into the bytes, each result rounded by adding 0.5 and
// truncating. Taps falling outside the grid are left out and the remaining weights renormalised,
// so a flat grid stays flat up to its edges.
#pragma once

// Does nothing when sigma is below 1e-10 (or NaN), data is null or a side is not positive.
// Rows run in parallel; the result is the same at any thread count.
void BlurMaskGaussian(unsigned char* data, int width, int height, float sigma);
