// The windows that draw, each opened through its menu command in the main window and driven
// through its widgets: the histogram, the 3-D preview (OpenGL: under Xvfb), the Layers window,
// the lighting sheet and the colour-list editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/drawing_windows.h"
#include "app/histogram_window.h"
#include "app/main_window.h"
#include "app/opengl_preview.h"
#include "app/qt_host.h"
#include "app/program_fixture.h"
#include "app/qt_test_support.h"
#include "core/command_ids.h"
#include "core/png_image.h"
#include "support/png_file.h"
#include "core/surf_map.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/histogram_dlg.h"
#include "shading/light_parms.h"
#include "shading/light_sheet.h"
#include "platform/profile.h"
#include "support/scripted_host.h"

namespace {

using namespace ferrow::test;

class DrawingWindowsTest : public ProgramWindowTest {
 protected:
  void SetUp() override { OpenProgram(96, 64); }
  // Heights 0..95 west to east.
  void Ramp() {
    SurfMap& s = Surface();
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) s.GetRows()[y][x] = float(x);
    s.UpdateMinMax();
  }
};

// With FERROW_WINDOW_SHOTS set to a folder, the window's picture is saved there for a look.
void SaveShot(QWidget* w, const char* name) {
  if (const char* dir = std::getenv("FERROW_WINDOW_SHOTS"))
    w->grab().save(QString("%1/%2.png").arg(dir).arg(name));
}

