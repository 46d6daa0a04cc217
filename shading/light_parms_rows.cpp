// The row loops of LightParms::Shade.
//
// The general rows call ShadeColor per sample. The usual settings (the altitude colour alone) take
// a quick row: its per-sample arithmetic is the general one with the unused sources left out, and
// on processors with AVX2 it runs eight samples at a time. The vector code performs the scalar
// operations in the scalar order and precision - adds, multiplies, divisions and square roots are
// exact per lane, and -ffp-contract=off keeps them unfused - so every byte equals the scalar
// result. Where a lane would reach a float-to-integer conversion of not-a-number (degenerate
// parameters or normals), the scalar code redoes those samples, so even that case stays the same.
//
// Large shadings (and later ones while the colours stay) first make a table of the pre-lighting
// colour by height bucket, so that the rows look each colour up and spend their time on the
// lighting, with AVX-512 sixteen samples at a time where the processor has it. A bucket keeps a
// colour only where it is proved to hold that one colour (or two, split at a known height); the
// rest are worked out sample by sample as before.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/cpu_features.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"

using shading::BlueOf;
using shading::GreenOf;
using shading::PackRGB;
using shading::RedOf;

void LightParms::ShadeRowLit(int col0, int col1, int row, uint8_t* out) const {
  for (int col = col0; col <= col1; ++col) {
    uint32_t c;
    double o;
    ShadeColor(col, row, c, o);
    float n[3];
    ComputeNormal(col, row, n);
    const float d = n[0] * sun_[0] + n[1] * sun_[1] + n[2] * sun_[2];
    const double b = shading::Clamp01(std::max(d, 0.0f) + Ambient);
    const double k = shading::Clamp01((1.0 - b) * o + b);
    uint8_t* p = out + int64_t(col) * 4;
    p[0] = static_cast<uint8_t>(shading::ChannelByte(BlueOf(c) * k));
    p[1] = static_cast<uint8_t>(shading::ChannelByte(GreenOf(c) * k));
    p[2] = static_cast<uint8_t>(shading::ChannelByte(RedOf(c) * k));
    p[3] = 0;
  }
}

void LightParms::ShadeRowColor(int col0, int col1, int row, uint8_t* out) const {
  for (int col = col0; col <= col1; ++col) {
    uint32_t c;
    double o;
    ShadeColor(col, row, c, o);
    uint8_t* p = out + int64_t(col) * 4;
    p[0] = static_cast<uint8_t>(BlueOf(c));
    p[1] = static_cast<uint8_t>(GreenOf(c));
    p[2] = static_cast<uint8_t>(RedOf(c));
    p[3] = 0;
  }
}

bool LightParms::AltitudeOnly() const {
  auto off = [](double w) { return std::isfinite(w) && !(w > 0.0); };
  // With the latitude weight off the latitude fraction is 0 everywhere, so ice is all or nothing.
  return off(BlendLatVal) && off(BlendSlopeVal) && off(BlendFacingVal) && off(BlendTextureVal) &&
         std::isfinite(BlendAltVal) && !California && !(0.0 > IceNorth);
}

namespace {

// How a colour list answers Lookup for t strictly inside 0..1, as far as the vector code follows it.
struct LaneRamp {
  enum Kind { kBlack, kOne, kNearest, kLinear, kEach };
  Kind kind = kBlack;
  const ColorList* list = nullptr;
  const uint32_t* entries = nullptr;
  int n = 0;
  float d = 0.0f, e = 0.0f;
  uint32_t front = 0, back = 0;

  explicit LaneRamp(const ColorList& l) : list(&l), entries(l.Entries().data()), n(l.GetSize()) {
    if (n == 0) return;
    front = l.Entries().front();
    back = l.Entries().back();
    // The same cases in the same order as ColorList::Lookup; the cubic modes and exponents other
    // than 1 are asked of the list lane by lane.
    if (l.Exponent != 1.0) kind = kEach;
    else if (l.Mode == 0) kind = kNearest;
    else if (n == 1) kind = kOne;
    else if (l.Mode == 1 || n < 3) kind = kLinear;
    else kind = kEach;
    d = 1.0f / static_cast<float>(n - 1);
    e = 1.0f / d;
    small = n <= kSmall;
    if (!small) return;
    // A short list lives in registers: its entries, and per channel the entry and the step to the
    // next one (At clamps that to the last entry) as the floats the interpolation uses.
    for (int i = 0; i < kSmall; ++i) {
      const int a = std::min(i, n - 1), b = std::min(i + 1, n - 1);
      packed[i] = static_cast<int32_t>(entries[a]);
      for (int c = 0; c < 3; ++c) {
        const float va = static_cast<float>((entries[a] >> (8 * c)) & 0xFF);
        const float vb = static_cast<float>((entries[b] >> (8 * c)) & 0xFF);
        channel[c][i] = va;
        step[c][i] = vb - va;
      }
    }
  }

