/*
 * Shows a surface's edges, resolution, height range and size, and lets the edges be changed.
 * MapInfoFor fills the dialog from the surface, the dialog refuses unusable edges when it saves,
 * and RunMapInfo applies accepted ones through RunSurfaceChange. RunFindMinMax recomputes the
 * range first and then takes the same path, so the dialog shows the fresh values.
 */
#include "filters/map_info.h"

#include <cmath>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "platform/c_locale.h"

platform::DialogTemplate MapInfoDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Map Information"); }

void MapInfoDlg::Fields(platform::FieldList& f) {
  f.Group(kEdgesGroup, "Edges")
      .Edit(kLeft, "Left:", left)
      .Edit(kRight, "Right:", right)
      .Edit(kTop, "Top:", top)
      .Edit(kBottom, "Bottom:", bottom)
      .Group(kResolutionGroup, "Resolution")
      .Edit(kHorizontal, "Horizontal:", horizontal)
      .Edit(kVertical, "Vertical:", vertical)
      .Group(kInfoGroup, "Miscellaneous Info")
      .BoundStatic(kInfo, info);
}

void MapInfoDlg::DoDataExchange(platform::DataExchange& dx) {
  FieldDialog::DoDataExchange(dx);
  // The edges can be compared only once the base class has read them, and a failure it has already
  // reported is left to stand.
  if (dx.Saving() && !dx.Failed()) RefuseEdges(dx, kRight, kBottom, left, right, top, bottom);
}

void MapInfoDlg::OnInitDialog(platform::DialogState& state) {
  // The resolution follows from the edges and the sample counts, so both fields are for display
  // only; RunMapInfo never reads them back.
  state.Enable(kHorizontal, false);
  state.Enable(kVertical, false);
}

// Returns true when it has failed the exchange, naming the control at fault. Only equal or
// non-finite pairs are refused; a left edge greater than the right one passes.
bool RefuseEdges(platform::DataExchange& dx, int rightId, int bottomId, double left, double right, double top,
                 double bottom) {
  if (!std::isfinite(left) || !std::isfinite(right) || left == right) {
    dx.Fail(rightId, "The left and right edges must be two different numbers.");
    return true;
  }
  if (!std::isfinite(top) || !std::isfinite(bottom) || top == bottom) {
    dx.Fail(bottomId, "The top and bottom edges must be two different numbers.");
    return true;
  }
  return false;
}

MapInfoDlg MapInfoFor(const SurfMap& surface) {
  MapInfoDlg dlg;
  surface.GetEdges(dlg.left, dlg.right, dlg.top, dlg.bottom);
  const int w = surface.GetWidth(), h = surface.GetHeight();
  // Width per sample: edges 0 and 100 over 50 samples give 2. Reversed edges give a negative
  // figure, and a surface without samples gives 0 instead of a division by zero.
  dlg.horizontal = w > 0 ? (dlg.right - dlg.left) / w : 0.0;
  dlg.vertical = h > 0 ? (dlg.top - dlg.bottom) / h : 0.0;
  float lowest, highest;
  surface.GetMinMax(lowest, highest);
  dlg.info = platform::FormatC("Highest:\t%0.4f\n", double(highest)) + platform::FormatC("Lowest:\t%0.4f\n", double(lowest)) +
             platform::FormatC("Width: %d pixels\n", w) + platform::FormatC("Height: %d pixels\n", h);
  return dlg;
}

void RunMapInfo(DocContext& context) {
  if (!context.surface) return;
  MapInfoDlg dlg = MapInfoFor(*context.surface);
  if (dlg.DoModal() != platform::IDOK) return;
  double left, right, top, bottom;
  context.surface->GetEdges(left, right, top, bottom);
  // Edges equal to the surface's own end the command here, before RunSurfaceChange is entered.
  if (dlg.left == left && dlg.right == right && dlg.top == top && dlg.bottom == bottom) return;
  SurfaceChangeOptions options;
  // Moving the edges changes no height, so the known range still holds.
  options.recomputeRange = false;
  RunSurfaceChange(
      context, "Map Info",
      [&dlg](SurfMap& s) {
        s.SetEdges(dlg.left, dlg.right, dlg.top, dlg.bottom);
        return 0;
      },
      options);
}

void RunFindMinMax(DocContext& context) {
  if (!context.surface) return;
  // A non-zero result ends the command without opening the dialog. Otherwise the views are
  // refreshed first, because RunMapInfo waits in a modal dialog.
  if (context.surface->UpdateMinMax(true) != 0) return;
  RefreshSurfaceViews(context);
  RunMapInfo(context);
}

void RegisterMapInfoCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdMapInfo, RunMapInfo);
  table.SetOperation(cmd::kCmdFindMinMax, RunFindMinMax);
}
