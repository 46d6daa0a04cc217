/*
 * Adds a constant to the heights, as an undoable command. RunOffset asks the kept dialog for the
 * number and passes SurfMap::Offset to RunSurfaceChange as the worker, whose 0 or -1 reports the
 * outcome.
 */
#include "filters/height_arithmetic.h"

#include <cmath>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"

int SurfMap::Offset(double offset) {
  // An offset smaller than a millionth counts as none and succeeds before the row loop starts.
  if (std::fabs(offset) < 1e-6) return 0;
  const float add = static_cast<float>(offset);
  core::RowLoop loop("Offset Surface", 10);
  const bool completed = loop.QuickRows().Parallel(0, rows_ ? height_ : 0, width_, [&](int y) {
    SetRowSamples(y, 0, width_, [add](int, float h) { return h + add; });
  });
  // Rows may already be raised when this fails, so the caller must restore the heights; the range
  // is recomputed only after a full run.
  if (loop.Finish(completed) != 0) return -1;
  UpdateMinMax(false);
  return 0;
}

namespace {

// A number held as the float the command takes.
void HoldAsFloat(SingleValEntryDlg& dlg) { dlg.value = static_cast<float>(dlg.value); }

core::KeptDialog<SingleValEntryDlg>& KeptOffset() {
  static core::KeptDialog<SingleValEntryDlg> kept("Surface Offset", "Offset:", 0.0, 455);
  return kept;
}

}  // namespace

SingleValEntryDlg OffsetDialog() { return KeptOffset().Fill(); }

void RunOffset(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptOffset().Ask(HoldAsFloat);
  if (!dlg) return;
  const double offset = dlg->value;
  RunSurfaceChange(context, "Offset Surface", [offset](SurfMap& surface) { return surface.Offset(offset); });
}

void RegisterFilterCommands(DocCommandTable& table) { table.SetOperation(cmd::kCmdOffset, RunOffset); }
