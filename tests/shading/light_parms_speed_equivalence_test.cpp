// The texture of the lighting engine against a plain, sample-by-sample reference implementation,
// byte for byte, over surfaces and settings chosen to reach every branch of the quick row code:
// land and sea, the ramp ends, the border columns and rows, rectangles with ragged ends, heights
// that overflow the normal, degenerate normals and parameters that make the arithmetic NaN.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/surf_map.h"
#include "generate/frac_noise.h"
#include "generate/random_generator.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The engine's constants for one shading, worked out from the parameters the plain way.
struct ReferenceSetup {
  // Indices of the last sample in each direction, where the neighbour lookups of the normal stop.
  int lastCol, lastRow;
  // Ends of the altitude ramp. For ordinary numbers the sea level is at or below low, and low is
  // at or below high.
  double low, high;
  float sun[3];
  // The vertical part of the normal before it is normalised, and the factor that brings height
  // differences to a matching scale.
  float normalZ, xyScale;
};

// Reads the light's settings and the map's kept height range and edges, so it has to run after a
// setting has been applied. The range comes from GetMinMax and not from a fresh scan, which
// matters when heights were edited without an update.
ReferenceSetup ReferencePrepare(const LightParms& l, const SurfMap& map) {
  ReferenceSetup r{};
  float mn, mx;
  map.GetMinMax(mn, mx);
  double left, right, top, bottom;
  map.GetEdges(left, right, top, bottom);
  const int w = map.GetWidth(), h = map.GetHeight();
  r.lastCol = w - 1;
  r.lastRow = h - 1;
  if (l.AbsColor) {
    r.low = std::max(l.SeaLevel, l.AbsMin);
    r.high = std::max(r.low, l.AbsMax);
  } else {
    // The argument order decides what a NaN does: std::max returns its first argument when the
    // comparison is false, so a NaN sea level carries through to both low and high.
    r.low = std::max(l.SeaLevel, double(mn));
    r.high = std::max(r.low, double(mx));
  }
  // Turns a compass bearing, clockwise from north, into an angle counted anticlockwise from east.
  // An azimuth of 90 gives a = 0, so the sun vector points along +x, towards higher columns.
  const double a = (90.0 - l.az) * kPi / 180.0, e = l.el * kPi / 180.0;
  r.sun[0] = static_cast<float>(std::cos(a) * std::cos(e));
  r.sun[1] = static_cast<float>(std::sin(a) * std::cos(e));
  r.sun[2] = static_cast<float>(std::sin(e));
  const double degPerCol = w > 0 ? (right - left) / w : 0.0;
  const double degPerRow = h > 0 ? (top - bottom) / h : 0.0;
  // In unit mode the vertical term is a fixed 0.1; otherwise it is the mean sample spacing in
  // metres. Edges that all coincide make it 0, which together with flat ground gives the
  // zero-length normal handled below.
  double z = l.Unit ? 0.1 : (degPerRow + degPerCol) / 2.0 * LightParms::kMetresPerDegree;
  // A smaller vertical term tilts the normals more: in unit mode an exaggeration of 3 turns 0.1
  // into about 0.033. Zero and negative values leave the term alone.
  if (l.VertExag > 0.0) z /= l.VertExag;
  r.normalZ = static_cast<float>(z);
  r.xyScale = 1.0f;
  // Divides by the largest magnitude, not by the range. The steep ramp runs from -24000 to 132000,
  // so its factor is 1/132000 and an inner column difference of 6000 becomes about 0.045. Nearly
  // flat maps keep a factor of 1.
  if (l.Unit && std::fabs(mx - mn) > 1e-4f) r.xyScale = 1.0f / std::max(std::fabs(mx), std::fabs(mn));
  return r;
}

