/*
 * Checks the lighting engine from the outside: the colours of single pixels, the blending of its
 * sources, copying, and the text block that stores its parameters. Most shading tests build a
 * small map with a light, change parameters, shade into the map's own texture and read pixels
 * back. Expected colours are worked out by hand, or come from a second run that must agree, such
 * as another thread count or the general row path. One test compares the light term with gdaldem
 * when that is installed. Heights changed after construction need a new height range before
 * shading.
 */
#include "shading/light_parms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <omp.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/surf_map.h"
#include "core/tokenizer.h"
#include "generate/frac_noise.h"
#include "generate/random_generator.h"

namespace {

namespace fs = std::filesystem;

// Adds l to each channel as a fraction of full scale, clamps and truncates: a channel of 0 lifted
// by 0.5 gives 127.5 and becomes 127. The channels keep their places in the word.
uint32_t Lift(uint32_t c, double l) {
  auto ch = [l](uint32_t v) { return static_cast<uint32_t>(std::clamp(v / 255.0 + l, 0.0, 1.0) * 255.0); };
  return ch(c & 0xFF) | ch((c >> 8) & 0xFF) << 8 | ch((c >> 16) & 0xFF) << 16;
}

// A map and its light with one constant height. The range is already up to date after
// construction; code that writes other heights must call UpdateMinMax itself.
struct Shaded {
  SurfMap map;
  LightParms light;
  Shaded(int w, int h, float height = 0.0f) {
    map.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) map.GetRows()[y][x] = height;
    map.UpdateMinMax(false);
  }
  // Shades into the texture owned by the map, so a second call overwrites the first result. Both
  // corners are included.
  int Shade(int x0, int y0, int x1, int y1) { return light.Shade(map, *map.GetTexture(), x0, y0, x1, y1); }
  uint32_t Pixel(int x, int y) const { return map.GetTexture()->GetPixel(x, y); }
};

// Uses freshly built parameters and generator on each call, so the surface does not depend on
// earlier tests. Updates the height range at the end, which the altitude colours depend on.
void FillNoise(SurfMap& map, float amplitude) {
  FracParms parms;
  RandomGeneratorFerrow rng;
  FracNoise noise(&parms, &rng);
  noise.Reset();
  for (int y = 0; y < map.GetHeight(); ++y)
    for (int x = 0; x < map.GetWidth(); ++x)
      map.GetRows()[y][x] = static_cast<float>(noise.FBm(x * 0.05, y * 0.05, 0.5) * amplitude);
  map.UpdateMinMax(false);
}

TEST(LightParms, DefaultsOnAFlatSurfaceShowTheLitSea) {
  Shaded s(8, 8);
  ASSERT_EQ(s.Shade(0, 0, 7, 7), 0);
  const uint32_t sea = Lift(SpectrumColor(0.2), 0.6);
  // On flat ground the normal points straight up, so the light term is the sine of the sun's
  // elevation: 0.707 + 0.1 gives about 0.807, and a channel of 200 becomes 161. The cast to float
  // repeats the engine's rounding of the sun vector.
  const double b = std::clamp(double(static_cast<float>(std::sin(45.0 * M_PI / 180.0))) + 0.1, 0.0, 1.0);
  auto lit = [b](uint32_t v) { return static_cast<uint32_t>(v * b); };
  const uint32_t expected = lit(sea & 0xFF) | lit((sea >> 8) & 0xFF) << 8 | lit((sea >> 16) & 0xFF) << 16;
  EXPECT_EQ(s.Pixel(0, 0), expected);
  EXPECT_EQ(s.Pixel(7, 7), expected);
}

TEST(LightParms, SeaAtItsLevelInBothColourFunctions) {
  Shaded s(4, 4, 5.0f);
  s.light.SeaLevel = 5.0;
  s.light.Type = 1;
  s.Shade(0, 0, 3, 3);
  // The texture brightens the sea by twice its lightness, the unlit colour once.
  EXPECT_EQ(s.Pixel(1, 1), Lift(SpectrumColor(0.2), 0.6));
  EXPECT_EQ(s.light.ColorAtHeight(5.0), Lift(SpectrumColor(0.2), 0.3));
  // A height just above the level already counts as land and takes its colour from the other ramp.
  EXPECT_NE(s.light.ColorAtHeight(5.0001), s.light.ColorAtHeight(5.0));
}

