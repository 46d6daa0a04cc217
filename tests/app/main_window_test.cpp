// The main window built from the resources, and (under a real X server with OpenGL) the view it
// draws.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/main_window.h"
#include "core/command_ids.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "app/view_widget.h"
#include "core/command_table.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/main_frame.h"
#include "tools/tool_options_bar.h"
#include "shell/menu_resource.h"
#include "platform/profile.h"
#include "support/scripted_host.h"
#include "core/selection.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "tools/surf_brush.h"

namespace {

using namespace ferrow::test;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FerrowDoc::ResetFirstDocument();
    profile_.Own().WriteInt("Map", "XSize", 96);
    profile_.Own().WriteInt("Map", "YSize", 64);
    ASSERT_TRUE(app_.InitInstance({}));
    window_ = std::make_unique<ferrow::MainWindow>(app_);
  }
  void TearDown() override {
    window_.reset();
    app_.ExitInstance();
  }
  static void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  QApplication& qt_ = QtApp();
  platform::ScopedScriptedHost host_;
  platform::ScopedProfile profile_;
  FerrowApp app_;
  std::unique_ptr<ferrow::MainWindow> window_;
};

TEST_F(MainWindowTest, MenuBarHoldsTheTopLevelPopupsOfMenu128) {
  std::string error;
  auto menu = LoadMenuResource(128, error);
  ASSERT_TRUE(menu) << error;
  QList<QAction*> bar = window_->menuBar()->actions();
  ASSERT_EQ(bar.size(), qsizetype(menu->items.size()));
  for (int i = 0; i < bar.size(); ++i) EXPECT_EQ(bar[i]->text().toStdString(), menu->items[i].text);
}

TEST_F(MainWindowTest, CommandsWithoutOperationsAreDisabledAndToolButtonsCarryIcons) {
  window_->UpdateAll();
  ASSERT_FALSE(DocCommandTable::Instance().HasOperation(cmd::kCmdLayerNew));  // Layer > New
  QAction* layerNew = window_->ActionFor(cmd::kCmdLayerNew);
  ASSERT_NE(layerNew, nullptr);
  EXPECT_FALSE(layerNew->isEnabled());
  EXPECT_TRUE(window_->ActionFor(57601)->isEnabled());   // Open
  EXPECT_TRUE(window_->ActionFor(32956)->isEnabled());   // Zoom In
  EXPECT_TRUE(window_->ActionFor(33015)->isEnabled());   // Hex Grid
  EXPECT_FALSE(window_->ActionFor(33262)->icon().isNull());  // the ellipse tool's menu item
  EXPECT_FALSE(window_->ActionFor(32956)->shortcuts().isEmpty());
}

TEST_F(MainWindowTest, ToolCommandsCheckTheirButtonsAndTheTitleFollowsTheZoom) {
  window_->RunCommand(32784);  // the zoom tool
  EXPECT_TRUE(window_->ActionFor(32784)->isChecked());
  window_->RunCommand(32784);
  EXPECT_FALSE(window_->ActionFor(32784)->isChecked());
  window_->RunCommand(32956);
  EXPECT_NE(window_->windowTitle().indexOf(" @ 200% - Ferrow"), -1) << window_->windowTitle().toStdString();
}

TEST_F(MainWindowTest, TheFillAndSelectionToolsComeFromTheirButtonsWithTheirPanes) {
  struct Case {
    unsigned command;
    int tool;
    const char* caption;
  } cases[] = {
      {33238, 11, "Floodfill Options"},  {33241, 12, "Gradient Options"},  {33244, 14, "Paint Line Options"},
      {32787, 21, "Selection Options"},  {33262, 17, "Selection Options"}, {32786, 18, "Selection Options"},
      {33270, 20, "Selection Options"},  {33260, 22, "Selection Options"}, {33261, 16, "Selection Options"},
      {33263, 23, "Magic Wand Selection Options"},
  };
  for (const Case& c : cases) {
    window_->UpdateAll();
    ASSERT_TRUE(window_->ActionFor(c.command)->isEnabled()) << c.command;
    window_->RunCommand(c.command);
    EXPECT_TRUE(window_->ActionFor(c.command)->isChecked()) << c.command;
    EXPECT_EQ(window_->Frame().CurrentToolId(), c.tool);
    ASSERT_NE(window_->Frame().GetToolOptionsBar()->Pane(), nullptr) << c.command;
    EXPECT_EQ(window_->Frame().GetToolOptionsBar()->WindowText(), c.caption);
  }
  window_->RunCommand(33285);  // the move tool has no pane
  EXPECT_EQ(window_->Frame().CurrentToolId(), 19);
  EXPECT_EQ(window_->Frame().GetToolOptionsBar()->Pane(), nullptr);
}

TEST_F(MainWindowTest, TheToolBarCommandHidesTheOptionsBarToo) {
  window_->RunCommand(59392);
  EXPECT_TRUE(window_->MainToolbar()->isHidden());
  EXPECT_TRUE(window_->OptionsBar()->isHidden());
  window_->RunCommand(59392);
  EXPECT_FALSE(window_->OptionsBar()->isHidden());
}

