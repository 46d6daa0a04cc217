/*
 * Draws the hexagon and rectangular grids, and runs the dialogs and commands that edit them.
 * DrawHexGrid and DrawRectGrid turn stored settings into pens, edges and a pixel size; the overlay
 * functions then convert degrees to pixels, select the indices near the canvas and draw the lines.
 * The commands edit a copy of the document's settings, store it after OK, and either paint the
 * grid into the texture or refresh the views. Positions stay in drawing coordinates until the
 * target's origin is subtracted at the moment of drawing.
 */
#include "shell/grid_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/doc_context.h"
#include "core/surface_command.h"
#include "core/undo.h"
#include "shell/ferrow_doc.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "platform/host.h"

namespace {

constexpr float kSqrt3 = 1.7320508f;
constexpr float kHalfSqrt3 = 0.8660254f;

// The part of the drawing inside the canvas, grown by a margin for wide pens.
struct Visible {
  double left, top, right, bottom;
};

Visible VisibleArea(const GridTarget& t, const GridPens& pens) {
  const double pad = std::max(pens.edgeWidth, pens.contrastWidth) + 2;
  // Canvas pixel 0 shows drawing point originX, so the canvas covers originX to originX + width in
  // drawing coordinates.
  const auto& c = t.canvas->Target();
  return {t.originX - pad, t.originY - pad, t.originX + c.width + pad, t.originY + c.height + pad};
}

// Indices i in [0, count) whose position offset + i * step may lie within [lo - extent, hi + extent].
void IndexRange(double offset, double step, double lo, double hi, double extent, long long count, long long& first,
                long long& last) {
  // The result is half-open and a little generous, so rounding cannot lose a line. With offset 0,
  // step 20, lo 97, hi 203 and extent 0, first is 4 - 1 = 3 and last is 11 + 2 = 13, if count
  // allows. The step must be positive. When nothing is in range, last may be at or below first,
  // and the callers' loops then do not run.
  first = std::max(0.0, std::floor((lo - extent - offset) / step) - 1);
  last = std::min(double(count), std::ceil((hi + extent - offset) / step) + 2);
}

// The degree conversion: false when a span is zero (nothing can be drawn).
bool DegreeScale(int width, int height, const GridEdges& e, float& kx, float& ky) {
  if (e.east == e.west || e.north == e.south) return false;
  // The factors are pixels per degree: 512 pixels across -1 to 1 degrees give 256.
  kx = float(width) / (e.east - e.west);
  ky = float(height) / (e.north - e.south);
  return std::isfinite(kx) && std::isfinite(ky);
}

// Puts the canvas's pen back when the drawing function returns, since both passes replace it. The
// canvas must outlive this object.
class PenScope {
 public:
  explicit PenScope(platform::Canvas& c) : c_(c), colour_(c.PenColour()), width_(c.PenWidth()) {}
  ~PenScope() { c_.SetPen(colour_, width_); }

 private:
  platform::Canvas& c_;
  uint32_t colour_;
  int width_;
};

GridEdges EdgesOf(const SurfMap& s) {
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  return {float(left), float(right), float(top), float(bottom)};
}

}  // namespace