  static constexpr int kSmall = 8;
  bool small = false;
  alignas(32) int32_t packed[kSmall] = {};
  alignas(32) float channel[3][kSmall] = {};
  alignas(32) float step[3][kSmall] = {};
};

// Everything a quick row needs, read once per row.
struct AltitudeRow {
  const float* heights;
  const float* south;
  const float* north;
  int lastCol;
  double seaLevel, low, high, span, seaSpan;
  double landOpacity, seaOpacity, weight;
  bool altOn, seaFloat;
  double seaSatMin, seaSatRange, ambient;
  float sun[3];
  float normalZ, xyScale;
  const ColorList* altColor;
  const ColorList* seaColor;
};

// The colour of one height before the lighting.
struct HeightColour {
  uint32_t pixel = 0;  // blue, green and red after the weight, as the texture's word holds them
  bool land = false;
  float t = 0.0f;      // the ramp parameter
  uint32_t ramp = 0;   // the ramp's colour (for the sea, before the lift)
  double lift = 0.0;   // the sea's lightness
};

inline HeightColour ColourOfHeight(const AltitudeRow& r, float height) {
  HeightColour c;
  double g = height;
  const double s = r.seaLevel;
  uint32_t alt = 0;
  c.land = g > s;
  if (c.land) {
    if (r.seaFloat) g -= s;
    double v;
    if (g < r.low) v = 0.0;
    else if (g >= r.high) v = 1.0;
    else v = shading::Clamp01((g - r.low) / r.span);
    c.t = static_cast<float>(v);
    if (r.altOn) alt = c.ramp = r.altColor->Lookup(c.t);
  } else {
    const double v = shading::Clamp01(1.0 - (s - g) / r.seaSpan);
    const double L = r.seaSatMin + r.seaSatRange * v;
    c.t = static_cast<float>(v);
    c.ramp = r.seaColor->Lookup(c.t);
    c.lift = L;
    auto lift = [L](uint32_t ch) { return shading::ChannelByte(shading::Clamp01(ch / 255.0 + 2 * L) * 255.0); };
    alt = PackRGB(lift(RedOf(c.ramp)), lift(GreenOf(c.ramp)), lift(BlueOf(c.ramp)));
  }
  const uint32_t red = shading::ChannelByte(RedOf(alt) * r.weight);
  const uint32_t green = shading::ChannelByte(GreenOf(alt) * r.weight);
  const uint32_t blue = shading::ChannelByte(BlueOf(alt) * r.weight);
  c.pixel = blue | green << 8 | red << 16;
  return c;
}

// One sample of the quick row, the texture's word: the reference for the vector code and its
// fallback.
template <bool kLit>
inline uint32_t AltitudePixel(const AltitudeRow& r, int col) {
  const HeightColour c = ColourOfHeight(r, r.heights[col]);
  uint32_t pixel = c.pixel;
  if constexpr (kLit) {
    const int cl = std::max(col - 1, 0), cr = std::min(col + 1, r.lastCol);
    const float x = (r.heights[cl] - r.heights[cr]) * r.xyScale;
    const float y = (r.south[col] - r.north[col]) * r.xyScale;
    float n[3];
    shading::UnitNormal(x, y, r.normalZ, n);
    const float d = n[0] * r.sun[0] + n[1] * r.sun[1] + n[2] * r.sun[2];
    const double bright = shading::Clamp01(std::max(d, 0.0f) + r.ambient);
    const double k = shading::Clamp01((1.0 - bright) * (c.land ? r.landOpacity : r.seaOpacity) + bright);
    pixel = shading::ChannelByte((pixel & 0xFF) * k) | shading::ChannelByte((pixel >> 8 & 0xFF) * k) << 8 |
            shading::ChannelByte((pixel >> 16) * k) << 16;
  }
  return pixel;
}

template <bool kLit>
inline void AltitudeSample(const AltitudeRow& r, int col, uint8_t* out) {
  const uint32_t pixel = AltitudePixel<kLit>(r, col);
  std::memcpy(out + int64_t(col) * 4, &pixel, 4);
}

// The colours of the quick rows by height: the heights split into buckets by (h - base) * scale,
// rounded as floats and truncated, and each bucket that holds one colour keeps it. A bucket holds one
// colour when its first height and the first of the next one have the same colour and every step
// from the height to the colour is monotone between them (the same side of the sea level, the ramp
// followed without a joint between); the others, and heights outside the buckets, are worked out.
constexpr uint32_t kLandEntry = 1u << 24;
constexpr uint32_t kMixedEntry = 1u << 31;

// A bucket with one change of colour inside keeps the colour below it, kSplitEntry, the first
// height of the upper colour and that colour.
constexpr uint32_t kSplitEntry = 1u << 30;

struct Buckets {
  const uint32_t* entries;
  const float* splitAt;
  const uint32_t* upper;
  float base, scale;
  int count;
  bool stream;  // the texture is written with streaming stores
};

inline float BucketOf(float h, float base, float scale) { return (h - base) * scale; }

// Floats as integers in their order (both zeros at 0), and back.
int64_t KeyOf(float f) {
  int32_t i;
  std::memcpy(&i, &f, 4);
  return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
}

float FloatOf(int64_t key) {
  const int32_t i = key < 0 ? int32_t(int64_t(INT32_MIN) - key) : int32_t(key);
  float f;
  std::memcpy(&f, &i, 4);
  return f;
}

// The float halfway between a < b in their order (a when they are neighbours).
float Between(float a, float b) { return FloatOf(KeyOf(a) + (KeyOf(b) - KeyOf(a)) / 2); }

// The smallest height in bucket k or above (the bucket is a monotone function of the height);
// not-a-number where there is none.
float FirstOfBucket(float base, float scale, int k) {
  const float kf = static_cast<float>(k);
  auto reaches = [&](int64_t key) { return BucketOf(FloatOf(key), base, scale) >= kf; };
  const float guess = static_cast<float>(static_cast<double>(base) + k / static_cast<double>(scale));
  if (!std::isfinite(guess)) return std::numeric_limits<float>::quiet_NaN();
  const int64_t top = KeyOf(std::numeric_limits<float>::infinity()), bottom = -top;
  // Bracket the first key that reaches k between one that does not (lo) and one that does (hi),
  // widening the step from the guess, then halve.
  int64_t lo = KeyOf(guess), hi = lo;
  if (reaches(hi)) {
    for (int64_t step = 1; reaches(lo); step *= 2) {
      if (lo == bottom) return std::numeric_limits<float>::quiet_NaN();
      hi = lo;
      lo = std::max(bottom, lo - step);
    }
  } else {
    for (int64_t step = 1; !reaches(hi); step *= 2) {
      if (hi == top) return std::numeric_limits<float>::quiet_NaN();
      lo = hi;
      hi = std::min(top, hi + step);
    }
  }
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (reaches(mid) ? hi : lo) = mid;
  }
  return FloatOf(hi);
}

inline uint32_t EntryOf(const HeightColour& c) { return c.pixel | (c.land ? kLandEntry : 0u); }

// The lists the table can follow between two heights; with the others every bucket would be mixed.
bool Followable(const ColorList& l) {
  const int n = l.GetSize();
  return n <= 1 || (l.Exponent == 1.0 && (l.Mode == 0 || l.Mode == 1 || n < 3));
}

