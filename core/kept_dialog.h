// The values a command's dialog keeps from one run to the next, until the program exits.
//
// Every command with a dialog holds one (a function-static or a member of its command's record),
// made with the dialog's first values. Ask() fills a dialog from the kept values, runs it, and
// only on OK writes its values back and returns it; after Cancel the kept values stay as they
// were and nothing is returned. Where a run adds something the kept values must not hold (the
// surface a dialog previews on), Fill() gives the filled dialog and Run(dialog) runs it.
//
// A dialog made anew for each run (around the run's surface or model) whose values are one record
// member of it keeps that record the same way: AskKeptRecord(dialog, &Dialog::values, kept).
//
// An `adjust` step may clamp or convert the confirmed values before they are kept (a value held
// as a float, a size held inside its range); when it answers false the values are refused: nothing
// is kept and the run counts as cancelled.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/dialog.h"

namespace core {

template <typename Dialog>
class KeptDialog {
 public:
  template <typename... Args>
    requires std::is_constructible_v<Dialog, Args&&...>
  explicit KeptDialog(Args&&... initial) : kept_(std::forward<Args>(initial)...) {}

  Dialog Fill() const { return kept_; }

  bool Run(Dialog& dialog) {
    return Run(dialog, [](Dialog&) {});
  }
  template <typename Adjust>
  bool Run(Dialog& dialog, Adjust&& adjust) {
    if (dialog.DoModal() != platform::IDOK) return false;
    if constexpr (std::is_same_v<std::invoke_result_t<Adjust&, Dialog&>, bool>) {
      if (!adjust(dialog)) return false;
    } else {
      adjust(dialog);
    }
    kept_ = dialog;
    return true;
  }

  std::optional<Dialog> Ask() {
    return Ask([](Dialog&) {});
  }
  template <typename Adjust>
  std::optional<Dialog> Ask(Adjust&& adjust) {
    std::optional<Dialog> dialog(std::in_place, kept_);
    if (!Run(*dialog, std::forward<Adjust>(adjust))) dialog.reset();
    return dialog;
  }

  // The kept values themselves.
  Dialog& Values() { return kept_; }
  const Dialog& Values() const { return kept_; }

 private:
  Dialog kept_;
};

// Fills dialog.*member from `kept`, runs the dialog and writes the record back only on OK; true
// on OK.
template <typename Dialog, typename Record>
bool AskKeptRecord(Dialog& dialog, Record Dialog::*member, Record& kept) {
  dialog.*member = kept;
  if (dialog.DoModal() != platform::IDOK) return false;
  kept = dialog.*member;
  return true;
}

}  // namespace core
