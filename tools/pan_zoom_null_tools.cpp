/*
 * Handles the mouse and keys for three tools that act on the view or on nothing. Panning records
 * the pointer and scroll position at the press and derives every later scroll position from that
 * pair until the release. Zooming happens on the button's release, while the Shift key events only
 * switch the cursor. Both tools accept events without a view and then just keep their own state.
 */
#include "tools/pan_zoom_null_tools.h"

#include "core/tool_view.h"

namespace uitool {
namespace {

void Describe(MouseTool::ToolInfo* info, int id, const char* name, const char* tooltip, const char* status) {
  info->id = id;
  info->flags = 0;
  info->name = name;
  info->tooltip = tooltip;
  info->statusText = status;
}

}  // namespace

ToolNull::ToolNull() { UseCursor(MouseTool::kArrowCursor); }

bool ToolNull::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "No-Action Tool", "No Action\nNo Action", "No Action is performed when this tool is selected");
  return true;
}

ToolPan::ToolPan() { UseCursor(idleCursor_); }

bool ToolPan::OnLButtonDown(MouseTool::ToolEvent* event) {
  UseCursor(dragCursor_);
  dragging_ = 1;
  pressPoint_ = event->point;
  if (event->view) {
    event->view->GetScrollPosition(pressScrollX_, pressScrollY_);
    event->view->CaptureMouse();
  }
  return true;
}

bool ToolPan::OnMouseMove(MouseTool::ToolEvent* event) {
  if (!dragging_) return false;
  // The offset is taken from the press, not from the previous move, so rounding or a skipped move
  // cannot add up. Pressed at x = 100 with scroll 50, a move to x = 80 scrolls to 50 + 100 - 80 =
  // 70.
  if (event->view)
    event->view->ScrollToPosition(pressScrollX_ + pressPoint_.x - event->point.x,
                                  pressScrollY_ + pressPoint_.y - event->point.y);
  return true;
}

bool ToolPan::OnLButtonUp(MouseTool::ToolEvent* event) {
  UseCursor(idleCursor_);
  dragging_ = 0;
  if (event->view) event->view->ReleaseMouse();
  return true;
}

bool ToolPan::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Pan Tool", "Pan\nPan", "Move the displayed center of the window on the map");
  return true;
}

ToolZoom::ToolZoom() { UseCursor(zoomInCursor_); }

bool ToolZoom::OnLButtonDown(MouseTool::ToolEvent* event) {
  pressed_ = 1;
  pressX_ = secondX_ = event->x;
  pressY_ = secondY_ = event->y;
  return true;
}

bool ToolZoom::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (ToolView* view = event->view) {
    // The Shift flag of the release event decides the direction, whatever cursor is showing: from
    // zoom 2 a plain click asks for 4 and a Shift+click for 1.
    double z = view->GetZoom();
    z = (event->flags & MouseTool::kShift) ? z * 0.5 : z * 2.0;
    // SetZoom keeps the zoom inside 1/16..16 and retitles the frame.
    view->SetZoom(z);
    view->RedrawAll();
  }
  pressed_ = 0;
  return true;
}

bool ToolZoom::OnKeyDown(MouseTool::ToolEvent* event) {
  if (event->key != MouseTool::kKeyShift) return false;
  UseCursor(zoomOutCursor_);
  return true;
}

bool ToolZoom::OnKeyUp(MouseTool::ToolEvent* event) {
  if (event->key != MouseTool::kKeyShift) return false;
  UseCursor(zoomInCursor_);
  return true;
}

bool ToolZoom::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Zoom Tool", "Zoom\nZoom", "Change the zoom factor for the displayed map area");
  return true;
}

}  // namespace uitool