// A table of 65536 buckets takes about 8 ms to build on one thread, what 1M samples of the rows
// without it take; with it the rows are about twice as fast. So it has 16384 buckets for 1M
// samples, 65536 from 16M. The texture of 8M samples (32 MB) is past the caches.
constexpr int64_t kTableSamples = int64_t(1) << 20;
constexpr int kTableBuckets = 1 << 16;
constexpr int64_t kStreamSamples = int64_t(1) << 23;
std::atomic<int64_t> gTableMinSamples{kTableSamples};
std::atomic<int> gTableBuckets{kTableBuckets};
std::atomic<int64_t> gStreamSamples{kStreamSamples};
std::atomic<shading::ShadeVectors> gVectors{shading::ShadeVectors::kBest};

#if FERROW_X86
}  // namespace

#include <immintrin.h>

namespace {

// Lane masks by the four bits of a double compare's movemask.
alignas(16) const int32_t kLaneMasks[16][4] = {
    {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},   {0, 0, -1, 0},   {-1, 0, -1, 0},
    {0, -1, -1, 0}, {-1, -1, -1, 0}, {0, 0, 0, -1},   {-1, 0, 0, -1},   {0, -1, 0, -1},  {-1, -1, 0, -1},
    {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1}};

__attribute__((target("avx2"))) inline __m256d Clamp01x4(__m256d v) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
  __m256d t = _mm256_blendv_pd(v, one, _mm256_cmp_pd(v, one, _CMP_GT_OQ));
  return _mm256_blendv_pd(t, zero, _mm256_cmp_pd(v, zero, _CMP_LT_OQ));
}

__attribute__((target("avx2"))) inline __m128i ClampIndex(__m128i i, int n) {
  return _mm_min_epi32(_mm_max_epi32(i, _mm_setzero_si128()), _mm_set1_epi32(n - 1));
}

__attribute__((target("avx2"))) inline __m128i Gather(const uint32_t* entries, __m128i i) {
  return _mm_i32gather_epi32(reinterpret_cast<const int*>(entries), i, 4);
}

__attribute__((target("avx2"))) __attribute__((always_inline)) inline __m128i Channel(__m128i c, int shift) {
  return _mm_and_si128(_mm_srl_epi32(c, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF));
}

__attribute__((target("avx2"))) inline __m128i Permute(__m256i table, __m128i i) {
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(table, _mm256_castsi128_si256(i)));
}

// The first entry for t <= 0 (and not-a-number), the last for t >= 1.
__attribute__((target("avx2"))) inline __m128i Ends(const LaneRamp& r, __m128i inner, __m128 below, __m128 above) {
  const __m128i out = _mm_blendv_epi8(inner, _mm_set1_epi32(static_cast<int>(r.back)), _mm_castps_si128(above));
  return _mm_blendv_epi8(out, _mm_set1_epi32(static_cast<int>(r.front)), _mm_castps_si128(below));
}

// ColorList::Lookup of four parameters; the colours as four 32-bit lanes.
__attribute__((target("avx2"), always_inline)) inline __m128i Lookup4(const LaneRamp& r, __m128 t) {
  if (r.kind == LaneRamp::kBlack) return _mm_setzero_si128();
  if (r.kind == LaneRamp::kEach) {
    alignas(16) float ts[4];
    alignas(16) uint32_t cs[4];
    _mm_store_ps(ts, t);
    for (int i = 0; i < 4; ++i) cs[i] = r.list->Lookup(ts[i]);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(cs));
  }
  const __m128 below = _mm_cmp_ps(t, _mm_setzero_ps(), _CMP_NGT_UQ);  // !(t > 0), not-a-number included
  const __m128 above = _mm_cmp_ps(t, _mm_set1_ps(1.0f), _CMP_GE_OQ);
  // The lanes answered by the ends compute on a harmless interior value.
  const __m128 ti = _mm_blendv_ps(t, _mm_set1_ps(0.5f), _mm_or_ps(below, above));
  const __m128i byte = _mm_set1_epi32(0xFF);
  __m128i inner;
  if (r.kind == LaneRamp::kOne) {
    inner = _mm_set1_epi32(static_cast<int>(r.front & 0xFFFFFFu));
  } else if (r.kind == LaneRamp::kNearest) {
    const __m128 x = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(static_cast<float>(r.n - 1)), ti), _mm_set1_ps(0.5f));
    const __m128i i = ClampIndex(_mm_cvttps_epi32(x), r.n);
    inner = r.small ? Permute(_mm256_load_si256(reinterpret_cast<const __m256i*>(r.packed)), i) : Gather(r.entries, i);
    inner = _mm_and_si128(inner, _mm_set1_epi32(0xFFFFFF));
  } else {
    const __m128 e = _mm_set1_ps(r.e);
    const __m128i i = _mm_cvttps_epi32(_mm_mul_ps(e, ti));
    // The remainder of t by d as the list computes it: the truncated quotient in double, then one
    // correction.
    const __m256d td = _mm256_cvtps_pd(ti), dd = _mm256_set1_pd(static_cast<double>(r.d));
    const __m256d q = _mm256_round_pd(_mm256_mul_pd(td, _mm256_set1_pd(static_cast<double>(r.e))),
                                      _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d rem = _mm256_sub_pd(td, _mm256_mul_pd(q, dd));
    __m256d fixed = _mm256_blendv_pd(rem, _mm256_add_pd(rem, dd), _mm256_cmp_pd(rem, _mm256_setzero_pd(), _CMP_LT_OQ));
    fixed = _mm256_blendv_pd(fixed, _mm256_sub_pd(rem, dd), _mm256_cmp_pd(rem, dd, _CMP_GE_OQ));
    const __m128 f = _mm_mul_ps(_mm256_cvtpd_ps(fixed), e);
    if (r.small) {
      const __m256i ia = _mm256_castsi128_si256(ClampIndex(i, r.n));
      auto mix = [&](int c) __attribute__((target("avx2"))) {
        const __m128 va = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(_mm256_load_ps(r.channel[c]), ia));
        const __m128 dv = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(_mm256_load_ps(r.step[c]), ia));
        return _mm_and_si128(_mm_cvttps_epi32(_mm_add_ps(va, _mm_mul_ps(dv, f))), byte);
      };
      inner = _mm_or_si128(mix(0), _mm_or_si128(_mm_slli_epi32(mix(1), 8), _mm_slli_epi32(mix(2), 16)));
      return Ends(r, inner, below, above);
    }
    const __m128i a = Gather(r.entries, ClampIndex(i, r.n));
    const __m128i b = Gather(r.entries, ClampIndex(_mm_add_epi32(i, _mm_set1_epi32(1)), r.n));
    auto mix = [&](int shift) __attribute__((target("avx2"))) {
      const __m128 va = _mm_cvtepi32_ps(Channel(a, shift)), vb = _mm_cvtepi32_ps(Channel(b, shift));
      return _mm_and_si128(_mm_cvttps_epi32(_mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), f))), byte);
    };
    inner = _mm_or_si128(mix(0), _mm_or_si128(_mm_slli_epi32(mix(8), 8), _mm_slli_epi32(mix(16), 16)));
  }
  return Ends(r, inner, below, above);
}

