// Rows taken in turns: the rows (or any items) of a parallel loop handed out in runs to whichever
// worker is free, rather than in one fixed share per worker, for loops whose rows cost unevenly
// (deterracing) or that must not wait on a worker the system has slowed down (a machine busy with
// other work). Each item is still made whole by one worker, so the result is the serial loop's
// at any thread count. A worker's consecutive items stay consecutive within a run, so what it keeps
// from one row for the next (cached source rows) still serves.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/parallel_rows.h"

namespace filters {

// body(i) for every y0 <= i < y1, in runs of `run` items (at least 1) taken in turn.
template <typename Body>
void RowsInTurns(int y0, int y1, int run, int64_t samplesPerItem, Body&& body) {
  if (y1 <= y0) return;
  run = std::max(run, 1);
  const int runs = int((int64_t(y1) - y0 + run - 1) / run);
  const int workers = std::min(core::RowTeamSize(int64_t(y1) - y0, samplesPerItem), runs);
  std::atomic<int> next{0};
  core::ParallelRows(0, workers, (int64_t(y1) - y0) / workers * samplesPerItem, [&](int) {
    for (int r; (r = next.fetch_add(1, std::memory_order_relaxed)) < runs;)
      for (int i = y0 + r * run, end = int(std::min<int64_t>(int64_t(i) + run, y1)); i < end; ++i) body(i);
  });
}

}  // namespace filters
