/*
 * Checks a 32-bit image whose colours are passed as 0xAABBGGRR but lie in memory as blue, green,
 * red, alpha, with row 0 at the bottom of the picture. The first tests cover size limits, pixel
 * access, sampling and drawing; later ones save an image and read back the raw bytes or the
 * picture, or load fixture files and compare them with expected pixels. Those expectations count
 * rows from the top, so the comparisons turn y round. Refused sizes and files must leave the old
 * image in place.
 */
#include "core/video_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/png_image.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(FERROW_TEST_DATA) + "/images/" + name; }
std::string Temp(const std::string& name) { return ::testing::TempDir() + "ferrow_vb_" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Pixel (x, y) of src.rgba, top row first, as 0xAABBGGRR.
uint32_t Source(int x, int y, bool alpha) {
  // Each channel changes in its own way, so swapped channels or a flipped picture show up. At (3,
  // 2) with alpha the values are 130, 140, 110 and 145; over the 4 x 3 pixels none leaves the
  // range of a byte.
  const uint32_t r = 40 * x + 10, g = 60 * y + 20, b = 200 - 30 * x, a = alpha ? 255 - 40 * y - 10 * x : 255;
  return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(VideoBuffer, SizeRules) {
  VideoBuffer narrow(1, 5);
  EXPECT_TRUE(narrow.IsEmpty());
  VideoBuffer b(3, 2);
  ASSERT_FALSE(b.IsEmpty());
  b.SetPixel(0, 0, 0x01020304u);
  // Both sides must be at least 2, so a single row is refused with -1.
  EXPECT_EQ(b.Create(8, 1), -1);
  EXPECT_EQ(b.GetWidth(), 3);
  EXPECT_EQ(b.GetPixel(0, 0), 0x01020304u);
  EXPECT_EQ(b.GetStride(), 12);
  EXPECT_EQ(b.GetBitsPerPixel(), 32);
  // An impossible size fails cleanly and keeps the image.
  EXPECT_EQ(b.Create(2000000000, 2000000000), -2);
  EXPECT_EQ(b.GetPixel(0, 0), 0x01020304u);
}

TEST(VideoBuffer, FillStoresBlueGreenRedAndZeroAlpha) {
  VideoBuffer b(2, 2);
  b.Fill(0x00CDCD9Fu);
  const uint8_t* p = b.GetBits();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[4 * i + 0], 0xCD);
    EXPECT_EQ(p[4 * i + 1], 0xCD);
    EXPECT_EQ(p[4 * i + 2], 0x9F);
    EXPECT_EQ(p[4 * i + 3], 0x00);
  }
}

TEST(VideoBuffer, PixelAccessAndBlocks) {
  VideoBuffer b(4, 3);
  b.SetPixel(3, 2, 0x80112233u);
  EXPECT_EQ(b.GetPixel(3, 2), 0x80112233u);
  EXPECT_EQ(b.GetRow(2)[12 + 2], 0x33);  // red in byte 2 of the pixel
  // Writes outside the image are ignored and reads there give 0.
  b.SetPixel(4, 0, 0xFFFFFFFFu);
  b.SetPixel(-1, 0, 0xFFFFFFFFu);
  EXPECT_EQ(b.GetPixel(4, 0), 0u);
  EXPECT_EQ(b.GetPixel(0, -1), 0u);
  // The block starts at (0, 0) and its width of 10 is cut to 4. Its height of 2 covers rows 0 and
  // 1, so the pixel in row 2 stays.
  b.FillBlock(10, 2, 0x00AABBCCu);
  EXPECT_EQ(b.GetPixel(3, 1), 0x00AABBCCu);
  EXPECT_EQ(b.GetPixel(3, 2), 0x80112233u);
  b.SetPixel(0, 0, 0x7F000000u);
  b.FillBlock(1, 1, 0x00010203u);
  EXPECT_EQ(b.GetPixel(0, 0), 0x7F010203u);  // alpha untouched
}

