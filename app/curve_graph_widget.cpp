/*
 * Shows the curve held as text in the dialog state and turns left-button drags into edits of that
 * text. No parsed curve is kept: painting and editing each parse the text again, and EditCurve
 * stores the result before it calls changed_. Only the drag flag and the last point carry over
 * between mouse events.
 */
#include "app/curve_graph_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <vector>

#include "filters/remap_curves.h"

namespace ferrow {

CurveGraphWidget::CurveGraphWidget(platform::DialogState& state, int id, std::function<void()> changed,
                                   QWidget* parent)
    : QWidget(parent), state_(state), id_(id), changed_(std::move(changed)) {
  setFixedSize(CurveEditor::kGraphWidth, CurveEditor::kGraphHeight);
  setCursor(Qt::CrossCursor);
}

void CurveGraphWidget::paintEvent(QPaintEvent*) {
  AltitudeCurve curve;
  ParseCurveText(state_.Text(id_), curve.values);
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  // The outline reaches one pixel beyond the given size, so 1 is taken off to keep it inside.
  p.drawRect(0, 0, width() - 1, height() - 1);
  QPolygon line;
  for (const auto& [x, y] : CurveEditor(curve).Polyline()) line << QPoint(x, y);
  p.setPen(QPen(QColor(255, 128, 0), 0));
  p.drawPolyline(line);
}

template <typename Edit>
void CurveGraphWidget::EditCurve(Edit&& edit) {
  AltitudeCurve curve;
  // Text that doesn't parse stays as it is, and the dialog isn't told.
  if (!ParseCurveText(state_.Text(id_), curve.values)) return;
  CurveEditor editor(curve);
  // The drag's last point is the widget's: the editor is made afresh from the text each time.
  if (dragging_) editor.Press(lastX_, lastY_);
  edit(editor);
  state_.SetText(id_, CurveText(curve.values));
  update();
  changed_();
}

void CurveGraphWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // Cleared first, or EditCurve would replay the old drag's point before this press.
  dragging_ = false;
  EditCurve([&](CurveEditor& editor) { editor.Press(p.x(), p.y()); });
  dragging_ = true;
  lastX_ = p.x();
  lastY_ = p.y();
}

void CurveGraphWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const QPoint p = e->position().toPoint();
  if (p.x() == lastX_ && p.y() == lastY_) return;
  EditCurve([&](CurveEditor& editor) { editor.Move(p.x(), p.y()); });
  // Updated only after the edit: going from (10, 40) to (12, 38), EditCurve must still press at
  // (10, 40).
  lastX_ = p.x();
  lastY_ = p.y();
}

void CurveGraphWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace ferrow
