/*
 * Paints flood fills, gradients and thick lines into a height map, from the mouse event down to
 * the samples. The workers come first: they compute a value for a sample from its position and
 * write whole rows through SetRowSamples, several rows at a time. The tools follow: their option
 * panes feed one lasting parameter record per tool, and releasing the button copies that record
 * and runs a worker inside RunToolChange. The gradient and line tools share ToolSegment's drag,
 * which keeps the press in start_ and the latest point in end_.
 */
#include "tools/fill_tools.h"

#include <cmath>
#include <numbers>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/falloff.h"
#include "core/flood_fill.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/tool_overlay.h"
#include "core/tool_view.h"
#include "platform/host.h"

// One record for the whole run, handed out by reference: the pane's handler and the tool change
// the same object, and its values outlast the pane. The gradient and line records below work
// alike.
FloodFillParms& FloodFillParameters() {
  static FloodFillParms parms;
  return parms;
}

GradientParms& GradientParameters() {
  static GradientParms parms;
  return parms;
}

PaintLineParms& PaintLineParameters() {
  static PaintLineParms parms;
  return parms;
}

// ---- the workers ------------------------------------------------------------------------------

int64_t SurfMap::FloodFill(int x, int y, float low, float high, float value) {
  if (!rows_) return 0;
  core::Region region;
  // The region is found completely before any height is written. Writing during the search would
  // let new values decide which samples still lie between low and high.
  const int64_t filled = core::FillRegion(rows_, width_, height_, low, high, x, y, region);
  if (filled == 0) return 0;
  // Rows can be written in parallel because the region is finished and each row touches its own
  // samples. The old height is ignored: the fill replaces, it does not combine.
  core::ParallelRows(0, height_, width_, [&](int row) {
    region.ForRuns(row, [&](int x0, int x1) { SetRowSamples(row, x0, x1, [&](int, float) { return value; }); });
  });
  return filled;
}

namespace {

constexpr float kHalfPi = float(std::numbers::pi / 2);

// The frame of a segment: its unit normal n (to the left of P1 -> P2), and for a sample the
// signed distance s from the perpendicular through P1 (positive on P2's side) and e from the
// perpendicular through P2 (positive on P1's side). `along` is how far the second point of each
// perpendicular lies from the first.
struct SegmentFrame {
  float x1, y1, x2, y2, theta, nx, ny, along;
  SegmentFrame(float ax, float ay, float bx, float by, float alongLength)
      : x1(ax), y1(ay), x2(bx), y2(by), along(alongLength) {
    // A quarter turn added to the segment's direction gives the normal: (0,0) to (10,0) has theta
    // = pi/2 and n = (0,1). Coinciding ends still get a defined frame, as atan2(0, 0) is 0.
    theta = float(std::atan2(by - ay, bx - ax)) + kHalfPi;
    nx = std::cos(theta);
    ny = std::sin(theta);
  }
  // S runs its line along n and E runs its line against n, which makes both positive between the
  // ends. For (0,0) to (10,0) the sample (3,5) has s = 3 and e = 7; their sum is the segment's
  // length.
  float S(float px, float py) const { return SignedDistanceToLine(px, py, x1, y1, x1 + along * nx, y1 + along * ny); }
  float E(float px, float py) const { return SignedDistanceToLine(px, py, x2, y2, x2 - along * nx, y2 - along * ny); }
};

// Renders shape(x, y) -> value over every sample, combined into the heights through the
// selection weighting, with progress and Cancel.
template <typename Shape>
int RenderGradient(SurfMap& map, const char* text, const GradientParms& parms, Shape&& shape) {
  // A map without rows counts as done, not as an error.
  if (!map.GetRows()) return 0;
  const unsigned op = unsigned(parms.operation);
  const int width = map.GetWidth();
  core::RowLoop loop(text, 10);
  // `shape` is called from several rows at once, so it must not change shared state; the lambdas
  // passed in below only read what they capture.
  const bool completed = loop.Parallel(0, map.GetHeight(), width, [&](int y) {
    map.SetRowSamples(y, 0, width, [&](int x, float old) { return CombineValues(old, shape(float(x), float(y)), op); });
  });
  // An unfinished or failed loop becomes -1, which the gradient tool hands on to RunToolChange.
  return loop.Finish(completed) != 0 ? -1 : 0;
}

// Low + (High - Low) x blend(t).
struct Ramp {
  float low, high;
  int blending;
  // Does no clamping, so callers pass t from 0 to 1. Low 100 and high 300 with a blend of 0.25
  // give 150; a low above high simply descends.
  float operator()(float t) const { return low + (high - low) * ApplyFalloff(t, blending); }
};

}  // namespace

