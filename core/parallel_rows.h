// Rows in parallel: the one loop that every heavy computation over the rows of a grid goes through.
//
// ParallelRows(y0, y1, samplesPerRow, body) calls body(row) once for every row y0 <= row < y1. The
// rows are shared out statically (contiguous shares, in worker order) over a team sized to the work:
// one thread for a few thousand samples, never more threads than rows nor than
// omp_get_max_threads() (so OMP_NUM_THREADS and omp_set_num_threads set the limit). The workers
// are a pool of threads that sleep while there is no work: only the team's threads are woken, and
// none spins between loops. body(row) must write only what belongs to its row - or per-row results
// that the caller combines in row order afterwards - so the result is the serial loop's at any
// thread count. Called from inside a body, the rows run on the calling thread. Loops started from
// two threads at once take turns. An exception leaving a body stops the loop: the workers start
// no further rows, and once every worker has stopped the first exception is thrown again on the
// calling thread (the rows written by then are whatever the workers reached).
//
// ParallelRowBlocks adds the progress-and-cancel pattern of long operations: rows in blocks of
// kRowBlock (or a multiple, RowProgress::blockSamples); between blocks the progress is updated,
// events pumped and the cancel flag polled, so after a cancel every row written is the serial
// loop's row and the rest are untouched.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <type_traits>

#include "core/therm.h"

namespace core {

inline constexpr int kRowBlock = 128;

// The number of threads for `rows` rows of `samplesPerRow` samples each (at least 1).
int RowTeamSize(int64_t rows, int64_t samplesPerRow);

// Workers of ParallelRows: a body may index per-worker scratch (RowWorkers() slots, allocated
// before the loop) by RowWorker(), which is below RowWorkers() inside the loop.
int RowWorkers();
int RowWorker();

namespace detail {
// Runs rows [y0, y1) on `threads` workers, each calling run(context, first, end, stop) on its
// share; a share stops between rows once `stop` is set (by a worker whose body threw).
using ShareFn = void (*)(void* context, int first, int end, const std::atomic<bool>& stop);
void RunRowTeam(int y0, int y1, int threads, ShareFn run, void* context);
}  // namespace detail

template <typename Body>
void ParallelRows(int y0, int y1, int64_t samplesPerRow, Body&& body) {
  if (y1 <= y0) return;
  const int threads = RowTeamSize(int64_t(y1) - y0, samplesPerRow);
  if (threads <= 1) {
    for (int row = y0; row < y1; ++row) body(row);
    return;
  }
  using B = std::remove_reference_t<Body>;
  detail::RunRowTeam(y0, y1, threads,
                     [](void* context, int first, int end, const std::atomic<bool>& stop) {
                       B& b = *static_cast<B*>(context);
                       for (int row = first; row < end && !stop.load(std::memory_order_relaxed); ++row) b(row);
                     },
                     const_cast<void*>(static_cast<const void*>(&body)));
}

struct RowProgress {
  ThermInterface* therm = nullptr;  // null: the process-wide GetTherm()
  bool update = false;              // report the rows done after each block
  bool pump = true;                 // pump the platform's events after each block
  // At least this many samples to a block (a whole number of kRowBlock rows): for loops whose
  // rows are so quick that waking the workers for every 128 rows would cost more than the rows.
  int64_t blockSamples = 0;
};

// The rows of one block of ParallelRowBlocks: kRowBlock, or the multiple of it that holds
// `blockSamples` samples.
inline int RowsPerBlock(int64_t samplesPerRow, int64_t blockSamples) {
  const int64_t block = int64_t(kRowBlock) * std::max<int64_t>(samplesPerRow, 1);
  const int64_t blocks = std::max<int64_t>((blockSamples + block - 1) / block, 1);
  return int(std::min<int64_t>(blocks * kRowBlock, int64_t(1) << 30));
}

// Runs the rows block by block; false when the user cancelled (the cancel stays set).
template <typename Body>
bool ParallelRowBlocks(int y0, int y1, int64_t samplesPerRow, const RowProgress& progress, Body&& body) {
  ThermInterface& therm = progress.therm ? *progress.therm : GetTherm();
  const int total = y1 - y0;
  const int rows = RowsPerBlock(samplesPerRow, progress.blockSamples);
  for (int start = y0; start < y1; start += rows) {
    if (therm.IsCancelled()) return false;
    const int end = int(std::min<int64_t>(int64_t(start) + rows, y1));
    ParallelRows(start, end, samplesPerRow, body);
    if (progress.update) therm.Update(start - y0, total);
    if (progress.pump) therm.Pump();
  }
  return !therm.IsCancelled();
}

}  // namespace core