// A painting tool lays its option pane over the options bar: the brush's settings in a row of
// controls; a width typed there reaches the brush when the edit is left, a brush size command
// reaches the pane, and the pane goes with the tool.
TEST_F(MainWindowTest, APaintingToolsPaneIsDrawnOnTheOptionsBar) {
  window_->RunCommand(33104);  // Raise
  QToolBar* bar = window_->OptionsBar();
  auto* width = bar->findChild<QLineEdit*>("ctl1574");
  ASSERT_NE(width, nullptr);
  EXPECT_FALSE(width->isHidden());
  EXPECT_EQ(width->text().toStdString(), std::to_string(GetCurrentBrush().width));
  ASSERT_NE(bar->findChild<QComboBox*>("ctl1357"), nullptr);
  ASSERT_NE(bar->findChild<QCheckBox*>("ctl1069"), nullptr);
  width->setText("21");
  emit width->textEdited("21");
  emit width->editingFinished();
  EXPECT_EQ(GetCurrentBrush().width, 21);
  window_->RunCommand(33135);  // the 50 x 50 brush
  EXPECT_EQ(width->text().toStdString(), "51");
  window_->RunCommand(33104);  // Raise again: the no-action tool, without a pane
  Pump(50);
  EXPECT_EQ(bar->findChild<QLineEdit*>("ctl1574"), nullptr);
}

// Needs OpenGL: runs under Xvfb (see tests/CMakeLists.txt), skipped on the offscreen platform.
TEST_F(MainWindowTest, ViewShowsTheComposedLayerAfterTwoZoomSteps) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server with OpenGL";
  window_->resize(800, 600);
  window_->show();
  Pump(500);
  window_->RunCommand(32956);
  window_->RunCommand(32956);
  Pump(300);
  FerrowView& view = *app_.GetView();
  EXPECT_EQ(view.GetZoom(), 3.0);
  QImage shot = window_->View()->GL()->grabFramebuffer();
  const VideoBuffer& compose = view.ComposeLayer();
  ASSERT_FALSE(compose.IsEmpty());
  ASSERT_EQ(shot.width(), compose.GetWidth());
  ASSERT_EQ(shot.height(), compose.GetHeight());
  int mismatches = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const uint8_t* p = compose.GetRow(compose.GetHeight() - 1 - y) + x * 4;  // B, G, R, A
      const QRgb s = shot.pixel(x, y);
      if (qRed(s) != p[2] || qGreen(s) != p[1] || qBlue(s) != p[0]) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  // The 96 x 64 surface at zoom 3 covers 288 x 192 pixels at the top left; the window colour
  // lies beyond it.
  const uint8_t* inside = compose.GetRow(compose.GetHeight() - 1 - 100) + 100 * 4;
  const uint8_t* outside = compose.GetRow(compose.GetHeight() - 1 - 100) + 400 * 4;
  EXPECT_EQ(inside[2], 0x9F);
  EXPECT_NE(outside[2], 0x9F);
  if (const char* path = std::getenv("FERROW_VIEW_SHOT")) window_->grab().save(path);
}

}  // namespace

namespace {

// Needs OpenGL (Xvfb). The view composes and uploads only what the model invalidated: nothing
// while idle, the crawling outline only while a selection is active, and the cursor read-out is
// drawn over the kept texture without composing.
TEST_F(MainWindowTest, TheViewComposesOnlyWhatChanged) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server with OpenGL";
  window_->resize(800, 600);
  window_->show();
  Pump(500);
  ferrow::ViewGLWidget* gl = window_->View()->GL();
  FerrowView& view = *app_.GetView();

  int composes = gl->Composes();
  Pump(700);
  EXPECT_EQ(gl->Composes(), composes) << "an idle view without a selection recomposed";

  GetPersistentSettings().showPosnAtMouse = 1;
  const int paints = gl->Paints();
  view.OnMouseMove(0, 30, 20);
  Pump(100);
  EXPECT_GT(gl->Paints(), paints);
  EXPECT_EQ(gl->Composes(), composes) << "the read-out recomposed the layers";
  GetPersistentSettings().showPosnAtMouse = 0;

  // A change in a small rectangle reaches the screen, the rest stays as it was.
  view.RedrawRect(10, 10, 20, 20);
  Pump(100);
  EXPECT_EQ(gl->Composes(), composes + 1);
  QImage shot = gl->grabFramebuffer();
  const VideoBuffer& compose = view.ComposeLayer();
  int mismatches = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const uint8_t* p = compose.GetRow(compose.GetHeight() - 1 - y) + x * 4;
      const QRgb s = shot.pixel(x, y);
      if (qRed(s) != p[2] || qGreen(s) != p[1] || qBlue(s) != p[0]) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);

  app_.GetDocument()->GetSurface()->GetSelection()->SelectAll();
  composes = gl->Composes();
  Pump(1500);
  EXPECT_GE(gl->Composes(), composes + 2) << "the outline of a selection does not crawl";
}

}  // namespace