QColor BarColour() {
  const unsigned c = HistogramDlg::kBarColour;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Pixels of column x of the picture that have the colour.
int ColumnCount(const QImage& image, int x, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST_F(DrawingWindowsTest, HistogramWindowDrawsBarsZoomsAndReadsOut) {
  Ramp();
  int barsAtOne = -1, barsZoomedOut = -1;
  QString readout, percentile, below;
  std::vector<platform::MessageRecord> refusals;
  bool shown = false;
  WhenModalShows([&](QWidget* w) {
    auto* window = dynamic_cast<ferrow::HistogramWindow*>(w);
    shown = window != nullptr;
    if (!window) return;
    QWidget* graph = w->findChild<QWidget*>("ctl1547");
    // 96 heights over 512 bins: every bin holding a sample is a full bar at zoom 1; height 48
    // lies in bin trunc(48 x 512 / 95) = 258.
    const int column = 258;
    const QImage one = graph->grab().toImage();
    barsAtOne = ColumnCount(one, column, BarColour());
    Control<QPushButton>(w, 1440)->click();  // "-"
    barsZoomedOut = ColumnCount(graph->grab().toImage(), column, BarColour());
    QMouseEvent move(QEvent::MouseMove, QPointF(column, 10), graph->mapToGlobal(QPointF(column, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph, &move);
    readout = Control<QLabel>(w, 1086)->text();
    percentile = Control<QLabel>(w, 1364)->text();
    // A range that is no number is refused through the host, over the window.
    {
      platform::ScriptedHost scripted;
      platform::Host* qt = platform::SetHost(&scripted);
      Type(w, 1316, "low");
      Control<QPushButton>(w, 1409)->click();
      platform::SetHost(qt);
      refusals = scripted.Messages();
    }
    // A range above every height: all samples below it.
    Type(w, 1316, "200");
    Type(w, 1244, "300");
    Control<QPushButton>(w, 1409)->click();
    below = Control<QLabel>(w, 1080)->text();
    SaveShot(w, "histogram");
    w->close();
  });
  Trigger(cmd::kCmdHistogram);
  ASSERT_TRUE(shown);
  EXPECT_EQ(barsAtOne, ferrow::HistogramWindow::kGraphHeight - 2);
  EXPECT_NEAR(barsZoomedOut, barsAtOne / 2, 1);
  EXPECT_EQ(readout, "47.8711") << "bin 258 of 0..95 over 512 bins";
  EXPECT_EQ(percentile, "50.00");
  EXPECT_EQ(below, QString::number(96 * 64));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(refusals[0].caption, "Histogram");
}

TEST_F(DrawingWindowsTest, LayersWindowTogglesFromTheWindowMenu) {
  Trigger(cmd::kCmdWindowLayers);
  Pump(50);
  QDialog* layers = window_->Drawing()->Layers();
  ASSERT_NE(layers, nullptr);
  EXPECT_TRUE(layers->isVisible());
  EXPECT_EQ(layers->windowTitle(), "Layers");
  window_->UpdateAll();
  EXPECT_TRUE(window_->ActionFor(cmd::kCmdWindowLayers)->isChecked());
  // The window draws its list and its four buttons: its picture is not one plain colour.
  const QImage shot = layers->grab().toImage();
  bool varied = false;
  for (int y = 0; y < shot.height() && !varied; y += 3)
    for (int x = 0; x < shot.width() && !varied; x += 3) varied = shot.pixel(x, y) != shot.pixel(0, 0);
  EXPECT_TRUE(varied);
  SaveShot(layers, "layers");
  ASSERT_NE(Control<QPushButton>(layers, 1061), nullptr);
  Control<QPushButton>(layers, 1061)->click();  // "&Add" does nothing yet
  Trigger(cmd::kCmdWindowLayers);
  EXPECT_FALSE(layers->isVisible());
  window_->UpdateAll();
  EXPECT_FALSE(window_->ActionFor(cmd::kCmdWindowLayers)->isChecked());
}

TEST_F(DrawingWindowsTest, LightingSheetDrawsTheDirectionAndKeepsItsPage) {
  QColor right, left;
  WhenModalShows([&](QWidget* w) {
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);  // Intensity
    QWidget* page = tabs->currentWidget();
    Type(page, 1289, "90");  // the sun in the east
    QWidget* picture = page->findChild<QWidget*>("ctl1291");
    ASSERT_NE(picture, nullptr);
    const QImage shot = picture->grab().toImage();
    // Inside the trapezoid, and the point opposite it across the centre.
    const auto p = LightDirectionPolygon(90, 45, 0, 0, shot.width(), shot.height());
    const int x = (p[0].x + p[1].x + p[2].x + p[3].x) / 4, y = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    right = shot.pixelColor(x, y);
    left = shot.pixelColor(shot.width() - x, y);
    EXPECT_EQ(Control<QSlider>(page, 1075)->value(), 90);
    SaveShot(w, "lighting_sheet");
    tabs->setCurrentIndex(4);  // Slope
    PressOk(w);
  });
  Trigger(33055);  // Shader Setup
  EXPECT_EQ(right, QColor(0xFF, 0xFF, 0x60)) << "the trapezoid points east";
  EXPECT_EQ(left, QColor(Qt::white));
  EXPECT_DOUBLE_EQ(app_.GetDocument()->GetLightParms()->az, 90);
  EXPECT_EQ(LightParms::LastPage(), 4);
  LightParms::LastPage() = 0;
}

TEST_F(DrawingWindowsTest, ColourListEditorPaintsItsStripFromTheAltitudePage) {
  QColor top, bottom, emptied;
  int rowsBefore = -1, rowsAfter = -1;
  QString position, expectedPosition;
  WhenModalShows([&](QWidget* sheet) {
    auto* tabs = sheet->findChild<QTabWidget*>();
    tabs->setCurrentIndex(2);  // Altitude
    WhenModalShows([&](QWidget* editor) {
      auto* list = editor->findChild<QTreeWidget*>("ctl1295");
      ASSERT_NE(list, nullptr);
      rowsBefore = list->topLevelItemCount();
      QWidget* strip = editor->findChild<QWidget*>("ctl1129");
      ASSERT_NE(strip, nullptr);
      QImage shot = strip->grab().toImage();
      const int cx = shot.width() / 2, half = (shot.height() - 2) / 2;
      top = shot.pixelColor(cx, 1);
      bottom = shot.pixelColor(cx, shot.height() - 2);
      expectedPosition = QString::asprintf("%0.2f", double(half) / double(shot.height() - 2));
      QMouseEvent move(QEvent::MouseMove, QPointF(cx, 1 + half), strip->mapToGlobal(QPointF(cx, 1 + half)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(strip, &move);
      position = Control<QLabel>(editor, 1340)->text();
      SaveShot(editor, "colour_list_editor");
      // Delete in the list removes the selected entry.
      list->setCurrentItem(list->topLevelItem(0));
      QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(list, &del);
      rowsAfter = list->topLevelItemCount();
      shot = strip->grab().toImage();
      emptied = shot.pixelColor(cx, 1);
      PressCancel(editor);
      PressCancel(sheet);
    });
    Control<QPushButton>(tabs->currentWidget(), 1267)->click();
  });
  Trigger(33055);
  ASSERT_GT(rowsBefore, 1);
  EXPECT_EQ(rowsAfter, rowsBefore - 1);
  EXPECT_NE(top, bottom) << "the strip runs through the list's colours";
  EXPECT_NE(emptied, top) << "the strip follows the list";
  EXPECT_EQ(position, expectedPosition);
  EXPECT_TRUE(position.startsWith("0.5")) << position.toStdString();
}

// A surface of hills, shaded.
void Hills(SurfMap& s, int size) {
  s.SetSize(size, size);
  s.SetEdges(-1, 1, 1, -1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      s.GetRows()[y][x] = 0.2f * std::sin(x * 12.0f / size) * std::cos(y * 9.0f / size);
  s.UpdateMinMax();
  s.GetTexture()->Fill(0x3060C0);
}

TEST_F(DrawingWindowsTest, PreviewShowsTheSurfaceOrbitsAndSavesItsDepth) {
  if (NeedsGl()) GTEST_SKIP() << "needs an X server with OpenGL";
  Hills(Surface(), 200);
  Trigger(cmd::kCmdPreviewWindow3D);
  ferrow::OpenGLPreviewDlg* preview = window_->Drawing()->Preview();
  ASSERT_NE(preview, nullptr);
  Pump(300);
  ferrow::OpenGLControl* view = preview->View();
  ASSERT_TRUE(view->isValid());
  // The window's statics, by their control ids.
  for (auto [id, text] : {std::pair{1935, "Vertical Scale"}, std::pair{1939, "Render Style"},
                          std::pair{1941, "Background Color"}}) {
    QLabel* label = Control<QLabel>(preview, id);
    ASSERT_NE(label, nullptr) << id;
    EXPECT_EQ(label->text(), text);
  }
  // The default view looks straight down on the surface: its colour in the middle, the black
  // background in the corners.
  QImage shot = view->grabFramebuffer();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0xC0, 0x60, 0x30));
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::black));

  // A notch of the wheel moves the camera to 0.9 of its distance.
  const float before = view->Camera().distance;
  QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_NEAR(view->Camera().distance, before * 0.9f, 1e-4);
  // A left drag orbits, drawing the coarse mesh while the button is held.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_FALSE(view->FullDetail());
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 160), view->mapToGlobal(QPointF(100, 160)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 160), view->mapToGlobal(QPointF(100, 160)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  EXPECT_TRUE(view->FullDetail());
  EXPECT_FLOAT_EQ(view->Camera().tilt, 30);
  Pump(100);
  shot = view->grabFramebuffer();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0xC0, 0x60, 0x30));
  if (const char* dir = std::getenv("FERROW_WINDOW_SHOTS")) shot.save(QString("%1/preview.png").arg(dir));

  // The depth image: 16-bit grey and alpha, the background transparent.
  const std::string path = (std::filesystem::temp_directory_path() / "ferrow_gui_depth.png").string();
  ASSERT_EQ(view->SaveDepthImage(path, false), 0);
  PngPixels px;
  ASSERT_TRUE(test::ReadAndRemovePng(path, px));
  EXPECT_EQ(px.layout.depth, 16);
  EXPECT_EQ(px.layout.channels, 2);
  EXPECT_EQ(px.pixels[2] * 256 + px.pixels[3], 0) << "the corner is background";
  const size_t centre = (size_t(px.layout.height / 2) * px.layout.width + px.layout.width / 2) * 4;
  EXPECT_EQ(px.pixels[centre + 2] * 256 + px.pixels[centre + 3], 65535);

  // The colour image: RGBA, transparent where the background shows.
  const std::string colourPath = (std::filesystem::temp_directory_path() / "ferrow_gui_colour.png").string();
  ASSERT_EQ(view->SaveColorImage(colourPath), 0);
  PngPixels rgba;
  ASSERT_TRUE(test::ReadAndRemovePng(colourPath, rgba));
  EXPECT_EQ(rgba.layout.channels, 4);
  EXPECT_EQ(rgba.pixels[3], 0) << "the corner is background";
  const uint8_t* mid = rgba.pixels.data() + (size_t(rgba.layout.height / 2) * rgba.layout.width + rgba.layout.width / 2) * 4;
  EXPECT_EQ(mid[0], 0xC0);
  EXPECT_EQ(mid[1], 0x60);
  EXPECT_EQ(mid[2], 0x30);
  EXPECT_EQ(mid[3], 255);

  // "Save Depth..." asks for the file and whether to store 1/Z; "Save Image..." for the file.
  {
    platform::ScriptedHost scripted;
    platform::Host* qt = platform::SetHost(&scripted);
    const std::string depthPath = (std::filesystem::temp_directory_path() / "ferrow_gui_button_depth.png").string();
    const std::string imagePath = (std::filesystem::temp_directory_path() / "ferrow_gui_button_image.png").string();
    scripted.QueueFile(depthPath);
    scripted.QueueMessageAnswer(platform::IDYES);
    Control<QPushButton>(preview, 1873)->click();
    scripted.QueueFile(imagePath);
    Control<QPushButton>(preview, 1874)->click();
    platform::SetHost(qt);
    ASSERT_EQ(scripted.FileRequests().size(), 2u);
    EXPECT_EQ(scripted.FileRequests()[0].title, "Save depth image to PNG file");
    ASSERT_EQ(scripted.Messages().size(), 1u);
    EXPECT_EQ(scripted.Messages()[0].text, "Save as 1/Z image?");
    PngPixels saved;
    ASSERT_TRUE(test::ReadAndRemovePng(depthPath, saved));
    EXPECT_EQ(saved.layout.depth, 16);
    ASSERT_TRUE(test::ReadAndRemovePng(imagePath, saved));
    EXPECT_EQ(saved.layout.channels, 4);
  }

  // A file that cannot be written says so.
  {
    platform::ScriptedHost scripted;
    platform::Host* qt = platform::SetHost(&scripted);
    EXPECT_EQ(view->SaveDepthImage("/nonexistent-folder/depth.png", true), -1);
    EXPECT_EQ(view->SaveColorImage("/nonexistent-folder/image.png"), -1);
    platform::SetHost(qt);
    ASSERT_EQ(scripted.Messages().size(), 2u);
    EXPECT_NE(scripted.Messages()[0].text.find("/nonexistent-folder/depth.png"), std::string::npos);
  }

  // OK hides the window; the command shows the same one again.
  Control<QPushButton>(preview, 1)->click();
  EXPECT_FALSE(preview->isVisible());
  Trigger(cmd::kCmdPreviewWindow3D);
  EXPECT_EQ(window_->Drawing()->Preview(), preview);
  EXPECT_TRUE(preview->isVisible());
}

