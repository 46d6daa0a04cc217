#include "filters/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace {

// The progress of one worker, from Begin to End however the worker is left.
class Progress {
 public:
  Progress(const std::string& text, int step) : therm_(GetTherm()) { therm_.Begin(text, step); }
  ~Progress() { therm_.End(); }
  ThermInterface& operator*() { return therm_; }
  // The worker's result: 0, or -1 after a cancel (the flag cleared).
  int Result() {
    if (!therm_.IsCancelled()) return 0;
    therm_.ClearCancel();
    return -1;
  }

 private:
  ThermInterface& therm_;
};

// Rows y0 .. y1 - 1 in blocks with progress (over `total`, from `done`) and Cancel; false after a
// cancel.
template <typename Body>
bool Rows(int y0, int y1, int64_t samplesPerRow, double done, double total, Body&& body) {
  ThermInterface& therm = GetTherm();
  for (int start = y0; start < y1; start += core::kRowBlock) {
    if (therm.IsCancelled()) return false;
    const int end = std::min(start + core::kRowBlock, y1);
    core::ParallelRows(start, end, samplesPerRow, body);
    therm.Update(done + (end - y0), total);
    therm.Pump();
  }
  return !therm.IsCancelled();
}

void ReevaluateSelection(SurfMap& s) {
  if (Selection* sel = s.GetSelection()) sel->UpdateActive();
}

// The latitude factor |cos phi| of row y: the span of the clamped top and bottom edges centred on
// the equator, whatever the edges are.
double RowFactor(const SurfMap& s, int y) {
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  const double span = std::fabs(std::clamp(top, -90.0, 90.0) - std::clamp(bottom, -90.0, 90.0));
  const double phi = double(y) / s.GetHeight() * span - span / 2;
  return std::fabs(std::cos(phi * M_PI / 180.0));
}

// Each row through `rowFn(y, copy of the row, new row)`, stored through the selection weighting.
template <typename RowFn>
int DistortRows(SurfMap& s, RowFn&& rowFn) {
  Progress progress("Distorting surface for sphere map", 9);
  const int w = s.GetWidth(), h = s.GetHeight();
  std::vector<std::vector<float>> buffers(size_t(core::RowWorkers()), std::vector<float>(size_t(w) * 2));
  Rows(0, h, int64_t(w) * 4, 0, h, [&](int y) {
    float* copy = buffers[size_t(core::RowWorker())].data();
    float* out = copy + w;
    std::copy(s.GetRows()[y], s.GetRows()[y] + w, copy);
    rowFn(y, copy, out);
    for (int x = 0; x < w; ++x) s.SetSample(x, y, out[x]);
  });
  return progress.Result();
}

}  // namespace

// ---- the workers -----------------------------------------------------------------------------

int SurfMap::FlipVertical() {
  Progress progress("Flipping surface vertically", 9);
  const int w = width_, h = rows_ ? height_ : 0;
  Rows(0, h / 2, w, 0, h, [&](int y) { std::swap_ranges(rows_[y], rows_[y] + w, rows_[h - 1 - y]); });
  ReevaluateSelection(*this);
  return progress.Result();
}

int SurfMap::FlipHorizontal() {
  const int w = width_;
  core::ParallelRows(0, rows_ ? height_ : 0, w, [&](int y) { std::reverse(rows_[y], rows_[y] + w); });
  ReevaluateSelection(*this);
  return 0;
}

int SurfMap::Rotate90(bool counterClockwise) {
  if (!rows_) return 0;
  const int w = width_, h = height_;
  Array2D<float> old(w, h);
  if (!old) return -2;
  Copy2DArray(old.rows(), rows_);
  // The edges follow the axes they now run along: the columns run where the rows ran, so left and
  // right take the bottom and top edges and the other way round, each pair in its order (either
  // way round, so two quarter turns give the edges back exactly).
  const double left = left_, right = right_, top = top_, bottom = bottom_;
  Progress progress(counterClockwise ? "Rotating surface counterclockwise" : "Rotating surface clockwise", 10);
  if (w != h && SetSize(h, w) != 0) return -2;
  SetEdges(bottom, top, right, left);
  // New row j, column k: clockwise old (row k, column w - 1 - j), counter-clockwise old (row
  // h - 1 - k, column j). Sixteen new rows at a time read sixteen neighbouring old columns.
  constexpr int kGroup = 16;
  const int groups = (w + kGroup - 1) / kGroup;
  float** src = old.rows();
  Rows(0, groups, int64_t(h) * kGroup, 0, groups, [&](int g) {
    const int j0 = g * kGroup, j1 = std::min(j0 + kGroup, w);
    for (int k = 0; k < h; ++k) {
      const float* from = counterClockwise ? src[h - 1 - k] : src[k];
      for (int j = j0; j < j1; ++j) rows_[j][k] = from[counterClockwise ? j : w - 1 - j];
    }
  });
  return progress.Result();
}

