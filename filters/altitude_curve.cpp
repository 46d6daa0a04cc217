#include "filters/altitude_curve.h"

#include <algorithm>
#include <cmath>

#include "core/tokenizer.h"
#include "generate/expression.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace {

// A value as a curve holds it: within 0..1, a NaN (and a negative zero) as 0.
float Clamped(double v) { return v > 0.0 ? float(std::min(v, 1.0)) : 0.0f; }

}  // namespace

float AltitudeCurve::Evaluate(float t) const {
  const size_t n = values.size();
  if (n == 0) return 0.0f;
  if (n == 1) return values[0];
  if (!(t >= 0.0f)) t = 0.0f;
  if (t > 0.99999f) t = 0.99999f;
  const float x = t * float(n - 1);
  const size_t k = size_t(x);
  return (values[k + 1] - values[k]) * (x - float(k)) + values[k];
}

void AltitudeCurve::Normalize() {
  if (values.empty()) return;
  float lo = 1e25f, hi = -1e25f;
  for (float v : values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  const float span = hi - lo;
  const float divisor = std::fabs(span) >= 1e-5f ? span : 1.0f;
  for (float& v : values) v = (v - lo) / divisor;
}

int AltitudeCurve::ReadBlock(Parser::Tokenizer& t) {
  using namespace Parser;
  if (t.GetKind() == Kw::Scurve) t.NextToken();
  float lo = scaleMinimum, hi = scaleMaximum;
  if (t.GetKind() == Kw::Scale) {
    t.NextToken();
    if (t.GetKind() == kComma) t.NextToken();
    lo = float(ReadBlockNumber(t, lo, true));
    if (t.GetKind() == kComma) t.NextToken();
    hi = float(ReadBlockNumber(t, hi, true));
  }
  std::vector<float> read;
  while (t.GetKind() != kEndOfInput) {
    if (t.GetKind() == Kw::End) {
      t.NextToken();
      break;
    }
    const double v = ReadNumber(t);
    // A token that begins no expression is not stepped past: the file is not a curve's.
    if (GetParseFailed()) return -1;
    read.push_back(Clamped(v));
    if (t.GetKind() == kComma) t.NextToken();
  }
  values = std::move(read);
  scaleMinimum = lo;
  scaleMaximum = hi;
  return 0;
}

int AltitudeCurve::LoadText(const std::string& text) {
  Parser::Tokenizer t;
  t.OpenText(text);
  if (t.GetKind() != Parser::Kw::Scurve) return -1;
  AltitudeCurve read = *this;
  if (read.ReadBlock(t) != 0) return -1;
  *this = std::move(read);
  return 0;
}

int AltitudeCurve::Load(const std::string& path) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return -2;
  return LoadText(text);
}

std::string AltitudeCurve::BlockText() const {
  using Parser::KeywordOf;
  namespace Kw = Parser::Kw;
  std::string s = platform::FormatC("%s\n", KeywordOf(Kw::Scurve));
  s += platform::FormatC("%s,%f,%f\n", KeywordOf(Kw::Scale), double(scaleMinimum), double(scaleMaximum));
  // Written as they read back: a value out of 0..1 would be clamped by the reader anyway, and a
  // negative one would run on into the number before it (an expression continues over the line
  // end).
  for (float v : values) s += platform::FormatC("  %0.5f\n", double(Clamped(v)));
  s += platform::FormatC("%s\n", KeywordOf(Kw::End));
  return s;
}

int AltitudeCurve::WriteBlock(std::FILE* file) const {
  const std::string text = BlockText();
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() ? 0 : -1;
}

int AltitudeCurve::Save(const std::string& path) const {
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  if (WriteBlock(file.Stream()) != 0) {
    file.Discard();
    return -1;
  }
  return file.Commit() ? 0 : -1;
}
