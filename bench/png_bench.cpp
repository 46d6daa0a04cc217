#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/surf_map.h"
#include "fileio/png_formats.h"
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

// A 16-bit grey PNG through the PNG Surface handler (its question answered Yes).
void BM_PngWrite16(benchmark::State& state) {
  platform::ScopedScriptedHost host;
  SurfMap surface;
  MakeTerrain(surface, int(state.range(0)));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ferrow_bench_" + std::to_string(getpid()) + "_write16.png"))
                               .string();
  FileOperations::FileIOPNGSurface handler;
  for (auto _ : state) {
    if (handler.Write(surface, path, "") != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(0) * 2);
  std::remove(path.c_str());
}
BENCHMARK(BM_PngWrite16)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
