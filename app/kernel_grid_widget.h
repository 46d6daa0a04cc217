// The drawn weight grid of the "Convolution Kernel" editor: the cells of a KernelGrid
// (filters/kernel_grid.h) with the column captions i0, i1, ... and the row captions j0, j1, ...,
// the cells outside the kernel's window greyed. A click or Enter edits a cell in place, the
// arrow keys move between cells, Escape drops an edit; a confirmed weight goes into the control's
// text, and the dialog is told. Larger kernels scroll.
#pragma once

#include <QScrollArea>

#include <functional>

#include "platform/dialog.h"

class QLineEdit;

namespace ferrow {

class KernelGridCells;

class KernelGridWidget : public QScrollArea {
 public:
  KernelGridWidget(platform::DialogState& state, int id, std::function<void()> changed, QWidget* parent);

  // The cell being edited or last chosen (grid row and column).
  int CurrentRow() const;
  int CurrentColumn() const;
  // The widget that draws the cells, and where a cell lies on it.
  QWidget* Cells() const;
  QRect CellRect(int row, int column) const;

 private:
  KernelGridCells* cells_;
};

}  // namespace ferrow
