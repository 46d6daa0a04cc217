// Every dialog template of the program, drawn by the one renderer (offscreen): no control
// overlaps another or is cut, each dialog fits a 1024 x 768 screen, each label sits beside the
// field it names and each unit after its field; the first edit has the focus with its text
// selected.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QWizard>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "core/value_dialogs.h"
#include "shell/dialog_catalog.h"
#include "shell/file_new_wizard.h"

namespace {

using namespace ferrow::test;
using platform::ControlKind;
using platform::ControlSpec;

// The Qt host that keeps the templates of what it is asked to show.
class RecordingHost : public ferrow::QtHost {
 public:
  int RunDialog(platform::Dialog& dialog) override {
    // The template is stored before the base call because that call returns only after the dialog
    // has closed, while CheckPage reads `shown` with the dialog still open.
    shown.push_back(dialog.Template());
    return QtHost::RunDialog(dialog);
  }
  int RunPropertySheet(platform::PropertySheet& sheet) override {
    // Every page's template is stored before the sheet shows, so CheckPage also gets those of
    // pages not yet in front and passes over their controls as not visible.
    for (platform::Dialog* page : sheet.Pages()) shown.push_back(page->Template());
    return QtHost::RunPropertySheet(sheet);
  }
  void ShowDialogHelp(int helpId) override { help.push_back(helpId); }
  std::vector<platform::DialogTemplate> shown;
  std::vector<int> help;
};

// Removes every '&' and any run of colons and spaces at the end, so "&Width: " and "Width" compare
// equal.
std::string Plain(std::string s) {
  std::erase(s, '&');
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

// The rectangle of `w` in the coordinates of `top`, so widgets with different parents can be
// compared. `top` must be an ancestor of `w`.
QRect In(QWidget* w, QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// True for the inner parts of a compound widget, such as the line edit within an editable combo
// box. Those lie inside their owner by design and would count as overlaps.
bool Inside(QWidget* w, const std::set<QString>& skip) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p) ||
        skip.count(p->metaObject()->className()))
      return true;
  return false;
}

// The controls a user sees on the dialog's current page.
std::vector<QWidget*> VisibleControls(QWidget* dlg) {
  std::vector<QWidget*> out;
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    // Controls on a wizard or tab page that is not in front are not visible, so each call sees one
    // page.
    if (!w->isVisible() || Inside(w, {})) continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w) ||
        qobject_cast<QGroupBox*>(w))
      out.push_back(w);
  }
  return out;
}

std::string Name(QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
  return (w->metaObject()->className() + QString(" ") + w->objectName() + " \"" + text.left(30) + "\"").toStdString();
}

