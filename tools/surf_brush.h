// The paint brush: its parameter record (BrushParms: the convolution kernel of the convolve
// source, strength, size, shape and source settings), the current brush shared by the brush
// tools, the main frame's size and shape commands and the brush definition files, and the
// "Brush" keyword block that stores the parameters (a .brs file):
//   Brush / Value 1.00000 / xsize 11 / ysize 11 / bias 0.50000 / Type 12288 / AutoRotate 0 /
//   AllPoints 0 / MaskExpr "1-r" / DataExpr "1-r" / FileName "" / Flow 1.00000 / FadeSteps 100 /
//   InvertImage 0 / the "Kernel" block / BrushEnd                              (one line each)
// Numbers in the C locale; a double quote inside a string is written twice, which the lexer reads
// back as one.
//
// Rebuild normalises the parameters and builds the brush's mask from its shape: procedural (1 in
// every cell, or a cone with the round bit), an expression of the cell's normalised position, or
// a picture (the picture forms are built by the painting tools; here they leave the mask 0). An
// expression shape may cost far more than its text: it is built on all cores, row by row, with
// the progress window and its Cancel once the build is long. Reading a block costs only its text:
// the tables are built when the brush is next used (EnsureTables), not on read.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "filters/convolution_kernel.h"

namespace Parser {
class Tokenizer;
}

class BrushParms : public ConvolutionKernel {
 public:
  // The Type word.
  static constexpr int kSourceMask = 0x0F;     // 0 constant, 1 convolution, 2, 3 noise, 4 clone, 5 smudge
  static constexpr int kOperationMask = 0xF0;  // the combine operation
  static constexpr int kContinuous = 0x100;
  static constexpr int kFeedback = 0x200;
  static constexpr int kSoftEdge = 0x1000;
  static constexpr int kRound = 0x2000;
  static constexpr int kExpressionForm = 0x10000;
  static constexpr int kImageForm = 0x20000;
  // Sides above this are refused by Rebuild (cut to it): a brush is a small stamp.
  static constexpr int kMaxSide = 1025;

  bool operator==(const BrushParms& other) const = default;

  float Value = 1.0f;
  int width = 11;
  int height = 11;
  float Bias = 0.5f;
  int Type = 0x3000;
  bool AutoRotate = false;
  bool AllPoints = false;
  float Flow = 1.0f;
  int FadeSteps = 100;
  bool InvertImage = false;
  std::string MaskExpr = "1-r";
  std::string DataExpr = "1-r";
  std::string FileName;
};

class SurfBrush : public BrushParms {
 public:
  SurfBrush();
  explicit SurfBrush(const BrushParms& parms);
  virtual ~SurfBrush() = default;

  BrushParms& Parms() { return *this; }
  const BrushParms& Parms() const { return *this; }

  // Frees the tables.
  virtual int FreeArrays();
  // Forces width and height odd and within 1..kMaxSide, keeps Bias inside (0.0001, 0.9999), makes
  // the tables and builds the mask. 0; -5 when an expression does not compile (the mask stays 0);
  // kBuildCancelled when the user stopped a long build (the mask stays 0: the brush paints nothing
  // until it is rebuilt).
  virtual int Rebuild();
  static constexpr int kBuildCancelled = -8;
  // The tables for the present parameters: Rebuild when a block was read since the last build,
  // else nothing. Rebuild's result, or 0.
  int EnsureTables();
  // The parameters copied, then Rebuild.
  int SetParms(const BrushParms& parms);
  // Runs the brush settings dialog on the brush: 1 after OK, 2 after Cancel. Until the settings
  // dialog exists this answers Cancel.
  virtual int Edit() { return 2; }

  // The "Brush" block: the text WriteBlock writes.
  std::string BlockText() const;
  // 0, or -1 when the file refuses the text.
  int WriteBlock(std::FILE* file) const;
  // Reads a block at the lexer's current token (a leading "Brush" is passed over) up to and past
  // "BrushEnd" or the end of the input, then normalises the sizes and the bias as Rebuild does and
  // leaves the tables to be built when they are needed. A field whose value is missing or not a
  // number keeps its value. 0, or -1 when the input ended before "BrushEnd".
  int ReadBlock(Parser::Tokenizer& tokenizer);

  // The mask of cell (column, row); valid after Rebuild or EnsureTables.
  float Mask(int column, int row) const { return mask_[size_t(row) * size_t(width) + size_t(column)]; }
  bool HasTables() const { return !mask_.empty(); }

 private:
  void Normalise();
  int BuildExpressionShape();

  std::vector<float> data_, mask_, scratch_;
  bool stale_ = false;  // parameters read since the tables were last built
};

SurfBrush& GetCurrentBrush();
// Replaces the current brush (the painting tools install their full brush; tests a fresh one).
void SetCurrentBrush(std::unique_ptr<SurfBrush> brush);
void DeleteCurrentBrush();
