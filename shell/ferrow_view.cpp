/*
 * Draws the document's surface into a set of client-sized pixel layers and turns window input into
 * calls on the current tool. RenderRegion copies the surface's texture, scaled and scrolled, into
 * the display layer, derives the selection outline and has RenderOverlay draw the grids;
 * ComposeFrame later combines the layers for painting without rendering again. The layers have
 * storage only once OnSize has brought a usable width, and they share one size. Drawing reads the
 * texture and not the heights, so changed heights must be shaded before a redraw shows them.
 * Surface rows count up from the bottom edge while client rows count down, hence the flips of y. A
 * mouse button or move first updates the cursor position, which the tool event and the cursor text
 * then read.
 */
#include "shell/ferrow_view.h"

#include "core/parallel_rows.h"
#include "platform/c_locale.h"
#include "shading/texture_shader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/command_ids.h"
#include "shell/ferrow_doc.h"
#include "shell/grid_overlay.h"
#include "shell/main_frame.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "platform/host.h"
#include "shading/light_parms.h"

// One byte for each row of the 8 by 8 pattern, the highest bit being the leftmost pixel.
// ComposeFrame paints set bits black and clear bits white.
const uint8_t kSelectionStripeRows[8] = {0b11001100, 0b10011001, 0b00110011, 0b01100110,
                                         0b11001100, 0b10011001, 0b00110011, 0b01100110};

