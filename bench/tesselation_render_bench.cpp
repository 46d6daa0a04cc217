// Rendering a tesselation into the heights on all cores.
//
// BM_TessRender/N: 20 000 random points over an N x N surface, triangulated (about 40 000
// triangles), rendered with 5 % noise and Add: the scan conversion, the plane range and the
// final pass with the noise draws. The triangulation is made once, outside the timing.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/surf_map.h"
#include "mesh/delaunay.h"
#include "terrain/tesselation_render.h"

namespace {

void BM_TessRender(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap surface;
  if (surface.SetSize(n, n) != 0) {
    state.SkipWithError("no memory");
    return;
  }
  surface.SetEdges(10.0, 11.0, 46.0, 45.0);
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> x(9.99, 11.01), y(44.99, 46.01), z(0.0, 500.0);
  std::vector<Tesselation::TessPoint> points(20000);
  for (Tesselation::TessPoint& p : points) {
    p.x = x(random);
    p.y = y(random);
    p.z = z(random);
  }
  std::vector<Tesselation::TessTriangle> triangles;
  Tesselation::TriangulateDelaunay(points, triangles);
  Tesselation::TessRenderValues values;
  values.noisePercent = 5;
  values.combine = 1;
  for (auto _ : state) benchmark::DoNotOptimize(Tesselation::RenderTesselationToSurface(surface, points, triangles, false, values));
  state.counters["triangles"] = static_cast<double>(triangles.size());
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_TessRender)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
