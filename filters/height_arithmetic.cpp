#include "filters/height_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/combine.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "filters/convolution_filters.h"
#include "filters/height_arithmetic_dlgs.h"
#include "generate/surface_scale_parms.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace {

// Offset's row loop for the other workers, each with a value of its own: every sample's new value,
// value(column, old), computed and stored through the selection weighting in rows y0 .. y1 - 1,
// columns x0 .. x1 - 1 (all when -1), in quick parallel blocks with progress `text` and Cancel;
// then the cached range. 0, or -1 after a cancel (the rows finished before it changed).
template <typename Value>
int ChangeHeights(SurfMap& s, const std::string& text, Value value, int y0 = 0, int y1 = -1, int x0 = 0, int x1 = -1) {
  if (!s.HasStorage()) return 0;
  if (y1 < 0) y1 = s.GetHeight();
  if (x1 < 0) x1 = s.GetWidth();
  core::RowLoop loop(text, 10);
  const bool completed =
      loop.QuickRows().Parallel(y0, y1, x1 - x0, [&](int y) { s.SetRowSamples(y, x0, x1, value); });
  if (loop.Finish(completed) != 0) return -1;
  s.UpdateMinMax(false);
  return 0;
}

}  // namespace

int SurfMap::Offset(double offset) {
  if (std::fabs(offset) < 1e-6) return 0;
  const float add = static_cast<float>(offset);
  core::RowLoop loop("Offset Surface", 10);
  const bool completed = loop.QuickRows().Parallel(0, rows_ ? height_ : 0, width_, [&](int y) {
    SetRowSamples(y, 0, width_, [add](int, float h) { return h + add; });
  });
  if (loop.Finish(completed) != 0) return -1;
  UpdateMinMax(false);
  return 0;
}

int SurfMap::Multiply(double factor) {
  const float f = static_cast<float>(factor);
  return ChangeHeights(*this, "Scale", [f](int, float h) { return f * h; });
}

int SurfMap::ScaleBroken(double high, double low, double breakValue) {
  if (std::fabs(low) < 1e-7) low = high;
  if (std::fabs(low - 1.0) < 1e-6 && std::fabs(high - 1.0) < 1e-6) return 0;
  const float hi = static_cast<float>(high), lo = static_cast<float>(low), at = static_cast<float>(breakValue);
  if (std::fabs(low) < 1e-10) return ChangeHeights(*this, "Scale", [hi](int, float h) { return h * hi; });
  return ChangeHeights(*this, "Scale", [hi, lo, at](int, float h) { return h >= at ? h * hi : h * lo; });
}

int SurfMap::ScaleToRange(double low, double high) {
  const float d = std::fabs(maximum_ - minimum_);
  if (!(d >= 1e-5f)) return -2;
  const float m = minimum_, inv = 1.0f / d, span = static_cast<float>(high) - static_cast<float>(low),
              lo = static_cast<float>(low);
  return ChangeHeights(*this, "Scale", [=](int, float h) { return (h - m) * inv * span + lo; });
}

void SurfMap::ScaleValues(float factor) {
  if (!rows_) return;
  for (int y = 0; y < height_; ++y) SetRowSamples(y, 0, width_, [factor](int, float h) { return factor * h; });
}

int SurfMap::Span(float low, float high) {
  float mn = 1e25f, mx = -1e25f;
  if (selection_ && selection_->IsActive()) {
    if (FindMinMaxSelected(mn, mx) != 0) return -1;
  } else if (FindMinMax(mn, mx, false) != 0) {
    return -1;
  }
  // A flat range spans by 1: its heights all become `low`, as any divisor would make them.
  const float divisor = std::fabs(mx - mn) >= 1e-20f ? mx - mn : 1.0f;
  const float scale = (high - low) / divisor;
  return ChangeHeights(*this, "Span Height Range", [=](int, float h) { return (h - mn) * scale + low; });
}