// shading::ChannelByte(ch * weight) of four channel values.
__attribute__((target("avx2"))) inline __m128i Weighted(__m128i ch, __m256d weight) {
  const __m256d p = _mm256_mul_pd(_mm256_cvtepi32_pd(ch), weight);
  __m256d v = _mm256_blendv_pd(p, _mm256_set1_pd(255.0), _mm256_cmp_pd(p, _mm256_set1_pd(255.0), _CMP_GE_OQ));
  v = _mm256_and_pd(v, _mm256_cmp_pd(p, _mm256_setzero_pd(), _CMP_GT_OQ));
  return _mm256_cvttpd_epi32(v);
}

// Four samples from column col: the texture pixels and whether a lane needs the scalar code.
// `bright` is the clamped lit term of the four (unused without lighting).
template <bool kLit>
__attribute__((target("avx2"))) inline bool Shade4(const AltitudeRow& r, const LaneRamp& alt, const LaneRamp& sea,
                                                   int col, __m256d bright, uint8_t* out) {
  const __m256d g = _mm256_cvtps_pd(_mm_loadu_ps(r.heights + col));
  const __m256d s = _mm256_set1_pd(r.seaLevel), one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
  const __m256d landLanes = _mm256_cmp_pd(g, s, _CMP_GT_OQ);
  const int land = _mm256_movemask_pd(landLanes);
  __m128i landColour = _mm_setzero_si128();
  if (land != 0 && r.altOn) {
    const __m256d gl = r.seaFloat ? _mm256_sub_pd(g, s) : g;
    __m256d v = Clamp01x4(_mm256_div_pd(_mm256_sub_pd(gl, _mm256_set1_pd(r.low)), _mm256_set1_pd(r.span)));
    v = _mm256_blendv_pd(v, one, _mm256_cmp_pd(gl, _mm256_set1_pd(r.high), _CMP_GE_OQ));
    v = _mm256_blendv_pd(v, zero, _mm256_cmp_pd(gl, _mm256_set1_pd(r.low), _CMP_LT_OQ));
    landColour = Lookup4(alt, _mm256_cvtpd_ps(v));
  }
  int bad = 0;
  __m128i red, green, blue;
  if (land != 0xF) {
    const __m256d v =
        Clamp01x4(_mm256_sub_pd(one, _mm256_div_pd(_mm256_sub_pd(s, g), _mm256_set1_pd(r.seaSpan))));
    const __m256d L = _mm256_add_pd(_mm256_set1_pd(r.seaSatMin), _mm256_mul_pd(_mm256_set1_pd(r.seaSatRange), v));
    bad |= _mm256_movemask_pd(_mm256_cmp_pd(L, L, _CMP_UNORD_Q)) & ~land;
    const __m128i c = Lookup4(sea, _mm256_cvtpd_ps(v));
    const __m256d twoL = _mm256_mul_pd(_mm256_set1_pd(2.0), L);
    auto lift = [&](int shift) __attribute__((target("avx2"))) {
      const __m256d ch = _mm256_div_pd(_mm256_cvtepi32_pd(Channel(c, shift)), _mm256_set1_pd(255.0));
      return _mm256_cvttpd_epi32(_mm256_mul_pd(Clamp01x4(_mm256_add_pd(ch, twoL)), _mm256_set1_pd(255.0)));
    };
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneMasks[land]));
    red = _mm_blendv_epi8(lift(0), Channel(landColour, 0), mask);
    green = _mm_blendv_epi8(lift(8), Channel(landColour, 8), mask);
    blue = _mm_blendv_epi8(lift(16), Channel(landColour, 16), mask);
  } else {
    red = Channel(landColour, 0);
    green = Channel(landColour, 8);
    blue = Channel(landColour, 16);
  }
  // A weight of 1 keeps every channel byte as it is.
  if (r.weight != 1.0) {
    const __m256d w = _mm256_set1_pd(r.weight);
    red = Weighted(red, w);
    green = Weighted(green, w);
    blue = Weighted(blue, w);
  }
  if constexpr (kLit) {
    const __m256d o = _mm256_blendv_pd(_mm256_set1_pd(r.seaOpacity), _mm256_set1_pd(r.landOpacity), landLanes);
    const __m256d k = Clamp01x4(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(one, bright), o), bright));
    bad |= _mm256_movemask_pd(_mm256_cmp_pd(k, k, _CMP_UNORD_Q));
    red = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(red), k));
    green = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(green), k));
    blue = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(blue), k));
  }
  const __m128i pixels = _mm_or_si128(blue, _mm_or_si128(_mm_slli_epi32(green, 8), _mm_slli_epi32(red, 16)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + int64_t(col) * 4), pixels);
  return bad != 0;
}

// max(n . sun, 0) of the eight samples from column col, the normal made as UnitNormal makes it. A
// zero-length normal gives not-a-number here, which sends its lane to the scalar code.
__attribute__((target("avx2"))) inline __m256 Lambert8(const AltitudeRow& r, int col, __m256 xy, __m256 z, __m256 s0,
                                                       __m256 s1, __m256 s2) {
  const __m256 x =
      _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(r.heights + col - 1), _mm256_loadu_ps(r.heights + col + 1)), xy);
  const __m256 y = _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(r.south + col), _mm256_loadu_ps(r.north + col)), xy);
  const __m256 len =
      _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z)));
  const __m256 d = _mm256_add_ps(
      _mm256_add_ps(_mm256_mul_ps(_mm256_div_ps(x, len), s0), _mm256_mul_ps(_mm256_div_ps(y, len), s1)),
      _mm256_mul_ps(_mm256_div_ps(z, len), s2));
  return _mm256_blendv_ps(d, _mm256_setzero_ps(), _mm256_cmp_ps(d, _mm256_setzero_ps(), _CMP_LT_OQ));
}

