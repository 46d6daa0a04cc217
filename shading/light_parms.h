// LightParms: the document's shading parameters and the engine that turns heights into the
// texture.
//
// Each sample is coloured from up to five sources - altitude, latitude, slope, facing and a
// geo-referenced texture image - mixed by five blend weights; heights at or below the sea level
// take the sea ramp instead of the altitude ramp, high latitudes turn to ice, and with Type 0 the
// colour is lit by a sun (azimuth clockwise from north, elevation in degrees) plus an ambient term.
// Colours are 0x00BBGGRR. Surface rows run from the south (row 0) to the north; x grows east.
//
// The document owns one LightParms. Shade is handed the surface and the texture it colours (neither
// is kept past the call): it prepares, then colours an inclusive rectangle with its rows in
// parallel; the result does not depend on the thread count. The parameters (LightValues) are a plain
// value copied with the default copy; a copy of a LightParms starts its own noise and blend image.
// The parameters are stored as a "LightParms" keyword block (the whole of a .lgt file), numbers in
// the C locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/video_buffer.h"
#include "shading/geo_raster.h"
#include "generate/frac_parms.h"
#include "shading/color_list.h"

class SurfMap;
class FracNoise;

namespace shading {
// Tests: the quick altitude rows use a table of height buckets from shadings of at least
// `minSamples` samples on, with `buckets` buckets (0: the defaults for all three), and write the
// texture past the caches from `streamSamples` samples on; and they use the widest vectors the
// processor has (the default), at most AVX2, or none.
void UseAltitudeTable(int64_t minSamples, int buckets, int64_t streamSamples = int64_t(1) << 23);
enum class ShadeVectors { kBest, kAvx2, kPortable };
void UseShadeVectors(ShadeVectors vectors);
}  // namespace shading

namespace Parser {
class Tokenizer;
}

// The stored parameters; each keyword of the block is the field's name.
struct LightValues {
  int Type = 0;
  double Ambient = 0.1;
  double Gamma = 0.6666666666666666;
  double LandOpacity = 0.0;
  double SeaLevel = 0.0;
  double SeaLowest = -1000.0;
  double SeaSatMin = 0.0;
  double SeaSatMax = 0.3;
  double SeaOpacity = 0.0;
  int SeaEqual = 0;
  int SeaFloat = 0;
  double VertExag = 1.0;
  int Unit = 1;
  double az = 315.0;
  double el = 45.0;
  int AbsColor = 0;
  double AbsMin = 0.0;
  double AbsMax = 2500.0;
  double IceNorth = 0.9;
  double IceSouth = 0.9;
  int IceColor = 0xFFFFFF;
  double IceOpacity = 0.7;
  double FbmStrength = 0.1;
  double BlendLatVal = 0.0;
  double BlendAltVal = 1.0;
  double BlendSlopeVal = 0.0;
  double BlendFacingVal = 0.0;
  double BlendTextureVal = 0.0;
  double BlendFacingNDir = 0.0;
  double BlendFacingNVal = 0.5;
  double BlendFacingSDir = 180.0;
  double BlendFacingSVal = 0.5;
  int FacingRelate = 0;
  ColorList AltColor, SeaColor, LatColor, NorthColor, SouthColor, SlopeColor;
  float SlopeAngleLow = 0.0f;
  float SlopeAngleHigh = 90.0f;
  FracParms fracParms;
  CISurf texture;
  int California = 0;
};

class LightParms : public LightValues {
 public:
  static constexpr double kMetresPerDegree = 110946.25761734763;
  enum Flags : int { kFlagCalifornia = 1, kFlagAbsColor = 2, kFlagUnit = 4 };

  LightParms();
  LightParms(const LightParms& other);
  LightParms& operator=(const LightParms& other);
  virtual ~LightParms();

  void SetDefaultColorLists();
  // The per-shading set-up from the parameters and the surface's size, edges and cached range. The
  // steps below read the surface until it changes or the next Prepare.
  void Prepare(const SurfMap& surface);
  // Colours the samples x0..x1, y0..y1 of `target` from `surface` (inclusive; corners in any
  // order, clamped to both). Shows no progress of its own. 0, or -1 when the user has cancelled.
  int Shade(const SurfMap& surface, VideoBuffer& target, int x0, int y0, int x1, int y1, bool progress = false);

  // The unlit colour of a height: the altitude ramp over AbsMin..AbsMax or the sea ramp.
  uint32_t ColorAtHeight(double height) const;

