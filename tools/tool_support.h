// What the tools that change the document in one action share: the road of that change and the
// sample under the pointer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/selection.h"
#include "core/surface_command.h"
#include "tools/mouse_tool.h"
#include "tools/tool_options_bar.h"

namespace uitool {

// The event's surface changed through the surface-change road: with the document that owns the
// surface, one undo step of `options.undoKind` (the document marked modified), the whole surface
// put back after a cancel, a failure or an exception, then the range, texture and views as the
// options ask. Without a document the change runs on the surface as it stands, with no undo step,
// and only the event's view is redrawn. The change's result (-1 without a surface).
int RunToolChange(MouseTool::ToolEvent* event, const std::string& label, const std::function<int(SurfMap&)>& change,
                  const SurfaceChangeOptions& options = {});

// Fills the tool's description: id, flags, name, tooltip and status text.
void DescribeTool(MouseTool::ToolInfo* info, int id, int flags, const char* name, const char* tooltip,
                  const char* status);

// The options of a change of the selection only: no range or texture to recompute.
SurfaceChangeOptions SelectionChange();

// The sample whose pixel lies under the pointer at any zoom: the view shows client row cy as
// sample row H - 1 - floor((scroll + cy) / zoom), and the event's y is H - 1 - (scroll + cy) /
// zoom, so the row is found from the distance below the top edge, not by truncating y.
SelectionPoint PointerSample(const MouseTool::ToolEvent& event, int height);

// The corner of the sample grid nearest to a point in event coordinates, clamped to 0..width and
// 0..height: polygon fills take corners (x, y) as the lower left corner of sample (x, y), and an
// event at a pixel's top left corner lies one row below the corner there.
SelectionPoint OutlineCorner(double x, double y, int width, int height);

// A tool's option pane, laid over the event's options bar from the tool's Activate to its
// Deactivate (or its destruction).
template <typename Pane>
class PaneHolder {
 public:
  PaneHolder() = default;
  PaneHolder(const PaneHolder&) = delete;
  PaneHolder& operator=(const PaneHolder&) = delete;
  ~PaneHolder() { Close(); }

  // A new pane made by `make` over the bar with the bar's caption; nothing without a bar.
  template <typename Make>
  void Open(MouseTool::ToolEvent* event, const std::string& caption, Make&& make) {
    Close();
    bar_ = event ? event->optionsBar : nullptr;
    if (!bar_) return;
    pane_ = make();
    bar_->SetPane(pane_.get());
    bar_->SetCaption(caption);
  }
  void Open(MouseTool::ToolEvent* event, const std::string& caption) {
    Open(event, caption, [] { return std::make_unique<Pane>(); });
  }
  void Close() {
    if (bar_ && pane_ && bar_->Pane() == pane_.get()) bar_->SetPane(nullptr);
    pane_.reset();
    bar_ = nullptr;
  }
  Pane* Get() const { return pane_.get(); }
  // The pane's fields shown in its controls.
  void Load() {
    if (bar_ && pane_) bar_->LoadPane();
  }
  // The controls read back into the pane's fields; false (the reason in `message`) when one does
  // not read. True without a pane.
  bool Read(std::string* message = nullptr) { return !bar_ || !pane_ || bar_->ReadPane(message); }

 private:
  ToolOptionsBar* bar_ = nullptr;
  std::unique_ptr<Pane> pane_;
};

}  // namespace uitool
