/*
 * Edits a square grid of filter weights that is stored as the text of one control in the dialog
 * state. Nothing parsed is kept: painting, keys, clicks and edits each build a KernelGrid from the
 * current text, so a change made elsewhere shows at the next paint. One line editor is moved from
 * cell to cell; Commit puts its content into the grid, writes the grid's text back to the state
 * and then calls the change callback. The outer widget only scrolls the cells and passes questions
 * on to them. The state must outlive the widget, and the callback must not be empty.
 */
#include "app/kernel_grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "filters/kernel_grid.h"

namespace ferrow {

// The cells themselves, inside the scroll area.
class KernelGridCells : public QWidget {
 public:
  KernelGridCells(platform::DialogState& state, int id, std::function<void()> changed, QWidget* parent)
      : QWidget(parent), state_(state), id_(id), changed_(std::move(changed)) {
    setFocusPolicy(Qt::StrongFocus);
    const QFontMetrics fm(font());
    // The sample texts set the cell sizes, so a longer weight does not widen its column.
    cellWidth_ = fm.horizontalAdvance("-0.0000000") + 10;
    cellHeight_ = fm.height() + 8;
    captionWidth_ = fm.horizontalAdvance("j00") + 10;
    editor_ = new QLineEdit(this);
    editor_->setObjectName("kernelCellEditor");
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, [this] { Commit(true); });
    connect(editor_, &QLineEdit::editingFinished, this, [this] {
      // Enter also ends in this signal. After an accepted Enter the editor is hidden, and after a
      // refused one it still has the focus; both tests keep such an edit from being committed
      // again as a lost focus.
      if (editor_->isVisible() && !editor_->hasFocus()) Commit(false);
    });
    Fit();
  }

  int Row() const { return row_; }
  int Column() const { return column_; }

  // In the coordinates of the cells' widget, with row 0 and column 0 lying just inside the
  // captions.
  QRect CellRect(int row, int column) const {
    return QRect(captionWidth_ + column * cellWidth_, cellHeight_ + row * cellHeight_, cellWidth_, cellHeight_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const KernelGrid g(state_.Text(id_));
    // The text may have changed the grid's side since the last paint. The resize brings a paint of
    // its own, so this one is given up.
    if (Fit()) return;
    QPainter p(this);
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const int side = g.Side();
    p.setPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int i = 0; i < side; ++i) {
      p.drawText(QRect(captionWidth_ + i * cellWidth_, 0, cellWidth_, cellHeight_), Qt::AlignCenter, QString("i%1").arg(i));
      p.drawText(QRect(0, cellHeight_ + i * cellHeight_, captionWidth_, cellHeight_), Qt::AlignCenter, QString("j%1").arg(i));
    }
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) {
        const QRect cell = CellRect(r, c).adjusted(0, 0, -1, -1);
        const bool editable = g.Editable(r, c) && enabled;
        p.fillRect(cell, pal.color(editable ? QPalette::Active : QPalette::Disabled, editable ? QPalette::Base : QPalette::Window));
        // Only shown while this widget has the focus; during an edit the focus is in the editor.
        if (editable && r == row_ && c == column_ && hasFocus()) p.fillRect(cell, pal.color(QPalette::Highlight).lighter(170));
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(cell);
        p.setPen(pal.color(editable ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(g.CellText(r, c)));
      }
  }

  void mousePressEvent(QMouseEvent* e) override {
    const KernelGrid g(state_.Text(id_));
    const QPoint at = e->position().toPoint();
    // Needed before the division, which rounds toward zero: a click 5 pixels inside the caption
    // would otherwise count as column 0.
    if (at.x() < captionWidth_ || at.y() < cellHeight_) return;
    const int r = (at.y() - cellHeight_) / cellHeight_, c = (at.x() - captionWidth_) / cellWidth_;
    if (!g.Editable(r, c)) return;
    row_ = r;
    column_ = c;
    setFocus();
    BeginEdit(QString());
  }

