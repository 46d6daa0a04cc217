// The selection tools: a rectangle, an ellipse, a freehand outline (lasso) and a polygon clicked
// point by point, each filled into the selection mask when it is finished, and a single row or
// column selected by a click. Shift and Ctrl choose how the new shape meets the selection (none
// replace, Shift add, Ctrl subtract, both intersect) and the cursor shows it; the outline may be
// feathered. Every change of the mask is one undo step of the selection.
//
// Outlines are kept in event coordinates and filled through the corners of the sample grid
// nearest to them (OutlineCorner), and drawn through the same corners, so what is drawn is the
// edge of what is filled at every zoom.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "tools/mouse_tool.h"
#include "tools/tool_support.h"

namespace uitool {

class ToolSelectBase;

// The options pane of the outline tools: the feather (bit 0 of the tool's option flags) and the
// style with its width and height (bit 1).
class ToolbarSelectBase : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 497;
  static constexpr int kFeather = 1205, kFeatherLabel = 1206, kStyle = 1496, kStyleLabel = 1497, kWidth = 1555,
                       kWidthLabel = 1556, kHeight = 1238, kHeightLabel = 1239;
  explicit ToolbarSelectBase(ToolSelectBase* owner = nullptr, int optionFlags = 3)
      : owner_(owner), flags_(optionFlags) {}

  float feather = 0.0f;
  int style = 0;
  int width = 1, height = 1;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }

 private:
  void EnableSize(platform::DialogState& state);

  ToolSelectBase* owner_;
  int flags_;
};

class ToolSelectBase : public MouseTool::MouseToolBase {
 public:
  enum Style : int { kNormal = 0, kFixedAspect = 1, kFixedSize = 2 };
  enum OptionFlags : int { kShowFeather = 1, kShowStyle = 2 };
  enum KeyCodes : int { kKeyEnter = 13, kKeyDelete = 46 };
  // Cursors by combine mode: replace, add, subtract, intersect, exclusive.
  static constexpr int kModeCursors[5] = {1378, 1379, 1382, 1381, 1383};

  ToolSelectBase(std::string undoLabel, int optionFlags);

  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnKeyUp(MouseTool::ToolEvent* event) override;
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool DrawOverlay(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;

  // The pane's values into the tool; false (the tool's values kept, the message shown) when a
  // field does not read or lies outside its limits.
  virtual bool ReadSelectionOptions();
  // The combine mode and its cursor from the keys held now.
  bool OnOtherKey();

  int CombineMode() const { return mode_; }
  bool IsBuilding() const { return dragState_ != 0; }
  const std::vector<SelectionPoint>& OutlineCorners(const SurfMap& map);
  float feather = 0.0f;
  int style = kNormal;
  int width = 1, height = 1;

 protected:
  bool BeginDrag(MouseTool::ToolEvent* event);
  bool DragTo(MouseTool::ToolEvent* event, bool closeOnRepeat);
  bool MoveLastPoint(MouseTool::ToolEvent* event);
  bool RemoveLastPoint(MouseTool::ToolEvent* event);
  virtual bool Cancel(MouseTool::ToolEvent* event);
  // Fills the outline into the mask; false, building on, with fewer than 2 points.
  virtual bool Commit(MouseTool::ToolEvent* event);
  // The rectangle and ellipse make their outline from their corners.
  virtual void BuildOutline() {}
  void Redraw(MouseTool::ToolEvent* event);
  // Lets the mouse go when the tool holds it.
  void ReleaseCapture(MouseTool::ToolEvent* event);

  int optionFlags_;
  int mode_ = kSelectReplace;
  float fillValue_ = 1.0f;
  int dragState_ = 0;
  bool captured_ = false;
  int cursors_[5];
  struct Point {
    double x, y;
  };
  std::vector<Point> outline_;
  MouseTool::ClientPoint lastPoint_;
  std::string undoLabel_;
  PaneHolder<ToolbarSelectBase> pane_;

 private:
  std::vector<SelectionPoint> corners_;
};

class ToolSelectRectangle : public ToolSelectBase {
 public:
  static constexpr int kToolId = 21;
  ToolSelectRectangle() : ToolSelectRectangle("Rectangle Selection") {}
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

 protected:
  explicit ToolSelectRectangle(std::string label) : ToolSelectBase(std::move(label), kShowFeather | kShowStyle) {}
  void UpdateCorner(MouseTool::ToolEvent* event);
  void BuildOutline() override;
};

class ToolSelectEllipse : public ToolSelectRectangle {
 public:
  static constexpr int kToolId = 17;
  static constexpr int kPoints = 64;
  ToolSelectEllipse() : ToolSelectRectangle("Elliptical Selection") {}
  bool GetInfo(MouseTool::ToolInfo* info) override;

 protected:
  void BuildOutline() override;
};

class ToolSelectLasso : public ToolSelectBase {
 public:
  static constexpr int kToolId = 18;
  ToolSelectLasso();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

class ToolSelectPolygon : public ToolSelectBase {
 public:
  static constexpr int kToolId = 20;
  ToolSelectPolygon();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnRButtonDown(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

class ToolSelectRow : public ToolSelectBase {
 public:
  static constexpr int kToolId = 22;
  ToolSelectRow() : ToolSelectBase("Single Row Selection", 0) {}
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

class ToolSelectColumn : public ToolSelectBase {
 public:
  static constexpr int kToolId = 16;
  ToolSelectColumn() : ToolSelectBase("Single Column Selection", 0) {}
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

}  // namespace uitool
