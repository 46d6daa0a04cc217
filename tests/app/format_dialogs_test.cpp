// The height formats' dialogs drawn by the Qt renderer and answered through their real widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include <QPushButton>

#include "core/surf_map.h"
#include "fileio/binary_import.h"
#include "fileio/contour_export.h"
#include "fileio/height_formats.h"
#include "fileio/mesh_export.h"

namespace {

using namespace ferrow::test;

// Runs each dialog of these tests modally on a real Qt host and answers it from code. A test hands
// WhenModalShows a callback, then calls DoModal; the callback gets the shown widget, reads and
// works its controls by id, and presses OK, after which the test checks the dialog object's
// fields. The constructor installs the fixture's host and keeps the one it replaced; the
// destructor puts that back while host_ still exists, so the platform layer is not left pointing
// at a destroyed host.
class QtFormatDialogs : public ::testing::Test {
 protected:
  QtFormatDialogs() { previous_ = platform::SetHost(&host_); }
  ~QtFormatDialogs() override { platform::SetHost(previous_); }
  QApplication& app_ = QtApp();
  ferrow::QtHost host_;
  platform::Host* previous_;
};

TEST_F(QtFormatDialogs, TerragenExportEnablesTheCustomSize) {
  FileOperations::TerragenExportDlg dlg;
  // Both flags start opposite to what is expected, so the test fails if the callback never runs.
  bool enabledBefore = true, enabledAfter = false;
  WhenModalShows([&](QWidget* w) {
    enabledBefore = Control<QLineEdit>(w, FileOperations::TerragenExportDlg::kWidth)->isEnabled();
    Control<QRadioButton>(w, FileOperations::TerragenExportDlg::kCustom)->click();
    enabledAfter = Control<QLineEdit>(w, FileOperations::TerragenExportDlg::kWidth)->isEnabled();
    // The size is typed only after the Custom choice, since the width field is disabled until
    // then.
    Type(w, FileOperations::TerragenExportDlg::kWidth, "300");
    Type(w, FileOperations::TerragenExportDlg::kHeight, "200");
    PressOk(w);
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(dlg.settings.xpts, 300);
  EXPECT_EQ(dlg.settings.ypts, 200);
}

TEST_F(QtFormatDialogs, RawImportTakesTheBlock) {
  BinFileIO::BinFileImpDlg dlg;
  dlg.parms.fileName = "/data/dem.bin";
  bool memoryStartShown = true;
  int startLabelsShown = 0;
  QString caption;
  WhenModalShows([&](QWidget* w) {
    memoryStartShown = Control<QLineEdit>(w, BinFileIO::BinFileImpDlg::kMemX)->isVisible();
    // Widget state is copied out here, while the dialog is up; the checks after DoModal use the
    // copies.
    caption = w->windowTitle();
    // The hidden start fields take their labels with them.
    for (QLabel* label : w->findChildren<QLabel*>())
      if (label->buddy() == Control<QLineEdit>(w, BinFileIO::BinFileImpDlg::kMemX) ||
          label->buddy() == Control<QLineEdit>(w, BinFileIO::BinFileImpDlg::kMemY))
        startLabelsShown += label->isVisible() ? 1 : 0;
    auto* type = Control<QComboBox>(w, BinFileIO::BinFileImpDlg::kType);
    type->setCurrentIndex(3);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // to stand in for the user.
    emit type->activated(3);
    Type(w, BinFileIO::BinFileImpDlg::kLineWidth, "1201");
    Type(w, BinFileIO::BinFileImpDlg::kMemWidth, "600");
    PressOk(w);
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_FALSE(memoryStartShown);
  EXPECT_EQ(startLabelsShown, 0);
  EXPECT_EQ(caption.toStdString(), "Import file \"/data/dem.bin\" as Binary");
  EXPECT_EQ(dlg.parms.sampleType, 3);
  EXPECT_EQ(dlg.parms.lineWidth, 1201);
  EXPECT_EQ(dlg.parms.memWidth, 600);
}

TEST_F(QtFormatDialogs, MeshExportButtonsFillTheBounds) {
  using FileOperations::DXFExportDlg;
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(40, 30), 0);
  // The heights and edges differ from the pixel bounds, so the results tell which button filled a
  // field: the map gives an x maximum of 20 and a z minimum of -5.
  surface.SetMinMax(-5, 25);
  surface.SetEdges(10, 20, 60, 50);
  DXFExportDlg dlg(&surface);
  dlg.width = 40, dlg.height = 30;
  dlg.formatName = "3D Wavefront OBJ";
  dlg.path = "/tmp/terrain.obj";
  QString title, xmaxAfterMap, zminAfterMap, xmaxAfterPixel;
  WhenModalShows([&](QWidget* w) {
    title = w->windowTitle();
    Control<QPushButton>(w, DXFExportDlg::kSetToMap)->click();
    xmaxAfterMap = Control<QLineEdit>(w, DXFExportDlg::kXMax)->text();
    zminAfterMap = Control<QLineEdit>(w, DXFExportDlg::kZMin)->text();
    // The width must be typed before the pixel button is clicked: the bounds come from the typed
    // size, so 20 columns end at 19, and the untouched height of 30 ends at 29.
    Type(w, DXFExportDlg::kWidth, "20");
    Control<QPushButton>(w, DXFExportDlg::kSetToPixel)->click();
    xmaxAfterPixel = Control<QLineEdit>(w, DXFExportDlg::kXMax)->text();
    Type(w, DXFExportDlg::kDecimals, "99");
    PressOk(w);
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(title, "Export 3D Wavefront OBJ to File /tmp/terrain.obj");
  EXPECT_EQ(xmaxAfterMap, "20");
  EXPECT_EQ(zminAfterMap, "-5");
  EXPECT_EQ(xmaxAfterPixel, "19");
  EXPECT_EQ(dlg.width, 20u);
  EXPECT_EQ(dlg.settings.ymax, 29.0f);
  // The typed 99 comes back limited to 16.
  EXPECT_EQ(dlg.settings.decimals, 16);
}

TEST_F(QtFormatDialogs, ContourExportRefusesAChoiceWithoutLevels) {
  FileOperations::ContourExportDlg dlg;
  dlg.title = "2D DXF Contour Export";
  dlg.needsLevels = true;
  dlg.settings.minimum = 0, dlg.settings.maximum = 100;
  int warnings = 0;
  WhenModalShows([&](QWidget* w) {
    Type(w, FileOperations::ContourExportDlg::kInterval, "0");
    // The refusal shows a warning over the dialog; dismiss it, then give an interval.
    WhenModalShows([&](QWidget* box) {
      ++warnings;
      if (auto* mb = qobject_cast<QMessageBox*>(box)) mb->accept();
      WhenModalShows([&](QWidget* again) {
        Type(again, FileOperations::ContourExportDlg::kInterval, "25");
        PressOk(again);
      });
    });
    PressOk(w);
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(dlg.settings.interval, 25.0f);
}

// No fixture is needed, as the function only turns strings into a filter.
TEST(QtFileDialogFilter, BareExtensionsAreFilePatterns) {
  EXPECT_EQ(ferrow::FileDialogFilter({"3D Wavefront OBJ (*.obj)", "obj"}), "3D Wavefront OBJ (*.obj)");
  // The patterns come from the second string, so the gif missing from the label appears in the
  // result, and semicolons become the spaces Qt expects.
  EXPECT_EQ(ferrow::FileDialogFilter({"Grayscale Image Surface (*.bmp;*.jpg;*.png)", "*.bmp;*.jpg;*.png;*.gif"}),
            "Grayscale Image Surface (*.bmp *.jpg *.png *.gif)");
  EXPECT_EQ(ferrow::FileDialogFilter({"All Files (*.*)", "*.*"}), "All Files (*.*)");
}

}  // namespace
