// The height formats read and written straight between the file and a surface, at 4096 a side
// (a fractal terrain): BM_HeightRead/<format> reads the file into a new surface each time, as
// the file road's scratch surface (its memory fresh each time, as an open's is);
// BM_HeightWrite/<format> writes the surface through the one atomic write. Formats: 0 BT,
// 1 Terragen, 2 raw 32-bit floats (the EHdr/BIL layout), 3 16-bit PNG, 4 MAT.
//
// The whole-process figures against gdal_translate come from ferrow-batch; these are the kernels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "fileio/binary_import.h"
#include "fileio/format_support.h"
#include "fileio/height_formats.h"
#include "fileio/png_formats.h"

namespace {

using namespace FileOperations;

constexpr int kSide = 4096;
const char* const kNames[] = {"bt", "ter", "bin", "png", "mat"};

std::string TempPath(int format) {
  return (std::filesystem::temp_directory_path() /
          ("ferrow_bench_" + std::to_string(getpid()) + "_heights." + kNames[format]))
      .string();
}

SurfMap& Terrain() {
  static SurfMap surface;
  if (!surface.HasStorage()) MakeFractalTerrain(surface, kSide);
  return surface;
}

int Write(int format, SurfMap& s, const std::string& path) {
  switch (format) {
    case 0: return FileIOBT().Write(s, path, "");
    case 1: {
      TerragenSettings t;
      t.xpts = s.GetWidth(), t.ypts = s.GetHeight();
      return FileIOTer::WriteTerragen(s, path, t);
    }
    case 2: {
      AtomicOutput out;
      if (!out.Open(path)) return -1;
      for (int y = s.GetHeight() - 1; y >= 0; --y) out.Put(s.GetRows()[y], size_t(s.GetWidth()) * 4);
      return out.Finish();
    }
    case 3: return WritePngSurface(s, path, 16);
    default: return FileIOMAT().Write(s, path, "");
  }
}

int Read(int format, SurfMap& s, const std::string& path) {
  switch (format) {
    case 0: return FileIOBT().Read(s, path, "");
    case 1: return FileIOTer().Read(s, path, "");
    case 2: {
      BinFileIO::BinFileParms parms;
      parms.fileName = path;
      parms.lineWidth = parms.fileWidth = parms.memWidth = kSide;
      parms.fileHeight = parms.memHeight = kSide;
      parms.sampleType = 3;
      FileBytes bytes;
      if (!bytes.Open(path)) return -1;
      HeightGrid grid;
      grid.surface = &s;
      grid.bytes = &bytes;
      const int rc = BinFileIO::DecodeBinary(bytes.Data(), bytes.Size(), parms, {0, 0, kSide - 1, kSide - 1}, kSide, kSide, grid);
      return rc < 0 ? rc : StoreHeightGrid(s, grid);
    }
    case 3: return FileIOPNGSurface().Read(s, path, "");
    default: return FileIOMAT().Read(s, path, "");
  }
}

void BM_HeightRead(benchmark::State& state) {
  const int format = int(state.range(0));
  const std::string path = TempPath(format);
  if (Write(format, Terrain(), path) != 0) state.SkipWithError("write failed");
  for (auto _ : state) {
    SurfMap s;
    if (Read(format, s, path) < 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(s.GetRows());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  state.SetLabel(kNames[format]);
  std::remove(path.c_str());
}
BENCHMARK(BM_HeightRead)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeightWrite(benchmark::State& state) {
  const int format = int(state.range(0));
  const std::string path = TempPath(format);
  SurfMap& s = Terrain();
  for (auto _ : state)
    if (Write(format, s, path) != 0) state.SkipWithError("write failed");
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  state.SetLabel(kNames[format]);
  std::remove(path.c_str());
}
BENCHMARK(BM_HeightWrite)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
