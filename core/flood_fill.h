// The fill of a connected region of heights, shared by the flood fill tool and the magic wand.
//
// A sample belongs to the region when its height lies within [low, high] (a height that is not a
// number never does) and it is joined to the start sample through such samples by edges: the
// four neighbours left, right, above and below, never the diagonal ones, so a thin diagonal
// ridge of other heights keeps two basins apart.
//
// The region is found as runs: every row's runs of samples in range are found on all cores, runs
// that touch in neighbouring rows are joined (a union-find over the runs, strips of rows on all
// cores and then the seams between the strips), and the region is the set of runs joined to the
// start's run. No recursion and no stack that grows with the region's shape; the result is the
// same at any thread count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// Columns x0 .. x1 - 1 of one row.
struct RegionRun {
  int x0 = 0, x1 = 0;
};

struct Region {
  int width = 0, height = 0;
  int64_t samples = 0;  // samples in the region
  // Every row's runs in range, west to east, and whether each belongs to the region.
  std::vector<std::vector<RegionRun>> runs;
  std::vector<std::vector<uint8_t>> member;

  // Calls f(x0, x1) for the region's runs of row y, west to east.
  template <typename F>
  void ForRuns(int y, F&& f) const {
    if (y < 0 || y >= int(runs.size())) return;
    const std::vector<RegionRun>& r = runs[size_t(y)];
    const std::vector<uint8_t>& m = member[size_t(y)];
    for (size_t i = 0; i < r.size(); ++i)
      if (m[i]) f(r[i].x0, r[i].x1);
  }
  bool Contains(int x, int y) const;
};

// The region of (x, y) for the rows of heights (width x height, row y at rows[y]); empty when
// (x, y) lies outside the grid or out of the range. The number of samples in it.
int64_t FillRegion(const float* const* rows, int width, int height, float low, float high, int x, int y,
                   Region& region);

}  // namespace core
