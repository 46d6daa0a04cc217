// Erosion over the fractal terrain of the hydrology benchmarks (bench/hydrology_bench.cpp: the
// same heights, above 0, every edge an outlet and no sea), 512 to 4096 samples a side.
//
// BM_InciseFlow: SurfMap::InciseFlow with the erosion cycle's first values (blur 1, amount 1,
// downhill). BM_ErosionCycle: one cycle as "Run Cycle" does it (the basin fill with the default
// slope, then the incision). Compare with BM_FillBasins plus BM_DrainageArea of the same size.
//
// BM_PrecipitonPass: one pass of PrecipitonErode with the dialog's first values (delta 0.25,
// eight-way, no wrap, drops of up to width + height moves) from the same heights and the same
// generator state every time. BM_PrecipitonFloor: the same drops walked by a plain loop with
// nothing else around it - no progress, no cancel, one neighbour table - the floor a sequential
// pass cannot go below by much; the benchmark checks first that it leaves the same heights.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "platform/crt_random.h"
#include "terrain/erosion_incise.h"
#include "terrain/erosion_precipiton.h"

namespace {

struct Terrain {
  SurfMap surface;
  std::vector<float> heights;  // as made, to start every run from
  bool ok = false;

  explicit Terrain(int n) {
    if (!MakeFractalTerrain(surface, n, {10, -4.0, 8.0, 3000.0, false})) return;
    heights.assign(surface.GetRows()[0], surface.GetRows()[0] + size_t(n) * n);
    ok = true;
  }
  void Reset() {
    std::memcpy(surface.GetRows()[0], heights.data(), heights.size() * sizeof(float));
    surface.UpdateMinMax(false);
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

constexpr unsigned kSeed = 1;

// The plain walk: every drop from two draws, every step over the eight neighbours of the table.
void FloorPass(float* h, int w, int height, float lo, float hi, platform::CrtRandom& random) {
  float delta = 0.25f;
  if (delta > 0.001 * double(hi - lo)) delta = float(0.001 * double(hi - lo));
  const float half = delta * 0.5f, sea = 0.0f;
  const int64_t maxMoves = int64_t(w) + height - 1;
  const int64_t offset[8] = {-w, -1, 1, w, -w - 1, -w + 1, w - 1, w + 1};
  const int dr[8] = {-1, 0, 0, 1, -1, -1, 1, 1}, dc[8] = {0, -1, 1, 0, -1, 1, -1, 1};
  const float weight[8] = {1, 1, 1, 1, 0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f};
  const int64_t drops = int64_t(w - 1) * (height - 1);
  for (int64_t i = 0; i < drops; ++i) {
    int r = random.Next() % height;
    int c = random.Next() % w;
    for (int64_t moves = 0; moves < maxMoves; ++moves) {
      if (r < 1 || r > height - 2 || c < 1 || c > w - 2) break;
      float* p = h + int64_t(r) * w + c;
      const float here = *p;
      float best = 0;
      int k = -1;
      for (int n = 0; n < 8; ++n) {
        const float d = (here - p[offset[n]]) * weight[n];
        if (d > best) {
          best = d;
          k = n;
        }
      }
      if (k < 0) {
        *p = here + delta;
        break;
      }
      const float moved = best * (here < sea ? delta : half);
      *p = here - moved;
      p[offset[k]] += moved;
      r += dr[k];
      c += dc[k];
    }
  }
}

bool SameAsTheFloor(Terrain& t) {
  const int n = t.surface.GetWidth();
  t.Reset();
  platform::CrtSrand(kSeed);
  float lo, hi;
  t.surface.GetMinMax(lo, hi);
  PrecipitonErode(t.surface, 0.25f, -1, false, 0);
  const float* eroded = t.surface.GetRows()[0];
  std::vector<float> floor = t.heights;
  platform::CrtRandom random(kSeed);
  FloorPass(floor.data(), n, n, lo, hi, random);
  // The pass fills its edges afterwards; the floor leaves them.
  bool same = true;
  for (int y = 1; y < n - 1 && same; ++y)
    same = std::memcmp(&floor[size_t(y) * n + 1], eroded + size_t(y) * n + 1, sizeof(float) * size_t(n - 2)) == 0;
  t.Reset();
  return same;
}

// Times `run` over the shared terrain of the benchmark's size, from the same heights and the same
// generator state every time; `items` samples or drops each.
template <typename Run>
void FromTheSameHeights(benchmark::State& state, int64_t items, Run&& run) {
  const int n = static_cast<int>(state.range(0));
  Terrain& t = Shared(n);
  if (!t.ok) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    t.Reset();
    platform::CrtSrand(kSeed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(run(t.surface));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

void BM_PrecipitonPass(benchmark::State& state) {
  const int64_t n = state.range(0);
  FromTheSameHeights(state, (n - 1) * (n - 1), [](SurfMap& s) { return PrecipitonErode(s, 0.25f, -1, false, 0); });
}
BENCHMARK(BM_PrecipitonPass)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrecipitonFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Terrain& t = Shared(n);
  if (!t.ok) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  if (!SameAsTheFloor(t)) {
    state.SkipWithError("the floor walks other drops than the pass");
    return;
  }
  std::vector<float> h;
  float lo, hi;
  t.surface.GetMinMax(lo, hi);
  for (auto _ : state) {
    state.PauseTiming();
    h = t.heights;
    platform::CrtRandom random(kSeed);
    state.ResumeTiming();
    FloorPass(h.data(), n, n, lo, hi, random);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * (n - 1) * (n - 1));
}
BENCHMARK(BM_PrecipitonFloor)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InciseFlow(benchmark::State& state) {
  const int64_t n = state.range(0);
  FromTheSameHeights(state, n * n, [](SurfMap& s) { return s.InciseFlow(1.0f, 1.0f, false); });
}
BENCHMARK(BM_InciseFlow)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ErosionCycle(benchmark::State& state) {
  const int64_t n = state.range(0);
  FromTheSameHeights(state, n * n, [](SurfMap& s) { return ErosionCycle(s, ErosionCycleValues{}); });
}
BENCHMARK(BM_ErosionCycle)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