// Low behind the start, high beyond the end, blended between: on a segment of length 10, a sample
// 3 along gets t = 3 / (3 + 7) = 0.3.
int SurfMap::GradientLinear(float x1, float y1, float x2, float y2, const GradientParms& parms) {
  const SegmentFrame f(x1, y1, x2, y2, 20.0f);
  const Ramp ramp{parms.low, parms.high, parms.blending};
  return RenderGradient(*this, "Rendering Linear Gradient", parms, [&](float x, float y) {
    const float s = f.S(x, y);
    // Testing both signs before dividing keeps s + e above zero, also when the ends coincide: then
    // e is -s, and each sample is either low or high.
    if (s <= 0) return parms.low;
    const float e = f.E(x, y);
    return e > 0 ? ramp(s / (s + e)) : parms.high;
  });
}

// Same blend as GradientLinear, but samples beyond the end go back to low, so the surface drops
// abruptly from high at P2.
int SurfMap::GradientRamp(float x1, float y1, float x2, float y2, const GradientParms& parms) {
  const SegmentFrame f(x1, y1, x2, y2, 20.0f);
  const Ramp ramp{parms.low, parms.high, parms.blending};
  return RenderGradient(*this, "Rendering Linear Gradient", parms, [&](float x, float y) {
    const float s = f.S(x, y), e = f.E(x, y);
    return s > 0 && e > 0 ? ramp(s / (s + e)) : parms.low;
  });
}

int SurfMap::GradientDouble(float x1, float y1, float x2, float y2, const GradientParms& parms) {
  const SegmentFrame f(x1, y1, x2, y2, 20.0f);
  const Ramp ramp{parms.low, parms.high, parms.blending};
  return RenderGradient(*this, "Rendering Double Gradient", parms, [&](float x, float y) {
    const float s = f.S(x, y), e = f.E(x, y);
    if (!(s > 0 && e > 0)) return parms.low;
    // u runs from 0 to 2 along the segment and is folded back at 1, which puts the peak in the
    // middle: a quarter and three quarters of the way both give 0.5.
    const float u = 2 * s / (s + e);
    return ramp(u > 1 ? 2 - u : u);
  });
}

// P1 is the centre, at high, and P2 lies on the rim, at low. Comparing squares spares samples
// outside the circle the square root. With radius 10, a sample offset by (3,4) is 5 away and gets
// t = 0.5.
int SurfMap::GradientRadial(float x1, float y1, float x2, float y2, const GradientParms& parms) {
  const float r2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  const float r = std::sqrt(r2);
  const Ramp ramp{parms.low, parms.high, parms.blending};
  return RenderGradient(*this, "Rendering Radial Gradient", parms, [&](float x, float y) {
    const float d2 = (x - x1) * (x - x1) + (y - y1) * (y - y1);
    if (d2 > r2) return parms.low;
    // A start and end at one point leave only the centre itself, which takes the peak rather
    // than 0 / 0.
    if (!(r > 0)) return parms.high;
    return ramp(1 - std::sqrt(d2) / r);
  });
}

