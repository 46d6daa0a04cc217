// ConvolutionKernel: the square weight table of the box blurs, the sharpening filters, the
// general convolution and the paint brush's convolve source.
//
// The weights are the centred size x size window of an N x N storage (N = the larger of 7 and
// size); kernel row 0 weights the row south of the sample. It is stored as a "Kernel" keyword
// block (the whole of a .krn file, and part of a brush file):
//   Kernel / Size 3 / Scale 1.00000 / Symmetry 0 / Wrap 0 / Data /
//   one line of " %10.5f," weights per kernel row, row 0 first / KernelEnd     (one line each)
//
// Applied to a surface it is a weighted sum without mirroring: kernel row k, column c weighs the
// sample at row y - m + k, column x - m + c (m = size / 2), rows and columns clamped to the grid,
// each product formed in float and the products added in double, the sum scaled in double and
// stored as float. Symmetry and wrap are kept, written, read and compared, and change no result.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Parser {
class Tokenizer;
}
class SurfMap;

class ConvolutionKernel {
 public:
  static constexpr int kMaxSize = 33;

  ConvolutionKernel();
  virtual ~ConvolutionKernel() = default;
  ConvolutionKernel(const ConvolutionKernel&) = default;
  ConvolutionKernel& operator=(const ConvolutionKernel&) = default;
  // Same storage side, size, symmetry and wrap, scales within 1e-10, every storage cell equal.
  bool operator==(const ConvolutionKernel& other) const;

  // -1 (nothing changes) above 33; otherwise the size made odd, new zero storage, the identity. 0.
  int SetSize(int size, float scale, int symmetry, int wrap);
  // The window cleared, the storage centre 1.
  void Clear();
  // "Blur": every storage cell 1, scale 1 / (size x size).
  void SetBlur();
  // "Highpass": every storage cell -1, the centre size x size, scale 1 (the window sums to 1).
  void SetHighpass();
  // 1 / (the float sum of the window's weights), or 1 when they sum to 0.
  float GetUnitScale() const;

  // Convolves columns x0 .. x0 + columns - 1 of rows y0 .. y0 + rows - 1 of the surface's heights
  // into output[outputRow + (y - y0)][outputColumn + (x - x0)]; rows at or above the surface's
  // height are not produced. Rows run in parallel. 0, or -1 (the cancel cleared) when the progress
  // service says cancelled afterwards.
  int Apply(const SurfMap& surface, int x0, int y0, int columns, int rows, float* const* output, int outputColumn,
            int outputRow) const;
  // Runs ConvolutionKernelEditDlg on a copy; OK assigns the copy back. The dialog's result.
  int Edit();

  int GetSize() const { return size_; }
  int GetStorageSide() const { return n_; }
  float& Cell(int row, int column) { return storage_[size_t(row) * size_t(n_) + size_t(column)]; }
  float Cell(int row, int column) const { return storage_[size_t(row) * size_t(n_) + size_t(column)]; }
  // Kernel row k, column c of the centred window.
  float& Weight(int k, int c) { return Cell(Offset() + k, Offset() + c); }
  float Weight(int k, int c) const { return Cell(Offset() + k, Offset() + c); }

  std::string BlockText() const;
  int WriteBlock(std::FILE* file) const;
  // Reads a block at the lexer's current token ("Kernel") up to and past "KernelEnd". 0; a size
  // outside 3..33 ends the reading there (values read before it stay).
  int ReadBlock(Parser::Tokenizer& tokenizer);

  float scale = 1.0f;
  int symmetry = 0;
  int wrap = 0;

 private:
  int Offset() const { return n_ / 2 - size_ / 2; }
  int size_ = 7;
  int n_ = 7;
  std::vector<float> storage_;
};

// The text of a .krn file: the tokens before the keyword "Kernel" are passed over and its block
// is read into the kernel. False, with the kernel unchanged, when there is no "Kernel".
bool ReadKernelFile(Parser::Tokenizer& tokenizer, ConvolutionKernel& kernel);
