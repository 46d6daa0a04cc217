// The banded PNG writer: the same bytes at any thread count, and files that our reader, GDAL and
// ImageMagick decode to exactly the pixels given, whatever the shape and wherever the bands join.
#include <gtest/gtest.h>
#include <omp.h>
#include <png.h>
#include <zlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/png_image.h"
#include "core/therm.h"
#include "support/surface_test_doubles.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }
int RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// An image as the file holds it: rows top first, 16-bit samples big-endian.
struct Pixels {
  int width, height, depth, colourType, channels;
  std::vector<uint8_t> bytes;
  size_t RowBytes() const { return size_t(width) * channels * (depth / 8); }
};

// Terrain-like content (smooth runs, then jumps) so that every filter and match path is used,
// and different per row, so that a row written in the wrong place shows.
Pixels MakePixels(int width, int height, int depth) {
  Pixels p{width, height, depth, depth == 16 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, depth == 16 ? 1 : 3, {}};
  p.bytes.resize(p.RowBytes() * size_t(height));
  for (size_t i = 0; i < p.bytes.size(); ++i) {
    const size_t row = i / p.RowBytes(), col = i % p.RowBytes();
    p.bytes[i] = uint8_t(col / 7 + row * 3 + (col % 61 == 0 ? 0x55 : 0) + ((col * row) % 97 == 0 ? 0x1F : 0));
  }
  return p;
}

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ferrow_png_writer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Temp(const std::string& name) const { return (dir_ / name).string(); }

  static int Write(const std::string& path, const Pixels& p, int bandRows = 0) {
    return WritePngRows(path, p.width, p.height, p.depth, p.colourType, p.RowBytes(),
                        [&](int r, uint8_t* dst) {
                          std::copy_n(p.bytes.data() + size_t(r) * p.RowBytes(), p.RowBytes(), dst);
                        },
                        bandRows);
  }

  // The files in the folder: a finished or failed write leaves no temporary behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(PngWriter, SameBytesAtAnyThreadCount) {
  struct Case {
    int width, height, depth, bandRows;
  };
  // Small bands put many joins into a small image; the default bands of a 300-wide image are
  // 290 or 145 rows, so 1200 rows make several of them.
  const Case cases[] = {{37, 41, 8, 3}, {37, 41, 16, 1}, {300, 1200, 8, 0}, {300, 1200, 16, 0}};
  const int saved = omp_get_max_threads();
  for (const Case& c : cases) {
    const Pixels p = MakePixels(c.width, c.height, c.depth);
    std::vector<uint8_t> first;
    for (int threads : {1, 2, 4, 15}) {
      omp_set_num_threads(threads);
      const std::string path = Temp("t.png");
      ASSERT_EQ(Write(path, p, c.bandRows), 0);
      const std::vector<uint8_t> bytes = ReadBytes(path);
      if (first.empty()) first = bytes;
      else EXPECT_EQ(bytes, first) << c.width << "x" << c.height << " depth " << c.depth << " at " << threads << " threads";
    }
  }
  omp_set_num_threads(saved);
}

