// The row passes of the Texture menu's computations: rows in parallel blocks under one progress
// window with its Cancel (core/parallel_rows.h), so every row written is the serial loop's row.
#pragma once

#include <cstdint>

#include "core/parallel_rows.h"
#include "core/therm.h"

namespace texture {

// The progress window from construction to destruction; each Pass moves its bar from 0 to the end.
class RowPasses {
 public:
  explicit RowPasses(const char* text) { GetTherm().Begin(text, 7); }
  ~RowPasses() { GetTherm().End(); }
  RowPasses(const RowPasses&) = delete;
  RowPasses& operator=(const RowPasses&) = delete;

  // body(row) for rows 0 .. rows - 1 of `samplesPerRow` samples each; false after a cancel (the
  // cancel stays set).
  template <typename Body>
  bool Pass(int rows, int64_t samplesPerRow, Body&& body) {
    return core::ParallelRowBlocks(0, rows, samplesPerRow, {nullptr, true, true}, body);
  }
};

// One pass under its own window: 0, or -1 after a cancel. The surface-command road restores the
// surface after a cancel, so no half-made texture stays.
template <typename Body>
int RowPass(const char* text, int rows, int64_t samplesPerRow, Body&& body) {
  RowPasses passes(text);
  return passes.Pass(rows, samplesPerRow, body) ? 0 : -1;
}

}  // namespace texture