int SurfMap::SetValue(float value, int operation) {
  const unsigned op = static_cast<unsigned>(operation);
  return ChangeHeights(*this, "Set Value", [value, op](int, float h) { return CombineValues(h, value, op); });
}

int SurfMap::ReplaceRange(double base, double newValue, double variance) {
  const float lo = static_cast<float>(base - std::fabs(variance)), hi = static_cast<float>(base + std::fabs(variance));
  const float to = static_cast<float>(newValue);
  return ChangeHeights(*this, "Replace", [=](int, float h) { return lo <= h && h <= hi ? to : h; });
}

int SurfMap::HeightClip(double minimum, double maximum) {
  const float lo = static_cast<float>(minimum), hi = static_cast<float>(maximum);
  return ChangeHeights(*this, "Height Clip", [lo, hi](int, float h) {
    if (!(h >= lo)) h = lo;
    if (hi < h) h = hi;
    return h;
  });
}

int SurfMap::Threshold(float interval) {
  if (!(interval != 0.0f) || !std::isfinite(interval)) return 0;
  const float inv = 1.0f / interval, half = interval / 2.0f;
  // The nearest multiple of the interval, halves going away from zero. The quotient is truncated
  // as a float, so no quotient is too large for the step.
  return ChangeHeights(*this, platform::FormatC("Thresholding surface into %0.2f high bins", double(interval)),
                       [=](int, float h) { return std::trunc((h >= 0.0f ? h + half : h - half) * inv) * interval; });
}

int SurfMap::Exponent(double land, double sea, double seaLevel, int mode, double low, double high) {
  const double c = seaLevel;
  const bool preserve = mode == 1 || mode == 2;
  double below = 0.0, above = 1.0;
  if (mode == 1) below = std::fabs(double(minimum_) - c), above = std::fabs(double(maximum_) - c);
  if (mode == 2) below = std::fabs(low - c), above = std::fabs(high - c);
  return ChangeHeights(*this, "Exponent", [=](int, float h) {
    double v = h;
    if (preserve) {
      const double span = v - c >= 0.0 ? above : below;
      // A side without a span (its extreme at the sea level) keeps its heights.
      if (span == 0.0) return h;
      v = (v - c) / span;
    }
    if (v > 1e-4) v = std::exp(land * std::log(v));
    else if (v < -1e-4) v = -std::exp(sea * std::log(-v));
    if (preserve) v = (v >= 0.0 ? above : below) * v + c;
    return static_cast<float>(v);
  });
}

// ---- the scaling record ----

int SurfaceScaleParms::Edit() {
  SurfaceScaleDlg dlg(*this);
  const int result = dlg.DoModal();
  if (result == platform::IDOK) *this = dlg.parms;
  return result;
}

int SurfaceScaleParms::Apply(SurfMap& surface) const {
  if (type == 1) return surface.ScaleBroken(high, low, breakValue);
  if (type == 2) return surface.ScaleToRange(low, high);
  return std::fabs(high - 1.0) > 1e-10 ? surface.Multiply(high) : 0;
}

// ---- the commands ----

namespace {

// A number held as the float the command takes.
void HoldAsFloat(SingleValEntryDlg& dlg) { dlg.value = static_cast<float>(dlg.value); }

core::KeptDialog<SingleValEntryDlg>& KeptOffset() {
  static core::KeptDialog<SingleValEntryDlg> kept("Surface Offset", "Offset:", 0.0, 455);
  return kept;
}

core::KeptDialog<SurfaceScaleDlg>& KeptScale() {
  static core::KeptDialog<SurfaceScaleDlg> kept;
  return kept;
}
core::KeptDialog<DoubleValEntryDlg>& KeptSpan() {
  static core::KeptDialog<DoubleValEntryDlg> kept("Span Height Range", "Low:", -1.0, "High:", 1.0, 516);
  return kept;
}
core::KeptDialog<SurfaceOperationsExponentDlg>& KeptExponent() {
  static core::KeptDialog<SurfaceOperationsExponentDlg> kept;
  return kept;
}
core::KeptDialog<SetValueDlg>& KeptSetValue() {
  static core::KeptDialog<SetValueDlg> kept;
  return kept;
}
core::KeptDialog<ReplaceSampleDlg>& KeptReplace() {
  static core::KeptDialog<ReplaceSampleDlg> kept;
  return kept;
}
core::KeptDialog<HeightClipDlg>& KeptHeightClip() {
  static core::KeptDialog<HeightClipDlg> kept;
  return kept;
}
core::KeptDialog<ThresholdDataDlg>& KeptThreshold() {
  static core::KeptDialog<ThresholdDataDlg> kept;
  return kept;
}
core::KeptDialog<FlattenBlockDlg>& KeptFlattenBlock() {
  static core::KeptDialog<FlattenBlockDlg> kept;
  return kept;
}

}  // namespace

