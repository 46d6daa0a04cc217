/*
 * Turns mouse input into changes of the surface's selection. The base class holds an outline of
 * points while dragState_ is set, draws it as an overlay, and on Commit fills it as a polygon into
 * the selection mask through RunToolChange. The rectangle and ellipse rebuild that outline from
 * two corners, whereas the lasso and polygon append pointer positions to it. The row and column
 * tools skip the outline and change the mask at the press. The combine mode follows the modifier
 * keys, and feather, style and size come from the option pane.
 */
#include "tools/selection_tools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/settings.h"
#include "core/surf_map.h"
#include "core/tool_overlay.h"
#include "core/tool_view.h"
#include "platform/host.h"

namespace uitool {
namespace {

// Outlines longer than this are drawn through every n-th point.
constexpr size_t kMostDrawnPoints = 24000;

}  // namespace

// ---- the pane ----------------------------------------------------------------------------------

platform::DialogTemplate ToolbarSelectBase::Frame() const {
  return platform::DialogFrame(kTemplateId, "Selection Options");
}

void ToolbarSelectBase::Fields(platform::FieldList& f) {
  f.Edit(kFeather, "Feather:", feather)
      .Combo(kStyle, "Style:", {"Normal", "Fixed Aspect", "Fixed Size"}, style)
      .Edit(kWidth, "Width:", width, 1, 32767)
      .Edit(kHeight, "Height:", height, 1, 32767);
}

void ToolbarSelectBase::OnInitDialog(platform::DialogState& state) {
  // One pane class serves tools with different options: the flags the tool passed decide which
  // rows appear, and the size rows come and go with the style.
  const bool showFeather = (flags_ & ToolSelectBase::kShowFeather) != 0;
  const bool showStyle = (flags_ & ToolSelectBase::kShowStyle) != 0;
  state.Show(kFeather, showFeather);
  for (int id : {kStyle, kWidth, kHeight}) state.Show(id, showStyle);
  EnableSize(state);
}

// Width and height count only for the fixed styles.
void ToolbarSelectBase::EnableSize(platform::DialogState& state) {
  const bool sized = state.State(kStyle) != ToolSelectBase::kNormal;
  state.Enable(kWidth, sized);
  state.Enable(kHeight, sized);
}

// A new style, or an edit the user has finished with, reaches the tool at once.
void ToolbarSelectBase::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kStyle) EnableSize(state);
  if (owner_) owner_->ReadSelectionOptions();
}

// ---- the base ----------------------------------------------------------------------------------

ToolSelectBase::ToolSelectBase(std::string undoLabel, int optionFlags)
    : optionFlags_(optionFlags), undoLabel_(std::move(undoLabel)) {
  // Each tool owns a copy of the cursor table, so a derived constructor can replace entries
  // without affecting the other tools.
  std::copy(std::begin(kModeCursors), std::end(kModeCursors), cursors_);
  UseCursor(cursors_[mode_]);
}

bool ToolSelectBase::Activate(MouseTool::ToolEvent* event) {
  pane_.Open(event, "Selection Options", [this] { return std::make_unique<ToolbarSelectBase>(this, optionFlags_); });
  UpdateOptionsBar(event, 0);
  return true;
}

bool ToolSelectBase::Deactivate(MouseTool::ToolEvent*) {
  pane_.Close();
  return true;
}

bool ToolSelectBase::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  // Copies the tool's values into the pane and then loads the controls from them, the reverse of
  // ReadSelectionOptions. False means no pane is open.
  ToolbarSelectBase* pane = pane_.Get();
  if (!pane) return false;
  pane->feather = feather;
  pane->style = style;
  pane->width = width;
  pane->height = height;
  pane_.Load();
  return true;
}

bool ToolSelectBase::ReadSelectionOptions() {
  ToolbarSelectBase* pane = pane_.Get();
  if (!pane) return true;
  std::string message;
  // The tool's options are assigned only after the whole pane has been read, so a field that does
  // not read leaves all four at their earlier values. Having no pane counts as success.
  if (!pane_.Read(&message)) {
    if (!message.empty()) platform::AfxMessageBox(message);
    return false;
  }
  feather = pane->feather;
  style = pane->style;
  width = pane->width;
  height = pane->height;
  return true;
}

bool ToolSelectBase::OnOtherKey() {
  // The mode is sampled from the keys at the time of the call, which is why Commit and SelectLine
  // call this again just before they use it. The clamp protects only the cursor lookup; mode_
  // keeps the value as returned.
  mode_ = GetCombineModeFromKeys();
  UseCursor(cursors_[std::clamp(mode_, 0, 4)]);
  return true;
}

