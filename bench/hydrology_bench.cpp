// Basin filling and drainage counts over a fractal surface of 1024 to 8192 samples a side.
//
// BM_FillBasins: the priority-flood fill with the default slope (range / 10 (w + h)), every edge an
// outlet and no sea. BM_DrainageArea: the flow directions plus the drainage counts of the
// drainage display (downhill, the display's path limit). The heights are offset to lie above 0,
// so no sample ends the walks as sea.
//
// FERROW_HYDRO_DUMP=path writes the heights of the 4096 grid as raw little-endian float32, the
// north row first; with an ENVI header beside it (samples = lines = 4096, bands = 1, data type = 4,
// interleave = bsq, byte order = 0)
//   gdal_translate -of GTiff -ot Float32 path heights.tif
// gives the same grid to other tools (r.fill.dir, r.watershed -s in a throwaway location).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/fractal_terrain.h"
#include "core/array2d.h"
#include "core/surf_map.h"
#include "generate/basin_fill.h"
#include "generate/flow_directions.h"

namespace {

struct Terrain {
  SurfMap surface;
  bool ok = false;

  explicit Terrain(int n) {
    // The same terrain at every size: the grid samples one patch of the noise more finely.
    if (!MakeFractalTerrain(surface, n, {10, -4.0, 8.0, 3000.0, false})) return;
    float** rows = surface.GetRows();
    if (const char* dump = std::getenv("FERROW_HYDRO_DUMP"); dump && n == 4096) {
      if (std::FILE* f = std::fopen(dump, "wb")) {
        for (int y = n - 1; y >= 0; --y) std::fwrite(rows[y], sizeof(float), static_cast<size_t>(n), f);
        std::fclose(f);
      }
    }
    ok = true;
  }
};

Terrain& Shared(int n) {
  static std::unique_ptr<Terrain> terrain;
  if (!terrain || terrain->surface.GetWidth() != n) {
    terrain.reset();
    terrain = std::make_unique<Terrain>(n);
  }
  return *terrain;
}

void BM_FillBasins(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Terrain& t = Shared(n);
  Array2D<float> water(n, n);
  if (!t.ok || !water) {
    state.SkipWithError("cannot allocate the grids");
    return;
  }
  float lo = 0, hi = 0;
  t.surface.GetMinMax(lo, hi);
  const float slope = (hi - lo) / float(10 * (n + n));
  for (auto _ : state) {
    const int rc = FillDepressions(t.surface.GetRows(), -FLT_MAX, water.rows(), n, n, slope, false);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}
BENCHMARK(BM_FillBasins)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

// The flood's worst case: a walled channel winding through the whole grid (lanes three samples
// wide), open only at its far end, so that the water crosses every tile side again and again.
void BM_FillBasinsSerpentine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Array2D<float> z(n, n), water(n, n);
  if (!z || !water) {
    state.SkipWithError("cannot allocate the grids");
    return;
  }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
      const bool lane = y % 4 == 2 && ((y / 4) % 2 == 0 ? x < n - 2 : x > 1);
      z[y][x] = edge ? ((x == n - 1 && y == n - 2) ? 0.0f : 9.0f) : (lane ? 9.0f : 1.0f + 0.001f * float(x * y % 7));
    }
  for (auto _ : state) {
    const int rc = FillDepressions(z.rows(), -FLT_MAX, water.rows(), n, n, 0.0001f, false);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}
BENCHMARK(BM_FillBasinsSerpentine)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrainageArea(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Terrain& t = Shared(n);
  Array2D<int32_t> counts(n, n);
  if (!t.ok || !counts) {
    state.SkipWithError("cannot allocate the grids");
    return;
  }
  for (auto _ : state) {
    const int rc = SurfFindDrainageArea(t.surface, counts.rows(), DrainageDisplayPathLimit(n, n), false);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}
BENCHMARK(BM_DrainageArea)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