TEST(LightParms, UnlitSeaAtTheLowestSeaHeightIsNotBlackNaN) {
  LightParms light;
  // Leaves the sea ramp without any length, so an unguarded depth ratio would be 0/0.
  light.SeaLowest = 0.0;
  EXPECT_EQ(light.ColorAtHeight(0.0), Lift(SpectrumColor(0.2), 0.3)) << "full depth 0 is the top of the ramp";
}

TEST(LightParms, IceShowsThroughTheLatitudeWeightOnly) {
  Shaded s(4, 10, 100.0f);
  // Ten rows over ten degrees, counted from the bottom edge: row 0 lies at 80 and row 2 at 82.
  s.map.SetEdges(0, 10, 90, 80);
  s.light.Type = 1;
  s.light.BlendLatVal = 0.5;
  s.light.BlendAltVal = 0.5;
  // Takes the noise out of the latitude colours, so the result depends on the row's latitude
  // alone.
  s.light.FbmStrength = 0.0;
  s.Shade(0, 0, 3, 9);
  // Half of 255 is 127.5, cut to 0x7F. The altitude weight is also 0.5 but adds nothing where
  // there is ice, or the value would be higher.
  EXPECT_EQ(s.Pixel(0, 2), 0x7F7F7Fu) << "82 degrees: half the ice colour";
  EXPECT_NE(s.Pixel(0, 0), 0x7F7F7Fu) << "80 degrees is below the ice line";
  s.light.BlendLatVal = 0.0;
  s.light.BlendAltVal = 1.0;
  s.Shade(0, 0, 3, 9);
  EXPECT_EQ(s.Pixel(0, 2), s.Pixel(0, 0)) << "no latitude weight, no ice";
}

TEST(LightParms, ThePoleIsIce) {
  Shaded s(4, 2, 100.0f);
  s.map.SetEdges(0, 10, 90, -90);
  s.light.Type = 1;
  s.light.BlendLatVal = 1.0;
  s.light.BlendAltVal = 0.0;
  s.light.FbmStrength = 0.0;
  s.Shade(0, 0, 3, 1);
  EXPECT_EQ(s.Pixel(0, 0), 0xFFFFFFu) << "row 0 lies at -90";
}

TEST(LightParms, BlendWeightsNormalise) {
  LightParms a;
  // With no weight left there is nothing to scale, so normalising falls back to altitude alone.
  a.BlendAltVal = 0;
  a.NormalizeBlendWeights();
  EXPECT_EQ(a.BlendAltVal, 1.0);
  LightParms edited;
  // A negative weight counts by its magnitude: -2 and 2 sum to 4, and each becomes 0.5.
  edited.BlendAltVal = -2;
  edited.BlendLatVal = 2;
  LightParms b;
  b.ApplyEdited(edited, nullptr);
  EXPECT_DOUBLE_EQ(b.BlendAltVal, 0.5);
  EXPECT_DOUBLE_EQ(b.BlendLatVal, 0.5);
}

TEST(LightParms, ACopyCarriesEveryStoredParameterAndShadesAlike) {
  Shaded s(24, 16);
  FillNoise(s.map, 40.0f);
  LightParms& a = s.light;
  a.Ambient = 0.25;
  a.SeaLevel = -3.0;
  a.az = 200.0;
  // Gives the latitude noise a share in the pixels, so that a copy with the wrong noise would show
  // in the comparison.
  a.BlendLatVal = 0.4;
  a.IceColor = 0x102030;
  a.AltColor.Append(0x0000FF);
  a.fracParms.seed = 77;
  // The new seed takes effect in the existing noise only after a reset. Without it the original
  // would shade with its old noise while the copies start from seed 77.
  a.ResetNoise();
  const LightParms copied(a);
  LightParms assigned;
  assigned = a;
  EXPECT_EQ(copied.BlockText(), a.BlockText());
  EXPECT_EQ(assigned.BlockText(), a.BlockText());
  // Each copy has its own latitude noise, started from the copied seed.
  s.Shade(0, 0, 23, 15);
  // Saved as a copy because the second light shades into the same texture, which is cleared in
  // between so that old pixels cannot match by accident.
  const VideoBuffer original(*s.map.GetTexture());
  s.map.GetTexture()->Fill(0);
  assigned.Shade(s.map, *s.map.GetTexture(), 0, 0, 23, 15);
  EXPECT_EQ(0, std::memcmp(original.GetBits(), s.map.GetTexture()->GetBits(), original.GetPixelCount() * 4));
}

