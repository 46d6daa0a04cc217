/*
 * Colours an elevation grid cell by cell from a set of shading settings, and reads and writes
 * those settings as a keyword block. Shade first calls Prepare, which caches the surface's rows,
 * edges, height range and sun direction in members, then loads the blend texture if one is wanted,
 * and only then lets parallel row workers read that state. ShadeColor, ComputeNormal and LambertAt
 * therefore give meaningful results only after Prepare and while the surface still exists. Noise
 * tables are rebuilt lazily: code that changes the noise settings raises a stale flag, and the
 * next Prepare acts on it.
 */
#include "shading/light_parms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "generate/frac_noise.h"
#include "generate/random_generator.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "shading/light_sheet.h"
#include "shading/shade_math.h"

using shading::BlueOf;
using shading::GreenOf;
using shading::PackRGB;
using shading::RedOf;

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The noise engine is given the address of this object's own fracParms, so each LightParms makes
// its own engine and a copy never takes over another object's.
LightParms::LightParms() : noise_(std::make_unique<FracNoise>(&fracParms, &SharedRandomGenerator())) {
  ResetNoise();
  SetDefaultColorLists();
}

LightParms::LightParms(const LightParms& other)
    : LightValues(other), noise_(std::make_unique<FracNoise>(&fracParms, &SharedRandomGenerator())) {
  StartEngineAfterCopy(other);
}

LightParms& LightParms::operator=(const LightParms& other) {
  // Without this test, self-assignment would free the blend image and then find the source's
  // image, the same one, empty, so it would not be loaded again.
  if (this == &other) return *this;
  LightValues::operator=(other);
  StartEngineAfterCopy(other);
  return *this;
}

LightParms::~LightParms() = default;

// Brings the parts that are not plain values in line with a copied object. The blend image is
// loaded again from its file and the raster is reopened, since a copied raster starts closed.
// Neither result is checked here: if both are still missing at the next Shade and the texture has
// weight, Shade tries again.
void LightParms::StartEngineAfterCopy(const LightParms& other) {
  // The copy's noise follows its record when it next shades (tables already built for the same
  // seed, H and lacunarity are kept).
  noiseStale_ = true;
  blendImage_.Free();
  blendFailedName_.clear();
  if (!other.blendImage_.IsEmpty()) LoadBlendTexture();
  if (other.texture.IsOpen()) texture.Open();
}

void LightParms::SetDefaultColorLists() {
  AltColor.Reset();
  for (uint32_t c : {0x6CC253u, 0x3AC190u, 0x40ACC5u, 0x7797DBu, 0xFFFFFFu}) AltColor.Append(c);
  SeaColor.Reset();
  SeaColor.SetSpectrumRamp(0.06, 0.2, 4);
  LatColor.Reset();
  LatColor.SetSpectrumRamp(0.333, 1.0, 32);
  // These three lists are only reset, with no default colours; ShadeColor looks them up only when
  // the facing or slope weight is above zero.
  NorthColor.Reset();
  SouthColor.Reset();
  SlopeColor.Reset();
}

