/*
 * Adds random or fractal noise to the heights and provides the dialogs and commands that ask for
 * its values. A command shows its dialog on the kept values, stores the accepted ones and passes a
 * closure with its own copy to the code that applies the change. AddNoise draws sample by sample
 * from a generator made for each row, while AddFractalNoise builds a separate field, scales it and
 * only then combines it with the heights. A seed of 0 asks for a varying one: the magnitude
 * commands take it from the clock, AddNoise from the shared generator.
 */
#include "terrain/noise_commands.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <vector>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "generate/random_generator.h"
#include "generate/frac_noise.h"
#include "generate/surface_scale_parms.h"
#include "platform/c_locale.h"
#include "platform/crt_random.h"
#include "platform/host.h"
#include "shading/light_parms.h"
#include "terrain/procedural.h"

namespace {

// DBL_DIG is 15 significant digits, few enough that 0.1 reads as "0.1" and not as
// 0.10000000000000001.
std::string NumberText(double v) { return platform::FormatC("%.*g", DBL_DIG, v); }

// A seed typed as a number: truncated toward zero, within the int range.
int SeedFrom(double value) {
  // Converting a NaN or an out-of-range double to int is undefined, so those cases are settled
  // first: 3e9 gives INT_MAX, while -2.7 reaches the cast and gives -2.
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return INT_MIN;
  if (value >= 2147483647.0) return INT_MAX;
  return static_cast<int>(value);
}

struct MagnitudeNoiseValues {
  double value = 1.0;
  int seed = 0;
};

MagnitudeNoiseValues& KeptAbsoluteNoise() {
  static MagnitudeNoiseValues kept;
  return kept;
}

// Kept apart from the absolute noise, so that a magnitude entered there does not turn up here as a
// percentage.
MagnitudeNoiseValues& KeptPercentageNoise() {
  static MagnitudeNoiseValues kept;
  return kept;
}

AddNoiseParms& KeptAddNoise() {
  static AddNoiseParms kept;
  return kept;
}

// Gives 0 when there is no document or it has no light record.
double SeaLevelOf(DocContext& context) {
  const LightParms* light = context.doc ? context.doc->GetLightParms() : nullptr;
  return light ? light->GetSeaLevel() : 0.0;
}

// Absolute Magnitude Noise and Percentage Noise: a value and a seed (0 a clock seed each run).
void RunMagnitudeNoise(DocContext& context, MagnitudeNoiseValues& kept, const char* title, const char* label,
                       int helpId, void (SurfMap::*worker)(float, int)) {
  if (!context.surface) return;
  DoubleValEntryDlg dlg(title, label, kept.value, "Random seed (0=random):", double(kept.seed), helpId);
  if (dlg.DoModal() != platform::IDOK) return;
  kept.value = dlg.value1;
  kept.seed = SeedFrom(dlg.value2);
  // The kept seed stays 0, so the next run takes a new clock seed as well. An entry such as 0.5
  // truncates to 0 and counts as random too.
  const int seed = kept.seed != 0 ? kept.seed : static_cast<int>(MakeTimeSeed());
  const float value = static_cast<float>(kept.value);
  RunSurfaceChange(context, title, [worker, value, seed](SurfMap& s) {
    (s.*worker)(value, seed);
    return 0;
  });
}

}  // namespace

// ---- Add Noise ----------------------------------------------------------------------------------

int SurfMap::AddNoise(const AddNoiseParms& p) {
  if (!rows_) return 0;
  RandomGeneratorFerrow& shared = SharedRandomGenerator();
  unsigned seed = p.seed;
  if (seed != 0) {
    // The rows draw from generators of their own; this sets where the shared sequence stands for
    // its next user, including a later run with seed 0.
    shared.SetSeed(seed);
  } else {
    // A fresh seed for the rows from where the shared sequence stands.
    const unsigned high = static_cast<unsigned>(shared.Uniform() * 16777216.0f);
    const unsigned low = static_cast<unsigned>(shared.Uniform() * 16777216.0f);
    // One draw gives 24 bits, too few for the seed: high fills bits 8 to 31 and low is mixed into
    // bits 0 to 23. For example, high = 1 and low = 3 give 256 ^ 3 = 259.
    seed = (high << 8) ^ low;
  }
  const int w = width_;
  std::vector<std::vector<float>> buffers(static_cast<size_t>(core::RowWorkers()), std::vector<float>(static_cast<size_t>(w)));
  core::ParallelRows(0, height_, w, [&](int y) {
    // The generator depends on the seed and the row alone, so the result does not change with the
    // worker that takes the row.
    RandomGeneratorFerrow rng = RandomGeneratorFerrow::ForRow(seed, y);
    std::vector<float>& values = buffers[size_t(core::RowWorker())];
    const float* row = rows_[y];
    // The draws in column order: a sample outside the except band draws none.
    for (int x = 0; x < w; ++x) {
      const double h = row[x];
      double g = 0.0;
      // The test is on the magnitude, so the spared band lies on both sides of zero: with except =
      // 5, heights of -5 and 5 stay as they are, while -6 and 6 get noise. An except of 0 still
      // spares heights closer to zero than 0.01.
      if (std::fabs(h) - p.except >= 0.01) {
        switch (p.type) {
          // Variance acts as a plain width here: variance 4 and mean 1 spread the noise from -1 to
          // 3.
          case 0: g = (rng.Uniform() - 0.5) * p.variance + p.mean; break;
          // The sign of the draw is dropped, so with a positive variance the noise never falls
          // below the mean.
          case 1: g = std::fabs(rng.Gaussian()) * p.variance + p.mean; break;
          // Inverts the exponential distribution: a draw of 0 gives just the mean, and a draw of
          // 0.5 adds about 0.693 times the variance.
          default: g = -std::log(1.0 - rng.Uniform()) * p.variance + p.mean; break;  // mean 1 before the scale
        }
      }
      values[size_t(x)] = static_cast<float>(h + g);
    }
    SetRowSamples(y, 0, w, [&values](int x, float) { return values[size_t(x)]; });
  });
  // The cancel is taken up here and passed on as -1; clearing the flag keeps it from reaching the
  // next operation.
  if (GetTherm().IsCancelled()) {
    GetTherm().ClearCancel();
    return -1;
  }
  UpdateMinMax(false);
  return 0;
}