// Columns col0..col1 in steps of eight (all inside 1..lastCol-1 when lit); returns the first column
// it left to the caller.
template <bool kLit>
__attribute__((target("avx2"))) int ShadeRowAvx2(const AltitudeRow& r, int col0, int col1, uint8_t* out) {
  const LaneRamp alt(*r.altColor), sea(*r.seaColor);
  const __m256 xy = _mm256_set1_ps(r.xyScale), z = _mm256_set1_ps(r.normalZ);
  const __m256 s0 = _mm256_set1_ps(r.sun[0]), s1 = _mm256_set1_ps(r.sun[1]), s2 = _mm256_set1_ps(r.sun[2]);
  const __m256d ambient = _mm256_set1_pd(r.ambient);
  int col = col0;
  for (; col + 7 <= col1; col += 8) {
    __m256d bright[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    if constexpr (kLit) {
      const __m256 d = Lambert8(r, col, xy, z, s0, s1, s2);
      bright[0] = Clamp01x4(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(d)), ambient));
      bright[1] = Clamp01x4(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(d, 1)), ambient));
    }
    for (int half = 0; half < 2; ++half) {
      const int c = col + 4 * half;
      if (Shade4<kLit>(r, alt, sea, c, bright[half], out))
        for (int i = c; i < c + 4; ++i) AltitudeSample<kLit>(r, i, out);
    }
  }
  return col;
}

// The rows are shaded from south to north, so the northern neighbours come fresh from memory:
// they are asked for this many samples ahead (2 KB).
constexpr int kNorthAhead = 512;

// The table's entries of the lanes flagged in `mixed`, worked out from their heights.
__attribute__((noinline)) void ResolveMixed(const AltitudeRow& r, int col, int mixed, uint32_t* lanes) {
  for (; mixed != 0; mixed &= mixed - 1) {
    const int i = __builtin_ctz(static_cast<unsigned>(mixed));
    lanes[i] = EntryOf(ColourOfHeight(r, r.heights[col + i]));
  }
}

// The table's entries of the eight heights from column col.
__attribute__((target("avx2"))) inline __m256i Entries8(const AltitudeRow& r, const Buckets& b, int col) {
  const __m256 q = _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(r.heights + col), _mm256_set1_ps(b.base)),
                                 _mm256_set1_ps(b.scale));
  // Not-a-number and heights outside the buckets fail both compares.
  const __m256i inside = _mm256_castps_si256(_mm256_and_ps(
      _mm256_cmp_ps(q, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(q, _mm256_set1_ps(float(b.count)), _CMP_LT_OQ)));
  const __m256i index = _mm256_and_si256(_mm256_cvttps_epi32(q), inside);
  __m256i e = _mm256_mask_i32gather_epi32(_mm256_set1_epi32(static_cast<int>(kMixedEntry)),
                                          reinterpret_cast<const int*>(b.entries), index, inside, 4);
  const __m256i flags = _mm256_set1_epi32(static_cast<int>(kMixedEntry | kSplitEntry));
  if (_mm256_testz_si256(e, flags)) return e;
  const __m256i split = _mm256_srai_epi32(_mm256_slli_epi32(e, 1), 31);
  if (!_mm256_testz_si256(split, split)) {
    const __m256 at = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), b.splitAt, index, _mm256_castsi256_ps(split), 4);
    const __m256i up = _mm256_mask_i32gather_epi32(e, reinterpret_cast<const int*>(b.upper), index, split, 4);
    const __m256 above = _mm256_and_ps(_mm256_cmp_ps(_mm256_loadu_ps(r.heights + col), at, _CMP_GE_OQ),
                                       _mm256_castsi256_ps(split));
    e = _mm256_blendv_epi8(e, up, _mm256_castps_si256(above));
  }
  if (const int mixed = _mm256_movemask_ps(_mm256_castsi256_ps(e))) {
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), e);
    ResolveMixed(r, col, mixed, lanes);
    e = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
  }
  return e;
}

// The rows with the table: the colours of eight samples looked up, then lit as Shade4 lights them.
template <bool kLit>
__attribute__((target("avx2"))) int ShadeTableRowAvx2(const AltitudeRow& r, const Buckets& b, int col0, int col1,
                                                      uint8_t* out) {
  const __m256 xy = _mm256_set1_ps(r.xyScale), z = _mm256_set1_ps(r.normalZ);
  const __m256 s0 = _mm256_set1_ps(r.sun[0]), s1 = _mm256_set1_ps(r.sun[1]), s2 = _mm256_set1_ps(r.sun[2]);
  const __m256d ambient = _mm256_set1_pd(r.ambient), one = _mm256_set1_pd(1.0);
  const __m256d landOpacity = _mm256_set1_pd(r.landOpacity), seaOpacity = _mm256_set1_pd(r.seaOpacity);
  const __m128i byte = _mm_set1_epi32(0xFF), land = _mm_set1_epi32(static_cast<int>(kLandEntry));
  int col = col0;
  for (; col + 7 <= col1; col += 8) {
    _mm_prefetch(reinterpret_cast<const char*>(r.north + col + kNorthAhead), _MM_HINT_T0);
    const __m256i e = Entries8(r, b, col);
    uint8_t* p = out + int64_t(col) * 4;
    if constexpr (!kLit) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_and_si256(e, _mm256_set1_epi32(0xFFFFFF)));
    } else {
      const __m256 d = Lambert8(r, col, xy, z, s0, s1, s2);
      for (int half = 0; half < 2; ++half) {
        const __m128 dh = half ? _mm256_extractf128_ps(d, 1) : _mm256_castps256_ps128(d);
        const __m128i eh = half ? _mm256_extracti128_si256(e, 1) : _mm256_castsi256_si128(e);
        const __m256d bright = Clamp01x4(_mm256_add_pd(_mm256_cvtps_pd(dh), ambient));
        const __m256d onLand = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(_mm_and_si128(eh, land), land)));
        const __m256d o = _mm256_blendv_pd(seaOpacity, landOpacity, onLand);
        const __m256d k = Clamp01x4(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(one, bright), o), bright));
        auto lit = [&](int shift) __attribute__((target("avx2"))) {
          const __m128i ch = _mm_and_si128(_mm_srli_epi32(eh, shift), byte);
          return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(ch), k));
        };
        const __m128i pixels = _mm_or_si128(lit(0), _mm_or_si128(_mm_slli_epi32(lit(8), 8), _mm_slli_epi32(lit(16), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * half), pixels);
        if (_mm256_movemask_pd(_mm256_cmp_pd(k, k, _CMP_UNORD_Q)) != 0)
          for (int i = col + 4 * half; i < col + 4 * half + 4; ++i) AltitudeSample<true>(r, i, out);
      }
    }
  }
  return col;
}

