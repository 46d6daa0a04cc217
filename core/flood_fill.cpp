#include "core/flood_fill.h"

#include "core/parallel_rows.h"

namespace core {

int64_t FillRegion(const float* const* rows, int width, int height, float low, float high, int x, int y,
                   RegionGrid& grid) {
  grid.width = width > 0 ? width : 0;
  grid.height = height > 0 ? height : 0;
  const size_t w = size_t(grid.width);
  grid.bytes.assign(w * size_t(grid.height), RegionGrid::kOutside);
  if (grid.bytes.empty()) return 0;
  uint8_t* bytes = grid.bytes.data();
  ParallelRows(0, height, width, [&](int row) {
    const float* h = rows[row];
    uint8_t* b = bytes + size_t(row) * w;
    for (int c = 0; c < width; ++c) b[c] = (low <= h[c] && h[c] <= high) ? RegionGrid::kInRange : RegionGrid::kOutside;
  });
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  if (bytes[size_t(y) * w + size_t(x)] != RegionGrid::kInRange) return 0;

  // Seeds are samples still in range; each pop fills the whole run of its row and seeds one
  // sample of every in-range run just above and below that run.
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack;
  stack.push_back({x, y});
  int64_t filled = 0;
  auto seedRuns = [&](int row, int l, int r) {
    const uint8_t* b = bytes + size_t(row) * w;
    int c = l;
    while (c <= r) {
      while (c <= r && b[c] != RegionGrid::kInRange) ++c;
      if (c > r) break;
      stack.push_back({c, row});
      while (c <= r && b[c] == RegionGrid::kInRange) ++c;
    }
  };
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint8_t* b = bytes + size_t(s.y) * w;
    if (b[s.x] != RegionGrid::kInRange) continue;
    int l = s.x, r = s.x;
    while (l > 0 && b[l - 1] == RegionGrid::kInRange) --l;
    while (r + 1 < width && b[r + 1] == RegionGrid::kInRange) ++r;
    for (int c = l; c <= r; ++c) b[c] = RegionGrid::kFilled;
    filled += r - l + 1;
    if (s.y > 0) seedRuns(s.y - 1, l, r);
    if (s.y + 1 < height) seedRuns(s.y + 1, l, r);
  }
  return filled;
}

}  // namespace core