TEST(VideoBuffer, AssignCopiesOrEmpties) {
  VideoBuffer a(3, 3), b;
  a.SetPixel(2, 2, 0x12345678u);
  EXPECT_EQ(b.Assign(a), 0);
  EXPECT_EQ(b.GetPixel(2, 2), 0x12345678u);
  VideoBuffer empty;
  EXPECT_EQ(b.Assign(empty), 0);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(VideoBuffer, SampleBilinear) {
  VideoBuffer b(2, 2);
  b.SetPixel(0, 0, 0x00000064u);  // red 100
  b.SetPixel(1, 0, 0x000000C8u);  // red 200
  EXPECT_EQ(b.SampleBilinear(0.5f, 0.0f) & 0xFF, 150u);
  // At the last column the neighbour beyond reads black: 200 * 0.5.
  EXPECT_EQ(b.SampleBilinear(1.5f, 0.0f) & 0xFF, 100u);
  // A coordinate must be at least 0 and below the width of 2; outside that the sample is 0.
  EXPECT_EQ(b.SampleBilinear(2.0f, 0.0f), 0u);
  EXPECT_EQ(b.SampleBilinear(-0.1f, 0.0f), 0u);
  b.SetPixel(0, 0, 0xFF000064u);
  EXPECT_EQ(b.SampleBilinear(0.0f, 0.0f), 0x00000064u);  // alpha is not sampled
}

TEST(VideoBuffer, DrawLine) {
  VideoBuffer b(5, 5);
  // Both end points are drawn. y rises by 1 for 2 steps in x, so the line passes (2, 1) and not
  // (2, 2).
  b.DrawLine(0, 0, 4, 2, 0xFF0000FFu);
  EXPECT_EQ(b.GetPixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(b.GetPixel(4, 2), 0xFF0000FFu);
  EXPECT_EQ(b.GetPixel(2, 1), 0xFF0000FFu);
  EXPECT_EQ(b.GetPixel(2, 2), 0u);
  VideoBuffer c(5, 5);
  c.DrawLine(0, 0, 6, 0, 0xFFFFFFFFu);  // longer than the image: nothing
  EXPECT_EQ(c.GetPixel(0, 0), 0u);
}

TEST(VideoBuffer, CanvasDrawsTopDownOnBottomUpRows) {
  VideoBuffer b(4, 3);
  platform::Canvas* canvas = b.GetMemDC();
  ASSERT_NE(canvas, nullptr);
  canvas->SetPixel(1, 0, 0x00112233u);  // canvas row 0 is the top row of the picture
  // Canvas row 0 of three becomes buffer row 3 - 1 - 0 = 2, and the write is visible before the
  // canvas is released.
  EXPECT_EQ(b.GetPixel(1, 2), 0x00112233u);
  EXPECT_EQ(b.ReleaseMemDC(), 1);
}

TEST(VideoBuffer, BmpHeaderBytes) {
  VideoBuffer b(3, 2);
  b.SetPixel(0, 0, 0x80010203u);
  const std::string path = Temp("header.jpg");  // any name but .png is written as BMP
  ASSERT_EQ(b.SaveImage(path), 0);
  const std::vector<uint8_t> f = ReadBytes(path);
  // The 24 bytes of pixels follow 54 bytes of header. BMP rows are padded to four bytes, which
  // 32-bit pixels fill already. The check is fatal because the bytes below are read by index.
  ASSERT_EQ(f.size(), 3u * 2 * 4 + 54);
  const uint8_t expected[54] = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 24, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(expected, expected + 54, f.begin()));
  // The first pixel stored is the bottom-left one, as B, G, R, A.
  EXPECT_EQ(f[54], 0x01);
  EXPECT_EQ(f[55], 0x02);
  EXPECT_EQ(f[56], 0x03);
  EXPECT_EQ(f[57], 0x80);
  std::remove(path.c_str());
}

TEST(VideoBuffer, SaveRefusesWhatItCannotWrite) {
  VideoBuffer empty;
  EXPECT_EQ(empty.SaveImage(Temp("empty.bmp")), -1);
  VideoBuffer b(2, 2);
  EXPECT_EQ(b.SaveImage("/nonexistent-folder/x.bmp"), -1);
  EXPECT_EQ(b.SaveImage("/nonexistent-folder/x.png"), -1);
}

TEST(VideoBuffer, PngRoundTripGivesOpaquePixels) {
  VideoBuffer b(5, 3);
  // The alpha of 0x12 is there to be lost: the loaded pixels must have 0xFF instead.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, (uint32_t(x * 40) | uint32_t(y * 80) << 8 | uint32_t(x * y) << 16) | 0x12000000u);
  const std::string path = Temp("round.PNG");  // upper case still means PNG
  ASSERT_EQ(b.SaveImage(path), 0);
  const std::vector<uint8_t> first = ReadBytes(path);
  ASSERT_GE(first.size(), 8u);
  EXPECT_EQ(first[1], 'P');
  VideoBuffer back;
  ASSERT_EQ(back.LoadImage(path), 0);
  ASSERT_EQ(back.GetWidth(), 5);
  ASSERT_EQ(back.GetHeight(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), (b.GetPixel(x, y) & 0x00FFFFFFu) | 0xFF000000u);
  // write -> read -> write is byte-identical
  ASSERT_EQ(back.SaveImage(path), 0);
  // The loaded image differs from the first in alpha, so equal files mean that the buffer's alpha
  // does not reach the PNG.
  EXPECT_EQ(ReadBytes(path), first);
  std::remove(path.c_str());
}

TEST(VideoBuffer, BmpRoundTripThroughTheLoader) {
  VideoBuffer b(3, 4);
  b.SetPixel(0, 0, 0x000000FFu);
  b.SetPixel(2, 3, 0x00FF0000u);
  const std::string path = Temp("round.bmp");
  ASSERT_EQ(b.SaveImage(path), 0);
  VideoBuffer back;
  ASSERT_EQ(back.LoadImage(path), 0);
  EXPECT_EQ(back.GetPixel(0, 0), 0x000000FFu);
  EXPECT_EQ(back.GetPixel(2, 3), 0x00FF0000u);
  std::remove(path.c_str());
}

// A row with an error result has no pixel function; the loop leaves such a case before it would
// call one.
struct PngCase {
  const char* file;
  bool strip16;
  int result;
  int width, height;
  // expected pixel at file position (x, y), y counted from the top of the file
  uint32_t (*pixel)(int x, int y);
};

const uint8_t kGrey[12] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220};
uint32_t Rgba8(int x, int y) { return Source(x, y, true); }
uint32_t Rgb8(int x, int y) { return Source(x, y, false); }
// Multiplying by 0x010101 copies the level into all three colour channels: level 100 is 0x64 and
// gives 0xFF646464.
uint32_t Grey8(int x, int y) { return 0xFF000000u + kGrey[y * 4 + x] * 0x010101u; }
uint32_t GreyAlpha(int x, int y) { return (uint32_t(17 * (y * 4 + x)) << 24) + kGrey[y * 4 + x] * 0x010101u; }
uint32_t Grey1(int x, int) { return 0xFF000000u + (x >= 2 ? 1u : 0u) * 0x010101u; }  // raw bit values
uint32_t Grey2(int x, int) { return 0xFF000000u + uint32_t(x) * 0x010101u; }         // 0..3, not stretched
uint32_t Grey4(int x, int y) { return 0xFF000000u + uint32_t(y * 4 + x) * 0x010101u; }
uint32_t OutOfRange(int x, int y) {
  if (y == 0) return x == 0 ? 0xFF0000FFu : 0xFF00FF00u;
  return 0xFF000000u;  // indices 2 and 5 lie beyond a palette of two: opaque black
}