namespace {

double ClampZoom(double z) {
  // std::clamp would hand a NaN back unchanged, and the zoom is later a divisor whose results are
  // cast to int.
  if (std::isnan(z)) return FerrowView::kMinZoom;
  return std::clamp(z, FerrowView::kMinZoom, FerrowView::kMaxZoom);
}

// A colour 0x00BBGGRR as the 32-bit value a layer stores (B, G, R, A in memory).
uint32_t StoredColour(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Row 0 of a client layer is the bottom row of the window, so callers turn a client y into height
// - 1 - y before asking for it.
uint32_t* Row(VideoBuffer& b, int y) { return reinterpret_cast<uint32_t*>(b.GetRow(y)); }
const uint32_t* Row(const VideoBuffer& b, int y) { return reinterpret_cast<const uint32_t*>(b.GetRow(y)); }

// dst = (src AND mask) OR (dst AND NOT mask), pixel by pixel; the buffers have one size.
void MaskedCopy(VideoBuffer& dst, const VideoBuffer& src, const VideoBuffer& mask) {
  const int64_t n = dst.GetPixelCount();
  // Equal pixel counts keep the flat index below within all three buffers; with an empty or
  // differing buffer dst stays as it was.
  if (n == 0 || src.GetPixelCount() != n || mask.GetPixelCount() != n) return;
  uint32_t* d = reinterpret_cast<uint32_t*>(dst.GetBits());
  const uint32_t* s = reinterpret_cast<const uint32_t*>(src.GetBits());
  const uint32_t* m = reinterpret_cast<const uint32_t*>(mask.GetBits());
  const int64_t w = dst.GetWidth();
  core::ParallelRows(0, dst.GetHeight(), w, [&](int y) {
    // A mask of 0x00FFFFFF takes the three colour bytes from src and keeps the top byte of dst.
    // The index is 64-bit because w is.
    for (int64_t i = y * w; i < (y + 1) * w; ++i) d[i] = (s[i] & m[i]) | (d[i] & ~m[i]);
  });
}

// Degrees, minutes and seconds of an absolute angle; seconds not above 0 read 0.
void Dms(double value, double& deg, double& min, double& sec) {
  // The sign is dropped here, and GetCursorText shows it as a letter instead. For example -12.5125
  // gives 12 degrees, 30 minutes (from 30.75) and 45 seconds.
  double a = std::fabs(value);
  deg = std::trunc(a);
  double minutes = (a - deg) * 60.0;
  min = std::trunc(minutes);
  sec = (minutes - min) * 60.0;
  // Written as a negated comparison so that a NaN also becomes 0.
  if (!(sec > 0)) sec = 0;
}

}  // namespace

// From 1 upwards the steps are whole numbers, below 1 they are fractions 1/n. So 2.5 goes to 3,
// and 0.25 goes to 1/3.
double ZoomInStep(double z) {
  double r;
  if (z >= 1) {
    r = std::trunc(z) + 1;
  } else {
    double n = std::trunc(1 / z) - 1;
    // For a zoom between 0.5 and 1, trunc(1 / z) is 1 and n is 0; going straight to 1 avoids the
    // division by zero.
    r = n == 0 ? 1 : 1 / n;
  }
  return ClampZoom(r);
}

// The counterpart of ZoomInStep: 3 goes to 2, 1 goes to 1/2 and 0.25 goes to 1/5.
double ZoomOutStep(double z) {
  double r;
  if (z > 1) {
    r = std::trunc(z) - 1;
    // A zoom between 1 and 2, such as 1.5, truncates to 1 and would step to 0; it stops at 1
    // first.
    if (r == 0) r = 1;
  } else {
    r = 1 / (std::trunc(1 / z) + 1);
  }
  return ClampZoom(r);
}

FerrowView::FerrowView(FerrowDoc* document)
    : document_(document), event_(std::make_unique<MouseTool::ToolEvent>()) {
  // The document keeps a plain pointer to the view, which the destructor takes back. The document
  // must therefore outlive the view, as it does in FerrowApp, where view_ is declared after doc_
  // and so is destroyed first.
  if (document_) document_->AddView(this);
}

FerrowView::~FerrowView() {
  // A shader goes back to the factory that created it, not to whichever one the registry holds at
  // its index now.
  if (shader_ && shaderFactory_) shaderFactory_->Destroy(shader_);
  if (document_) document_->RemoveView(this);
}

SurfMap* FerrowView::GetMap() const { return document_ ? document_->GetSurface() : nullptr; }

// ---- redrawing ----

int FerrowView::ShadeRegion(int x0, int y0, int x1, int y1, bool progress) {
  SurfMap* map = GetMap();
  if (!map || !document_) return 0;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A shader object takes the place of the document's lighting. Its success or failure becomes 0
  // or -1, while the lighting's own return value is passed on as it is.
  if (shader_) {
    TextureRect rect{x0, y0, x1, y1};
    return shader_->Shade(map, &rect, progress) ? 0 : -1;
  }
  if (!map->GetTexture()) return 0;
  // The lighting takes the rectangle inclusive: the far column and row are shaded as well (clamped
  // to the surface), so a painted dab's own edge and the neighbours whose light it changes are
  // relit.
  return document_->GetLightParms()->Shade(*map, *map->GetTexture(), x0, y0, x1, y1, progress);
}

void FerrowView::OnUpdate(int hint) {
  // Other hints are ignored: a view redraws on UpdateAllViews only when the hint is kHintRefresh.
  if (hint == kHintRefresh) RefreshDisplay();
}

void FerrowView::FillDisplay() {
  if (!display_.IsEmpty()) display_.Fill(window_ ? window_->WindowColour() : 0xFFFFFF);
}

void FerrowView::RefreshDisplay() {
  GetTherm().ClearCancel();
  ++refreshCount_;
  RedrawAll();
  if (window_) window_->InvalidateAll();
}

void FerrowView::RedrawAll() {
  // The ranges are set before rendering because RenderRegion reads the scroll position from the
  // window.
  UpdateScrollRanges();
  // RenderRegion returns early without a texture or selection; the fill then leaves a plain
  // background instead of the previous picture.
  FillDisplay();
  if (clientWidth_ > 0 && clientHeight_ > 0) RenderRegion(0, 0, clientWidth_, clientHeight_);
  if (window_) window_->InvalidateRect(0, 0, std::max(clientWidth_, 0), std::max(clientHeight_, 0));
}

void FerrowView::GetScrollPosition(int& x, int& y) const {
  // Without a window the view acts as if scrolled to the origin, so rendering still works.
  x = window_ ? window_->ScrollX() : 0;
  y = window_ ? window_->ScrollY() : 0;
}

// Takes a client rectangle with y counting down and the far edges exclusive; corners may come in
// either order. It does not shade: it copies what the texture holds at this moment.
void FerrowView::RenderRegion(int x0, int y0, int x1, int y1) {
  SurfMap* map = GetMap();
  if (!map || !map->GetTexture() || map->GetTexture()->IsEmpty() || !map->GetSelection()) return;
  if (display_.IsEmpty()) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);

  const VideoBuffer& texture = *map->GetTexture();
  const Selection& sel = *map->GetSelection();
  // A surface wider or higher than the mask allows has an empty mask: nothing is selected.
  const uint8_t* const* selRows = sel.GetRows();
  const int W = map->GetWidth(), H = std::min(map->GetHeight(), texture.GetHeight());
  const int LW = display_.GetWidth(), LH = display_.GetHeight();
  const double z = zoom_;
  int sx, sy;
  GetScrollPosition(sx, sy);
  const uint32_t window = StoredColour(window_ ? window_->WindowColour() : 0xFFFFFF);
  const int cx0 = std::max(x0, 0), cx1 = std::min(x1, LW);
  const int cy0 = std::max(y0, 0), cy1 = std::min(y1, LH);

