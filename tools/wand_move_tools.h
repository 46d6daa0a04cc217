// Two more selection tools that build no outline: the magic wand selects the region of heights
// within a tolerance of the clicked one that is joined to the clicked sample (Shift and Ctrl
// combine it with the selection as for the outline tools), and the move tool drags the selection
// or nudges it with the arrow keys. Each change of the mask is one undo step of the selection.
#pragma once

#include "core/selection.h"
#include "platform/dialog.h"
#include "tools/selection_tools.h"

namespace uitool {

class ToolSelectWand;

class ToolbarSelectWand : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 498;
  static constexpr int kFeather = 1205, kTolerance = 1518;
  explicit ToolbarSelectWand(ToolSelectWand* owner = nullptr) : owner_(owner) {}
  float feather = 0.0f;
  float tolerance = 0.0f;

  // A finished edit reaches the tool at once.
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }

 private:
  ToolSelectWand* owner_;
};

class ToolSelectWand : public ToolSelectBase {
 public:
  static constexpr int kToolId = 23;
  // The tolerance is kept in the profile in thousandths of a height unit.
  static constexpr const char* kSection = "Wand";
  static constexpr const char* kKey = "Tolerance";

  ToolSelectWand();
  ~ToolSelectWand() override;
  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnLButtonDown(MouseTool::ToolEvent*) override { return true; }
  bool OnMouseMove(MouseTool::ToolEvent*) override { return true; }
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;
  bool ReadSelectionOptions() override;
  bool GetInfo(MouseTool::ToolInfo* info) override;

  float tolerance = 1.0f;

 private:
  PaneHolder<ToolbarSelectWand> wandPane_;
};

// The wand's selection of the map's mask for a click at (x, y) (event coordinates): the region of
// heights within `tolerance` of the height there, combined by `mode`, then feathered.
void SelectWandRegion(SurfMap& map, double x, double y, float tolerance, int mode, float feather);

class ToolSelectMove : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 19;
  static constexpr int kIdleCursor = 1460, kDragCursor = 1459;
  enum KeyCodes : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

  ToolSelectMove();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool OnKeyUp(MouseTool::ToolEvent*) override { return true; }
  bool GetInfo(MouseTool::ToolInfo* info) override;
  bool IsDragging() const { return dragState_ != 0; }

 private:
  // The mask from the saved copy moved by dx samples east and dy rows south.
  void ShiftMask(SurfMap& map, int dx, int dy) const;
  // The pointer's travel since the press in samples at the view's zoom.
  void Offset(const MouseTool::ToolEvent& event, int& dx, int& dy) const;

  int dragState_ = 0;
  MouseTool::ToolEvent origin_;
  Selection saved_;
};

}  // namespace uitool