int SurfMap::RotateToroidal(int xShift, int yShift) {
  Progress progress(platform::FormatC("Toroidal rotation by %d, %d (Y)", xShift, yShift), 9);
  if (!rows_) return 0;
  const int w = width_, h = height_;
  // The shift modulo the side, as a non-negative count (any int, the most negative included).
  const int sx = int(((int64_t(xShift) % w) + w) % w), sy = int(((int64_t(yShift) % h) + h) % h);
  const double total = double(sx != 0) * h + double(sy != 0);
  if (sx != 0 && !Rows(0, h, w, 0, total, [&](int y) { std::rotate(rows_[y], rows_[y] + sx, rows_[y] + w); })) {
    ReevaluateSelection(*this);
    return progress.Result();
  }
  if (sy != 0) {
    // New row y = old row (y + sy) mod h: the one block of rows turned by sy rows.
    float* data = rows_[0];
    std::rotate(data, data + size_t(sy) * size_t(w), data + size_t(h) * size_t(w));
    (*progress).Update(total, total);
    (*progress).Pump();
  }
  ReevaluateSelection(*this);
  return progress.Result();
}

int SurfMap::CosineDistort() {
  if (!rows_) return 0;
  const int w = width_;
  return DistortRows(*this, [&](int y, const float* row, float* out) {
    // The central band of width u stretched over the whole row.
    const double u = RowFactor(*this, y) * w;
    for (int x = 0; x < w; ++x) {
      const double s = u / w * x + (w - u) / 2;
      const int i = int(s), i0 = std::clamp(i, 0, w - 1), i1 = std::clamp(i + 1, 0, w - 1);
      out[x] = float(row[i0] + (row[i1] - row[i0]) * (s - i));
    }
  });
}

int SurfMap::InverseCosineDistort() {
  if (!rows_) return 0;
  const int w = width_;
  return DistortRows(*this, [&](int y, const float* row, float* out) {
    // The whole row pressed into the central band; beyond the band on either side the row's end
    // sample continues.
    double u = RowFactor(*this, y) * w;
    if (u == 0) u = 1;
    const double v = (w - u) / 2;
    const int first = int(v), end = int(v + u);
    for (int m = 0; m < w; ++m) {
      if (m < first) out[m] = row[0];
      else if (m >= end) out[m] = row[w - 1];
      else out[m] = row[int(std::clamp((m - v) * w / u, 0.0, double(w - 1)))];
    }
  });
}

// ---- the dialog and the commands -------------------------------------------------------------

platform::DialogTemplate SurfRotateDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Enter Surface Rotation Factors");
}

void SurfRotateDlg::Fields(platform::FieldList& f) { f.Edit(kX, "X Samples:", x).Edit(kY, "Y Samples:", y); }

namespace {

SurfRotateDlg& KeptShift() {
  static SurfRotateDlg kept;
  return kept;
}

}  // namespace

void RunRotate180(DocContext& context) {
  RunSurfaceChange(context, "Flip Diagonal", [](SurfMap& s) {
    const int rc = s.FlipVertical();
    return rc == 0 ? s.FlipHorizontal() : rc;
  });
}

void RunRotateClockwise(DocContext& context) {
  RunSurfaceChange(context, "Rotate Clockwise", [](SurfMap& s) { return s.Rotate90(false); });
}

void RunRotateCounterclockwise(DocContext& context) {
  RunSurfaceChange(context, "Rotate Counterclockwise", [](SurfMap& s) { return s.Rotate90(true); });
}

void RunFlipHorizontal(DocContext& context) {
  RunSurfaceChange(context, "Flip Horizontal", [](SurfMap& s) { return s.FlipHorizontal(); });
}

void RunFlipVertical(DocContext& context) {
  RunSurfaceChange(context, "Flip Vertical", [](SurfMap& s) { return s.FlipVertical(); });
}

void RunToroidalRotation(DocContext& context) {
  if (!context.surface) return;
  SurfRotateDlg dlg = KeptShift();
  if (dlg.DoModal() != platform::IDOK) return;
  KeptShift() = dlg;
  RunSurfaceChange(context, "Rotate", [&dlg](SurfMap& s) { return s.RotateToroidal(dlg.x, dlg.y); });
}

void RunCosineDistortion(DocContext& context) {
  if (platform::GetHost().IsShiftDown())
    RunSurfaceChange(context, "Inv Cosine Distort", [](SurfMap& s) { return s.InverseCosineDistort(); });
  else
    RunSurfaceChange(context, "Cosine Distortion", [](SurfMap& s) { return s.CosineDistort(); });
}

void ResetGeometryValues() { KeptShift() = SurfRotateDlg(); }

void RegisterGeometryCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdRotate180, RunRotate180);
  table.SetOperation(cmd::kCmdRotateClockwise, RunRotateClockwise);
  table.SetOperation(cmd::kCmdRotateCounterclockwise, RunRotateCounterclockwise);
  table.SetOperation(cmd::kCmdFlipHorizontal, RunFlipHorizontal);
  table.SetOperation(cmd::kCmdFlipVertical, RunFlipVertical);
  table.SetOperation(cmd::kCmdToroidalRotation, RunToroidalRotation);
  table.SetOperation(cmd::kCmdCosineDistortion, RunCosineDistortion);
}
