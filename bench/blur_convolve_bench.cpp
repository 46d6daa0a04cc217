// The Gaussian blur and the direct convolution on a fractal terrain, beside OpenCV's GaussianBlur
// and filter2D on the same heights when OpenCV is installed (Debian: libopencv-imgproc-dev):
// float32, the same sigma with OpenCV's usual kernel of 2 ceil(3 sigma) + 1 taps, the same 33 x 33
// weights, edges replicated, every core on both sides.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "filters/convolution_kernel.h"
#include "filters/gaussian_blur.h"

#ifdef FERROW_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// The weights of the 33 x 33 benchmarks: random, summing to about 1.
std::vector<float> Weights(int size) {
  std::mt19937 g(33);
  std::uniform_real_distribution<float> u(0.0f, 2.0f / float(size * size));
  std::vector<float> w(size_t(size) * size);
  for (float& v : w) v = u(g);
  return w;
}

// Blurs the same grid again and again: the work does not depend on the values.
void BM_GaussianBlur(benchmark::State& state) {
  const int n = int(state.range(0));
  const float sigma = float(state.range(1));
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  for (auto _ : state) {
    BlurGaussian(d.data(), n, n, sigma);
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_GaussianBlur)->Args({4096, 2})->Args({4096, 8})->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole worker: scratch grid, rows with progress, the weighted write-back and the range.
void BM_Convolve(benchmark::State& state) {
  const int n = int(state.range(0)), size = int(state.range(1));
  SurfMap s;
  s.Assign(CachedTerrain(n));
  ConvolutionKernel k;
  k.SetSize(size, 1.0f, 0, 0);
  const std::vector<float> w = Weights(size);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) k.Weight(r, c) = w[size_t(r * size + c)];
  for (auto _ : state) {
    s.Convolve(k);
    benchmark::DoNotOptimize(s.GetRows()[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_Convolve)->Args({4096, 33})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FERROW_HAVE_OPENCV
void BM_OpenCVGaussianBlur(benchmark::State& state) {
  const int n = int(state.range(0));
  const double sigma = double(state.range(1));
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  cv::Mat src(n, n, CV_32F, d.data()), dst(n, n, CV_32F);
  const int taps = 2 * int(std::ceil(3.0 * sigma)) + 1;
  for (auto _ : state) {
    cv::GaussianBlur(src, dst, cv::Size(taps, taps), sigma, sigma, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(dst.data);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
  state.counters["threads"] = cv::getNumThreads();
}
BENCHMARK(BM_OpenCVGaussianBlur)->Args({4096, 2})->Args({4096, 8})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCVFilter2D(benchmark::State& state) {
  const int n = int(state.range(0)), size = int(state.range(1));
  std::vector<float> d = HeightsCopy(CachedTerrain(n));
  std::vector<float> w = Weights(size);
  cv::Mat src(n, n, CV_32F, d.data()), dst(n, n, CV_32F), kernel(size, size, CV_32F, w.data());
  for (auto _ : state) {
    cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(dst.data);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
  state.counters["threads"] = cv::getNumThreads();
}
BENCHMARK(BM_OpenCVFilter2D)->Args({4096, 33})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
