/*
 * Turns one held left press into a choice from a flyout. The press starts a timer if the model
 * accepts it, the timeout builds the flyout, moves mark the item under the pointer, and the
 * release hands that item's command to the model and runs what the model returns. The pressed
 * button keeps receiving the mouse throughout, so the flyout's buttons only draw. items_ and
 * flyoutButtons_ are in the same order, which lets hot_ index both.
 */
#include "app/flyout_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>

namespace ferrow {

FlyoutButton::FlyoutButton(CFOToolBar& model, int index, std::vector<FlyoutItem> items,
                           std::function<void(unsigned)> run, QWidget* parent)
    : QToolButton(parent), model_(model), index_(index), items_(std::move(items)), run_(std::move(run)) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { OpenFlyout(); });
  // The command is asked for at the click, not bound here, because the model can change it.
  connect(this, &QToolButton::clicked, this, [this] { run_(Command()); });
  setAutoRaise(true);
  ShowItem(Command());
}

QIcon FlyoutButton::Marked(const QIcon& icon) {
  // The mark follows the size of the pixmap received, which can be smaller than asked: at 24 by 24
  // the corners are (20, 23), (23, 23) and (23, 20). An icon without a picture gets a clear
  // pixmap, so the mark still has something to be drawn on.
  QPixmap pm = icon.pixmap(24, 24);
  if (pm.isNull()) pm = QPixmap(24, 24), pm.fill(Qt::transparent);
  const int w = pm.width(), h = pm.height();
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  const QPoint tri[3] = {{w - 4, h - 1}, {w - 1, h - 1}, {w - 1, h - 4}};
  p.drawPolygon(tri, 3);
  return QIcon(pm);
}

void FlyoutButton::ShowItem(unsigned command) {
  for (const auto& item : items_)
    if (item.command == command) {
      setIcon(Marked(item.icon));
      setToolTip(item.tip);
    }
}

void FlyoutButton::mousePressEvent(QMouseEvent* e) {
  QToolButton::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && model_.OnLButtonDown(index_)) timer_->start(CFOToolBar::kHoldMs);
}

void FlyoutButton::OpenFlyout() {
  CloseFlyout();
  // The model has the last word: without its consent at the timeout nothing opens.
  if (!model_.OnTimer()) return;
  auto* bar = new QWidget(window(), Qt::ToolTip | Qt::FramelessWindowHint);
  bar->setAttribute(Qt::WA_DeleteOnClose);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  flyoutButtons_.clear();
  for (const auto& item : items_) {
    auto* b = new QToolButton(bar);
    b->setIcon(item.icon);
    b->setIconSize(iconSize());
    b->setAutoRaise(true);
    b->setCheckable(true);
    b->setToolTip(item.tip);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(b);
    flyoutButtons_.push_back(b);
  }
  auto* toolbar = qobject_cast<QToolBar*>(parentWidget());
  CFOToolBar::Dock dock = CFOToolBar::Dock::Top;
  if (toolbar && toolbar->orientation() == Qt::Vertical) dock = CFOToolBar::Dock::Left;
  const QRect r(mapToGlobal(QPoint(0, 0)), size());
  int x, y;
  // QRect::right() is the last pixel inside, so 1 is added to pass the edge just past it: a button
  // 24 wide at x = 100 has right() 123 and passes 124.
  CFOToolBar::Place(dock, r.left(), r.top(), r.right() + 1, r.bottom() + 1, x, y);
  bar->move(x, y);
  bar->show();
  flyout_ = bar;
  hot_ = -1;
}

void FlyoutButton::CloseFlyout() {
  if (flyout_) flyout_->close();
  flyout_ = nullptr;
  flyoutButtons_.clear();
  hot_ = -1;
}

int FlyoutButton::HotIndexAt(const QPoint& global) const {
  for (int i = 0; i < int(flyoutButtons_.size()); ++i) {
    QToolButton* b = flyoutButtons_[i];
    if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(global)) return i;
  }
  return -1;
}

void FlyoutButton::mouseMoveEvent(QMouseEvent* e) {
  QToolButton::mouseMoveEvent(e);
  if (!flyout_) return;
  const int hot = HotIndexAt(e->globalPosition().toPoint());
  if (hot == hot_) return;
  if (hot_ >= 0) flyoutButtons_[hot_]->setChecked(false);
  hot_ = hot;
  if (hot_ >= 0) flyoutButtons_[hot_]->setChecked(true);
}

void FlyoutButton::mouseReleaseEvent(QMouseEvent* e) {
  // Stopped first, so a press shorter than the hold time opens nothing.
  timer_->stop();
  // Taken before CloseFlyout, which sets hot_ back to -1; 0 stands for a release over no item.
  const unsigned hotCommand = flyout_ && hot_ >= 0 ? items_[hot_].command : 0;
  const unsigned send = model_.OnLButtonUp(hotCommand);
  CloseFlyout();
  QToolButton::mouseReleaseEvent(e);
  if (send) {
    ShowItem(send);
    run_(send);
  }
}

}  // namespace ferrow
