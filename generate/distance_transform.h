// Exact Euclidean distance transform of a float grid (the lower envelope of parabolas, one line at
// a time: every column, then every row).
//
// On input a cell holds its cost: 0 for a seed, 1e20 (standing for infinity) for a cell to be
// measured, or any other non-negative cost. On output it holds min over all cells p of
// (|x - p|^2 + f(p)), the squared distance in sample spacings, or its square root. Positions and
// their squares are 32-bit integers, so a line may be at most 46340 samples long (a selection, the
// usual source, has at most 24999 per side). Results are exact while the squared distances stay
// below 2^24.
#pragma once

#include <cstdint>

// The seed value standing for "infinitely far": the float nearest to 1e20.
inline constexpr float kDistanceInfinity = 1e20f;

// Squared-distance transform of one line of n values f into d. v holds n ints and z n + 1 floats
// of work space. A line of length 1 copies its value; a line of length 0 does nothing.
void DistanceTransform1D(const float* f, float* d, int* v, float* z, int n);
// The same carrying a value (a colour) along: result[q] = colours[p] of the sample p that q's
// distance comes from, so each sample learns the value of its nearest seed. `result` must not be
// `colours`.
void DistanceTransformLineWithColor(const float* f, float* d, int* v, float* z, const uint32_t* colours,
                                    uint32_t* result, int n);

// Replaces every cell of the grid (an Array2D of floats) by its squared distance value; a null
// grid does nothing. Columns first, then rows; lines run in parallel, each with its own buffers,
// so the result is the serial one bit for bit. False when the work buffers cannot be allocated
// (the grid is then unchanged).
bool SquaredDistanceTransform2D(float** grid);
// The same carrying one value per cell (values[y * valuesPerRow + x]): afterwards every cell holds
// the value of the cell its distance comes from, the exact Euclidean nearest seed (a seed keeps
// its own). False, with nothing changed, when the work buffers cannot be allocated.
bool SquaredDistanceTransform2DCarrying(float** grid, uint32_t* values, int64_t valuesPerRow);
// SquaredDistanceTransform2D, then the square root of every cell.
bool DistanceTransform2D(float** grid);