// Keeps pointers to the surface and its rows without owning them, so the surface must outlive the
// shading that follows. It writes members that the row workers read, so it has to finish before
// they start.
void LightParms::Prepare(const SurfMap& surface) {
  RefreshNoise();
  surface_ = &surface;
  float mn = 0.0f, mx = 0.0f;
  width_ = surface.GetWidth();
  height_ = surface.GetHeight();
  surface.GetMinMax(mn, mx);
  heightMin_ = mn;
  heightMax_ = mx;
  surface.GetEdges(left_, right_, top_, bottom_);
  rows_ = surface.GetRows();
  lastCol_ = width_ - 1;
  lastRow_ = height_ - 1;
  // The land ramp never starts below sea level and never ends below its start. With SeaLevel 0, a
  // surface from -50 to 1200 gives 0 to 1200, and one from -50 to -10 gives 0 to 0. ShadeColor
  // tests against high_ before it divides, so an empty range is never a divisor.
  if (AbsColor) {
    low_ = std::max(SeaLevel, AbsMin);
    high_ = std::max(low_, AbsMax);
  } else {
    low_ = std::max(SeaLevel, double(mn));
    high_ = std::max(low_, double(mx));
  }
  // Turns a compass bearing, clockwise from north, into an angle counted anticlockwise from east.
  // An az of 90 gives 0, so the sun vector points along +x (east); an az of 0 gives 90 degrees and
  // points along +y (north). An el of 90 points straight up.
  const double a = (90.0 - az) * kPi / 180.0, e = el * kPi / 180.0;
  sun_[0] = static_cast<float>(std::cos(a) * std::cos(e));
  sun_[1] = static_cast<float>(std::sin(a) * std::cos(e));
  sun_[2] = static_cast<float>(std::sin(e));
  degPerCol_ = width_ > 0 ? (right_ - left_) / width_ : 0.0;
  degPerRow_ = height_ > 0 ? (top_ - bottom_) / height_ : 0.0;
  // The vertical part of the normal is the mean cell size in metres, so slopes compare metres with
  // metres. Dividing by VertExag flattens it, which makes relief look steeper: an exaggeration of
  // 2 halves z.
  double z = Unit ? 0.1 : (degPerRow_ + degPerCol_) / 2.0 * kMetresPerDegree;
  if (VertExag > 0.0) z /= VertExag;
  normalZ_ = static_cast<float>(z);
  xyScale_ = 1.0f;
  // Unit mode scales heights by the largest magnitude, so a range of -500 to 2000 is multiplied by
  // 1/2000. The test on the range also rules out a division by zero, because two heights that
  // differ cannot both be zero.
  if (Unit && std::fabs(mx - mn) > 1e-4f) xyScale_ = 1.0f / std::max(std::fabs(mx), std::fabs(mn));
}

// Takes height differences across the cell, west minus east and south minus north, so ground
// rising to the east tilts the normal to the west. At the border the missing neighbour is replaced
// by the cell itself: column 0 compares columns 0 and 1.
float LightParms::ComputeNormal(int col, int row, float n[3]) const {
  const int cl = std::max(col - 1, 0), cr = std::min(col + 1, lastCol_);
  const int rs = std::max(row - 1, 0), rn = std::min(row + 1, lastRow_);
  const float x = (rows_[row][cl] - rows_[row][cr]) * xyScale_;
  const float y = (rows_[rs][col] - rows_[rn][col]) * xyScale_;
  return shading::UnitNormal(x, y, normalZ_, n);
}

float LightParms::LambertAt(int col, int row) const {
  float n[3];
  ComputeNormal(col, row, n);
  // The dot product of normal and sun goes negative on ground turned away from the light; the
  // floor of 0 makes such ground fully dark.
  return std::max(0.0f, n[0] * sun_[0] + n[1] * sun_[1] + n[2] * sun_[2]);
}

// With California set, two latitude and longitude boxes get a lower sea level, so that ground
// below the general level there still counts as land. At latitude 36 and longitude -117 a height
// of -80 is above -200 and is coloured from the land palette. Outside the boxes the given level is
// returned unchanged.
double LightParms::SeaLevelAt(int col, int row, double level) const {
  if (!California) return level;
  const double lon = (right_ - left_) * col / (width_ > 0 ? width_ : 1) + left_;
  const double lat = (top_ - bottom_) * row / (height_ > 0 ? height_ : 1) + bottom_;
  if (lat >= 35 && lat <= 37 && lon >= -118 && lon <= -116) return -200.0;
  if (lat >= 32 && lat <= 34 && lon >= -116.5 && lon <= -115) return -68.0;
  return level;
}

