// PNG, BMP, PCX, Targa and picture handlers: fixtures made by other tools, round trips, and
// the cases the formats define.
#include <cmath>
#include <functional>

#include "core/video_buffer.h"
#include "fileio/bmp_formats.h"
#include "fileio/height_grid.h"
#include "fileio/image_formats.h"
#include "fileio/pcx_format.h"
#include "fileio/png_formats.h"
#include "fileio/tga_formats.h"
#include "format_test_support.h"

namespace {

using namespace FileOperations;

// Size of the shared fixture pictures. The odd width matters: a row of 7 bytes is padded to 8 in a
// BMP, so a reader that forgets the padding shifts the rows.
constexpr int kW = 7, kH = 5;

// The results are compared for exact equality with the readers' output, so the weights and the
// order of the float operations matter here, not just the value to a few places.
float Lum(const uint8_t* p) { return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]; }
// Red goes in the low byte, as the texture's pixels have it: the bytes 1, 2, 3 become 0x030201.
uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }

// ---- PNG ------------------------------------------------------------------------------------

TEST_F(FormatTest, PngSurfaceReadsImageMagickFilesNorthRowFirst) {
  // The .gray, .rgb and .rgba files are bare samples without a header, top row first, and serve as
  // the reference for the encoded pictures.
  const auto grey = Bytes(Data("png/grey.gray"));
  const auto grey16 = Bytes(Data("png/grey16.gray"));
  const auto rgb = Bytes(Data("png/colour.rgb"));
  const auto rgba = Bytes(Data("png/colour.rgba"));
  struct Case {
    const char* file;
    std::function<float(int)> expected;  // by sample index in the source, top row first
  };
  // The 16-bit reference has its high byte first. Grey values are kept as they are, colours become
  // luminance, and a picture with alpha has its luminance multiplied by alpha / 255, so a
  // transparent pixel gives height 0.
  const Case cases[] = {
      {"png/grey8.png", [&](int i) { return float(grey[i]); }},
      {"png/grey16.png", [&](int i) { return float((grey16[2 * i] << 8) | grey16[2 * i + 1]); }},
      {"png/palette8.png", [&](int i) { return Lum(&rgb[3 * i]); }},
      {"png/rgba8.png", [&](int i) { return Lum(&rgba[4 * i]) * float(rgba[4 * i + 3]) * 0.003921569f; }},
  };
  for (const Case& c : cases) {
    SurfMap s;
    ASSERT_EQ(Handler("PNG Surface").Read(s, Data(c.file), ""), 0) << c.file;
    ASSERT_EQ(s.GetWidth(), kW);
    ASSERT_EQ(s.GetHeight(), kH);
    // The source counts from the north and the surface's rows from the south, so sample 0 lands in
    // row 4 and sample 34 in row 0.
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_EQ(s.GetRows()[kH - 1 - i / kW][i % kW], c.expected(i)) << c.file << " sample " << i;
  }
}

TEST_F(FormatTest, PngSurfaceWritesNormalisedGreyAndReadsItBack) {
  for (int bits : {8, 16}) {
    SurfMap s;
    // The minimum -50 is at (0, 0) and the maximum 159 at (8, 3), a range of 209 that 8 or 16 bits
    // have to cover.
    Fill(s, 9, 4, [](int x, int y) { return -50.0f + 25.0f * x + 3.0f * y; });
    const std::string path = Temp("h.png");
    // The writer asks for the bit depth in a message box, so the answer has to be queued before
    // the call: Yes for 16 bits, No for 8.
    host().QueueMessageAnswer(bits == 16 ? platform::IDYES : platform::IDNO);
    ASSERT_EQ(Handler("PNG Surface").Write(s, path, ""), 0);
    EXPECT_EQ(host().Messages().back().text, "Output as 16-bit values?\n(No will output 8-bit)");
    SurfMap back;
    ASSERT_EQ(Handler("PNG Surface").Read(back, path, ""), 0);
    float lo, hi;
    s.GetMinMax(lo, hi);
    const double top = bits == 16 ? 65535.0 : 255.0;
    // The scale uses 256 and not 255 steps, and the tiny addend keeps a flat surface from dividing
    // by zero. For 8 bits, sample (1, 0) lies 25 above the minimum and gives 25 * 256 / 209 =
    // 30.6, stored as 30.
    const double scale = std::pow(2.0, bits) / (double(hi) - lo + 1e-10);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 9; ++x) {
        // The maximum comes out just under 256 and is capped at 255. The conversion then cuts off
        // the fraction and does not round.
        const double v = std::min(top, (double(s.GetRows()[y][x]) - lo) * scale);
        ASSERT_EQ(back.GetRows()[y][x], float(uint32_t(v))) << bits << " " << x << "," << y;
      }
    EXPECT_EQ(back.GetRows()[0][0], 0.0f);
    EXPECT_EQ(back.GetRows()[3][8], float(top)) << "the maximum saturates";
  }
}

