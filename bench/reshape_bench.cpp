// Resampling, morphology and deterracing on a fractal terrain, beside OpenCV's resize and dilate on
// the same heights when OpenCV is installed (Debian: libopencv-imgproc-dev): float32, the
// destination made before the timing, every core on both sides.
//   BM_Resample/4096       4096 x 4096 to 8192 x 8192, Catmull-Rom (OpenCV: INTER_CUBIC)
//   BM_Dilate/4096/10      ten 3 x 3 steps without a selection (OpenCV: one 21 x 21 rectangle)
//   BM_Deterrace/1024      64 rays over a terrain quantised to 10 m terraces
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "filters/deterrace.h"
#include "filters/morphology.h"
#include "filters/resample.h"
#include "tests/filters/deterrace_reference.h"

#ifdef FERROW_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// The resampling rows into a grid made before the timing, as OpenCV's destination is.
void BM_Resample(benchmark::State& state) {
  const int n = int(state.range(0)), m = 2 * n;
  SurfMap s;
  s.Assign(CachedTerrain(n));
  s.SetInterpolation(SurfMap::kCatmullRom, 0, 0);
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  std::vector<float> out(size_t(m) * size_t(m));
  std::vector<float*> rows(static_cast<size_t>(m));
  for (int y = 0; y < m; ++y) rows[size_t(y)] = out.data() + size_t(y) * size_t(m);
  for (auto _ : state) {
    ResampleHeights(s, l, r, t, b, m, m, rows.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(m) * m);
}
BENCHMARK(BM_Resample)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole worker: the new surface's storage made (heights, texture, mask), the rows, the range.
void BM_ResampleSurface(benchmark::State& state) {
  const int n = int(state.range(0)), m = 2 * n;
  SurfMap source;
  source.Assign(CachedTerrain(n));
  source.SetInterpolation(SurfMap::kCatmullRom, 0, 0);
  double l, r, t, b;
  source.GetEdges(l, r, t, b);
  for (auto _ : state) {
    state.PauseTiming();
    SurfMap s;
    s.Assign(source);
    state.ResumeTiming();
    s.Resample(l, r, t, b, m, m);
    benchmark::DoNotOptimize(s.GetRows()[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(m) * m);
}
BENCHMARK(BM_ResampleSurface)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The terrain quantised to 10 m terraces, as elevation data in whole tens of metres shows them.
std::vector<float> Terraced(int n) {
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  for (float& v : d) v = std::floor(v / 10.0f) * 10.0f;
  return d;
}

void BM_Deterrace(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<float> z = Terraced(n);
  std::vector<const float*> in(static_cast<size_t>(n));
  std::vector<float> out(z.size());
  std::vector<float*> o(static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) {
    in[size_t(y)] = z.data() + size_t(y) * n;
    o[size_t(y)] = out.data() + size_t(y) * n;
  }
  for (auto _ : state) {
    DeterraceSurface(in.data(), o.data(), n, n, 64, 1e-5f);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_Deterrace)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sample-by-sample definition on one thread, for the ratio.
void BM_DeterraceDefinition(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<float> z = Terraced(n);
  for (auto _ : state) benchmark::DoNotOptimize(test::DeterraceReference(z, n, n, 64, 1e-5f));
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_DeterraceDefinition)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole worker on the surface; the dilated heights are dilated again, which costs the same.
void BM_Dilate(benchmark::State& state) {
  const int n = int(state.range(0)), count = int(state.range(1));
  SurfMap s;
  s.Assign(CachedTerrain(n));
  for (auto _ : state) {
    s.Dilate(count);
    benchmark::DoNotOptimize(s.GetRows()[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_Dilate)->Args({4096, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FERROW_HAVE_OPENCV
void BM_OpenCVDilate(benchmark::State& state) {
  const int n = int(state.range(0)), count = int(state.range(1));
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  cv::Mat src(n, n, CV_32F, d.data()), dst(n, n, CV_32F);
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * count + 1, 2 * count + 1));
  for (auto _ : state) {
    cv::dilate(src, dst, kernel);
    benchmark::DoNotOptimize(dst.data);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
  state.counters["threads"] = cv::getNumThreads();
}
BENCHMARK(BM_OpenCVDilate)->Args({4096, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCVResize(benchmark::State& state) {
  const int n = int(state.range(0)), m = 2 * n;
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  cv::Mat src(n, n, CV_32F, d.data()), dst(m, m, CV_32F);
  for (auto _ : state) {
    cv::resize(src, dst, cv::Size(m, m), 0, 0, cv::INTER_CUBIC);
    benchmark::DoNotOptimize(dst.data);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(m) * m);
  state.counters["threads"] = cv::getNumThreads();
}
BENCHMARK(BM_OpenCVResize)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