TEST(VideoBuffer, ReadsEveryPngColourTypeAndDepth) {
  // Files with 16 bits a channel load only when strip16 asks for the reduction to 8, and give -2
  // otherwise. A picture with one row or one column also gives -2, as a side must be at least 2,
  // and a missing file gives -1.
  const PngCase cases[] = {
      {"rgba8.png", false, 0, 4, 3, Rgba8},
      {"rgb8.png", false, 0, 4, 3, Rgb8},
      {"palette8.png", false, 0, 4, 3, Rgb8},
      {"interlaced.png", false, 0, 4, 3, Rgb8},
      {"rgba16.png", true, 0, 4, 3, Rgba8},
      {"rgb16.png", true, 0, 4, 3, Rgb8},
      {"rgba16.png", false, -2, 0, 0, nullptr},
      {"grey8.png", false, 0, 4, 3, Grey8},
      {"grey16.png", true, 0, 4, 3, Grey8},
      {"grey16.png", false, -2, 0, 0, nullptr},
      {"greyalpha8.png", false, 0, 4, 3, GreyAlpha},
      {"grey1.png", false, 0, 4, 3, Grey1},
      {"grey2.png", false, 0, 4, 3, Grey2},
      {"grey4.png", false, 0, 4, 3, Grey4},
      {"palette-out-of-range.png", false, 0, 2, 2, OutOfRange},
      {"one-row.png", false, -2, 0, 0, nullptr},
      {"one-column.png", false, -2, 0, 0, nullptr},
      {"missing.png", false, -1, 0, 0, nullptr},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.file);
    VideoBuffer b(2, 2);
    b.SetPixel(1, 1, 0x0BADBEEFu);
    ASSERT_EQ(b.LoadImage(Fixture(c.file), c.strip16), c.result);
    if (c.result != 0) {
      EXPECT_EQ(b.GetWidth(), 2);  // unchanged on failure
      EXPECT_EQ(b.GetPixel(1, 1), 0x0BADBEEFu);
      continue;
    }
    ASSERT_EQ(b.GetWidth(), c.width);
    ASSERT_EQ(b.GetHeight(), c.height);
    // y counts from the top of the file, so row 0 of a picture three high is looked up in buffer
    // row 2.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(b.GetPixel(x, c.height - 1 - y), c.pixel(x, y)) << "file pixel " << x << ", " << y;
  }
}