// The base is a square with the segment as its middle line and the segment's length as its side.
// For (0,0) to (10,0), h is 5 and the square covers x 0 to 10 and y -5 to 5.
int SurfMap::GradientPyramid(float x1, float y1, float x2, float y2, const GradientParms& parms) {
  const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const float h = length / 2;
  const SegmentFrame f(x1, y1, x2, y2, h);
  // Turning theta back by a quarter gives q, the unit direction along the segment, which the far
  // and near sides follow.
  const float qx = std::cos(f.theta - kHalfPi), qy = std::sin(f.theta - kHalfPi);
  const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const float tx = mx + h * f.nx, ty = my + h * f.ny;  // the middle of the square's far side
  const float bx = mx - h * f.nx, by = my - h * f.ny;  // and of its near side
  const Ramp ramp{parms.low, parms.high, parms.blending};
  // Maps 0..2 to a rise and fall with its peak at 1, so 1.5 gives 0.5.
  auto fold = [](float a) { return a > 1 ? 2 - a : a; };
  return RenderGradient(*this, "Rendering Pyramid Gradient", parms, [&](float x, float y) {
    const float w = f.S(x, y), xd = f.E(x, y);
    const float yd = SignedDistanceToLine(x, y, tx, ty, tx + h * qx, ty + h * qy);
    if (!(w > 0 && xd > 0 && yd > 0)) return parms.low;
    // The near side runs against q while the far side runs along it, so that both distances are
    // positive inside the square.
    const float zd = SignedDistanceToLine(x, y, bx, by, bx - h * qx, by - h * qy);
    if (!(zd > 0)) return parms.low;
    // One fold per axis: the product is 1 in the centre and falls to 0 at each side. In the square
    // from (0,0) to (10,0), sample (5, 2.5) has w = xd = 5, yd = 2.5 and zd = 7.5, giving 1 x 0.5
    // = 0.5.
    return ramp(fold(2 * w / (xd + w)) * fold(2 * yd / (zd + yd)));
  });
}

void PaintLineIntoSurface(SurfMap& map, float x1, float y1, float x2, float y2, const PaintLineParms& parms) {
  const float r = parms.radius;
  // Written as a negated comparison so that a NaN radius is turned away too; the distances below
  // are divided by r.
  if (!(r >= 1e-10f) || !map.GetRows()) return;
  const SegmentFrame f(x1, y1, x2, y2, 1.0f);
  const float dx = x2 - x1, dy = y2 - y1;
  // Ends that coincide have no direction for a band or a square cap: the line is the disc of its
  // radius with either cap, and nothing without caps.
  const bool point = std::fabs(dx) < 1e-10f && std::fabs(dy) < 1e-10f;
  if (point && parms.endcaps != 1 && parms.endcaps != 2) return;
  const unsigned op = unsigned(parms.operation);
  const int width = map.GetWidth();
  // d: the distance from the line in radii; above 1 the sample keeps its height.
  auto distance = [&](float x, float y) -> float {
    const float toStart = std::hypot(x - x1, y - y1);
    if (point) return toStart / r;
    // Distance to the endless line through both ends, in radii: 2 samples off with radius 5 gives
    // 0.4. Both caps lie within this band, so a sample outside it can leave at once. The 2
    // returned merely stands for "above 1".
    float d = std::fabs(SignedDistanceToLine(x, y, x1, y1, x2, y2)) / r;
    if (d > 1) return 2;
    const float s = f.S(x, y), e = f.E(x, y);
    // s is negative before the start and e beyond the end, so from here on the cap decides.
    if (s < 0 || e < 0) {
      if (parms.endcaps == 1) {
        if (toStart <= r) return toStart / r;
        const float toEnd = std::hypot(x - x2, y - y2);
        return toEnd <= r ? toEnd / r : 2;
      }
      // The larger of the sideways and lengthwise distances gives square outlines reaching one
      // radius past the end. With radius 5, a sample 4 past the end and 1 aside gets max(0.2, 0.8)
      // = 0.8.
      if (parms.endcaps == 2) return s < 0 ? std::max(d, -s / r) : std::max(d, -e / r);
      return 2;
    }
    return d;
  };
  core::ParallelRows(0, map.GetHeight(), width, [&](int y) {
    map.SetRowSamples(y, 0, width, [&](int x, float old) {
      const float d = distance(float(x), float(y));
      // Returning the old height skips the combine step; an operation applied outside the line
      // would alter the whole map.
      if (d > 1) return old;
      // 1 - d is 1 on the line itself and 0 at the radius, so the value goes from edge to crest on
      // the way in. Edge 10, crest 30 and a blend of 0.5 give 20.
      const float v = parms.edge + (parms.crest - parms.edge) * ApplyFalloff(1 - d, parms.blending);
      return CombineValues(old, v, op);
    });
  });
}

