// The mesh and contour exports on a fractal terrain, beside their floors and peers:
//   BM_ExportOBJ/N         the OBJ mesh of an N x N surface, through the atomic write
//   BM_WriteSameBytes/N    the floor: the same bytes, already in memory, in one fwrite through the
//                          same atomic write (the same flush and sync at its end)
//   BM_Contours/N          the DXF contour drawing of 20 levels across the heights
//   BM_GdalContour/N       gdal_contour on the same heights as a float32 GeoTIFF, the same levels,
//                          into a DXF drawing (skipped when gdal-bin is not installed)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileio/contour_export.h"
#include "fileio/mesh_export.h"
#include "fractal_terrain.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ferrow_bench_" + std::to_string(getpid()) + "_" + name)).string();
}

std::vector<float> TwentyLevels(const SurfMap& s) {
  float lo, hi;
  s.GetMinMax(lo, hi);
  std::vector<float> levels;
  for (int k = 1; k <= 20; ++k) levels.push_back(lo + (hi - lo) * (float(k) - 0.5f) / 20.0f);
  return levels;
}

void BM_ExportOBJ(benchmark::State& state) {
  const SurfMap& s = CachedTerrain(int(state.range(0)));
  FileOperations::MeshExportOptions o;
  o.path = TempPath("mesh.obj");
  for (auto _ : state)
    if (FileOperations::WriteOBJMesh(s, o) != 0) state.SkipWithError("the export failed");
  const auto bytes = std::filesystem::file_size(o.path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  state.counters["MB"] = double(bytes) / 1e6;
  std::remove(o.path.c_str());
}
BENCHMARK(BM_ExportOBJ)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WriteSameBytes(benchmark::State& state) {
  const SurfMap& s = CachedTerrain(int(state.range(0)));
  FileOperations::MeshExportOptions o;
  o.path = TempPath("floor.obj");
  if (FileOperations::WriteOBJMesh(s, o) != 0) return state.SkipWithError("the export failed");
  std::vector<char> bytes(std::filesystem::file_size(o.path));
  std::ifstream(o.path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
  for (auto _ : state) {
    platform::AtomicFile file;
    if (!file.Open(o.path) || std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size() ||
        !file.Commit())
      state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  std::remove(o.path.c_str());
}
BENCHMARK(BM_WriteSameBytes)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Contours(benchmark::State& state) {
  const SurfMap& s = CachedTerrain(int(state.range(0)));
  const std::string path = TempPath("contours.dxf");
  const FileOperations::ContourExportSettings settings = FileOperations::DefaultContourSettings(s);
  const std::vector<float> levels = TwentyLevels(s);
  for (auto _ : state)
    if (FileOperations::WriteDXFContourRange(s, path, levels, settings) != 0) state.SkipWithError("the export failed");
  state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
  std::remove(path.c_str());
}
BENCHMARK(BM_Contours)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GdalContour(benchmark::State& state) {
  if (std::system("command -v gdal_contour >/dev/null 2>&1 && command -v gdal_translate >/dev/null 2>&1") != 0)
    return state.SkipWithError("gdal-bin is not installed");
  const SurfMap& s = CachedTerrain(int(state.range(0)));
  const int n = s.GetWidth();
  // The heights as raw float32 with an ENVI header (north row first, pixel centres on the
  // samples), made a GeoTIFF by gdal_translate.
  const std::string raw = TempPath("heights.f32"), tif = TempPath("heights.tif"), out = TempPath("gdal.dxf");
  {
    std::ofstream f(raw, std::ios::binary);
    for (int y = n - 1; y >= 0; --y) f.write(reinterpret_cast<const char*>(s.GetRows()[y]), std::streamsize(n) * 4);
    std::ofstream(raw.substr(0, raw.size() - 4) + ".hdr")
        << "ENVI\nsamples = " << n << "\nlines = " << n << "\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
        << "data type = 4\ninterleave = bsq\nbyte order = 0\nmap info = {Arbitrary, 1, 1, -0.5, " << n - 0.5
        << ", 1, 1}\n";
  }
  if (std::system(("gdal_translate -q -of GTiff " + raw + " " + tif).c_str()) != 0)
    return state.SkipWithError("gdal_translate failed");
  std::string command = "gdal_contour -q -f DXF -fl";
  for (float level : TwentyLevels(s)) command += platform::FormatC(" %.9g", level);
  command += " " + tif + " " + out + " 2>/dev/null";  // it says the DXF layer takes no ID field
  for (auto _ : state) {
    std::remove(out.c_str());
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_contour failed");
  }
  state.counters["MB"] = double(std::filesystem::file_size(out)) / 1e6;
  for (const std::string& p : {raw, raw.substr(0, raw.size() - 4) + ".hdr", tif, out}) std::remove(p.c_str());
}
BENCHMARK(BM_GdalContour)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
