// The tesselation tool's Qt windows, opened from the main window and driven through their widgets:
// the Surface Tesselation window, the point menu, the profile editor and (OpenGL: under Xvfb)
// the 3-D preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/program_fixture.h"
#include "app/qt_test_support.h"
#include "app/tesselation_windows.h"
#include "core/command_ids.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "platform/profile.h"
#include "tools/tesselate_window.h"

namespace {

using namespace ferrow::test;
using Tesselation::ToolTesselateDlg;

// With FERROW_WINDOW_SHOTS set to a folder, the window's picture is saved there for a look.
void SaveShot(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("FERROW_WINDOW_SHOTS")) image.save(QString("%1/%2.png").arg(dir).arg(name));
}

class TesselationWindowsTest : public ProgramWindowTest {
 protected:
  void SetUp() override {
    OpenProgram(256, 256);
    app_.GetView()->OnSize(600, 400);
    Trigger(cmd::kCmdTesselationTool);
  }
  ToolTesselateDlg& Controller() { return Tesselation::GetToolTesselateDlg(); }
  ferrow::TesselationWindow* Window() { return window_->TesselationWindows()->Window(); }
  // A stroke through the view at client pixels (a 256-sample surface two degrees across).
  void Stroke(std::vector<QPoint> at) {
    FerrowView& view = *app_.GetView();
    view.OnLButtonDown(MouseTool::kLeftButton, at[0].x(), at[0].y());
    for (size_t i = 1; i < at.size(); ++i) view.OnMouseMove(MouseTool::kLeftButton, at[i].x(), at[i].y());
    view.OnLButtonUp(0, at.back().x(), at.back().y());
  }
  QAction* MenuAction(const QString& menu, const QString& text) {
    for (QAction* m : Window()->MenuBar()->actions())
      if (m->text() == menu && m->menu())
        for (QAction* a : m->menu()->actions())
          if (a->text().split('\t').front() == text) return a;
    return nullptr;
  }
};

TEST_F(TesselationWindowsTest, TheToolShowsTheWindowWhoseWidgetsDriveTheTesselation) {
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->windowTitle(), "Surface Tesselation");
  QStringList menus;
  for (QAction* m : Window()->MenuBar()->actions()) menus << m->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Points", "&Tesselation", "&Surface", "&Display"}));

  // The edits reach the controller: new points take the height typed.
  Type(Window(), ToolTesselateDlg::kPointHeight, "12.5");
  Stroke({{50, 50}, {80, 50}, {110, 50}});
  Stroke({{50, 150}, {110, 150}});
  QTableWidget* list = Window()->PointList();
  ASSERT_EQ(list->rowCount(), 5);
  EXPECT_EQ(list->item(0, 3)->text(), "12.50");
  EXPECT_EQ(list->horizontalHeaderItem(4)->text(), "Stroke");

  // Rows picked in the list are the controller's selection, and the menu deletes them.
  list->clearSelection();
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(Controller().PointList().SelectedRows(), (std::vector<int>{1, 3}));
  QAction* remove = MenuAction("&Points", "&Delete Selected");
  ASSERT_NE(remove, nullptr);
  remove->trigger();
  EXPECT_EQ(list->rowCount(), 3);
  EXPECT_EQ(Controller().Tesselation().Points().size(), 3u);

  // The Display menu shows the flags when it opens; Generate renders through the program's
  // renderer, installed with the commands.
  QAction* grid = MenuAction("&Display", "Show &Grid");
  ASSERT_NE(grid, nullptr);
  QMenu* display = qobject_cast<QMenu*>(grid->parent());
  ASSERT_NE(display, nullptr);
  emit display->aboutToShow();
  EXPECT_TRUE(grid->isChecked());
  QMenu* surface = qobject_cast<QMenu*>(MenuAction("&Surface", "&Generate...")->parent());
  emit surface->aboutToShow();
  EXPECT_TRUE(MenuAction("&Surface", "&Generate...")->isEnabled());
  EXPECT_TRUE(Window()->findChild<QPushButton*>("ctl1299")->isEnabled());

  // Close hides the window and keeps the flags in the profile.
  Window()->findChild<QPushButton*>("ctl1")->click();
  EXPECT_FALSE(Window()->isVisible());
  EXPECT_FALSE(Controller().Visible());
  EXPECT_EQ(profile_.Own().GetInt("Settings", "TessDisplay", 0), 3);
}

