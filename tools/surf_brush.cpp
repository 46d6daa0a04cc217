#include "tools/surf_brush.h"

#include <cmath>
#include <limits>

#include "core/lazy_instance.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "platform/c_locale.h"

namespace {

constinit core::LazyInstance<SurfBrush> gCurrentBrush;

int NormalSide(int side) {
  if (side < 1) return 1;
  if (side > BrushParms::kMaxSide) return BrushParms::kMaxSide;
  return side | 1;
}

}  // namespace

SurfBrush::SurfBrush() { Rebuild(); }

SurfBrush::SurfBrush(const BrushParms& parms) : BrushParms(parms) { Rebuild(); }

int SurfBrush::FreeArrays() {
  data_.clear();
  mask_.clear();
  scratch_.clear();
  return 0;
}

int SurfBrush::SetParms(const BrushParms& parms) {
  Parms() = parms;
  return Rebuild();
}

int SurfBrush::Rebuild() {
  width = NormalSide(width);
  height = NormalSide(height);
  if (!(std::fabs(Bias) >= 1e-4f)) Bias = 0.0001f;
  if (Bias >= 0.9999f) Bias = 0.9999f;
  FreeArrays();
  const size_t cells = size_t(width) * size_t(height);
  data_.assign(cells, 0.0f);
  mask_.assign(cells, 0.0f);
  scratch_.assign(cells, 0.0f);
  const float W = float(width) * 0.5f, H = float(height) * 0.5f;
  auto at = [&](int c, int r) { return size_t(r) * size_t(width) + size_t(c); };
  const int form = Type & (kExpressionForm | kImageForm);
  if (form == kExpressionForm) {
    auto maskExpr = Parser::CompileExpression(MaskExpr);
    auto dataExpr = Parser::CompileExpression(DataExpr);
    if (!maskExpr || !dataExpr) return -5;
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) {
        Parser::EvalContext ctx;
        ctx.x = (float(c) - W) / W;
        ctx.y = (float(r) - H) / H;
        ctx.ix = float(c);
        ctx.iy = float(r);
        const double m = maskExpr->Evaluate(ctx);
        mask_[at(c, r)] = !(m > 0) ? 0.0f : m > 1 ? 1.0f : float(m);
        data_[at(c, r)] = float(dataExpr->Evaluate(ctx));
      }
    return 0;
  }
  if (form == kImageForm) return 0;  // picture masks are built with the painting tools
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const float nx = (float(c) - W) / W, ny = (float(r) - H) / H;
      float rad;
      if (width == 1 && height == 1) rad = 0.0f;
      else if (height == 1) rad = std::fabs(nx);
      else if (width == 1) rad = std::fabs(ny);
      else rad = std::sqrt(nx * nx + ny * ny);
      const float clamped = rad < 0 ? 0.0f : rad > 1 ? 1.0f : rad;
      mask_[at(c, r)] = (Type & kRound) ? 1.0f - clamped : 1.0f;
      data_[at(c, r)] = 1.0f;
    }
  return 0;
}

std::string SurfBrush::BlockText() const {
  using Parser::KeywordOf;
  namespace Kw = Parser::Kw;
  using platform::FormatC;
  std::string s = std::string(KeywordOf(Kw::Brush)) + "\n";
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Value), double(Value));
  s += FormatC("%s %d\n", KeywordOf(Kw::Xsize), width);
  s += FormatC("%s %d\n", KeywordOf(Kw::Ysize), height);
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Bias), double(Bias));
  s += FormatC("%s %d\n", KeywordOf(Kw::Type), Type);
  s += FormatC("%s %d\n", KeywordOf(Kw::AutoRotate), AutoRotate ? 1 : 0);
  s += FormatC("%s %d\n", KeywordOf(Kw::AllPoints), AllPoints ? 1 : 0);
  s += std::string(KeywordOf(Kw::MaskExpr)) + " " + Parser::QuotedString(MaskExpr) + "\n";
  s += std::string(KeywordOf(Kw::DataExpr)) + " " + Parser::QuotedString(DataExpr) + "\n";
  s += std::string(KeywordOf(Kw::FileName)) + " " + Parser::QuotedString(FileName) + "\n";
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Flow), double(Flow));
  s += FormatC("%s %d\n", KeywordOf(Kw::FadeSteps), FadeSteps);
  s += FormatC("%s %d\n", KeywordOf(Kw::InvertImage), InvertImage ? 1 : 0);
  s += ConvolutionKernel::BlockText();
  s += std::string(KeywordOf(Kw::BrushEnd)) + "\n";
  return s;
}

int SurfBrush::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

int SurfBrush::ReadBlock(Parser::Tokenizer& t) {
  using namespace Parser;
  if (t.GetKind() == Kw::Brush) t.NextToken();
  FreeArrays();
  // A value no float can hold (2.8e57, inf) keeps the field's old value: it could not be
  // written back as read.
  auto number = [&](float& field) {
    double v = 0;
    if (TryReadNumber(t, v) && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      field = static_cast<float>(v);
  };
  auto integer = [&](int& field) {
    int v = 0;
    if (TryReadInteger(t, v)) field = v;
  };
  auto flag = [&](bool& field) {
    int v = 0;
    if (TryReadInteger(t, v)) field = v != 0;
  };
  auto text = [&](std::string& field) {
    if (t.GetKind() != kString) return;
    field = t.GetText();
    t.NextToken();
  };
  int rc = -1;
  for (bool done = false; !done;) {
    const int kind = t.GetKind();
    if (kind == kEndOfInput) break;
    if (kind == Kw::Kernel) {
      ConvolutionKernel::ReadBlock(t);
      continue;
    }
    if (kind == Kw::BrushEnd) {
      t.NextToken();
      rc = 0;
      break;
    }
    t.NextToken();
    switch (kind) {
      case Kw::Bias: number(Bias); break;
      case Kw::Value: number(Value); break;
      case Kw::Flow: number(Flow); break;
      case Kw::Xsize: integer(width); break;
      case Kw::Ysize: integer(height); break;
      case Kw::Type: integer(Type); break;
      case Kw::FadeSteps: integer(FadeSteps); break;
      case Kw::AutoRotate: flag(AutoRotate); break;
      case Kw::AllPoints: flag(AllPoints); break;
      case Kw::InvertImage: flag(InvertImage); break;
      case Kw::MaskExpr: text(MaskExpr); break;
      case Kw::DataExpr: text(DataExpr); break;
      case Kw::FileName: text(FileName); break;
      default: break;
    }
  }
  Rebuild();
  return rc;
}

SurfBrush& GetCurrentBrush() { return gCurrentBrush.Get(); }

void SetCurrentBrush(std::unique_ptr<SurfBrush> brush) { gCurrentBrush.Set(std::move(brush)); }

void DeleteCurrentBrush() { gCurrentBrush.Reset(); }