TEST_F(PngWriter, EveryShapeReadsBackExactly) {
  struct Case {
    const char* name;
    int width, height, bandRows;
  };
  const Case cases[] = {
      {"odd-width", 37, 11, 0},
      {"one-row", 9, 1, 0},
      {"one-column", 1, 9, 2},
      {"band-per-row", 5, 7, 1},
      {"last-band-one-row", 13, 10, 3},  // bands of 3 rows: the last band is the last row alone
      {"last-band-short", 13, 11, 3},
  };
  const bool gdal = Have("gdal_translate"), magick = Have("convert");
  for (const Case& c : cases) {
    for (int depth : {8, 16}) {
      const Pixels p = MakePixels(c.width, c.height, depth);
      const std::string what = std::string(c.name) + " depth " + std::to_string(depth);
      const std::string path = Temp(std::string(c.name) + "-" + std::to_string(depth) + ".png");
      ASSERT_EQ(Write(path, p, c.bandRows), 0) << what;

      const std::vector<uint8_t> file = ReadBytes(path);
      PngPixels back;
      ASSERT_EQ(ReadPngPixels(file.data(), file.size(), PngReadOptions{}, back), 0) << what;
      EXPECT_EQ(back.layout.width, uint32_t(c.width)) << what;
      EXPECT_EQ(back.layout.height, uint32_t(c.height)) << what;
      EXPECT_EQ(back.layout.colourType, p.colourType) << what;
      EXPECT_EQ(back.fileDepth, depth) << what;
      EXPECT_EQ(back.pixels, p.bytes) << what;

      // GDAL's ENVI raw (little-endian 16-bit samples) and ImageMagick's raw samples (asked for
      // big-endian), both pixel-interleaved as the file holds them.
      if (gdal) {
        const std::string raw = Temp("gdal.raw");
        ASSERT_EQ(RunTool("gdal_translate -q -of ENVI -co INTERLEAVE=BIP " + path + " " + raw), 0) << what;
        std::vector<uint8_t> samples = ReadBytes(raw);
        if (depth == 16)
          for (size_t i = 0; i + 1 < samples.size(); i += 2) std::swap(samples[i], samples[i + 1]);
        EXPECT_EQ(samples, p.bytes) << "GDAL reading " << what;
      }
      if (magick) {
        const std::string raw = Temp("magick.raw");
        const std::string format = depth == 16 ? "gray:" : "rgb:";
        ASSERT_EQ(RunTool("convert " + path + " -endian MSB -depth " + std::to_string(depth) + " " + format + raw), 0) << what;
        EXPECT_EQ(ReadBytes(raw), p.bytes) << "ImageMagick reading " << what;
      }
      for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    }
  }
}

// A write big enough to show progress: cancelling it at its first pump leaves the old file byte
// for byte, or no file at all, and the cancel request pending for the caller.
TEST_F(PngWriter, CancelledWriteLeavesTheOldFile) {
  Pixels big{2900, 6000, 16, PNG_COLOR_TYPE_GRAY, 1, {}};
  big.bytes.assign(big.RowBytes() * size_t(big.height), 7);
  ASSERT_GT(big.bytes.size(), size_t(32) << 20);
  const std::string path = Temp("old.png");
  { std::ofstream(path, std::ios::binary) << "the old file"; }
  for (const bool existed : {true, false}) {
    test::RecordingTherm therm;
    therm.cancelAtPump = 1;
    ThermInterface* previous = SetTherm(&therm);
    const std::string target = existed ? path : Temp("new.png");
    EXPECT_EQ(Write(target, big), -1);
    SetTherm(previous);
    EXPECT_EQ(therm.begins.size(), 1u);
    EXPECT_EQ(therm.ends, 1);
    EXPECT_TRUE(therm.IsCancelled());
    EXPECT_EQ(Files(), std::vector<std::string>{"old.png"});
  }
  const std::vector<uint8_t> old = ReadBytes(path);
  EXPECT_EQ(std::string(old.begin(), old.end()), "the old file");
}


// The rows handed over by ReadPngRows, put together: the bands of a file the writer made are
// inflated on every core (in any order), any other file row by row through libpng.
int ReadAllRows(const std::vector<uint8_t>& file, std::vector<uint8_t>& image) {
  PngRowBands bands;
  size_t rowBytes = 0;
  bands.start = [&](const PngPixels& header) {
    rowBytes = header.layout.rowBytes;
    image.assign(rowBytes * header.layout.height, 0xCD);
    return 0;
  };
  bands.rows = [&](uint32_t first, uint32_t count, const uint8_t* bytes) {
    std::copy_n(bytes, size_t(count) * rowBytes, image.data() + size_t(first) * rowBytes);
    return 0;
  };
  bands.anyOrder = true;
  return ReadPngRows(file.data(), file.size(), PngReadOptions{}, bands);
}