  void keyPressEvent(QKeyEvent* e) override {
    const KernelGrid g(state_.Text(id_));
    if (!g.Valid()) return QWidget::keyPressEvent(e);
    // If the current cell is outside the editable block, start from the block's first cell; the
    // key then acts from there.
    if (!g.Editable(row_, column_)) row_ = column_ = (g.Side() - g.Size()) / 2;
    // The block sits in the middle of the grid: a side of 7 and a size of 3 give 2 to 4. Arrow
    // keys stop at these bounds and do not wrap.
    const int low = (g.Side() - g.Size()) / 2, high = low + g.Size() - 1;
    switch (e->key()) {
      case Qt::Key_Left: column_ = std::max(low, column_ - 1); break;
      case Qt::Key_Right: column_ = std::min(high, column_ + 1); break;
      case Qt::Key_Up: row_ = std::max(low, row_ - 1); break;
      case Qt::Key_Down: row_ = std::min(high, row_ + 1); break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_F2: BeginEdit(QString()); return;
      default:
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
          // The typed character becomes the start of the new weight instead of being lost in
          // opening the editor.
          BeginEdit(e->text());
          return;
        }
        return QWidget::keyPressEvent(e);
    }
    update();
  }

  // Both focus changes repaint because the highlight of the current cell depends on the focus.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }

  // Escape drops the edit instead of closing the dialog; Tab confirms and moves on.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == editor_ && e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Escape) {
        editor_->hide();
        setFocus();
        return true;
      }
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (Commit(true)) {
          // The grid is built again from the text Commit has just written.
          KernelGrid(state_.Text(id_)).Step(row_, column_, key == Qt::Key_Tab);
          BeginEdit(QString());
        }
        // Also taken when the weight was refused, so Tab cannot leave the editor with a bad text
        // in it.
        return true;
      }
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  // Sizes the cells' widget for the grid's side; true when it had to change.
  bool Fit() {
    const KernelGrid g(state_.Text(id_));
    // The extra pixel leaves room past the last cell's right and bottom edges.
    const QSize wanted(captionWidth_ + g.Side() * cellWidth_ + 1, cellHeight_ + g.Side() * cellHeight_ + 1);
    if (size() == wanted) return false;
    setFixedSize(wanted);
    return true;
  }

  void BeginEdit(const QString& typed) {
    const KernelGrid g(state_.Text(id_));
    if (!g.Editable(row_, column_)) return;
    editor_->setGeometry(CellRect(row_, column_).adjusted(1, 1, -2, -2));
    editor_->setText(typed.isEmpty() ? QString::fromStdString(g.CellText(row_, column_)) : typed);
    // Existing text is selected so that typing replaces it. A typed first character is not, or the
    // second would overwrite it: "5" and then "2" must give "52".
    if (typed.isEmpty()) editor_->selectAll();
    editor_->show();
    editor_->setFocus();
  }

  // The typed weight into the control's text. A text that is no number is refused: kept for
  // correcting when confirmed with Enter, dropped when the editor lost the focus.
  bool Commit(bool confirmed) {
    // No open editor means nothing to store, which counts as success.
    if (!editor_->isVisible()) return true;
    KernelGrid g(state_.Text(id_));
    if (!g.SetCell(row_, column_, editor_->text().toStdString())) {
      if (confirmed) {
        QApplication::beep();
        return false;
      }
      editor_->hide();
      return false;
    }
    editor_->hide();
    setFocus();
    // The state gets the new text before the callback runs, so the callback already sees it.
    state_.SetText(id_, g.Text());
    changed_();
    update();
    return true;
  }

  platform::DialogState& state_;
  int id_;
  std::function<void()> changed_;
  QLineEdit* editor_;
  int cellWidth_ = 0, cellHeight_ = 0, captionWidth_ = 0;
  // The middle cell of a grid with seven cells a side.
  int row_ = 3, column_ = 3;
};

KernelGridWidget::KernelGridWidget(platform::DialogState& state, int id, std::function<void()> changed, QWidget* parent)
    : QScrollArea(parent), cells_(new KernelGridCells(state, id, std::move(changed), nullptr)) {
  // The cells are made without a parent; the scroll area takes ownership of them here.
  setWidget(cells_);
  // The cells set their own size in Fit, so the scroll area must not stretch them.
  setWidgetResizable(false);
  setFocusProxy(cells_);
  // Seven cells a side show without scrolling; larger kernels scroll.
  const QRect last = cells_->CellRect(KernelGrid::kMinSide - 1, KernelGrid::kMinSide - 1);
  setMinimumSize(last.right() + 2 * frameWidth() + 4, last.bottom() + 2 * frameWidth() + 4);
}

int KernelGridWidget::CurrentRow() const { return cells_->Row(); }
int KernelGridWidget::CurrentColumn() const { return cells_->Column(); }
QWidget* KernelGridWidget::Cells() const { return cells_; }
// Relative to the cells' widget, so the scroll position is not taken into account.
QRect KernelGridWidget::CellRect(int row, int column) const { return cells_->CellRect(row, column); }

}  // namespace ferrow