  core::ParallelRows(cy0, cy1, cx1 - cx0, [&](int y) {
    const int r = LH - 1 - y;
    // Nearest-sample lookup with the vertical flip. With H = 512, zoom 2 and no scroll, client row
    // 5 truncates to 2 and reads texture row 509; column 5 reads column 2.
    const int t = H - 1 - int(std::trunc(y / z + sy / z));
    uint32_t* disp = Row(display_, r);
    uint32_t* selLayer = Row(selection_, r);
    const bool rowInside = t >= 0 && t < H;
    const uint32_t* tex = rowInside ? Row(texture, t) : nullptr;
    const uint8_t* mask = rowInside && selRows ? selRows[t] : nullptr;
    for (int x = cx0; x < cx1; ++x) {
      const int c = int(std::trunc(x / z + sx / z));
      if (rowInside && c >= 0 && c < W) {
        disp[x] = tex[c];
        // The layer holds the inverse of the selection mask: 0 is fully selected and 255
        // unselected. A missing mask gives 255 throughout the surface.
        selLayer[x] = 255u - (mask ? mask[c] : 0u);
      } else {
        disp[x] = window;
        // Pixels off the surface hold 0, the same value as a fully selected sample, which is why
        // the outline pass must check whether a neighbour lies on the surface.
        selLayer[x] = 0;
      }
    }
  });

  // The grids are redrawn over their whole layer, whatever rectangle was asked for.
  RenderOverlay();

  // The outline runs along the unselected side of the selection's border (values of 128 and more
  // are unselected), strictly inside the rectangle, and only over the surface: the window beyond
  // its east and south edges is no part of the selection's border, so an unselected edge column
  // or row beside it draws nothing.
  int surfaceRight = 0, surfaceBottom = 0;  // the first client column and row past the surface
  while (surfaceRight < LW && int(std::trunc(surfaceRight / z + sx / z)) < W) ++surfaceRight;
  while (surfaceBottom < LH && H - 1 - int(std::trunc(surfaceBottom / z + sy / z)) >= 0) ++surfaceBottom;
  // The margin of one pixel keeps the neighbour reads inside both the layer and the rectangle. The
  // second matters because ComposeFrame paints stripes into selection_, so outside the freshly
  // written rectangle it may no longer hold selection values.
  const int oy0 = std::max(y0 + 1, 1), oy1 = std::min(y1 - 1, LH - 1);
  const int ox0 = std::max(x0 + 1, 1), ox1 = std::min(x1 - 1, LW - 1);
  // This is a separate pass because each pixel reads the rows above and below it, which another
  // thread might not have written yet in the first one.
  core::ParallelRows(oy0, oy1, ox1 - ox0, [&](int y) {
    const int r = LH - 1 - y;
    const uint32_t* s = Row(selection_, r);
    const uint32_t* above = Row(selection_, r + 1);
    const bool belowInside = y + 1 < surfaceBottom;
    const uint32_t* below = Row(selection_, r - 1);
    uint32_t* out = Row(outlineMask_, r);
    for (int x = ox0; x < ox1; ++x) {
      const bool inside = y < surfaceBottom && x < surfaceRight;
      // Just the right and lower neighbours need a surface test. Those to the left of and above a
      // pixel on the surface are on it too.
      const bool right = x + 1 < surfaceRight && s[x + 1] < 128;
      const bool edge =
          inside && s[x] >= 128 && (s[x - 1] < 128 || right || above[x] < 128 || (belowInside && below[x] < 128));
      out[x] = edge ? 0xFFFFFFFFu : 0u;
    }
  });
}

void FerrowView::RenderOverlay() {
  // Cleared before the early returns, so that ComposeFrame stops using the old layer once both
  // grids are hidden.
  overlayDrawn_ = false;
  if (!document_ || overlay_.IsEmpty()) return;
  if (!document_->IsHexGridShown() && !document_->IsRectGridShown()) return;
  SurfMap* map = GetMap();
  const int64_t n = overlay_.GetPixelCount();
  uint32_t* o = reinterpret_cast<uint32_t*>(overlay_.GetBits());
  // The layer starts filled with a key colour. Whatever still has that colour after the grids are
  // drawn was not touched, and the loop at the end turns this into the mask.
  std::fill(o, o + n, kOverlayKey);
  int sx, sy;
  GetScrollPosition(sx, sy);
  GridTarget target{overlay_.GetMemDC(), sx, sy};
  if (document_->IsHexGridShown()) {
    DrawHexGrid(document_->HexGrid(), *map, target, zoom_);
    overlayDrawn_ = true;
  }
  if (document_->IsRectGridShown()) {
    DrawRectGrid(document_->RectGrid(), *map, target, zoom_);
    overlayDrawn_ = true;
  }
  overlay_.ReleaseMemDC();
  uint32_t* m = reinterpret_cast<uint32_t*>(overlayMask_.GetBits());
  const int64_t w = overlay_.GetWidth();
  core::ParallelRows(0, overlay_.GetHeight(), w, [&](int y) {
    for (int64_t i = y * w; i < (y + 1) * w; ++i) {
      if (o[i] == kOverlayKey) {
        m[i] = 0;
      } else {
        // Both the pixel and its mask have a zero top byte, so MaskedCopy replaces the colour and
        // leaves the top byte of the composed frame.
        o[i] &= 0x00FFFFFFu;
        m[i] = 0x00FFFFFFu;
      }
    }
  });
}

