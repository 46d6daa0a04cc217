// A timing harness for the view on a 16384 x 16384 surface, run by hand under Xvfb (it is
// disabled in the suite; speed is never asserted), in one line:
//   FERROW_VIEW_SIZE=16384 xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb
//   build/tests/ferrow_gui_tests --gtest_also_run_disabled_tests --gtest_filter='ViewTiming.*'
// It prints how long a zoom step, a page scroll and an idle second take until the view has
// painted, and how many paints an idle second makes; BrushStroke (the same command with its
// filter) how long each move of a Raise stroke of a 51-sample brush takes until the view has
// painted the dab.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "app/qt_test_support.h"
#include "app/view_widget.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "core/selection.h"
#include "core/surf_map.h"
#include "platform/profile.h"
#include "support/scripted_host.h"
#include "tools/paint_tools.h"
#include "tools/surf_brush.h"

namespace {

using namespace ferrow::test;

// Runs `act`, then the event loop until the view has painted once more; milliseconds.
double UntilPainted(ferrow::ViewGLWidget* gl, const std::function<void()>& act) {
  QElapsedTimer t;
  t.start();
  const int before = gl->Paints();
  act();
  while (gl->Paints() == before && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  return t.nsecsElapsed() / 1e6;
}

// The program on a FERROW_VIEW_SIZE (4096) square surface in an 1800 x 1000 window, shown and
// painted once, for `run`.
void WithShownWindow(const std::function<void(FerrowApp&, ferrow::MainWindow&, ferrow::ViewGLWidget*)>& run) {
  QtApp();
  const char* env = std::getenv("FERROW_VIEW_SIZE");
  const int size = env ? std::atoi(env) : 4096;
  platform::ScopedScriptedHost host;
  platform::ScopedProfile profile;
  profile.Own().WriteInt("Map", "XSize", size);
  profile.Own().WriteInt("Map", "YSize", size);
  FerrowDoc::ResetFirstDocument();
  FerrowApp app;
  ASSERT_TRUE(app.InitInstance({}));
  {
    ferrow::MainWindow window(app);
    window.resize(1800, 1000);
    window.show();
    ferrow::ViewGLWidget* gl = window.View()->GL();
    UntilPainted(gl, [] {});
    run(app, window, gl);
  }
  app.ExitInstance();
}

TEST(ViewTiming, DISABLED_ZoomAndPageScroll) {
  WithShownWindow([](FerrowApp& app, ferrow::MainWindow& window, ferrow::ViewGLWidget* gl) {
    std::printf("surface     %d x %d\n", app.GetDocument()->GetSurface()->GetWidth(),
                app.GetDocument()->GetSurface()->GetHeight());
    auto run = [&](const char* what) {
      for (int i = 0; i < 2; ++i)
        std::printf("%-10s zoom in     %8.1f ms\n", what, UntilPainted(gl, [&] { window.RunCommand(32956); }));
      for (int i = 0; i < 6; ++i)
        std::printf("%-10s zoom out    %8.1f ms\n", what, UntilPainted(gl, [&] { window.RunCommand(32957); }));
      window.RunCommand(32959);  // full size
      QScrollBar* v = window.View()->findChildren<QScrollBar*>().back();
      for (int i = 0; i < 2; ++i)
        std::printf("%-10s page down   %8.1f ms\n", what,
                    UntilPainted(gl, [&] { v->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
    };
    {
      QElapsedTimer t;
      t.start();
      app.GetView()->RefreshDisplay();
      std::printf("model refresh %6.1f ms (no paint)\n", t.nsecsElapsed() / 1e6);
      std::printf("repaint only  %6.1f ms\n", UntilPainted(gl, [&] { gl->update(); }));
    }
    auto idle = [&](const char* what) {
      const int paints = gl->Paints();
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::printf("%-10s idle second %5d paints\n", what, gl->Paints() - paints);
    };
    run("plain");
    idle("plain");
    app.GetDocument()->GetSurface()->GetSelection()->SelectAll();
    app.GetView()->RefreshDisplay();
    run("selection");
    idle("selection");
  });
}

TEST(ViewTiming, DISABLED_BrushStroke) {
  WithShownWindow([](FerrowApp& app, ferrow::MainWindow& window, ferrow::ViewGLWidget* gl) {
    window.RunCommand(33104);  // Raise
    window.RunCommand(33135);  // the 51-sample brush
    ASSERT_EQ(GetCurrentBrush().width, 51);
    FerrowView& view = *app.GetView();
    std::vector<double> hover;
    for (int i = 1; i < 100; ++i)
      hover.push_back(UntilPainted(gl, [&] { view.OnMouseMove(0, 300 + 2 * i, 600 + i); }));
    std::sort(hover.begin(), hover.end());
    std::printf("move without a stroke until painted: median %6.2f ms\n", hover[hover.size() / 2]);
    std::vector<double> frames;
    view.OnLButtonDown(MouseTool::kLeftButton, 300, 200);
    for (int i = 1; i < 200; ++i)
      frames.push_back(UntilPainted(gl, [&] { view.OnMouseMove(MouseTool::kLeftButton, 300 + 2 * i, 200 + i); }));
    view.OnLButtonUp(0, 300 + 2 * 199, 200 + 199);
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    std::printf("surface     %d x %d, client %d x %d\n", app.GetDocument()->GetSurface()->GetWidth(),
                app.GetDocument()->GetSurface()->GetHeight(), gl->width(), gl->height());
    std::printf("stroke move until painted: mean %6.2f ms, median %6.2f ms, 95%% %6.2f ms, max %6.2f ms\n",
                sum / double(frames.size()), frames[frames.size() / 2], frames[frames.size() * 95 / 100],
                frames.back());
  });
}

}  // namespace