// Degenerate numbers reach the colour formulas: heights that are not finite, and a flat surface
// with no vertical scale (its normals have length 0). Every conversion saturates, so the pixels
// are defined, and a zero-length normal lights a sample as flat ground.
TEST(LightParms, NumbersThatAreNotNumbersShadeToDefinedPixels) {
  Shaded flat(8, 8, 5.0f);
  flat.light.Unit = 0;  // the edges span nothing, so the vertical term is 0
  flat.map.SetEdges(0.0, 0.0, 0.0, 0.0);
  flat.light.SeaLevel = 0.0;
  for (int type : {0, 1}) {
    flat.light.Type = type;
    for (double latitude : {0.0, 0.5}) {
      flat.light.BlendLatVal = latitude;
      flat.light.BlendAltVal = 1.0 - latitude;
      ASSERT_EQ(flat.Shade(0, 0, 7, 7), 0);
      // A twin in unit mode, whose vertical term is not 0. Its normals on flat ground point
      // straight up, which is the result the zero-length normals must reproduce.
      Shaded unit(8, 8, 5.0f);
      unit.light.Type = type;
      unit.light.BlendLatVal = latitude;
      unit.light.BlendAltVal = 1.0 - latitude;
      unit.map.SetEdges(0.0, 0.0, 0.0, 0.0);
      ASSERT_EQ(unit.Shade(0, 0, 7, 7), 0);
      EXPECT_EQ(flat.Pixel(3, 3), unit.Pixel(3, 3)) << type << " " << latitude;
    }
  }
  Shaded odd(16, 4);
  const float values[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0.0f, 1.0f, NAN};
  // Each row is shifted by one value, so broken numbers meet both sideways and up and down.
  // Differences such as 3e38 minus -3e38 overflow to infinity.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) odd.map.GetRows()[y][x] = values[(x + y) % 8];
  odd.map.UpdateMinMax(false);
  for (int type : {0, 1})
    for (double ambient : {0.1, double(NAN)}) {
      odd.light.Type = type;
      odd.light.Ambient = ambient;
      odd.light.SeaSatMax = ambient;
      // Only the return value is checked here; the pixel values are not compared.
      EXPECT_EQ(odd.Shade(0, 0, 15, 3), 0);
      odd.light.BlendSlopeVal = 0.5;  // the general rows
      EXPECT_EQ(odd.Shade(0, 0, 15, 3), 0);
      // Back to the altitude-only rows, so that the next pass again covers both paths.
      odd.light.BlendSlopeVal = 0.0;
    }
}

TEST(LightParmsBlock, TwoBlocksInOneFileApplyInTurn) {
  const fs::path p = fs::temp_directory_path() / ("two_blocks_" + std::to_string(::getpid()) + ".lgt");
  std::ofstream(p) << "LightParms\nAmbient 0.2\nSeaLevel 7\nLightParmsEnd\n"
                      "LightParms\nAmbient 0.3\naz 100\nLightParmsEnd\n";
  LightParms l;
  ASSERT_EQ(l.LoadFile(p.string()), 0);
  EXPECT_DOUBLE_EQ(l.Ambient, 0.3);
  // Set only by the first block. It survives because a block changes just the parameters it names
  // and does not restore defaults.
  EXPECT_DOUBLE_EQ(l.SeaLevel, 7.0);
  EXPECT_DOUBLE_EQ(l.az, 100.0);
  fs::remove(p);
  // The file is gone by now, so this covers a failing open.
  EXPECT_EQ(l.LoadFile(p.string()), -1);
}

TEST(LightParmsBlock, SaveToAnUnwritablePlaceFails) {
  LightParms l;
  EXPECT_EQ(l.SaveFile("/nonexistent-folder/x.lgt"), -1);
}