TEST_F(FormatTest, PngSurfaceWriteCancelledOrFlat) {
  SurfMap s;
  Fill(s, 3, 3, [](int, int) { return 7.0f; });
  host().QueueMessageAnswer(platform::IDCANCEL);
  // A cancel returns -1 before a file is created.
  EXPECT_EQ(Handler("PNG Surface").Write(s, Temp("c.png"), ""), -1);
  EXPECT_FALSE(std::filesystem::exists(Temp("c.png")));
  host().QueueMessageAnswer(platform::IDYES);
  ASSERT_EQ(Handler("PNG Surface").Write(s, Temp("f.png"), ""), 0);
  SurfMap back;
  ASSERT_EQ(Handler("PNG Surface").Read(back, Temp("f.png"), ""), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.GetRows()[y][x], 0.0f);
}

TEST_F(FormatTest, PngTextureReadsFixturesAndRoundTrips) {
  const auto rgb = Bytes(Data("png/colour.rgb"));
  const auto grey16 = Bytes(Data("png/grey16.gray"));
  struct Case {
    const char* file;
    std::function<uint32_t(int)> expected;
  };
  const Case cases[] = {
      {"png/palette8.png", [&](int i) { return Rgb(&rgb[3 * i]); }},
      {"png/rgba8.png", [&](int i) { return Rgb(&Bytes(Data("png/colour.rgba"))[4 * i]); }},
      // 16-bit images arrive reduced to 8 bits.
      {"png/grey16.png", [&](int i) { return uint32_t(grey16[2 * i]) * 0x010101u; }},
  };
  // The top byte of a pixel is masked off before comparing, so the checks cover the three colour
  // channels and leave alpha out. A grey 16-bit sample keeps its high byte, repeated in each
  // channel: 0x12 gives 0x121212.
  for (const Case& c : cases) {
    SurfMap s;
    ASSERT_EQ(Handler("PNG Texture").Read(s, Data(c.file), ""), 0) << c.file;
    ASSERT_EQ(s.GetTexture()->GetWidth(), kW);
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_EQ(s.GetTexture()->GetPixel(i % kW, kH - 1 - i / kW) & 0xFFFFFF, c.expected(i)) << c.file << " " << i;
  }
  // The palette picture goes in and comes back through the writer. The comparison is between the
  // two textures, so it holds whatever kind of PNG the writer chooses.
  SurfMap s;
  ASSERT_EQ(Handler("PNG Texture").Read(s, Data("png/palette8.png"), ""), 0);
  ASSERT_EQ(Handler("PNG Texture").Write(s, Temp("t.png"), ""), 0);
  SurfMap back;
  ASSERT_EQ(Handler("PNG Texture").Read(back, Temp("t.png"), ""), 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(back.GetTexture()->GetPixel(x, y) & 0xFFFFFF, s.GetTexture()->GetPixel(x, y) & 0xFFFFFF);
}

// ---- pictures through the loader -------------------------------------------------------------

TEST_F(FormatTest, GrayImageTakesLuminanceAndHandsPngToThePngReader) {
  const auto rgb = Bytes(Data("png/colour.rgb"));
  SurfMap s;
  ASSERT_EQ(Handler("Grayscale Image Surface").Read(s, Data("bmp/rgb24.bmp"), ""), 0);
  ASSERT_EQ(s.GetWidth(), kW);
  // The BMP and the .rgb reference hold the same picture. Its heights are plain luminance from 0
  // to 255, without the division by 255 that the 8-bit BMP surface reader makes.
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(s.GetRows()[kH - 1 - i / kW][i % kW], Lum(&rgb[3 * i])) << i;
  // A 16-bit PNG under an upper-case name keeps its 16 bits: the PNG Surface reader took it.
  std::filesystem::copy_file(Data("png/grey16.png"), Temp("G.PNG"));
  // The surface is read into again, so the height range checked below has to come from the new
  // picture.
  ASSERT_EQ(Handler("Grayscale Image Surface").Read(s, Temp("G.PNG"), ""), 0);
  float lo, hi;
  s.GetMinMax(lo, hi);
  // The luminance weights add up to 1, so 8-bit channels cannot give more than 255. A larger
  // height shows that the full 16-bit samples arrived.
  EXPECT_GT(hi, 255.0f);
}

TEST_F(FormatTest, ColourTexturesFromPicturesResetHeightsOnlyForANewSize) {
  const auto rgb = Bytes(Data("png/colour.rgb"));
  // Both handlers go through the same steps, and both take a BMP as well as a PNG here, so "BMP
  // Texture" does not insist on its own format when reading.
  for (const char* handler : {"Color Image Texture", "BMP Texture"}) {
    SurfMap s;
    // The heights are set to 5 before the read, so that a reset to 0 can be told from heights left
    // alone.
    Fill(s, kW, kH, [](int, int) { return 5.0f; });
    ASSERT_EQ(Handler(handler).Read(s, Data("bmp/rgb24.bmp"), ""), 0);
    EXPECT_EQ(s.GetRows()[2][3], 5.0f) << "same size: heights stay";
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_EQ(s.GetTexture()->GetPixel(i % kW, kH - 1 - i / kW) & 0xFFFFFF, Rgb(&rgb[3 * i])) << handler;
    SurfMap other;
    // At 9 x 9 the surface has to be resized to 7 x 5. The old heights no longer belong to the new
    // samples and are cleared.
    Fill(other, 9, 9, [](int, int) { return 5.0f; });
    ASSERT_EQ(Handler(handler).Read(other, Data("png/palette8.png"), ""), 0);
    EXPECT_EQ(other.GetWidth(), kW);
    EXPECT_EQ(other.GetRows()[2][3], 0.0f) << "new size: heights 0";
  }
}

TEST_F(FormatTest, BmpTextureWritesBmpOrPngByName) {
  SurfMap s;
  ASSERT_EQ(Handler("BMP Texture").Read(s, Data("bmp/rgb24.bmp"), ""), 0);
  ASSERT_EQ(Handler("BMP Texture").Write(s, Temp("t.bmp"), ""), 0);
  ASSERT_EQ(Handler("BMP Texture").Write(s, Temp("t.png"), ""), 0);
  // A BMP starts with "BM", and a PNG has "PNG" from its second byte on. The check reads the
  // content, since the name alone would not show which writer ran.
  EXPECT_EQ(Bytes(Temp("t.bmp"))[0], 'B');
  EXPECT_EQ(Bytes(Temp("t.png"))[1], 'P');
  // One reader takes both files back, and both formats are lossless, so the colours must match
  // exactly.
  for (const char* name : {"t.bmp", "t.png"}) {
    SurfMap back;
    ASSERT_EQ(Handler("BMP Texture").Read(back, Temp(name), ""), 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(back.GetTexture()->GetPixel(x, y) & 0xFFFFFF, s.GetTexture()->GetPixel(x, y) & 0xFFFFFF) << name;
  }
}

// ---- 8-bit BMP surface -----------------------------------------------------------------------

TEST_F(FormatTest, BmpSurfaceReadsGdalFileBottomRowFirst) {
  const auto grey = Bytes(Data("png/grey.gray"));
  SurfMap s;
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Read(s, Data("bmp/grey8.bmp"), ""), 0);
  ASSERT_EQ(s.GetWidth(), kW);
  // This reader scales its bytes to 0 to 1, so a grey of 255 becomes height 1.
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(s.GetRows()[kH - 1 - i / kW][i % kW], float(grey[i]) / 255.0f) << i;
}

TEST_F(FormatTest, BmpSurfaceRoundTripSkipsPadding) {
  SurfMap s;
  // The 42 heights are all different, from 0 to 6 * 6 + 5 = 41, so a shifted or swapped sample
  // cannot pass unnoticed.
  Fill(s, 7, 6, [](int x, int y) { return float(x * 6 + y); });
  const std::string path = Temp("s.bmp");
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Write(s, path, ""), 0);
  // The 1078 bytes are the 14-byte file header, the 40-byte info header and a palette of 256
  // entries of 4 bytes. Each of the 6 rows has 7 samples and one byte of padding.
  EXPECT_EQ(std::filesystem::file_size(path), 1078u + 8u * 6u);
  SurfMap back;
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Read(back, path, ""), 0);
  // Stretches the range 0 to 41 over 0 to 255. Sample (1, 0) has height 6, gives 37.3, is stored
  // as 37 and reads back as 37 / 255, so the original heights are not restored.
  const float c = 255.0f / 41.0f;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(back.GetRows()[y][x], float(int(float(x * 6 + y) * c) & 0xFF) / 255.0f) << x << "," << y;
  // A flat surface writes 0 everywhere.
  Fill(s, 5, 5, [](int, int) { return 3.0f; });
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Write(s, path, ""), 0);
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Read(back, path, ""), 0);
  EXPECT_EQ(back.GetRows()[4][4], 0.0f);
}