// Every key follows the modifiers; only Shift and Ctrl are taken, the others (the arrows that
// scroll the view) are left to the view.
bool ToolSelectBase::OnKeyUp(MouseTool::ToolEvent* event) {
  OnOtherKey();
  return event->key == MouseTool::kKeyShift || event->key == MouseTool::kKeyCtrl;
}

bool ToolSelectBase::OnKeyDown(MouseTool::ToolEvent* event) {
  // Enter, Escape and Delete act on the outline only during a drag. Otherwise they refresh the
  // mode like other keys and are left to the view.
  if (dragState_) {
    switch (event->key) {
      case kKeyEnter: return Commit(event);
      case MouseTool::kKeyEscape: return Cancel(event);
      case kKeyDelete: return RemoveLastPoint(event);
      default: break;
    }
  }
  return OnKeyUp(event);
}

void ToolSelectBase::Redraw(MouseTool::ToolEvent* event) {
  if (event->view) event->view->InvalidateOverlay();
}

bool ToolSelectBase::BeginDrag(MouseTool::ToolEvent* event) {
  // Puts the last point far from the press so that the first move never counts as a repeat in
  // DragTo, even at the same pixel: a press at x = 50 stores -9950.
  lastPoint_ = {event->point.x - 10000, event->point.y - 10000};
  outline_.clear();
  outline_.push_back({event->x, event->y});
  dragState_ = 1;
  if (event->view) event->view->CaptureMouse();
  // Remembers whether a capture was taken, so that ReleaseCapture gives it back once and is
  // harmless to call when there was none.
  captured_ = event->view != nullptr;
  Redraw(event);
  return true;
}

bool ToolSelectBase::DragTo(MouseTool::ToolEvent* event, bool closeOnRepeat) {
  // With closeOnRepeat, a second event at an unchanged client pixel ends the outline: two or more
  // points are filled, while a single point, as left by a Delete, is dropped.
  if (closeOnRepeat && event->point.x == lastPoint_.x && event->point.y == lastPoint_.y) {
    if (outline_.size() >= 2)
      Commit(event);
    else
      Cancel(event);
    return true;
  }
  lastPoint_ = event->point;
  outline_.push_back({event->x, event->y});
  Redraw(event);
  return true;
}

bool ToolSelectBase::MoveLastPoint(MouseTool::ToolEvent* event) {
  if (outline_.empty()) return false;
  // Replaces the newest point instead of adding one. After a Delete the point before it has become
  // the newest and follows the pointer.
  lastPoint_ = event->point;
  outline_.back() = {event->x, event->y};
  Redraw(event);
  return true;
}

bool ToolSelectBase::RemoveLastPoint(MouseTool::ToolEvent* event) {
  if (outline_.empty()) return false;
  outline_.pop_back();
  Redraw(event);
  return true;
}

void ToolSelectBase::ReleaseCapture(MouseTool::ToolEvent* event) {
  if (captured_ && event->view) event->view->ReleaseMouse();
  captured_ = false;
}

bool ToolSelectBase::Cancel(MouseTool::ToolEvent* event) {
  // Drops the outline without running a change, so the mask stays untouched and no undo step is
  // requested.
  outline_.clear();
  dragState_ = 0;
  ReleaseCapture(event);
  Redraw(event);
  return true;
}

const std::vector<SelectionPoint>& ToolSelectBase::OutlineCorners(const SurfMap& map) {
  // The result refers to corners_, which every call refills; a caller that needs the corners for
  // longer must copy them.
  corners_.clear();
  corners_.reserve(outline_.size());
  for (const Point& p : outline_) corners_.push_back(OutlineCorner(p.x, p.y, map.GetWidth(), map.GetHeight()));
  return corners_;
}

bool ToolSelectBase::Commit(MouseTool::ToolEvent* event) {
  // Capture goes first because reading the pane can open a message box. If the pane does not read,
  // the fill goes on with the options last accepted.
  ReleaseCapture(event);
  ReadSelectionOptions();
  OnOtherKey();
  // With fewer than two points nothing is filled, and dragState_ stays set, so the outline goes on
  // collecting points.
  if (outline_.size() < 2) return false;
  if (event->map) {
    // Takes a copy, since dragState_ is still set during the change and a redraw would refill
    // corners_ through DrawOverlay.
    const std::vector<SelectionPoint> corners = OutlineCorners(*event->map);
    const float value = fillValue_, sigma = feather;
    const int mode = mode_;
    RunToolChange(
        event, undoLabel_,
        [&](SurfMap& s) {
          if (Selection* mask = s.GetSelection()) mask->FillPolygon(corners, value, mode, sigma);
          return 0;
        },
        SelectionChange());
  }
  dragState_ = 0;
  outline_.clear();
  Redraw(event);
  return true;
}

