/*
 * Keeps one pointer to the installed windows and sends the window commands through it. The pointer
 * is read each time a command runs, so a set installed after registration is still used, and a
 * static base-class object answers while the pointer is null.
 */
#include "shell/drawing_windows.h"

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "shell/histogram_dlg.h"

namespace {
DrawingWindows* g_windows = nullptr;
}  // namespace

void DrawingWindows::RunHistogram(HistogramDlg& model) {
  if (model.SetBins(300)) model.Recompute();
}

DrawingWindows& GetDrawingWindows() {
  static DrawingWindows headless;
  return g_windows ? *g_windows : headless;
}

DrawingWindows* SetDrawingWindows(DrawingWindows* windows) {
  DrawingWindows* previous = g_windows;
  g_windows = windows;
  return previous;
}

void RegisterWindowCommands(DocCommandTable& t) {
  t.SetOperation(cmd::kCmdHistogram, [](DocContext& c) {
    if (!c.surface) return;
    HistogramDlg model(c.surface);
    float lowest, highest;
    c.surface->GetMinMax(lowest, highest);
    model.SetRange(lowest, highest);
    // The model lives on this command's stack, so the window must be finished with it on return.
    GetDrawingWindows().RunHistogram(model);
  });
  t.SetOperation(cmd::kCmdPreviewWindow3D, [](DocContext& c) {
    if (c.surface) GetDrawingWindows().ShowPreview(*c.surface);
  });
  t.SetOperation(cmd::kCmdWindowLayers, [](DocContext&) { GetDrawingWindows().ToggleLayers(); });
  t.SetUpdateRule(cmd::kCmdWindowLayers, [](DocContext&, CmdUI& ui) { ui.SetCheck(GetDrawingWindows().LayersVisible()); });
}
