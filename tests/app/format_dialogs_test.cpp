// The height formats' dialogs drawn by the Qt renderer and answered through their real widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "fileio/binary_import.h"
#include "fileio/height_formats.h"

namespace {

using namespace ferrow::test;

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
  bool enabledBefore = true, enabledAfter = false;
  WhenModalShows([&](QWidget* w) {
    enabledBefore = Control<QLineEdit>(w, FileOperations::TerragenExportDlg::kWidth)->isEnabled();
    Control<QRadioButton>(w, FileOperations::TerragenExportDlg::kCustom)->click();
    enabledAfter = Control<QLineEdit>(w, FileOperations::TerragenExportDlg::kWidth)->isEnabled();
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
    caption = w->windowTitle();
    // The hidden start fields take their labels with them.
    for (QLabel* label : w->findChildren<QLabel*>())
      if (label->buddy() == Control<QLineEdit>(w, BinFileIO::BinFileImpDlg::kMemX) ||
          label->buddy() == Control<QLineEdit>(w, BinFileIO::BinFileImpDlg::kMemY))
        startLabelsShown += label->isVisible() ? 1 : 0;
    auto* type = Control<QComboBox>(w, BinFileIO::BinFileImpDlg::kType);
    type->setCurrentIndex(3);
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

}  // namespace
