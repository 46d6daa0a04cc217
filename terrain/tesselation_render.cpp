#include "terrain/tesselation_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "filters/remap_curves.h"
#include "mesh/triangle_raster.h"
#include "platform/crt_random.h"
#include "platform/host.h"
#include "terrain/procedural.h"

namespace Tesselation {

namespace {

// The plane through a triangle's corners: z = a.z - (n.x (X - a.x) + n.y (Y - a.y)) / n.z with
// n = (B - A) x (C - A), held within the corners' heights. Inside the triangle the plane never
// leaves them; the samples the truncated corner positions add along its edges would otherwise
// take the plane far beyond them, without bound as a sliver's width goes to zero (strokes are
// nearly straight, so the hull is lined with slivers).
struct Plane {
  double ax = 0, ay = 0, az = 0, nx = 0, ny = 0, nz = 0, zmin = 0, zmax = 0;
  float At(double x, double y) const {
    return float(std::clamp(az - (nx * (x - ax) + ny * (y - ay)) / nz, zmin, zmax));
  }
};

// The sample column (or row) of a coordinate, truncated towards zero as the corners are placed.
int64_t SamplePosition(double v, double origin, double step) {
  const double s = std::trunc((v - origin) / step);
  return int64_t(std::clamp(s, -double(kRasterLimit) * 2, double(kRasterLimit) * 2));
}

}  // namespace

int RenderTesselationToSurface(SurfMap& surface, const std::vector<TessPoint>& points,
                               const std::vector<TessTriangle>& triangles, bool skipFlat,
                               const TessRenderValues& v) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (points.size() < 3 || triangles.empty() || !surface.GetRows() || w <= 1 || h <= 1) return 0;
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  const double dlon = (right - left) / w, dlat = (top - bottom) / h;
  if (!(std::isfinite(dlon) && std::isfinite(dlat)) || dlon == 0.0 || dlat == 0.0) return 0;

  // The triangles that have a plane, each drawn with its list position as its id.
  std::vector<Plane> planes(triangles.size());
  std::vector<RasterTriangle> drawn;
  drawn.reserve(triangles.size());
  const int64_t count = int64_t(points.size());
  for (size_t t = 0; t < triangles.size() && t < size_t(INT32_MAX); ++t) {
    const int corner[3] = {triangles[t].a, triangles[t].b, triangles[t].c};
    if (std::any_of(corner, corner + 3, [count](int i) { return i < 0 || i >= count; })) continue;
    const TessPoint &A = points[size_t(corner[0])], &B = points[size_t(corner[1])], &C = points[size_t(corner[2])];
    if (skipFlat && std::fabs(A.z) < 1e-10 && std::fabs(B.z) < 1e-10 && std::fabs(C.z) < 1e-10) continue;
    Plane& p = planes[t];
    p = {A.x, A.y, A.z, (B.y - A.y) * (C.z - A.z) - (B.z - A.z) * (C.y - A.y),
         (B.z - A.z) * (C.x - A.x) - (B.x - A.x) * (C.z - A.z), (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x),
         std::min({A.z, B.z, C.z}), std::max({A.z, B.z, C.z})};
    // Corners on one line in x and y have no plane; a corner that is not finite has no place.
    if (!(p.nz != 0.0 && std::isfinite(p.nx) && std::isfinite(p.ny) && std::isfinite(p.nz) &&
          std::isfinite(p.zmin) && std::isfinite(p.zmax)))
      continue;
    RasterTriangle r;
    for (int k = 0; k < 3; ++k) {
      const TessPoint& q = points[size_t(corner[k])];
      r.x[k] = SamplePosition(q.x, left, dlon);
      r.y[k] = SamplePosition(q.y, bottom, dlat);
    }
    r.id = int32_t(t);
    drawn.push_back(r);
  }
  if (drawn.empty()) return 0;

  SurfMap field;
  float nmin = 0.0f, nrange = 1.0f;
  if (v.useFractal)
    if (const int rc = GenerateModulationField(v.fractal, surface, field, nmin, nrange); rc != 0) return rc;
  const float* const* noise = v.useFractal ? field.GetRows() : nullptr;

  std::vector<int32_t> ids;
  RasterizeTriangleIds(drawn, w, h, ids);
  auto planeAt = [&](int32_t id, int x, int y) { return planes[size_t(id)].At(left + x * dlon, bottom + y * dlat); };

