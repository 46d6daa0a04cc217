// The painting tools: each press of the left button starts a stroke of the current brush
// (tools/surf_brush.h), undone as one step, and each move while the button is held lays one or
// more dabs. The tools share ToolPaintbrush (the stroke, the placing of dabs along the path and
// the turning of the stamp, the brush outline, the option pane) and differ in what they set in
// the brush when they are chosen: Paint, Raise, Dig, Add Noise, Blur, Sharpen, Smudge and the
// custom tool; the clone tool also picks its source point with Ctrl+click.
//
// A stroke's undo entry keeps only the tiles its dabs touch (Undo::RegionUndoBuffer), and a brush
// without the feedback bit reads the surface as it was before the stroke from that entry. Each
// dab re-shades and redraws only the rectangle it changed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/tool_overlay.h"
#include "tools/mouse_tool.h"
#include "tools/surf_brush.h"

namespace Undo {
class RegionUndoBuffer;
}
class DocHost;

namespace uitool {

class ToolbarPaintbrush;

// One stroke: its undo entry, pushed onto the document's list when the surface has a document,
// and the heights as they were before it.
class PaintStroke : public BrushSource {
 public:
  PaintStroke();
  ~PaintStroke() override;
  PaintStroke(const PaintStroke&) = delete;
  PaintStroke& operator=(const PaintStroke&) = delete;

  // Starts a stroke on the surface (the one before it ends): marks the document modified and
  // pushes the entry labelled `label`.
  void Begin(SurfMap& surface, const std::string& label);
  void End();
  bool IsActive() const { return surface_ != nullptr; }
  // Keeps the samples of the rectangle before a dab changes them. False when the stroke can no
  // longer keep what it changes (no memory, or its entry has left the undo list or is no longer
  // the current one): the dab must then change nothing.
  bool Touch(int x0, int y0, int x1, int y1);
  // Whether the entry still records this stroke.
  bool IsRecording() const;
  // A Touch failed for want of memory.
  bool OutOfMemory() const { return failed_; }

  // The heights before the stroke (valid while recording).
  int Width() const override;
  int Height() const override;
  void ReadRow(int y, int x0, int x1, float* out) const override;

 private:
  SurfMap* surface_ = nullptr;
  DocHost* doc_ = nullptr;
  Undo::RegionUndoBuffer* entry_ = nullptr;
  std::unique_ptr<Undo::RegionUndoBuffer> own_;  // without a document, or with undo switched off
  bool failed_ = false;
};

class ToolPaintbrush : public MouseTool::MouseToolBase {
 public:
  static constexpr int kCursor = 1363;
  static constexpr int kPrecisionCursor = 1378;
  static constexpr int kHistory = 16;
  // The option pane's caption on the bar, and its own title.
  static constexpr const char* kBarCaption = "Paintbrush Options";
  static constexpr const char* kPaneTitle = "Painting Tool Settings";

  ToolPaintbrush();
  ~ToolPaintbrush() override;

  bool Activate(MouseTool::ToolEvent* event) override;
  bool Deactivate(MouseTool::ToolEvent* event) override;
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnMouseMove(MouseTool::ToolEvent* event) override;
  bool DrawOverlay(MouseTool::ToolEvent* event) override;
  bool UpdateOptionsBar(MouseTool::ToolEvent* event, int reason) override;
  // One step of the stroke at the event.
  virtual bool Dab(MouseTool::ToolEvent* event);

  // The pane's width, height, value, operation and auto-rotate into the current brush. True
  // without a pane; false (the brush unchanged) when a field of the pane does not read.
  bool ReadOptionsIntoBrush();

  int StrokeState() const { return strokeState_; }
  ToolbarPaintbrush* Pane() const { return pane_.get(); }
  // The direction of the recent movement (radians, counter-clockwise from east) with the brush's
  // auto-rotate, else 0.
  double StrokeAngle() const;
  // The brush's outline centred on sample (x, y) in the view's client pixels: an ellipse of 129
  // points for a round procedural brush, else the stamp's rectangle turned with it (5 points),
  // every point held to the surface and to the client area.
  std::vector<OverlayPoint> Outline(const SurfMap& map, const ToolView& view, double x, double y) const;