bool ToolSelectBase::DrawOverlay(MouseTool::ToolEvent* event) {
  ToolView* view = event->view;
  ToolOverlay* overlay = view ? view->Overlay() : nullptr;
  if (!overlay || !event->map || !dragState_) return true;
  // Rectangle and ellipse renew their points from the corners here, so an outline that BeginDrag
  // reset to one point is drawn whole.
  BuildOutline();
  const std::vector<SelectionPoint>& corners = OutlineCorners(*event->map);
  if (corners.size() < 2) return true;
  // Raises the step until the count fits: 50000 corners give 25000 at step 2, still too many, then
  // 16666 at step 3.
  size_t step = 1;
  while (corners.size() / step > kMostDrawnPoints) ++step;
  const int height = event->map->GetHeight();
  std::vector<OverlayPoint> pixels;
  // The two extra places hold the point lost when the division rounds down and the closing point.
  pixels.reserve(corners.size() / step + 2);
  for (size_t i = 0; i < corners.size(); i += step) {
    OverlayPoint p;
    // The corner's pixel: the view counts rows from the top, corners from the bottom edge.
    view->SampleToClient(corners[i].x, height - corners[i].y, p.x, p.y);
    pixels.push_back(p);
  }
  pixels.push_back(pixels.front());
  overlay->LineStrip(pixels, 0xFFFFFF);
  return true;
}

// ---- rectangle and ellipse ---------------------------------------------------------------------

bool ToolSelectRectangle::OnLButtonDown(MouseTool::ToolEvent* event) {
  if (dragState_) return false;
  // The options must be read before UpdateCorner, which uses style, width and height. dragState_
  // is still 0 there, so its BuildOutline does nothing and BeginDrag supplies the first point.
  ReadSelectionOptions();
  x1 = event->x;
  y1 = event->y;
  UpdateCorner(event);
  return BeginDrag(event);
}

bool ToolSelectRectangle::OnMouseMove(MouseTool::ToolEvent* event) {
  if (!dragState_) return false;
  UpdateCorner(event);
  Redraw(event);
  return true;
}

bool ToolSelectRectangle::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (!dragState_) return false;
  // Commit needs the full outline even if no move or redraw followed the press, when outline_
  // still holds the press point alone.
  BuildOutline();
  return Commit(event);
}

void ToolSelectRectangle::UpdateCorner(MouseTool::ToolEvent* event) {
  const double dx = event->x - x1, dy = event->y - y1;
  const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // The floor keeps the division by w below from dividing by zero when the pane's width is 0.
  double w = std::max(double(width), 0.001), h = std::max(double(height), 0.001);
  int s = style;
  // Alt overrides the chosen style, fixed size included, with equal sides: a square, or a circle
  // for the ellipse.
  if (platform::GetHost().IsAltDown()) {
    s = kFixedAspect;
    w = h = 1.0;
  }
  if (s == kFixedAspect) {
    // The shorter pointer distance sets the width and the ratio then gives the height, with the
    // signs keeping the drag's direction. For 2 by 1, dx = 30 and dy = -20 give d = 20, so x2 = x1
    // + 20 and y2 = y1 - 10.
    const double d = std::min(std::fabs(dx), std::fabs(dy));
    x2 = x1 + sx * d;
    y2 = y1 + sy * d * h / w;
  } else if (s == kFixedSize) {
    // Hangs right and down from the pointer (rows count from the bottom).
    x1 = event->x;
    // The first corner moves too, so the press point is not kept: 64 by 32 at (100, 200) spans to
    // (164, 168).
    y1 = event->y;
    x2 = x1 + std::max(width, 1);
    y2 = y1 - std::max(height, 1);
  } else {
    x2 = event->x;
    y2 = event->y;
  }
  BuildOutline();
}

void ToolSelectRectangle::BuildOutline() {
  if (!dragState_) return;
  outline_ = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
}

void ToolSelectEllipse::BuildOutline() {
  if (!dragState_) return;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
  outline_.clear();
  for (int i = 0; i < kPoints; ++i) {
    // Starts at the top and runs clockwise, rows counting upwards. Corners (10, 20) and (30, 60)
    // give centre (20, 40), radii 10 and 20, and the first point (20, 60). The start is not
    // repeated at the end; DrawOverlay closes the line itself.
    const double a = double(i) / kPoints * 2 * std::numbers::pi;
    outline_.push_back({cx + rx * std::sin(a), cy + ry * std::cos(a)});
  }
}