// GCC 12 expands the AVX-512 intrinsics into masked builtins whose unused merge operands its
// uninitialised-value warnings then report.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

__attribute__((target("avx512f"))) inline __m512d Clamp01x8(__m512d v) {
  const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1.0);
  const __m512d t = _mm512_mask_mov_pd(v, _mm512_cmp_pd_mask(v, one, _CMP_GT_OQ), one);
  return _mm512_mask_mov_pd(t, _mm512_cmp_pd_mask(v, zero, _CMP_LT_OQ), zero);
}

// A texture larger than the caches is written past them (aligned to 64 bytes), so that its
// lines are not read in first only to be overwritten.
template <bool kStream>
__attribute__((target("avx512f"))) inline void Store16(uint8_t* p, __m512i pixels) {
  if constexpr (kStream) _mm512_stream_si512(reinterpret_cast<__m512i*>(p), pixels);
  else _mm512_storeu_si512(p, pixels);
}

// The table rows sixteen samples at a time: the same operations as ShadeTableRowAvx2, eight doubles
// to a vector.
template <bool kLit, bool kStream>
__attribute__((target("avx512f"))) int ShadeTableRowAvx512(const AltitudeRow& r, const Buckets& b, int col0, int col1,
                                                          uint8_t* out) {
  const __m512 base = _mm512_set1_ps(b.base), scale = _mm512_set1_ps(b.scale);
  const __m512 limit = _mm512_set1_ps(static_cast<float>(b.count)), zero = _mm512_setzero_ps();
  const __m512 xy = _mm512_set1_ps(r.xyScale);
  const __m512 z = _mm512_set1_ps(r.normalZ);
  const __m512 s0 = _mm512_set1_ps(r.sun[0]), s1 = _mm512_set1_ps(r.sun[1]), s2 = _mm512_set1_ps(r.sun[2]);
  const __m512d ambient = _mm512_set1_pd(r.ambient), one = _mm512_set1_pd(1.0);
  const __m512d landOpacity = _mm512_set1_pd(r.landOpacity), seaOpacity = _mm512_set1_pd(r.seaOpacity);
  const __m512i mixedEntry = _mm512_set1_epi32(static_cast<int>(kMixedEntry));
  const __m512i splitEntry = _mm512_set1_epi32(static_cast<int>(kSplitEntry));
  const __m512i landEntry = _mm512_set1_epi32(static_cast<int>(kLandEntry)), byte = _mm512_set1_epi32(0xFF);
  int col = col0;
  for (; col + 15 <= col1; col += 16) {
    // The northern row is new to the caches (the rows go north); asked for ahead of time.
    _mm_prefetch(reinterpret_cast<const char*>(r.north + col + kNorthAhead), _MM_HINT_T0);
    const __m512 h = _mm512_loadu_ps(r.heights + col);
    const __m512 q = _mm512_mul_ps(_mm512_sub_ps(h, base), scale);
    const __mmask16 inside = _mm512_cmp_ps_mask(q, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(q, limit, _CMP_LT_OQ);
    const __m512i index = _mm512_maskz_mov_epi32(inside, _mm512_cvttps_epi32(q));
    __m512i e = _mm512_mask_i32gather_epi32(mixedEntry, inside, index, b.entries, 4);
    if (const __mmask16 split = _mm512_test_epi32_mask(e, splitEntry)) {
      const __m512 at = _mm512_mask_i32gather_ps(zero, split, index, b.splitAt, 4);
      e = _mm512_mask_i32gather_epi32(e, _mm512_mask_cmp_ps_mask(split, h, at, _CMP_GE_OQ), index, b.upper, 4);
    }
    if (const __mmask16 mixed = _mm512_test_epi32_mask(e, mixedEntry)) {
      alignas(64) uint32_t lanes[16];
      _mm512_store_si512(lanes, e);
      ResolveMixed(r, col, mixed, lanes);
      e = _mm512_load_si512(lanes);
    }
    uint8_t* p = out + int64_t(col) * 4;
    if constexpr (!kLit) {
      Store16<kStream>(p, _mm512_and_si512(e, _mm512_set1_epi32(0xFFFFFF)));
    } else {
      const __m512 x = _mm512_mul_ps(_mm512_sub_ps(_mm512_loadu_ps(r.heights + col - 1), _mm512_loadu_ps(r.heights + col + 1)), xy);
      const __m512 y = _mm512_mul_ps(_mm512_sub_ps(_mm512_loadu_ps(r.south + col), _mm512_loadu_ps(r.north + col)), xy);
      const __m512 len = _mm512_sqrt_ps(
          _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(x, x), _mm512_mul_ps(y, y)), _mm512_mul_ps(z, z)));
      __m512 d = _mm512_add_ps(
          _mm512_add_ps(_mm512_mul_ps(_mm512_div_ps(x, len), s0), _mm512_mul_ps(_mm512_div_ps(y, len), s1)),
          _mm512_mul_ps(_mm512_div_ps(z, len), s2));
      d = _mm512_mask_mov_ps(d, _mm512_cmp_ps_mask(d, zero, _CMP_LT_OQ), zero);
      const __mmask16 land = _mm512_test_epi32_mask(e, landEntry);
      const __m512i ch[3] = {_mm512_and_si512(e, byte), _mm512_and_si512(_mm512_srli_epi32(e, 8), byte),
                             _mm512_and_si512(_mm512_srli_epi32(e, 16), byte)};
      __m256i pixels[2];
      int bad = 0;
      for (int half = 0; half < 2; ++half) {
        const __m256 dh = _mm256_castpd_ps(half ? _mm512_extractf64x4_pd(_mm512_castps_pd(d), 1)
                                                : _mm512_castpd512_pd256(_mm512_castps_pd(d)));
        const __m512d bright = Clamp01x8(_mm512_add_pd(_mm512_cvtps_pd(dh), ambient));
        const __m512d o = _mm512_mask_blend_pd(static_cast<__mmask8>(land >> (8 * half)), seaOpacity, landOpacity);
        const __m512d k = Clamp01x8(_mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(one, bright), o), bright));
        bad |= _mm512_cmp_pd_mask(k, k, _CMP_UNORD_Q) << (8 * half);
        __m256i lit[3];
        for (int c = 0; c < 3; ++c)
          lit[c] = _mm512_cvttpd_epi32(_mm512_mul_pd(
              _mm512_cvtepi32_pd(half ? _mm512_extracti64x4_epi64(ch[c], 1) : _mm512_castsi512_si256(ch[c])), k));
        pixels[half] = _mm256_or_si256(lit[0], _mm256_or_si256(_mm256_slli_epi32(lit[1], 8), _mm256_slli_epi32(lit[2], 16)));
      }
      __m512i all = _mm512_inserti64x4(_mm512_castsi256_si512(pixels[0]), pixels[1], 1);
      // The lanes the scalar code redoes go in before the store (a streamed line is not written
      // over afterwards).
      if (bad != 0) {
        alignas(64) uint32_t lanes[16];
        _mm512_store_si512(lanes, all);
        for (; bad != 0; bad &= bad - 1) {
          const int i = __builtin_ctz(static_cast<unsigned>(bad));
          lanes[i] = AltitudePixel<true>(r, col + i);
        }
        all = _mm512_load_si512(lanes);
      }
      Store16<kStream>(p, all);
    }
  }
  return col;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif  // FERROW_X86

