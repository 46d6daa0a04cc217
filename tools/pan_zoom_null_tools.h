// The three tools that change nothing in the document: the no-action tool (the frame's fallback
// and toggle-off tool), the pan tool (drag to scroll the view) and the zoom tool (click doubles the
// zoom, Shift+click halves it, without re-centring).
#pragma once

#include "tools/mouse_tool.h"

namespace uitool {

class ToolNull : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 1;
  ToolNull();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

class ToolPan : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 15;
  static constexpr int kDragCursor = 1233;
  static constexpr int kIdleCursor = 1234;
  ToolPan();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  bool IsDragging() const { return dragging_ != 0; }

 private:
  int dragCursor_ = kDragCursor;
  int idleCursor_ = kIdleCursor;
  MouseTool::ClientPoint pressPoint_;
  int pressScrollX_ = 0, pressScrollY_ = 0;
  int dragging_ = 0;
};

class ToolZoom : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 24;
  static constexpr int kZoomInCursor = 1319;
  static constexpr int kZoomOutCursor = 1318;
  ToolZoom();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnKeyUp(MouseTool::ToolEvent* event) override;
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;

 private:
  int zoomInCursor_ = kZoomInCursor;
  int zoomOutCursor_ = kZoomOutCursor;
  int unused_ = 0;
  double pressX_ = 0, pressY_ = 0;
  double secondX_ = 0, secondY_ = 0;
  int pressed_ = 0;
};

}  // namespace uitool