// Works out up to five layer colours (height, latitude, slope, facing, texture) and mixes them by
// weight at the end. A layer that is not filled in stays 0 and adds nothing to the sum. Rows count
// northwards from bottom_.
void LightParms::ShadeColor(int col, int row, uint32_t& colour, double& opacity) const {
  double g = rows_[row][col];
  double m = 0.0;
  bool southern = false;
  // m is the distance from the equator as a fraction of the way to the pole: latitude 45 gives
  // 0.5, and an ice threshold of 0.8 is passed beyond latitude 72. The noise, sampled at the
  // cell's place in the fracParms rectangle, shifts m and so makes both the ice edge and the
  // latitude colours irregular. With no latitude weight m stays 0.
  if (BlendLatVal > 0.0) {
    const double f = static_cast<double>(row) / height_;
    const double lat = (top_ - bottom_) * f + bottom_;
    southern = lat < 0.0;
    // The pole is the far end of the latitude ramp; latitudes past it do not wrap round.
    m = std::min(std::fabs(lat), 90.0) / 90.0;
    if (FbmStrength > 0.0) {
      const FracParms& p = fracParms;
      const double x = p.left + static_cast<double>(col) / width_ * (p.right - p.left);
      const double y = p.bottom + f * (p.top - p.bottom);
      m += noise_->Evaluate(x, y, p.positionZ) * FbmStrength;
    }
  }
  const bool ice = southern ? m > IceSouth : m > IceNorth;
  const double s = SeaLevelAt(col, row, SeaLevel);
  uint32_t alt = 0, latc = 0, slope = 0, facing = 0, tex = 0;
  // A cell exactly at sea level counts as sea.
  if (g > s) {
    // The palette position is then taken from the height above the local sea level. For a cell at
    // -80 where the local level is -200, g becomes 120; on a ramp from 0 to 1200 that is 0.1,
    // while without SeaFloat the cell would sit at the bottom, 0.
    if (SeaFloat) g -= s;
    double v;
    if (g < low_) v = 0.0;
    else if (g >= high_) v = 1.0;
    else v = shading::Clamp01((g - low_) / (high_ - low_));
    // Ice travels in the latitude layer, so BlendLatVal is the weight that makes it visible; the
    // height, slope and facing layers stay 0 under it.
    if (ice) {
      latc = static_cast<uint32_t>(IceColor) & 0xFFFFFFu;
      opacity = IceOpacity;
    } else {
      opacity = shading::Clamp01(LandOpacity);
      if (BlendAltVal > 0.0) alt = AltColor.Lookup(static_cast<float>(v));
      if (BlendLatVal > 0.0) latc = LatColor.Lookup(static_cast<float>(m));
      if (BlendSlopeVal > 0.0 || BlendFacingVal > 0.0) {
        float n[3];
        surface_->GetNormal(col, row, n, 1.0f);
        if (BlendSlopeVal > 0.0) {
          // The angle of the normal above the horizontal; 90 minus it is the steepness of the
          // ground, 0 when flat. With SlopeAngleLow 10 and SlopeAngleHigh 50, a 30 degree slope
          // gives t = 0.5. The two limits must differ, as their difference is the divisor.
          const float elev = std::atan2(n[2], std::sqrt(n[0] * n[0] + n[1] * n[1]));
          const double t = (90.0 - elev * 180.0 / kPi - SlopeAngleLow) / (SlopeAngleHigh - SlopeAngleLow);
          slope = SlopeColor.Lookup(static_cast<float>(t));
        }
        if (BlendFacingVal > 0.0) {
          const double t = (kPi / 2 - (std::atan2(n[1], n[0]) + kPi / 2) * 2) / (2 * kPi);
          facing = (southern ? SouthColor : NorthColor).Lookup(static_cast<float>(t));
        }
      }
    }
  } else {
    // Depth runs from 1 at sea level to 0 at SeaLowest: with levels 0 and -4000, a height of -1000
    // gives 0.75. The tiny span stands in when both levels coincide, which would otherwise divide
    // by zero.
    const double span = std::fabs(s - SeaLowest) < 1e-10 ? 1e-10 : s - SeaLowest;
    const double v = shading::Clamp01(1.0 - (s - g) / span);
    if (ice) {
      latc = static_cast<uint32_t>(IceColor) & 0xFFFFFFu;
      opacity = IceOpacity;
    } else {
      opacity = shading::Clamp01(SeaOpacity);
      // Shifts the brightness of the sea colour with depth, from SeaSatMin at the bottom to
      // SeaSatMax at the surface. An L of 0.1 raises a channel of 102 from 0.4 to 0.6, about 153;
      // the clamp stops bright channels at full.
      const double L = SeaSatMin + (SeaSatMax - SeaSatMin) * v;
      const uint32_t c = SeaColor.Lookup(static_cast<float>(v));
      auto lift = [L](uint32_t ch) { return shading::ChannelByte(shading::Clamp01(ch / 255.0 + 2 * L) * 255.0); };
      alt = PackRGB(lift(RedOf(c)), lift(GreenOf(c)), lift(BlueOf(c)));
    }
  }
  if (BlendTextureVal > 0.0) {
    const double lon = (right_ - left_) * col / width_ + left_;
    const double lat = (top_ - bottom_) * row / height_ + bottom_;
    // An image held in memory is preferred over the mapped raster. The 1e-4 keeps the divisor
    // above zero when the two bounds coincide, and keeps a cell on the east or north bound just
    // short of the image's width or height.
    if (!blendImage_.IsEmpty()) {
      double w, n, e, so;
      texture.GetBounds(w, n, e, so);
      const double x = (lon - w) / (e - w + 1e-4) * blendImage_.GetWidth();
      const double y = (lat - so) / (n - so + 1e-4) * blendImage_.GetHeight();
      tex = blendImage_.SampleBilinear(static_cast<float>(x), static_cast<float>(y));
    } else if (texture.IsOpen()) {
      // SampleColor is not const because it may slide the raster's mapped window. Row workers can
      // call it together, since that move happens under the raster's own lock.
      tex = const_cast<CISurf&>(texture).SampleColor(lat, lon);
    }
  }
  uint32_t out = 0;
  // The layers share one packing, so the mix works byte by byte without knowing which channel is
  // which. A height channel of 200 at weight 0.75 and a latitude channel of 100 at 0.25 give 175.
  // Weights are used as they stand; NormalizeBlendWeights is what makes them add up to 1.
  for (int shift = 0; shift < 24; shift += 8) {
    const double sum = ((facing >> shift) & 0xFF) * BlendFacingVal + ((slope >> shift) & 0xFF) * BlendSlopeVal +
                       ((alt >> shift) & 0xFF) * BlendAltVal + ((latc >> shift) & 0xFF) * BlendLatVal +
                       ((tex >> shift) & 0xFF) * BlendTextureVal;
    out |= shading::ChannelByte(sum) << shift;
  }
  colour = out;
}

