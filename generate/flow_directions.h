// Surface hydrology: eight-direction steepest-descent flow codes and drainage counts.
//
// Flow code of a sample: the neighbour its water runs to, 0..7 anticlockwise from south (the
// table below), 9 when no neighbour is lower (pit or flat), 10 when the sample lies below height
// 0 (set only inside the drainage computation). Code 8 is never produced. Row 0 is the south edge,
// so a row offset of +1 points north; the opposite of direction k is (k + 4) mod 8.
//
// Grids are Array2D row tables of the surface's width and height, allocated and owned by the
// caller: bytes for the codes, 32-bit signed integers for the counts. Distances are in sample
// spacings; heights in the surface's units.
//
// Both functions talk to the progress service (core/therm.h) only for its cancel flag: neither
// shows progress. They run their rows in parallel with a static schedule; the results are those of
// the serial loops at any thread count.
#pragma once

#include <cstdint>

class SurfMap;

struct FlowStep {
  int columnOffset;
  int rowOffset;
  float weight;  // reciprocal of the distance to the neighbour in sample spacings
};

inline constexpr float kFlowDiagonalWeight = 0.70710677f;  // 1 / sqrt(2) in single precision

inline constexpr FlowStep kFlowSteps[8] = {
    {0, -1, 1.0f},                  // 0 south
    {+1, -1, kFlowDiagonalWeight},  // 1 south-east
    {+1, 0, 1.0f},                  // 2 east
    {+1, +1, kFlowDiagonalWeight},  // 3 north-east
    {0, +1, 1.0f},                  // 4 north
    {-1, +1, kFlowDiagonalWeight},  // 5 north-west
    {-1, 0, 1.0f},                  // 6 west
    {-1, -1, kFlowDiagonalWeight},  // 7 south-west
};

inline constexpr uint8_t kFlowPit = 9;
inline constexpr uint8_t kFlowBelowZero = 10;

// Fills every cell with its sample's flow code. The steepest drop (height difference times the
// step's weight, in float) wins; equal drops keep the lower code. Columns wrap around (column -1
// is column width - 1); rows clamp, so beyond the south or north edge the sample's own row stands
// in. Clears the cancel flag first; 0, or -1 when the cancel flag is set at the end (the flag is
// then cleared). -2 when the surface has no heights or the grid is not of the surface's size
// (nothing written).
int SurfFindFlowDirections(const SurfMap& surface, uint8_t** directions);

// Drainage counts: computes the flow codes, marks samples below height 0 with code 10, then walks
// from every sample along the codes (against them when uphill: each step goes to the opposite
// neighbour) and adds 1 to every sample a walk visits. Walks do not wrap: a step off the grid ends
// the walk, as do codes 9 and 10. With L = min(maxLength, 2 (width + height)) a walk counts at
// most L - 2 samples (none when L <= 2); a walk that closes a loop stops (checked against the
// sample visited half as many steps before). 0; -1 when the direction grid cannot be allocated
// (counts untouched) or after a cancel (flag cleared; counts then incomplete); -2 as for the
// flow directions.
int SurfFindDrainageArea(const SurfMap& surface, int32_t** counts, int maxLength, bool uphill);
// The same into width x height counts laid out row after row from row 0 (a texture's pixels may
// take them, so that a display needs no grid of its own).
int SurfFindDrainageArea(const SurfMap& surface, uint32_t* counts, int maxLength, bool uphill);

// The path limit of the drainage displays: the square of the larger side, at least 32768, worked
// out in 64 bits and held at INT_MAX (the walks are bounded by 2 (width + height) anyway), so
// sides above 46340 do not wrap to a limit that counts nothing.
int DrainageDisplayPathLimit(int width, int height);
