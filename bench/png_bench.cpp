#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "fileio/png_formats.h"
#include "shading/light_parms.h"
#include "support/scripted_host.h"

namespace {

// The same smooth terrain as the HF2 benchmarks, as a surface.
void MakeTerrain(SurfMap& s, int n) {
  s.SetSize(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      s.GetRows()[y][x] = float(std::sin(y * 0.01) * 100 + std::cos(x * 0.013) * 50 + ((x * 31 + y * 17) % 7) * 0.001);
  s.UpdateMinMax(false);
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / ("ferrow_bench_" + std::to_string(getpid()) + "_" + name)).string();
}

// A 16-bit grey PNG through the PNG Surface handler (its question answered Yes).
void BM_PngWrite16(benchmark::State& state) {
  platform::ScopedScriptedHost host;
  SurfMap surface;
  MakeTerrain(surface, int(state.range(0)));
  const std::string path = TempPath("write16.png");
  FileOperations::FileIOPNGSurface handler;
  for (auto _ : state) {
    if (handler.Write(surface, path, "") != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(0) * 2);
  std::remove(path.c_str());
}
BENCHMARK(BM_PngWrite16)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The texture of a lit fractal terrain (the default lighting over eight octaves of fBm, as the
// shading benchmark makes it) through the PNG Texture handler.
void BM_PngWriteTexture(benchmark::State& state) {
  const int n = int(state.range(0));
  SurfMap surface;
  if (!MakeFractalTerrain(surface, n)) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  LightParms light;
  light.Shade(surface, *surface.GetTexture(), 0, 0, n - 1, n - 1);
  const std::string path = TempPath("texture.png");
  FileOperations::FileIOPNGImage handler;
  for (auto _ : state) {
    if (handler.Write(surface, path, "") != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * n * n * 3);
  std::remove(path.c_str());
}
BENCHMARK(BM_PngWriteTexture)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
