// A main-toolbar button with a flyout: held for 500 ms it opens a small bar of related commands
// beside it; releasing over one of them gives the button that command and its image and runs it.
// The press-and-hold state is CFOToolBar's; this widget draws it.
#pragma once

#include <QPointer>
#include <QToolButton>

#include <functional>
#include <vector>

#include "shell/flyout_toolbar.h"

class QTimer;

namespace ferrow {

struct FlyoutItem {
  unsigned command = 0;
  QIcon icon;
  QString tip;
};

class FlyoutButton : public QToolButton {
 public:
  FlyoutButton(CFOToolBar& model, int index, std::vector<FlyoutItem> items, std::function<void(unsigned)> run,
               QWidget* parent);
  unsigned Command() const { return model_.ButtonCommand(index_); }
  // The flyout shown while the button is held (null otherwise).
  QWidget* Flyout() const { return flyout_; }
  // The small black corner triangle that marks a button with a flyout.
  static QIcon Marked(const QIcon& icon);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void OpenFlyout();
  void CloseFlyout();
  void ShowItem(unsigned command);
  int HotIndexAt(const QPoint& global) const;

  CFOToolBar& model_;
  int index_;
  std::vector<FlyoutItem> items_;
  std::function<void(unsigned)> run_;
  QTimer* timer_;
  QPointer<QWidget> flyout_;
  std::vector<QToolButton*> flyoutButtons_;
  int hot_ = -1;
};

}  // namespace ferrow