void FerrowView::RedrawRect(int x0, int y0, int x1, int y1) {
  // Four negative values ask for the whole client area. A negative x1 or y1 by itself means the
  // far edge: on an 800-pixel-wide layer, x1 = -1 becomes 800.
  if (x0 < 0 && y0 < 0 && x1 < 0 && y1 < 0) {
    // A whole redraw follows a read or a resize: the surface may have a new size.
    UpdateScrollRanges();
    FillDisplay();
  }
  const int LW = display_.GetWidth(), LH = display_.GetHeight();
  if (x1 < 0) x1 = LW;
  if (y1 < 0) y1 = LH;
  x0 = std::clamp(x0, 0, LW);
  x1 = std::clamp(x1, 0, LW);
  y0 = std::clamp(y0, 0, LH);
  y1 = std::clamp(y1, 0, LH);
  RenderRegion(x0, y0, x1, y1);
  if (window_) window_->InvalidateRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

// Relights and redraws the samples within rx and ry of (x, y), cut to the surface. Near the west
// edge, x = 3 with rx = 5 gives columns 0 to 8. Returns 0 when nothing of the area lies on the
// surface.
int FerrowView::RefreshMapArea(int x, int y, int rx, int ry) {
  SurfMap* map = GetMap();
  if (!map) return 0;
  const int W = map->GetWidth(), H = map->GetHeight();
  int left = std::max(x - rx, 0), right = std::min(x + rx, W);
  int bottom = std::max(y - ry, 0), top = std::min(y + ry, H);
  if (left >= right || bottom >= top) return 0;
  // Shading comes before RedrawRect, which merely copies the texture to the layers.
  ShadeRegion(left, bottom, right, top, false);
  // ShadeRegion relights the far column and row too, but the client rectangle excludes its far
  // edges, so it must grow by a sample to show them. Values that leave the surface here are
  // clamped in RedrawRect.
  --left;
  --bottom;
  ++right;
  ++top;
  int sx, sy;
  GetScrollPosition(sx, sy);
  const double z = zoom_;
  const int cx0 = int(left * z - sx), cx1 = int(right * z - sx);
  int cy0, cy1;
  // Unscrolled, a narrow band is enough: with H = 512, zoom 2 and rows 90 to 100 after widening,
  // it is client rows 824 to 844. With a vertical scroll the full height is redrawn.
  if (sy == 0) {
    cy0 = int((H - top) * z);
    cy1 = int((H - bottom) * z);
    if (cy0 > cy1) std::swap(cy0, cy1);
  } else {
    cy0 = 0;
    cy1 = compose_.GetHeight();
  }
  RedrawRect(cx0, cy0, cx1, cy1);
  return 1;
}

// ---- the window ----

void FerrowView::ResizeLayers(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // The layers must keep one common size: MaskedCopy refuses buffers whose pixel counts differ,
  // and RenderRegion uses the size of display_ for selection_ and outlineMask_ as well.
  for (VideoBuffer* b : {&compose_, &overlayMask_, &overlay_, &display_, &outlineMask_, &selection_}) {
    b->Free();
    // A width of 1 leaves the layers without storage; the drawing methods test for empty layers
    // and return.
    if (width > 1) b->Create(width, height);
  }
}

void FerrowView::OnSize(int width, int height) {
  // A width below 1 or an unchanged size keeps the present layers and their contents.
  if (width < 1 || (width == clientWidth_ && height == clientHeight_)) return;
  ResizeLayers(width, height);
  RedrawAll();
}

void FerrowView::ScrollToPosition(int x, int y) {
  // The limits are those last given to the window, so after a zoom UpdateScrollRanges has to run
  // before this. Without a window both limits are 0.
  const int lx = window_ ? window_->ScrollLimitX() : 0, ly = window_ ? window_->ScrollLimitY() : 0;
  x = std::clamp(x, 0, std::max(lx, 0));
  y = std::clamp(y, 0, std::max(ly, 0));
  if (window_) window_->SetScrollPosition(x, y);
  RefreshDisplay();
}

void FerrowView::OnScroll() { RedrawAll(); }

void FerrowView::GetScrollSizes(int& width, int& height) const {
  SurfMap* map = GetMap();
  width = map ? int(map->GetWidth() * zoom_) : 0;
  height = map ? int(map->GetHeight() * zoom_) : 0;
}

void FerrowView::UpdateScrollRanges() {
  if (!window_) return;
  int sw, sh;
  GetScrollSizes(sw, sh);
  const int cw = std::max(clientWidth_, 0), ch = std::max(clientHeight_, 0);
  // The range is the part of the scaled surface that does not fit: 512 samples at zoom 2 in an
  // 800-pixel client leave 224. The page size is kept at 1 or more.
  window_->SetScrollRanges(std::max(0, sw - cw), std::max(0, sh - ch), std::max(cw, 1), std::max(ch, 1));
}

bool FerrowView::OutlineCrawls() const {
  SurfMap* map = GetMap();
  const Selection* sel = map ? map->GetSelection() : nullptr;
  return sel && sel->IsActive();
}

void FerrowView::ComposeFrame(int left, int top, int right, int bottom) {
  if (display_.IsEmpty()) return;
  // Each frame starts from a fresh copy of the display layer, so the outline and grids of the last
  // frame leave no trace and display_ itself stays unmarked.
  compose_.Assign(display_);
  SurfMap* map = GetMap();
  const Selection* sel = map ? map->GetSelection() : nullptr;
  if (sel && sel->IsActive()) {
    platform::CanvasPattern pattern;
    for (int py = 0; py < 8; ++py)
      for (int px = 0; px < 8; ++px)
        pattern.colours[py * 8 + px] = (kSelectionStripeRows[py] >> (7 - px)) & 1 ? 0x000000u : 0xFFFFFFu;
    // Adding 8 and taking the remainder again keeps the origin in 0 to 7 for negative input as
    // well: -3 gives 5. Since crawl_ grows by one with each composed frame, the stripes shift by a
    // pixel each time.
    pattern.originX = ((crawl_ + left) % 8 + 8) % 8;
    pattern.originY = (top % 8 + 8) % 8;
    // This overwrites the selection values in the layer. The outline mask has already been derived
    // from them, and RenderRegion writes them anew for the rectangle it draws.
    if (platform::Canvas* c = selection_.GetMemDC()) c->FillRectPattern(left, top, right, bottom, pattern);
    ++crawl_;
    selection_.ReleaseMemDC();
    MaskedCopy(compose_, selection_, outlineMask_);
  }
  // The grids are copied last and so lie over the selection outline.
  if (overlayDrawn_) MaskedCopy(compose_, overlay_, overlayMask_);
}

// ---- zoom ----

void FerrowView::SetZoom(double zoom) {
  // Unlike the zoom commands this does not redraw by itself: the layers keep the old scale until a
  // redraw follows.
  zoom_ = ClampZoom(zoom);
  UpdateScrollRanges();
  if (window_) window_->ZoomChanged(zoom_);
}

// Expects zoom_ to be set and clamped already; it brings the ranges, the window and the picture
// into line with it.
void FerrowView::AfterZoomCommand() {
  UpdateScrollRanges();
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

// ---- the cursor ----

void FerrowView::UpdateCursorPosition(int px, int py) {
  SurfMap* map = GetMap();
  int sx, sy;
  GetScrollPosition(sx, sy);
  const double z = zoom_;
  const int W = map ? map->GetWidth() : 0, H = map ? map->GetHeight() : 0;
  cursorX_ = (sx + px) / z;
  // The flip gives a fractional sample row counted from the bottom: with H = 512, zoom 2, no
  // scroll and py = 10 it is 506. The result is not clamped, so a pointer beside the surface
  // yields a position outside it.
  cursorY_ = H - 1 - (sy + py) / z;
  if (!map || W <= 0 || H <= 0) {
    cursorLat_ = cursorLon_ = 0;
    return;
  }
  double left, right, top, bottom;
  map->GetEdges(left, right, top, bottom);
  // Linear between the surface's edges: with edges -1 and 1 and H = 512, row 256 is latitude 0.
  cursorLat_ = cursorY_ / H * (top - bottom) + bottom;
  cursorLon_ = cursorX_ / W * (right - left) + left;
}

std::string FerrowView::GetCursorText() const {
  const int mode = GetPersistentSettings().dispPosn;
  SurfMap* map = GetMap();
  if (mode <= 0 || !map) return {};
  // Off the surface there is no height to show. The negated form also turns away a NaN position
  // before Interpolate sees it.
  if (!(cursorX_ >= 0 && cursorX_ < map->GetWidth() && cursorY_ >= 0 && cursorY_ < map->GetHeight())) return {};
  const double h = map->Interpolate(cursorX_, cursorY_);
  char text[160];
  if (mode == 1) {
    std::snprintf(text, sizeof text, "%0.4f, %0.4f : %0.4f", cursorLat_, cursorLon_, h);
  } else if (mode == 2) {
    double ad, am, as, od, om, os;
    Dms(cursorLat_, ad, am, as);
    Dms(cursorLon_, od, om, os);
    std::snprintf(text, sizeof text, "%0.0f %0.0f %0.0f%c, %0.0f %0.0f %0.0f%c: %0.4f", ad, am, as,
                  cursorLat_ >= 0 ? 'N' : 'S', od, om, os, cursorLon_ >= 0 ? 'E' : 'W', h);
  } else {
    std::snprintf(text, sizeof text, "%0.2f %0.2f %0.0f", cursorX_, cursorY_, h);
  }
  return text;
}

// Here sy counts down from the top edge, unlike cursorY_, so a caller holding a surface row must
// flip it first. With zoom 2 and a scroll of 100, sx = 60 lands on client x 20.
bool FerrowView::SampleToClient(double sx, double sy, int& cx, int& cy) const {
  int scrollX, scrollY;
  GetScrollPosition(scrollX, scrollY);
  const double x = sx * zoom_ - scrollX, y = sy * zoom_ - scrollY;
  const int w = std::max(clientWidth_, 0), h = std::max(clientHeight_, 0);
  const bool inside = x >= 0 && x < w && y >= 0 && y < h;
  // The point is clamped even when the result is false, so the caller still gets the nearest place
  // on the client border: x = 950 in an 800-pixel client becomes 800.
  cx = int(std::clamp(x, 0.0, double(w)));
  cy = int(std::clamp(y, 0.0, double(h)));
  return inside;
}

bool FerrowView::LatLonToClient(double longitude, double latitude, int& cx, int& cy) const {
  SurfMap* map = GetMap();
  // On this return cx and cy are left unset, unlike the false from SampleToClient, which fills
  // them.
  if (!map || map->GetWidth() <= 0 || map->GetHeight() <= 0) return false;
  double left, right, top, bottom;
  map->GetEdges(left, right, top, bottom);
  const double x = (longitude - left) / ((right - left) / map->GetWidth());
  // Measured from the top edge downwards, as SampleToClient expects.
  const double y = (top - latitude) / ((top - bottom) / map->GetHeight());
  return SampleToClient(x, y, cx, cy);
}

// ---- input ----

MouseTool::MouseToolBase* FerrowView::CurrentTool() const { return frame_ ? frame_->GetCurrentTool() : nullptr; }

MouseTool::ToolEvent* FerrowView::MakeMouseEvent(uint32_t flags, int px, int py) {
  // Must come first: CursorEvent takes the sample position and the coordinates from the members
  // this call sets.
  UpdateCursorPosition(px, py);
  clientPoint_ = {px, py};
  *event_ = CursorEvent(flags, px, py);
  return event_.get();
}

MouseTool::ToolEvent FerrowView::CursorEvent(uint32_t flags, int px, int py) {
  MouseTool::ToolEvent e;
  e.flags = flags;
  e.x = cursorX_;
  e.y = cursorY_;
  e.longitude = cursorLon_;
  e.latitude = cursorLat_;
  e.point = {px, py};
  e.optionsBar = frame_ ? frame_->GetToolOptionsBar() : nullptr;
  e.map = GetMap();
  e.view = this;
  return e;
}

MouseTool::ToolEvent* FerrowView::MakeKeyEvent(int key, int repeat, uint32_t flags) {
  MouseTool::ToolEvent& e = *event_;
  // Clearing the stored event means a key event carries no cursor position from an earlier mouse
  // event. DrawToolOverlay hands this same event to the tool until the next one replaces it.
  e = MouseTool::ToolEvent{};
  e.flags = flags;
  e.key = key;
  e.repeat = repeat;
  e.optionsBar = frame_ ? frame_->GetToolOptionsBar() : nullptr;
  e.map = GetMap();
  e.view = this;
  return &e;
}

// The tool works on a copy, so what it writes there does not change the stored event that
// DrawToolOverlay uses later. Without a current tool the input counts as not handled.
template <typename Op>
bool FerrowView::ForwardMouse(uint32_t flags, int px, int py, Op op) {
  MouseTool::ToolEvent copy = *MakeMouseEvent(flags, px, py);
  MouseTool::MouseToolBase* tool = CurrentTool();
  return tool ? op(*tool, &copy) : false;
}

bool FerrowView::OnLButtonDown(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnLButtonDown(e); });
}
bool FerrowView::OnLButtonUp(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnLButtonUp(e); });
}
bool FerrowView::OnRButtonDown(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnRButtonDown(e); });
}
bool FerrowView::OnRButtonUp(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnRButtonUp(e); });
}
bool FerrowView::OnMButtonDown(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnMButtonDown(e); });
}
bool FerrowView::OnMButtonUp(uint32_t f, int x, int y) {
  return ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnMButtonUp(e); });
}