// Writes a light as text, reads it into a fresh one and writes that again. The texts are compared
// and not the numbers, because writing rounds: 0.123456 is stored as 0.12346, and only from then
// on does it stay the same.
void RoundTrip(const char* locale) {
  LightParms a;
  a.Ambient = 0.123456;
  a.Type = 1;
  a.az = 12.5;
  a.IceColor = 0x102030;
  a.SlopeColor.Append(0x445566);
  a.SlopeAngleHigh = 45.25f;
  a.fracParms.seed = 4242;
  // Quotes and spaces inside the name must survive the quoting of the block.
  a.texture.fileName = "some \"quoted\" name.raw";
  a.texture.rowBytes = 333;
  a.texture.west = -12.5;
  const std::string first = a.BlockText();
  Parser::Tokenizer tz;
  tz.OpenText(first);
  LightParms b;
  ASSERT_EQ(b.ReadBlock(tz), 0) << locale;
  EXPECT_EQ(b.BlockText(), first) << locale;
  // Checks the decimal point itself. A writer and a reader that both used a comma would still
  // agree with each other.
  EXPECT_NE(first.find("Ambient        0.12346\n"), std::string::npos);
}

TEST(LightParmsBlock, WriteReadWriteIsByteIdentical) { RoundTrip("C"); }

TEST(LightParmsBlock, WriteReadWriteIsByteIdenticalUnderACommaLocale) {
  // Copied into a string because the buffer returned by setlocale may be overwritten by the next
  // call.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  RoundTrip("de_DE.UTF-8");
  // Reached even when RoundTrip stops early, since a failed ASSERT there leaves only that
  // function.
  std::setlocale(LC_ALL, old.c_str());
}

TEST(LightParmsBlock, ASeedReadFromAFileReachesTheNoise) {
  Shaded fresh(16, 16, 100.0f), loaded(16, 16, 100.0f);
  LightParms other;
  other.fracParms.seed = 999;
  for (FracParms* f : {&other.fracParms, &fresh.light.fracParms}) {
    // Both noises get the same type and window, so the seed is the difference the block has to
    // carry over.
    f->type = kFracFBm;
    f->left = 0.3, f->right = 3.7, f->bottom = 0.2, f->top = 2.9, f->positionZ = 0.45;
  }
  Parser::Tokenizer tz;
  tz.OpenText(other.BlockText());
  // No ResetNoise follows, so reading the block must itself bring the new seed into the noise.
  loaded.light.ReadBlock(tz);
  for (Shaded* s : {&fresh, &loaded}) {
    s->light.Type = 1;
    s->light.BlendLatVal = 1.0;
    s->light.BlendAltVal = 0.0;
    s->light.FbmStrength = 0.5;
    s->Shade(0, 0, 15, 15);
  }
  bool differs = false;
  for (int x = 0; x < 16; ++x) differs |= fresh.Pixel(x, 8) != loaded.Pixel(x, 8);
  EXPECT_TRUE(differs);
}

TEST(LightParms, ARectangleOutsideIsClampedToTheBorder) {
  Shaded s(6, 6, 10.0f);
  s.map.GetTexture()->Fill(0x010203);
  // Columns -50 to -10 and rows -40 to -5 all clamp to 0, leaving exactly one shaded sample. The
  // later call does the same at 5,5 with its corners swapped.
  s.Shade(-50, -40, -10, -5);
  EXPECT_NE(s.Pixel(0, 0), 0x010203u);
  EXPECT_EQ(s.Pixel(1, 0), 0x010203u);
  EXPECT_EQ(s.Pixel(0, 1), 0x010203u);
  s.Shade(100, 100, 90, 90);
  EXPECT_NE(s.Pixel(5, 5), 0x010203u);
}

// Every source switched on, and the plain default that takes the quick row path.
void Configure(LightParms& l, bool everything) {
  if (!everything) return;
  l.BlendLatVal = 0.3;
  l.BlendSlopeVal = 0.2;
  l.BlendFacingVal = 0.2;
  l.SlopeColor.SetSpectrumRamp(0, 1, 8);
  l.NorthColor.SetSpectrumRamp(0.2, 0.8, 5);
  l.SouthColor.SetSpectrumRamp(0.8, 0.2, 5);
}

TEST(LightParms, ParallelEqualsSerial) {
  for (bool everything : {false, true}) {
    Shaded s(97, 61);
    s.map.SetEdges(-30, 30, 40, -40);
    FillNoise(s.map, 800.0f);
    Configure(s.light, everything);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    s.Shade(0, 0, 96, 60);
    VideoBuffer serial(*s.map.GetTexture());
    s.map.GetTexture()->Fill(0);
    omp_set_num_threads(8);
    s.Shade(0, 0, 96, 60);
    // Restored before the check, so a failure does not leave eight threads behind.
    omp_set_num_threads(threads);
    EXPECT_EQ(0, std::memcmp(serial.GetBits(), s.map.GetTexture()->GetBits(), serial.GetPixelCount() * 4))
        << "everything " << everything;
  }
}

