// The mouse-tool framework: the one interchangeable object that receives everything the user does
// with the mouse and keyboard on the view.
//
// The view fills one ToolEvent per input event (positions in samples, x from the west edge, y in
// rows counted from the bottom row, i.e. row 0 is the south edge; degrees; the client pixel with y
// downwards) and calls the matching operation of the current tool, which the main frame owns and
// switches by id through the MouseToolManager (tool_manager.h). Tools override only what they need
// and describe themselves through GetInfo.
//
// Cursors are resource ids (kArrowCursor for the system arrow); a tool applies its cursor through
// the process-wide cursor sink that the shell installs (SetCursorSink).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class SurfMap;
class ToolView;
class DocHost;
class ToolOptionsBar;

namespace MouseTool {

// Key and button bits of a mouse event's flags.
enum EventFlags : uint32_t {
  kLeftButton = 1,
  kRightButton = 2,
  kShift = 4,
  kCtrl = 8,
  kMiddleButton = 16,
};

// Virtual-key codes the tools test.
enum KeyCode : int { kKeyShift = 16, kKeyCtrl = 17, kKeyEscape = 27 };

// The system arrow cursor.
inline constexpr int kArrowCursor = 32512;

struct ClientPoint {
  int x = 0;
  int y = 0;
};

struct ToolEvent {
  uint32_t flags = 0;
  double x = 0;          // samples from the west edge
  double y = 0;          // samples from the bottom row
  double longitude = 0;  // degrees
  double latitude = 0;
  ClientPoint point;     // client pixel, y downwards
  int key = 0;           // key events: virtual-key (or character) code
  int repeat = 0;        // key events: repeat count
  uint8_t flagByte1 = 0;  // always cleared by the view
  uint8_t flagByte2 = 0;
  ToolOptionsBar* optionsBar = nullptr;
  SurfMap* map = nullptr;
  ToolView* view = nullptr;
};

// Bits of ToolInfo::flags.
enum ToolFlags : int {
  kBrushSize = 1,
  kBrushShape = 2,
  kBrushOption = 4,
  kSelectionTool = 8,
  kTesselateTool = 16,
};

struct ToolInfo {
  int id = 0;
  int flags = 0;
  std::string name;
  std::string tooltip;     // "Pan\nPan"
  std::string statusText;  // shown in the status bar while the tool is current
  std::string text4;       // unused by every tool
  void* image = nullptr;
  void* image2 = nullptr;
  std::string text5;
};

struct ToolCreateContext {
  ToolView* view = nullptr;
  DocHost* document = nullptr;
};

// Applies a cursor by resource id (the shell installs the sink; without one nothing happens).
void SetCursorSink(std::function<void(int cursorId)> sink);
void ApplyCursor(int cursorId);

class MouseToolBase {
 public:
  MouseToolBase() = default;
  virtual ~MouseToolBase() = default;
  MouseToolBase(const MouseToolBase&) = delete;
  MouseToolBase& operator=(const MouseToolBase&) = delete;

  virtual bool Activate(ToolEvent* event) { return true; }
  virtual bool Deactivate(ToolEvent* event) { return true; }
  virtual bool Spare1() { return true; }
  virtual bool Spare2() { return true; }
  // Shows the tool's current cursor; false lets the view apply its default cursor.
  virtual bool OnSetCursor();
  virtual bool OnLButtonDown(ToolEvent* event) { return false; }
  virtual bool OnLButtonUp(ToolEvent* event) { return false; }
  virtual bool OnRButtonDown(ToolEvent* event) { return false; }
  virtual bool OnRButtonUp(ToolEvent* event) { return false; }
  virtual bool OnMButtonDown(ToolEvent* event) { return false; }
  virtual bool OnMButtonUp(ToolEvent* event) { return false; }
  virtual bool OnMouseMove(ToolEvent* event) { return false; }
  // Key operations: false lets the view run its default key handling.
  virtual bool OnKeyUp(ToolEvent* event) { return false; }
  virtual bool OnKeyDown(ToolEvent* event) { return false; }
  virtual bool OnChar(ToolEvent* event) { return false; }
  virtual bool OnMouseWheel(ToolEvent* event) { return false; }
  // Called on every paint after the surface image, with a copy of the last event.
  virtual bool DrawOverlay(ToolEvent* event) { return false; }
  // True suppresses the view's own context menu. `window` is the window of the request.
  virtual bool OnContextMenu(ToolEvent* event, void* window) { return false; }
  virtual bool UpdateOptionsBar(ToolEvent* event, int reason) { return true; }
  virtual bool ReadOptionsBar(ToolEvent* event) { return true; }
  virtual bool GetInfo(ToolInfo* info) = 0;
  std::string GetName() const { return name_; }
  int GetUserValue() const { return userValue_; }

  int CurrentCursor() const { return cursor_; }

 protected:
  // Makes the cursor current and applies it.
  void UseCursor(int cursorId) {
    cursor_ = cursorId;
    OnSetCursor();
  }

  std::string name_;
  int cursor_ = kArrowCursor;
  int userValue_ = 0;
};

class MouseToolFactory {
 public:
  virtual ~MouseToolFactory() = default;
  // A new tool owned by the caller, or null.
  virtual MouseToolBase* Create(ToolCreateContext* context) = 0;
  virtual bool Destroy(MouseToolBase* tool) = 0;
  virtual int GetId() const = 0;
  virtual bool GetInfo(ToolInfo* info) = 0;
};

template <typename Tool>
class MouseToolSimpleFactory : public MouseToolFactory {
 public:
  MouseToolBase* Create(ToolCreateContext*) override { return new Tool(); }
  bool Destroy(MouseToolBase* tool) override {
    delete tool;
    return true;
  }
  int GetId() const override { return Tool::kToolId; }
  bool GetInfo(ToolInfo* info) override {
    Tool temporary;
    return temporary.GetInfo(info);
  }
};

}  // namespace MouseTool
