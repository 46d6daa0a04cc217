// What the program asks of the desktop: message boxes, modal dialogs, file, folder and colour
// choosers, the progress window and event pumping, the keyboard state, the wait cursor and help.
//
// There is one current Host per process. The Qt program installs its own at start-up; tests and
// ferrow-batch install a ScriptedHost (tests/support/scripted_host.h) that answers from queues
// and records what it was asked. Until something is installed, a headless host answers every
// question with Cancel/No.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };

struct FileFilter {
  std::string description;  // "PNG Files (*.png)"
  std::string patterns;     // "*.png" or "*.bmp;*.dib"
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string initialPath;          // a folder, or a file name to propose
  std::vector<FileFilter> filters;
  int filterIndex = 1;              // 1-based, as the filter list is counted
  std::string defaultExtension;     // without the dot
  bool overwritePrompt = true;      // save: ask before replacing a file
  bool multiple = false;            // open: several existing files may be chosen (paths)
  std::string extraLabel;           // optional extra choice list ("Action:")
  std::vector<std::string> extraChoices;
  int extraChoice = 0;
};

struct FileDialogResult {
  bool ok = false;          // false: the user cancelled
  std::string path;         // the (first) file chosen
  std::vector<std::string> paths;  // every file chosen when the request allowed several
  int filterIndex = 1;      // 1-based index of the filter chosen
  int extraChoice = 0;
};

struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool valid = false;
};

// The modeless progress window: a message line, a percent text, a bar and Cancel. While it
// exists the main window does not take input. Pressing Cancel (or Escape in it) calls the
// callback given at creation.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetPos(int position) = 0;                     // 0..100
  virtual void SetPercentText(const std::string& text) = 0;  // "45%"
  virtual std::string PercentText() const = 0;
  virtual WindowPlacement Placement() const = 0;
  virtual void SetPlacement(const WindowPlacement& placement) = 0;
};

// A modeless window showing a dialog's description on a live state, standing beside a loop the
// program runs itself (a frame sequence's status). The window shows the state's texts after each
// Refresh; its buttons, and closing it, reach the dialog's OnControlChanged (closing as IDCANCEL).
// While it exists the main window takes no input, and input to it passes while the program is busy.
class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  virtual void Refresh() = 0;
  virtual WindowPlacement Placement() const = 0;
  virtual void SetPlacement(const WindowPlacement& placement) = 0;
};

enum class PumpResult {
  Idle,        // nothing was waiting
  Dispatched,  // one waiting event ran (a paint, a timer...)
  Escape,      // an Escape key press was waiting; it has been consumed
  Quit,        // the application is being closed; the quit stays requested
};

class Host {
 public:
  virtual ~Host() = default;

  // Returns IDOK, IDCANCEL, IDYES, IDNO or IDRETRY.
  virtual int MessageBox(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None, const std::string& caption = {}) = 0;
  // Runs a modal dialog; IDOK or IDCANCEL.
  virtual int RunDialog(Dialog& dialog) = 0;
  // Runs a property sheet or wizard; IDOK or IDCANCEL. By default the pages run one after the
  // other as dialogs, and the first one cancelled cancels the sheet.
  virtual int RunPropertySheet(PropertySheet& sheet);
  virtual FileDialogResult ChooseFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initial) = 0;
  // Colours are 0x00BBGGRR.
  virtual std::optional<uint32_t> ChooseColour(uint32_t initial) = 0;
  // Shows the first popup of the program's menu resource `menuId` at a screen point and waits:
  // the id of the command chosen, or 0 when the menu was dismissed. By default nothing shows.
  virtual unsigned TrackPopupMenu(unsigned menuId, int screenX, int screenY) { return 0; }

  // The progress window; null when it cannot be made. `onCancel` runs when Cancel is pressed.
  virtual std::unique_ptr<ProgressWindow> CreateProgressWindow(std::function<void()> onCancel) = 0;
  // A status window of the dialog over `state` (both outlive it); null when none can be shown,
  // as without a desktop.
  virtual std::unique_ptr<StatusWindow> CreateStatusWindow(Dialog& dialog, DialogState& state) { return nullptr; }
  // Runs at most one waiting event. User input other than Cancel and Escape must not reach the
  // program while an operation pumps (see SetBusy).
  virtual PumpResult PumpOne() = 0;
  // True while a long operation runs: user input to the main window is blocked.
  virtual void SetBusy(bool busy) = 0;

  // Bits per pixel of the screen (the program refuses 8 and fewer).
  virtual int ScreenDepth() const { return 32; }

  virtual bool IsShiftDown() const = 0;
  virtual bool IsCtrlDown() const = 0;
  virtual bool IsAltDown() const = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // Opens a help page (a path or a URL) in the desktop's browser; false when that fails.
  virtual bool OpenHelpPage(const std::string& location) = 0;
  // The Help button (kHelpButtonId) or F1 in a dialog: help for the dialog's HelpId(). The
  // program routes it to the main frame's help; by default nothing happens.
  virtual void ShowDialogHelp(int helpId) {}
};

Host& GetHost();
// Installs a host (not owned; null restores the headless default). Returns the previous one.
Host* SetHost(Host* host);

// Shows the wait cursor for a scope.
class WaitCursor {
 public:
  WaitCursor() { GetHost().BeginWaitCursor(); }
  ~WaitCursor() { GetHost().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shorthand for a plain message box.
inline int AfxMessageBox(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None) {
  return GetHost().MessageBox(text, buttons, icon);
}

}  // namespace platform