namespace uitool {
namespace {

// The index is the case number in ToolGradient::OnLButtonUp, so both must change together; Linear,
// 0, is handled by the default there.
const std::vector<std::string>& GradientTypes() {
  static const std::vector<std::string> types{"Linear", "Radial", "Double", "Pyramid", "Ramp"};
  return types;
}

// PaintLineIntoSurface tests these indices as plain numbers: 1 for Rounded, 2 for Square.
const std::vector<std::string>& Endcaps() {
  static const std::vector<std::string> caps{"None", "Rounded", "Square"};
  return caps;
}

// The message of a pane field that does not read.
void ShowPaneMessage(const std::string& message) {
  if (!message.empty()) platform::AfxMessageBox(message);
}

}  // namespace

platform::DialogTemplate ToolFloodFillDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Floodfill Options");
}

// The edits are bound to the pane's own `values`. They reach the shared record through
// OnControlChanged or when the mouse button is released.
void ToolFloodFillDlg::Fields(platform::FieldList& f) {
  f.Edit(kHigh, "High:", values.high).Edit(kLow, "Low:", values.low).Edit(kNewValue, "New Value:", values.newValue);
}

platform::DialogTemplate ToolGradientDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Gradient Options");
}

void ToolGradientDlg::Fields(platform::FieldList& f) {
  f.Edit(kLowValue, "Low Value:", values.low)
      .Edit(kHighValue, "High Value:", values.high)
      .Combo(kBlending, "Blending:", FalloffComboItems(), values.blending)
      .Combo(kType, "Type:", GradientTypes(), values.type)
      .Combo(kOperation, "Operation:", OperationComboItems(), values.operation);
}

platform::DialogTemplate ToolPaintLineDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Paint Line Options");
}

void ToolPaintLineDlg::Fields(platform::FieldList& f) {
  f.Edit(kEdge, "Edge:", values.edge)
      .Edit(kCrest, "Crest:", values.crest)
      .Edit(kRadius, "Radius:", values.radius)
      .Combo(kBlending, "Blending:", FalloffComboItems(), values.blending)
      .Combo(kOperation, "Operation:", OperationComboItems(), values.operation)
      .Combo(kEndcaps, "Endcaps:", Endcaps(), values.endcaps);
}

namespace {

// Copies the controls into the lasting record, but only if every field reads. While a number is
// half typed, the record keeps its last complete set.
template <typename Pane, typename Parms>
void KeepPaneValues(Pane& pane, platform::DialogState& state, Parms& kept) {
  platform::DataExchange read(state, true);
  pane.DoDataExchange(read);
  if (!read.Failed()) kept = pane.values;
}

}  // namespace

void ToolFloodFillDlg::OnControlChanged(int, platform::DialogState& state) {
  KeepPaneValues(*this, state, FloodFillParameters());
}

void ToolGradientDlg::OnControlChanged(int, platform::DialogState& state) {
  KeepPaneValues(*this, state, GradientParameters());
}

void ToolPaintLineDlg::OnControlChanged(int, platform::DialogState& state) {
  KeepPaneValues(*this, state, PaintLineParameters());
}

// ---- flood fill --------------------------------------------------------------------------------

ToolFloodFill::ToolFloodFill() { UseCursor(GetPersistentSettings().preciseCursor ? kPrecisionCursor : kCursor); }