void DrawHexGridOverlay(GridTarget& target, int width, int height, int units, float xOffset, float yOffset,
                        float r, const GridEdges& edges, const GridPens& pens) {
  if (!target.canvas || !target.canvas->IsValid()) return;
  if (!(r > 0) || width <= 0 || height <= 0) return;
  if (units == 1) {
    float kx, ky;
    if (!DegreeScale(width, height, edges, kx, ky)) return;
    xOffset = (xOffset - std::fmod(edges.west, r)) * kx;
    // Rows are laid out from the north edge, so their phase comes from the north edge.
    yOffset = (yOffset + std::fmod(edges.north, r)) * ky;
    // The radius is scaled by kx alone, so the hexagons stay regular even when a degree has a
    // different pixel length on each axis. This comes after the offsets, whose fmod needs the
    // radius in degrees.
    r = r * kx;
  }
  // Written as a negated comparison so that NaN is refused too. A negative radius, which results
  // when east is less than west, also stops here.
  if (!(r >= 1.0f) || !std::isfinite(r) || !std::isfinite(xOffset) || !std::isfinite(yOffset)) return;

  // Columns are 1.5 r apart and rows sqrt(3) r apart. A width of 300 with r = 20 gives 10 + 4 = 14
  // columns; the extra ones cover the far edge.
  const long long columns = (long long)(width / (1.5f * r)) + 4;
  const long long rows = (long long)(height / (kSqrt3 * r)) + 4;
  const Visible v = VisibleArea(target, pens);
  long long i0, i1, k0, k1;
  IndexRange(xOffset, 1.5 * r, v.left, v.right, r, columns, i0, i1);
  // Even columns sit half a row lower and a hexagon reaches another 0.87 r below its centre, about
  // 1.73 r in total, so an extent of 2 r misses none.
  IndexRange(yOffset, kSqrt3 * r, v.top, v.bottom, 2 * r, rows, k0, k1);

  platform::Canvas& c = *target.canvas;
  PenScope keep(c);
  std::vector<platform::CanvasPoint> pts(7);
  // The whole contrast grid is finished before the first edge line, so a hexagon's contrast line
  // cannot cover its neighbour's edge line.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) c.SetPen(pens.contrastColour, pens.contrastWidth);
    else c.SetPen(pens.edgeColour, pens.edgeWidth);
    for (long long i = i0; i < i1; ++i) {
      for (long long k = k0; k < k1; ++k) {
        const float cx = xOffset + 1.5f * r * float(i);
        // Moving every even column down by half a row makes neighbouring columns interlock.
        // Indices start at 0 or above, so i % 2 is never negative.
        const float cy = yOffset + kSqrt3 * r * float(k) + ((i % 2 == 0) ? kHalfSqrt3 * r : 0.0f);
        const float xs[6] = {cx + r / 2, cx + r, cx + r / 2, cx - r / 2, cx - r, cx - r / 2};
        const float ys[6] = {cy + kHalfSqrt3 * r, cy, cy - kHalfSqrt3 * r, cy - kHalfSqrt3 * r, cy,
                             cy + kHalfSqrt3 * r};
        // The seventh point wraps round to corner 0 and closes the outline.
        for (int p = 0; p < 7; ++p) {
          // Rounding happens before the origin is subtracted, so a corner keeps its place in the
          // drawing however far the view is scrolled.
          pts[p].x = int(xs[p % 6]) - target.originX;
          pts[p].y = int(ys[p % 6]) - target.originY;
        }
        c.Polyline(pts);
      }
    }
  }
}

void DrawRectGridOverlay(GridTarget& target, int width, int height, int units, float xOffset, float yOffset,
                         float xInterval, float yInterval, const GridEdges& edges, const GridPens& pens) {
  if (!target.canvas || !target.canvas->IsValid()) return;
  if (!(xInterval > 0) || !(yInterval > 0) || width <= 0 || height <= 0) return;
  if (units == 1) {
    float kx, ky;
    if (!DegreeScale(width, height, edges, kx, ky)) return;
    xOffset = (xOffset - std::fmod(edges.west, xInterval)) * kx;
    // Horizontal lines are laid out from the north edge (y grows southwards), so their phase
    // comes from the north edge: a line falls on every whole multiple of the interval.
    yOffset = (yOffset + std::fmod(edges.north, yInterval)) * ky;
    // The intervals are converted last because the fmod calls above need them in degrees.
    xInterval *= kx;
    yInterval *= ky;
  }
  if (!(xInterval >= 1.0f) || !(yInterval >= 1.0f) || !std::isfinite(xInterval) || !std::isfinite(yInterval) ||
      !std::isfinite(xOffset) || !std::isfinite(yOffset))
    return;

  const long long nx = (long long)(width / xInterval) + 3;  // i = 0 .. trunc(width / interval) + 2
  const long long ny = (long long)(height / yInterval) + 3;
  const Visible v = VisibleArea(target, pens);
  long long i0, i1, j0, j1;
  IndexRange(xOffset, xInterval, v.left, v.right, 0, nx, i0, i1);
  IndexRange(yOffset, yInterval, v.top, v.bottom, 0, ny, j0, j1);
  // Each line is clipped to the visible band; its ends then lie outside the canvas, so the pen's
  // end caps never show.
  const int y0 = int(std::max(0.0, v.top)), y1 = int(std::min(double(height), v.bottom));
  const int x0 = int(std::max(0.0, v.left)), x1 = int(std::min(double(width), v.right));

  platform::Canvas& c = *target.canvas;
  PenScope keep(c);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) c.SetPen(pens.contrastColour, pens.contrastWidth);
    else c.SetPen(pens.edgeColour, pens.edgeWidth);
    // The band is empty when the canvas shows only space beyond the drawing: with height 300,
    // originY 400 and pens 1 wide, y0 is 397 and y1 is 300.
    if (y0 < y1)
      for (long long i = i0; i < i1; ++i) {
        const int x = int(xOffset + float(i) * xInterval);
        c.DrawLine(x - target.originX, y0 - target.originY, x - target.originX, y1 - target.originY);
      }
    if (x0 < x1)
      for (long long j = j0; j < j1; ++j) {
        const int y = int(yOffset + float(j) * yInterval);
        c.DrawLine(x0 - target.originX, y - target.originY, x1 - target.originX, y - target.originY);
      }
  }
}

