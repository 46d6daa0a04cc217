// Files written by Ferrow, read back by GDAL and ImageMagick where they are installed: the same
// values, the north row at the top.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "format_test_support.h"

namespace {

// `command -v` is a shell builtin that looks the name up without running the tool; status 0 means
// it was found.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }
// Returns the raw `std::system` status, which the tests compare with 0. The command reaches the
// shell as it stands, so paths in it must need no quoting.
int RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// GDAL's raw ENVI output as little-endian float32, raster row 0 (the top) first.
std::vector<float> ReadFloats(const std::vector<uint8_t>& b) {
  std::vector<float> v(b.size() / 4);
  for (size_t i = 0; i < v.size(); ++i) {
    // Built by shifts, so the host's byte order does not matter: bytes 00 00 80 3F give
    // 0x3F800000, which is 1.0f.
    const uint32_t u = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 | uint32_t(b[4 * i + 3]) << 24;
    std::memcpy(&v[i], &u, 4);
  }
  return v;
}

class Interop : public FormatTest {
 protected:
  // A texture whose pixels all differ, so any flip or shift shows.
  static void Texture(SurfMap& s, int w, int h) {
    ASSERT_EQ(s.SetSize(w, h), 0);
    // Red and green stay within a byte for the 13 x 5 map used here: at most 12 * 19 + 1 = 229 and
    // 4 * 61 + 3 = 247. From x = 14 or y = 5 on they would spill into the next channel.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.GetTexture()->SetPixel(x, y, uint32_t(x * 19 + 1) | uint32_t(y * 61 + 3) << 8 | uint32_t((x * y * 7) % 256) << 16);
  }
  // Reads the tool's PNG with Ferrow's own reader. A fatal failure here leaves this helper, not
  // the test that called it.
  void ExpectSameTexture(const SurfMap& s, const std::string& png, const std::string& what) {
    SurfMap back;
    ASSERT_EQ(Handler("PNG Texture").Read(back, png, ""), 0) << what;
    ASSERT_EQ(back.GetWidth(), s.GetWidth()) << what;
    ASSERT_EQ(back.GetHeight(), s.GetHeight()) << what;
    // The mask drops the top byte, so three colour bytes are compared.
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x)
        ASSERT_EQ(back.GetTexture()->GetPixel(x, y) & 0xFFFFFF, s.GetTexture()->GetPixel(x, y) & 0xFFFFFF)
            << what << " at " << x << "," << y;
  }
};

TEST_F(Interop, TexturesShowUprightInImageMagickAndGdal) {
  const bool magick = Have("convert"), gdal = Have("gdal_translate");
  if (!magick && !gdal) GTEST_SKIP() << "neither ImageMagick nor GDAL is installed";
  SurfMap s;
  Texture(s, 13, 5);
  struct Case {
    const char* name;
    const char* handler;
    bool gdalReads;
  };
  for (const Case& c : {Case{"t.png", "PNG Texture", true}, Case{"t.bmp", "BMP Texture", true},
                        Case{"t.pcx", "PCX Texture", false}, Case{"t.tga", "Targa Texture", true}}) {
    const std::string path = Temp(c.name);
    ASSERT_EQ(Handler(c.handler).Write(s, path, ""), 0) << c.name;
    if (magick) {
      const std::string out = Temp(std::string("magick-") + c.name + ".png");
      // `PNG24:` with `-depth 8` fixes the output as 8-bit RGB, whatever the tool would choose for
      // this picture.
      ASSERT_EQ(RunTool("convert " + path + " -depth 8 PNG24:" + out), 0) << c.name;
      ExpectSameTexture(s, out, std::string("ImageMagick reading ") + c.name);
    }
    if (gdal && c.gdalReads) {
      const std::string out = Temp(std::string("gdal-") + c.name + ".png");
      ASSERT_EQ(RunTool("gdal_translate -q -b 1 -b 2 -b 3 -of PNG " + path + " " + out), 0) << c.name;
      ExpectSameTexture(s, out, std::string("GDAL reading ") + c.name);
    }
  }
}

TEST_F(Interop, HeightsReadBackByGdalAndImageMagick) {
  const bool magick = Have("convert"), gdal = Have("gdal_translate");
  if (!magick && !gdal) GTEST_SKIP() << "neither ImageMagick nor GDAL is installed";
  SurfMap s;
  Fill(s, 9, 5, [](int x, int y) { return float(x * 1000 + y * 37); });
  // Queued before the write, so that a question raised during it finds its answer.
  host().QueueMessageAnswer(platform::IDYES);
  ASSERT_EQ(Handler("PNG Surface").Write(s, Temp("h.png"), ""), 0);
  SurfMap written;
  // The expected heights are those Ferrow reads from its own file, so scaling done by the writer
  // does not count as a difference.
  ASSERT_EQ(Handler("PNG Surface").Read(written, Temp("h.png"), ""), 0);
  if (magick) {
    ASSERT_EQ(RunTool("convert " + Temp("h.png") + " -depth 16 -endian MSB gray:" + Temp("h.gray")), 0);
    const auto g = Bytes(Temp("h.gray"));
    ASSERT_EQ(g.size(), 9u * 5u * 2u);
    // Samples come top row first while surface row 0 is the south edge: i = 10 is bytes 20 and 21,
    // compared with row 3, column 1.
    for (int i = 0; i < 45; ++i)
      ASSERT_EQ(float((g[2 * i] << 8) | g[2 * i + 1]), written.GetRows()[4 - i / 9][i % 9]) << i;
  }
  if (!gdal) return;
  struct Case {
    const char* name;
    const char* handler;
    // Also a switch: above 0 the loop writes the file and compares with `s`; at 0 the file exists
    // already and its read-back surface is expected.
    double tolerance;
  };
  SurfMap bmp;
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Write(s, Temp("h.bmp"), ""), 0);
  ASSERT_EQ(Handler("8-bit BMP Surface (8-bit)").Read(bmp, Temp("h.bmp"), ""), 0);
  for (const Case& c : {Case{"h.png", "PNG Surface", 0}, Case{"h.bmp", "8-bit BMP Surface (8-bit)", 0},
                        Case{"h.hf2", "HF2 Surface", 0.0101}, Case{"h.hfz", "HFZ Surface", 0.0101}}) {
    if (c.tolerance > 0) {
      ASSERT_EQ(Handler(c.handler).Write(s, Temp(c.name), ""), 0) << c.name;
    }
    const std::string raw = Temp(std::string(c.name) + ".f32");
    ASSERT_EQ(RunTool("gdal_translate -q -of ENVI -ot Float32 " + Temp(c.name) + " " + raw), 0) << c.name;
    const auto v = ReadFloats(Bytes(raw));
    ASSERT_EQ(v.size(), 45u) << c.name;
    // The third character tells the files apart, so names must keep the form `h.` plus extension.
    const SurfMap& expected = c.tolerance > 0 ? s : (c.name[2] == 'p' ? written : bmp);
    const double scale = c.name[2] == 'b' ? 255.0 : 1.0;  // GDAL gives the BMP's bytes
    // The extra 1e-3 leaves room for float rounding where the tolerance is 0.
    for (int i = 0; i < 45; ++i)
      ASSERT_NEAR(double(v[size_t(i)]), expected.GetRows()[4 - i / 9][i % 9] * scale, c.tolerance + 1e-3) << c.name << " " << i;
  }
}

}  // namespace
