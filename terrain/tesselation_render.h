// Rendering a tesselation into the heights: the tesselation window's "&Generate" turns the
// triangulated strokes (x the longitude, y the latitude, z the height) into surface heights.
//
// Every sample under a triangle takes the height of the plane through the triangle's corners,
// normalised over all covered samples (or onto a forced range), shaped by a profile curve, scaled
// by a fractal field when asked, roughened by random noise, and combined with the old height by an
// operation through the selection. Samples under no triangle keep their heights. Which triangle
// covers a sample is the scan conversion of triangle_raster.h on the corners' sample positions,
// truncated; later triangles in the list win where triangles overlap.
#pragma once

#include <vector>

#include "core/doc_context.h"
#include "filters/altitude_curve.h"
#include "generate/frac_parms.h"
#include "mesh/delaunay.h"
#include "platform/dialog.h"

class SurfMap;
class SurfacePreview;

namespace Tesselation {

struct TessRenderValues {
  // Map the lowest plane height to minHeight and the highest to maxHeight instead of keeping the
  // tesselation's own range.
  bool forceRange = false;
  float minHeight = 0.0f;
  float maxHeight = 10.0f;
  // Random noise, in percent of the height span, centred on the plane.
  float noisePercent = 0.0f;
  AltitudeCurve profile;
  int combine = 0;  // CombineOp
  bool useFractal = false;
  FracParms fractal;
};

// The render. Nothing changes with fewer than three points or no triangle, nor on a surface one
// sample wide or high. Triangles with a corner index outside the points, with corners on one line
// in x and y (no plane), and, when skipFlat holds, with all three corners within 1e-10 of 0, are
// left out. The noise is the run-time generator seeded with 3, one draw per sample (rows from the
// south, each from its east end), so a render is the same on every run and at any thread count.
// 0, or -1 when the fractal field was cancelled (the heights then unchanged).
int RenderTesselationToSurface(SurfMap& surface, const std::vector<TessPoint>& points,
                               const std::vector<TessTriangle>& triangles, bool skipFlat,
                               const TessRenderValues& values);

// "Tesselation Parameters": the render's values, previewed on the surface through `preview`.
class ToolTesselateGenerateDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1605;
  static constexpr int kForceRange = 1886, kMinimum = 1334, kMaximum = 1324, kNoise = 1336, kNoiseUnit = 1337,
                       kEditProfile = 1873, kOperation = 1357, kUseFractal = 1104, kFractalParameters = 1098;

  ToolTesselateGenerateDlg(SurfacePreview* preview = nullptr, const std::vector<TessPoint>* points = nullptr,
                           const std::vector<TessTriangle>* triangles = nullptr, bool skipFlat = false)
      : preview_(preview), points_(points), triangles_(triangles), skipFlat_(skipFlat) {}

  TessRenderValues values;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  void EnableControls(platform::DialogState& state) const;

  SurfacePreview* preview_;
  const std::vector<TessPoint>* points_;
  const std::vector<TessTriangle>* triangles_;
  bool skipFlat_;
};

// The values the command keeps until the program exits.
TessRenderValues& KeptTessRenderValues();

// Asks the values (previewing on the context's surface) and renders them as the undo step "Render
// Tesselation". The road's code: 0, -1 cancelled (also when the dialog was), other negatives
// failures.
int GenerateSurfaceFromTesselation(DocContext& context, const std::vector<TessPoint>& points,
                                   const std::vector<TessTriangle>& triangles, bool skipFlat);

}  // namespace Tesselation
