// The curve editor's drawn graph: a drag with the real mouse events sets the curve along the line
// the pointer took, and OK hands the dialog that curve.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "app/curve_graph_widget.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "filters/remap_curves.h"

namespace {

using namespace ferrow::test;

void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(CurveGraphTest, DragSetsTheCurveAlongThePointersLine) {
  QApplication& app = QtApp();
  (void)app;
  ferrow::QtHost host;
  platform::Host* previous = platform::SetHost(&host);
  ProcessCurvesDlg dlg;
  bool found = false;
  WhenModalShows([&](QWidget* w) {
    QWidget* graph = w->findChild<ferrow::CurveGraphWidget*>();
    found = graph != nullptr;
    if (graph) {
      EXPECT_EQ(graph->width(), CurveEditor::kGraphWidth);
      Mouse(graph, QEvent::MouseButtonPress, 10, 150);
      Mouse(graph, QEvent::MouseMove, 60, 50);
      Mouse(graph, QEvent::MouseButtonRelease, 60, 50);
    }
    PressOk(w);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  platform::SetHost(previous);
  ASSERT_TRUE(found);
  // The editor driven directly with the same points gives the same curve.
  AltitudeCurve expected;
  CurveEditor editor(expected);
  editor.ResampleToGraph();
  editor.Press(10, 150);
  editor.Move(60, 50);
  EXPECT_EQ(dlg.curve.values, expected.values);
}

}  // namespace
