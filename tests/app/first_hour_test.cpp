// What a user meets in the first hour with the real window: the progress window's Cancel button
// under the mouse, the wheel and the cursor read-out, the settings and the window's layout kept
// across two starts, and a first window that fits its screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>

#include <filesystem>

#include "app/application.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "app/view_widget.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/recent_files.h"

namespace {

using namespace ferrow::test;

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A click as the window system delivers it: to the top-level QWindow, which hands it on to the
// widget under the pointer.
void ClickThroughItsWindow(QWidget* w) {
  QWindow* window = w->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPointF local = QPointF(w->mapTo(w->window(), w->rect().center()));
  const QPointF global = QPointF(w->mapToGlobal(w->rect().center()));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &press);
  QApplication::sendEvent(window, &release);
}

// The application under the real Qt host, with a main window, on a profile of its own.
class FirstHour : public ::testing::Test {
 protected:
  void Start() {
    FerrowDoc::ResetFirstDocument();
    ResetPersistentSettings();
    GetRecentFileList().Clear();
    app_ = std::make_unique<FerrowApp>();
    ASSERT_TRUE(app_->InitInstance({}));
    window_ = std::make_unique<ferrow::MainWindow>(*app_);
    host_.SetMainWindow(window_.get());
  }
  void Stop() {
    host_.SetMainWindow(nullptr);
    window_.reset();
    if (app_) app_->ExitInstance();
    app_.reset();
  }
  void TearDown() override {
    Stop();
    ResetPersistentSettings();
    GetRecentFileList().Clear();
  }

  QApplication& qt_ = QtApp();
  ferrow::QtHost host_;
  platform::Host* previousHost_ = platform::SetHost(&host_);
  platform::ScopedProfile profile_;
  std::unique_ptr<FerrowApp> app_;
  std::unique_ptr<ferrow::MainWindow> window_;

 public:
  ~FirstHour() override { platform::SetHost(previousHost_); }
};

// A long change cancelled by a mouse click on the progress window's Cancel button stops at once
// and leaves the surface as it was.
TEST_F(FirstHour, ClickingCancelStopsALongChangeAndKeepsTheSurface) {
  profile_.Own().WriteInt("Map", "XSize", 64);
  profile_.Own().WriteInt("Map", "YSize", 64);
  Start();
  SurfMap& surface = *app_->GetDocument()->GetSurface();
  surface.GetRows()[10][10] = 3.5f;
  const float before = surface.GetRows()[10][10];

  bool clicked = false;
  std::function<void()> clickCancel = [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == "Operation Progress")
        if (auto* cancel = top->findChild<QPushButton*>()) {
          ClickThroughItsWindow(cancel);
          clicked = true;
          return;
        }
    QTimer::singleShot(20, clickCancel);
  };
  QTimer::singleShot(100, clickCancel);

  QElapsedTimer elapsed;
  elapsed.start();
  const int rc = RunSurfaceChange(app_->GetDocument()->GetContext(), "Test", [&](SurfMap& s) {
    s.GetRows()[10][10] = 99.0f;  // half-changed when the cancel comes
    ThermInterface& therm = GetTherm();
    therm.Begin("Working", 1);
    for (int i = 0; elapsed.elapsed() < 10000; ++i) {
      therm.Update(i % 1000, 1000);
      if (therm.Pump() < 0 || therm.IsCancelled()) {
        therm.End();
        return -1;
      }
    }
    therm.End();
    return 0;
  });
  EXPECT_TRUE(clicked);
  EXPECT_EQ(rc, -1) << "the click did not cancel";
  EXPECT_LT(elapsed.elapsed(), 5000);
  EXPECT_EQ(surface.GetRows()[10][10], before);
  EXPECT_TRUE(window_->isEnabled());
}

