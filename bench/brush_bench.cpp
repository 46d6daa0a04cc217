// A stroke of the Raise tool as the view drives it: 200 dabs of a 51-sample round brush along a
// diagonal of a 4096 x 4096 fractal surface, each dab keeping its tiles for undo, stamping, and
// re-shading and redrawing the rectangle it changed (the view's layers at a 1600 x 1000 client,
// zoom 1). The counters: dabs per second (a dab's time is its inverse) and the stroke's undo
// memory in KiB, against the 64 MiB a copy of the heights alone would take.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/main_frame.h"
#include "tools/paint_tools.h"

namespace {

struct StrokeSetup {
  std::unique_ptr<FerrowDoc> doc;
  std::unique_ptr<FerrowView> view;
  std::unique_ptr<MainFrameWnd> frame;
  bool ok = false;

  explicit StrokeSetup(int n) {
    doc = std::make_unique<FerrowDoc>();
    view = std::make_unique<FerrowView>(doc.get());
    if (!MakeFractalTerrain(*doc->GetSurface(), n)) return;
    doc->GetSurface()->UpdateMinMax();
    view->OnSize(1600, 1000);
    doc->GetSurface()->RecomputeTexture(false);
    frame = std::make_unique<MainFrameWnd>(doc.get(), view.get());
    frame->SetTool(uitool::ToolRaise::kToolId);
    frame->OnBrushSize(51);
    GetCurrentBrush().Value = 0.5f;
    ok = frame->CurrentToolId() == uitool::ToolRaise::kToolId;
  }
};

void BM_BrushStroke(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  StrokeSetup s(n);
  if (!s.ok) {
    state.SkipWithError("cannot make the document");
    return;
  }
  constexpr int kDabs = 200;
  uint64_t undoBytes = 0;
  for (auto _ : state) {
    // Client pixels at zoom 1: a diagonal across the window's middle, one pixel a move.
    s.view->OnLButtonDown(MouseTool::kLeftButton, 300, 200);
    for (int i = 1; i < kDabs; ++i) s.view->OnMouseMove(MouseTool::kLeftButton, 300 + i, 200 + i);
    s.view->OnLButtonUp(0, 300 + kDabs - 1, 200 + kDabs - 1);
    if (auto* entry = dynamic_cast<Undo::RegionUndoBuffer*>(s.doc->GetUndoList().GetCurrent()))
      undoBytes = entry->KeptBytes();
  }
  state.counters["dabs"] = benchmark::Counter(double(kDabs), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["undo_KiB"] = double(undoBytes) / 1024.0;
}

BENCHMARK(BM_BrushStroke)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