// The checks on what shows now; `where` names the dialog and page in failures.
void CheckPage(QWidget* dlg, const std::vector<platform::DialogTemplate>& templates, const std::string& where) {
  SCOPED_TRACE(where);
  // FERROW_DIALOG_SHOTS=DIR keeps a picture of every page, to look at by eye.
  if (const char* dir = std::getenv("FERROW_DIALOG_SHOTS")) {
    QString file = QString::fromStdString(where);
    // Each run of other characters becomes one underscore: "zoom page 0" is saved as
    // zoom_page_0.png.
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    dlg->grab().save(QString(dir) + "/" + file + ".png");
  }
  EXPECT_LE(dlg->frameGeometry().width(), 1024);
  EXPECT_LE(dlg->frameGeometry().height(), 768);
  const std::vector<QWidget*> controls = VisibleControls(dlg);
  // An empty list would let every loop below pass without checking anything. The assertion leaves
  // only this function, so the caller goes on to its next page.
  ASSERT_FALSE(controls.empty());
  const QRect whole = dlg->rect();
  for (QWidget* w : controls) {
    const QRect r = In(w, dlg);
    EXPECT_TRUE(whole.contains(r)) << Name(w) << " falls outside the dialog";
    if (QWidget* p = w->parentWidget(); p && p != dlg) {
      EXPECT_TRUE(In(p, dlg).contains(r)) << Name(w) << " is cut by " << Name(p);
    }
    const QSize need = w->minimumSizeHint();
    EXPECT_GE(r.width(), need.width()) << Name(w) << " is narrower than its text";
    // A word-wrapped label needs more height the narrower it is, so its need is asked for the
    // width it really got; the minimum hint does not tell that.
    if (w->hasHeightForWidth()) {
      EXPECT_GE(r.height(), w->heightForWidth(r.width())) << Name(w) << " is cut";
    } else {
      EXPECT_GE(r.height(), need.height()) << Name(w) << " is lower than its text";
    }
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget *a = controls[i], *b = controls[j];
      // A group box surrounds its controls, so a container and its content are no overlap.
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      // Rectangles that only touch pass: one covering x 0 to 99 does not intersect one starting at
      // 100.
      EXPECT_FALSE(In(a, dlg).intersects(In(b, dlg))) << Name(a) << " overlaps " << Name(b);
    }
  // Every label that names a field sits to its left, on its row.
  for (QWidget* w : controls) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !label->buddy() || !label->buddy()->isVisible()) continue;
    const QRect l = In(label, dlg), f = In(label->buddy(), dlg);
    EXPECT_LE(l.right(), f.left()) << Name(label) << " is not left of " << Name(label->buddy());
    // The centres may differ by half the field's height: beside a field 24 pixels high, a label
    // may sit up to 12 pixels off.
    EXPECT_LE(std::abs(l.center().y() - f.center().y()), f.height() / 2) << Name(label) << " is off the row";
  }
  // From the templates: the label beside each field is the one the template gives it, and a unit
  // follows its field on the same row.
  for (const auto& t : templates)
    for (size_t i = 0; i < t.controls.size(); ++i) {
      const ControlSpec& c = t.controls[i];
      // Ties a template control to its widget through the object name, "ctl" and the id. Templates
      // of other pages are in the list too, so a missing or hidden widget is passed over.
      QWidget* w = dlg->findChild<QWidget*>(QString("ctl%1").arg(c.id));
      if (!w || !w->isVisible()) continue;
      // The neighbour in template order, not on the screen; both the caption and the unit rule
      // rest on that order.
      const ControlSpec* before = i > 0 ? &t.controls[i - 1] : nullptr;
      const bool field = c.kind == ControlKind::Edit || c.kind == ControlKind::Combo;
      if (field) {
        // A caption static just before the field takes precedence over the field's own label text,
        // and the check below then compares ids instead of texts.
        const bool namedByStatic = before && before->kind == ControlKind::Static &&
                                   platform::RoleOfStatic(t, i - 1) == platform::StaticRole::Caption;
        if (!namedByStatic && c.label.empty()) continue;
        QLabel* beside = nullptr;
        // The link runs from label to field, so finding a field's label means searching all labels
        // for the one whose buddy it is.
        for (QLabel* l : dlg->findChildren<QLabel*>())
          if (l->buddy() == w) beside = l;
        ASSERT_NE(beside, nullptr) << "no label beside control " << c.id << " (\"" << c.label << "\")";
        if (namedByStatic) EXPECT_EQ(beside->objectName(), QString("ctl%1").arg(before->id)) << c.id;
        else EXPECT_EQ(Plain(beside->text().toStdString()), Plain(c.label)) << c.id;
      }
      const bool unit = c.kind == ControlKind::Static && platform::RoleOfStatic(t, i) == platform::StaticRole::Unit;
      if (unit) {
        // A unit belongs to the control just before it, so this relies on a template never
        // starting with a static in the unit role.
        QWidget* f = dlg->findChild<QWidget*>(QString("ctl%1").arg(before->id));
        ASSERT_NE(f, nullptr);
        const QRect u = In(w, dlg), e = In(f, dlg);
        EXPECT_GE(u.left(), e.right()) << "unit " << c.id << " is not after its field " << before->id;
        EXPECT_LE(std::abs(u.center().y() - e.center().y()), e.height() / 2) << "unit " << c.id << " is off the row";
      }
    }
}

class DialogLayout : public ::testing::Test {
 protected:
  // The recording host stands in for the current one during each test, and the destructor puts the
  // old one back before `host_` is destroyed.
  DialogLayout() { previous_ = platform::SetHost(&host_); }
  ~DialogLayout() override { platform::SetHost(previous_); }

  // Opens a dialog, checks every page it shows, and closes it with Escape's road.
  void Check(const std::string& name, const std::function<void()>& open) {
    // Starts the list afresh, so the checks and the count below concern this dialog alone.
    host_.shown.clear();
    bool seen = false;
    // The handler has to be set before open(), which blocks in the dialog's modal loop; all the
    // checks run inside that loop.
    WhenModalShows([&](QWidget* w) {
      seen = true;
      // Lets pending show and layout events finish, since sizes measured before them would not be
      // final. The page changes below do the same.
      QApplication::processEvents();
      if (auto* wizard = qobject_cast<QWizard*>(w)) {
        for (int page = 0;; ++page) {
          QApplication::processEvents();
          CheckPage(w, host_.shown, name + " page " + std::to_string(page));
          // QWizard gives -1 as the next id on its last page, so that page is checked before the
          // loop ends.
          if (wizard->nextId() < 0) break;
          // next() moves on only when the current page accepts its values, so a wizard must open
          // with values that its pages take.
          wizard->next();
        }
      } else if (auto* tabs = w->findChild<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
          tabs->setCurrentIndex(page);
          QApplication::processEvents();
          CheckPage(w, host_.shown, name + " tab " + tabs->tabText(page).toStdString());
        }
      } else {
        CheckPage(w, host_.shown, name);
      }
      qobject_cast<QDialog*>(w)->reject();
    });
    open();
    EXPECT_TRUE(seen) << name << " did not show";
    checked_ += int(host_.shown.size());
  }

  // Members are built in this order, so the application exists before the Qt host that needs it.
  QApplication& app_ = QtApp();
  RecordingHost host_;
  platform::Host* previous_;
  // Static because the framework builds a new fixture for each test. It only grows, so a caller
  // wanting one dialog's share takes a difference.
  static inline int checked_ = 0;
};