// One sample of the altitude-only shading, spelt out: the altitude or sea colour, the blend weight,
// then the lighting from the central-difference normal.
uint32_t ReferenceAltitudeSample(const LightParms& l, const ReferenceSetup& r, const SurfMap& map, int col, int row) {
  const float* const* rows = map.GetRows();
  double g = rows[row][col];
  const double s = l.SeaLevel;
  uint32_t alt = 0;
  double o;
  // The comparison is strict, so a sample exactly at sea level is sea. A NaN height or a NaN sea
  // level also makes it false and takes the sea branch.
  if (g > s) {
    // Only the height is shifted, not the ramp ends. On the flat land at 250 with a floating sea
    // level of 100, g becomes 150 while low stays 250, so v is 0; without the shift it would be 1.
    if (l.SeaFloat) g -= s;
    double v;
    // The two end tests keep an empty ramp away from the division. With low and high both 250, a
    // height of 250 is not below low but reaches high, so v is 1 and 0/0 is not computed.
    if (g < r.low) v = 0.0;
    else if (g >= r.high) v = 1.0;
    else v = shading::Clamp01((g - r.low) / (r.high - r.low));
    o = shading::Clamp01(l.LandOpacity);
    // Without a positive weight the land colour stays 0. The sea branch below does its lookup
    // whatever the weight is.
    if (l.BlendAltVal > 0.0) alt = l.AltColor.Lookup(static_cast<float>(v));
  } else {
    // Keeps the divisor away from 0 when the lowest sea equals the sea level. With both at 100, a
    // height of 100 still gives v = 1, and a height of 0 gives a huge negative number that clamps
    // to 0.
    const double span = std::fabs(s - l.SeaLowest) < 1e-10 ? 1e-10 : s - l.SeaLowest;
    // Runs from 0 at the lowest sea to 1 at sea level. With a level of 10000 and a lowest sea of
    // -3000, a height of 3500 gives 1 - 6500/13000 = 0.5.
    const double v = shading::Clamp01(1.0 - (s - g) / span);
    o = shading::Clamp01(l.SeaOpacity);
    const double L = l.SeaSatMin + (l.SeaSatMax - l.SeaSatMin) * v;
    const uint32_t c = l.SeaColor.Lookup(static_cast<float>(v));
    // Adds twice the lightness to each channel as a fraction of full scale, so L = 0.3 moves a
    // channel of 51 from 0.2 to about 0.8. The clamp comes before the scaling back to 255.
    auto lift = [L](uint32_t ch) { return shading::ChannelByte(shading::Clamp01(ch / 255.0 + 2 * L) * 255.0); };
    alt = shading::PackRGB(lift(shading::RedOf(c)), lift(shading::GreenOf(c)), lift(shading::BlueOf(c)));
  }
  // The weight applies to land and sea alike, and each channel is cut to a byte here, before the
  // lighting. Merging this step with the later multiplication by k would round differently and
  // break the byte comparison.
  const uint32_t red = shading::ChannelByte(shading::RedOf(alt) * l.BlendAltVal);
  const uint32_t green = shading::ChannelByte(shading::GreenOf(alt) * l.BlendAltVal);
  const uint32_t blue = shading::ChannelByte(shading::BlueOf(alt) * l.BlendAltVal);
  // Height code ends here, unlit. The texture word has blue in its low byte, then green, then red,
  // and a top byte of 0.
  if (l.Type == 1) return blue | green << 8 | red << 16;
  // At a border the missing neighbour is replaced by the sample itself and the difference is not
  // rescaled. On the steep ramp column 0 therefore sees a step of 3000 where inner columns see
  // 6000.
  const int cl = std::max(col - 1, 0), cr = std::min(col + 1, r.lastCol);
  const int rs = std::max(row - 1, 0), rn = std::min(row + 1, r.lastRow);
  // Left minus right, so ground that rises to the east leans the normal west. The subtraction is
  // done in float before scaling: the largest float minus its negative is already infinite, and
  // the division by len then gives NaN.
  const float x = (rows[row][cl] - rows[row][cr]) * r.xyScale;
  const float y = (rows[rs][col] - rows[rn][col]) * r.xyScale;
  const float z = r.normalZ;
  const float len = std::sqrt(x * x + y * y + z * z);
  // A zero-length normal (no vertical scale on flat ground) points straight up.
  const float d = len == 0.0f ? r.sun[2] : (x / len) * r.sun[0] + (y / len) * r.sun[1] + (z / len) * r.sun[2];
  // Ground facing away from the sun gets ambient light only. With d as the first argument,
  // std::max hands a NaN on to Clamp01 instead of replacing it with 0.
  const double bright = shading::Clamp01(std::max(d, 0.0f) + l.Ambient);
  // Opacity mixes the unlit colour back in: at 1 the lighting vanishes, at 0 it acts in full. With
  // bright 0.5 and opacity 0.4, k is 0.5 * 0.4 + 0.5 = 0.7.
  const double k = shading::Clamp01((1.0 - bright) * o + bright);
  auto byte = [k](uint32_t ch) { return shading::ChannelByte(ch * k); };
  return byte(blue) | byte(green) << 8 | byte(red) << 16;
}

