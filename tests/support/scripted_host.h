// A Host for tests: every question is answered from a queue the test fills beforehand, and
// everything the program shows (message boxes, dialogs, progress windows, help pages, the wait
// cursor, the busy state) is recorded for the test to inspect.
//
// Dialogs are driven through their data description: RunDialog builds the DialogState from the
// dialog's template, loads it through DoDataExchange, calls OnInitDialog, applies one answer
// group (control values by id or by label), calls OnControlChanged for each control it changed,
// then presses OK or Cancel. An exception from the dialog ends it (recorded) and goes on to the
// caller. A refused OK records the refusal's message as a message box and, when the next queued
// group is for the same dialog, applies that group and presses again; otherwise the dialog ends
// with IDCANCEL. An empty queue cancels the dialog and records it as unanswered.
//
// ScriptedHost is single-threaded, like the user-interface thread it stands for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/host.h"

namespace platform {

// One visit to a dialog: the controls to set, in order, then OK or Cancel.
// A key is a control id in decimal ("1535"; the control itself, statics included) or a label
// ("sigma:", "&Width" - matched as DialogTemplate::FindByLabel does, also against the current
// text of static labels; a static label stands for the control that follows it). Values: edits
// take the text; checks "0" or "1"; combos and lists an item text or a zero-based index (an
// editable combo the text as typed); radios "1" on the button to check; sliders the position;
// push buttons are pressed whatever the value (the Help button asks help for the dialog's
// HelpId(), the Preview button runs Dialog::Preview with the values set so far and records a
// refusal's text as a message box). A Custom control takes its text, or the mouse and keys as the
// user would give them: "move X Y", "press X Y", "release X Y", "click X Y" (the left button),
// "right X Y" (the right button pressed and released there, after a move) and "key K" (a
// virtual-key number or a letter); a trailing "shift" holds Shift meanwhile.
struct DialogAnswer {
  DialogAnswer() = default;
  explicit DialogAnswer(int id, std::vector<std::pair<std::string, std::string>> v = {}, bool pressOk = true)
      : dialogId(id), values(std::move(v)), ok(pressOk) {}

  int dialogId = 0;  // the template id this group is for; 0 matches any dialog
  std::vector<std::pair<std::string, std::string>> values;
  bool ok = true;

  DialogAnswer& Set(std::string key, std::string value) {
    values.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // Presses the dialog's Preview button at this point of the answers.
  DialogAnswer& Preview() { return Set(std::to_string(kPreviewButtonId), ""); }
};

struct PopupRecord {
  unsigned menuId = 0;
  int x = 0, y = 0;
  unsigned chosen = 0;  // 0: dismissed
};

struct MessageRecord {
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  std::string caption;
  int result = IDOK;
};

struct DialogRecord {
  int templateId = 0;
  std::string caption;
  bool answered = false;
  int result = IDCANCEL;
  int refusals = 0;           // OK presses the dialog refused
  int previews = 0;           // Preview presses whose fields read
  bool thrown = false;        // an exception left the dialog (it ended, the exception went on)
  DialogState finalState;     // the controls as they were when the dialog ended
  explicit DialogRecord(const DialogTemplate& t) : templateId(t.id), caption(t.caption), finalState(t) {}
};

// Everything the progress windows showed. Kept by the host, so it outlives the windows.
struct ProgressLog {
  int created = 0;
  int destroyed = 0;
  std::vector<std::string> texts;          // every SetText
  std::vector<int> positions;              // every SetPos
  std::vector<std::string> percentTexts;   // every SetPercentText
  std::vector<WindowPlacement> placementsSet;  // every SetPlacement
};

class ScriptedHost : public Host {
 public:
  // The place a progress window opens at when nobody sets its placement.
  static constexpr WindowPlacement kDefaultPlacement{100, 100, 375, 128, true};

  ScriptedHost();
  ~ScriptedHost() override;