TEST_F(DialogLayout, EveryTemplateIsLaidOutCleanly) {
  for (const DialogCatalogEntry& d : DialogCatalog()) {
    const int before = checked_;
    Check(d.name, d.open);
    // A catalog entry listing two templates must raise the count by exactly 2, so a page that was
    // never handed to the host shows up here.
    EXPECT_EQ(checked_ - before, int(d.templates().size())) << d.name << ": a template was not shown";
  }
  std::cout << "[ templates ] " << checked_ << " dialog templates checked\n";
}

// Typing replaces the first edit's value at once: it has the focus with its text selected.
TEST_F(DialogLayout, TheFirstEditHasTheFocusWithItsTextSelected) {
  const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
      {"zoom", [] { SingleValEntryDlg("Set Arbitrary Zoom", "Zoom Factor:", 1, 502).DoModal(); }},
      {"new file wizard",
       [] {
         FileNewPageSize size;
         FileNewPageEdges edges;
         RunFileNewWizard(size, edges);
       }},
  };
  for (const auto& [name, open] : dialogs) {
    QString focusedText, selected;
    WhenModalShows([&](QWidget* w) {
      // Handling one event can post another, so several rounds are run before focus and selection
      // are read.
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      // focusWidget() asks the window for its own focus child, which does not depend on the window
      // being the active one.
      if (auto* e = qobject_cast<QLineEdit*>(w->focusWidget())) {
        focusedText = e->text();
        selected = e->selectedText();
      }
      qobject_cast<QDialog*>(w)->reject();
    });
    open();
    // Without this check, two empty strings would satisfy the comparison below even when no edit
    // had the focus.
    EXPECT_FALSE(focusedText.isEmpty()) << name << ": no edit has the focus";
    EXPECT_EQ(selected, focusedText) << name;
  }
}

// Enter is OK and Escape is Cancel, from the first edit where the dialog opens.
TEST_F(DialogLayout, EnterIsOkAndEscapeIsCancel) {
  struct Case {
    Qt::Key key;
    int result;
    // Both cases start at 1 and type 2.5: Return must bring 2.5 into the dialog, Escape must leave
    // the 1.
    double value;
  } cases[] = {{Qt::Key_Return, platform::IDOK, 2.5}, {Qt::Key_Escape, platform::IDCANCEL, 1}};
  for (const Case& c : cases) {
    SingleValEntryDlg zoom("Set Arbitrary Zoom", "Zoom Factor:", 1, 502);
    WhenModalShows([&](QWidget* w) {
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      auto* edit = qobject_cast<QLineEdit*>(w->focusWidget());
      ASSERT_NE(edit, nullptr);
      // Typing replaces the selected text.
      QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
      // Sent as a real key so that it replaces the selection. Were the old "1" not selected, the
      // digit would join it and the result would not be 2.5.
      QApplication::sendEvent(edit, &two);
      edit->insert(".5");
      // Listeners to user edits must get the full text "2.5", so the signal is sent by hand after
      // the programmatic insert.
      emit edit->textEdited(edit->text());
      QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
      // The key goes to the edit, not the dialog: a key the edit leaves unhandled travels up
      // through its parents, as it does for a user.
      QApplication::sendEvent(edit, &key);
    });
    EXPECT_EQ(zoom.DoModal(), c.result);
    EXPECT_DOUBLE_EQ(zoom.value, c.value);
  }
}

// F1 and the Help button ask the dialog's own help context.
TEST_F(DialogLayout, F1AndTheHelpButtonAskTheDialogsHelp) {
  SingleValEntryDlg blur("Gaussian Blur", "sigma:", 1, 426);
  host_.help.clear();
  WhenModalShows([&](QWidget* w) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent to the focused child where there is one, so F1 must work from inside a field; the
    // dialog itself is the fallback.
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &f1);
    if (auto* help = Control<QPushButton>(w, platform::kHelpButtonId)) help->click();
    // Asking for help does not close the dialog, so it has to be ended here for DoModal to return.
    qobject_cast<QDialog*>(w)->reject();
  });
  blur.DoModal();
  // One entry from F1 and one from the button. A missing button or a request made twice changes
  // the length and fails.
  EXPECT_EQ(host_.help, (std::vector<int>{426, 426}));
}

}  // namespace