// Forgets the failed name along with the image, so that LoadBlendTexture may try the same file
// again.
void LightParms::ReleaseBlendImage() {
  blendImage_.Free();
  blendFailedName_.clear();
}

// Tries the file as a whole image first, then as a mapped raster with the layout set in texture.
// If both fail, the name is remembered, so that an unreadable file is not tried again at each
// Shade.
void LightParms::LoadBlendTexture() {
  if (texture.fileName.empty() || texture.fileName == blendFailedName_) return;
  if (blendImage_.LoadImage(texture.fileName) == 0) return;
  if (texture.Open() == 0) return;
  blendFailedName_ = texture.fileName;
}

// The corners are inclusive and may come in either order. Returns 0 when there is nothing to draw
// or shading ran through, and -1 when the user's cancel is seen at the end. A Type other than 0 or
// 1 draws nothing.
int LightParms::Shade(const SurfMap& surface, VideoBuffer& target, int x0, int y0, int x1, int y1, bool) {
  Prepare(surface);
  if (!rows_ || target.IsEmpty()) return 0;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // The texture may lag the surface while it is being resized.
  const int lastCol = std::min(lastCol_, target.GetWidth() - 1);
  const int lastRow = std::min(lastRow_, target.GetHeight() - 1);
  // A rectangle wholly outside does not vanish but collapses onto the nearest edge: columns 500 to
  // 600 with a last column of 399 become the single column 399.
  x0 = std::clamp(x0, 0, lastCol);
  x1 = std::clamp(x1, 0, lastCol);
  y0 = std::clamp(y0, 0, lastRow);
  y1 = std::clamp(y1, 0, lastRow);
  // Loading has to happen here, before the workers start, because ShadeColor reads the image
  // without a lock. With no file name the weight itself is set to 0, which changes the stored
  // setting and is what BlockText then writes.
  if (BlendTextureVal > 0.0 && blendImage_.IsEmpty() && !texture.IsOpen()) {
    if (texture.fileName.empty()) BlendTextureVal = 0.0;
    else LoadBlendTexture();
  }
  if (Type == 0 || Type == 1) {
    const bool lit = Type == 0;
    const bool fast = AltitudeOnly();
    // The cast makes the product 64-bit: 50000 by 50000 cells is 2.5 billion, more than a 32-bit
    // int holds.
    const int64_t samples = int64_t(x1 - x0 + 1) * (y1 - y0 + 1);
    bool stream = false;
    const AltitudeTable* table = fast ? PrepareAltitudeTable(samples, stream) : nullptr;
    // The row range excludes its end, hence y1 + 1. Each call writes only its own row of the
    // target.
    core::ParallelRows(y0, y1 + 1, x1 - x0 + 1, [&](int row) {
      uint8_t* out = target.GetRow(row);
      if (fast) {
        ShadeRowAltitude(x0, x1, row, lit, table, stream, out);
      } else if (lit) {
        ShadeRowLit(x0, x1, row, out);
      } else {
        ShadeRowColor(x0, x1, row, out);
      }
    });
  }
  return GetTherm().IsCancelled() ? -1 : 0;
}