bool FerrowView::OnMouseMove(uint32_t f, int x, int y) {
  bool r = ForwardMouse(f, x, y, [](auto& t, auto* e) { return t.OnMouseMove(e); });
  if (GetPersistentSettings().showPosnAtMouse && window_) window_->RepaintOverlays();
  return r;
}

bool FerrowView::OnMouseWheel(uint32_t f, int x, int y) {
  // The sample position stays the last client point's; only the point is the message's.
  MouseTool::ToolEvent e = CursorEvent(f, x, y);
  if (MouseTool::MouseToolBase* tool = CurrentTool()) tool->OnMouseWheel(&e);
  // The wheel is reported as handled whether or not a tool was there to take it.
  return true;
}

bool FerrowView::OnKeyDown(int key, int repeat, uint32_t flags) {
  MouseTool::ToolEvent copy = *MakeKeyEvent(key, repeat, flags);
  MouseTool::MouseToolBase* tool = CurrentTool();
  return tool && tool->OnKeyDown(&copy);
}

bool FerrowView::OnKeyUp(int key, int repeat, uint32_t flags) {
  MouseTool::ToolEvent copy = *MakeKeyEvent(key, repeat, flags);
  MouseTool::MouseToolBase* tool = CurrentTool();
  return tool && tool->OnKeyUp(&copy);
}

