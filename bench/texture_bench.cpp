// The Texture menu's horizon maps over the fractal terrain of the lighting benchmark (BM_Shade):
// ambient occlusion with its default rays and steps, and the shadow mask along one light, both on
// all threads. The shadow mask is one pass along the light as the lighting is one pass over the
// normals; compare BM_ShadowMask/4096 with BM_Shade/4096 in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"

namespace {

SurfMap& Terrain(int n) {
  static std::unique_ptr<SurfMap> surface;
  if (!surface || surface->GetWidth() != n) {
    surface = std::make_unique<SurfMap>();
    if (!MakeFractalTerrain(*surface, n)) surface.reset();
  }
  return *surface;
}

void BM_AmbientOcclusion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap& s = Terrain(n);
  for (auto _ : state) {
    s.ComputeAmbientOcclusion(47, 2);
    benchmark::DoNotOptimize(s.GetTexture()->GetBits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void BM_ShadowMask(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap& s = Terrain(n);
  for (auto _ : state) {
    s.ComputeShadowMask(135.0f, 45.0f);  // the command's first values
    benchmark::DoNotOptimize(s.GetTexture()->GetBits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

}  // namespace

BENCHMARK(BM_AmbientOcclusion)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadowMask)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
