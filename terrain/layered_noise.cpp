/*
 * Sums several fractal noise layers into a scratch field and merges the result into a surface.
 * AddLayeredNoise makes two parallel sweeps: the first fills the field and notes the extremes of
 * the rows, the second maps the field by the overall extremes and combines it with the heights, so
 * it cannot start before the first has finished. The dialog edits the layers through plain row
 * records, and the command stores the accepted ones before it runs. The run works on the kept
 * layers themselves, writing extents and positions into their records and seeding their
 * generators.
 */
#include "terrain/layered_noise.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/selection.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "generate/frac_noise.h"
#include "platform/host.h"

FractalNoiseLayer::FractalNoiseLayer() { parms.type = kFracFBm; }

// The position of a name is the index that ApplyLayerFilter switches on and the combo stores, so
// the two must stay in step, as must the 0 .. 8 clamp in DoDataExchange.
const std::vector<std::string>& LayerFilterNames() {
  static const std::vector<std::string> names = {"null", "squared", "atan", "acos", "cos",
                                                 "exp",  "log",     "tanh", "sqrt"};
  return names;
}

double ApplyLayerFilter(int index, double a, double n) {
  const double an = a * n;
  switch (index) {
    // A multiplies the square, not the argument: n = -0.5 with A = 2 gives 0.5, where squaring A n
    // would give 1.
    case 1: return n * n * a;
    case 2: return std::atan(an);
    // acos is NaN outside -1 .. 1, so the argument is held at the ends: A n = 1.5 gives acos(1) =
    // 0.
    case 3: return std::acos(std::clamp(an, -1.0, 1.0));
    case 4: return std::cos(an);
    case 5: return std::exp(an);
    // log(0) would be -inf and wreck the normalisation of the whole field.
    case 6: return an > 0.0 ? std::log(an) : 0.0;
    case 7: return std::tanh(an);
    case 8: return an >= 0.0 ? std::sqrt(an) : 0.0;
    // Index 0 lands here too: the noise passes through and A has no effect.
    default: return n;
  }
}

std::vector<FractalNoiseLayer> FirstNoiseLayers() {
  std::vector<FractalNoiseLayer> layers(LayeredFractalNoiseDlg::kLayers);
  layers[0].enabled = true;
  return layers;
}

std::vector<FractalNoiseLayer>& KeptNoiseLayers() {
  static std::vector<FractalNoiseLayer> kept = FirstNoiseLayers();
  return kept;
}

LayeredNoiseSettings& KeptLayeredNoiseSettings() {
  static LayeredNoiseSettings kept;
  return kept;
}

