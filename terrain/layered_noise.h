// Filter > Noise > "&Layered Fractal Noise...": up to five fBm layers, each with its own frequency,
// amplitude, octaves and transfer filter, summed, normalised over the samples it makes, clamped to
// a window, scaled to an output height and combined into the heights through the selection.
#pragma once

#include <string>
#include <vector>

#include "core/doc_context.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"
#include "platform/dialog.h"

// One noise layer. Its record is fBm (type 2); its octaves are the layer's "Iterations", its seed
// seeds the noise tables, and every run overwrites its extents, positions, lacunarity and
// spherical flag. The noise tables are built from the record at each run, so a copy holds none.
struct FractalNoiseLayer {
  FractalNoiseLayer();

  bool enabled = false;
  float amplitude = 1.0f;
  float frequency = 1.0f;
  float parameterA = 1.0f;  // the argument scale of the filter
  int filter = 0;
  FracParms parms;
  RandomGeneratorFerrow generator;
};

// "null", "squared", "atan", "acos", "cos", "exp", "log", "tanh", "sqrt" in index order.
const std::vector<std::string>& LayerFilterNames();
// Filter `index` of noise n with parameter A, in double; an unknown index is "null". "log" and
// "sqrt" give 0 where A n is not above (log) or not at least (sqrt) 0.
double ApplyLayerFilter(int index, double a, double n);

// The command's kept values besides the layers.
struct LayeredNoiseSettings {
  float outputHeight = 32.0f;
  float clampFrom = 0.0f;  // percent
  float clampTo = 100.0f;  // percent
  int operation = 0;       // CombineOp
  int seed = 123456;
};

// The five layers of the first use, the first enabled.
std::vector<FractalNoiseLayer> FirstNoiseLayers();
// The layers and settings the command keeps until the program exits.
std::vector<FractalNoiseLayer>& KeptNoiseLayers();
LayeredNoiseSettings& KeptLayeredNoiseSettings();

// Every layer (enabled or not, four draws each from a generator of settings.seed) gets its extent
// and position; then the enabled layers' sum over the samples the selection lets through (all
// without one), normalised by the smallest and largest sum there, clamped to
// clampFrom .. clampTo percent and scaled to outputHeight, combined with the heights by the
// operation through the selection. Nothing changes when no layer is enabled or no sample is
// selected. Rows on all cores; the same at any thread count.
void AddLayeredNoise(SurfMap& surface, std::vector<FractalNoiseLayer>& layers, const LayeredNoiseSettings& settings);

class LayeredFractalNoiseDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1609;
  static constexpr int kOutputHeight = 1701, kClampFrom = 1702, kClampTo = 1703, kOperation = 1704, kSeed = 1705,
                       kLayersGroup = 1706;
  static constexpr int kLayers = 5;
  // The controls of layer i (0 .. 4): kLayerBase + 10 i + one of these.
  static constexpr int kLayerBase = 1710, kEnabled = 0, kFrequency = 1, kAmplitude = 2, kIterations = 3, kFilter = 4,
                       kParameterA = 5, kSeparator = 6;
  static int LayerControl(int layer, int which) { return kLayerBase + 10 * layer + which; }

  LayeredFractalNoiseDlg();

  std::vector<FractalNoiseLayer> layers;
  LayeredNoiseSettings settings;

  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  struct Row {
    bool enabled = false;
    float frequency = 1, amplitude = 1, parameterA = 1;
    int iterations = 6, filter = 0;
  };
  Row rows_[kLayers];
};

void RunLayeredFractalNoise(DocContext& context);