TEST_F(FormatTest, BmpSurfaceSizeLimits) {
  struct Case {
    int32_t width, height;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {5, 5, 0, nullptr},
      {4, 5, -5, "File width or height too small (minimum 4 pixels)"},
      {5, -5, -5, "File width or height too small (minimum 4 pixels)"},
      {100001, 5, -5, "File width or height too large (maximum 100000 pixels)"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = Bytes(Data("bmp/grey8.bmp"));
    // Patches the header's width at bytes 18 to 21 and its height at 22 to 25, lowest byte first.
    // A height of -5 goes in as its two's complement bits.
    for (int k = 0; k < 4; ++k) {
      f[18 + k] = uint8_t(uint32_t(c.width) >> (8 * k));
      f[22 + k] = uint8_t(uint32_t(c.height) >> (8 * k));
    }
    // There is pixel data for 5 rows of 8 bytes, which suits the 5 x 5 case. For the width of
    // 100001 the file is far too short, yet the size message is the one expected.
    f.resize(1078 + 8 * 5, 0);
    SurfMap s;
    const size_t before = host().Messages().size();
    // Clears a reason left by an earlier read. The reader is called directly below, without the
    // file road that would collect the reason.
    SetReadProblem({});
    EXPECT_EQ(ReadBmpSurface(s, f.data(), f.size(), "x.bmp"), c.result) << c.width << "x" << c.height;
    // The reader gives its reason to the file road, which shows one message with it.
    EXPECT_EQ(host().Messages().size(), before);
    // Taking the problem also covers the good case, where no reason may be set.
    EXPECT_EQ(TakeReadProblem(), c.message ? c.message : "");
  }
}

// ---- PCX -------------------------------------------------------------------------------------

TEST_F(FormatTest, PcxReadsImageMagickFilesFirstScanlineNorth) {
  const auto rgb = Bytes(Data("png/colour.rgb"));
  // One file has a palette and one plane, the other three planes of 8 bits. Both show the same
  // picture, so one reference serves for them.
  for (const char* file : {"pcx/palette8.pcx", "pcx/rgb24.pcx"}) {
    SurfMap s;
    ASSERT_EQ(Handler("PCX Texture").Read(s, Data(file), ""), 0) << file;
    ASSERT_EQ(s.GetWidth(), kW);
    ASSERT_EQ(s.GetHeight(), kH);
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_EQ(s.GetTexture()->GetPixel(i % kW, kH - 1 - i / kW) & 0xFFFFFF, Rgb(&rgb[3 * i])) << file << " " << i;
  }
}

TEST_F(FormatTest, PcxWriteReadRoundTripIsExact) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(13, 4), 0);
  // The first 8 pixels are a run of 0xC8, a byte with both top bits set that PCX cannot store as a
  // plain value. The rest change from pixel to pixel, so both runs and single bytes take part in
  // the round trip.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 13; ++x) s.GetTexture()->SetPixel(x, y, x < 8 ? 0xC8C8C8u : uint32_t(x * 20 + y * 0x10300));
  const std::string path = Temp("t.pcx");
  ASSERT_EQ(Handler("PCX Texture").Write(s, path, ""), 0);
  const auto bytes = Bytes(path);
  ASSERT_GE(bytes.size(), 128u);
  // Byte 65 is the number of planes. Bytes 8 and 9 hold the last column, 13 - 1 = 12, and bytes 66
  // and 67 the bytes per line of one plane, 13. The 16-bit values have their low byte first.
  EXPECT_EQ(bytes[65], 3);
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), 12);
  EXPECT_EQ(bytes[66] | (bytes[67] << 8), 13);
  SurfMap back;
  ASSERT_EQ(Handler("PCX Texture").Read(back, path, ""), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(back.GetTexture()->GetPixel(x, y) & 0xFFFFFF, s.GetTexture()->GetPixel(x, y) & 0xFFFFFF);
}

