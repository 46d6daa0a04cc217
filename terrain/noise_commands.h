// Filter > Noise: Add Noise, Absolute Magnitude Noise, Percentage Noise and Fractal Noise, which
// add random or fractal variation to the heights in place through the selection weighting. The
// same seed gives the same noise at any thread count: each row draws from a generator made from
// the seed and the row.
#pragma once

#include <string>

#include "core/doc_context.h"
#include "generate/frac_parms.h"
#include "platform/dialog.h"

class SurfacePreview;

// What Add Noise adds: type 0 uniform, (u - 0.5) x variance + mean; 1 half-Gaussian, |G| x
// variance + mean; 2 exponential, E x variance + mean with E of mean 1. Samples whose height is
// within `except` + 0.01 of zero keep it. Seed 0 continues the shared random sequence.
struct AddNoiseParms {
  int type = 0;
  double mean = 0.0;
  double variance = 1.0;
  double except = 0.1;
  int useSeaLevel = 1;
  unsigned seed = 0;
};

class NoiseDataEntryDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 454;
  static constexpr int kType = 1401, kMean = 1402, kVariance = 1403, kExcept = 1404, kUseSeaLevel = 1405, kSeed = 1406;

  // `seaLevel` is the lighting's, which "&Use Sea Level" copies into the except value.
  explicit NoiseDataEntryDlg(double seaLevel = 0.0) : seaLevel_(seaLevel) {}

  AddNoiseParms values;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  double seaLevel_;
};

class FractalNoiseDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1608;
  static constexpr int kType = 1501, kH = 1502, kLacunarity = 1503, kOctaves = 1504, kOffset = 1505, kGain = 1506,
                       kOperation = 1507, kAmplitude = 1508, kDisplacement = 1509, kScaleX = 1510, kScaleY = 1511,
                       kOriginX = 1512, kOriginY = 1513, kRandOrigin = 1514, kSeed = 1515, kRandSeed = 1516,
                       kScaleGroup = 1517, kOriginGroup = 1518, kSeedRow = 1519;

  explicit FractalNoiseDlg(SurfacePreview* preview = nullptr) : preview_(preview) {}

  FracParms values;

  // The type list starts at fBm (type 2).
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  int typeIndex_ = 4;
  SurfacePreview* preview_;
};

// The record Fractal Noise keeps between runs (its first-use values the record's defaults).
FracParms& KeptFractalNoiseRecord();
// The "Rand" buttons' origin: two successive draws of the run-time generator, each
// trunc((r x 10 / 32767 - 5) x 100) / 100.
void RandomOrigin(double& x, double& y);

void RunAddNoise(DocContext& context);
void RunAbsoluteMagnitudeNoise(DocContext& context);
void RunPercentageNoise(DocContext& context);
void RunFractalNoise(DocContext& context);