void DrawHexGrid(const HexGridSettings& g, const SurfMap& s, GridTarget& target, double zoom) {
  GridPens pens{uint32_t(g.edgeColour), g.edgeWidth, uint32_t(g.contrastColour), g.contrastWidth};
  // Zoom changes only the drawing's size. Spacing in pixels therefore stays the same at any zoom,
  // while spacing in degrees grows with the drawing through kx.
  DrawHexGridOverlay(target, int(s.GetWidth() * zoom), int(s.GetHeight() * zoom), g.unit, g.xOffset, g.yOffset,
                     g.radius, EdgesOf(s), pens);
}

void DrawRectGrid(const RectGridSettings& g, const SurfMap& s, GridTarget& target, double zoom) {
  GridPens pens{uint32_t(g.edgeColour), g.edgeWidth, uint32_t(g.contrastColour), g.contrastWidth};
  DrawRectGridOverlay(target, int(s.GetWidth() * zoom), int(s.GetHeight() * zoom), g.unit, g.xOffset, g.yOffset,
                      g.xInterval, g.yInterval, EdgesOf(s), pens);
}

// ---- the dialogs ----

namespace {

const char* UnitText(int units) { return units == 1 ? "degrees" : "pixels"; }

void PickColour(int swatch, platform::DialogState& state) {
  // The swatch's text holds the colour as a decimal number, and that text is where a choice waits
  // until the dialog is saved. Cancelling the colour chooser leaves it as it was.
  unsigned current = unsigned(std::strtoul(state.Text(swatch).c_str(), nullptr, 10));
  if (auto chosen = platform::GetHost().ChooseColour(current)) state.SetText(swatch, std::to_string(*chosen));
}

}  // namespace

template <typename Settings>
void GridOverlayDlg<Settings>::DoDataExchange(platform::DataExchange& dx) {
  // The swatches and check box bind to unsigned and int members, while the settings hold int and
  // bool, so these three values are copied across before the exchange. The base class's exchange
  // works on the fields bound in Fields, and the copies go back only after a successful save.
  edgeColour_ = unsigned(grid.edgeColour);
  contrastColour_ = unsigned(grid.contrastColour);
  shown_ = grid.shown ? 1 : 0;
  FieldDialog::DoDataExchange(dx);
  if (dx.Saving() && !dx.Failed()) {
    grid.edgeColour = int(edgeColour_);
    grid.contrastColour = int(contrastColour_);
    grid.shown = shown_ != 0;
  }
}

template <typename Settings>
void GridOverlayDlg<Settings>::UnitRow(platform::FieldList& f) {
  f.Combo(kUnits, "Units:", {"Pixels", "Degrees"}, grid.unit);
}

template <typename Settings>
void GridOverlayDlg<Settings>::OffsetRows(platform::FieldList& f) {
  f.Edit(kXOffset, "X Offset:", grid.xOffset).Static(kXUnitLabel, "pixels");
  f.Edit(kYOffset, "Y Offset:", grid.yOffset).Static(kYUnitLabel, "pixels");
}

template <typename Settings>
void GridOverlayDlg<Settings>::PenRows(platform::FieldList& f) {
  f.Edit(kEdgeWidth, "Edges:", grid.edgeWidth)
      .Button(kEdgeColourButton, "Color...")
      .Colour(kEdgeSwatch, "Edge colour", edgeColour_);
  f.Edit(kContrastWidth, "Contrast:", grid.contrastWidth)
      .Button(kContrastColourButton, "Color...")
      .Colour(kContrastSwatch, "Contrast colour", contrastColour_);
}

template <typename Settings>
void GridOverlayDlg<Settings>::CheckRows(platform::FieldList& f, const char* onScreen, const char* paint) {
  f.Check(kOnScreen, onScreen, shown_).Check(kPaint, paint, paintIntoTexture);
}

template <typename Settings>
void GridOverlayDlg<Settings>::PickPenColour(int id, platform::DialogState& state) {
  if (id == kEdgeColourButton) PickColour(kEdgeSwatch, state);
  if (id == kContrastColourButton) PickColour(kContrastSwatch, state);
}

// The member bodies are in this source file, so each settings type used with the template needs an
// instantiation here.
template class GridOverlayDlg<HexGridSettings>;
template class GridOverlayDlg<RectGridSettings>;

platform::DialogTemplate HexDataDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Inscribed Hexagon Grid Overlay");
}