bool FerrowView::OnChar(int key, int repeat, uint32_t flags) {
  MouseTool::ToolEvent copy = *MakeKeyEvent(key, repeat, flags);
  MouseTool::MouseToolBase* tool = CurrentTool();
  return tool && tool->OnChar(&copy);
}

bool FerrowView::OnSetCursor() {
  MouseTool::MouseToolBase* tool = CurrentTool();
  return tool && tool->OnSetCursor();
}

bool FerrowView::OnContextMenu(int px, int py, bool fromKeyboard) {
  if (MouseTool::MouseToolBase* tool = CurrentTool()) {
    MouseTool::ToolEvent e;
    if (fromKeyboard) {
      // A menu key has no pointer position: the tool sees (-1, -1) and the cursor members stay as
      // they are. The view's own menu then opens at (5, 5).
      e.point = {-1, -1};
    } else {
      UpdateCursorPosition(px, py);
      e.x = cursorX_;
      e.y = cursorY_;
      e.longitude = cursorLon_;
      e.latitude = cursorLat_;
      e.point = {px, py};
    }
    // CurrentTool returns a tool only when frame_ is set, so frame_ needs no test here.
    e.optionsBar = frame_->GetToolOptionsBar();
    e.map = GetMap();
    e.view = this;
    if (tool->OnContextMenu(&e, window_)) return true;
  }
  if (window_) window_->ShowContextMenu(kContextMenu, fromKeyboard ? 5 : px, fromKeyboard ? 5 : py);
  return false;
}

