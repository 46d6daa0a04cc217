// Helpers for tests of the Qt widgets: a QApplication for the test process, and a way to answer
// the next modal dialog through its real widgets.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ferrow::test {

inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "ferrow_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app =
      qobject_cast<QApplication*>(QApplication::instance()) ? qobject_cast<QApplication*>(QApplication::instance())
                                                            : new QApplication(argc, argv);
  return *app;
}

// Runs `act` on the next modal widget once it is shown (polling the event loop).
inline void WhenModalShows(std::function<void(QWidget*)> act, int attempts = 3000) {
  QTimer::singleShot(10, [act, attempts] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      act(w);
    } else if (attempts > 0) {
      WhenModalShows(act, attempts - 1);
    }
  });
}

template <typename T>
T* Control(QWidget* dialog, int id) {
  return dialog->findChild<T*>(QString("ctl%1").arg(id));
}

inline void Type(QWidget* dialog, int id, const QString& text) {
  QLineEdit* e = Control<QLineEdit>(dialog, id);
  if (!e) return;
  e->setText(text);
  emit e->textEdited(text);
}

}  // namespace ferrow::test

#include <QDialogButtonBox>
#include <QWizard>

namespace ferrow::test {

// Presses OK (a template's own OK button or the renderer's button box).
inline void PressOk(QWidget* dialog) {
  if (auto* ok = Control<QPushButton>(dialog, 1)) {
    ok->click();
    return;
  }
  if (auto* box = dialog->findChild<QDialogButtonBox*>()) box->button(QDialogButtonBox::Ok)->click();
}

inline void PressCancel(QWidget* dialog) {
  if (auto* c = Control<QPushButton>(dialog, 2)) {
    c->click();
    return;
  }
  if (auto* box = dialog->findChild<QDialogButtonBox*>()) box->button(QDialogButtonBox::Cancel)->click();
}

}  // namespace ferrow::test
