#include "shading/geo_raster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "core/tokenizer.h"

namespace {

namespace fs = std::filesystem;

class GeoRasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("geo_raster_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p;
  }
  // A 4 x 3 grid of big-endian signed 16-bit heights 100 * row + column, south row first.
  CISurf Grid(const std::string& path) {
    CISurf r;
    r.fileName = path;
    r.sampleType = CISurf::kSigned;
    r.bytesPerSample = 2;
    r.bigEndian = 1;
    r.rowBytes = 8;
    r.SetBounds(0, 2, 3, 0);
    r.SetSize(4, 0);
    return r;
  }
  std::vector<uint8_t> GridBytes() const {
    std::vector<uint8_t> b;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) {
        const int16_t v = static_cast<int16_t>(100 * row + col);
        b.push_back(uint8_t(uint16_t(v) >> 8));
        b.push_back(uint8_t(v));
      }
    return b;
  }
  fs::path dir_;
};

TEST_F(GeoRasterTest, ClosedRasterSamplesZero) {
  CISurf r;
  EXPECT_EQ(r.SampleValue(0, 0), 0.0f);
  EXPECT_EQ(r.SampleColor(0, 0), 0u);
  EXPECT_EQ(r.wrap, 0);
}

TEST_F(GeoRasterTest, SamplesABigEndianGrid) {
  CISurf r = Grid(Write("grid.raw", GridBytes()));
  ASSERT_EQ(r.Open(), 0) << r.LastError();
  EXPECT_EQ(r.rowsInFile, 3);
  EXPECT_EQ(r.rows, 3);
  EXPECT_FLOAT_EQ(r.SampleValue(1.0, 2.0), 102.0f);
  EXPECT_FLOAT_EQ(r.SampleValue(0.5, 0.5), 50.5f);
  EXPECT_FLOAT_EQ(r.SampleValue(2.0, 3.0), 203.0f) << "the north-east corner";
  EXPECT_EQ(r.SampleValue(2.5, 1.0), r.replacementValue) << "north of the raster";
  r.pointSampling = 1;
  EXPECT_FLOAT_EQ(r.SampleValue(1.7, 2.9), 102.0f);
}

// Points that are not numbers, or lie a world away, answer as outside the raster (or as their
// longitude within one turn) and never hang the shading.
TEST_F(GeoRasterTest, PointsThatAreNotNumbersAreOutside) {
  CISurf r = Grid(Write("grid.raw", GridBytes()));
  ASSERT_EQ(r.Open(), 0) << r.LastError();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [lat, lon] : {std::pair{nan, 1.0}, {1.0, nan}, {1.0, inf}, {1.0, -inf}, {-inf, 1.0}}) {
    EXPECT_EQ(r.SampleValue(lat, lon), r.replacementValue) << lat << " " << lon;
    EXPECT_EQ(r.SampleColor(lat, lon), 0u) << lat << " " << lon;
  }
  EXPECT_FLOAT_EQ(r.SampleValue(1.0, 2.0 + 360.0 * 1e12), r.SampleValue(1.0, 2.0));
}

TEST_F(GeoRasterTest, RefusesLayoutsThatDoNotFitTheFile) {
  const std::string path = Write("grid.raw", GridBytes());
  struct Case {
    const char* what;
    void (*change)(CISurf&);
  } cases[] = {
      {"row bytes 0", [](CISurf& r) { r.rowBytes = 0; }},
      {"columns wider than a row", [](CISurf& r) { r.columns = 5; }},
      {"column offset past the row", [](CISurf& r) { r.columnOffset = 1; }},
      {"header past the end", [](CISurf& r) { r.headerBytes = 100; }},
      {"no whole row", [](CISurf& r) { r.rowBytes = 64; }},
  };
  for (const Case& c : cases) {
    CISurf r = Grid(path);
    c.change(r);
    EXPECT_EQ(r.Open(), CISurf::kBadLayout) << c.what;
    EXPECT_FALSE(r.IsOpen()) << c.what;
    EXPECT_EQ(r.SampleValue(1, 1), 0.0f) << c.what;
  }
}