void FerrowView::DrawToolOverlay(ToolOverlay* sink) {
  MouseTool::MouseToolBase* tool = CurrentTool();
  if (!tool || !sink) return;
  // The sink is borrowed for the length of the tool's call. The handler resets it before passing
  // an exception on, so no pointer to a finished sink remains in the view.
  overlaySink_ = sink;
  MouseTool::ToolEvent copy = *event_;
  try {
    tool->DrawOverlay(&copy);
  } catch (...) {
    overlaySink_ = nullptr;
    throw;
  }
  overlaySink_ = nullptr;
}

void FerrowView::InvalidateOverlay() {
  if (window_) window_->RepaintOverlays();
}

void FerrowView::ClientToScreen(int& x, int& y) const {
  if (window_) window_->ClientToScreen(x, y);
}

void FerrowView::RefreshShader() {
  if (shader_ && GetMap()) shader_->Refresh(GetMap());
}

void FerrowView::CaptureMouse() {
  if (window_) window_->CaptureMouse();
}

void FerrowView::ReleaseMouse() {
  if (window_) window_->ReleaseMouse();
}

// ---- shaders ----

bool FerrowView::SetShader(int index) {
  TextureShaderRegistry& registry = TextureShaderRegistry::Instance();
  if (index == shaderIndex_) return false;
  TextureShaderFactory* current = registry.At(shaderIndex_);
  TextureShaderFactory* next = registry.At(index);
  // Both factories are looked up before anything is destroyed, so an index without a factory
  // leaves the current shader working.
  if (!current || !next) return false;
  if (shader_) {
    (shaderFactory_ ? shaderFactory_ : current)->Destroy(shader_);
    shader_ = nullptr;
    shaderFactory_ = nullptr;
  }
  // Index 0 has no shader object: shader_ stays null and ShadeRegion uses the document's lighting.
  // The same happens if Create returns null, although the index still changes.
  if (index != 0) {
    shader_ = next->Create(GetMap());
    shaderFactory_ = next;
    if (shader_ && document_) shader_->lighting = document_->GetLightParms();
  }
  shaderIndex_ = index;
  return true;
}