// A byte with both top bits set is a count in its low six bits, followed by the value to repeat. A
// run can therefore be at most 63 long, and a single value of 0xC0 or more needs a count of 1
// before it.
TEST_F(FormatTest, PcxRunLengthCoding) {
  struct Case {
    std::vector<uint8_t> line;
    std::vector<uint8_t> encoded;
  };
  // The 64 sevens give a full run of 63 and a plain 7, while the 64th 200 must be written as 0xC1,
  // 200. In the last case 5 stands as it is, 0xC0 gets its count of 1, and the two nines become
  // 0xC2, 9.
  const Case cases[] = {
      {std::vector<uint8_t>(63, 7), {0xFF, 7}},
      {std::vector<uint8_t>(64, 7), {0xFF, 7, 7}},
      {std::vector<uint8_t>(64, 200), {0xFF, 200, 0xC1, 200}},
      {{5, 0xC0, 9, 9}, {5, 0xC1, 0xC0, 0xC2, 9}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(EncodePCXLine(out, c.line.data(), c.line.size()), 0);
    EXPECT_EQ(out, c.encoded);
  }
}

TEST_F(FormatTest, PcxWithoutPaletteMarkerReadsGreyRamp) {
  // 2 x 2, 1 plane, indices 10, 20 / 30, 40 and no palette.
  std::vector<uint8_t> f(128, 0);
  // Bytes 8 and 10 are the last column and row, both 1 for a 2 x 2 picture. Byte 65 gives one
  // plane and byte 66 two bytes per line, so there is no padding.
  f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 1, f[10] = 1, f[65] = 1, f[66] = 2;
  // These values are below 0xC0 and so decode as themselves, without counts.
  for (uint8_t b : {10, 20, 30, 40}) f.push_back(b);
  SurfMap s;
  uint8_t palette[768];
  ASSERT_EQ(ReadPCX256(s, f.data(), f.size(), "x.pcx", palette), 0);
  // Without a palette an index is its own grey: 10 gives 0x0A0A0A. The last value, 40, belongs to
  // the second scanline, which is the south row.
  EXPECT_EQ(s.GetTexture()->GetPixel(0, 1), 10u * 0x010101u) << "first scanline north";
  EXPECT_EQ(s.GetTexture()->GetPixel(1, 0), 40u * 0x010101u);
}

// ---- Targa, PGM, raw RGB ---------------------------------------------------------------------

TEST_F(FormatTest, TargaWritesNorthRowFirstWithTopLeftOrigin) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(3, 2), 0);
  s.GetTexture()->SetPixel(0, 1, 0x030201);  // north-west: R 1, G 2, B 3
  s.GetTexture()->SetPixel(2, 0, 0x060504);  // south-east
  const std::string path = Temp("t.tga");
  ASSERT_EQ(Handler("Targa Texture").Write(s, path, ""), 0);
  const auto b = Bytes(path);
  // The header takes 18 bytes, and 3 x 2 pixels of 3 bytes take another 18, without padding
  // between rows.
  ASSERT_EQ(b.size(), 18u + 18u);
  // Type 2 is uncompressed true colour. Bytes 12 and 14 are the low bytes of width and height, and
  // byte 16 the bits per pixel.
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[12], 3);
  EXPECT_EQ(b[14], 2);
  EXPECT_EQ(b[16], 24);
  EXPECT_EQ(b[17], 0x20) << "origin top left";
  // Pixels are stored blue first, so red 1, green 2, blue 3 becomes 3, 2, 1. The north-west pixel
  // opens the data at byte 18, and the south-east one closes it at byte 33.
  EXPECT_EQ((std::vector<uint8_t>{b[18], b[19], b[20]}), (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ((std::vector<uint8_t>{b[33], b[34], b[35]}), (std::vector<uint8_t>{6, 5, 4}));
}

TEST_F(FormatTest, PgmWritesNormalisedTextRowsSouthFirst) {
  SurfMap s;
  Fill(s, 3, 2, [](int x, int y) { return 0.25f * float(x + 3 * y); });  // range 1.25, under 2
  ASSERT_EQ(FileIOPGM().Write(s, Temp("h.pgm"), ""), 0);
  const auto b = Bytes(Temp("h.pgm"));
  // The heights are spread over 0 to 65535: the second is 0.25 of a range of 1.25, a fifth, or
  // 13107. The south row comes first, so the values rise through the text.
  EXPECT_EQ(std::string(b.begin(), b.end()), "P2 3 2 65535\n 0 13107 26214 39321 52428 65535");
  Fill(s, 2, 2, [](int, int) { return 4.0f; });
  ASSERT_EQ(FileIOPGM().Write(s, Temp("f.pgm"), ""), 0);
  const auto f = Bytes(Temp("f.pgm"));
  EXPECT_EQ(std::string(f.begin(), f.end()), "P2 2 2 65535\n 0 0 0 0");
}

TEST_F(FormatTest, RawRgbHonoursItsOptions) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(3, 2), 0);
  s.GetTexture()->SetPixel(0, 0, 0x030201);
  s.GetTexture()->SetPixel(0, 1, 0x060504);
  // The options are shared between exports and persist after one, so the test sets them to the
  // defaults here and again at its end.
  RawRGBSettings() = RawRGBOptions{};
  host().QueueDialog(platform::DialogAnswer(RawFileDlg::kTemplateId)
                         .Set("Repeat 1 pixel border for OpenGL", "1")
                         .Set("Flip Vertically", "1")
                         .Set("Use .tex extension", "1"));
  // The write fails, but the options accepted in its dialog are kept. The next dialog is accepted
  // unchanged and still uses the border, the flip and the .tex extension.
  ASSERT_EQ(FileIORawRGB().Write(s, Temp("a.b/t.raw"), ""), -2) << "no such folder";
  std::filesystem::create_directories(Temp("a.b"));
  host().QueueDialog(platform::DialogAnswer(RawFileDlg::kTemplateId));
  // The folder's name has a dot and the file's has none. The extension must be added to the file
  // name, giving "a.b/t.tex", and not replace what follows the folder's dot.
  ASSERT_EQ(FileIORawRGB().Write(s, Temp("a.b/t"), ""), 0);
  const auto b = Bytes(Temp("a.b/t.tex"));
  // The border adds one pixel on each side, so 3 x 2 becomes 5 x 4, with 3 bytes for each pixel.
  ASSERT_EQ(b.size(), 5u * 4u * 3u);
  // Flipped: the north row comes first; the border repeats it and its first pixel.
  EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 6)), (std::vector<uint8_t>{4, 5, 6, 4, 5, 6}));
  // The last row of 15 bytes is the border below the south row. It starts with the border pixel
  // and the first real one, both 1, 2, 3, in red, green, blue order.
  EXPECT_EQ((std::vector<uint8_t>(b.end() - 15, b.end() - 9)), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
  host().QueueDialog(platform::DialogAnswer(RawFileDlg::kTemplateId, {}, false));
  EXPECT_EQ(FileIORawRGB().Write(s, Temp("c.raw"), ""), -1);
  RawRGBSettings() = RawRGBOptions{};
}

