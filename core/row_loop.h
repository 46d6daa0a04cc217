// The row loop of a long operation: its progress, its Cancel and its finish step in one object.
//
// A RowLoop begins the progress when it is made and ends it when it goes, however the operation
// is left (core/therm.h, ProgressScope). Between the two it runs the rows one of three ways:
//   Parallel(y0, y1, samplesPerRow, body)  body(row) on every core, in blocks of kRowBlock rows
//       (core/parallel_rows.h; larger after QuickRows()); between blocks the progress moves,
//       events are pumped and a cancel stops the loop, so every row written is the serial loop's.
//   Serial(y0, y1, every, body)  body(row) in row order on the calling thread; before each row a
//       cancel stops the loop, after each row whose offset from y0 is a multiple of `every` the
//       progress moves and events are pumped. A body that returns false stops the loop too.
//   Step(done, total, every)  for loops of another shape (tiles, levels, cells): moves the
//       progress and pumps when `done` is a multiple of `every` (whole steps; any `done` when
//       `every` is 1, fractions included); false once the user cancelled.
// All three answer true when the loop ran to its end. Finish(completed) is the finish step: it
// ends the progress and returns 0 for a completed loop, or clears the cancel and returns -1.
//
// A loop made with show = false reports nothing and pumps only when asked to (pumpHidden), for
// computations that run both with their own progress and as a step of a larger one.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "core/parallel_rows.h"
#include "core/therm.h"

namespace core {

class RowLoop {
 public:
  RowLoop(const std::string& text, int stepPercent, bool show = true, bool pumpHidden = false)
      : scope_(text, stepPercent, show), pump_(show || pumpHidden) {}
  RowLoop(const RowLoop&) = delete;
  RowLoop& operator=(const RowLoop&) = delete;

  template <typename Body>
  bool Parallel(int y0, int y1, int64_t samplesPerRow, Body&& body) {
    return ParallelRowBlocks(y0, y1, samplesPerRow, {&Therm(), scope_.Shown(), pump_, blockSamples_},
                             std::forward<Body>(body));
  }

  // For rows of a few operations a sample (the arithmetic filters): Parallel then runs blocks of
  // at least kQuickBlockSamples samples, so the workers are woken a few times for a large grid
  // rather than every 128 rows, and progress and Cancel still come a few times a second.
  static constexpr int64_t kQuickBlockSamples = int64_t(1) << 24;
  RowLoop& QuickRows() { return BlockSamples(kQuickBlockSamples); }
  // Blocks of at least this many samples: fewer waits for the slowest worker of a block, where
  // progress a few times over a large grid is enough (the generators).
  RowLoop& BlockSamples(int64_t samples) {
    blockSamples_ = samples;
    return *this;
  }

  template <typename Body>
  bool Serial(int y0, int y1, int every, Body&& body) {
    ThermInterface& therm = Therm();
    for (int row = y0; row < y1; ++row) {
      if (therm.IsCancelled()) return false;
      if constexpr (std::is_same_v<std::invoke_result_t<Body&, int>, bool>) {
        if (!body(row)) return false;
      } else {
        body(row);
      }
      if (every <= 1 || (row - y0) % every == 0) Report(double(row - y0), double(y1) - y0);
    }
    return !therm.IsCancelled();
  }

  bool Step(double done, double total, int every = 1) {
    if (every <= 1 || int64_t(done) % every == 0) Report(done, total);
    return !Cancelled();
  }

  bool Cancelled() const { return Therm().IsCancelled(); }

  int Finish(bool completed) {
    End();
    if (completed) return 0;
    Therm().ClearCancel();
    return -1;
  }

  // Ends the progress early (the loop's window closes before what follows it).
  void End() { scope_.End(); }
  ThermInterface& Therm() const { return scope_.Therm(); }

 private:
  void Report(double done, double total) {
    ThermInterface& therm = Therm();
    if (scope_.Shown()) therm.Update(done, total);
    if (pump_) therm.Pump();
  }

  ProgressScope scope_;
  bool pump_;
  int64_t blockSamples_ = 0;
};

}  // namespace core