// The pane must be open before UpdateOptionsBar, which returns false without one and would leave
// the stored values unshown.
bool ToolFloodFill::Activate(MouseTool::ToolEvent* event) {
  pane_.Open(event, "Floodfill Options");
  UpdateOptionsBar(event, 0);
  return true;
}

// Closing the pane loses no settings, as they live in the shared record.
bool ToolFloodFill::Deactivate(MouseTool::ToolEvent*) {
  pane_.Close();
  return true;
}

// Goes from the record to the pane's values and then to the controls, the opposite direction to
// OnControlChanged.
bool ToolFloodFill::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  if (!pane_.Get()) return false;
  pane_.Get()->values = FloodFillParameters();
  pane_.Load();
  return true;
}

bool ToolFloodFill::OnLButtonUp(MouseTool::ToolEvent* event) {
  std::string message;
  // A field that does not read stops the fill and shows its message, whereas the gradient and line
  // tools carry on with the values they have.
  if (!pane_.Read(&message)) {
    ShowPaneMessage(message);
    return true;
  }
  if (pane_.Get()) FloodFillParameters() = pane_.Get()->values;
  if (!event->map || !event->map->GetRows()) return true;
  // A copy, so the whole change works with one fixed set of values.
  const FloodFillParms p = FloodFillParameters();
  const SelectionPoint at = PointerSample(*event, event->map->GetHeight());
  // The number of filled samples is dropped, and the callback reports 0 even when nothing was
  // filled.
  RunToolChange(event, "Floodfill", [&](SurfMap& s) {
    s.FloodFill(at.x, at.y, p.low, p.high, p.newValue);
    return 0;
  });
  return true;
}

bool ToolFloodFill::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kBrushOption, "Floodfill Tool", "Floodfill\nFloodfill",
               "Fills the area under the cursor to a specified height");
  return true;
}

// ---- the segment tools -------------------------------------------------------------------------

bool ToolSegment::OnLButtonDown(MouseTool::ToolEvent* event) {
  dragging_ = 1;
  // Setting both ends makes a click without a move a segment of zero length instead of one
  // reaching to an earlier drag's end. Capturing the mouse keeps moves coming when the pointer
  // leaves the view.
  start_ = end_ = *event;
  if (event->view) {
    event->view->CaptureMouse();
    event->view->InvalidateOverlay();
  }
  return true;
}

bool ToolSegment::OnMouseMove(MouseTool::ToolEvent* event) {
  end_ = *event;
  if (dragging_ && event->view) event->view->InvalidateOverlay();
  return true;
}

// Escape abandons the drag: with dragging_ cleared, the button release that follows paints nothing
// in either segment tool.
bool ToolSegment::OnKeyDown(MouseTool::ToolEvent* event) {
  if (event->key != MouseTool::kKeyEscape || !dragging_) return false;
  if (event->view) {
    event->view->ReleaseMouse();
    event->view->InvalidateOverlay();
  }
  dragging_ = 0;
  return true;
}

bool ToolSegment::DrawOverlay(MouseTool::ToolEvent* event) {
  ToolOverlay* overlay = event->view ? event->view->Overlay() : nullptr;
  if (!dragging_ || !overlay) return true;
  constexpr uint32_t kWhite = 0xFFFFFF;
  // The overlay uses the events' `point`, while the workers get the sample coordinates x and y of
  // the same events.
  const OverlayPoint s{start_.point.x, start_.point.y}, c{end_.point.x, end_.point.y};
  overlay->Line(s, c, kWhite);
  // The angle from the pointer back to the start. Two 14-pixel strokes, pi/8 to either side of it,
  // form an arrow head: for a drag from (0,0) to (100,0) they end at (88,-5) and (88,5).
  const double b = std::atan2(double(s.y - c.y), double(s.x - c.x));
  constexpr double kEighth = std::numbers::pi / 8;
  for (double a : {b + kEighth, b - kEighth})
    overlay->Line(c, {c.x + int(14 * std::cos(a)), c.y + int(14 * std::sin(a))}, kWhite);
  return true;
}