void HexDataDlg::Fields(platform::FieldList& f) {
  f.Edit(kRadius, "Hex Radius:", grid.radius);
  UnitRow(f);
  PenRows(f);
  OffsetRows(f);
  CheckRows(f, "Draw Overlay Onscreen", "Paint Into Texture Map");
}

// The unit labels are created as "pixels", so a units change is simulated at the start to make
// them match a stored setting of degrees. PickPenColour ignores this id.
void HexDataDlg::OnInitDialog(platform::DialogState& state) { OnControlChanged(kUnits, state); }

void HexDataDlg::OnControlChanged(int id, platform::DialogState& state) {
  PickPenColour(id, state);
  if (id == kUnits) {
    const char* u = UnitText(state.State(kUnits));
    state.SetText(kXUnitLabel, u);
    state.SetText(kYUnitLabel, u);
  }
}

platform::DialogTemplate RectGridOverlayDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Rectangular Grid Overlay");
}

void RectGridOverlayDlg::Fields(platform::FieldList& f) {
  f.Edit(kXInterval, "&X Interval:", grid.xInterval);
  UnitRow(f);
  f.Edit(kYInterval, "&Y Interval:", grid.yInterval).Static(kYIntervalUnitLabel, "pixels");
  OffsetRows(f);
  PenRows(f);
  CheckRows(f, "Draw Overlay", "Paint into Texture map");
}

void RectGridOverlayDlg::OnInitDialog(platform::DialogState& state) { OnControlChanged(kUnits, state); }

void RectGridOverlayDlg::OnControlChanged(int id, platform::DialogState& state) {
  PickPenColour(id, state);
  if (id == kUnits) {
    const char* u = UnitText(state.State(kUnits));
    // The Y interval has a unit label of its own, which must change along with the two offset
    // labels.
    state.SetText(kYIntervalUnitLabel, u);
    state.SetText(kXUnitLabel, u);
    state.SetText(kYUnitLabel, u);
  }
}

// ---- the commands ----

namespace {

// Paints a grid once into the texture at zoom 1 as an undoable texture change.
// False when there is no texture to paint into (nothing has been refreshed then).
template <typename DrawFn>
bool PaintIntoTexture(DocContext& c, const char* label, DrawFn draw) {
  SurfMap* s = c.surface;
  if (!s || !s->GetTexture() || s->GetTexture()->IsEmpty()) return false;
  SurfaceChangeOptions options;
  // Only texture pixels change, so the undo step is limited to the texture and both recomputations
  // are turned off.
  options.undoKind = Undo::kTextureOnly;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  RunSurfaceChange(c, label, [&](SurfMap& surface) {
    VideoBuffer* texture = surface.GetTexture();
    // At zoom 1 drawing points are texture pixels, hence the zero origin. The canvas is borrowed
    // and must be released after drawing; if it is null, the overlay functions draw nothing.
    GridTarget target{texture->GetMemDC(), 0, 0};
    draw(target);
    texture->ReleaseMemDC();
    return 0;
  }, options);
  return true;
}

void AfterOverlayDialog(DocContext& c) { c.doc->RefreshViews(); }

}  // namespace

int RunHexGridOverlay(DocContext& c) {
  if (!c.doc || !c.surface) return -1;
  HexDataDlg dlg;
  dlg.grid = DocOf(c).HexGrid();
  // The paint box starts ticked only when the grid is not shown on screen.
  dlg.paintIntoTexture = dlg.grid.shown ? 0 : 1;
  if (dlg.DoModal() != platform::IDOK) return -1;
  DocOf(c).HexGrid() = dlg.grid;
  // The views are refreshed here if painting was not requested or found no texture. The settings
  // are already stored by then, so the refresh uses the new ones.
  if (!dlg.paintIntoTexture ||
      !PaintIntoTexture(c, "Hex Grid", [&](GridTarget& t) { DrawHexGrid(dlg.grid, *c.surface, t, 1.0); }))
    AfterOverlayDialog(c);
  return 0;
}

int RunRectGridOverlay(DocContext& c) {
  if (!c.doc || !c.surface) return -1;
  RectGridOverlayDlg dlg;
  dlg.grid = DocOf(c).RectGrid();
  dlg.paintIntoTexture = dlg.grid.shown ? 0 : 1;
  if (dlg.DoModal() != platform::IDOK) return -1;
  // From here on the document keeps the new settings, even if there is no texture to paint into.
  DocOf(c).RectGrid() = dlg.grid;
  if (!dlg.paintIntoTexture ||
      !PaintIntoTexture(c, "Rectangular Grid", [&](GridTarget& t) { DrawRectGrid(dlg.grid, *c.surface, t, 1.0); }))
    AfterOverlayDialog(c);
  return 0;
}
