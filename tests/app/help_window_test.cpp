// Help in the program's own window: the generated pages show without a browser on the desktop,
// their links stay in the window, and a dialog's help can be read while the dialog is up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTextBrowser>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "app/help_window.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "core/value_dialogs.h"
#include "platform/profile.h"
#include "shell/help_mapper.h"
#include "shell/help_pages.h"

namespace {

namespace fs = std::filesystem;
using namespace ferrow::test;

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process's own: ctest runs the tests side by side.
    folder_ = fs::temp_directory_path() / ("ferrow_help_window_pages_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(WriteHelpPages(folder_.string(), error)) << error;
    profile_.Own().WriteString("Settings", "HelpPath", folder_.string() + "/");
    previous_ = platform::SetHost(&host_);
    main_.resize(400, 300);
    host_.SetMainWindow(&main_);
  }
  void TearDown() override {
    host_.SetMainWindow(nullptr);
    platform::SetHost(previous_);
    fs::remove_all(folder_);
  }
  QString Shown() const { return host_.Help()->Browser()->source().toLocalFile(); }

  QApplication& app_ = QtApp();
  ferrow::QtHost host_;
  platform::Host* previous_ = nullptr;
  platform::ScopedProfile profile_;
  QWidget main_;
  fs::path folder_;
};

TEST_F(HelpWindowTest, ADialogsHelpShowsItsPageAndLinksStayInTheWindow) {
  HelpMapper mapper;
  ASSERT_TRUE(mapper.ShowTopic(HelpMapper::kContextBase + SingleValEntryDlg::kTemplateId, HelpMapper::kContext));
  ferrow::HelpWindow* help = host_.Help();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  const std::string page = mapper.PageFor(HelpMapper::kContextBase + SingleValEntryDlg::kTemplateId, HelpMapper::kContext);
  EXPECT_EQ(Shown().toStdString(), fs::path(page).lexically_normal().string());
  EXPECT_TRUE(help->Browser()->toPlainText().contains("Single Value Entry"));
  EXPECT_EQ(help->windowTitle(), "Single Value Entry - Ferrow Help");

  // The page's "Contents" link opens the contents here; Back returns.
  help->Browser()->setSource(QUrl("index.html"));
  EXPECT_EQ(help->windowTitle(), "Ferrow Help - Ferrow Help");
  EXPECT_TRUE(help->Browser()->toPlainText().contains("Menus"));
  auto* back = help->findChild<QToolButton*>();
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(Shown().toStdString(), fs::path(page).lexically_normal().string());
  help->close();
}

// F1 in a modal dialog: the help window opens over the dialog, so it takes input while the dialog
// is up.
TEST_F(HelpWindowTest, HelpAskedInAModalDialogOpensOverIt) {
  SingleValEntryDlg dlg("Title", "Value:", 1.0, SingleValEntryDlg::kTemplateId);
  QWidget* asking = nullptr;
  QWidget* owner = nullptr;
  bool enabled = false;  // shown (and owned by the dialog, so not blocked by it)
  WhenModalShows([&](QWidget* w) {
    asking = w;
    host_.ShowDialogHelp(dlg.HelpId());
    ferrow::HelpWindow* help = host_.Help();
    if (help) {
      owner = help->parentWidget();
      // A window the modal dialog owns is not blocked by it.
      enabled = help->isVisible();
    }
    PressCancel(w);
  });
  dlg.DoModal();
  ASSERT_NE(asking, nullptr);
  EXPECT_EQ(owner, asking);
  EXPECT_TRUE(enabled);
}

}  // namespace
