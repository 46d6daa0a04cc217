#include "filters/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace {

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
  core::RowLoop loop("Distorting surface for sphere map", 9);
  const int w = s.GetWidth(), h = s.GetHeight();
  std::vector<std::vector<float>> buffers(size_t(core::RowWorkers()), std::vector<float>(size_t(w) * 2));
  const bool completed = loop.Parallel(0, h, int64_t(w) * 4, [&](int y) {
    float* copy = buffers[size_t(core::RowWorker())].data();
    float* out = copy + w;
    std::copy(s.GetRows()[y], s.GetRows()[y] + w, copy);
    rowFn(y, copy, out);
    s.SetRowSamples(y, 0, w, [out](int x, float) { return out[x]; });
  });
  return loop.Finish(completed);
}

}  // namespace

// ---- the workers -----------------------------------------------------------------------------

int SurfMap::FlipVertical() {
  core::RowLoop loop("Flipping surface vertically", 9);
  const int w = width_, h = rows_ ? height_ : 0;
  const bool completed =
      loop.Parallel(0, h / 2, w, [&](int y) { std::swap_ranges(rows_[y], rows_[y] + w, rows_[h - 1 - y]); });
  ReevaluateSelection(*this);
  return loop.Finish(completed);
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
  core::RowLoop loop(counterClockwise ? "Rotating surface counterclockwise" : "Rotating surface clockwise", 10);
  if (w != h && SetSize(h, w) != 0) return -2;
  SetEdges(bottom, top, right, left);
  // New row j, column k: clockwise old (row k, column w - 1 - j), counter-clockwise old (row
  // h - 1 - k, column j). Sixteen new rows at a time read sixteen neighbouring old columns.
  constexpr int kGroup = 16;
  const int groups = (w + kGroup - 1) / kGroup;
  float** src = old.rows();
  const bool completed = loop.Parallel(0, groups, int64_t(h) * kGroup, [&](int g) {
    const int j0 = g * kGroup, j1 = std::min(j0 + kGroup, w);
    for (int k = 0; k < h; ++k) {
      const float* from = counterClockwise ? src[h - 1 - k] : src[k];
      for (int j = j0; j < j1; ++j) rows_[j][k] = from[counterClockwise ? j : w - 1 - j];
    }
  });
  return loop.Finish(completed);
}

int SurfMap::RotateToroidal(int xShift, int yShift) {
  core::RowLoop loop(platform::FormatC("Toroidal rotation by %d, %d (Y)", xShift, yShift), 9);
  if (!rows_) return 0;
  const int w = width_, h = height_;
  // The shift modulo the side, as a non-negative count (any int, the most negative included).
  const int sx = int(((int64_t(xShift) % w) + w) % w), sy = int(((int64_t(yShift) % h) + h) % h);
  bool completed = true;
  if (sx != 0)
    completed = loop.Parallel(0, h, w, [&](int y) { std::rotate(rows_[y], rows_[y] + sx, rows_[y] + w); });
  if (sy != 0 && completed) {
    // New row y = old row (y + sy) mod h: the one block of rows turned by sy rows.
    float* data = rows_[0];
    std::rotate(data, data + size_t(sy) * size_t(w), data + size_t(h) * size_t(w));
    completed = loop.Step(1, 1);
  }
  ReevaluateSelection(*this);
  return loop.Finish(completed);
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

core::KeptDialog<SurfRotateDlg>& KeptShift() {
  static core::KeptDialog<SurfRotateDlg> kept;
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
  const auto dlg = KeptShift().Ask();
  if (!dlg) return;
  const int x = dlg->x, y = dlg->y;
  RunSurfaceChange(context, "Rotate", [x, y](SurfMap& s) { return s.RotateToroidal(x, y); });
}

void RunCosineDistortion(DocContext& context) {
  if (platform::GetHost().IsShiftDown())
    RunSurfaceChange(context, "Inv Cosine Distort", [](SurfMap& s) { return s.InverseCosineDistort(); });
  else
    RunSurfaceChange(context, "Cosine Distortion", [](SurfMap& s) { return s.CosineDistort(); });
}

void ResetGeometryValues() { KeptShift().Values() = SurfRotateDlg(); }

void RegisterGeometryCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdRotate180, RunRotate180);
  table.SetOperation(cmd::kCmdRotateClockwise, RunRotateClockwise);
  table.SetOperation(cmd::kCmdRotateCounterclockwise, RunRotateCounterclockwise);
  table.SetOperation(cmd::kCmdFlipHorizontal, RunFlipHorizontal);
  table.SetOperation(cmd::kCmdFlipVertical, RunFlipVertical);
  table.SetOperation(cmd::kCmdToroidalRotation, RunToroidalRotation);
  table.SetOperation(cmd::kCmdCosineDistortion, RunCosineDistortion);
}
