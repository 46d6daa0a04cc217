// The main window: the menu bar of menu 128 with the toolbar icons on its items, the main toolbar
// (with its flyouts) and the paint toolbar, the tool options bar, the status bar (message, cursor
// position, CAPS, NUM) and the view. Its logic is MainFrameWnd's; this window draws it and runs
// the commands through the application's router. Menu items are brought up to date when their
// menu opens, toolbar buttons and shortcuts on idle.
#pragma once

#include <QMainWindow>

#include <map>
#include <memory>
#include <vector>

#include "shell/flyout_toolbar.h"
#include "shell/main_frame.h"
#include "shell/menu.h"

class FerrowApp;
class QLabel;
class QMenu;
class QToolBar;

namespace ferrow {

class ViewPane;
class FlyoutButton;
class QtDrawingWindows;
class QtOptionsBar;
class QtTesselationWindows;

// Resizes a top-level window to `wanted` within its screen's available area and moves it onto the
// area only when it lies outside; the window otherwise keeps its place.
void FitWindowToScreen(QWidget& window, QSize wanted);
// Puts a window back as saveGeometry kept it (or at `fallback` size when nothing was kept or it
// cannot be read), fitted to its screen.
void RestoreWindowGeometry(QWidget& window, const QByteArray& saved, QSize fallback);

class MainWindow : public QMainWindow, public FrameWindow {
 public:
  explicit MainWindow(FerrowApp& app);
  ~MainWindow() override;

  MainFrameWnd& Frame() { return *frame_; }
  ViewPane* View() const { return view_; }
  // The Histogram, 3-D preview and Layers windows.
  QtDrawingWindows* Drawing() const { return drawing_.get(); }
  // The tesselation tool's windows.
  QtTesselationWindows* TesselationWindows() const { return tesselation_.get(); }
  QToolBar* MainToolbar() const { return mainBar_; }
  QToolBar* PaintToolbar() const { return paintBar_; }
  QToolBar* OptionsBar() const { return optionsBar_; }
  QLabel* PositionPane() const { return posnPane_; }
  // The action of a command id (null when no menu, toolbar or key carries it).
  QAction* ActionFor(unsigned id) const;
  void RunCommand(unsigned id);
  // Brings every action and button up to date.
  void UpdateAll();
  // The window's size, position and bar layout from the profile ("MainFrame"), or the default
  // size; either way the window fits the available area of its screen.
  void RestoreLayout();
  // Keeps the window's size, position and bar layout in the profile (done when it closes).
  void SaveLayout() const;

  // FrameWindow
  void SetMessageText(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void ShowBar(unsigned barId, bool visible) override;
  void Close() override;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QAction* MakeAction(unsigned id, const QString& text);
  void BuildMenu(QMenu* menu, const MenuItem& popup);
  void BuildToolbars();
  void BuildStatusBar();
  void LoadShortcuts();
  void UpdateAction(QAction* a);
  void UpdateRecentFiles();

  FerrowApp& app_;
  std::unique_ptr<MainFrameWnd> frame_;
  std::unique_ptr<QtDrawingWindows> drawing_;
  std::unique_ptr<QtTesselationWindows> tesselation_;
  std::unique_ptr<QtOptionsBar> optionsModel_;
  ViewPane* view_ = nullptr;
  std::map<unsigned, QAction*> actions_;
  std::map<unsigned, QIcon> icons_;
  std::map<unsigned, std::string> prompts_;
  std::vector<QAction*> recentActions_;
  QToolBar* mainBar_ = nullptr;
  QToolBar* paintBar_ = nullptr;
  QToolBar* optionsBar_ = nullptr;
  QLabel* optionsCaption_ = nullptr;
  std::unique_ptr<CFOToolBar> flyoutModel_;
  std::vector<FlyoutButton*> flyoutButtons_;
  QLabel* messagePane_ = nullptr;
  QLabel* posnPane_ = nullptr;
  QLabel* capsPane_ = nullptr;
  QLabel* numPane_ = nullptr;
  bool capsOn_ = false, numOn_ = false;
};

}  // namespace ferrow