// Any settings: the engine's own per-sample steps in the order that defines a lit or plain row.
uint32_t ReferenceGeneralSample(const LightParms& l, const ReferenceSetup& r, int col, int row) {
  uint32_t c;
  double o;
  // ShadeColor and ComputeNormal receive no map, so the caller must run Prepare on the light
  // first. Because both belong to the engine, this reference checks how a row is put together, not
  // the colour formulas themselves.
  l.ShadeColor(col, row, c, o);
  const uint32_t red = shading::RedOf(c), green = shading::GreenOf(c), blue = shading::BlueOf(c);
  if (l.Type == 1) return blue | green << 8 | red << 16;
  float n[3];
  l.ComputeNormal(col, row, n);
  const float d = n[0] * r.sun[0] + n[1] * r.sun[1] + n[2] * r.sun[2];
  const double b = shading::Clamp01(std::max(d, 0.0f) + l.Ambient);
  const double k = shading::Clamp01((1.0 - b) * o + b);
  auto byte = [k](uint32_t ch) { return shading::ChannelByte(ch * k); };
  return byte(blue) | byte(green) << 8 | byte(red) << 16;
}

using Filler = std::function<float(int x, int y)>;

struct Surface {
  const char* name;
  int width, height;
  // Height of one sample from its column and row; called once per sample while the map is filled.
  Filler height_at;
};

// The noise is built on the first call and shared by every surface that uses it. Its parameters
// and generator are static as well, since the noise is given their addresses and outlives this
// call.
float Fractal(int x, int y) {
  static FracNoise* noise = [] {
    static FracParms parms;
    parms.octaves = 6;
    static RandomGeneratorFerrow rng;
    auto* n = new FracNoise(&parms, &rng);
    n->Reset();
    return n;
  }();
  return static_cast<float>(noise->FBm(x * 0.031, y * 0.027, 0.5) * 1500.0);
}

