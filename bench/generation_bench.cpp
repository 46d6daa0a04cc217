// The generators on all cores, each from 1024^2 to 8192^2 samples so that the time per sample can
// be seen to stay put (linear in the samples).
//
// BM_CalcExpression/N: Filter > Mathematical > Calculate Function's worker on an N x N surface
// with a dozen-operation expression (the calculated surface combined into the heights, with its
// progress and Cancel);
// BM_CalcExpressionCpp/N the same formula compiled as C++ and stored into the same surface on the
// same cores: the floor it is judged against (within 1.5 times).
// BM_Plasma/N: the plasma fill, whose output is the serial definition's.
// BM_FbmFill/N: one planar fBm fill of 7 octaves into the heights, the noise alone;
// BM_LayeredNoise/N/L: Layered Fractal Noise with L enabled layers of 7 octaves each: per layer
// it is judged against BM_FbmFill (within 1.2 times).
// BM_Mound/N: a mound over a selected disc of 0.45 N radius with 20 % noise.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "generate/frac_parms.h"
#include "core/selection.h"
#include "generate/frac_noise.h"
#include "generate/random_generator.h"
#include "terrain/calculated_surface.h"
#include "terrain/layered_noise.h"
#include "terrain/mound.h"
#include "terrain/procedural.h"

namespace {

// A dozen operations and two function calls, over the box -10 .. 10.
constexpr char kFormula[] = "sin(x * 3.1 + y * 1.7) * 0.5 + sqrt(x * x + y * y) * 0.25 - x * y * 0.1 + (x - y) * 0.3";

inline double FormulaCpp(double x, double y) {
  return std::sin(x * 3.1 + y * 1.7) * 0.5 + std::sqrt(x * x + y * y) * 0.25 - x * y * 0.1 + (x - y) * 0.3;
}

// Every page of the heights touched once, so that no run pays for the first touch.
bool MakeSurface(SurfMap& surface, int n) {
  if (surface.SetSize(n, n) != 0) return false;
  core::ParallelRows(0, n, n, [&](int row) {
    for (int x = 0; x < n; ++x) surface.GetRows()[row][x] = float((x ^ row) & 255) * 0.01f;
  });
  surface.UpdateMinMax(false);
  return true;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1024, 2048, 4096, 8192}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_CalcExpression(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  FracParms record = FirstMathFunctionRecord();
  record.expression = kFormula;
  for (auto _ : state) benchmark::DoNotOptimize(CalculateMathSurfaceDlg::Compute(surface, record, true));
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_CalcExpression)->Apply(Sizes);

void BM_CalcExpressionCpp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  const FracParms record = FirstMathFunctionRecord();
  const double dx = record.sizeX / n, dy = record.sizeY / n;
  for (auto _ : state) {
    core::ParallelRows(0, n, n, [&](int row) {
      const double y = record.positionY + row * dy;
      surface.SetRowSamples(row, 0, n, [&](int column, float) {
        return static_cast<float>(FormulaCpp(record.positionX + column * dx, y));
      });
    });
    benchmark::DoNotOptimize(surface.GetRows()[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_CalcExpressionCpp)->Apply(Sizes);

void BM_Plasma(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  for (auto _ : state) benchmark::DoNotOptimize(surface.GeneratePlasma(12345, 125.0, 4.0, false));
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_Plasma)->Apply(Sizes);

void BM_FbmFill(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  FracParms record;
  record.type = kFracFBm;
  record.spherical = 0;
  RandomGeneratorFerrow generator;
  FracNoise noise(&record, &generator);
  for (auto _ : state) {
    EvaluatePlanarNoiseRows(noise, record, n, n, false, std::string(), [&surface, n](int row, const double* values) {
      float* out = surface.GetRows()[row];
      for (int x = 0; x < n; ++x) out[x] = static_cast<float>(values[x]);
    });
    benchmark::DoNotOptimize(surface.GetRows()[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_FbmFill)->Apply(Sizes);

void BM_LayeredNoise(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  std::vector<FractalNoiseLayer> layers = FirstNoiseLayers();
  for (int i = 0; i < int(state.range(1)); ++i) layers[size_t(i)].enabled = true;
  const LayeredNoiseSettings settings;
  for (auto _ : state) {
    AddLayeredNoise(surface, layers, settings);
    benchmark::DoNotOptimize(surface.GetRows()[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_LayeredNoise)
    ->ArgsProduct({{1024, 2048, 4096, 8192}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Mound(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n)) return state.SkipWithError("cannot allocate the surface");
  Selection& selection = *surface.GetSelection();
  const double r = 0.45 * n, c = 0.5 * n;
  core::ParallelRows(0, n, n, [&](int y) {
    for (int x = 0; x < n; ++x)
      if ((x - c) * (x - c) + (y - c) * (y - c) < r * r) selection.SetByte(x, y, 255);
  });
  selection.SetActive(true);
  MoundValues values;
  values.noisePercent = 20;
  for (auto _ : state) benchmark::DoNotOptimize(Mound(surface, values, LinearMoundProfile));
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_Mound)->Apply(Sizes);

}  // namespace