// Gives the colour for a height alone, with no ice, blend weights or texture. The land ramp runs
// between AbsMin and AbsMax whatever AbsColor says: with 0 and 4000, a height of 1000 gives 0.25.
uint32_t LightParms::ColorAtHeight(double x) const {
  const double s = SeaLevelAt(-32767, -32767, SeaLevel);
  if (x > s) {
    double v;
    if (x < AbsMin) v = 0.0;
    else if (x >= AbsMax) v = 1.0;
    else v = shading::Clamp01((x - AbsMin) / (AbsMax - AbsMin));
    return AltColor.Lookup(static_cast<float>(v));
  }
  // The same guard as the texture's sea ramp: a sea level at the lowest sea height is full depth 0.
  const double span = std::fabs(s - SeaLowest) < 1e-10 ? 1e-10 : s - SeaLowest;
  const double v = shading::Clamp01(1.0 - (s - x) / span);
  const uint32_t c = SeaColor.Lookup(static_cast<float>(v));
  const double L = SeaSatMin + (SeaSatMax - SeaSatMin) * v;
  auto lift = [L](uint32_t ch) { return shading::ChannelByte(shading::Clamp01(ch / 255.0 + L) * 255.0); };
  return PackRGB(lift(RedOf(c)), lift(GreenOf(c)), lift(BlueOf(c)));
}

// Scales the weights to add up to 1: 1, 1 and 2 become 0.25, 0.25 and 0.5. When all are
// practically zero, height takes the full weight, which also avoids dividing by zero. Weights
// should not be negative, as 1 and -1 would cancel out; ApplyEdited takes absolute values first.
void LightParms::NormalizeBlendWeights() {
  const double sum = BlendLatVal + BlendAltVal + BlendSlopeVal + BlendFacingVal + BlendTextureVal;
  if (sum < 1e-7) {
    BlendAltVal = 1.0;
    BlendLatVal = BlendSlopeVal = BlendFacingVal = BlendTextureVal = 0.0;
    return;
  }
  BlendLatVal /= sum;
  BlendAltVal /= sum;
  BlendSlopeVal /= sum;
  BlendFacingVal /= sum;
  BlendTextureVal /= sum;
}

int LightParms::GetFlags() const {
  return (California ? kFlagCalifornia : 0) | (AbsColor ? kFlagAbsColor : 0) | (Unit ? kFlagUnit : 0);
}

// Sets all three switches, so a bit left out of flags turns its switch off.
void LightParms::SetFlags(int flags) {
  California = (flags & kFlagCalifornia) ? 1 : 0;
  AbsColor = (flags & kFlagAbsColor) ? 1 : 0;
  Unit = (flags & kFlagUnit) ? 1 : 0;
}

