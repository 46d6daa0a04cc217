// The drawn graph of the "Remap Altitudes" curve editor: a white frame with the curve as an orange
// polyline (CurveEditor::Polyline), edited with the mouse (press, drag, release through
// CurveEditor). The curve lives in the graph control's text (filters/remap_curves.h); every edit
// writes it back and tells the dialog.
#pragma once

#include <QWidget>

#include <functional>

#include "platform/dialog.h"

namespace ferrow {

class CurveGraphWidget : public QWidget {
 public:
  CurveGraphWidget(platform::DialogState& state, int id, std::function<void()> changed, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Runs `edit` on the editor of the control's curve, then stores the curve and tells the dialog.
  template <typename Edit>
  void EditCurve(Edit&& edit);

  platform::DialogState& state_;
  int id_;
  std::function<void()> changed_;
  bool dragging_ = false;
  int lastX_ = 0, lastY_ = 0;
};

}  // namespace ferrow
