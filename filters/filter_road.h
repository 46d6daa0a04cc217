// The road the filters' workers and commands share: a row loop that changes every height through
// the selection weighting with progress and Cancel, and the values a dialog keeps between runs.
#pragma once

#include <optional>
#include <string>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "platform/dialog.h"
#include "platform/read_guard.h"

namespace filters {

// Whether a scratch of `bytes` fits in the machine's memory (platform::CheckMemoryFor), asked
// before a large one is allocated so that a huge grid is refused rather than swapped to death.
inline bool RoomFor(uint64_t bytes) {
  if (platform::CheckMemoryFor(bytes)) return true;
  platform::ClearReadRefusal();  // not a file's refusal
  return false;
}

// Every sample's new value, value(column, old), computed and stored through the selection
// weighting, rows in parallel blocks with progress `text` and Cancel; then the cached range
// (unless `updateRange` is false). 0, or -1 after a cancel (the cancel cleared; the rows finished
// before it changed).
template <typename Value>
int ChangeHeights(SurfMap& s, const std::string& text, Value value, bool updateRange = true, int y0 = 0,
                  int y1 = -1, int x0 = 0, int x1 = -1) {
  if (!s.HasStorage()) return 0;
  if (y1 < 0) y1 = s.GetHeight();
  if (x1 < 0) x1 = s.GetWidth();
  ThermInterface& therm = GetTherm();
  therm.Begin(text, 10);
  float** rows = s.GetRows();
  const bool completed = core::ParallelRowBlocks(y0, y1, x1 - x0, {&therm, true, true}, [&](int y) {
    for (int x = x0; x < x1; ++x) s.SetSample(x, y, value(x, rows[y][x]));
  });
  therm.End();
  if (!completed) {
    therm.ClearCancel();
    return -1;
  }
  if (updateRange) s.UpdateMinMax(false);
  return 0;
}

// A dialog filled from the kept values, run; on OK (after `adjust`) its values are kept and it
// is returned.
template <typename Dialog, typename Adjust>
std::optional<Dialog> AskKept(Dialog& kept, Adjust adjust) {
  Dialog dlg = kept;
  if (dlg.DoModal() != platform::IDOK) return std::nullopt;
  adjust(dlg);
  kept = dlg;
  return dlg;
}
template <typename Dialog>
std::optional<Dialog> AskKept(Dialog& kept) {
  return AskKept(kept, [](Dialog&) {});
}

}  // namespace filters