TEST(VideoBuffer, RefusesFilesThatAreNotPng) {
  const std::string path = Temp("not-a.png");
  WriteBytes(path, {0x89, 'P', 'N', 'G', 1, 2, 3});
  VideoBuffer b;
  EXPECT_EQ(b.LoadImage(path), -1);
  // This file starts out as a valid PNG and breaks off halfway, so the failure comes after the
  // signature; the buffer must still be empty.
  std::vector<uint8_t> truncated = ReadBytes(Fixture("rgb8.png"));
  truncated.resize(truncated.size() / 2);
  WriteBytes(path, truncated);
  EXPECT_EQ(b.LoadImage(path), -1);
  EXPECT_TRUE(b.IsEmpty());
  std::remove(path.c_str());
}

// A picture wider than any surface it could become is refused from its header, before it is
// decoded (an 8,716,308 x 14 RLE8 BMP of 1.1 KB used to be decoded into 488 MB first), and so are
// PNG files whose chunks claim gigabytes.
TEST(VideoBuffer, RefusesHostileFilesFromTheirHeaders) {
  for (const char* name : {"rle8-8716308x14.bmp", "uncompressed-65535x4096.bmp", "text-huge.png", "ztxt-huge.png"}) {
    VideoBuffer b(2, 2);
    EXPECT_LT(b.LoadImage(std::string(FERROW_TEST_DATA) + "/hostile/" + name), 0) << name;
    EXPECT_EQ(b.GetWidth(), 2) << name;
  }
}

TEST(VideoBuffer, LoadsOtherPicturesUprightWithZeroAlpha) {
  VideoBuffer b;
  ASSERT_EQ(b.LoadImage(Fixture("rgb24.bmp")), 0);
  const std::vector<uint8_t> expect = ReadBytes(Fixture("rgb24.bmp.expect.rgba"));
  ASSERT_EQ(b.GetWidth(), 9);
  ASSERT_EQ(b.GetHeight(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      // The expected file holds four bytes per pixel from the top row down. Its fourth byte is not
      // used, since these pixels must have alpha 0.
      const uint8_t* e = &expect[(y * 9 + x) * 4];
      EXPECT_EQ(b.GetPixel(x, 4 - y), uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16);
    }
  EXPECT_EQ(b.LoadImage(Fixture("missing.bmp")), -1);
  EXPECT_EQ(b.LoadImage(Fixture("README.md")), -1);
}

TEST(VideoBuffer, UnfoldOctahedralMapPolesAndEquator) {
  VideoBuffer src(5, 5);
  // Each source pixel gets its own number, so a match identifies the pixel it came from.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, 0xFF000000u | uint32_t(y * 5 + x));
  // Nine columns from -180 to 180 degrees and five rows from pole to pole are both 45 degrees
  // apart, so column 4 is longitude 0 and row 2 the equator.
  VideoBuffer dst(9, 5);
  ASSERT_EQ(src.UnfoldOctahedralMap(dst), 0);
  for (int j = 0; j < 9; ++j) {
    EXPECT_EQ(dst.GetPixel(j, 0), src.GetPixel(2, 0)) << j;  // north pole row
    EXPECT_EQ(dst.GetPixel(j, 4), src.GetPixel(2, 4)) << j;  // south pole row
  }
  EXPECT_EQ(dst.GetPixel(4, 2), src.GetPixel(2, 2));  // equator at longitude 0: the centre
  EXPECT_EQ(dst.GetPixel(0, 2), src.GetPixel(0, 4));  // equator at -180: an edge of the source
  VideoBuffer tiny;
  EXPECT_EQ(src.UnfoldOctahedralMap(tiny), -1);
}

}  // namespace