template <bool kLit>
void ShadeAltitudeRow(const AltitudeRow& r, const Buckets* table, int col0, int col1, uint8_t* out) {
  int col = col0;
#if FERROW_X86
  if (core::HaveAvx2() && gVectors.load(std::memory_order_relaxed) != shading::ShadeVectors::kPortable) {
    // The vector steps need both horizontal neighbours inside the row.
    const int first = kLit ? std::max(col0, 1) : col0;
    const int last = kLit ? std::min(col1, r.lastCol - 1) : col1;
    for (; col < first && col <= col1; ++col) AltitudeSample<kLit>(r, col, out);
    if (col <= last && table && core::HaveAvx512() && gVectors.load(std::memory_order_relaxed) == shading::ShadeVectors::kBest) {
      if (table->stream) {
        int aligned = col;
        while (aligned <= last && (reinterpret_cast<uintptr_t>(out + int64_t(aligned) * 4) & 63) != 0) ++aligned;
        if (aligned - col >= 8) col = ShadeTableRowAvx2<kLit>(r, *table, col, aligned - 1, out);
        for (; col < aligned; ++col) AltitudeSample<kLit>(r, col, out);
        if (col <= last) col = ShadeTableRowAvx512<kLit, true>(r, *table, col, last, out);
        _mm_sfence();
      } else {
        col = ShadeTableRowAvx512<kLit, false>(r, *table, col, last, out);
      }
    }
    if (col <= last) col = table ? ShadeTableRowAvx2<kLit>(r, *table, col, last, out) : ShadeRowAvx2<kLit>(r, col, last, out);
  }
#endif
  for (; col <= col1; ++col) AltitudeSample<kLit>(r, col, out);
}

// The colour part of a quick row.
void FillColours(const LightValues& l, double low, double high, AltitudeRow& r) {
  r.seaLevel = l.SeaLevel;
  r.low = low;
  r.high = high;
  r.span = high - low;
  r.seaSpan = std::fabs(l.SeaLevel - l.SeaLowest) < 1e-10 ? 1e-10 : l.SeaLevel - l.SeaLowest;
  r.landOpacity = shading::Clamp01(l.LandOpacity);
  r.seaOpacity = shading::Clamp01(l.SeaOpacity);
  r.weight = l.BlendAltVal;
  r.altOn = l.BlendAltVal > 0.0;
  r.seaFloat = l.SeaFloat != 0;
  r.seaSatMin = l.SeaSatMin;
  r.seaSatRange = l.SeaSatMax - l.SeaSatMin;
  r.altColor = &l.AltColor;
  r.seaColor = &l.SeaColor;
}

}  // namespace

struct LightParms::AltitudeTable {
  // What the colours were made from.
  double numbers[8] = {};
  bool altOn = false, seaFloat = false;
  ColorList alt, sea;
  float heightMin = 0, heightMax = 0;
  int count = 0;

  float base = 0, scale = 0;
  std::vector<uint32_t> entries, upper;
  std::vector<float> splitAt;

  AltitudeTable(const AltitudeRow& r, float mn, float mx, int buckets)
      : numbers{r.seaLevel, r.low, r.high, r.span, r.seaSpan, r.weight, r.seaSatMin, r.seaSatRange},
        altOn(r.altOn),
        seaFloat(r.seaFloat),
        alt(*r.altColor),
        sea(*r.seaColor),
        heightMin(mn),
        heightMax(mx),
        count(buckets) {}

  // Whether every height from the one of `a` to the one of `z` has the same colour.
  bool OneColour(const HeightColour& a, const HeightColour& z) const {
    if (a.land != z.land || a.pixel != z.pixel) return false;
    if (a.land) return !altOn || alt.MonotoneBetween(a.t, z.t);
    if (!sea.MonotoneBetween(std::min(a.t, z.t), std::max(a.t, z.t))) return false;
    // The lift adds the lightness to each channel of the ramp: monotone where both move the same
    // way (or one of them not at all).
    for (int shift = 0; shift < 24; shift += 8) {
      const int ca = a.ramp >> shift & 0xFF, cz = z.ramp >> shift & 0xFF;
      if (ca != cz && a.lift != z.lift && (cz > ca) != (z.lift > a.lift)) return false;
    }
    return true;
  }