// The frame time of the preview orbiting a 4096 x 4096 surface, measured (never asserted).
TEST_F(DrawingWindowsTest, PreviewFrameTimeOnALargeSurface) {
  if (NeedsGl()) GTEST_SKIP() << "needs an X server with OpenGL";
  Hills(Surface(), 4096);
  QElapsedTimer build;
  build.start();
  Trigger(cmd::kCmdPreviewWindow3D);
  ferrow::OpenGLPreviewDlg* preview = window_->Drawing()->Preview();
  ASSERT_NE(preview, nullptr);
  preview->resize(800, 600);
  Pump(300);
  const double buildMs = double(build.elapsed());
  ferrow::OpenGLControl* view = preview->View();
  const PreviewMesh& mesh = view->DetailedMesh();
  EXPECT_LE(int64_t(mesh.columns) * mesh.rows, kPreviewMaxVertices);
  const double detailed = view->MeasureFrameTime(30, true);
  const double dragging = view->MeasureFrameTime(30, false);
  std::printf("[ preview ] 4096 x 4096: window and meshes %.0f ms; %d x %d vertices (step %d); %.1f ms per frame "
              "(%.1f fps) in full detail, %.2f ms (%.0f fps) while dragging; %s\n",
              buildMs, mesh.columns, mesh.rows, mesh.step, detailed, 1000.0 / detailed, dragging, 1000.0 / dragging,
              view->RendererName().c_str());
  RecordProperty("FullDetailMs", std::to_string(detailed));
  RecordProperty("DraggingMs", std::to_string(dragging));
}

}  // namespace