bool ToolSelectRectangle::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Rectangular Selection Tool",
               "Select Rectangle\nSelect Rectangle", "Select a rectangular area on the map");
  return true;
}

bool ToolSelectEllipse::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Elliptical Selection Tool", "Select Ellipse\nSelect Ellipse",
               "Select an elliptical area on the map");
  return true;
}

// ---- lasso and polygon -------------------------------------------------------------------------

namespace {

// Without the precision cursors the freehand tools show their own for replace, add and subtract.
void FreehandCursors(int cursors[5]) {
  if (GetPersistentSettings().preciseCursor) return;
  cursors[0] = 1272;
  cursors[1] = 1273;
  cursors[2] = 1274;
}

}  // namespace

ToolSelectLasso::ToolSelectLasso() : ToolSelectBase("Freehand Selection", kShowFeather) {
  FreehandCursors(cursors_);
  // The base constructor already chose a cursor from the old table, so it is chosen again after
  // the replacement.
  UseCursor(cursors_[mode_]);
}

bool ToolSelectLasso::OnLButtonDown(MouseTool::ToolEvent* event) { return dragState_ ? false : BeginDrag(event); }

// Passing true lets a repeated pixel finish the outline without waiting for the release.
bool ToolSelectLasso::OnMouseMove(MouseTool::ToolEvent* event) { return dragState_ ? DragTo(event, true) : false; }

// A click without a move leaves one point: the outline then follows the pointer until the next
// release fills it.
bool ToolSelectLasso::OnLButtonUp(MouseTool::ToolEvent* event) { return dragState_ ? Commit(event) : false; }

bool ToolSelectLasso::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Freehand Selection Tool", "Select Freehand\nSelect Freehand",
               "Select an area of the map to process using a freehand drawing tool");
  return true;
}

ToolSelectPolygon::ToolSelectPolygon() : ToolSelectBase("Polygon Selection", kShowFeather) {
  FreehandCursors(cursors_);
  UseCursor(cursors_[mode_]);
}

// The first call fixes the clicked point, the second adds the point that follows the pointer.
bool ToolSelectPolygon::OnLButtonDown(MouseTool::ToolEvent* event) {
  if (!dragState_) BeginDrag(event);
  // Both calls see the same pixel, so closing on a repeat must be off, or the second would fill
  // the outline at once. A first click leaves three points, counting the one from BeginDrag; later
  // clicks add two each.
  DragTo(event, false);
  return DragTo(event, false);
}

bool ToolSelectPolygon::OnMouseMove(MouseTool::ToolEvent* event) {
  if (dragState_) MoveLastPoint(event);
  return true;
}

// The fill includes the point that was following the pointer, at the position of its last move.
bool ToolSelectPolygon::OnRButtonDown(MouseTool::ToolEvent* event) { return dragState_ ? Commit(event) : false; }

bool ToolSelectPolygon::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Polygon Selection Tool", "Select Polygon\nSelect Polygon",
               "Select an area of the map to process. Left-click to add points, right-click to end.");
  return true;
}

// ---- row and column ----------------------------------------------------------------------------

namespace {

bool SelectLine(ToolSelectBase& tool, MouseTool::ToolEvent* event, const std::string& label, bool row) {
  if (!event->map) return true;
  // Refreshes the mode at the click, in case a modifier changed without a key event reaching the
  // tool.
  tool.OnOtherKey();
  const int mode = tool.CombineMode();
  const SelectionPoint at = PointerSample(*event, event->map->GetHeight());
  RunToolChange(
      event, label,
      [&](SurfMap& s) {
        Selection* mask = s.GetSelection();
        if (!mask) return 0;
        // Replace empties the mask first, so only the new row or column remains; the other modes
        // combine with what is already selected.
        if (mode == kSelectReplace) {
          mask->Clear();
          mask->SetFlags(false, false);
        }
        if (row)
          mask->SelectRow(at.y, mode);
        else
          mask->SelectColumn(at.x, mode);
        return 0;
      },
      SelectionChange());
  return true;
}

}  // namespace

bool ToolSelectRow::OnLButtonDown(MouseTool::ToolEvent* event) { return SelectLine(*this, event, undoLabel_, true); }

bool ToolSelectRow::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Single Row Selection Tool", "Select Row\nSelect Row",
               "Select a single row on the map");
  return true;
}

bool ToolSelectColumn::OnLButtonDown(MouseTool::ToolEvent* event) {
  return SelectLine(*this, event, undoLabel_, false);
}

bool ToolSelectColumn::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Single Column Selection Tool", "Select Column\nSelect Column",
               "Select a single column on the map");
  return true;
}

}  // namespace uitool