platform::DialogTemplate NoiseDataEntryDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Add Noise"); }

void NoiseDataEntryDlg::Fields(platform::FieldList& f) {
  f.Combo(kType, "&Type:", {"Uniform", "Gaussian", "Exponential"}, values.type)
      .Edit(kMean, "&Mean:", values.mean)
      .Edit(kVariance, "&Variance:", values.variance)
      .Edit(kExcept, "&Except:", values.except)
      .Check(kUseSeaLevel, "&Use Sea Level", values.useSeaLevel)
      .Edit(kSeed, "&Seed (0=random):", values.seed);
}

void NoiseDataEntryDlg::OnInitDialog(platform::DialogState& state) {
  state.Enable(kExcept, state.State(kUseSeaLevel) == 0);
}

void NoiseDataEntryDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kUseSeaLevel) return;
  const bool sea = state.State(kUseSeaLevel) != 0;
  // Writes the control's text, since that is what the next exchange reads into values.except.
  // Clearing the box later only enables the field again and leaves the sea level in it.
  if (sea) state.SetText(kExcept, NumberText(seaLevel_));
  state.Enable(kExcept, !sea);
}

void RunAddNoise(DocContext& context) {
  if (!context.surface) return;
  const double seaLevel = SeaLevelOf(context);
  NoiseDataEntryDlg dlg(seaLevel);
  AddNoiseParms& kept = KeptAddNoise();
  dlg.values = kept;
  // The sea level may have changed since the last run, or belong to another document, so the kept
  // number gives way to the current one.
  if (kept.useSeaLevel) dlg.values.except = seaLevel;
  if (dlg.DoModal() != platform::IDOK) return;
  kept = dlg.values;
  const AddNoiseParms parms = kept;
  platform::WaitCursor wait;
  RunSurfaceChange(context, "Add Noise", [parms](SurfMap& s) { return s.AddNoise(parms); });
}

void RunAbsoluteMagnitudeNoise(DocContext& context) {
  RunMagnitudeNoise(context, KeptAbsoluteNoise(), "Absolute Magnitude Noise", "Noise magnitude:", 513,
                    &SurfMap::AddAbsoluteNoise);
}

void RunPercentageNoise(DocContext& context) {
  RunMagnitudeNoise(context, KeptPercentageNoise(), "Percentage Noise", "Noise (0-100%):", 514,
                    &SurfMap::AddPercentageNoise);
}

// ---- Fractal Noise ------------------------------------------------------------------------------

void SurfMap::AddFractalNoise(FracParms& p) {
  if (!rows_) return;
  p.spherical = 0;
  // The pure field, unweighted: its post-scale spans the noise alone (not the heights of
  // unselected samples), and the selection weights it once, in the combine.
  SurfMap field;
  if (field.SetSize(width_, height_) != 0) return;
  if (p.type >= kFracFBm && p.type <= kFracRidgedMultifractal) {
    RandomGeneratorFerrow generator;
    generator.SetSeed(static_cast<unsigned>(p.seed));
    // FracNoise takes a pointer to its record, so it gets a local copy and whatever happens
    // through that pointer stays out of p.
    FracParms record(p);
    FracNoise noise(&record, &generator);
    EvaluatePlanarNoiseRows(noise, record, width_, height_, false, std::string(),
                            [&field](int row, const double* values) {
                              float* out = field.GetRows()[row];
                              for (int x = 0; x < field.GetWidth(); ++x) out[x] = static_cast<float>(values[x]);
                            });
  }
  // The field's range is refreshed before the scale step, and scaling comes before the combine;
  // the other way round it would stretch the existing heights too.
  field.UpdateMinMax(false);
  p.scale.Apply(field);
  CombineField(*this, field, p.combine);
  UpdateMinMax(false);
}