  // The range of the plane heights over the covered samples, per row and then over the rows.
  std::vector<float> rowMin(size_t(h), 1e10f), rowMax(size_t(h), -1e10f);
  core::ParallelRows(0, h, w, [&](int y) {
    const int32_t* row = ids.data() + size_t(y) * size_t(w);
    float lo = 1e10f, hi = -1e10f;
    for (int x = 0; x < w; ++x) {
      if (row[x] < 0) continue;
      const float z = planeAt(row[x], x, y);
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
    rowMin[size_t(y)] = lo;
    rowMax[size_t(y)] = hi;
  });
  float gmin = *std::min_element(rowMin.begin(), rowMin.end());
  float gmax = *std::max_element(rowMax.begin(), rowMax.end());
  if (gmax < gmin) return 0;  // nothing covered
  if (std::fabs(gmax - gmin) < 1e-10f) {
    gmin = 0.0f;
    gmax = 1.0f;
  }
  const float base = v.forceRange ? v.minHeight : gmin;
  const float span = (v.forceRange ? v.maxHeight : gmax) - base;
  const float d = float(double(span) * v.noisePercent * 0.01 * 3.0518509e-05);
  const float gspan = gmax - gmin;
  const unsigned op = static_cast<unsigned>(v.combine);

  std::vector<std::vector<float>> buffers(static_cast<size_t>(core::RowWorkers()), std::vector<float>(static_cast<size_t>(w)));
  core::ParallelRows(0, h, w, [&](int y) {
    // One draw per sample of the surface, rows from the south, each row from its east end.
    platform::CrtRandom rng(platform::CrtRandom::StateAfter(3u, uint64_t(y) * uint64_t(w)));
    const int32_t* row = ids.data() + size_t(y) * size_t(w);
    const float* old = surface.GetRows()[y];
    std::vector<float>& out = buffers[size_t(core::RowWorker())];
    for (int x = w - 1; x >= 0; --x) {
      const int r = rng.Next();
      if (row[x] < 0) {
        out[size_t(x)] = old[x];
        continue;
      }
      const float g = (planeAt(row[x], x, y) - gmin) / gspan;
      const float p = v.profile.Evaluate(std::clamp(g, 0.0f, 1.0f));
      float value = noise ? base + span * p * (noise[y][x] - nmin) / nrange : base + span * p;
      // Centred on the plane: the noise spans noisePercent of the span, half above, half below.
      value += (float(r) - 0.5f * float(platform::CrtRandom::kMax)) * g * d;
      out[size_t(x)] = CombineValues(old[x], value, op);
    }
    const float* values = out.data();
    surface.SetRowSamples(y, 0, w, [values](int x, float) { return values[x]; });
  });
  return 0;
}

// ---- the dialog and the command -----------------------------------------------------------------

platform::DialogTemplate ToolTesselateGenerateDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Tesselation Parameters");
}

void ToolTesselateGenerateDlg::Fields(platform::FieldList& f) {
  f.Check(kForceRange, "&Force Minimum and Maximum", values.forceRange)
      .Edit(kMinimum, "Minimum Height:", values.minHeight)
      .Edit(kMaximum, "Maximum Height:", values.maxHeight)
      .Edit(kNoise, "Noise:", values.noisePercent)
      .Static(kNoiseUnit, "%")
      .Button(kEditProfile, "Edit Profile...")
      .Combo(kOperation, "Operation:", OperationComboItems(), values.combine)
      .Check(kUseFractal, "&Use Fractal Parameters", values.useFractal)
      .Button(kFractalParameters, "Fractal Parameters...");
}

void ToolTesselateGenerateDlg::EnableControls(platform::DialogState& state) const {
  const bool force = state.State(kForceRange) != 0;
  state.Enable(kMinimum, force);
  state.Enable(kMaximum, force);
  state.Enable(kFractalParameters, state.State(kUseFractal) != 0);
}

void ToolTesselateGenerateDlg::OnInitDialog(platform::DialogState& state) { EnableControls(state); }

void ToolTesselateGenerateDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kForceRange || id == kUseFractal) EnableControls(state);
  if (id == kEditProfile) {
    ProcessCurvesDlg curves;
    curves.curve = values.profile;
    if (curves.DoModal() == platform::IDOK) values.profile = curves.curve;
  }
  if (id == kFractalParameters) values.fractal.Edit();
}

void ToolTesselateGenerateDlg::OnPreview(platform::DialogState&) {
  if (!preview_ || !points_ || !triangles_) return;
  const TessRenderValues v = values;
  const std::vector<TessPoint>* points = points_;
  const std::vector<TessTriangle>* triangles = triangles_;
  const bool skipFlat = skipFlat_;
  preview_->Preview([&](SurfMap& s) { return RenderTesselationToSurface(s, *points, *triangles, skipFlat, v); });
}

TessRenderValues& KeptTessRenderValues() {
  static TessRenderValues kept;
  return kept;
}

int GenerateSurfaceFromTesselation(DocContext& context, const std::vector<TessPoint>& points,
                                   const std::vector<TessTriangle>& triangles, bool skipFlat) {
  if (!context.surface) return -1;
  SurfacePreview preview(context, "Render Tesselation");
  ToolTesselateGenerateDlg dlg(&preview, &points, &triangles, skipFlat);
  if (!core::AskKeptRecord(dlg, &ToolTesselateGenerateDlg::values, KeptTessRenderValues())) return -1;
  const TessRenderValues v = dlg.values;
  platform::WaitCursor wait;
  return preview.Commit(
      [&](SurfMap& s) { return RenderTesselationToSurface(s, points, triangles, skipFlat, v); });
}

}  // namespace Tesselation