SingleValEntryDlg OffsetDialog() { return KeptOffset().Fill(); }
DoubleValEntryDlg SpanDialog() { return KeptSpan().Fill(); }

void RunOffset(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptOffset().Ask(HoldAsFloat);
  if (!dlg) return;
  const double offset = dlg->value;
  RunSurfaceChange(context, "Offset Surface", [offset](SurfMap& surface) { return surface.Offset(offset); });
}

void RunScale(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptScale().Ask();
  if (!dlg) return;
  const SurfaceScaleParms parms = dlg->parms;
  RunSurfaceChange(context, "Scale", [parms](SurfMap& s) {
    // A flat surface has no range to span: nothing changes, which is no failure.
    const int rc = parms.Apply(s);
    return rc == -2 ? 0 : rc;
  });
}

void RunSpan(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptSpan().Ask([](DoubleValEntryDlg& d) {
    d.value1 = static_cast<float>(d.value1);
    d.value2 = static_cast<float>(d.value2);
  });
  if (!dlg) return;
  const float low = static_cast<float>(dlg->value1), high = static_cast<float>(dlg->value2);
  RunSurfaceChange(context, "Span Height Range", [low, high](SurfMap& s) { return s.Span(low, high); });
}

void RunInverse(DocContext& context) {
  if (!context.surface) return;
  RunSurfaceChange(context, "Inverse", [](SurfMap& s) {
    s.ScaleValues(-1.0f);
    return 0;
  });
}

void RunExponent(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptExponent().Ask();
  if (!dlg) return;
  const SurfaceOperationsExponentDlg d = *dlg;
  RunSurfaceChange(context, "Exponent", [d](SurfMap& s) {
    float mn, mx;
    s.GetMinMax(mn, mx);
    const bool absolute = d.mode == SurfaceOperationsExponentDlg::kAbsolute;
    return s.Exponent(d.land, d.sea, d.seaLevel, d.mode, absolute ? d.low : mn, absolute ? d.high : mx);
  });
}

void RunSetValue(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptSetValue().Ask();
  if (!dlg) return;
  const float value = dlg->value;
  const int op = dlg->operation;
  RunSurfaceChange(context, "Set Value", [value, op](SurfMap& s) { return s.SetValue(value, op); });
}

void RunReplace(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptReplace().Ask();
  if (!dlg) return;
  platform::WaitCursor wait;
  const ReplaceSampleDlg d = *dlg;
  RunSurfaceChange(context, "Replace", [d](SurfMap& s) { return s.ReplaceRange(d.base, d.newValue, d.variance); });
}

void RunHeightClip(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptHeightClip().Ask();
  if (!dlg) return;
  const double lo = dlg->minimum, hi = dlg->maximum;
  RunSurfaceChange(context, "Height Clip", [lo, hi](SurfMap& s) { return s.HeightClip(lo, hi); });
}