// A small deterministic hash, so the rough surfaces need no generator state.
uint32_t Hash(int x, int y) {
  // Unsigned arithmetic wraps by definition, so the values are the same on every platform. Hash(0,
  // 0) is 0, which fixes the first sample of each hashed surface: 0 on the rough one, the largest
  // float on the extreme one, NaN on the last.
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

const Surface kSurfaces[] = {
    {"fractal with sea", 203, 67, Fractal},
    {"flat at sea level", 37, 9, [](int, int) { return 0.0f; }},
    {"flat land", 21, 5, [](int, int) { return 250.0f; }},
    {"steep ramp", 45, 13, [](int x, int y) { return 3000.0f * x - 2000.0f * y; }},
    {"rough with the ramp ends", 70, 11,
     [](int x, int y) {
       // The fixed values hit edges that settings below use: 100 is the sea level of the floating
       // sea, and -200 is the low end of the absolute colours. The remaining samples lie between
       // -370 and 370.
       const uint32_t h = Hash(x, y);
       if (h % 7 == 0) return 0.0f;
       if (h % 11 == 0) return 100.0f;
       if (h % 13 == 0) return -200.0f;
       return static_cast<float>(static_cast<int>(h % 2001) - 1000) * 0.37f;
     }},
    {"extreme values", 33, 7,
     [](int x, int y) {
       const uint32_t h = Hash(x, y) % 6;
       const float big = std::numeric_limits<float>::max();
       // Neighbours of opposite extremes overflow their difference, while 1e-40 is below the
       // smallest normal float and tests how denormal numbers are treated.
       const float values[] = {big, -big, 1e-40f, -1e-40f, 3e37f, -7.5f};
       return values[h];
     }},
    {"tiny grid", 2, 2, [](int x, int y) { return 10.0f * x - 4.0f * y; }},
    {"narrow grid", 3, 6, Fractal},
    {"ragged width", 19, 3, [](int x, int y) { return static_cast<float>((x * 37 + y * 11) % 23) * 40.0f - 300.0f; }},
    {"not-a-number and infinite heights", 41, 6,
     [](int x, int y) {
       // About a third of the samples are not finite; the rest stay fractal, so ordinary and
       // broken neighbours meet in the same normal.
       const uint32_t h = Hash(x, y) % 9;
       if (h == 0) return std::numeric_limits<float>::quiet_NaN();
       if (h == 1) return std::numeric_limits<float>::infinity();
       if (h == 2) return -std::numeric_limits<float>::infinity();
       return Fractal(x, y);
     }},
    {"coast", 150, 9, [](int x, int y) { return (Fractal(x, y) + 40.0f * static_cast<float>(x - 75)) * 0.05f; }},
};

struct Setting {
  const char* name;
  // The settings take the quick altitude-only row code; the frozen copy of it must agree too.
  bool altitude_only;
  // Runs after the height range has been taken and before the first shading. It may change the map
  // as well as the light, but heights it edits are not reflected in the range.
  std::function<void(LightParms&, SurfMap&)> apply;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The thread-count test picks entries by position: the first, the third and the last but one.
// Inserting or appending a setting can change which ones it runs.
const Setting kSettings[] = {
    {"defaults", true, [](LightParms&, SurfMap&) {}},
    {"height code", true, [](LightParms& l, SurfMap&) { l.Type = 1; }},
    {"opacities", true, [](LightParms& l, SurfMap&) { l.LandOpacity = 0.4; l.SeaOpacity = 0.8; }},
    {"opacities out of range", true, [](LightParms& l, SurfMap&) { l.LandOpacity = 1.7; l.SeaOpacity = -0.3; }},
    {"full opacity", true, [](LightParms& l, SurfMap&) { l.LandOpacity = 1.0; l.SeaOpacity = 1.0; }},
    {"floating sea", true, [](LightParms& l, SurfMap&) { l.SeaFloat = 1; l.SeaLevel = 100.0; }},
    {"sea level at the lowest sea", true, [](LightParms& l, SurfMap&) { l.SeaLevel = 100.0; l.SeaLowest = 100.0; }},
    {"absolute colours", true, [](LightParms& l, SurfMap&) { l.AbsColor = 1; l.AbsMin = -200.0; l.AbsMax = 700.0; }},
    {"absolute colours, empty range", true,
     [](LightParms& l, SurfMap&) { l.AbsColor = 1; l.AbsMin = 50.0; l.AbsMax = 50.0; }},
    {"metres", true, [](LightParms& l, SurfMap& m) { l.Unit = 0; m.SetEdges(-0.01, 0.02, 0.015, -0.01); }},
    {"metres on a point", true, [](LightParms& l, SurfMap& m) { l.Unit = 0; m.SetEdges(3, 3, 3, 3); }},
    {"exaggerated", true, [](LightParms& l, SurfMap&) { l.VertExag = 3.0; }},
    {"exaggeration off", true, [](LightParms& l, SurfMap&) { l.VertExag = -2.0; }},
    {"low eastern sun", true, [](LightParms& l, SurfMap&) { l.az = 90.0; l.el = 10.0; }},
    {"high southern sun", true, [](LightParms& l, SurfMap&) { l.az = 200.0; l.el = 80.0; }},
    {"sun below", true, [](LightParms& l, SurfMap&) { l.el = -30.0; }},
    {"bright ambient", true, [](LightParms& l, SurfMap&) { l.Ambient = 0.6; }},
    {"ambient past one", true, [](LightParms& l, SurfMap&) { l.Ambient = 2.0; }},
    {"negative ambient", true, [](LightParms& l, SurfMap&) { l.Ambient = -0.5; }},
    {"half weight", true, [](LightParms& l, SurfMap&) { l.BlendAltVal = 0.5; }},
    {"double weight", true, [](LightParms& l, SurfMap&) { l.BlendAltVal = 2.0; }},
    {"zero weight", true, [](LightParms& l, SurfMap&) { l.BlendAltVal = 0.0; }},
    {"negative weight", true, [](LightParms& l, SurfMap&) { l.BlendAltVal = -1.0; }},
    {"sea lightness out of range", true, [](LightParms& l, SurfMap&) { l.SeaSatMin = -0.5; l.SeaSatMax = 1.2; }},
    {"nearest altitude colour", true, [](LightParms& l, SurfMap&) { l.AltColor.Mode = 0; }},
    {"cubic altitude colour", true, [](LightParms& l, SurfMap&) { l.AltColor.Mode = 2; }},
    {"altitude colour with an exponent", true, [](LightParms& l, SurfMap&) { l.AltColor.SetGamma(0.4); }},
    {"empty altitude colours", true, [](LightParms& l, SurfMap&) { l.AltColor.Reset(); }},
    {"one altitude colour", true,
     [](LightParms& l, SurfMap&) {
       // Append adds to the colours already present, so the ramp has to be emptied first to hold
       // exactly one.
       l.AltColor.Reset();
       l.AltColor.Append(0x123456);
     }},
    {"two altitude colours", true,
     [](LightParms& l, SurfMap&) {
       l.AltColor.Reset();
       l.AltColor.Append(0x00FF10);
       l.AltColor.Append(0xFF0080);
     }},
    {"long altitude ramp", true, [](LightParms& l, SurfMap&) { l.AltColor.SetSpectrumRamp(0.0, 1.0, 256); }},
    {"long nearest altitude ramp", true,
     [](LightParms& l, SurfMap&) {
       l.AltColor.SetSpectrumRamp(0.1, 0.9, 40);
       l.AltColor.Mode = 0;
     }},
    {"nearest sea colour", true, [](LightParms& l, SurfMap&) { l.SeaColor.Mode = 0; }},
    {"long sea ramp", true, [](LightParms& l, SurfMap&) { l.SeaColor.SetSpectrumRamp(0.0, 0.5, 9); }},
    {"cubic sea colour", true, [](LightParms& l, SurfMap&) { l.SeaColor.Mode = 3; }},
    {"empty sea colours", true, [](LightParms& l, SurfMap&) { l.SeaColor.Reset(); }},
    {"not-a-number opacity", true, [](LightParms& l, SurfMap&) { l.LandOpacity = kNaN; }},
    {"not-a-number ambient", true, [](LightParms& l, SurfMap&) { l.Ambient = kNaN; }},
    {"not-a-number sea level", true, [](LightParms& l, SurfMap&) { l.SeaLevel = kNaN; }},
    {"infinite sea depth", true, [](LightParms& l, SurfMap&) { l.SeaLowest = -kInf; }},
    {"infinite altitude range", true, [](LightParms& l, SurfMap&) { l.AbsColor = 1; l.AbsMax = kInf; }},
    {"infinite weight", true, [](LightParms& l, SurfMap&) { l.BlendAltVal = kInf; }},
    {"texture weight without a file", true, [](LightParms& l, SurfMap&) { l.BlendTextureVal = 0.5; }},
    {"heights past the kept range", true,
     [](LightParms&, SurfMap& m) {
       // The range is kept from before these changes, as after an edit that did not update it.
       float** rows = m.GetRows();
       rows[0][0] = 5000.0f;
       rows[m.GetHeight() - 1][m.GetWidth() - 1] = -5000.0f;
       // On the 2 by 2 grid this is the same sample as the last corner, which then ends at
       // -4999.5.
       rows[m.GetHeight() / 2][m.GetWidth() / 2] += 0.5f;
     }},
    {"sea only, deep", true, [](LightParms& l, SurfMap&) { l.SeaLevel = 1e4; l.SeaLowest = -3e3; }},
    {"sea ramp upside down", true, [](LightParms& l, SurfMap&) { l.SeaLowest = 400.0; l.SeaSatMax = -0.4; }},
    {"ice everywhere", false, [](LightParms& l, SurfMap&) { l.IceNorth = -1.0; l.IceSouth = -1.0; }},
    {"latitude and ice", false,
     [](LightParms& l, SurfMap& m) {
       m.SetEdges(-20, 20, 89, 40);
       l.BlendLatVal = 0.5;
       l.BlendAltVal = 0.5;
       l.IceNorth = 0.7;
     }},
    {"slope and facing", false,
     [](LightParms& l, SurfMap& m) {
       m.SetEdges(-20, 20, 10, -30);
       l.BlendSlopeVal = 0.3;
       l.BlendFacingVal = 0.3;
       l.SlopeColor.SetSpectrumRamp(0, 1, 8);
       l.NorthColor.SetSpectrumRamp(0.2, 0.8, 5);
       l.SouthColor.SetSpectrumRamp(0.8, 0.2, 5);
     }},
    {"regional sea levels", false,
     [](LightParms& l, SurfMap& m) {
       m.SetEdges(-119, -114, 38, 31);
       l.California = 1;
     }},
};

// Both corners are included, and they may come in either order or lie outside the map.
struct Rect {
  int x0, y0, x1, y1;
};

// The whole map, its interior, a block with swapped corners, a single column and a block reaching
// five samples past each side. On the 2 by 2 grid the interior becomes 1,1..0,0, which sorts back
// to the whole map.
std::vector<Rect> Rectangles(int w, int h) {
  return {{0, 0, w - 1, h - 1},
          {1, 1, w - 2, h - 2},
          {w - 4, h - 1, 3, 0},
          {w / 2, 0, w / 2, h - 1},
          {-5, -5, w + 5, h + 5}};
}

// Fills a map, applies the setting, then shades each rectangle and compares the entire texture
// with the references. Returns an empty string on agreement, otherwise the first difference found,
// so the callers can compare with "".
std::string ShadeAgainstReference(const Surface& surface, const Setting& setting) {
  SurfMap map;
  if (map.SetSize(surface.width, surface.height) != 0) return "cannot size the surface";
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) map.GetRows()[y][x] = surface.height_at(x, y);
  // Must come before the setting is applied: one setting edits heights afterwards and relies on
  // the range being the old one.
  map.UpdateMinMax(false);
  LightParms light;
  setting.apply(light, map);
  VideoBuffer& texture = *map.GetTexture();
  for (const Rect& rect : Rectangles(surface.width, surface.height)) {
    // Refilled for every rectangle so that leftovers of the previous one cannot pass as results.
    // Shaded words have a top byte of 0, so the pattern cannot be mistaken for a shaded sample.
    std::memset(texture.GetBits(), 0xA5, static_cast<size_t>(texture.GetPixelCount()) * 4);
    if (light.Shade(map, texture, rect.x0, rect.y0, rect.x1, rect.y1) != 0) return "shading failed";
    light.Prepare(map);
    const ReferenceSetup r = ReferencePrepare(light, map);
    // Sorting comes first, then clamping. On the 3-wide grid the swapped block asks for columns -1
    // to 3 and ends up as 0 to 2.
    const int x0 = std::clamp(std::min(rect.x0, rect.x1), 0, surface.width - 1);
    const int x1 = std::clamp(std::max(rect.x0, rect.x1), 0, surface.width - 1);
    const int y0 = std::clamp(std::min(rect.y0, rect.y1), 0, surface.height - 1);
    const int y1 = std::clamp(std::max(rect.y0, rect.y1), 0, surface.height - 1);
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x) {
        uint32_t got;
        std::memcpy(&got, texture.GetRow(y) + int64_t(x) * 4, 4);
        const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        // Samples outside the rectangle must still hold the fill pattern, which catches writes
        // beyond its ends.
        const uint32_t general = inside ? ReferenceGeneralSample(light, r, x, y) : 0xA5A5A5A5u;
        // The altitude-only formulas know nothing of latitude, slope, facing or regional sea
        // levels, so for other settings the general result stands in and the second comparison
        // adds nothing.
        const uint32_t quick = inside && setting.altitude_only ? ReferenceAltitudeSample(light, r, map, x, y) : general;
        if (got != general || got != quick) {
          char text[200];
          std::snprintf(text, sizeof text, "rectangle %d,%d..%d,%d sample %d,%d: %08X, expected %08X (general %08X)",
                        rect.x0, rect.y0, rect.x1, rect.y1, x, y, got, quick, general);
          return text;
        }
      }
  }
  return "";
}