void FerrowView::OnSelectShader(unsigned id) {
  const int index = int(id) - TextureShaderRegistry::kFirstCommandId;
  TextureShaderRegistry& registry = TextureShaderRegistry::Instance();
  if (index < 0 || index >= registry.Count() || !registry.At(index)) {
    platform::AfxMessageBox(platform::FormatC("Error creating shader index %d", index));
    return;
  }
  if (!SetShader(index)) return;  // already the current one: nothing to recompute
  // Switching the shader changes nothing in the texture by itself; it has to be recomputed before
  // the refresh copies it to the display.
  if (SurfMap* map = GetMap()) {
    map->UpdateMinMax(false);
    map->RecomputeTexture(true);
  }
  RefreshDisplay();
}

std::vector<FerrowView::ShaderEntry> FerrowView::ShaderMenuEntries() const {
  std::vector<ShaderEntry> entries;
  TextureShaderRegistry& registry = TextureShaderRegistry::Instance();
  for (int i = 0; i < registry.Count() && i <= 78; ++i) {
    TextureShaderFactory* f = registry.At(i);
    // Empty slots are skipped, so an entry's place in the list can differ from its shader index;
    // its command id is built from the index.
    if (!f) continue;
    TextureShaderInfo info;
    f->GetInfo(&info);
    entries.push_back({unsigned(TextureShaderRegistry::kFirstCommandId + i), info.menuText, i == shaderIndex_});
  }
  return entries;
}

int FerrowView::SetupShading() {
  SurfMap* map = GetMap();
  if (!map || !document_) return platform::IDCANCEL;
  // Setup only edits the parameters. Recomputing the texture is left to the caller, as
  // OnShaderSetup does after IDOK.
  if (shader_) return shader_->Setup(map, &LightParms::LastPage()) ? platform::IDOK : platform::IDCANCEL;
  return document_->GetLightParms()->Edit(map);
}

void FerrowView::OnShaderSetup() {
  if (SetupShading() != platform::IDOK) return;
  GetTherm().ClearCancel();
  if (SurfMap* map = GetMap()) map->RecomputeTexture(true);
  // Cleared a second time so that a cancel during the recomputing does not carry over into the
  // redraw. The views are updated through the document because they share its texture.
  GetTherm().ClearCancel();
  if (document_) document_->UpdateAllViews(kHintRefresh);
}

bool FerrowView::ShaderSetupEnabled() const {
  TextureShaderFactory* f = TextureShaderRegistry::Instance().At(shaderIndex_);
  // With no factory at the index the command stays enabled.
  if (!f) return true;
  TextureShaderInfo info;
  f->GetInfo(&info);
  return !info.hasNoSetup;
}

void RegisterViewCommands(CommandTable& t) {
  // Each runs on the document's first view; without a view it is disabled.
  auto add = [&t](unsigned id, void (FerrowView::*op)(), bool (FerrowView::*enabled)() const = nullptr) {
    // The member pointer is captured by value because the table keeps the lambda after add has
    // returned. The view is looked up at each call, so a command follows the document's present
    // first view.
    t.SetOperation(id, [op](DocContext& c) {
      if (FerrowView* v = ViewOf(c)) (v->*op)();
    });
    t.SetUpdateRule(id, [enabled](DocContext& c, CmdUI& ui) {
      FerrowView* v = ViewOf(c);
      ui.Enable(v && (!enabled || (v->*enabled)()));
    });
  };
  add(cmd::kCmdRefreshDisplay, &FerrowView::RefreshDisplay);
  add(cmd::kCmdRecomputeLighting, &FerrowView::OnRecomputeLighting);
  add(cmd::kCmdZoomIn, &FerrowView::OnZoomIn);
  add(cmd::kCmdZoomOut, &FerrowView::OnZoomOut);
  add(cmd::kCmdZoomArbitrary, &FerrowView::OnZoomArbitrary);
  add(cmd::kCmdZoomFullSize, &FerrowView::OnZoomFullSize);
  add(cmd::kCmdShaderSetup, &FerrowView::OnShaderSetup, &FerrowView::ShaderSetupEnabled);

  // The whole id range is registered at once; ids past the registry's count are disabled by the
  // update rule, which reads the count each time it runs.
  for (unsigned id = cmd::kCmdShaderFirst; id <= cmd::kCmdShaderLast; ++id) {
    t.SetOperation(id, [id](DocContext& c) {
      if (FerrowView* v = ViewOf(c)) v->OnSelectShader(id);
    });
    t.SetUpdateRule(id, [id](DocContext& c, CmdUI& ui) {
      FerrowView* v = ViewOf(c);
      const int index = int(id - cmd::kCmdShaderFirst);
      ui.Enable(v && index < TextureShaderRegistry::Instance().Count());
      ui.SetCheck(v && index == v->GetShaderIndex());
    });
  }
}