  // The steps of Shade; valid after Prepare.
  void ShadeColor(int col, int row, uint32_t& colour, double& opacity) const;
  float ComputeNormal(int col, int row, float normal[3]) const;
  float LambertAt(int col, int row) const;
  double SeaLevelAt(int col, int row, double level) const;

  // Divides the five weights by their sum; a sum below 1e-7 gives BlendAltVal 1 and the rest 0.
  void NormalizeBlendWeights();
  double GetSeaLevel() const { return SeaLevel; }
  void SetSeaLevel(double level) { SeaLevel = level; }
  int GetFlags() const;
  void SetFlags(int flags);

  // The lighting property sheet on the parameters for `surface` (may be null); IDOK or IDCANCEL
  // (nothing changes then).
  int Edit(const SurfMap* surface);
  // What OK in the property sheet does with the edited values: takes them, makes every weight
  // positive and normalises them, releases the blend image, and without AbsColor sets SeaLowest to
  // the surface's minimum; the latitude noise follows the new seed.
  void ApplyEdited(const LightValues& edited, const SurfMap* surface);
  // The tab open at the last OK of the sheet (process-wide, 0 at first).
  static int& LastPage();

  int ReadBlock(Parser::Tokenizer& tokenizer);
  std::string BlockText() const;
  int WriteBlock(std::FILE* file) const;
  // Every "LightParms" block of the file in turn. 0, or -1 when the file cannot be opened.
  int LoadFile(const std::string& path);
  // 0; -1 when the file cannot be created or written (no partial file is left).
  int SaveFile(const std::string& path) const;

  // The latitude noise follows the FracParms seed and H again.
  void ResetNoise();
  // Forgets the blend image (and a failed attempt to load it); the next Shade loads it again.
  void ReleaseBlendImage();
  bool HasBlendImage() const { return !blendImage_.IsEmpty(); }

 private:
  // After the parameters were copied from `other`: the engine's own noise and blend image.
  void StartEngineAfterCopy(const LightParms& other);
  void ShadeRowLit(int col0, int col1, int row, uint8_t* out) const;
  void ShadeRowColor(int col0, int col1, int row, uint8_t* out) const;
  // The usual settings - the altitude colour alone, no ice, no regional sea levels - shade a row
  // with the same arithmetic as ShadeColor, without the work of the unused sources.
  bool AltitudeOnly() const;
  // The pre-lighting colour of every height bucket for the quick rows; null where a shading of
  // `samples` samples is better off without (the table is kept while the colours it holds stay).
  // `stream` tells the rows with a table whether the texture they write is far larger than the caches.
  struct AltitudeTable;
  const AltitudeTable* PrepareAltitudeTable(int64_t samples, bool& stream);
  // `stream`: the texture written is far larger than the caches.
  void ShadeRowAltitude(int col0, int col1, int row, bool lit, const AltitudeTable* table, bool stream,
                        uint8_t* out) const;
  void LoadBlendTexture();

  // The noise tables for the record's seed, H and lacunarity, rebuilt by Prepare when a block
  // read since changed them: a file of many blocks costs its text, not a table build per block.
  void RefreshNoise();
  std::unique_ptr<FracNoise> noise_;
  struct NoiseKey {
    int seed = 0;
    double H = 0, lacunarity = 0;
    bool operator==(const NoiseKey&) const = default;
  };
  NoiseKey NoiseKeyOf() const;
  NoiseKey noiseKey_;
  bool noiseStale_ = false;
  bool noiseBuilt_ = false;  // the tables were built for noiseKey_
  VideoBuffer blendImage_;
  // The file whose load as image and as raster both failed; not tried again until it changes.
  std::string blendFailedName_;

  // Prepared state.
  const SurfMap* surface_ = nullptr;
  int lastCol_ = 0, lastRow_ = 0;
  double low_ = 0.0, high_ = 0.0;
  float heightMin_ = 0.0f, heightMax_ = 0.0f;
  std::shared_ptr<AltitudeTable> altitudeTable_;
  float sun_[3] = {0, 0, 1};
  float normalZ_ = 0.1f;
  float xyScale_ = 1.0f;
  double degPerCol_ = 0.0, degPerRow_ = 0.0;
  // The surface's geometry as Prepare found it.
  int width_ = 0, height_ = 0;
  double top_ = 0, left_ = 0, right_ = 0, bottom_ = 0;
  const float* const* rows_ = nullptr;
};