FracParms& KeptFractalNoiseRecord() {
  static FracParms kept;
  return kept;
}

// Picks each coordinate from -5 .. 5, cut to two decimals: a draw of 20000 gives about 1.1037 and
// so 1.10. The clock seed counts whole seconds, so two calls within one second give the same
// origin.
void RandomOrigin(double& x, double& y) {
  platform::CrtSrand(static_cast<unsigned>(std::time(nullptr)));
  x = std::trunc((platform::CrtRand() * (10.0 / 32767.0) - 5.0) * 100.0) * 0.01;
  y = std::trunc((platform::CrtRand() * (10.0 / 32767.0) - 5.0) * 100.0) * 0.01;
}

platform::DialogTemplate FractalNoiseDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Fractal Noise"); }

void FractalNoiseDlg::Fields(platform::FieldList& f) {
  f.Combo(kType, "Type:", {"fBm", "Multifractal", "Hetero Multifractal", "Hybrid Multifractal", "Ridged Multifractal"},
          typeIndex_)
      .Edit(kH, "H:", values.H)
      .Edit(kLacunarity, "Lacunarity:", values.lacunarity, 1.0, 12.0)
      .Edit(kOctaves, "Octaves:", values.octaves)
      .Edit(kOffset, "Offset:", values.offset)
      .Edit(kGain, "fgain:", values.gain)
      .Combo(kOperation, "Operation:", OperationComboItems(), values.combine)
      .Edit(kAmplitude, "Amplitude:", values.scale.high)
      .Edit(kDisplacement, "Displacement:", values.positionZ)
      .Group(kScaleGroup, "XY Scale")
      .Edit(kScaleX, "X:", values.sizeX)
      .Edit(kScaleY, "Y:", values.sizeY)
      .Group(kOriginGroup, "XY Origin")
      .Edit(kOriginX, "X:", values.positionX)
      .Edit(kOriginY, "Y:", values.positionY)
      .Button(kRandOrigin, "Rand")
      .Group(kSeedRow, "")
      .Edit(kSeed, "Seed:", values.seed)
      .Button(kRandSeed, "Rand");
}

// The combo counts from 0 and the record from kFracFBm. The index is set before the base class
// loads the controls, and the type is written back only once they have been read without failure.
void FractalNoiseDlg::DoDataExchange(platform::DataExchange& dx) {
  if (!dx.Saving()) typeIndex_ = std::clamp(values.type - kFracFBm, 0, 4);
  FieldDialog::DoDataExchange(dx);
  if (dx.Saving() && !dx.Failed()) values.type = typeIndex_ + kFracFBm;
}

void FractalNoiseDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kRandOrigin && id != kRandSeed) return;
  // Reads the controls first, because writing everything back afterwards would otherwise discard
  // what the user has typed. If a field cannot be read, the button does nothing.
  platform::DataExchange in(state, true);
  DoDataExchange(in);
  if (in.Failed()) return;
  if (id == kRandOrigin) {
    RandomOrigin(values.positionX, values.positionY);
  } else {
    platform::CrtSrand(static_cast<unsigned>(std::time(nullptr)));
    values.seed = platform::CrtRand();
  }
  platform::DataExchange out(state, false);
  DoDataExchange(out);
}

void FractalNoiseDlg::OnPreview(platform::DialogState&) {
  if (!preview_) return;
  FracParms record(values);
  // AddFractalNoise writes to the record it is given, so the closure must be mutable and works on
  // its own copy.
  preview_->Preview([record](SurfMap& s) mutable {
    s.AddFractalNoise(record);
    return 0;
  });
}

void RunFractalNoise(DocContext& context) {
  if (!context.surface) return;
  // These scale settings go into the kept record before the dialog opens, so that preview and
  // commit both start from them; the dialog itself edits only scale.high.
  FracParms& kept = KeptFractalNoiseRecord();
  // The noise always spans 0 .. Amplitude.
  kept.scale.type = 2;
  kept.scale.low = 0.0;
  SurfacePreview preview(context, "Fractal Noise");
  FractalNoiseDlg dlg(&preview);
  if (!core::AskKeptRecord(dlg, &FractalNoiseDlg::values, kept)) return;
  // The accepted values are read back from the kept record, and copying them keeps the run's own
  // changes out of it.
  FracParms record(kept);
  platform::WaitCursor wait;
  preview.Commit([record](SurfMap& s) mutable {
    s.AddFractalNoise(record);
    return 0;
  });
}
