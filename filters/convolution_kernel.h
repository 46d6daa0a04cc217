// ConvolutionKernel: the square weight table of the box blurs, the sharpening filters, the
// general convolution and the paint brush's convolve source.
//
// The weights are the centred size x size window of an N x N storage (N = the larger of 7 and
// size); kernel row 0 weights the row south of the sample. It is stored as a "Kernel" keyword
// block (the whole of a .krn file, and part of a brush file):
//   Kernel / Size 3 / Scale 1.00000 / Symmetry 0 / Wrap 0 / Data /
//   one line of " %10.5f," weights per kernel row, row 0 first / KernelEnd     (one line each)
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Parser {
class Tokenizer;
}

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
  // outside 3..32 ends the reading there (values read before it stay).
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
