/*
 * Turns mouse and key events on a map view into edits of the one tesselation held by the shared
 * tool window. A press fixes the drag mode, each move acts on that mode and the release clears it.
 * A dragged point is remembered by stroke and order instead of by index, and height drags measure
 * from the last handled event. Code that uses the window's numbers calls ReadEdits first, and a
 * change is followed by Refresh so that list and tesselation agree.
 */
#include "tools/tesselate_tool.h"

#include <cmath>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/tool_view.h"
#include "generate/random_generator.h"
#include "platform/host.h"
#include "tools/tesselate_window.h"

namespace Tesselation {

namespace {

// Compared with the same key field as the letters, so this is a virtual-key code and the letters
// are matched in upper case.
constexpr int kKeyDelete = 46;

bool SamePoint(const MouseTool::ClientPoint& a, const MouseTool::ClientPoint& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

ToolTesselate::ToolTesselate(DocHost* document) : document_(document) { UseCursor(kCursor); }

// The absolute values make the result independent of which edge is larger. A surface 10 degrees
// wide with 100 columns and 10 high with 200 rows gives min(0.1, 0.05) = 0.05. A result of 0
// shrinks every radius and spacing built on it to 0.
double ToolTesselate::Cell(const SurfMap* surface) {
  if (!surface || surface->GetWidth() <= 0 || surface->GetHeight() <= 0) return 0;
  double left, right, top, bottom;
  surface->GetEdges(left, right, top, bottom);
  return std::min(std::fabs(right - left) / surface->GetWidth(), std::fabs(top - bottom) / surface->GetHeight());
}

// Changes the tesselation's selected point as a side effect. With a cell of 0.05 degrees and cells
// = 2 the search radius is 0.1 degrees.
int ToolTesselate::SelectNear(const MouseTool::ToolEvent& event, double cells) {
  return GetToolTesselateDlg().Tesselation().SelectPointAt(event.longitude, event.latitude, cells * Cell(event.map));
}

// Ctrl without a map falls back to the typed height. That height is whatever the last ReadEdits
// stored, so callers read the edits first.
double ToolTesselate::NewPointHeight(const MouseTool::ToolEvent& event) const {
  if ((event.flags & MouseTool::kCtrl) && event.map) return event.map->Interpolate(event.x, event.y);
  return GetToolTesselateDlg().pointHeight;
}

bool ToolTesselate::Activate(MouseTool::ToolEvent* event) {
  ToolTesselateDlg& window = GetToolTesselateDlg();
  // A tool without a document leaves the window attached to whatever it had before.
  if (document_) window.Attach(document_);
  window.Show();
  // Gives OnMouseMove a position to measure from before the first move arrives.
  lastEvent_ = *event;
  hasLastEvent_ = true;
  return true;
}

// A hit within two cells starts a height or move drag; a miss inserts a point with Shift, or else
// starts a stroke.
bool ToolTesselate::OnLButtonDown(MouseTool::ToolEvent* event) {
  ToolTesselateDlg& window = GetToolTesselateDlg();
  TesselationData& tesselation = window.Tesselation();
  const double cell = Cell(event->map);
  const int selected = SelectNear(*event, 2);
  if (selected >= 0) {
    // Takes the point index as the row number, which holds because Refresh fills the rows in point
    // order.
    window.PointList().SelectOnly(selected);
    window.Refresh();
  }

  if (selected < 0) {
    if (event->flags & MouseTool::kShift) {
      // The rows come in ascending order, so front() is the topmost selected point. This branch
      // sets no drag mode, so moving on after the insertion draws nothing.
      const std::vector<int> rows = window.SelectedPoints();
      if (!rows.empty() && window.ReadEdits())
        tesselation.InsertIntoStroke(rows.front(), window.pointHeight, event->longitude, event->latitude);
    } else {
      dragMode_ = kStroke;
      // A press that adds no point still starts a stroke.
      tesselation.NewStroke();
      if (window.ReadEdits()) {
        tesselation.AddPoint(event->longitude, event->latitude, cell, NewPointHeight(*event));
        // Makes the point just added the selected one.
        SelectNear(*event, 1);
      } else {
        // The edits hold no number: the stroke ends here rather than asking again at every move.
        dragMode_ = kNone;
      }
    }
    window.Refresh();
  } else {
    // Shift is looked at here to choose the mode, so pressing it later in a height drag doesn't
    // turn it into a move.
    dragMode_ = (event->flags & MouseTool::kShift) ? kMove : kHeight;
    dragStart_ = *event;
    // Edits can re-sort the points and make an index stale during the drag, so the pair is kept.
    const TesselationData::StrokeOrder pair = tesselation.GetStrokeAndOrder(selected);
    draggedStroke_ = pair.stroke;
    draggedOrder_ = pair.order;
    // A copy from the moment of the press: the step per pixel stays the same while the height
    // changes.
    tesselation.GetPointByStroke(draggedStroke_, draggedOrder_, draggedPoint_);
  }
  // Keeps moves and the release coming when the cursor leaves the view during a drag.
  if (event->view) event->view->CaptureMouse();
  return true;
}

bool ToolTesselate::OnMouseMove(MouseTool::ToolEvent* event) {
  // Move messages can arrive without any movement; acting on them would draw another random height
  // and try another stroke point.
  if (hasLastEvent_ && SamePoint(event->point, lastEvent_.point)) return true;
  ToolTesselateDlg& window = GetToolTesselateDlg();
  TesselationData& tesselation = window.Tesselation();
  switch (dragMode_) {
    case kHeight: {
      // A hundredth of the point's height at the press per pixel (of its size, so that moving
      // right raises a point below 0 as well), else of the surface's range, else 0.01.
      double step = 0.01 * std::fabs(draggedPoint_.z);
      // Near 0 a share of the height would hardly move the point. A height of 200 gives a step of
      // 2, so 5 pixels to the right add 10; a height of 0 on a surface from 0 to 300 gives a step
      // of 3.
      if (std::fabs(draggedPoint_.z) < 1e-10) {
        float lowest = 0, highest = 0;
        if (event->map) event->map->GetMinMax(lowest, highest);
        const double range = double(highest) - lowest;
        // A flat surface or a range that isn't finite would make the step useless.
        step = std::fabs(range) < 1e-10 || !std::isfinite(range) ? 0.01 : 0.01 * range;
      }
      // Reached when Shift goes down after the press, since Shift at the press selects a move.
      if (event->flags & MouseTool::kShift) step *= 10;
      tesselation.RaisePointByStroke(draggedStroke_, draggedOrder_, (event->point.x - lastEvent_.point.x) * step);
      window.Refresh();
      break;
    }
    case kMove:
      tesselation.MovePointByStroke(draggedStroke_, draggedOrder_, event->longitude, event->latitude);
      window.Refresh();
      break;
    case kStroke:
      if (window.ReadEdits()) {
        // A random number is drawn on every stroke move, even with a variance of 0, so drawing
        // advances the shared generator.
        const double height = NewPointHeight(*event) + SharedRandomGenerator().Gaussian() * window.heightJitter;
        tesselation.AddPoint(event->longitude, event->latitude, Cell(event->map) * window.pointSpacing, height);
      } else {
        // Ends the stroke before the button is released, so the capture is given back here and the
        // message isn't repeated at the next move.
        dragMode_ = kNone;
        if (event->view) event->view->ReleaseMouse();
      }
      window.Refresh();
      break;
    default:
      // Without a drag the point under the cursor becomes selected, which is what OnContextMenu
      // tests.
      SelectNear(*event, 2);
      break;
  }
  // Stored after the switch because the height drag needs the previous position.
  lastEvent_ = *event;
  hasLastEvent_ = true;
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolTesselate::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (event->view) event->view->ReleaseMouse();
  dragMode_ = kNone;
  SelectNear(*event, 1);
  GetToolTesselateDlg().Refresh();
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

// A listed key counts as handled even when RunCommand refuses the command; other keys return
// false.
bool ToolTesselate::OnKeyDown(MouseTool::ToolEvent* event) {
  unsigned command = 0;
  switch (event->key) {
    case kKeyDelete:
    case 'D': command = cmd::kCmdTessDeleteSelected; break;
    case 'G': command = cmd::kCmdTessGenerate; break;
    case 'L': command = cmd::kCmdTessLoftStroke; break;
    case 'S': command = cmd::kCmdTessSetHeight; break;
    default: return false;
  }
  ToolTesselateDlg& window = GetToolTesselateDlg();
  window.RunCommand(command);
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolTesselate::DrawOverlay(MouseTool::ToolEvent* event) {
  ToolView* view = event->view;
  // The last test keeps a mere repaint from creating the window.
  if (!view || !event->map || !view->Overlay() || !HasToolTesselateDlg()) return true;
  const ToolTesselateDlg& window = GetToolTesselateDlg();
  window.Tesselation().Draw(*event->map, *view, window.DisplayFlags(), *view->Overlay());
  return true;
}

bool ToolTesselate::OnContextMenu(MouseTool::ToolEvent* event, void*) {
  ToolTesselateDlg& window = GetToolTesselateDlg();
  if (window.Tesselation().Selected() < 0) return false;
  MouseTool::ClientPoint at = event->point;
  // A position of -1, -1 is the Windows sign for a menu opened from the keyboard; the last mouse
  // position stands in for it.
  if (at.x == -1 && at.y == -1) at = hasLastEvent_ ? lastEvent_.point : MouseTool::ClientPoint{5, 5};
  int x = at.x, y = at.y;
  if (event->view) event->view->ClientToScreen(x, y);
  const unsigned command = platform::GetHost().TrackPopupMenu(ToolTesselateDlg::kPointMenu, x, y);
  // Zero means that no entry was chosen.
  if (command) window.RunCommand(command);
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolTesselate::GetInfo(MouseTool::ToolInfo* info) {
  info->id = kToolId;
  info->flags = MouseTool::kTesselateTool;
  info->name = "Tesselate Tool";
  info->tooltip = "Tesselate Tool\nTesselate Tool";
  info->statusText = "Creates a surface from a tesselation";
  return true;
}

// The caller owns the tool and hands it back through Destroy.
MouseTool::MouseToolBase* ToolTesselateFactory::Create(MouseTool::ToolCreateContext* context) {
  return new ToolTesselate(context ? context->document : nullptr);
}

bool ToolTesselateFactory::Destroy(MouseTool::MouseToolBase* tool) {
  delete tool;
  return true;
}

bool ToolTesselateFactory::GetInfo(MouseTool::ToolInfo* info) {
  // Asks a short-lived tool, so that id and texts are written down once.
  ToolTesselate temporary;
  return temporary.GetInfo(info);
}

}  // namespace Tesselation
