// The kernel editor's drawn grid through its real widget: a click edits a cell in place, Enter
// confirms, Tab moves on to the next cell of the window, and OK takes what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/kernel_grid_widget.h"
#include "app/qt_host.h"
#include "app/qt_test_support.h"
#include "filters/convolution_kernel.h"
#include "filters/convolution_kernel_edit_dlg.h"

namespace {

using namespace ferrow::test;

class QtKernelEditor : public ::testing::Test {
 protected:
  QtKernelEditor() { previous_ = platform::SetHost(&host_); }
  ~QtKernelEditor() override { platform::SetHost(previous_); }
  QApplication& app_ = QtApp();
  ferrow::QtHost host_;
  platform::Host* previous_;
};

void Click(QWidget* w, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST_F(QtKernelEditor, CellsAreTypedInPlace) {
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  bool outsideIgnored = false;
  WhenModalShows([&](QWidget* w) {
    auto* grid = Control<ferrow::KernelGridWidget>(w, ConvolutionKernelEditDlg::kGrid);
    ASSERT_NE(grid, nullptr);
    auto* editor = grid->Cells()->findChild<QLineEdit*>("kernelCellEditor");
    ASSERT_NE(editor, nullptr);
    // Outside the 3 x 3 window of the 7 x 7 grid: nothing to edit.
    Click(grid->Cells(), grid->CellRect(0, 0).center());
    outsideIgnored = !editor->isVisible();
    // Kernel row 0, column 1 is grid row 2, column 3.
    Click(grid->Cells(), grid->CellRect(2, 3).center());
    editor->setText("5");
    emit editor->returnPressed();
    Click(grid->Cells(), grid->CellRect(4, 4).center());
    editor->setText("-2.5");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(editor, &tab);  // confirms and moves on to the first cell
    editor->setText("0.25");
    emit editor->returnPressed();
    PressOk(w);
  });
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_TRUE(outsideIgnored);
  EXPECT_EQ(k.Weight(0, 1), 5.0f);
  EXPECT_EQ(k.Weight(2, 2), -2.5f);
  EXPECT_EQ(k.Weight(0, 0), 0.25f);
  EXPECT_EQ(k.Weight(1, 1), 1.0f);
}

}  // namespace