// The settings the noise tables are built from. Others, such as positionZ, which ShadeColor passes
// with each evaluation, can change without a rebuild.
LightParms::NoiseKey LightParms::NoiseKeyOf() const { return {fracParms.seed, fracParms.H, fracParms.lacunarity}; }

void LightParms::ResetNoise() {
  noise_->Reset();
  noiseKey_ = NoiseKeyOf();
  noiseStale_ = false;
  noiseBuilt_ = true;
}

// Notices a change only through noiseStale_; code that edits the seed, H or lacunarity must set
// that flag or call ResetNoise, or the old tables stay in use. A raised flag with an unchanged key
// is just cleared.
void LightParms::RefreshNoise() {
  if (noiseBuilt_ && !noiseStale_) return;
  if (noiseBuilt_ && NoiseKeyOf() == noiseKey_) noiseStale_ = false;
  else ResetNoise();
}

// One value shared by all LightParms objects, returned by reference so that Edit can assign to it.
int& LightParms::LastPage() {
  static int page = 0;
  return page;
}

void LightParms::ApplyEdited(const LightValues& edited, const SurfMap* surface) {
  LightValues::operator=(edited);
  BlendLatVal = std::fabs(BlendLatVal);
  BlendAltVal = std::fabs(BlendAltVal);
  BlendSlopeVal = std::fabs(BlendSlopeVal);
  BlendFacingVal = std::fabs(BlendFacingVal);
  BlendTextureVal = std::fabs(BlendTextureVal);
  ReleaseBlendImage();
  NormalizeBlendWeights();
  // When colours follow the surface's own range, the sea ramp is made to end at its lowest point.
  if (!AbsColor && surface) {
    float mn, mx;
    surface->GetMinMax(mn, mx);
    SeaLowest = mn;
  }
  ResetNoise();
}

// Settings and the remembered page change only when the dialog ends with OK; any other result is
// handed back with nothing applied.
int LightParms::Edit(const SurfMap* surface) {
  LightPropertySheet sheet(surface, *this);
  const int r = sheet.DoModal();
  if (r != platform::IDOK) return r;
  LastPage() = sheet.ActivePage();
  ApplyEdited(sheet.Values(), surface);
  return r;
}

// ---- the keyword block ------------------------------------------------------------------------

namespace {

// Ties a keyword to a member, so the writer and the reader share one table: a row added to one of
// the double tables is both written and read.
struct DoubleField {
  int id;
  double LightParms::*field;
};
struct IntField {
  int id;
  int LightParms::*field;
};

namespace Kw = Parser::Kw;

// In the order the block is written.
const DoubleField kDoublesA[] = {{Kw::Ambient, &LightParms::Ambient}, {Kw::Gamma, &LightParms::Gamma}};
// The doubles are split into groups because BlockText writes integer settings between them.
const DoubleField kDoublesB[] = {
    {Kw::LandOpacity, &LightParms::LandOpacity}, {Kw::SeaLevel, &LightParms::SeaLevel},
    {Kw::SeaLowest, &LightParms::SeaLowest},     {Kw::SeaSatMin, &LightParms::SeaSatMin},
    {Kw::SeaSatMax, &LightParms::SeaSatMax},     {Kw::SeaOpacity, &LightParms::SeaOpacity}};
const DoubleField kDoublesC[] = {{Kw::VertExag, &LightParms::VertExag}};
const DoubleField kDoublesD[] = {{Kw::Az, &LightParms::az}, {Kw::El, &LightParms::el}};
const DoubleField kDoublesE[] = {{Kw::AbsMin, &LightParms::AbsMin},
                                 {Kw::AbsMax, &LightParms::AbsMax},
                                 {Kw::IceNorth, &LightParms::IceNorth},
                                 {Kw::IceSouth, &LightParms::IceSouth}};
const DoubleField kDoublesF[] = {{Kw::IceOpacity, &LightParms::IceOpacity},
                                 {Kw::FbmStrength, &LightParms::FbmStrength},
                                 {Kw::BlendLatVal, &LightParms::BlendLatVal},
                                 {Kw::BlendAltVal, &LightParms::BlendAltVal},
                                 {Kw::BlendSlopeVal, &LightParms::BlendSlopeVal},
                                 {Kw::BlendFacingVal, &LightParms::BlendFacingVal},
                                 {Kw::BlendTextureVal, &LightParms::BlendTextureVal},
                                 {Kw::BlendFacingNDir, &LightParms::BlendFacingNDir},
                                 {Kw::BlendFacingNVal, &LightParms::BlendFacingNVal},
                                 {Kw::BlendFacingSDir, &LightParms::BlendFacingSDir},
                                 {Kw::BlendFacingSVal, &LightParms::BlendFacingSVal}};
// Used for reading only; BlockText names each integer itself, so a new one must be added in both
// places. AltMode is a second keyword for Type that is accepted but never written; if a block
// holds both, the later one wins.
const IntField kInts[] = {{Kw::Type, &LightParms::Type},         {Kw::AltMode, &LightParms::Type},
                          {Kw::SeaEqual, &LightParms::SeaEqual}, {Kw::SeaFloat, &LightParms::SeaFloat},
                          {Kw::Unit, &LightParms::Unit},         {Kw::AbsColor, &LightParms::AbsColor},
                          {Kw::IceColor, &LightParms::IceColor}, {Kw::FacingRelate, &LightParms::FacingRelate}};

std::string Keyword(int id) { return Parser::KeywordOf(id); }

// Five decimals are kept, so a value of 0.000001 is written as 0.00000 and reads back as zero.
std::string DoubleLine(int id, double v) { return platform::FormatC("%-14s %0.5lf\n", Keyword(id).c_str(), v); }
std::string IntLine(int id, int v) { return platform::FormatC("%-14s %d\n", Keyword(id).c_str(), v); }

}  // namespace

