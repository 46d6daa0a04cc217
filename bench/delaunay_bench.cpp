// The tesselation's Delaunay triangulation of random points, beside CGAL's
// Delaunay_triangulation_2 (exact predicates, its own spatial sort) on the same points when CGAL
// is installed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mesh/delaunay.h"

#ifdef FERROW_HAVE_CGAL
#include "cgal_reference.h"
#endif

namespace {

// Uniform points over a map of 0.5 by 0.25 degrees, the same for both.
std::vector<Tesselation::TessPoint> RandomPoints(int n) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> x(10.0, 10.5), y(45.0, 45.25);
  std::vector<Tesselation::TessPoint> points(n);
  for (Tesselation::TessPoint& p : points) {
    p.x = x(random);
    p.y = y(random);
  }
  return points;
}

// What the model runs after a change: the sort by x, then the triangulation.
void BM_Delaunay(benchmark::State& state) {
  const std::vector<Tesselation::TessPoint> random = RandomPoints(static_cast<int>(state.range(0)));
  std::vector<Tesselation::TessPoint> points;
  std::vector<Tesselation::TessTriangle> triangles;
  for (auto _ : state) {
    state.PauseTiming();
    points = random;
    state.ResumeTiming();
    benchmark::DoNotOptimize(Tesselation::TriangulateDelaunay(points, triangles));
  }
  state.counters["triangles"] = static_cast<double>(triangles.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Delaunay)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef FERROW_HAVE_CGAL
void BM_DelaunayCgal(benchmark::State& state) {
  const std::vector<Tesselation::TessPoint> random = RandomPoints(static_cast<int>(state.range(0)));
  std::vector<double> x, y;
  for (const Tesselation::TessPoint& p : random) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  size_t faces = 0;
  for (auto _ : state) benchmark::DoNotOptimize(faces = cgal_reference::TriangulateCount(x, y));
  state.counters["triangles"] = static_cast<double>(faces);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DelaunayCgal)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
