// The Texture menu's horizon maps over the fractal terrain of the lighting benchmark (BM_Shade):
// ambient occlusion with its default rays and steps, and the shadow mask along one light, both on
// all threads. The shadow mask is one pass along the light as the lighting is one pass over the
// normals; compare BM_ShadowMask/4096 with BM_Shade/4096 (and the one-thread pair) in the same run.
//
// The line-of-sight mask from one observer 20 m above the centre of the same terrain laid over
// 4096 samples of 30 m at the equator: with the dialog's 1500 rays, and with enough rays (18432)
// that no cell up to the far corners lies a sample away from one. Compared with gdal_viewshed:
// FERROW_LOS_DUMP=path writes the heights as raw little-endian float32, the north row first, with
// an ENVI header beside it (path.hdr), so that
//   gdal_translate -of GTiff -ot Float32 -a_ullr -15 122865 122865 -15 path dem.tif
//   gdal_viewshed -ox 61440 -oy 61440 -oz 20 -tz 0 -cc 1 dem.tif seen.tif
// sees from the same sample (pixel centres at multiples of 30 m). Time both in the same minute.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "texture/geoid.h"
#include "texture/line_of_sight.h"

namespace {

SurfMap& Terrain(int n) {
  static std::unique_ptr<SurfMap> surface;
  if (!surface || surface->GetWidth() != n) {
    surface = std::make_unique<SurfMap>();
    if (!MakeFractalTerrain(*surface, n)) surface.reset();
  }
  return *surface;
}

void BM_AmbientOcclusion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfMap& s = Terrain(n);
  for (auto _ : state) {
    s.ComputeAmbientOcclusion(47, 2);
    benchmark::DoNotOptimize(s.GetTexture()->GetBits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void RunShadowMask(benchmark::State& state, int threads) {
  const int n = static_cast<int>(state.range(0));
  SurfMap& s = Terrain(n);
  const int previous = omp_get_max_threads();
  if (threads > 0) omp_set_num_threads(threads);
  for (auto _ : state) {
    s.ComputeShadowMask(135.0f, 45.0f);  // the command's first values
    benchmark::DoNotOptimize(s.GetTexture()->GetBits());
  }
  omp_set_num_threads(previous);
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void BM_ShadowMask(benchmark::State& state) { RunShadowMask(state, 0); }
// Beside BM_ShadeOneThread: a ratio that the other programs on the machine move less.
void BM_ShadowMaskOneThread(benchmark::State& state) { RunShadowMask(state, 1); }

SurfMap& SightTerrain(int n) {
  static std::unique_ptr<SurfMap> surface;
  if (!surface || surface->GetWidth() != n) {
    surface = std::make_unique<SurfMap>();
    FractalTerrainShape shape;
    shape.edges = false;
    if (!MakeFractalTerrain(*surface, n, shape)) {
      surface.reset();
      return Terrain(n);
    }
    // Samples of 30 m at the equator (the degrees of WGS-84 there).
    surface->SetEdges(0.0, n * 30.0 / 111319.49079327357, n * 30.0 / 110574.27582159475, 0.0);
    if (const char* dump = std::getenv("FERROW_LOS_DUMP")) {
      if (std::FILE* f = std::fopen(dump, "wb")) {
        for (int y = n - 1; y >= 0; --y) std::fwrite(surface->GetRows()[y], sizeof(float), static_cast<size_t>(n), f);
        std::fclose(f);
      }
      std::ofstream(std::string(dump) + ".hdr") << "ENVI\nsamples = " << n << "\nlines = " << n
                                                << "\nbands = 1\nheader offset = 0\ndata type = 4\n"
                                                   "interleave = bsq\nbyte order = 0\n";
    }
  }
  return *surface;
}

void RunLineOfSight(benchmark::State& state, unsigned rays) {
  const int n = static_cast<int>(state.range(0));
  SurfMap& s = SightTerrain(n);
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  LineOfSightParms p;
  p.longitude = left + (n / 2) * (right - left) / n;
  p.latitude = bottom + (n / 2) * (top - bottom) / n;
  p.azimuthSteps = rays;
  const double observer = p.altitude + s.GetRows()[n / 2][n / 2];
  CGeoid geoid;
  for (auto _ : state) {
    ComputeLineOfSightMask(s, observer, 0.0, geoid, p);
    benchmark::DoNotOptimize(s.GetTexture()->GetBits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void BM_LineOfSight(benchmark::State& state) { RunLineOfSight(state, 1500); }
void BM_LineOfSightCovering(benchmark::State& state) { RunLineOfSight(state, 18432); }

}  // namespace

BENCHMARK(BM_LineOfSight)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineOfSightCovering)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmbientOcclusion)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadowMask)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadowMaskOneThread)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