TEST_F(GeoRasterTest, MalformedBitmaps) {
  std::vector<uint8_t> bmp(54 + 12, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 54;
  bmp[18] = 2;   // width 2
  bmp[22] = 2;   // height 2
  bmp[28] = 8;   // 8 bits per pixel
  CISurf r;
  r.sampleType = CISurf::kImage;
  EXPECT_EQ(r.OpenFile(Write("eight.bmp", bmp)), CISurf::kBadBmpDepth);
  EXPECT_FALSE(r.IsOpen());
  bmp[28] = 24;
  EXPECT_EQ(r.OpenFile(Write("ok.bmp", bmp)), 0);
  EXPECT_EQ(r.rowBytes, 8);
  std::vector<uint8_t> cut(bmp.begin(), bmp.begin() + 20);
  r.sampleType = CISurf::kImage;
  EXPECT_EQ(r.OpenFile(Write("short.bmp", cut)), CISurf::kBadLayout);
  bmp[10] = 200;  // pixels past the end
  r.sampleType = CISurf::kImage;
  EXPECT_EQ(r.OpenFile(Write("offset.bmp", bmp)), CISurf::kBadLayout);
  EXPECT_EQ(r.OpenFile((dir_ / "missing.bmp").string()), CISurf::kOpenFailed);
}

TEST_F(GeoRasterTest, RawRgbIsFlipped) {
  // Two rows of two pixels, north row first: red, green / blue, white.
  std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  CISurf r;
  r.sampleType = CISurf::kImage;
  r.rowBytes = 6;
  r.SetBounds(0, 1, 1, 0);
  r.SetSize(2, 0);
  ASSERT_EQ(r.OpenFile(Write("rgb.raw", rgb)), 0);
  EXPECT_EQ(r.sampleType, CISurf::kRawRGB);
  EXPECT_EQ(r.SampleColor(1.0, 0.0), 0x0000FFu) << "north-west is red";
  EXPECT_EQ(r.SampleColor(0.0, 0.0), 0xFF0000u) << "south-west is blue";
}

TEST_F(GeoRasterTest, BlockRoundTrip) {
  CISurf a;
  a.fileName = "tile \"7\".raw";
  a.rowBytes = 7202;
  a.wrap = 1;
  a.scale = 2.5f;
  a.west = 170;
  a.east = 190;
  a.windowLimit = 8388608;
  const std::string text = a.BlockText();
  Parser::Tokenizer tz;
  tz.OpenText(text);
  CISurf b;
  ASSERT_EQ(b.ReadBlock(tz), 0);
  EXPECT_EQ(b.fileName, a.fileName);
  EXPECT_EQ(b.rowBytes, 7202);
  EXPECT_EQ(b.wrap, 1);
  EXPECT_EQ(b.windowLimit, 8388608);
  EXPECT_EQ(b.BlockText(), text);
}

// Values no block can write back (beyond a float field's range, overflowing to infinity) leave
// their fields as they were, so what is written reads back as written.
TEST_F(GeoRasterTest, BlockValuesThatCannotBeWrittenBackKeepTheirFields) {
  Parser::Tokenizer tz;
  tz.OpenText("Texture \"t.raw\",\n0, 0, 100, 2, 0,\n1e300, 2.5,\n0, 1, 0, 0, 0, 1,\n-9999, 1e39,\n"
              "-10, 1e1308, 10, -10,\n4, 4, 0, 0, 4, 8388608\nTextureEnd\n");
  CISurf r;
  ASSERT_EQ(r.ReadBlock(tz), 0);
  const CISurf fresh;
  EXPECT_EQ(r.offset, fresh.offset);
  EXPECT_EQ(r.scale, 2.5f);
  EXPECT_EQ(r.noDataValue, -9999.0f);
  EXPECT_EQ(r.replacementValue, fresh.replacementValue);
  EXPECT_EQ(r.north, fresh.north);
  EXPECT_EQ(r.west, -10.0);
  const std::string text = r.BlockText();
  Parser::Tokenizer again;
  again.OpenText(text);
  CISurf b;
  ASSERT_EQ(b.ReadBlock(again), 0);
  EXPECT_EQ(b.BlockText(), text);
}

TEST_F(GeoRasterTest, WindowLimitIsClamped) {
  CISurf r;
  EXPECT_EQ(r.SetWindowLimit(1), CISurf::kMinWindowLimit);
  EXPECT_EQ(r.SetWindowLimit(int64_t(1) << 40), CISurf::kMaxWindowLimit);
}

// Longitudes far outside -180..180 (a block can say 1e300) are reduced at once; taking 360 off at a
// time never ended (the block fuzz target's timeout). Moderate ones keep their old mapping.
TEST_F(GeoRasterTest, FarLongitudesAreReducedAtOnce) {
  CISurf r;
  r.SetSize(361, 3);
  for (const double far : {1e300, -1e300, 1e18}) {
    r.SetBounds(far, 10, far + 10, -10);
    r.UpdateGeoMapping();
  }
  const double cases[][2] = {{540 + 10, 190}, {3600 + 190, 190}, {-3600 - 170, 190}};
  for (const auto& c : cases) {
    // A raster whose west edge is given as c[0] lies where one given as its reduced value does.
    CISurf shifted, plain;
    shifted.SetSize(361, 3);
    plain.SetSize(361, 3);
    shifted.SetBounds(c[0], 10, c[0] + 20, -10);
    plain.SetBounds(c[1], 10, c[1] + 20, -10);
    shifted.UpdateGeoMapping();
    plain.UpdateGeoMapping();
    float sc = 0, sr = 0, pc = 0, pr = 0;
    EXPECT_EQ(shifted.LatLonToPixel(0, -165, sc, sr), plain.LatLonToPixel(0, -165, pc, pr)) << c[0];
    EXPECT_EQ(sc, pc) << c[0];
  }
}

// Counts and offsets a block may give as any int (the sanitizer build fails on an overflow): a
// raster across the date line whose columns and offset reach the ends of int still maps.
TEST_F(GeoRasterTest, MappingTakesCountsAndOffsetsAtTheEndsOfInt) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  for (const auto& [columns, offset, rows] : {std::tuple{kMax, kMax, kMin}, std::tuple{kMin, kMax, kMax},
                                              std::tuple{kMax, kMin, 0}}) {
    CISurf r;
    r.columns = columns;
    r.columnOffset = offset;
    r.rows = rows;
    r.west = 170;  // across the date line, as a block may give it
    r.east = -170;
    r.north = 10;
    r.south = -10;
    r.UpdateGeoMapping();
    float c = 0, row = 0;
    EXPECT_TRUE(r.LatLonToPixel(0, -175, c, row)) << columns << " " << offset;
    EXPECT_FALSE(std::isnan(c));
  }
}

}  // namespace
