// AltitudeCurve: a remap curve, the transfer function from 0..1 to 0..1 that Remap Altitudes maps
// the heights through (and Mound and the tesselation render use as a profile).
//
// The curve is evenly spaced sample values, value k belonging to the argument k / (n - 1), read
// between samples by linear interpolation; a new curve is the identity (0, 1). The scale pair is
// stored and copied with the curve but nothing maps through it.
//
// The ".remap" file, one item a line (numbers in the C locale, lines read with LF or CR LF):
//   scurve / Scale,<minimum %f>,<maximum %f> / "  %0.5f" for each value (within 0..1) / End
// Reading goes through the keyword lexer: keywords in any case, commas optional, every number a
// constant expression (one that is not constant reads as 1e20), each value clamped to 0..1.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Parser {
class Tokenizer;
}

class AltitudeCurve {
 public:
  AltitudeCurve() = default;
  bool operator==(const AltitudeCurve&) const = default;

  std::vector<float> values{0.0f, 1.0f};
  float scaleMinimum = 0.0f;
  float scaleMaximum = 1.0f;

  // The curve at t: 0 without values, the value for one; t that is not at least 0 (NaN too) is 0,
  // above 0.99999 it is 0.99999; then the interpolation between the two values around t (n - 1).
  float Evaluate(float t) const;
  // The values stretched to 0..1 from their minimum and maximum (a span under 1e-5 only moves them
  // down to 0). Nothing for an empty curve.
  void Normalize();

  // 0 read; -1 not a curve file (its first token is not scurve, or a value is no expression; the
  // curve then unchanged); -2 the file cannot be opened (the reason kept as the read refusal).
  int Load(const std::string& path);
  // The same from a text in memory.
  int LoadText(const std::string& text);
  // Through the one atomic write. 0; -1 the file cannot be written (AtomicFile::LastError says why).
  int Save(const std::string& path) const;

  // Reads a block at the lexer's "scurve" (or the token after it) up to and past "End" or the end
  // of the input: the scale pair when a Scale line follows, then the values, which replace the
  // curve's. 0; -1 when a value is no expression (the curve unchanged).
  int ReadBlock(Parser::Tokenizer& tokenizer);
  std::string BlockText() const;
  int WriteBlock(std::FILE* file) const;
};
