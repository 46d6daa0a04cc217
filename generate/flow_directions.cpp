// Eight-direction (D8) steepest-descent flow codes and drainage counts by walking flow paths.
#include "generate/flow_directions.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"

namespace {

bool GridMatches(const SurfMap& surface, const void* grid, int elementSize) {
  if (!grid || !surface.GetRows() || surface.GetWidth() < 1 || surface.GetHeight() < 1) return false;
  int64_t w = 0, h = 0, e = 0;
  Get2DArrayDims(grid, &w, &h, &e);
  return w == surface.GetWidth() && h == surface.GetHeight() && e == elementSize;
}

void FindRowDirections(const float* const* z, int width, int height, int y, uint8_t* out) {
  const float* rowsAround[3] = {z[std::max(y - 1, 0)], z[y], z[std::min(y + 1, height - 1)]};
  const float* here = z[y];
  for (int x = 0; x < width; ++x) {
    const float centre = here[x];
    float best = 0.0f;
    uint8_t code = kFlowPit;
    for (int k = 0; k < 8; ++k) {
      int nx = x + kFlowSteps[k].columnOffset;
      if (nx < 0) nx = width - 1;
      else if (nx >= width) nx = 0;
      const float drop = (centre - rowsAround[kFlowSteps[k].rowOffset + 1][nx]) * kFlowSteps[k].weight;
      if (drop > best) {
        best = drop;
        code = static_cast<uint8_t>(k);
      }
    }
    out[x] = code;
  }
}

// One walk from (x, y). The path record holds the linear indices of the samples visited; entry 0
// is never written (it holds -1), and every entry the loop test reads at i >= 2 was written by
// this same walk, so the record needs no reset between walks.
void Walk(int x, int y, int width, int height, uint8_t* const* dirs, int32_t* const* counts, int limit, bool uphill,
          int64_t* path) {
  int64_t i = 1;
  for (;;) {
    const int64_t here = int64_t(y) * width + x;
    if (here == path[i / 2]) return;  // the walk has closed a loop
    path[i] = here;
    std::atomic_ref<int32_t>(counts[y][x]).fetch_add(1, std::memory_order_relaxed);
    const uint8_t code = dirs[y][x];
    if (code >= 8) return;
    const int k = uphill ? (code + 4) & 7 : code;
    x += kFlowSteps[k].columnOffset;
    y += kFlowSteps[k].rowOffset;
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    if (++i >= limit - 1) return;
  }
}

}  // namespace

int SurfFindFlowDirections(const SurfMap& surface, uint8_t** directions) {
  if (!GridMatches(surface, directions, 1)) return -2;
  ThermInterface& therm = GetTherm();
  therm.ClearCancel();
  const int width = surface.GetWidth(), height = surface.GetHeight();
  const float* const* z = surface.GetRows();
  core::ParallelRows(0, height, width, [&](int y) { FindRowDirections(z, width, height, y, directions[y]); });
  if (therm.IsCancelled()) {
    therm.ClearCancel();
    return -1;
  }
  return 0;
}

int SurfFindDrainageArea(const SurfMap& surface, int32_t** counts, int maxLength, bool uphill) {
  if (!GridMatches(surface, counts, 4)) return -2;
  const int width = surface.GetWidth(), height = surface.GetHeight();
  Array2D<uint8_t> dirs(width, height);
  if (!dirs) return -1;
  // A cancel noticed by the direction pass is already cleared there; it still ends this call.
  if (SurfFindFlowDirections(surface, dirs.rows()) != 0) return -1;

  ThermInterface& therm = GetTherm();
  bool completed = !therm.IsCancelled();
  if (completed) {
    const float* const* z = surface.GetRows();
    core::ParallelRows(0, height, width, [&](int y) {
      for (int x = 0; x < width; ++x) {
        if (z[y][x] < 0.0f) dirs[y][x] = kFlowBelowZero;
        counts[y][x] = 0;
      }
    });

    const int limit = static_cast<int>(std::min<int64_t>(maxLength, 2 * (int64_t(width) + height)));
    if (limit > 2) {
      // One path record per worker, allocated here where a failure can be caught.
      std::vector<int64_t> records;
      try {
        records.assign(size_t(core::RowWorkers()) * size_t(limit), -1);
      } catch (const std::bad_alloc&) {
        return -1;
      }
      completed = core::ParallelRowBlocks(0, height, width, {&therm, false, false}, [&](int y) {
        int64_t* path = records.data() + size_t(core::RowWorker()) * size_t(limit);
        for (int x = 0; x < width; ++x) Walk(x, y, width, height, dirs.rows(), counts, limit, uphill, path);
      });
    } else {
      completed = !therm.IsCancelled();
    }
  }
  if (!completed) {
    therm.ClearCancel();
    return -1;
  }
  return 0;
}

int DrainageDisplayPathLimit(int width, int height) {
  const int64_t side = std::max(width, height);
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(32768, side * side), INT_MAX));
}