TEST(LightParms, TheQuickRowPathMatchesTheGeneralOne) {
  for (int type : {0, 1}) {
    Shaded s(50, 40);
    FillNoise(s.map, 1200.0f);
    s.light.Type = type;
    // Opacity and floating sea are set because both row paths have to apply them in the same way.
    s.light.LandOpacity = 0.25;
    s.light.SeaFloat = 1;
    s.Shade(0, 0, 49, 39);
    VideoBuffer quick(*s.map.GetTexture());
    // A regional sea level far from the surface changes nothing but takes the general path.
    s.light.California = 1;
    s.Shade(0, 0, 49, 39);
    EXPECT_EQ(0, std::memcmp(quick.GetBits(), s.map.GetTexture()->GetBits(), quick.GetPixelCount() * 4)) << type;
  }
}

// gdaldem's Zevenbergen-Thorne hillshade of a tilted plane against the Lambert term. The engine's
// central difference spans two samples against a z term of one, so gdaldem's z factor is twice
// our height scale over the z term; gdaldem stores the north row first.
TEST(LightParms, LitTermAgreesWithGdaldemOnATiltedPlane) {
  if (std::system("command -v gdaldem > /dev/null 2>&1 && command -v gdal_translate > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "gdaldem is not installed";
  const int n = 16;
  Shaded s(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) s.map.GetRows()[y][x] = 3.0f * x - 2.0f * y + 100.0f;
  s.map.UpdateMinMax(false);
  // LambertAt takes no map, so the light has to be prepared for this one first.
  s.light.Prepare(s.map);
  float lo, hi;
  s.map.GetMinMax(lo, hi);
  const double scale = 1.0 / std::max(std::fabs(lo), std::fabs(hi));
  // The plane runs from 70 to 145, so the factor is 2 / (145 * 0.1), about 0.138. Its slope of 3
  // per column becomes 0.414, the same as the engine's 6/145 over 0.1.
  const double zfactor = 2.0 * scale / 0.1;

  const fs::path dir = fs::temp_directory_path() / ("gdaldem_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    // The inner scope closes the stream, so the heights are on disk before the command reads them.
    std::ofstream raw(dir / "plane.f32", std::ios::binary);
    for (int y = n - 1; y >= 0; --y) raw.write(reinterpret_cast<const char*>(s.map.GetRows()[y]), n * 4);
    std::ofstream(dir / "plane.hdr") << "ENVI\nsamples = " << n << "\nlines = " << n
                                     << "\nbands = 1\nheader offset = 0\ndata type = 4\ninterleave = bsq\nbyte order = 0\n";
  }
  const std::string d = dir.string();
  // The corners give the raster a spacing of one unit per sample. No sun position is passed, so
  // the comparison depends on the light's defaults matching gdaldem's, azimuth 315 and altitude
  // 45.
  const std::string cmd = "cd " + d + " && gdal_translate -q -of GTiff -a_ullr 0 " + std::to_string(n) + " " + std::to_string(n) + " 0 plane.f32 plane.tif && gdaldem hillshade -q -alg ZevenbergenThorne -z " +
                          std::to_string(zfactor) + " plane.tif hs.tif && gdal_translate -q -of ENVI hs.tif hs.raw";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "hs.raw", std::ios::binary);
  std::vector<unsigned char> shade(n * n);
  in.read(reinterpret_cast<char*>(shade.data()), n * n);
  ASSERT_TRUE(in);
  // Stays clear of the border, where the engine clamps its neighbours and gdaldem has no full
  // window.
  for (int y = 2; y < n - 2; ++y)
    for (int x = 2; x < n - 2; ++x) {
      // gdaldem stores light from 0 to 1 as 1 to 255. The tolerance of just over one step allows
      // for its rounding to whole numbers.
      const double ours = 1.0 + 254.0 * s.light.LambertAt(x, y);
      EXPECT_NEAR(ours, shade[(n - 1 - y) * n + x], 1.01) << x << "," << y;
    }
  fs::remove_all(dir);
}

}  // namespace