std::string LightParms::BlockText() const {
  std::string s = Keyword(Kw::LightParms) + "\n";
  auto doubles = [&](const auto& table) {
    for (const DoubleField& f : table) s += DoubleLine(f.id, this->*f.field);
  };
  doubles(kDoublesA);
  s += IntLine(Kw::Type, Type);
  doubles(kDoublesB);
  s += IntLine(Kw::SeaEqual, SeaEqual);
  s += IntLine(Kw::SeaFloat, SeaFloat);
  doubles(kDoublesC);
  s += IntLine(Kw::Unit, Unit);
  doubles(kDoublesD);
  s += IntLine(Kw::AbsColor, AbsColor);
  doubles(kDoublesE);
  s += IntLine(Kw::IceColor, IceColor);
  doubles(kDoublesF);
  s += IntLine(Kw::FacingRelate, FacingRelate);
  const std::pair<int, const ColorList*> lists[] = {{Kw::AltColor, &AltColor},
                                                    {Kw::SeaColor, &SeaColor},
                                                    {Kw::LatColor, &LatColor},
                                                    {Kw::NorthColor, &NorthColor},
                                                    {Kw::SouthColor, &SouthColor}};
  for (const auto& [id, list] : lists) s += "\n" + Keyword(id) + " " + list->BlockText();
  s += DoubleLine(Kw::SlopeAngleLow, SlopeAngleLow);
  s += DoubleLine(Kw::SlopeAngleHigh, SlopeAngleHigh);
  s += "\n" + Keyword(Kw::SlopeColor) + " " + SlopeColor.BlockText();
  s += "\n" + fracParms.BlockText() + "\n";
  s += "\n" + Keyword(Kw::TextureList) + "\n";
  s += texture.BlockText();
  s += "\n" + Keyword(Kw::TextureListEnd) + "\n";
  s += Keyword(Kw::LightParmsEnd) + "\n";
  return s;
}

int LightParms::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

