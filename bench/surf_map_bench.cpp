/*
 * Times the scan for the lowest and highest height over a square surface, filled once before the
 * timing.
 */
#include <benchmark/benchmark.h>

#include "core/surf_map.h"

static void BM_FindMinMax(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (surface.SetSize(n, n) != 0) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  float** rows = surface.GetRows();
  // The remainder spreads the heights between -30000 and 35520; for n = 4096 the sum peaks at
  // 461293560, within int.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) rows[y][x] = static_cast<float>((x * 7919 + y * 104729) % 65521) - 30000.0f;
  for (auto _ : state) {
    float mn = 0, mx = 0;
    surface.FindMinMax(mn, mx, false);
    benchmark::DoNotOptimize(mn);
    benchmark::DoNotOptimize(mx);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n) * n * int64_t(sizeof(float)));
}
BENCHMARK(BM_FindMinMax)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
