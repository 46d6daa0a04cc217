// The desktop side of platform::Host, in Qt Widgets.
//
// Message boxes, the generic dialog renderer, file/folder/colour choosers, the modeless progress
// and status windows and the event pump used during long operations. While an operation runs
// (SetBusy), user input to every window but the progress and status windows is swallowed, and an
// Escape key press anywhere is consumed and reported by the next PumpOne.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/host.h"

namespace ferrow {

class HelpWindow;

// A filter of the platform's file dialog request as Qt's file dialog takes it:
// "Description (*.a *.b)".
QString FileDialogFilter(const platform::FileFilter& filter);

class QtHost : public QObject, public platform::Host {
 public:
  explicit QtHost(QObject* parent = nullptr);
  ~QtHost() override;

  // The main window: parent of dialogs, disabled while a progress window shows.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  QWidget* MainWindow() const { return mainWindow_; }
  // What messages and choosers open over: the modal dialog that is up (the one asking), else the
  // main window.
  QWidget* Owner() const;

  int MessageBox(const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon,
                 const std::string& caption) override;
  int RunDialog(platform::Dialog& dialog) override;
  int RunPropertySheet(platform::PropertySheet& sheet) override;
  platform::FileDialogResult ChooseFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initial) override;
  std::optional<uint32_t> ChooseColour(uint32_t initial) override;
  // The items take the enabled and checked states of the command table of the window that
  // serves the menu, when one does.
  unsigned TrackPopupMenu(unsigned menuId, int screenX, int screenY) override;
  std::unique_ptr<platform::ProgressWindow> CreateProgressWindow(std::function<void()> onCancel) override;
  std::unique_ptr<platform::StatusWindow> CreateStatusWindow(platform::Dialog& dialog,
                                                            platform::DialogState& state) override;
  platform::PumpResult PumpOne() override;
  void SetBusy(bool busy) override;
  bool IsShiftDown() const override;
  bool IsCtrlDown() const override;
  bool IsAltDown() const override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool OpenHelpPage(const std::string& location) override;
  void ShowDialogHelp(int helpId) override;

  // The help window, once a page was shown (null before).
  HelpWindow* Help() const;

  // The progress window currently shown (input to it passes while busy).
  void SetProgressWidget(QWidget* w) { progressWidget_ = w; }
  // The status window of a frame loop shown now (input to it passes while busy).
  void SetStatusWidget(QWidget* w) { statusWidget_ = w; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> progressWidget_;
  QPointer<QWidget> statusWidget_;
  QPointer<HelpWindow> help_;
  int busyDepth_ = 0;
  bool escapePending_ = false;
  bool quitPending_ = false;
};

}  // namespace ferrow
