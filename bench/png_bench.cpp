#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/png_image.h"
#include "core/surf_map.h"
#include "fileio/png_formats.h"
#include "platform/png_limits.h"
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

// A 16-bit grey PNG as libpng writes it by default (one deflate stream, its adaptive choice of
// filter per row, mostly Paeth on terrain), in memory: what GDAL and most tools make.
const std::vector<uint8_t>& SingleStreamPng(int n) {
  static std::vector<uint8_t> file;
  static int made = 0;
  if (made == n) return file;
  SurfMap surface;
  MakeTerrain(surface, n);
  float lo, hi;
  surface.GetMinMax(lo, hi);
  file.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    file.clear();
    return file;
  }
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, size_t length) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, uint32_t(n), uint32_t(n), 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(n) * 2);
  for (int y = n - 1; y >= 0; --y) {
    const float* src = surface.GetRows()[y];
    for (int x = 0; x < n; ++x) {
      const uint32_t q = uint32_t(std::lround((double(src[x]) - lo) / (double(hi) - lo) * 65535.0));
      row[2 * size_t(x)] = uint8_t(q >> 8);
      row[2 * size_t(x) + 1] = uint8_t(q);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  made = n;
  return file;
}

// The single stream through ReadPngRows, the rows copied out band by band (the inflating thread
// beside the unfiltering on the row workers).
void BM_PngReadSingleStream(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<uint8_t>& file = SingleStreamPng(n);
  std::vector<uint8_t> image(size_t(n) * n * 2);
  PngRowBands bands;
  bands.rows = [&](uint32_t first, uint32_t count, const uint8_t* bytes) {
    std::memcpy(image.data() + size_t(first) * n * 2, bytes, size_t(count) * n * 2);
    return 0;
  };
  for (auto _ : state) {
    if (ReadPngRows(file.data(), file.size(), PngReadOptions{}, bands) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * n * n * 2);
}
BENCHMARK(BM_PngReadSingleStream)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: libpng's own decode of the same bytes, row by row into the same image.
void BM_PngReadSingleStreamLibpng(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<uint8_t>& file = SingleStreamPng(n);
  std::vector<uint8_t> image(size_t(n) * n * 2);
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    platform::PngMemorySource source{file.data(), file.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng read failed");
      break;
    }
    png_set_read_fn(png, &source, platform::PngReadFromMemory);
    png_read_info(png, info);
    for (int y = 0; y < n; ++y) png_read_row(png, image.data() + size_t(y) * n * 2, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * n * n * 2);
}
BENCHMARK(BM_PngReadSingleStreamLibpng)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
