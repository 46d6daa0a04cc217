/*
 * Finds the samples connected to a seed whose heights lie within low..high. Each row is first cut
 * into runs of matching samples; a union-find over the run indices then joins runs that touch in
 * neighbouring rows, and the runs sharing the seed's root are marked as members. Other runs stay
 * in region.runs with member 0.
 */
#include "core/flood_fill.h"

#include <algorithm>

#include "core/parallel_rows.h"

namespace core {
namespace {

int64_t Find(std::vector<int64_t>& parent, int64_t i) {
  while (parent[size_t(i)] != i) {
    // Pointing each visited entry at its grandparent shortens later searches.
    parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    i = parent[size_t(i)];
  }
  return i;
}

// Roots are the smallest index of their set, so a strip's unions stay within its own indices.
void Join(std::vector<int64_t>& parent, int64_t a, int64_t b) {
  a = Find(parent, a);
  b = Find(parent, b);
  if (a < b)
    parent[size_t(b)] = a;
  else if (b < a)
    parent[size_t(a)] = b;
}

// Unlike Find it writes nothing, so parallel rows can search the same parent array.
int64_t Root(const std::vector<int64_t>& parent, int64_t i) {
  while (parent[size_t(i)] != i) i = parent[size_t(i)];
  return i;
}

}  // namespace

bool Region::Contains(int x, int y) const {
  bool in = false;
  ForRuns(y, [&](int x0, int x1) { in = in || (x >= x0 && x < x1); });
  return in;
}

int64_t FillRegion(const float* const* rows, int width, int height, float low, float high, int x, int y,
                   Region& region) {
  region.width = std::max(width, 0);
  region.height = std::max(height, 0);
  region.samples = 0;
  region.runs.assign(size_t(region.height), {});
  region.member.assign(size_t(region.height), {});
  if (region.width == 0 || region.height == 0) return 0;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const float seed = rows[y][x];
  // Written as a negated range test so that a NaN seed is refused too.
  if (!(low <= seed && seed <= high)) return 0;

  ParallelRows(0, height, width, [&](int row) {
    const float* h = rows[row];
    std::vector<RegionRun>& out = region.runs[size_t(row)];
    int c = 0;
    while (c < width) {
      while (c < width && !(low <= h[c] && h[c] <= high)) ++c;
      if (c == width) break;
      const int start = c;
      while (c < width && low <= h[c] && h[c] <= high) ++c;
      out.push_back({start, c});
    }
  });

  // One index per run, rows in order.
  std::vector<int64_t> first(static_cast<size_t>(height) + 1, 0);
  int64_t total = 0;
  for (int row = 0; row < height; ++row) {
    // Rows with 2, 0 and 3 runs get first = 0, 2, 2, 5, so run 1 of row 2 has index 3.
    first[size_t(row)] = int64_t(total);
    total += int64_t(region.runs[size_t(row)].size());
  }
  first[size_t(height)] = int64_t(total);
  std::vector<int64_t> parent(static_cast<size_t>(total));
  for (int64_t i = 0; i < int64_t(total); ++i) parent[size_t(i)] = i;

  // Joins the runs of `row` with the runs of the row below that share a column with them.
  auto joinRows = [&](int row) {
    const std::vector<RegionRun>& a = region.runs[size_t(row)];
    const std::vector<RegionRun>& b = region.runs[size_t(row - 1)];
    // Runs ascend in x, so j never moves back; k scans ahead separately because a lower run may
    // also touch the next upper one. Diagonal contact does not join: [0, 3) and [3, 5) share no
    // column.
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      while (j < b.size() && b[j].x1 <= a[i].x0) ++j;
      for (size_t k = j; k < b.size() && b[k].x0 < a[i].x1; ++k)
        Join(parent, first[size_t(row)] + int64_t(i), first[size_t(row - 1)] + int64_t(k));
    }
  };
  const int stripRows = 64;
  const int strips = (height + stripRows - 1) / stripRows;
  ParallelRows(0, strips, int64_t(width) * stripRows, [&](int strip) {
    const int r0 = strip * stripRows, r1 = std::min(height, r0 + stripRows);
    // The strip's first row is left out, since joining it would write into the neighbouring
    // strip's sets while that strip is being worked on.
    for (int row = r0 + 1; row < r1; ++row) joinRows(row);
  });
  // Strip borders are joined serially: with 130 rows, at rows 64 and 128.
  for (int strip = 1; strip < strips; ++strip) joinRows(strip * stripRows);

  const std::vector<RegionRun>& seedRow = region.runs[size_t(y)];
  // Needs no bound, because the seed passed the range test and so lies in a run of its row.
  int64_t seedRun = 0;
  while (!(seedRow[size_t(seedRun)].x0 <= x && x < seedRow[size_t(seedRun)].x1)) ++seedRun;
  const int64_t root = Root(parent, first[size_t(y)] + seedRun);

  std::vector<int64_t> counts(size_t(height), 0);
  ParallelRows(0, height, width, [&](int row) {
    const std::vector<RegionRun>& r = region.runs[size_t(row)];
    std::vector<uint8_t>& m = region.member[size_t(row)];
    m.assign(r.size(), 0);
    int64_t n = 0;
    for (size_t i = 0; i < r.size(); ++i)
      if (Root(parent, first[size_t(row)] + int64_t(i)) == root) {
        m[i] = 1;
        n += r[i].x1 - r[i].x0;
      }
    // Each row writes its own slot, and the sum is taken afterwards.
    counts[size_t(row)] = n;
  });
  for (int64_t n : counts) region.samples += n;
  return region.samples;
}

}  // namespace core
