// The tesselation tool: sketches the tool window's tesselation over the map. Dragging with the
// left button on empty ground draws a stroke of points (Ctrl: at the surface's heights), Shift
// with a click inserts a point into the stroke of the first selected list row, dragging a point
// changes its height (moving right raises it) or, with Shift, moves it; Delete or D, G, L and S
// run the window's commands, and the context menu over a point offers them (menu 508).
//
// Distances are measured in cells, the smaller of the surface's longitude and latitude spacing.
// The menu opens on the view's context-menu request only (the right button's press leads to one).
#pragma once

#include "mesh/delaunay.h"
#include "tools/mouse_tool.h"

class DocHost;

namespace Tesselation {

class ToolTesselateDlg;

class ToolTesselate : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 25;
  static constexpr int kCursor = 104;
  enum DragMode : int { kNone = 0, kStroke = 1, kHeight = 2, kMove = 3 };

  // The document whose surface the window works on (may be null).
  explicit ToolTesselate(DocHost* document = nullptr);

  bool Activate(MouseTool::ToolEvent* event) override;
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool DrawOverlay(MouseTool::ToolEvent* event) override;
  bool OnContextMenu(MouseTool::ToolEvent* event, void* window) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;

  int DragMode() const { return dragMode_; }
  // The smaller of the surface's two sample spacings, in degrees (0 without a surface).
  static double Cell(const SurfMap* surface);

 private:
  // The point within `cells` cells of the event selected in the tesselation; its index or -1.
  int SelectNear(const MouseTool::ToolEvent& event, double cells);
  double NewPointHeight(const MouseTool::ToolEvent& event) const;

  int dragMode_ = kNone;
  MouseTool::ToolEvent lastEvent_;
  bool hasLastEvent_ = false;
  MouseTool::ToolEvent dragStart_;
  int draggedStroke_ = -1, draggedOrder_ = -1;
  TessPoint draggedPoint_;
  DocHost* document_;
};

// The tool's factory: the tool learns the document of the view it works in.
class ToolTesselateFactory : public MouseTool::MouseToolFactory {
 public:
  MouseTool::MouseToolBase* Create(MouseTool::ToolCreateContext* context) override;
  bool Destroy(MouseTool::MouseToolBase* tool) override;
  int GetId() const override { return ToolTesselate::kToolId; }
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

}  // namespace Tesselation