// The size combos open on the options' sizes ("512" for one that is no power of two) and write
// back only when the size is forced to powers of two; Cancel keeps every option.
TEST_F(FormatTest, RawRgbDialogWritesItsSizesBackOnlyWhenForced) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> answers;
    bool ok;
    RawRGBOptions expected;
  };
  // The width 300 is no power of two and the height 64 is one, so the two combos open differently:
  // "512" for the first and its own value for the second.
  const RawRGBOptions start{false, false, false, false, 300, 64};
  // In the second case nobody touches the width, yet it changes from 300 to 512, because forcing
  // writes back what the combo shows. In the first case 1024 is chosen and dropped, while the flip
  // is still taken over.
  const Case cases[] = {
      {"sizes not forced", {{"Width:", "1024"}, {"Flip Vertically", "1"}}, true, {false, false, true, false, 300, 64}},
      {"forced, sizes as opened", {{"Force power of two size", "1"}}, true, {true, false, false, false, 512, 64}},
      {"forced, width chosen", {{"Force power of two size", "1"}, {"Width:", "1024"}}, true, {true, false, false, false, 1024, 64}},
      {"cancelled", {{"Force power of two size", "1"}, {"Width:", "1024"}}, false, start},
  };
  for (const Case& c : cases) {
    // The dialog works on the options it is given by reference, so each case starts from a fresh
    // copy and its changes do not reach the next.
    RawRGBOptions options = start;
    host().QueueDialog(platform::DialogAnswer(RawFileDlg::kTemplateId, c.answers, c.ok));
    RawFileDlg dlg(options);
    EXPECT_EQ(dlg.DoModal(), c.ok ? platform::IDOK : platform::IDCANCEL) << c.name;
    EXPECT_EQ(options.powerOfTwo, c.expected.powerOfTwo) << c.name;
    EXPECT_EQ(options.flip, c.expected.flip) << c.name;
    EXPECT_EQ(options.width, c.expected.width) << c.name;
    EXPECT_EQ(options.height, c.expected.height) << c.name;
  }
}

}  // namespace