  bool SameColours(const AltitudeTable& o) const {
    return std::memcmp(numbers, o.numbers, sizeof numbers) == 0 && altOn == o.altOn && seaFloat == o.seaFloat &&
           alt == o.alt && sea == o.sea && std::memcmp(&heightMin, &o.heightMin, sizeof heightMin) == 0 &&
           std::memcmp(&heightMax, &o.heightMax, sizeof heightMax) == 0;
  }

  bool Build(const AltitudeRow& r) {
    const double range = double(heightMax) - double(heightMin);
    if (!(range > 0.0) || !std::isfinite(range)) return false;
    base = heightMin;
    scale = static_cast<float>(count / range);
    if (!std::isnormal(scale)) return false;
    std::vector<float> edge(size_t(count) + 1);
    std::vector<HeightColour> colour(size_t(count) + 1);
    entries.assign(size_t(count), kMixedEntry);
    splitAt.assign(size_t(count), 0.0f);
    upper.assign(size_t(count), 0);
    constexpr int kChunk = 1024;
    const int chunks = count / kChunk + 1;
    // A bucket's edge and colour cost about as much as shading a hundred samples.
    core::ParallelRows(0, chunks, int64_t(kChunk) * 100, [&](int chunk) {
      const int end = std::min(count + 1, (chunk + 1) * kChunk);
      for (int k = chunk * kChunk; k < end; ++k) {
        edge[k] = FirstOfBucket(base, scale, k);
        if (std::isfinite(edge[k])) colour[k] = ColourOfHeight(r, edge[k]);
      }
    });
    std::vector<uint8_t> single(size_t(count), 0);
    core::ParallelRows(0, chunks, int64_t(kChunk) * 20, [&](int chunk) {
      const int end = std::min(count, (chunk + 1) * kChunk);
      for (int k = chunk * kChunk; k < end; ++k)
        if (std::isfinite(edge[k]) && std::isfinite(edge[k + 1]) && edge[k + 1] > edge[k])
          single[k] = OneColour(colour[k], colour[k + 1]) ? 1 : 2;
    });
    std::vector<int> mixed;
    for (int k = 0; k < count; ++k) {
      if (single[k] == 1) entries[k] = EntryOf(colour[k]);
      else if (single[k] == 2) mixed.push_back(k);
    }
    // Most mixed buckets hold one change of colour: found by halving, and kept when both sides
    // prove to be one colour each.
    core::ParallelRows(0, int(mixed.size()), 2000, [&](int m) {
      const int k = mixed[m];
      const HeightColour &a = colour[k], &z = colour[k + 1];
      if (EntryOf(a) == EntryOf(z)) return;
      float below = edge[k], above = edge[k + 1];
      HeightColour top = z;
      for (;;) {
        const float mid = Between(below, above);
        if (mid == below) break;
        const HeightColour c = ColourOfHeight(r, mid);
        if (EntryOf(c) == EntryOf(a)) below = mid;
        else above = mid, top = c;
      }
      if (OneColour(a, ColourOfHeight(r, below)) && OneColour(top, z)) {
        entries[k] = EntryOf(a) | kSplitEntry;
        splitAt[k] = above;
        upper[k] = EntryOf(top);
      }
    });
    return true;
  }
};

const LightParms::AltitudeTable* LightParms::PrepareAltitudeTable(int64_t samples, bool& stream) {
  stream = samples >= gStreamSamples.load();
#if FERROW_X86
  const bool vectors = core::HaveAvx2() && gVectors.load(std::memory_order_relaxed) != shading::ShadeVectors::kPortable;
#else
  const bool vectors = false;
#endif
  if (!vectors) return nullptr;
  AltitudeRow r;
  FillColours(*this, low_, high_, r);
  // Fewer buckets for smaller shadings, so that the table costs a small part of them.
  int buckets = gTableBuckets.load();
  while (buckets > kTableBuckets / 4 && samples < int64_t(buckets) * 256) buckets /= 2;
  auto wanted = std::make_shared<AltitudeTable>(r, heightMin_, heightMax_, buckets);
  for (double v : wanted->numbers)
    if (!std::isfinite(v)) return nullptr;
  if (altitudeTable_ && altitudeTable_->SameColours(*wanted)) return altitudeTable_.get();
  if (samples < gTableMinSamples.load() || !(Followable(SeaColor) && (!r.altOn || Followable(AltColor)))) return nullptr;
  if (!wanted->Build(r)) return nullptr;
  altitudeTable_ = std::move(wanted);
  return altitudeTable_.get();
}

void LightParms::ShadeRowAltitude(int col0, int col1, int row, bool lit, const AltitudeTable* table, bool stream,
                                  uint8_t* out) const {
  AltitudeRow r;
  r.heights = rows_[row];
  r.south = rows_[std::max(row - 1, 0)];
  r.north = rows_[std::min(row + 1, lastRow_)];
  r.lastCol = lastCol_;
  FillColours(*this, low_, high_, r);
  r.ambient = Ambient;
  std::copy(sun_, sun_ + 3, r.sun);
  r.normalZ = normalZ_;
  r.xyScale = xyScale_;
  Buckets b{};
  if (table) b = {table->entries.data(), table->splitAt.data(), table->upper.data(), table->base, table->scale,
                  table->count, stream};
  if (lit) ShadeAltitudeRow<true>(r, table ? &b : nullptr, col0, col1, out);
  else ShadeAltitudeRow<false>(r, table ? &b : nullptr, col0, col1, out);
}

namespace shading {

void UseAltitudeTable(int64_t minSamples, int buckets, int64_t streamSamples) {
  gTableMinSamples.store(buckets > 0 ? minSamples : kTableSamples);
  gTableBuckets.store(buckets > 0 ? buckets : kTableBuckets);
  gStreamSamples.store(buckets > 0 ? streamSamples : kStreamSamples);
}

void UseShadeVectors(ShadeVectors vectors) { gVectors.store(vectors); }

}  // namespace shading
