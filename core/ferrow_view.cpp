/*
 * Keeps the view's zoom and passes shading and redraw requests on to the document's lighting and
 * the window. Zoom commands change zoom_ through the step functions or a clamp, then go through
 * AfterZoomCommand, which tells the window before refreshing. The window is optional: without one
 * the state still changes, but nothing is repainted.
 */
#include "core/ferrow_view.h"

#include <algorithm>
#include <cmath>

#include "core/ferrow_doc.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "shading/light_parms.h"

namespace {

double ClampZoom(double z) {
  // std::clamp would hand NaN back, as comparisons with it are false.
  if (std::isnan(z)) return FerrowView::kMinZoom;
  return std::clamp(z, FerrowView::kMinZoom, FerrowView::kMaxZoom);
}

}  // namespace

double ZoomInStep(double z) {
  double r;
  if (z >= 1) {
    r = std::trunc(z) + 1;
  } else {
    // 0.3 gives trunc(3.33) - 1 = 2, so 1/2; 0.7 gives 0, which would divide by zero and becomes 1
    // instead.
    double n = std::trunc(1 / z) - 1;
    r = n == 0 ? 1 : 1 / n;
  }
  return ClampZoom(r);
}

double ZoomOutStep(double z) {
  double r;
  if (z > 1) {
    r = std::trunc(z) - 1;
    if (r == 0) r = 1;
  } else {
    // 0.3 gives 1 / (3 + 1) = 0.25, and 1 gives 1/2.
    r = 1 / (std::trunc(1 / z) + 1);
  }
  return ClampZoom(r);
}

FerrowView::FerrowView(FerrowDoc* document) : document_(document) {
  if (document_) document_->AddView(this);
}

FerrowView::~FerrowView() {
  // The view unregisters through its raw pointer, so the document must outlive it.
  if (document_) document_->RemoveView(this);
}

SurfMap* FerrowView::GetMap() const { return document_ ? document_->GetSurface() : nullptr; }

int FerrowView::ShadeRegion(int x0, int y0, int x1, int y1, bool progress) {
  SurfMap* map = GetMap();
  if (!map || !document_) return 0;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  LightParms* light = document_->GetLightParms();
  light->SetSurface(map);
  light->SetTexture(map->GetTexture());
  // The lighting takes an inclusive rectangle.
  return light->Shade(x0, y0, x1 - 1, y1 - 1, progress);
}

void FerrowView::OnUpdate(int hint) {
  if (hint == kHintRefresh) RefreshDisplay();
}

void FerrowView::RefreshDisplay() {
  GetTherm().ClearCancel();
  // Counted even when there is no window.
  ++refreshCount_;
  if (window_) {
    RenderRegion(0, 0, window_->ClientWidth(), window_->ClientHeight());
    window_->InvalidateAll();
  }
}

void FerrowView::RenderRegion(int, int, int, int) {}

void FerrowView::RedrawRect(int x0, int y0, int x1, int y1) {
  if (!window_) return;
  if (x1 < 0) x1 = window_->ClientWidth();
  if (y1 < 0) y1 = window_->ClientHeight();
  RenderRegion(x0, y0, x1, y1);
  window_->InvalidateRect(x0, y0, x1, y1);
}

void FerrowView::SetZoom(double zoom) {
  zoom_ = ClampZoom(zoom);
  if (window_) window_->ZoomChanged(zoom_);
}

void FerrowView::AfterZoomCommand() {
  if (window_) window_->ZoomChanged(zoom_);
  RefreshDisplay();
}

void FerrowView::OnZoomIn() {
  zoom_ = ZoomInStep(zoom_);
  AfterZoomCommand();
}

void FerrowView::OnZoomOut() {
  zoom_ = ZoomOutStep(zoom_);
  AfterZoomCommand();
}

void FerrowView::OnZoomFullSize() {
  zoom_ = 1.0;
  AfterZoomCommand();
}

void FerrowView::OnZoomArbitrary() {
  SingleValEntryDlg dlg("Set Arbitrary Zoom", "Zoom Factor:", zoom_, 502);
  // Cancelling leaves the zoom alone and skips the refresh; an accepted 40 is clamped to 16.
  if (dlg.DoModal() != platform::IDOK) return;
  zoom_ = ClampZoom(dlg.value);
  AfterZoomCommand();
}

void FerrowView::OnRecomputeLighting() {
  SurfMap* map = GetMap();
  if (!map) return;
  map->UpdateMinMax(false);
  map->RecomputeTexture(true);
  RefreshDisplay();
}
