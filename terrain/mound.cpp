/*
 * Raises a hill or sinks a pit over the selected samples, using how far each lies from the nearest
 * unselected one. Mound first gathers what spans the whole surface (the optional fractal field,
 * the distances and a running count of selected samples), then fills the rows in parallel from
 * these inputs. Preview and commit both call it with their own copy of the dialog's values.
 */
#include "terrain/mound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array2d.h"
#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/selection.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "filters/remap_curves.h"
#include "generate/distance_transform.h"
#include "platform/crt_random.h"
#include "platform/host.h"
#include "terrain/procedural.h"

float LinearMoundProfile(float l) { return l; }

MoundProfile CurveMoundProfile(const AltitudeCurve& curve) {
  return [&curve](float l) { return curve.Evaluate(l); };
}

int Mound(SurfMap& surface, const MoundValues& v, const MoundProfile& profile) {
  const Selection* selection = surface.GetSelection();
  if (!surface.GetRows() || !selection || !selection->IsActive()) return 0;
  const int w = surface.GetWidth(), h = surface.GetHeight();

  // The fractal field alone, unweighted, so that its extremes are its own.
  SurfMap field;
  float fmin = 0.0f, frange = 1.0f;
  const float* const* fractal = nullptr;
  if (v.useFractal) {
    // A cancelled or failed generation returns here, before any height has been touched.
    if (const int rc = GenerateModulationField(v.fractal, surface, field, fmin, frange); rc != 0) return rc;
    fractal = field.GetRows();
  }

  Array2D<float> distance(w, h);
  if (!distance) return -2;
  selection->InitDistanceGrid(distance.rows(), 0);
  // With the whole surface selected there is no zero to measure from, so the transform is skipped
  // and each sample takes l = 1 below.
  bool anyOutside = false;
  for (int y = 0; y < h && !anyOutside; ++y)
    for (int x = 0; x < w && !anyOutside; ++x) anyOutside = distance[y][x] == 0.0f;
  if (anyOutside && !DistanceTransform2D(distance.rows())) return -2;
  float dmax = 0.0f;
  if (anyOutside)
    for (int y = 0; y < h; ++y) dmax = std::max(dmax, *std::max_element(distance[y], distance[y] + w));
  // Brings the largest distance to 1: with dmax = 8, a sample at distance 2 gets l = 0.25. A dmax
  // of 0 would divide by zero, so 1 stands in.
  const float D = dmax < 1e-6f ? 1.0f : dmax;

  const float range = v.maxHeight - v.minHeight;
  // 32767 is the largest value of the C runtime generator. A range of 10 with 20 percent noise
  // adds up to 2 units at l = 1 and up to 1 at l = 0.5.
  const float noiseScale = range * v.noisePercent * 0.01f / 32767.0f;
  // Row starts of the serial draws: one draw per selected sample.
  std::vector<uint64_t> before(size_t(h) + 1, 0);
  // before[y] counts the selected samples above row y: rows holding 3, 0 and 5 of them give 0, 3,
  // 3, 8.
  for (int y = 0; y < h; ++y) {
    const uint8_t* mask = selection->GetRows()[y];
    before[size_t(y) + 1] = before[size_t(y)] + uint64_t(w - std::count(mask, mask + w, uint8_t(0)));
  }
  std::vector<std::vector<float>> buffers(static_cast<size_t>(core::RowWorkers()), std::vector<float>(static_cast<size_t>(w)));
  const unsigned op = static_cast<unsigned>(v.combine);
  core::ParallelRows(0, h, w, [&](int y) {
    const uint8_t* mask = selection->GetRows()[y];
    if (before[size_t(y) + 1] == before[size_t(y)]) return;
    // Starts at the state a serial run would have on reaching this row, so the order in which
    // workers take rows does not matter. This holds only while each selected sample makes exactly
    // one draw, even with no noise asked for.
    platform::CrtRandom rng(platform::CrtRandom::StateAfter(3u, before[size_t(y)]));
    std::vector<float>& out = buffers[size_t(core::RowWorker())];
    const float* old = surface.GetRows()[y];
    for (int x = 0; x < w; ++x) {
      if (mask[x] == 0) {
        out[size_t(x)] = old[x];
        continue;
      }
      // Without any unselected sample every distance is the same: the profile's value at 1.
      const float l = anyOutside ? distance[y][x] / D : 1.0f;
      const float p = profile(std::clamp(l, 0.0f, 1.0f));
      // With heights 5 to 15 and a profile value of 0.5, a fractal sample a quarter of the way up
      // its range gives 0.25 x 0.5 x 10 + 5 = 6.25; without the fractal it is 10.
      float t = fractal ? (fractal[y][x] - fmin) / frange * p * range : range * p;
      t += v.minHeight;
      t += float(rng.Next()) * l * noiseScale;
      out[size_t(x)] = CombineValues(old[x], t, op);
    }
    const float* values = out.data();
    surface.SetRowSamples(y, 0, w, [values](int x, float) { return values[x]; });
  });
  return 0;
}

// ---- the dialog and the command -----------------------------------------------------------------

platform::DialogTemplate MoundEditDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Mound"); }

void MoundEditDlg::Fields(platform::FieldList& f) {
  f.Edit(kMinimum, "Minimum Height:", values.minHeight)
      .Edit(kMaximum, "Maximum Height:", values.maxHeight)
      .Edit(kNoise, "Noise:", values.noisePercent)
      .Static(kNoiseUnit, "%")
      .Button(kEditProfile, "Edit Profile...")
      .Combo(kOperation, "Operation:", OperationComboItems(), values.combine)
      .Check(kUseFractal, "&Use Fractal Parameters", values.useFractal)
      .Button(kFractalParameters, "Fractal Parameters...");
}

void MoundEditDlg::OnInitDialog(platform::DialogState& state) {
  state.Enable(kFractalParameters, state.State(kUseFractal) != 0);
}

// The curve and the fractal record have no control of their own in Fields, so their buttons change
// `values` directly. The curve is edited in a copy, and a cancel keeps the old one.
void MoundEditDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kUseFractal) state.Enable(kFractalParameters, state.State(kUseFractal) != 0);
  if (id == kEditProfile) {
    ProcessCurvesDlg curves;
    curves.curve = values.profile;
    if (curves.DoModal() == platform::IDOK) values.profile = curves.curve;
  }
  if (id == kFractalParameters) values.fractal.Edit();
}

void MoundEditDlg::OnPreview(platform::DialogState&) {
  if (!preview_) return;
  // The closure owns this copy, so the curve that CurveMoundProfile refers to stays alive during
  // the Mound call.
  const MoundValues v = values;
  preview_->Preview([v](SurfMap& s) { return Mound(s, v, CurveMoundProfile(v.profile)); });
}

MoundValues& KeptMoundValues() {
  static MoundValues kept;
  return kept;
}

void RunMound(DocContext& context) {
  if (!context.surface) return;
  // Declared before the dialog, which holds a pointer to it, and so destroyed after it.
  SurfacePreview preview(context, "Mound");
  MoundEditDlg dlg(&preview);
  if (!core::AskKeptRecord(dlg, &MoundEditDlg::values, KeptMoundValues())) return;
  const MoundValues v = dlg.values;
  platform::WaitCursor wait;
  preview.Commit([v](SurfMap& s) { return Mound(s, v, CurveMoundProfile(v.profile)); });
}