TEST(LightParmsSpeedEquivalence, EverySampleEqualsTheReferenceImplementation) {
  for (const Surface& surface : kSurfaces)
    for (const Setting& setting : kSettings)
      EXPECT_EQ("", ShadeAgainstReference(surface, setting)) << surface.name << " / " << setting.name;
}

// The quick rows' table of height buckets, forced onto the small grids: with a handful of buckets
// nearly every one holds several colours, with thousands most hold one or split in two. The
// streaming stores start at the first column aligned to 64 bytes, after a ragged start.
TEST(LightParmsSpeedEquivalence, TheHeightTableEqualsTheReference) {
  struct Road {
    int buckets;
    shading::ShadeVectors vectors;
    bool stream;
  };
  // The table and vector choices are set through free functions and would carry over into later
  // tests. The destructor puts them back however the test body is left.
  struct Restore {
    ~Restore() {
      shading::UseAltitudeTable(0, 0);
      shading::UseShadeVectors(shading::ShadeVectors::kBest);
    }
  } restore;
  const Road roads[] = {{3, shading::ShadeVectors::kBest, false},   {61, shading::ShadeVectors::kBest, true},
                        {4096, shading::ShadeVectors::kBest, false}, {4096, shading::ShadeVectors::kBest, true},
                        {4096, shading::ShadeVectors::kAvx2, false}, {4096, shading::ShadeVectors::kPortable, false}};
  for (const Road& road : roads) {
    // The last argument is the threshold for streaming: 0 lets every size stream, while 2^40 is
    // far beyond the largest grid here, 203 by 67 or 13601 samples.
    shading::UseAltitudeTable(0, road.buckets, road.stream ? 0 : int64_t(1) << 40);
    shading::UseShadeVectors(road.vectors);
    for (const Surface& surface : kSurfaces)
      for (const Setting& setting : kSettings) {
        if (!setting.altitude_only) continue;
        EXPECT_EQ("", ShadeAgainstReference(surface, setting))
            << surface.name << " / " << setting.name << " / " << road.buckets << " buckets, vectors "
            << static_cast<int>(road.vectors) << (road.stream ? ", streamed" : "");
      }
  }
}

TEST(LightParmsSpeedEquivalence, EqualAtEveryThreadCount) {
  const int threads = omp_get_max_threads();
  // The fractal surface has 67 rows, a prime number, so none of the counts above 1 divides the
  // full map evenly. Sixteen threads, for instance, leave 3 rows over after 4 each.
  for (int n : {1, 2, 3, 7, 16}) {
    omp_set_num_threads(n);
    for (const Setting& setting : {kSettings[0], kSettings[2], kSettings[std::size(kSettings) - 2]})
      EXPECT_EQ("", ShadeAgainstReference(kSurfaces[0], setting)) << n << " threads / " << setting.name;
  }
  // The thread count outlives the test, so it is put back for those that follow.
  omp_set_num_threads(threads);
}

}  // namespace