void AddLayeredNoise(SurfMap& surface, std::vector<FractalNoiseLayer>& layers, const LayeredNoiseSettings& settings) {
  float** rows = surface.GetRows();
  if (!rows) return;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  RandomGeneratorFerrow draws;
  draws.SetSeed(static_cast<unsigned>(settings.seed));
  // Four draws per layer whether it is enabled or not, so a layer keeps its place in noise space
  // when others are switched on or off.
  struct Active {
    // Points into the caller's vector, so `layers` must not grow or shrink while `active` is in
    // use.
    const FractalNoiseLayer* layer;
    std::unique_ptr<FracNoise> noise;
  };
  std::vector<Active> active;
  for (FractalNoiseLayer& layer : layers) {
    FracParms& p = layer.parms;
    p.spherical = 0;
    // At frequency 1 a draw of 0.75 gives 0.75 x 20 - 10 = 5 noise units across the surface. A
    // draw of 0.25 gives -5, which walks through the noise in the opposite direction.
    const float sizeX = draws.Uniform() * layer.frequency * 10.0f * 2.0f - 10.0f;
    p.sizeX = sizeX;
    // Keeps the noise units per sample equal on both axes, so features are not stretched on a
    // surface that is not square.
    p.sizeY = h * p.sizeX / w;
    p.sizeZ = 1;
    p.positionX = draws.Uniform() * 20.0f * 2.0f - 20.0f;
    p.positionY = draws.Uniform() * 20.0f * 2.0f - 20.0f;
    p.positionZ = draws.Uniform() * 20.0f * 2.0f - 20.0f;
    p.lacunarity = 1.89567;
    // The noise tables follow the record's own seed, while settings.seed only decides extents and
    // positions. The seeding has to come before FracNoise is built from the generator.
    layer.generator.SetSeed(static_cast<unsigned>(p.seed));
    if (layer.enabled) active.push_back({&layer, std::make_unique<FracNoise>(&p, &layer.generator)});
  }
  if (active.empty()) return;

  // The sum over the samples the selection lets through; its range over those alone.
  const Selection* selection = surface.GetSelection();
  const bool selective = selection && selection->IsActive();
  std::vector<float> field(size_t(w) * size_t(h));
  // Each row writes its own slot, so the workers need no lock. The inverted starting values let a
  // row without selected samples drop out of the overall minimum and maximum.
  std::vector<float> rowMin(size_t(h), 1e25f), rowMax(size_t(h), -1e25f);
  const int workers = core::RowWorkers();
  // One buffer per worker, cut into four runs of w doubles: x, y, z and the noise values.
  std::vector<std::vector<double>> scratch(size_t(workers), std::vector<double>(size_t(w) * 4));
  core::ParallelRows(0, h, int64_t(w) * int64_t(active.size()), [&](int r) {
    if (selective) {
      const uint8_t* mask = selection->GetRows()[r];
      if (std::all_of(mask, mask + w, [](uint8_t b) { return b == 0; })) return;
    }
    std::vector<double>& buf = scratch[size_t(core::RowWorker())];
    double* xs = buf.data();
    double* ys = xs + w;
    double* zs = ys + w;
    double* n = zs + w;
    float* total = field.data() + size_t(r) * size_t(w);
    std::fill(total, total + w, 0.0f);
    for (const Active& a : active) {
      const FracParms& p = a.layer->parms;
      for (int c = 0; c < w; ++c) {
        // The last column lies at (w - 1) / w of the extent. With w = 100 and sizeX = 5, column 50
        // is 2.5 units from positionX.
        xs[c] = c * p.sizeX / w + p.positionX;
        ys[c] = r * p.sizeY / h + p.positionY;
        zs[c] = p.positionZ;
      }
      a.noise->EvaluateMany(xs, ys, zs, n, w);
      const double amplitude = a.layer->amplitude, parameterA = a.layer->parameterA;
      const int filter = a.layer->filter;
      for (int c = 0; c < w; ++c)
        total[c] = static_cast<float>(total[c] + amplitude * ApplyLayerFilter(filter, parameterA, n[c]));
    }
    float lo = 1e25f, hi = -1e25f;
    const uint8_t* mask = selective ? selection->GetRows()[r] : nullptr;
    for (int c = 0; c < w; ++c) {
      if (mask && mask[c] == 0) continue;
      lo = std::min(lo, total[c]);
      hi = std::max(hi, total[c]);
    }
    rowMin[size_t(r)] = lo;
    rowMax[size_t(r)] = hi;
  });
  float lo = *std::min_element(rowMin.begin(), rowMin.end());
  float hi = *std::max_element(rowMax.begin(), rowMax.end());
  if (lo > hi) return;  // no sample selected
  // A flat field, such as a single selected sample, has no range to divide by; a range of 1 puts
  // its samples at 0 before the window is applied.
  if (std::fabs(hi - lo) < 1e-10f) hi = lo + 1.0f;

  // With a window of 20 to 60 percent, a sample 0.4 of the way from lo to hi becomes (0.4 - 0.2) /
  // (0.6 - 0.2) = 0.5, so half the output height.
  const float low = settings.clampFrom * 0.01f, high = settings.clampTo * 0.01f;
  const float range = hi - lo;
  const float output = settings.outputHeight;
  const unsigned op = static_cast<unsigned>(settings.operation);
  core::ParallelRows(0, h, w, [&](int r) {
    const float* total = field.data() + size_t(r) * size_t(w);
    surface.SetRowSamples(r, 0, w, [&](int c, float old) {
      float t = ((total[c] - lo) / range - low) / (high - low);
      // A window of no width is a step at its edge (and never a NaN).
      t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
      return CombineValues(old, static_cast<float>(t * output), op);
    });
  });
}

