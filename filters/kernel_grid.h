// KernelGrid: the weights of the kernel editor's grid, as the grid's control holds them.
//
// The control's state is a text: the kernel's window, one line per kernel row (row 0, which
// weighs the row south of the sample, first), the weights of a row separated by blanks; each
// weight written as the shortest text that reads back as the same float. A text read from a
// script may also separate rows by ';' and weights by commas.
//
// The grid shows the editor's side of max(7, size) cells a row: for a kernel of 3 or 5 the
// window is the centred block and the cells around it are shown disabled and empty, as a 7 x 7
// grid of fields would show them; larger kernels fill the grid. Rows and columns are counted
// from the top left cell, so grid row r is kernel row r - (side - size) / 2.
#pragma once

#include <string>
#include <vector>

class ConvolutionKernel;

class KernelGrid {
 public:
  static constexpr int kMinSide = 7;

  KernelGrid() = default;
  // The grid of a text; Valid() is false when it is not a square of an odd side 3..33 of
  // numbers, and Problem() then says why.
  explicit KernelGrid(const std::string& text);
  static KernelGrid Of(const ConvolutionKernel& kernel);

  static std::string FormatWeight(float value);

  bool Valid() const { return size_ > 0; }
  const std::string& Problem() const { return problem_; }
  int Size() const { return size_; }
  int Side() const { return size_ > kMinSide ? size_ : kMinSide; }
  // Kernel row k, column c of the window.
  float Weight(int k, int c) const { return weights_[size_t(k * size_ + c)]; }

  // Grid cells (row and column of the grid, 0 at the top left).
  bool Editable(int row, int column) const;
  std::string CellText(int row, int column) const;
  // A typed weight for an editable cell; false (nothing changes) for text that is no finite float.
  bool SetCell(int row, int column, const std::string& typed);
  // The next (or previous) editable cell in reading order, wrapping; the cell itself when it is
  // the only one.
  void Step(int& row, int& column, bool forward) const;

  std::string Text() const;

 private:
  int Margin() const { return (Side() - size_) / 2; }

  int size_ = 0;
  std::vector<float> weights_;
  std::string problem_;
};
