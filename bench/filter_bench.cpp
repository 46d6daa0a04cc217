// The per-sample filters against the floor they can reach.
//
// BM_Offset/N: Offset (Add) on an N x N surface, the whole worker (the rows through the selection
// weighting in parallel blocks with progress, then the range found again); /N/1 with an active
// selection of soft weights. BM_CopyGrid/N: the same heights copied once into a second grid, row by
// row on the same threads: what any filter that reads and writes every sample once pays at least.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"

namespace {

bool MakeSurface(SurfMap& surface, int n, bool selected) {
  if (surface.SetSize(n, n) != 0) return false;
  float** rows = surface.GetRows();
  Selection* mask = surface.GetSelection();
  core::ParallelRows(0, n, n, [&](int y) {
    for (int x = 0; x < n; ++x) rows[y][x] = static_cast<float>((x * 7919 + y * 104729) % 65521) - 30000.0f;
    if (selected && mask->GetRows())
      for (int x = 0; x < n; ++x) mask->GetRows()[y][x] = static_cast<uint8_t>(x + y);
  });
  if (selected && !mask->SetActive(true)) return false;
  surface.UpdateMinMax(false);
  return true;
}

void BM_Offset(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (!MakeSurface(surface, n, state.range(1) != 0)) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  double offset = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(surface.Offset(offset));
    offset = -offset;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}
BENCHMARK(BM_Offset)->Args({8192, 0})->Args({8192, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  Array2D<float> copy(n, n);
  if (!MakeSurface(surface, n, false) || !copy) {
    state.SkipWithError("cannot allocate the grids");
    return;
  }
  const float* const* from = surface.GetRows();
  for (auto _ : state) {
    core::ParallelRows(0, n, n, [&](int y) { std::copy(from[y], from[y] + n, copy[y]); });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}
BENCHMARK(BM_CopyGrid)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