  // ---- answers ----
  void QueueDialog(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }
  void QueueDialogCancel(int dialogId = 0) { dialogAnswers_.push_back(DialogAnswer(dialogId, {}, false)); }
  // Takes back the oldest answer group not used yet.
  void DropDialogAnswer() {
    if (!dialogAnswers_.empty()) dialogAnswers_.pop_front();
  }
  void QueueMessageAnswer(int result) { messageAnswers_.push_back(result); }
  // Forgets the question answers not used yet.
  void ClearMessageAnswers() { messageAnswers_.clear(); }
  void QueueFile(FileDialogResult result) { fileAnswers_.push_back(std::move(result)); }
  void QueueFile(std::string path, int filterIndex = 1);
  void QueueFileCancel() { fileAnswers_.push_back(FileDialogResult{}); }
  void QueueFolder(std::optional<std::string> folder) { folderAnswers_.push_back(std::move(folder)); }
  void QueueColour(std::optional<uint32_t> colour) { colourAnswers_.push_back(colour); }
  // The next popup menu's choice: a command id in decimal, a text the resolver turns into an id,
  // or "" to dismiss it. A popup without a queued choice is dismissed.
  void QueuePopup(std::string choice) { popupAnswers_.push_back(std::move(choice)); }
  // Turns a popup choice's text into the command of that text in the menu (0: none has it).
  void SetPopupResolver(std::function<unsigned(unsigned menuId, const std::string& text)> resolver) {
    popupResolver_ = std::move(resolver);
  }
  size_t PendingPopups() const { return popupAnswers_.size(); }
  void ClearPopups() { popupAnswers_.clear(); }
  // Events for PumpOne, in order. A Dispatched event runs its callback (if any) when pumped. A
  // Quit stays requested once pumped: every later PumpOne answers Quit until ClearQuit.
  void QueueEvent(PumpResult kind, std::function<void()> onDispatch = {});
  void QueueEscape() { QueueEvent(PumpResult::Escape); }
  void QueueQuit() { QueueEvent(PumpResult::Quit); }

  // ---- settings of the simulated desktop ----
  void SetShift(bool down) { shift_ = down; }
  void SetCtrl(bool down) { ctrl_ = down; }
  void SetAlt(bool down) { alt_ = down; }
  void SetProgressCreationFails(bool fails) { progressFails_ = fails; }
  void SetHelpPageResult(bool opened) { helpResult_ = opened; }
  void ClearQuit() { quitRequested_ = false; }

  // ---- what was shown ----
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  std::vector<std::string> MessageTexts() const;
  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  // Dialogs shown with no answer queued: (template id, caption).
  const std::vector<std::pair<int, std::string>>& UnansweredDialogs() const { return unanswered_; }
  // Answers that could not be applied (unknown control, disabled control, bad value, a group
  // queued for another dialog). A test that drives dialogs expects this to stay empty.
  const std::vector<std::string>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<PopupRecord>& Popups() const { return popups_; }
  const std::vector<std::string>& FolderTitles() const { return folderTitles_; }
  const std::vector<std::string>& HelpPages() const { return helpPages_; }
  // Help ids asked through a dialog's Help button.
  const std::vector<int>& DialogHelpRequests() const { return dialogHelp_; }
  const ProgressLog& Progress() const { return progress_; }
  size_t PendingDialogAnswers() const { return dialogAnswers_.size(); }
  size_t PendingEvents() const { return events_.size(); }

  bool Busy() const { return busy_; }
  const std::vector<bool>& BusyCalls() const { return busyCalls_; }
  int PumpCalls() const { return pumpCalls_; }
  int PumpsWhileNotBusy() const { return pumpsNotBusy_; }
  bool QuitRequested() const { return quitRequested_; }
  int WaitCursorDepth() const { return waitDepth_; }
  int WaitCursorShows() const { return waitShows_; }

  // Sets the controls of a dialog that is not run modally (a mouse tool's option pane) as an
  // answer group would, OK and Cancel aside; what cannot be applied goes to Errors().
  void ApplyAnswer(const DialogAnswer& answer, Dialog& dialog, DialogState& state) { Apply(answer, dialog, state); }

