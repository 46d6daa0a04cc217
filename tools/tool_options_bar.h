// The tool options bar: the strip of the main frame over which the current tool lays its option
// pane. The core keeps its window text and the caption shown while it floats; the Qt bar
// subclasses it to show them. Tools reach it through ToolEvent::optionsBar.
//
// A tool's option pane is a dialog of field rows (a platform::FieldDialog with its template id),
// set on the bar from the tool's Activate to its Deactivate: every tool's pane is data. The bar
// keeps the live values of the pane's controls, loaded from the pane's fields when it is set and
// whenever the tool changes them (LoadPane); every change of a control reaches the pane's
// OnControlChanged (ControlChanged), which reads the values back into the tool (ReadPane).
// Whoever shows the bar draws the pane from these values (the Qt bar lays the controls out in a
// row and redraws them on PaneChanged), and ferrow-batch's `option` step sets them by label.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog.h"

class ToolOptionsBar {
 public:
  virtual ~ToolOptionsBar() = default;
  virtual void SetWindowText(const std::string& text) { windowText_ = text; }
  // The caption of the floating frame while the bar floats, else the bar's own window text.
  virtual void SetCaption(const std::string& text) {
    if (floating_) floatingCaption_ = text;
    else windowText_ = text;
  }
  const std::string& WindowText() const { return windowText_; }
  const std::string& FloatingCaption() const { return floatingCaption_; }
  bool IsFloating() const { return floating_; }
  void SetFloating(bool floating) { floating_ = floating; }

  // Lays a pane over the bar (not owned; null removes the pane): its controls' values are loaded
  // from its fields and its OnInitDialog runs.
  virtual void SetPane(platform::Dialog* pane) {
    pane_ = pane;
    paneState_.reset();
    if (!pane_) return;
    paneState_ = std::make_unique<platform::DialogState>(pane_->Template());
    platform::DataExchange load(*paneState_, false);
    pane_->DoDataExchange(load);
    pane_->OnInitDialog(*paneState_);
  }
  platform::Dialog* Pane() const { return pane_; }
  // The live values of the pane's controls; null without a pane.
  platform::DialogState* PaneState() const { return paneState_.get(); }

  // The pane's fields into its controls (the tool changed them), then PaneChanged.
  void LoadPane() {
    if (!pane_) return;
    platform::DataExchange load(*paneState_, false);
    pane_->DoDataExchange(load);
    PaneChanged();
  }
  // The controls read back into the pane's fields. True without a pane; false when a control does
  // not read (its message in `message` when given; the fields after it keep their values).
  bool ReadPane(std::string* message = nullptr) {
    if (!pane_) return true;
    platform::DataExchange read(*paneState_, true);
    pane_->DoDataExchange(read);
    if (read.Failed() && message) *message = read.Message();
    return !read.Failed();
  }
  // A control of the pane changed (by the user, or by a script): the pane's OnControlChanged,
  // then PaneChanged.
  void ControlChanged(int id) {
    if (!pane_) return;
    pane_->OnControlChanged(id, *paneState_);
    PaneChanged();
  }
  // The controls' values changed behind whoever draws them; the Qt bar shows them again.
  virtual void PaneChanged() {}

 protected:
  std::string windowText_;
  std::string floatingCaption_;
  bool floating_ = false;
  platform::Dialog* pane_ = nullptr;
  std::unique_ptr<platform::DialogState> paneState_;
};