// Accepts the tokenizer on the opening keyword or just past it. Settings are matched by keyword,
// so their order is free, those absent keep their values, and unknown tokens are skipped one at a
// time. Returns 0 once the end keyword is consumed and -1 if the input ends first, keeping what
// was read so far.
int LightParms::ReadBlock(Parser::Tokenizer& tz) {
  if (tz.GetKind() == Kw::LightParms) tz.NextToken();
  const std::string oldTexture = texture.fileName;
  int result = -1;
  for (;;) {
    const int kind = tz.GetKind();
    if (kind == Parser::kEndOfInput) break;
    if (kind == Kw::LightParmsEnd) {
      tz.NextToken();
      result = 0;
      break;
    }
    bool handled = false;
    auto tryDoubles = [&](const auto& t) {
      for (const DoubleField& f : t)
        if (f.id == kind) {
          tz.NextToken();
          this->*f.field = Parser::ReadBlockNumber(tz, this->*f.field);
          return true;
        }
      return false;
    };
    handled = tryDoubles(kDoublesA) || tryDoubles(kDoublesB) || tryDoubles(kDoublesC) || tryDoubles(kDoublesD) ||
              tryDoubles(kDoublesE) || tryDoubles(kDoublesF);
    if (!handled) {
      for (const IntField& f : kInts)
        if (f.id == kind) {
          tz.NextToken();
          this->*f.field = Parser::ReadInteger(tz);
          handled = true;
          break;
        }
    }
    if (handled) continue;
    switch (kind) {
      case Kw::SlopeAngleLow:
        tz.NextToken();
        SlopeAngleLow = static_cast<float>(Parser::ReadBlockNumber(tz, SlopeAngleLow, true));
        break;
      case Kw::SlopeAngleHigh:
        tz.NextToken();
        SlopeAngleHigh = static_cast<float>(Parser::ReadBlockNumber(tz, SlopeAngleHigh, true));
        break;
      case Kw::AltColor: tz.NextToken(); AltColor.ReadBlock(tz); break;
      case Kw::SeaColor: tz.NextToken(); SeaColor.ReadBlock(tz); break;
      case Kw::LatColor: tz.NextToken(); LatColor.ReadBlock(tz); break;
      case Kw::NorthColor: tz.NextToken(); NorthColor.ReadBlock(tz); break;
      case Kw::SouthColor: tz.NextToken(); SouthColor.ReadBlock(tz); break;
      case Kw::SlopeColor: tz.NextToken(); SlopeColor.ReadBlock(tz); break;
      // FbmParms is consumed here as a lead-in, while FracParms is left as the current token for
      // fracParms to read itself.
      case Kw::FbmParms:
        tz.NextToken();
        fracParms.ReadBlock(tz);
        break;
      case Kw::FracParms: fracParms.ReadBlock(tz); break;
      case Kw::TextureList: {
        tz.NextToken();
        bool ended = false;
        while (tz.GetKind() != Parser::kEndOfInput) {
          if (tz.GetKind() == Kw::TextureListEnd) {
            tz.NextToken();
            ended = true;
            break;
          }
          // Every Texture block in the list is read into the same member, so the last one wins.
          // Reading it closes the raster; the next Shade that needs the texture opens it.
          if (tz.GetKind() == Kw::Texture) texture.ReadBlock(tz);
          else tz.NextToken();
        }
        if (!ended) {
          noiseStale_ = true;
          return -1;
        }
        break;
      }
      default: tz.NextToken(); break;
    }
  }
  // With an unchanged name the loaded image is kept, and new bounds still take effect because
  // ShadeColor asks texture for them at each cell.
  if (texture.fileName != oldTexture) ReleaseBlendImage();
  // A seed or H read from the file reaches the noise through its tables, which the next shading
  // builds once for whatever the file's blocks left.
  noiseStale_ = true;
  return result;
}

// Reads every LightParms block in the file, later ones overriding earlier ones, and skips all
// other tokens. Returns -1 only when the file cannot be opened; 0 does not tell whether a block
// was found or complete.
int LightParms::LoadFile(const std::string& path) {
  Parser::Tokenizer tz;
  if (tz.Open(path) != 0) return -1;
  while (tz.GetKind() != Parser::kEndOfInput) {
    if (tz.GetKind() == Kw::LightParms) ReadBlock(tz);
    else tz.NextToken();
  }
  return 0;
}

int LightParms::SaveFile(const std::string& path) const {
  // The one atomic write: a failed write leaves the old file (platform::AtomicFile::LastError
  // says why).
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  if (WriteBlock(file.Stream()) != 0) return -1;
  return file.Commit() ? 0 : -1;
}
