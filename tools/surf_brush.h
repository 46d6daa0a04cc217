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
// a picture (its brightness, the picture's top row at the brush's north edge). An expression shape
// may cost far more than its text: it is built on all cores, row by row, with the progress window
// and its Cancel once the build is long. Reading a block costs only its text: the tables are built
// when the brush is next used (EnsureTables), not on read.
//
// A dab (Stamp) works on the brush's rectangle only: cell (c, r) lies at column x - width/2 + c,
// row y - height/2 + r of the surface (rows counted northwards, halves truncated). The source
// fills the scratch table with a value per cell (a constant, noise, the convolved or copied source
// heights, or the paint picked up by smudging), and each cell is combined with the surface through
// the combine operation at the strength of its mask, written through the selection weighting.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "filters/convolution_kernel.h"

namespace Parser {
class Tokenizer;
}
class SurfMap;

// The heights a dab reads: the surface it paints, or that surface as it was before the stroke.
class BrushSource {
 public:
  virtual ~BrushSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Columns x0 .. x1 - 1 of row y, all inside, into out.
  virtual void ReadRow(int y, int x0, int x1, float* out) const = 0;
};

// A surface's own heights as a source.
class SurfaceSource : public BrushSource {
 public:
  explicit SurfaceSource(const SurfMap& surface) : surface_(surface) {}
  int Width() const override;
  int Height() const override;
  void ReadRow(int y, int x0, int x1, float* out) const override;

 private:
  const SurfMap& surface_;
};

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
  // Source kinds (bits 0-3 of the Type word); 6 to 15 copy as 4 does.
  enum Source : int { kConstant = 0, kConvolve = 1, kUniformNoise = 2, kGaussianNoise = 3, kClone = 4, kSmudge = 5 };
  // The combine operations (bits 4-7): the operation's number shifted by 4.
  enum Operation : int { kLerp = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4, kMinimum = 5,
                         kMaximum = 6, kExponent = 7, kReplace = 8 };

  int SourceKind() const { return Type & kSourceMask; }
  int OperationOf() const { return (Type & kOperationMask) >> 4; }
  void SetSourceKind(int source) { Type = (Type & ~kSourceMask) | (source & kSourceMask); }
  void SetOperation(int op) { Type = (Type & ~kOperationMask) | ((op & 0xF) << 4); }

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
  SurfBrush(const SurfBrush&) = default;
  SurfBrush& operator=(const SurfBrush&) = default;

  BrushParms& Parms() { return *this; }
  const BrushParms& Parms() const { return *this; }

  // Prepares a stroke: the smudge source picks up the source's heights under the brush centred
  // at (x, y) (positions clamped to the source's edges). Other sources do nothing. 0.
  virtual int BeginStroke(const BrushSource* source, double x, double y);
  // One dab at (x, y) whose source is read around (sx, sy). A turned dab (|angle| above 0.0001
  // radians, constant source only) is StampRotated; otherwise SampleSource at (sx, sy) and
  // BlendScratch at (x, y), the positions truncated toward zero. The tables must exist
  // (EnsureTables). 0.
  virtual int Stamp(SurfMap* dest, double x, double y, const BrushSource* source, double sx, double sy,
                    double angle);
  // The same with a surface as its own source.
  int Stamp(SurfMap* dest, double x, double y, double angle = 0);
  // Frees the tables.
  virtual int FreeArrays();
  // Forces width and height odd and within 1..kMaxSide, keeps Bias inside (0.0001, 0.9999), makes
  // the tables and builds the mask. 0; -5 when an expression does not compile (the mask stays 0);
  // for a picture -1 (a PNG that cannot be read or is a palette picture), -6 (another picture
  // that cannot be loaded), -7 (a picture narrower or lower than 2 pixels), the mask then 0;
  // kBuildCancelled when the user stopped a long build (the mask stays 0: the brush paints nothing
  // until it is rebuilt).
  virtual int Rebuild();
  static constexpr int kBuildCancelled = -8;
  // The tables for the present parameters: Rebuild when a block was read since the last build,
  // else nothing. Rebuild's result, or 0.
  int EnsureTables();
  // Sets the simple settings, then Rebuild.
  int Set(int width, int height, int type, float value, float bias, const std::string& dataExpr,
          const std::string& maskExpr);
  // The parameters copied, then Rebuild.
  int SetParms(const BrushParms& parms);
  // Runs the brush settings dialog on a copy of the parameters; after OK they are copied back and
  // the brush is rebuilt. 1 after OK, 2 after Cancel, -1 when OK was pressed and Rebuild failed.
  virtual int Edit();

  // Fills the scratch table for a dab whose cell (c, r) reads the source at column
  // sx - width/2 + c, row sy - height/2 + r. True.
  virtual bool SampleSource(int sx, int sy, const BrushSource* source);
  // Combines the scratch table into the surface around (x, y), cell by cell at the strength of
  // its mask (cells of a mask within 1e-20 of 0 and cells outside the surface are left). 0.
  virtual int BlendScratch(int x, int y, SurfMap* dest);
  // The dab turned by `angle` (radians, counter-clockwise): every cell, turned about the stamp
  // position, combines the brush's Value into the surface sample under it at the strength of its
  // mask (cells of a zero mask and those outside the surface are left), the result made finite
  // and written through the selection weighting. The source is not read. 0.
  virtual int StampRotated(SurfMap* dest, float x, float y, const BrushSource* source, float sx, float sy,
                           float angle);
  // The samples a dab at (x, y) turned by `angle` may change: the half-open rectangle x0..x1,
  // y0..y1 (not clipped to any surface).
  void DabBounds(double x, double y, double angle, int& x0, int& y0, int& x1, int& y1) const;
  // The scratch table back to zeros, as a rebuilt brush has it.
  void ClearScratch();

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
  float Mask(int column, int row) const { return mask_[Cell(column, row)]; }
  float Scratch(int column, int row) const { return scratch_[Cell(column, row)]; }
  bool HasTables() const { return !mask_.empty(); }
  // The picture last built into the mask (empty for the other forms and after a failure).
  const std::string& ImageName() const { return imageName_; }
  // Counts the rebuilds and block reads: whoever shows the brush's settings (the painting pane)
  // sees from it that they changed behind its back (a brush file read, the settings dialog).
  unsigned Revision() const { return revision_; }

 private:
  size_t Cell(int column, int row) const { return size_t(row) * size_t(width) + size_t(column); }
  void Normalise();
  int BuildExpressionShape();
  int BuildImageShape();
  int BuildPngShape();
  int BuildPictureShape();

  std::vector<float> data_, mask_, scratch_;
  std::string imageName_;
  bool stale_ = false;  // parameters read since the tables were last built
  unsigned revision_ = 0;
};

SurfBrush& GetCurrentBrush();
// Replaces the current brush (the painting tools install their full brush; tests a fresh one).
void SetCurrentBrush(std::unique_ptr<SurfBrush> brush);
void DeleteCurrentBrush();
