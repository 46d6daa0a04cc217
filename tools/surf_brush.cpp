#include "tools/surf_brush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/lazy_instance.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "generate/random_generator.h"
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

void SurfBrush::Normalise() {
  width = NormalSide(width);
  height = NormalSide(height);
  if (!(std::fabs(Bias) >= 1e-4f)) Bias = 0.0001f;
  if (Bias >= 0.9999f) Bias = 0.9999f;
}

int SurfBrush::EnsureTables() { return stale_ || !HasTables() ? Rebuild() : 0; }

int SurfBrush::BuildExpressionShape() {
  std::string error;
  auto maskExpr = Parser::CompileExpression(MaskExpr, &error);
  auto dataExpr = Parser::CompileExpression(DataExpr, &error);
  if (!maskExpr || !dataExpr) return -5;
  const float W = float(width) * 0.5f, H = float(height) * 0.5f;
  // The cost of a cell grows with the expressions' text (a noise sum per term): enough of it and
  // the build is shown with its Cancel; the rows go out a team at a time, so Cancel is heard
  // within a few rows however slow a row is.
  const int64_t weight = int64_t(width) * int64_t(MaskExpr.size() + DataExpr.size() + 1);
  const bool shown = weight * height > (int64_t(1) << 24);
  core::RowLoop loop("Building brush mask", 10, shown);
  const unsigned seed = SharedRandomGenerator().GetSeed();
  std::vector<double> xs(static_cast<size_t>(width));
  std::vector<float> ixs(static_cast<size_t>(width));
  for (int c = 0; c < width; ++c) {
    xs[size_t(c)] = double((float(c) - W) / W);
    ixs[size_t(c)] = float(c);
  }
  auto row = [&](int r) {
    RandomGeneratorFerrow rng = RandomGeneratorFerrow::ForRow(seed, r);
    Parser::EvalBlock block;
    block.common.y = double((float(r) - H) / H);
    block.common.iy = float(r);
    block.common.random = &rng;
    block.x = xs.data();
    block.ix = ixs.data();
    std::vector<double> mask(static_cast<size_t>(width)), data(static_cast<size_t>(width));
    maskExpr->EvaluateMany(block, width, mask.data());
    dataExpr->EvaluateMany(block, width, data.data());
    float* m = mask_.data() + size_t(r) * size_t(width);
    float* d = data_.data() + size_t(r) * size_t(width);
    for (int c = 0; c < width; ++c) {
      const double v = mask[size_t(c)];
      m[c] = !(v > 0) ? 0.0f : v > 1 ? 1.0f : float(v);
      d[c] = float(data[size_t(c)]);
    }
  };
  const int team = std::max(1, core::RowTeamSize(height, weight));
  bool cancelled = false;
  for (int start = 0; start < height && !cancelled; start += team) {
    core::ParallelRows(start, std::min(height, start + team), weight, row);
    if (shown) cancelled = !loop.Step(std::min(height, start + team), height);
  }
  if (loop.Finish(!cancelled) == 0) return 0;
  // A half-built mask would paint a shape nobody asked for.
  std::fill(mask_.begin(), mask_.end(), 0.0f);
  std::fill(data_.begin(), data_.end(), 0.0f);
  return kBuildCancelled;
}

int SurfBrush::Rebuild() {
  Normalise();
  stale_ = false;
  FreeArrays();
  const size_t cells = size_t(width) * size_t(height);
  data_.assign(cells, 0.0f);
  mask_.assign(cells, 0.0f);
  scratch_.assign(cells, 0.0f);
  auto at = [&](int c, int r) { return size_t(r) * size_t(width) + size_t(c); };
  const int form = Type & (kExpressionForm | kImageForm);
  if (form == kExpressionForm) return BuildExpressionShape();
  if (form == kImageForm) return 0;  // picture masks are built with the painting tools
  const float W = float(width) * 0.5f, H = float(height) * 0.5f;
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
  // The shape is built when the brush is used: an expression shape may take far longer than its
  // text does to read.
  Normalise();
  FreeArrays();
  stale_ = true;
  return rc;
}

SurfBrush& GetCurrentBrush() { return gCurrentBrush.Get(); }

void SetCurrentBrush(std::unique_ptr<SurfBrush> brush) { gCurrentBrush.Set(std::move(brush)); }

void DeleteCurrentBrush() { gCurrentBrush.Reset(); }