TEST_F(TesselationWindowsTest, ThePointMenuRunsTheWindowsCommand) {
  Stroke({{50, 50}, {80, 50}, {110, 50}});
  FerrowView& view = *app_.GetView();
  view.OnLButtonDown(MouseTool::kLeftButton, 80, 50);
  view.OnLButtonUp(0, 80, 50);
  view.OnMouseMove(0, 80, 51);
  // The menu opens at the point; the user picks its last entry, "Delete".
  QTimer::singleShot(50, [] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    for (QAction* a : popup->actions())
      if (a->text().startsWith("Delete")) popup->setActiveAction(a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(popup, &enter);
    popup->close();
  });
  EXPECT_TRUE(view.OnContextMenu(80, 51, false));
  EXPECT_EQ(Controller().Tesselation().Points().size(), 2u);
}

TEST_F(TesselationWindowsTest, TheProfileEditorInsertsWhereTheUserClicks) {
  Stroke({{50, 50}, {80, 50}, {110, 50}});
  FerrowView& view = *app_.GetView();
  view.OnLButtonDown(MouseTool::kLeftButton, 80, 50);
  view.OnLButtonUp(0, 80, 50);
  bool shown = false;
  WhenModalShows([&](QWidget* w) {
    shown = true;
    auto* editor = dynamic_cast<ferrow::ProfileEditorWindow*>(w);
    if (!editor) return;
    EXPECT_EQ(editor->windowTitle(), "Vertical Stroke Lofting");
    EXPECT_EQ(editor->minimumSize(), editor->size());
    ferrow::ProfilePicture* picture = editor->Picture();
    const QPoint at(picture->width() / 4, picture->height() / 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    EXPECT_FALSE(editor->ReadOut()->text().isEmpty());
    SaveShot(editor->grab().toImage(), "profile_editor");
    EXPECT_GT(picture->Paints(), 0);
    PressOk(w);
  });
  Controller().RunCommand(cmd::kCmdTessLoftStroke);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Controller().Tesselation().Points().size(), 4u);
}

TEST_F(TesselationWindowsTest, PreviewDrawsTheMeshOverTheBackground) {
  if (NeedsGl()) GTEST_SKIP() << "needs an X server with OpenGL";
  Type(Window(), ToolTesselateDlg::kPointHeight, "3");
  Stroke({{20, 20}, {236, 20}});
  Type(Window(), ToolTesselateDlg::kPointHeight, "0");
  Stroke({{20, 236}, {236, 236}});
  ASSERT_EQ(Controller().Tesselation().Triangles().size(), 2u);
  Controller().RunCommand(cmd::kCmdTess3DView);
  ferrow::TesselationPreviewWindow* preview = window_->TesselationWindows()->Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  Pump(300);
  ferrow::TesselationPreviewWidget* view = preview->View();
  ASSERT_TRUE(view->isValid());
  // Seen from above the square (sloping down to the south) fills the middle; the corners keep
  // the background.
  const unsigned background = 0x1A1A1A;
  EXPECT_NE(view->PixelAt(view->width() / 2, view->height() / 2), background);
  EXPECT_EQ(view->PixelAt(1, 1), background);
  SaveShot(view->grabFramebuffer(), "tesselation_preview");
  preview->Lighted()->click();
  Pump(100);
  SaveShot(view->grabFramebuffer(), "tesselation_preview_lit");
  EXPECT_NE(view->PixelAt(view->width() / 2, view->height() / 2), background);
  // OK hides it; the view state stays.
  preview->findChild<QPushButton*>("ctl1")->click();
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(Controller().Preview()->Visible());
}

}  // namespace
