// The generic dialogs drawn by the Qt renderer and answered through their real widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QPushButton>

#include "app/qt_host.h"
#include "app/dialog_renderer.h"
#include "app/qt_test_support.h"
#include "shell/about_dlg.h"
#include "shell/file_new_wizard.h"
#include "shell/preferences_dlg.h"
#include "core/value_dialogs.h"
#include "core/therm.h"
#include "support/scripted_host.h"
#include "texture/texture_dialogs.h"
#include "texture/frame_sequences.h"

#include <stdexcept>
#include <vector>

namespace {

using namespace ferrow::test;

// Makes the Qt host current for each test, so that DoModal opens real widgets. The handlers given
// to WhenModalShows run while DoModal blocks, and the results are checked after it returns.
class QtDialogs : public ::testing::Test {
 protected:
  QtDialogs() { previous_ = platform::SetHost(&host_); }
  ~QtDialogs() override { platform::SetHost(previous_); }
  QApplication& app_ = QtApp();  // first: the host needs the application
  ferrow::QtHost host_;
  platform::Host* previous_;
};

TEST_F(QtDialogs, SingleValueEntry) {
  SingleValEntryDlg dlg("Gaussian Blur", "sigma:", 1.5, 0);
  QString shownTitle, shownValue;
  WhenModalShows([&](QWidget* w) {
    shownTitle = w->windowTitle();
    // Read before typing, since this is the only moment the field still holds the value the dialog
    // was opened with.
    shownValue = Control<QLineEdit>(w, SingleValEntryDlg::kValue)->text();
    Type(w, SingleValEntryDlg::kValue, "2.25");
    PressOk(w);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(shownTitle, "Gaussian Blur");
  // Compared as a number, so the check does not depend on how many decimals the field shows.
  EXPECT_EQ(shownValue.toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(dlg.value, 2.25);
}

TEST_F(QtDialogs, CancelKeepsTheValue) {
  SingleValEntryDlg dlg("Feather Selection", "sigma:", 3, 0);
  WhenModalShows([&](QWidget* w) {
    // The 9 stands only in the widget; Cancel must close without carrying it into dlg.value.
    Type(w, SingleValEntryDlg::kValue, "9");
    PressCancel(w);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
  EXPECT_DOUBLE_EQ(dlg.value, 3);
}

TEST_F(QtDialogs, DoubleTripleAndSizeEntries) {
  DoubleValEntryDlg two("Two", "first:", 1, "second:", 2, 0);
  WhenModalShows([&](QWidget* w) {
    Type(w, DoubleValEntryDlg::kValue1, "10");
    Type(w, DoubleValEntryDlg::kValue2, "-20.5");
    PressOk(w);
  });
  // An assertion rather than an expectation, because after anything but OK the values below would
  // say nothing about the typed text.
  ASSERT_EQ(two.DoModal(), platform::IDOK);
  EXPECT_DOUBLE_EQ(two.value1, 10);
  EXPECT_DOUBLE_EQ(two.value2, -20.5);

  TripleValueEntryDlg three(0);
  WhenModalShows([&](QWidget* w) {
    // The three fields have consecutive ids from kFirstValue, and get 0.5, 1.5 and 2.5.
    for (int k = 0; k < 3; ++k) Type(w, TripleValueEntryDlg::kFirstValue + k, QString::number(k + 0.5));
    PressOk(w);
  });
  ASSERT_EQ(three.DoModal(), platform::IDOK);
  EXPECT_DOUBLE_EQ(three.value1, 0.5);
  EXPECT_DOUBLE_EQ(three.value3, 2.5);

  SizeDlg size;
  WhenModalShows([&](QWidget* w) {
    Type(w, SizeDlg::kWidth, "640");
    Type(w, SizeDlg::kHeight, "480");
    PressOk(w);
  });
  ASSERT_EQ(size.DoModal(), platform::IDOK);
  EXPECT_EQ(size.width, 640u);
  EXPECT_EQ(size.height, 480u);
}

TEST_F(QtDialogs, ARefusedValueKeepsTheDialogOpen) {
  SizeDlg size;
  int warnings = 0;
  // Three handlers are nested, one for each time a modal window comes to the front: the dialog,
  // the warning over it, and the dialog again.
  WhenModalShows([&](QWidget* w) {
    Type(w, SizeDlg::kWidth, "not a number");
    // The refusal shows a warning over the dialog; dismiss it, then give a good value.
    WhenModalShows([&, w](QWidget* box) {
      ++warnings;
      // Closes the warning, which hands control back to the size dialog still open beneath it.
      if (auto* mb = qobject_cast<QMessageBox*>(box)) mb->accept();
      // Set from inside the warning's handler, so the next modal window it meets is the size
      // dialog.
      WhenModalShows([&](QWidget* again) {
        Type(again, SizeDlg::kWidth, "32");
        Type(again, SizeDlg::kHeight, "16");
        PressOk(again);
      });
    });
    // Must come after the inner handler is set, because the warning opens during this press.
    PressOk(w);
  });
  ASSERT_EQ(size.DoModal(), platform::IDOK);
  // Exactly one: the refused text warns once and the good values do not warn again.
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(size.width, 32u);
}

// The refusal goes through the program's host like every other message (so the scripted host of
// the tests and ferrow-batch records it), captioned with the dialog's title.
TEST_F(QtDialogs, ARefusalIsShownThroughTheHost) {
  platform::ScriptedHost scripted;
  // Messages now go to the scripted host, while the fixture's Qt host is kept in `qt` to be put
  // back.
  platform::Host* qt = platform::SetHost(&scripted);
  SizeDlg size;
  size_t shownWhileOpen = 0;
  WhenModalShows([&](QWidget* w) {
    Type(w, SizeDlg::kWidth, "not a number");
    // The scripted host records the message without opening a box, so no nested handler is needed
    // and the next lines run with the dialog still open.
    PressOk(w);
    shownWhileOpen = scripted.Messages().size();
    Type(w, SizeDlg::kWidth, "32");
    Type(w, SizeDlg::kHeight, "16");
    PressOk(w);
  });
  // Calls the Qt renderer directly, since DoModal would go through the current host, which is the
  // scripted one here.
  const int result = ferrow::RunDialogModal(size, nullptr);
  // Put back before the checks: a failed assertion returns early and would leave the current host
  // pointing at the local `scripted`.
  platform::SetHost(qt);
  EXPECT_EQ(result, platform::IDOK);
  EXPECT_EQ(shownWhileOpen, 1u);
  // The count is still 1 after the second OK, so accepting good values adds no message. It also
  // guards the index below.
  ASSERT_EQ(scripted.Messages().size(), 1u);
  EXPECT_EQ(scripted.Messages()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(scripted.Messages()[0].caption, size.Template().caption);
  EXPECT_EQ(size.width, 32u);
}

TEST_F(QtDialogs, InterpolationSetup) {
  InterpolationSetupDlg dlg;
  WhenModalShows([&](QWidget* w) {
    auto* combo = Control<QComboBox>(w, InterpolationSetupDlg::kType);
    ASSERT_NE(combo, nullptr);
    // The type's constant serves as the list index, so the order of the combo's entries must match
    // the constants.
    combo->setCurrentIndex(InterpolationSetupDlg::kBetaSpline);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to reach the dialog.
    emit combo->activated(InterpolationSetupDlg::kBetaSpline);
    Type(w, InterpolationSetupDlg::kTension, "0.5");
    PressOk(w);
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.type, InterpolationSetupDlg::kBetaSpline);
  EXPECT_DOUBLE_EQ(dlg.tension, 0.5);
}

// A double click on an encoding takes it and closes the dialog as OK; one click only picks it.
TEST_F(QtDialogs, ADoubleClickOnARadioButtonClosesAsOk) {
  TransferTextureToHeightDlg dlg;
  WhenModalShows([&](QWidget* w) {
    auto* second = Control<QRadioButton>(w, TransferTextureToHeightDlg::kFirstEncoding + 1);
    ASSERT_NE(second, nullptr);
    second->click();
    ASSERT_TRUE(w->isVisible()) << "a single click leaves the dialog open";
    auto* third = Control<QRadioButton>(w, TransferTextureToHeightDlg::kFirstEncoding + 2);
    ASSERT_NE(third, nullptr);
    // The centre of the button in its own coordinates; mapToGlobal gives the matching screen
    // position for the event.
    const QPointF at(third->width() / 2.0, third->height() / 2.0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, third->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(third, &twice);
    if (w->isVisible()) PressCancel(w);  // the double click did not close it
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  // The encoding counts from 0 at kFirstEncoding, so the third button gives 2, replacing the 1
  // that the single click had picked.
  EXPECT_EQ(dlg.encoding, 2);
}

TEST_F(QtDialogs, PreferencesAndAbout) {
  PreferencesDlg prefs;
  prefs.undoLevels = 8;
  WhenModalShows([&](QWidget* w) {
    Control<QCheckBox>(w, PreferencesDlg::kShowTime)->click();
    Type(w, PreferencesDlg::kUndoLevels, "12");
    PressOk(w);
  });
  ASSERT_EQ(prefs.DoModal(), platform::IDOK);
  // A single click toggles the box, so getting 1 also shows that a new PreferencesDlg starts with
  // it off.
  EXPECT_EQ(prefs.showTime, 1);
  EXPECT_EQ(prefs.undoLevels, 12);

  AboutDlg about;
  QString version;
  WhenModalShows([&](QWidget* w) {
    if (auto* l = Control<QLabel>(w, AboutDlg::kVersion)) version = l->text();
    PressOk(w);
  });
  EXPECT_EQ(about.DoModal(), platform::IDOK);
  EXPECT_EQ(version.toStdString(), AboutDlg::VersionText());
}

TEST_F(QtDialogs, NewFileWizardGoesThroughBothPages) {
  FileNewPageSize size;
  FileNewPageEdges edges;
  WhenModalShows([&](QWidget* w) {
    auto* wizard = qobject_cast<QWizard*>(w);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), "New File");
    Type(w, FileNewPageSize::kWidth, "300");
    Type(w, FileNewPageSize::kHeight, "200");
    // The first page has to accept 300 by 200 before the wizard moves on, so the size is typed
    // before this call and the edges after it.
    wizard->next();
    Type(w, FileNewPageEdges::kTop, "45");
    Type(w, FileNewPageEdges::kLeft, "-120");
    // Finish is pressed as a button, the way a user ends the wizard, and RunFileNewWizard must
    // then return true.
    wizard->button(QWizard::FinishButton)->click();
  });
  ASSERT_TRUE(RunFileNewWizard(size, edges));
  EXPECT_EQ(size.width, 300u);
  EXPECT_EQ(size.height, 200u);
  EXPECT_DOUBLE_EQ(edges.top, 45);
  EXPECT_DOUBLE_EQ(edges.left, -120);
}

// A dialog with a Preview button: each press reads the fields and previews; a preview that throws
// ends the dialog and the exception reaches the caller of DoModal, not Qt's event loop.
class PreviewingDialog : public platform::FieldDialog {
 public:
  static constexpr int kAmount = 1001;
  double amount = 1;
  std::vector<double> previewed;
  bool throwOnPreview = false;

  void OnPreview(platform::DialogState&) override {
    // Thrown before the amount is recorded, so a failing preview leaves no entry in the list.
    if (throwOnPreview) throw std::runtime_error("preview broke");
    // `amount` already holds the typed number here, because the fields are read into the members
    // before OnPreview is called.
    previewed.push_back(amount);
  }

 protected:
  platform::DialogTemplate Frame() const override { return platform::DialogFrame(9702, "Lift"); }
  // Binds the field to the member, which is how typed text reaches `amount` without any code in
  // this class.
  void Fields(platform::FieldList& f) override { f.Edit(kAmount, "Amount:", amount); }
  bool HasPreviewButton() const override { return true; }
};

TEST_F(QtDialogs, ThePreviewButtonPreviewsAndAPreviewThatThrowsEndsTheDialog) {
  PreviewingDialog dlg;
  WhenModalShows([&](QWidget* w) {
    auto* preview = Control<QPushButton>(w, platform::kPreviewButtonId);
    ASSERT_NE(preview, nullptr);
    Type(w, PreviewingDialog::kAmount, "2");
    preview->click();
    Type(w, PreviewingDialog::kAmount, "3");
    preview->click();
    PressCancel(w);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
  // The amounts 2 and 3 in this order show that each press read the field anew, and not just once
  // when the dialog opened.
  EXPECT_EQ(dlg.previewed, (std::vector<double>{2, 3}));

  PreviewingDialog throwing;
  throwing.throwOnPreview = true;
  bool shown = false;
  // This handler closes nothing: only the exception can end the dialog, and DoModal would not
  // return if it did not.
  WhenModalShows([&](QWidget* w) {
    shown = true;
    Control<QPushButton>(w, platform::kPreviewButtonId)->click();
  });
  EXPECT_THROW(throwing.DoModal(), std::runtime_error);
  EXPECT_TRUE(shown);
  // A dialog left modal after the exception would go on blocking input to every other window.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtDialogs, ProgressWindowDisablesTheMainWindowAndCancels) {
  QMainWindow main;
  main.show();
  // The host can disable only a main window it has been told of, so this comes before Begin.
  host_.SetMainWindow(&main);
  ThermDefault therm;
  ThermInterface* previous = SetTherm(&therm);
  therm.Begin("Working", 10);
  ASSERT_TRUE(therm.HasWindow());
  EXPECT_FALSE(main.isEnabled());
  // 50 of 100 gives "50 %": the total passed here sets the scale, not the 10 given to Begin.
  therm.Update(50, 100);
  EXPECT_EQ(therm.Window()->PercentText(), "50 %");
  QPushButton* cancel = nullptr;
  // The test has no pointer to the progress window's widget, so it is found by its title among the
  // visible top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Operation Progress") cancel = w->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->isEnabled());
  cancel->click();
  // Cancel only raises this flag for the working code to ask about; End is still called to finish
  // the operation and enable the main window.
  EXPECT_TRUE(therm.IsCancelled());
  therm.End();
  EXPECT_TRUE(main.isEnabled());
  SetTherm(previous);
  // `main` is a local and dies before the fixture's host, so the host must let go of it first.
  host_.SetMainWindow(nullptr);
}

// A frame loop's status window shows the texts the loop sets at each Refresh and its Cancel
// reaches the dialog while the program is busy; the main window is disabled while it stands.
TEST_F(QtDialogs, StatusWindowShowsTheLoopsTextsAndItsCancelReachesTheLoop) {
  QMainWindow main;
  main.show();
  host_.SetMainWindow(&main);
  TextureOperationsWorldFloodSequenceModelessDlg status;
  platform::DialogState state(status.Template());
  // Copies the dialog's texts into `state` (false means out of the dialog), so the window is
  // created with its fields filled.
  platform::DataExchange load(state, false);
  status.DoDataExchange(load);
  // Set before the window exists, so the Cancel click below meets the same input filter as in a
  // running loop.
  host_.SetBusy(true);
  {
    // The window lives to the end of this inner block, so the main window can be checked once it
    // is gone.
    auto window = host_.CreateStatusWindow(status, state);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(main.isEnabled());
    // This changes only the state; the label on the screen follows at the Refresh below.
    state.SetText(TextureOperationsWorldFloodSequenceModelessDlg::kAltitude, "Cur Alt: 250");
    window->Refresh();
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "World Flooding") shown = w;
    ASSERT_NE(shown, nullptr);
    bool found = false;
    // True if any label has the text, so the check does not depend on the label's id or place.
    for (QLabel* l : shown->findChildren<QLabel*>()) found |= l->text() == "Cur Alt: 250";
    EXPECT_TRUE(found);
    QPushButton* cancel = nullptr;
    for (QPushButton* b : shown->findChildren<QPushButton*>())
      if (b->text() == "Cancel") cancel = b;
    ASSERT_NE(cancel, nullptr);
    // A real press and release, through the host's filter of input while busy.
    const QPointF at(cancel->width() / 2.0, cancel->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The left button has caused this event but is no longer held, so the set of pressed buttons
    // is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cancel, &press);
    QApplication::sendEvent(cancel, &release);
    EXPECT_EQ(status.cancelled, 1);
    EXPECT_TRUE(shown->isVisible());  // the loop ends the window, not Cancel
  }
  host_.SetBusy(false);
  EXPECT_TRUE(main.isEnabled());
  host_.SetMainWindow(nullptr);
}

}  // namespace