void RunThreshold(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptThreshold().Ask();
  if (!dlg) return;
  const int unit = dlg->unit;
  const double value = dlg->value;
  RunSurfaceChange(context, "Threshold", [unit, value](SurfMap& s) {
    if (unit == ThresholdDataDlg::kMetersPerInterval) return s.Threshold(static_cast<float>(value));
    // Levels: the count truncated; one level or fewer changes nothing.
    if (!(value >= 2.0)) return 0;
    const float levels = static_cast<float>(std::trunc(std::min(value, 1e9)));
    float mn, mx;
    s.GetMinMax(mn, mx);
    return s.Threshold((mx - mn) / levels);
  });
}

// The block's bounds as samples: columns from the west edge, rows counted from the top (north)
// edge until they are turned into rows from the south edge.
void RunFlattenBlock(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptFlattenBlock().Ask();
  if (!dlg) return;
  const FlattenBlockDlg d = *dlg;
  RunSurfaceChange(context, "Flatten Block", [d](SurfMap& s) {
    const int w = s.GetWidth(), h = s.GetHeight();
    if (!s.HasStorage()) return 0;
    double left = d.left, right = d.right, top = d.top, bottom = d.bottom;
    if (d.coordinates == FlattenBlockDlg::kWorldUnits) {
      double l, r, t, b;
      s.GetEdges(l, r, t, b);
      left = (left - l) / (r - l + 1e-5) * w;
      right = (right - l) / (r - l + 1e-5) * w;
      top = (top - t) / (b - t + 1e-5) * h;
      bottom = (bottom - t) / (b - t + 1e-5) * h;
    }
    // Truncated toward zero, kept within a range an int holds.
    auto sample = [](double v) { return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9))); };
    int x0 = sample(left), x1 = sample(right), r0 = sample(top), r1 = sample(bottom);
    if (x0 > x1) std::swap(x0, x1);
    if (r0 > r1) std::swap(r0, r1);
    if (d.shrink) ++x0, --x1, ++r0, --r1;
    // A block that the shrink emptied, or that lies wholly outside the grid, changes nothing.
    if (x0 > x1 || r0 > r1 || x1 < 0 || x0 >= w || r1 < 0 || r0 >= h) return 0;
    x0 = std::max(x0, 0), x1 = std::min(x1, w - 1), r0 = std::max(r0, 0), r1 = std::min(r1, h - 1);
    const float level = static_cast<float>(d.level);
    return ChangeHeights(s, "Flatten Block", [level](int, float) { return level; }, h - 1 - r1, h - r0, x0, x1 + 1);
  });
}

void RegisterFilterCommands(DocCommandTable& t) {
  t.SetOperation(cmd::kCmdOffset, RunOffset);
  t.SetOperation(cmd::kCmdScale, RunScale);
  t.SetOperation(cmd::kCmdFerrowScale, RunScale);
  t.SetOperation(cmd::kCmdSpan, RunSpan);
  t.SetOperation(cmd::kCmdInverse, RunInverse);
  t.SetOperation(cmd::kCmdExponent, RunExponent);
  t.SetOperation(cmd::kCmdSetValue, RunSetValue);
  t.SetOperation(cmd::kCmdReplace, RunReplace);
  t.SetOperation(cmd::kCmdFlattenBlock, RunFlattenBlock);
  t.SetOperation(cmd::kCmdHeightClip, RunHeightClip);
  t.SetOperation(cmd::kCmdThreshold, RunThreshold);
  t.SetOperation(cmd::kCmdBlurSome, RunBlurSome);
  t.SetOperation(cmd::kCmdBlurMore, RunBlurMore);
  t.SetOperation(cmd::kCmdBlurLots, RunBlurLots);
  t.SetOperation(cmd::kCmdGaussianBlur, RunGaussianBlur);
  t.SetOperation(cmd::kCmdSharpenSome, RunSharpenSome);
  t.SetOperation(cmd::kCmdSharpenMore, RunSharpenMore);
  t.SetOperation(cmd::kCmdSharpenLots, RunSharpenLots);
  t.SetOperation(cmd::kCmdUnsharpMask, RunUnsharpMask);
  t.SetOperation(cmd::kCmdGeneralConvolution, RunGeneralConvolution);
}