// ---- the dialog ---------------------------------------------------------------------------------

LayeredFractalNoiseDlg::LayeredFractalNoiseDlg() : layers(FirstNoiseLayers()) {}

platform::DialogTemplate LayeredFractalNoiseDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Noise Layering Filter");
}

void LayeredFractalNoiseDlg::Fields(platform::FieldList& f) {
  static const char* const heads[kLayers] = {"1st", "2nd", "3rd", "4th", "5th"};
  static const std::vector<std::string> iterations = {"One", "Two", "Three", "Four", "Five",
                                                      "Six", "Seven", "Eight", "Nine", "Ten"};
  f.Edit(kOutputHeight, "Output height:", settings.outputHeight)
      .Edit(kClampFrom, "Clamp from", settings.clampFrom)
      .Edit(kClampTo, "to", settings.clampTo)
      .Combo(kOperation, "Output Operation:", OperationComboItems(), settings.operation)
      .Edit(kSeed, "Random Seed:", settings.seed)
      .Group(kLayersGroup, "Noise Layers");
  for (int i = 0; i < kLayers; ++i) {
    Row& row = rows_[i];
    // Two layers a column beside the first.
    if (i == 1 || i == 3)
      f.ColumnGroup(LayerControl(i, kSeparator), "");
    else if (i > 0)
      f.Group(LayerControl(i, kSeparator), "");
    f.Check(LayerControl(i, kEnabled), heads[i], row.enabled)
        .Edit(LayerControl(i, kFrequency), "Frequency", row.frequency)
        .Edit(LayerControl(i, kAmplitude), "Amplitude", row.amplitude)
        .Combo(LayerControl(i, kIterations), "Iterations", iterations, row.iterations)
        .Combo(LayerControl(i, kFilter), "Filter", LayerFilterNames(), row.filter)
        .Edit(LayerControl(i, kParameterA), "Parm A", row.parameterA);
  }
}

// Loading fills rows_ before the base class exchanges them with the controls; saving copies them
// back only after that exchange has succeeded, so a failed one leaves the layers alone.
void LayeredFractalNoiseDlg::DoDataExchange(platform::DataExchange& dx) {
  if (!dx.Saving()) {
    for (int i = 0; i < kLayers && i < int(layers.size()); ++i) {
      const FractalNoiseLayer& l = layers[size_t(i)];
      // The combo counts from 0, so 7 octaves show as index 6, "Seven". Values beyond the list are
      // held to its ends and saved that way: 12 octaves show as "Ten" and come back as 10.
      rows_[i] = {l.enabled, l.frequency, l.amplitude, l.parameterA,
                  std::clamp(int(std::lround(l.parms.octaves)) - 1, 0, 9), std::clamp(l.filter, 0, 8)};
    }
  }
  FieldDialog::DoDataExchange(dx);
  if (dx.Saving() && !dx.Failed()) {
    for (int i = 0; i < kLayers && i < int(layers.size()); ++i) {
      FractalNoiseLayer& l = layers[size_t(i)];
      const Row& row = rows_[i];
      l.enabled = row.enabled;
      l.frequency = row.frequency;
      l.amplitude = row.amplitude;
      l.parms.octaves = row.iterations + 1;
      l.filter = row.filter;
      l.parameterA = row.parameterA;
    }
  }
}

void RunLayeredFractalNoise(DocContext& context) {
  if (!context.surface) return;
  LayeredFractalNoiseDlg dlg;
  dlg.layers = KeptNoiseLayers();
  dlg.settings = KeptLayeredNoiseSettings();
  if (dlg.DoModal() != platform::IDOK) return;
  platform::WaitCursor wait;
  // The layers must be stored before the run, because the closure reads them through
  // KeptNoiseLayers and not from the dialog.
  KeptNoiseLayers() = dlg.layers;
  KeptLayeredNoiseSettings() = dlg.settings;
  const LayeredNoiseSettings settings = dlg.settings;
  RunSurfaceChange(context, "Layered Fractal Noise", [settings](SurfMap& s) {
    AddLayeredNoise(s, KeptNoiseLayers(), settings);
    return 0;
  });
}
