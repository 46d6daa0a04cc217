// The default lighting over a fractal surface: the whole texture recomputation that follows every
// command, on all threads and on one. Compared against a plain hillshade of the same heights:
// FERROW_SHADE_DUMP=path writes the heights as raw little-endian float32, the north row first;
// next to it an ENVI header (samples = lines = 4096, bands = 1, data type = 4, interleave = bsq,
// byte order = 0) lets
//   gdal_translate -of GTiff -ot Float32 path in.tif
//   gdaldem hillshade -alg ZevenbergenThorne in.tif out.tif
// make and shade the same grid. Time both in the same minute: the machine's load moves both.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "shading/light_parms.h"

namespace {

struct ShadeSetup {
  SurfMap surface;
  LightParms light;
  bool ok = false;

  explicit ShadeSetup(int n) {
    if (!MakeFractalTerrain(surface, n)) return;
    float** rows = surface.GetRows();
    if (const char* dump = std::getenv("FERROW_SHADE_DUMP")) {
      if (std::FILE* f = std::fopen(dump, "wb")) {
        for (int y = n - 1; y >= 0; --y) std::fwrite(rows[y], sizeof(float), static_cast<size_t>(n), f);
        std::fclose(f);
      }
    }
    ok = true;
  }
};

ShadeSetup& Shared(int n) {
  static std::unique_ptr<ShadeSetup> setup;
  if (!setup || setup->surface.GetWidth() != n) setup = std::make_unique<ShadeSetup>(n);
  return *setup;
}

void RunShade(benchmark::State& state, int threads) {
  const int n = static_cast<int>(state.range(0));
  ShadeSetup& s = Shared(n);
  if (!s.ok) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  const int previous = omp_get_max_threads();
  if (threads > 0) omp_set_num_threads(threads);
  for (auto _ : state) {
    s.light.Shade(s.surface, *s.surface.GetTexture(), 0, 0, n - 1, n - 1);
    benchmark::DoNotOptimize(s.surface.GetTexture()->GetBits());
  }
  omp_set_num_threads(previous);
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void BM_Shade(benchmark::State& state) { RunShade(state, 0); }
void BM_ShadeOneThread(benchmark::State& state) { RunShade(state, 1); }

}  // namespace

BENCHMARK(BM_Shade)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadeOneThread)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
