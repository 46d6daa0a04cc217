/*
 * Times the tracing of one contour level across a generated height grid. The grid is built once,
 * outside the timed loop, and the tracer only counts the points it is handed.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "mesh/contour_tracer.h"

namespace {

class CountingTracer : public ContourTracer {
 public:
  using ContourTracer::ContourTracer;
  std::size_t points = 0;

 protected:
  int EmitPolyline(ContourPolyline& polyline) override {
    points += polyline.Size();
    return 0;
  }
};

// Octaves of sines: many closed and open lines of every size at the middle level.
void BM_ContourTrace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> data(static_cast<std::size_t>(n) * n);
  std::vector<float*> rows(n);
  for (int r = 0; r < n; ++r) {
    rows[r] = &data[static_cast<std::size_t>(r) * n];
    for (int c = 0; c < n; ++c) {
      float h = 0.0f, f = 0.004f, a = 1.0f;
      // The amplitudes 1, 0.5 down to 0.03125 sum to 1.96875, which bounds the heights on both
      // sides of zero; the traced level 0.05 lies near the middle.
      for (int o = 0; o < 6; ++o, f *= 2.1f, a *= 0.5f)
        h += a * std::sin(f * c + 1.7f * o) * std::cos(f * 1.3f * r - 0.9f * o);
      rows[r][c] = h;
    }
  }
  CountingTracer tracer(rows.data(), n, n);
  for (auto _ : state) {
    // Reset each round, so the counter reports one trace and not their sum.
    tracer.points = 0;
    benchmark::DoNotOptimize(tracer.Trace(0.05f, {0, 0, n - 1, n - 1}));
  }
  state.counters["points"] = static_cast<double>(tracer.points);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * n);
}
BENCHMARK(BM_ContourTrace)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