// Rewrites the CRC of the chunk at `at` (its length field).
void FixCrc(std::vector<uint8_t>& f, size_t at) {
  const uint32_t length = (uint32_t(f[at]) << 24) | (uint32_t(f[at + 1]) << 16) | (uint32_t(f[at + 2]) << 8) | f[at + 3];
  const uint32_t crc = uint32_t(crc32(0, &f[at + 4], uInt(length + 4)));
  for (int k = 0; k < 4; ++k) f[at + 8 + length + k] = uint8_t(crc >> (24 - 8 * k));
}

// The offsets of the IDAT chunks.
std::vector<size_t> DataChunks(const std::vector<uint8_t>& f) {
  std::vector<size_t> at;
  for (size_t p = 8; p + 12 <= f.size();) {
    const uint32_t length = (uint32_t(f[p]) << 24) | (uint32_t(f[p + 1]) << 16) | (uint32_t(f[p + 2]) << 8) | f[p + 3];
    if (std::memcmp(&f[p + 4], "IDAT", 4) == 0) at.push_back(p);
    p += 12 + length;
  }
  return at;
}

TEST_F(PngWriter, BandsDecodedOnEveryCoreGiveTheRowsLibpngGives) {
  struct Case {
    int width, height, depth, bandRows;
  };
  // Many bands, a band per row, one band only (nothing to share out), 8-bit RGB (Up over three
  // bytes a pixel) and 16-bit grey.
  const Case cases[] = {{37, 41, 16, 3}, {37, 41, 8, 3}, {5, 7, 16, 1}, {300, 1200, 16, 0}, {20, 9, 8, 9}};
  const int saved = omp_get_max_threads();
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " depth " +
                             std::to_string(c.depth) + " bands of " + std::to_string(c.bandRows);
    const Pixels p = MakePixels(c.width, c.height, c.depth);
    const std::string path = Temp("bands.png");
    ASSERT_EQ(Write(path, p, c.bandRows), 0) << what;
    const std::vector<uint8_t> file = ReadBytes(path);
    for (int threads : {1, 4, 15}) {
      omp_set_num_threads(threads);
      std::vector<uint8_t> image;
      ASSERT_EQ(ReadAllRows(file, image), 0) << what << " at " << threads << " threads";
      EXPECT_EQ(image, p.bytes) << what << " at " << threads << " threads";
    }
    omp_set_num_threads(saved);
  }
}

TEST_F(PngWriter, ADamagedBandIsRefusedAsLibpngRefusesIt) {
  const Pixels p = MakePixels(37, 41, 16);
  const std::string path = Temp("bands.png");
  ASSERT_EQ(Write(path, p, 3), 0);
  const std::vector<uint8_t> good = ReadBytes(path);
  const std::vector<size_t> chunks = DataChunks(good);
  ASSERT_GT(chunks.size(), 4u);
  // A changed byte in a middle band, its CRC made right again: the stream's Adler-32 no longer
  // matches (or the band no longer inflates), for the band decoder and for libpng.
  std::vector<uint8_t> changed = good;
  changed[chunks[2] + 8 + 3] ^= 0x40;
  FixCrc(changed, chunks[2]);
  // The same byte changed without the CRC: a broken chunk.
  std::vector<uint8_t> broken = good;
  broken[chunks[2] + 8 + 3] ^= 0x40;
  for (const auto* f : {&changed, &broken}) {
    std::vector<uint8_t> image;
    PngPixels whole;
    const int libpng = ReadPngPixels(f->data(), f->size(), PngReadOptions{}, whole);
    const int banded = ReadAllRows(*f, image);
    EXPECT_NE(banded, 0) << (f == &changed ? "changed" : "broken");
    EXPECT_EQ(banded != 0, libpng != 0);
  }
}

}  // namespace
