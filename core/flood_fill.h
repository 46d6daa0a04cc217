// The fill of a connected region of heights, shared by the flood fill tool and the magic wand.
//
// A sample belongs to the region when its height lies within [low, high] (a height that is not a
// number never does) and it is joined to the start sample through such samples by edges: the
// four neighbours left, right, above and below, never the diagonal ones, so a thin diagonal
// ridge of other heights keeps two basins apart. The fill is a span fill with its own stack (no
// recursion, whatever the region's shape) over a byte grid whose range test runs on every core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// The bytes of a region fill: one per sample, row y at y * width (row 0 the surface's first row).
struct RegionGrid {
  static constexpr uint8_t kOutside = 0;  // out of the range
  static constexpr uint8_t kInRange = 1;  // in the range but not joined to the start
  static constexpr uint8_t kFilled = 255;
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  bool Filled(int x, int y) const { return bytes[size_t(y) * size_t(width) + size_t(x)] == kFilled; }
};

// Fills `grid` (resized to width x height) for the rows of heights: kFilled for the region of
// (x, y), kInRange for the other samples in range, kOutside for the rest. No sample is filled
// when (x, y) lies outside the grid or out of the range. The number of samples filled.
int64_t FillRegion(const float* const* rows, int width, int height, float low, float high, int x, int y,
                   RegionGrid& grid);

}  // namespace core
