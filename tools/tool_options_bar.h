// The tool options bar: the strip of the main frame over which the current tool lays its option
// pane. The core keeps its window text and the caption shown while it floats; the Qt bar
// subclasses it to show them. Tools reach it through ToolEvent::optionsBar.
#pragma once

#include <string>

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

 protected:
  std::string windowText_;
  std::string floatingCaption_;
  bool floating_ = false;
};