  // ---- the live progress window (as the user would handle it) ----
  bool HasProgressWindow() const { return liveWindow_ != nullptr; }
  // Presses its Cancel button; false when no window is shown.
  bool PressProgressCancel();
  // Moves it; false when no window is shown.
  bool MoveProgressWindow(const WindowPlacement& placement);
  // Presses Cancel when the bar takes its n-th position from now on (counting the 0 every
  // window opens with, so 1 is as soon as a window shows; 0 disarms). Once pressed it is
  // disarmed.
  void CancelProgressAt(int n) {
    cancelAt_ = n;
    positionsSinceArmed_ = 0;
  }
  // Bar positions seen since CancelProgressAt, and whether its press is still to come.
  int PositionsSinceArmed() const { return positionsSinceArmed_; }
  bool ProgressCancelPending() const { return cancelAt_ > 0; }
  std::string ProgressText() const;
  int ProgressPos() const;
  std::string ProgressPercentText() const;

  // ---- Host ----
  int MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                 const std::string& caption) override;
  int RunDialog(Dialog& dialog) override;
  FileDialogResult ChooseFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initial) override;
  std::optional<uint32_t> ChooseColour(uint32_t initial) override;
  unsigned TrackPopupMenu(unsigned menuId, int screenX, int screenY) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow(std::function<void()> onCancel) override;
  PumpResult PumpOne() override;
  void SetBusy(bool busy) override;
  bool IsShiftDown() const override { return shift_; }
  bool IsCtrlDown() const override { return ctrl_; }
  bool IsAltDown() const override { return alt_; }
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool OpenHelpPage(const std::string& location) override;
  void ShowDialogHelp(int helpId) override { dialogHelp_.push_back(helpId); }

 private:
  class Window;
  friend class Window;
  struct Event {
    PumpResult kind;
    std::function<void()> onDispatch;
  };

  bool Matches(const DialogAnswer& answer, const DialogTemplate& tmpl) const;
  // Counts in `previews` the Preview presses whose fields read.
  void Apply(const DialogAnswer& answer, Dialog& dialog, DialogState& state, int* previews = nullptr);
  const ControlSpec* Resolve(const std::string& key, const DialogState& state);
  // A mouse or key action on a Custom control; false when the value is no action.
  bool ApplyControlAction(const ControlSpec& c, const std::string& value, Dialog& dialog, DialogState& state);

  std::deque<DialogAnswer> dialogAnswers_;
  std::deque<int> messageAnswers_;
  std::deque<FileDialogResult> fileAnswers_;
  std::deque<std::optional<std::string>> folderAnswers_;
  std::deque<std::optional<uint32_t>> colourAnswers_;
  std::deque<std::string> popupAnswers_;
  std::function<unsigned(unsigned, const std::string&)> popupResolver_;
  std::vector<PopupRecord> popups_;
  std::deque<Event> events_;

  std::vector<MessageRecord> messages_;
  std::vector<DialogRecord> dialogs_;
  std::vector<std::pair<int, std::string>> unanswered_;
  std::vector<std::string> errors_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<std::string> folderTitles_;
  std::vector<std::string> helpPages_;
  std::vector<int> dialogHelp_;
  ProgressLog progress_;
  Window* liveWindow_ = nullptr;
  int cancelAt_ = 0;
  int positionsSinceArmed_ = 0;

  bool shift_ = false, ctrl_ = false, alt_ = false;
  bool progressFails_ = false;
  bool helpResult_ = true;
  bool busy_ = false;
  std::vector<bool> busyCalls_;
  int pumpCalls_ = 0;
  int pumpsNotBusy_ = 0;
  bool quitRequested_ = false;
  int waitDepth_ = 0;
  int waitShows_ = 0;
};

// Installs a ScriptedHost for a scope and restores the previous host after it.
class ScopedScriptedHost {
 public:
  ScopedScriptedHost() : previous_(SetHost(&host_)) {}
  ~ScopedScriptedHost() { SetHost(previous_); }
  ScopedScriptedHost(const ScopedScriptedHost&) = delete;
  ScopedScriptedHost& operator=(const ScopedScriptedHost&) = delete;
  ScriptedHost& Get() { return host_; }
  ScriptedHost* operator->() { return &host_; }

 private:
  ScriptedHost host_;
  platform::Host* previous_;
};

}  // namespace platform
