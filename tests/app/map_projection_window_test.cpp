// The Map Projection window, opened through its menu command in the main window and driven
// through its widgets and the mouse; and its redraw time while dragging over a 4096 x 4096
// surface (measured, never asserted; under Xvfb in the suite).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/drawing_windows.h"
#include "app/main_window.h"
#include "app/map_projection_window.h"
#include "app/qt_host.h"
#include "app/program_fixture.h"
#include "app/qt_test_support.h"
#include "core/command_ids.h"
#include "core/surf_map.h"
#include "platform/c_locale.h"
#include "platform/profile.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"

namespace {

using namespace ferrow::test;

class MapProjectionWindowTest : public ProgramWindowTest {
 protected:
  void SetUp() override { OpenProgram(96, 64); }
  // A world whose texture is a colour per column, with a black gap nowhere.
  void World(int w, int h) {
    SurfMap& s = Surface();
    ASSERT_EQ(s.SetSize(w, h), 0);
    s.SetEdges(-180, 180, 90, -90);
    for (int y = 0; y < h; ++y) {
      uint8_t* row = s.GetTexture()->GetRow(y);
      for (int x = 0; x < w; ++x) {
        const uint8_t px[4] = {uint8_t(40 + x % 200), uint8_t(60 + y % 190), 200, 0};
        std::memcpy(row + 4 * x, px, 4);
      }
    }
  }
  static void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Runs the event loop until the frame has painted once more; milliseconds from the start of `act`.
  static double UntilPainted(ferrow::MapProjectionFrame* frame, const std::function<void()>& act) {
    QElapsedTimer t;
    t.start();
    const int before = frame->Paints();
    act();
    while (frame->Paints() == before && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e6;
  }
};

// With FERROW_WINDOW_SHOTS set to a folder, the window's picture is saved there for a look.
void SaveShot(QWidget* w, const char* name) {
  if (const char* dir = std::getenv("FERROW_WINDOW_SHOTS"))
    w->grab().save(QString("%1/%2.png").arg(dir).arg(name));
}

TEST_F(MapProjectionWindowTest, ShowsTheGlobeRefreshesOnEnterDragsAndCloses) {
  World(360, 180);
  bool shown = false;
  WhenModalShows([&](QWidget* w) {
    auto* window = dynamic_cast<ferrow::MapProjectionWindow*>(w);
    ASSERT_NE(window, nullptr);
    shown = true;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ferrow::MapProjectionFrame* frame = window->Frame();
    const QRect inner = frame->contentsRect();
    const VideoBuffer& preview = window->Controller().Preview();
    EXPECT_EQ(preview.GetWidth(), inner.width());
    EXPECT_EQ(preview.GetHeight(), inner.height());
    // The globe in the middle, black in the corners.
    QImage shot = frame->grab().toImage();
    EXPECT_NE(shot.pixelColor(inner.center()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(inner.topLeft() + QPoint(2, 2)), QColor(Qt::black));
    auto* list = Control<QComboBox>(w, MapProjectionDlg::kList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 18);
    EXPECT_EQ(list->currentText(), "Orthographic");

    // Enter refreshes from the fields and keeps the window open.
    auto* latitude = Control<QLineEdit>(w, MapProjectionDlg::kLatitude);
    ASSERT_NE(latitude, nullptr);
    latitude->setText("100");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(latitude, &enter);
    EXPECT_EQ(latitude->text(), "80");
    EXPECT_TRUE(w->isVisible());

    // A drag to the right turns the globe east: the centre's longitude falls.
    const QPoint c = inner.center();
    Send(frame, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(window->Controller().Dragging());
    Send(frame, QEvent::MouseMove, c + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    Send(frame, QEvent::MouseButtonRelease, c + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->Controller().Dragging());
    EXPECT_LT(window->Controller().longitude, -1.0f);
    EXPECT_EQ(Control<QLineEdit>(w, MapProjectionDlg::kLongitude)->text().toStdString(),
              platform::FormatC("%.6g", double(window->Controller().longitude)));

    // The read-out of the point under the pointer.
    Send(frame, QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
    auto* status = Control<QLabel>(w, MapProjectionDlg::kStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(" : ")) << status->text().toStdString();
    Send(frame, QEvent::MouseMove, inner.topLeft() + QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(status->text(), "*");

    // Another projection from the list; a larger window gives a larger preview.
    list->setCurrentIndex(8);
    emit list->activated(8);
    EXPECT_EQ(window->Controller().Projection().GetName(), "Mercator");
    w->resize(w->width() + 120, w->height() + 80);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(window->Controller().Preview().GetWidth(), frame->contentsRect().width());
    EXPECT_EQ(frame->geometry().right(), w->width() - 1 - 10);
    SaveShot(w, "map_projection");
    Control<QPushButton>(w, MapProjectionDlg::kClose)->click();
  });
  Trigger(cmd::kCmdMapProjection);
  EXPECT_TRUE(shown);
}

// The frame time of the window while dragging the globe over a 4096 x 4096 surface, and of the
// full render after the release (measured, never asserted).
TEST_F(MapProjectionWindowTest, DragFrameTimeOnALargeSurface) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "measured on a virtual X server";
  World(4096, 4096);
  WhenModalShows([&](QWidget* w) {
    auto* window = dynamic_cast<ferrow::MapProjectionWindow*>(w);
    ASSERT_NE(window, nullptr);
    w->resize(1000, 700);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ferrow::MapProjectionFrame* frame = window->Frame();
    const QPoint c = frame->contentsRect().center();
    Send(frame, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    constexpr int kFrames = 60;
    double drag = 0;
    for (int i = 1; i <= kFrames; ++i)
      drag += UntilPainted(frame, [&] { Send(frame, QEvent::MouseMove, c + QPoint(3 * i, i), Qt::NoButton, Qt::LeftButton); });
    const double release =
        UntilPainted(frame, [&] { Send(frame, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton); });
    std::printf("[ projection ] 4096 x 4096 surface, %d x %d preview (%s): %.2f ms per frame while dragging "
                "(%.0f fps), %.1f ms for the full render after the release\n",
                frame->contentsRect().width(), frame->contentsRect().height(),
                QGuiApplication::platformName().toStdString().c_str(), drag / kFrames, 1000.0 * kFrames / drag,
                release);
    RecordProperty("DragFrameMs", std::to_string(drag / kFrames));
    RecordProperty("ReleaseMs", std::to_string(release));
    Control<QPushButton>(w, MapProjectionDlg::kClose)->click();
  });
  Trigger(cmd::kCmdMapProjection);
}

}  // namespace
