// A fixture for tests of the program's windows: the Qt host installed, an empty in-memory
// profile, the program started on a first surface of the size asked, and its main window (not
// shown); Trigger runs a command as its menu item or button would.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <memory>

#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "core/surf_map.h"
#include "platform/profile.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"

namespace ferrow::test {

class ProgramWindowTest : public ::testing::Test {
 protected:
  void OpenProgram(int width, int height) {
    previousHost_ = platform::SetHost(&host_);
    FerrowDoc::ResetFirstDocument();
    profile_.Own().WriteInt("Map", "XSize", width);
    profile_.Own().WriteInt("Map", "YSize", height);
    ASSERT_TRUE(app_.InitInstance({}));
    window_ = std::make_unique<ferrow::MainWindow>(app_);
    host_.SetMainWindow(window_.get());
  }
  void TearDown() override {
    host_.SetMainWindow(nullptr);
    window_.reset();
    app_.ExitInstance();
    if (previousHost_) platform::SetHost(previousHost_);
  }
  static void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The offscreen platform has no OpenGL.
  static bool NeedsGl() { return QGuiApplication::platformName() == "offscreen"; }
  SurfMap& Surface() { return *app_.GetDocument()->GetSurface(); }
  void Trigger(unsigned id) {
    window_->UpdateAll();
    QAction* a = window_->ActionFor(id);
    ASSERT_NE(a, nullptr) << id;
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
  }

  QApplication& qt_ = QtApp();
  ferrow::QtHost host_;
  platform::Host* previousHost_ = nullptr;
  platform::ScopedProfile profile_;
  FerrowApp app_;
  std::unique_ptr<ferrow::MainWindow> window_;
};

}  // namespace ferrow::test