// The wheel message carries a screen point; the read-out keeps the pointer's position.
TEST_F(FirstHour, TheWheelLeavesTheCursorReadOutAlone) {
  profile_.Own().WriteInt("Map", "XSize", 96);
  profile_.Own().WriteInt("Map", "YSize", 64);
  Start();
  GetPersistentSettings().dispPosn = 3;  // pixel position
  window_->View()->resize(400, 300);
  app_->GetView()->OnSize(400, 300);
  QWidget* gl = window_->View()->GL();
  const QPointF at(20, 12);
  QMouseEvent move(QEvent::MouseMove, at, gl->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(gl, &move);
  window_->UpdateAll();
  const QString readOut = window_->PositionPane()->text();
  ASSERT_FALSE(readOut.isEmpty());

  // The pointer stays; the wheel's screen point is the client point moved by the window's place
  // on the screen.
  const QPointF global = at + QPointF(300, 200);
  QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(gl, &wheel);
  window_->UpdateAll();
  Pump(50);
  EXPECT_EQ(window_->PositionPane()->text(), readOut);
}

// The preferences, the recent files and the window's layout come back on the next start from the
// profile file the program keeps.
TEST_F(FirstHour, SettingsRecentFilesAndLayoutSurviveARestart) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrow_first_hour_profile";
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "ferrow.ini").string();
  QSize size;
  {
    platform::IniProfile file = ferrow::LoadProgramProfile(path);
    platform::ScopedProfile use(file);
    Start();
    GetPersistentSettings().dispPosn = 2;  // Display Mouse: Deg, Min, Sec
    GetRecentFileList().Add("/data/hills.hf2");
    window_->resize(520, 410);
    window_->RunCommand(59393);  // View > Status Bar: hide it
    window_->PaintToolbar()->hide();
    size = window_->size();
    window_->close();
    Stop();
  }
  ResetPersistentSettings();
  GetRecentFileList().Clear();
  {
    platform::IniProfile file = ferrow::LoadProgramProfile(path);
    platform::ScopedProfile use(file);
    Start();
    EXPECT_EQ(GetPersistentSettings().dispPosn, 2);
    ASSERT_EQ(GetRecentFileList().GetSize(), 1);
    EXPECT_EQ(GetRecentFileList()[0], "/data/hills.hf2");
    window_->RestoreLayout();
    EXPECT_EQ(window_->size(), size);
    EXPECT_TRUE(window_->PaintToolbar()->isHidden());
    EXPECT_TRUE(window_->statusBar()->isHidden());
    EXPECT_FALSE(window_->Frame().IsBarVisible(MainFrameWnd::kPaintToolbar)) << "the View menu's check";
    EXPECT_FALSE(window_->Frame().IsBarVisible(MainFrameWnd::kStatusBar));
    Stop();
  }
  std::filesystem::remove_all(dir);
}

// A window comes back where it was: its frame, not its client area, keeps its place, so it does
// not move down by the title bar's height on every start. The main window's own road, on a plain
// window, since the offscreen platform (which gives windows a frame, where a virtual X server
// without a window manager gives none) cannot show the view's OpenGL.
TEST_F(FirstHour, AWindowComesBackWhereItWasStartAfterStart) {
  QByteArray saved;
  std::vector<QPoint> places;
  for (int start = 0; start < 3; ++start) {
    QMainWindow window;
    ferrow::RestoreWindowGeometry(window, saved, QSize(420, 320));
    if (start == 0) window.move(140, 120);
    window.show();
    Pump(50);
    places.push_back(window.frameGeometry().topLeft());
    saved = window.saveGeometry();
  }
  EXPECT_EQ(places[1], places[0]);
  EXPECT_EQ(places[2], places[0]);
}

// Also run under Xvfb on a 1280 x 1000 screen at scale 1.5 (see tests/CMakeLists.txt), where the
// default size would be 1500 x 1140 device pixels.
TEST_F(FirstHour, TheFirstWindowFitsTheScreen) {
  Start();
  window_->RestoreLayout();
  // The offscreen platform has no OpenGL for the view: there the window is only laid out.
  if (QGuiApplication::platformName() != "offscreen") window_->show();
  Pump(200);
  const QRect area = window_->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window_->frameGeometry()))
      << "window " << window_->frameGeometry().width() << "x" << window_->frameGeometry().height() << " on "
      << area.width() << "x" << area.height();
  QStatusBar* status = window_->statusBar();
  const QRect bar(window_->mapToGlobal(status->geometry().topLeft()), status->size());
  EXPECT_TRUE(area.contains(bar));
}

}  // namespace

namespace {

// After an open the scroll bars, and Page Down in the view, reach the south of a surface larger
// than the view.
TEST_F(FirstHour, PageDownReachesTheSouthOfAnOpenedSurface) {
  profile_.Own().WriteInt("Map", "XSize", 64);
  profile_.Own().WriteInt("Map", "YSize", 64);
  Start();
  window_->View()->resize(300, 200);
  app_->GetView()->OnSize(300, 200);
  FerrowDoc& doc = *app_->GetDocument();
  const std::string file = (std::filesystem::temp_directory_path() / "ferrow_page_down.hf2").string();
  ASSERT_EQ(doc.GetSurface()->SetSize(1024, 1024), 0);
  ASSERT_TRUE(doc.OnSaveDocument(file));
  ASSERT_EQ(doc.GetSurface()->SetSize(64, 64), 0);
  doc.UpdateAllViews(FerrowView::kHintRefresh);
  EXPECT_EQ(window_->View()->ScrollLimitY(), 0);
  ASSERT_TRUE(doc.OnOpenDocument(file));
  std::filesystem::remove(file);
  ViewWindow& pane = *window_->View();
  EXPECT_EQ(pane.ScrollLimitY(), 1024 - 200);
  QWidget* gl = window_->View()->GL();
  for (int i = 0; i < 6; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(gl, &down);
  }
  EXPECT_EQ(pane.ScrollY(), 1024 - 200);
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QApplication::sendEvent(gl, &home);
  EXPECT_EQ(pane.ScrollY(), 0);
}

}  // namespace
