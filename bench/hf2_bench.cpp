/*
 * Times writing and reading a 4096 by 4096 height grid through HF2 files in the temporary
 * directory. The write loop reuses one path, while the read loop decodes a file saved before
 * timing starts.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/hf2_codec.h"

namespace {

// A smooth terrain with a little roughness, so rows mix 1- and 2-byte deltas as real maps do.
Hf2Grid MakeTerrain(int n) {
  Hf2Grid g;
  g.width = g.height = n;
  g.samples.resize(size_t(n) * n);
  // The last term adds 0 to 0.006: x = 1, y = 0 gives 31 % 7 = 3, so 0.003.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      g.samples[size_t(y) * n + x] = float(std::sin(y * 0.01) * 100 + std::cos(x * 0.013) * 50 +
                                           ((x * 31 + y * 17) % 7) * 0.001);
  return g;
}

// The process id keeps simultaneous runs from sharing a file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("ferrow_bench_") + std::to_string(getpid()) + "_" + name))
      .string();
}

void BM_Hf2Write(benchmark::State& state) {
  const Hf2Grid grid = MakeTerrain(int(state.range(0)));
  const std::string path = TempPath("write.hf2");
  for (auto _ : state) {
    if (HF2WriteGrid(path.c_str(), kHF2Plain, grid) != 0) state.SkipWithError("write failed");
  }
  // Counts raw 4-byte heights, not the file size: 67108864 bytes a pass at 4096.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.samples.size()) * 4);
  std::remove(path.c_str());
}
BENCHMARK(BM_Hf2Write)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Hf2Read(benchmark::State& state) {
  const std::string path = TempPath("read.hf2");
  {
    // This block's end frees the source grid before the timed reads.
    const Hf2Grid grid = MakeTerrain(int(state.range(0)));
    if (HF2WriteGrid(path.c_str(), kHF2Plain, grid) != 0) state.SkipWithError("write failed");
  }
  for (auto _ : state) {
    // A new grid each pass keeps storage from being reused, so its allocation is timed too.
    Hf2Grid grid;
    if (HF2ReadGrid(path.c_str(), kHF2Plain, grid) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(grid.samples.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(0) * 4);
  std::remove(path.c_str());
}
BENCHMARK(BM_Hf2Read)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