// ---- gradient ---------------------------------------------------------------------------------

bool ToolGradient::Activate(MouseTool::ToolEvent* event) {
  pane_.Open(event, "Gradient Options");
  UpdateOptionsBar(event, 0);
  return true;
}

bool ToolGradient::Deactivate(MouseTool::ToolEvent*) {
  pane_.Close();
  return true;
}

bool ToolGradient::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  if (!pane_.Get()) return false;
  pane_.Get()->values = GradientParameters();
  pane_.Load();
  return true;
}

bool ToolGradient::ReadOptionsBar(MouseTool::ToolEvent*) {
  if (!pane_.Get()) return false;
  // A field that does not read keeps the value it had; the others are taken.
  pane_.Read();
  GradientParameters() = pane_.Get()->values;
  return true;
}

bool ToolGradient::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (!dragging_) return true;
  if (event->view) event->view->ReleaseMouse();
  // The end is the last move's point (the press's without a move), not the release's.
  const float x1 = float(start_.x), y1 = float(start_.y), x2 = float(end_.x), y2 = float(end_.y);
  // Must stay below the line that takes x2 and y2; moved above it, the release point would become
  // the gradient's end.
  end_ = *event;
  dragging_ = 0;
  ReadOptionsBar(event);
  const GradientParms p = GradientParameters();
  if (event->map && event->map->GetRows()) {
    RunToolChange(event, "Gradient", [&](SurfMap& s) {
      // The cases follow GradientTypes. Any other number, such as -1 for no selection, draws the
      // linear gradient.
      switch (p.type) {
        case 1: return s.GradientRadial(x1, y1, x2, y2, p);
        case 2: return s.GradientDouble(x1, y1, x2, y2, p);
        case 3: return s.GradientPyramid(x1, y1, x2, y2, p);
        case 4: return s.GradientRamp(x1, y1, x2, y2, p);
        default: return s.GradientLinear(x1, y1, x2, y2, p);
      }
    });
  }
  // With dragging_ cleared, DrawOverlay adds nothing, so this redraw removes the arrow.
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolGradient::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kBrushOption, "Gradient Tool", "Gradient\nGradient",
               "Fills the selection with a gradient");
  return true;
}

// ---- paint line --------------------------------------------------------------------------------

bool ToolPaintLine::Activate(MouseTool::ToolEvent* event) {
  pane_.Open(event, "Paint Line Options");
  UpdateOptionsBar(event, 0);
  return true;
}

bool ToolPaintLine::Deactivate(MouseTool::ToolEvent*) {
  pane_.Close();
  return true;
}

bool ToolPaintLine::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  if (!pane_.Get()) return false;
  pane_.Get()->values = PaintLineParameters();
  pane_.Load();
  return true;
}

bool ToolPaintLine::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (!dragging_) return true;
  if (event->view) event->view->ReleaseMouse();
  // Stored before the coordinates are taken, so the line ends where the button was released, not
  // at the last move as in ToolGradient.
  end_ = *event;
  dragging_ = 0;
  if (pane_.Get()) {
    // The result is ignored on purpose of the same rule as in ReadOptionsBar: one unreadable field
    // does not stop the painting.
    pane_.Read();
    PaintLineParameters() = pane_.Get()->values;
  }
  const PaintLineParms p = PaintLineParameters();
  const float x1 = float(start_.x), y1 = float(start_.y), x2 = float(end_.x), y2 = float(end_.y);
  if (event->map && event->map->GetRows()) {
    // The worker returns nothing and offers no Cancel, so the callback reports 0 each time.
    RunToolChange(event, "Paint Line", [&](SurfMap& s) {
      PaintLineIntoSurface(s, x1, y1, x2, y2, p);
      return 0;
    });
  }
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolPaintLine::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kBrushOption, "Paint Line", "Paint Line\nPaint Line",
               "Paint a line into the surface");
  return true;
}

}  // namespace uitool