 protected:
  // The source of a dab: the surface itself with the feedback bit, else the surface as it was
  // before the stroke.
  const BrushSource* SourceFor(SurfMap& surface, SurfaceSource& live) const;
  // One dab at (x, y) reading the source at (sx, sy), its rectangle kept for undo first. False
  // when nothing could be painted.
  bool PaintDab(SurfMap& surface, double x, double y, const BrushSource* source, double sx, double sy,
                double angle);
  // Keeps for undo the area a dab's redraw re-shades around (x, y); false (after the warning) when
  // the stroke can keep nothing more.
  bool KeepRefreshArea(int x, int y, int rx, int ry);
  void Warn();
  // Presses on a stroke: undo entry, press state, capture.
  void StartStroke(MouseTool::ToolEvent* event, const std::string& label);
  void StopStroke(MouseTool::ToolEvent* event);

  int strokeState_ = 0;
  MouseTool::ToolEvent current_{};
  std::array<MouseTool::ToolEvent, kHistory> history_{};
  std::unique_ptr<ToolbarPaintbrush> pane_;
  ToolOptionsBar* bar_ = nullptr;
  MouseTool::ToolEvent lastDab_{};
  PaintStroke stroke_;
  // The brush's revision the pane last showed or set.
  unsigned paneRevision_ = 0;
  bool captured_ = false;
  bool warned_ = false;  // the stroke's "cannot keep for undo" message was shown
};

// Paint a given value (Lerp towards the brush's value, the surface before the stroke as source).
class ToolSet : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 31;
  ToolSet();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Lift the surface (Add, feedback).
class ToolRaise : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 32;
  ToolRaise();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Dig (Subtract, feedback).
class ToolLower : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 34;
  ToolLower();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Add Gaussian noise.
class ToolNoise : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 33;
  ToolNoise();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Smooth with a 3 x 3 box kernel.
class ToolBlur : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 37;
  ToolBlur();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Sharpen with a 3 x 3 high-pass kernel.
class ToolSharpen : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 30;
  ToolSharpen();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Smudge: paint picked up at the press and carried along.
class ToolSmudge : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 38;
  ToolSmudge();
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// The brush as the settings dialog left it.
class ToolCustom : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 36;
  ToolCustom() = default;
  bool GetInfo(MouseTool::ToolInfo* info) override;
};

// Copies one part of the surface onto another: Ctrl+click picks the source point, and a stroke
// starting at a point paints the samples that lie as far from the source point as the stroke's
// samples from its start.
class ToolClonebrush : public ToolPaintbrush {
 public:
  static constexpr int kToolId = 10;
  static constexpr int kNormalCursor = 1112;
  static constexpr int kPickCursor = 1113;
  // Clone states (the stroke state).
  enum State : int { kReady = 0, kPainting = 1, kNoSource = 2, kPicking = 3, kPicked = 4 };
  static constexpr const char* kNoSourceMessage = "Please select a source point (CTRL + click)";

  ToolClonebrush();
  bool OnLButtonDown(MouseTool::ToolEvent* event) override;
  bool OnLButtonUp(MouseTool::ToolEvent* event) override;
  bool OnKeyUp(MouseTool::ToolEvent* event) override;
  bool OnKeyDown(MouseTool::ToolEvent* event) override;
  bool GetInfo(MouseTool::ToolInfo* info) override;
  bool Dab(MouseTool::ToolEvent* event) override;

  double SourceX() const { return sourceX_; }
  double SourceY() const { return sourceY_; }

 private:
  double sourceX_ = 0, sourceY_ = 0;
  double startX_ = 0, startY_ = 0;
};

}  // namespace uitool
