// Three tools that change the heights in one action each, without the brush: the flood fill
// (a click sets the region of heights within Low..High joined to the clicked sample to New
// Value), the gradient (a drag from start to end renders one of five shapes over the whole
// surface and combines it into the heights) and the paint line (a drag paints a band of a radius
// and profile along the segment). Each change is one undo step of the whole surface through the
// selection weighting. The parameters are kept for the program's run, from one use of a tool to
// the next, and shown in each tool's option pane.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog.h"
#include "tools/mouse_tool.h"
#include "tools/tool_support.h"

class SurfMap;

struct FloodFillParms {
  float high = 1.0f;
  float low = 0.0f;
  float newValue = 0.5f;
};

// Type: 0 linear, 1 radial, 2 double, 3 pyramid, 4 ramp. Blending: a FalloffMode. Operation: a
// CombineOp.
struct GradientParms {
  float low = 0.0f;
  float high = 100.0f;
  int blending = 1;
  int type = 0;
  int operation = 0;
};

// Endcaps: 0 none, 1 rounded, 2 square.
struct PaintLineParms {
  float edge = 0.0f;
  float crest = 100.0f;
  float radius = 20.0f;
  int blending = 1;
  int operation = 0;
  int endcaps = 1;
};

// The values of the program's run.
FloodFillParms& FloodFillParameters();
GradientParms& GradientParameters();
PaintLineParms& PaintLineParameters();

// Paints the line from (x1, y1) to (x2, y2) (samples) into the heights: a sample within the
// radius of the segment takes Edge + (Crest - Edge) x blend(1 - d / radius), combined by the
// operation through the selection weighting; beyond the ends the caps decide. A line whose ends
// coincide paints the disc of the radius with rounded or square caps and nothing without caps.
// A radius below 1e-10 (or not a number) paints nothing.
void PaintLineIntoSurface(SurfMap& map, float x1, float y1, float x2, float y2, const PaintLineParms& parms);

namespace uitool {

class ToolFloodFillDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 493;
  static constexpr int kHigh = 1242, kLow = 1314, kNewValue = 1341;
  FloodFillParms values{0, 0, 0};

  // A finished edit or a new choice is kept at once (when every field reads).
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }
};

class ToolGradientDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 494;
  static constexpr int kLowValue = 1304, kHighValue = 1240, kBlending = 1087, kType = 1521, kOperation = 1356;
  GradientParms values{0, 0, 0, 0, 0};

  // A finished edit or a new choice is kept at once (when every field reads).
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }
};

class ToolPaintLineDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 496;
  static constexpr int kEdge = 1304, kCrest = 1240, kRadius = 1397, kBlending = 1087, kOperation = 1356,
                       kEndcaps = 1194;
  PaintLineParms values{0, 0, 0, 0, 0, 0};

  // A finished edit or a new choice is kept at once (when every field reads).
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }
};

class ToolFloodFill : public MouseTool::MouseToolBase {
 public:
  static constexpr int kToolId = 11;
  static constexpr int kCursor = 1216, kPrecisionCursor = 1378;
  ToolFloodFill();
  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  ToolFloodFillDlg* Pane() const { return pane_.Get(); }

 private:
  PaneHolder<ToolFloodFillDlg> pane_;
};

// The press, the tracking of the end, Escape and the arrow of the two drag tools.
class ToolSegment : public MouseTool::MouseToolBase {
 public:
  static constexpr int kCursor = 1378;
  ToolSegment() { UseCursor(kCursor); }
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  // Escape while dragging drops the segment; other keys are the view's.
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool DrawOverlay(MouseTool::ToolEvent* event) override;
  bool IsDragging() const { return dragging_ != 0; }

 protected:
  MouseTool::ToolEvent start_, end_;
  int dragging_ = 0;
};

class ToolGradient : public ToolSegment {
 public:
  static constexpr int kToolId = 12;
  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;
  bool ReadOptionsBar(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  ToolGradientDlg* Pane() const { return pane_.Get(); }

 private:
  PaneHolder<ToolGradientDlg> pane_;
};

class ToolPaintLine : public ToolSegment {
 public:
  static constexpr int kToolId = 14;
  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  ToolPaintLineDlg* Pane() const { return pane_.Get(); }

 private:
  PaneHolder<ToolPaintLineDlg> pane_;
};

}  // namespace uitool
