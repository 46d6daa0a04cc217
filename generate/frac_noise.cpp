/*
 * Turns a point into a fractal sum of gradient noise. Reset seeds the generator from the bound
 * record, and the permutation, gradients and spectral weights are built from it; after that,
 * evaluation only reads them. Evaluate picks a sum by the record's type, and the sum calls Noise3
 * at the point, then again at the point scaled by the lacunarity, octave after octave.
 * EvaluateMany does the same for arrays, in groups of eight and four points with AVX2 where the
 * processor has it, and one by one for the rest. The two paths must stay step for step alike,
 * because their values are meant to be identical.
 */
#include "generate/frac_noise.h"

#include <cmath>
#include <cstring>

#include "core/cpu_features.h"
#include "generate/frac_parms.h"
#include "generate/octave_walk.h"
#include "generate/random_generator.h"

namespace {

// Fade curve with zero slope at 0 and 1, so the blend has no crease where one lattice cell meets
// the next. It maps 0 to 0, 0.5 to 0.5, 1 to 1, and 0.25 to 0.0625 * 2.5 = 0.15625.
double SCurve(double t) { return t * t * (3. - 2. * t); }
double Lerp(double t, double a, double b) { return a + t * (b - a); }

// Clamp to 0..1, where a weight that is not a number (0 / 0 for a zero gain) counts as 0.
double Clamp01(double w) {
  if (!(w > 0.0)) return 0.0;
  return w > 1.0 ? 1.0 : w;
}

// The lattice index and fraction of t = v + 65536. Truncation equals the floor above -65536; the
// 64-bit conversion keeps it defined far beyond the 32-bit range of high octaves.
inline void Setup(double v, int& b0, int& b1, double& r0, double& r1) {
  // The shift is 16 * 4096, a whole number of table lengths, so it leaves the masked index
  // unchanged. For v = -0.25, t is 65535.75, which gives b0 = 4095, r0 = 0.75, b1 = 0 and r1 =
  // -0.25.
  const double t = v + 65536.0;
  // The limit lies below 2^63 (about 9.22e18), so the cast to long long cannot overflow.
  if (std::fabs(t) < 4.0e18) {
    const long long it = static_cast<long long>(t);
    b0 = static_cast<int>(it & PerlinNoiseTables::kMask);
    r0 = t - static_cast<double>(it);
  } else {
    // Integral at this magnitude: the fraction is 0.
    double m = std::fmod(t, static_cast<double>(PerlinNoiseTables::kSize));
    // fmod keeps the sign of its first argument, so a negative remainder is lifted into the table:
    // -1 becomes 4095.
    if (m < 0) m += PerlinNoiseTables::kSize;
    b0 = static_cast<int>(m) & PerlinNoiseTables::kMask;
    r0 = 0.0;
  }
  // The upper neighbour wraps from 4095 to 0, so the lattice repeats every 4096 cells along each
  // axis.
  b1 = (b0 + 1) & PerlinNoiseTables::kMask;
  r1 = r0 - 1.;
}

// Takes one draw from the generator per call. The number and order of these calls fix the tables,
// so an added or moved call changes the noise of a given seed.
int DrawInt(RandomGeneratorInterface* g) { return static_cast<int>(g->Uniform() * 32767); }

}  // namespace

// Draws the gradients first, three numbers per try, then one number per swap of the shuffle. The
// generator pointer is used without a null test, so a table built with the default argument needs
// SetGenerator first.
void PerlinNoiseTables::Randomize() {
  std::memset(permutation_, 0, sizeof permutation_);
  // Also sets the fourth component of the gradients, which the loop below never writes; the vector
  // code loads it along with x, y and z.
  std::memset(gradients_, 0, sizeof gradients_);
  for (int i = 0; i < kSize; ++i) {
    permutation_[i] = i;
    double* g = gradients_[i];
    double length = 0.0;
    // A zero vector cannot be normalised; it is drawn again.
    do {
      // The components lie on a grid of 1/4096 from -1 up to just below 1. A draw of 10000 gives
      // 10000 % 8192 = 1808, minus 4096 = -2288, divided by 4096 = -0.55859375.
      for (int c = 0; c < 3; ++c) g[c] = static_cast<double>((DrawInt(generator_) % (kSize + kSize)) - kSize) / kSize;
      length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    } while (length == 0.0);
    g[0] = g[0] / length;
    g[1] = g[1] / length;
    g[2] = g[2] / length;
  }
  // Swaps alone keep the table a permutation of 0..4095. The partner k comes from the whole table,
  // not just from the entries up to j; another range would give other tables for the same seed.
  for (int j = kSize - 1; j > 0; --j) {
    const int k = DrawInt(generator_) % kSize;
    const int swap = permutation_[j];
    permutation_[j] = permutation_[k];
    permutation_[k] = swap;
  }
  // Repeats the start of both tables behind their end, so that a sum of two indices, at most 4095
  // + 4095 = 8190, needs no mask. The ascending order matters for the last two entries: j = 4096
  // reads the entry that j = 0 has just written.
  for (int j = 0; j < kSize + 2; ++j) {
    permutation_[kSize + j] = permutation_[j];
    for (int c = 0; c < 3; ++c) gradients_[kSize + j][c] = gradients_[j][c];
  }
}

// Finds the lattice cell, picks a gradient for each of its eight corners, takes the dot product
// with the offset from that corner, and blends the eight results along x, then y, then z. At the
// lattice points themselves the result is 0.
double PerlinNoiseTables::Noise3(double x, double y, double z) const {
  // Must precede Setup: NaN would fail its magnitude test and reach a cast to int, which is
  // undefined for NaN.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0;
  int bx0, bx1, by0, by1, bz0, bz1;
  double rx0, rx1, ry0, ry1, rz0, rz1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  Setup(z, bz0, bz1, rz0, rz1);
  const int* p = permutation_;
  // The corner hash is nested: x selects an entry, y is added to it for a second lookup, and z is
  // added last, straight into the gradient index. NoiseGroups repeats this chain and has to change
  // with it.
  const int i = p[bx0];
  const int j = p[bx1];
  const int b00 = p[i + by0];
  const int b10 = p[j + by0];
  const int b01 = p[i + by1];
  const int b11 = p[j + by1];
  const double t = SCurve(rx0);
  const double sy = SCurve(ry0);
  const double sz = SCurve(rz0);
  const double* q;
  double u, v, a, b, c, d;
  // Holds q by reference, so each assignment to q below selects the gradient that the next call
  // uses.
  auto at3 = [&q](double rx, double ry, double rz) { return rx * q[0] + ry * q[1] + rz * q[2]; };
  q = gradients_[b00 + bz0]; u = at3(rx0, ry0, rz0);
  q = gradients_[b10 + bz0]; v = at3(rx1, ry0, rz0);
  a = Lerp(t, u, v);
  q = gradients_[b01 + bz0]; u = at3(rx0, ry1, rz0);
  q = gradients_[b11 + bz0]; v = at3(rx1, ry1, rz0);
  b = Lerp(t, u, v);
  // The value on the lower z face; d below is its counterpart on the upper face, where the z
  // offsets are rz1.
  c = Lerp(sy, a, b);
  q = gradients_[b00 + bz1]; u = at3(rx0, ry0, rz1);
  q = gradients_[b10 + bz1]; v = at3(rx1, ry0, rz1);
  a = Lerp(t, u, v);
  q = gradients_[b01 + bz1]; u = at3(rx0, ry1, rz1);
  q = gradients_[b11 + bz1]; v = at3(rx1, ry1, rz1);
  b = Lerp(t, u, v);
  d = Lerp(sy, a, b);
  return Lerp(sz, c, d);
}

// Neither pointer may be null, as Reset goes through both before the constructor returns.
FracNoise::FracNoise(FracParms* parms, RandomGeneratorInterface* generator)
    : parms_(parms), generator_(generator), tables_(generator) {
  Reset();
}

// Overwrites the tables and weights in place, so no evaluation may run at the same time. Hetero
// terrain, hybrid and ridged sums use the weights of the last Reset; fBm and multifractal go
// through OctaveWeight, which follows a changed H or lacunarity at once.
void FracNoise::Reset() {
  generator_->SetSeed(static_cast<unsigned>(parms_->seed));
  tables_.Randomize();
  ComputeSpectralWeights(parms_->H, parms_->lacunarity, parms_->octaves);
  generator_->SetSeed(static_cast<unsigned>(parms_->seed));
  tables_.Randomize();
}

void FracNoise::Assign(const FracNoise& other) {
  // Self-assignment must leave here, since memcpy is undefined for overlapping ranges.
  if (this == &other) return;
  std::memcpy(tables_.permutation_, other.tables_.permutation_, sizeof tables_.permutation_);
  std::memcpy(tables_.gradients_, other.tables_.gradients_, sizeof tables_.gradients_);
  parms_->Assign(*other.parms_);
  // Has to follow the record copy, because the seed, H and lacunarity that it works from are the
  // ones just copied. This object keeps its own generator.
  Reset();
}

void FracNoise::ComputeSpectralWeights(double H, double lacunarity, double octaves) {
  // The record's octave count may change without a reset, so weights are kept for every count the
  // sums accept, not only for `octaves`.
  (void)octaves;
  // Entry i becomes (lacunarity^i)^-H. With lacunarity 2 and H 0.5 the weights run 1, 0.7071, 0.5,
  // 0.3536.
  double f = 1.0;
  for (int i = 0; i < kWeightCount; ++i) {
    weights_[i] = std::pow(f, -H);
    f *= lacunarity;
  }
  // Remembers the inputs behind octave_weights_, so that OctaveWeight can tell whether the table
  // still fits the record.
  cached_H_ = H;
  cached_lacunarity_ = lacunarity;
  f = 1.0;
  // Runs one entry further than the loop above, to k = 32, which matches the k <= kWeightCount
  // test in OctaveWeight.
  for (int k = 0; k <= kWeightCount; ++k) {
    octave_weights_[k] = std::pow(f, -H);
    f *= lacunarity;
  }
}

// Gives the usable octave count with its fraction kept: 3.7 stays 3.7, 1000 becomes 30, and NaN
// becomes 1, which leaves the first octave alone.
double FracNoise::Octaves() const {
  const double o = parms_->octaves;
  if (std::isnan(o)) return 1.0;
  // Below -kMaxOctaves every sum is its first octave, and the integer part stays representable.
  if (o < -kMaxOctaves) return -kMaxOctaves;
  // This cap also keeps the weight index in bounds. At 30 octaves the loops stop at i = 29, and a
  // count such as 29.5 uses at most weights_[30] of the 32 entries.
  return o > kMaxOctaves ? kMaxOctaves : o;
}

// The caller passes f as the frequency of octave k, since the fallback uses f alone and the table
// uses k alone. The comparison is exact, so any change to H or lacunarity, or a NaN in either,
// goes to pow.
double FracNoise::OctaveWeight(int k, double f) const {
  if (k <= kWeightCount && parms_->H == cached_H_ && parms_->lacunarity == cached_lacunarity_) {
    return octave_weights_[k];
  }
  return std::pow(f, -parms_->H);
}

double FracNoise::Evaluate(double x, double y, double z) const {
  switch (parms_->type) {
    case kFracFBm: return FBm(x, y, z);
    case kFracMultifractal: return Multifractal(x, y, z, parms_->offset, parms_->gain);
    case kFracHeteroTerrain: return HeteroTerrain(x, y, z, parms_->offset);
    case kFracHybridMultifractal: return HybridMultifractal(x, y, z, parms_->offset);
    case kFracRidgedMultifractal: return RidgedMultifractal(x, y, z, parms_->offset, parms_->gain);
    default: return 0.0;
  }
}

// Four points at a time with AVX2: the same operations in the same order as the scalar code (no fused
// multiply-add), so the values are identical. Multifractal, with its early stop per point, stays scalar.
#if FERROW_X86
#include <immintrin.h>

namespace {

// Multiplies t by t first, then by 3 - 2t, in the grouping of SCurve. Regrouping could round
// differently and part the vector values from the scalar ones.
__attribute__((target("avx2"))) inline __m256d SCurve4(__m256d t) {
  return _mm256_mul_pd(_mm256_mul_pd(t, t), _mm256_sub_pd(_mm256_set1_pd(3.), _mm256_mul_pd(_mm256_set1_pd(2.), t)));
}

__attribute__((target("avx2"))) inline __m256d Lerp4(__m256d t, __m256d a, __m256d b) {
  return _mm256_add_pd(a, _mm256_mul_pd(t, _mm256_sub_pd(b, a)));
}

// Expects t with 65536 already added and checked by InRange4, because the 32-bit conversion
// returns a fixed marker value for numbers that do not fit. It truncates toward zero, like the
// cast in Setup.
__attribute__((target("avx2"))) inline void Setup4(__m256d t, __m128i& b0, __m128i& b1, __m256d& r0, __m256d& r1) {
  const __m128i mask = _mm_set1_epi32(PerlinNoiseTables::kMask);
  const __m128i it = _mm256_cvttpd_epi32(t);
  b0 = _mm_and_si128(it, mask);
  b1 = _mm_and_si128(_mm_add_epi32(b0, _mm_set1_epi32(1)), mask);
  r0 = _mm256_sub_pd(t, _mm256_cvtepi32_pd(it));
  r1 = _mm256_sub_pd(r0, _mm256_set1_pd(1.));
}

// The dot products of one corner for four points: the four gradients are loaded whole and transposed.
__attribute__((target("avx2"))) inline __m256d Corner4(const double (*g)[4], const int* idx, __m256d rx, __m256d ry,
                                                      __m256d rz) {
  // The aligned loads rely on the table's 32-byte alignment and on rows of four doubles, 32 bytes
  // each. A row of three doubles would fault here.
  const __m256d a = _mm256_load_pd(g[idx[0]]);
  const __m256d b = _mm256_load_pd(g[idx[1]]);
  const __m256d c = _mm256_load_pd(g[idx[2]]);
  const __m256d d = _mm256_load_pd(g[idx[3]]);
  // Transposes rows into columns. ab_lo holds a0, b0, a2, b2; joining the low halves (0x20) gives
  // a0, b0, c0, d0, the four x components, and joining the high halves (0x31) gives the four z
  // components. The column of zeros is not built.
  const __m256d ab_lo = _mm256_unpacklo_pd(a, b);
  const __m256d ab_hi = _mm256_unpackhi_pd(a, b);
  const __m256d cd_lo = _mm256_unpacklo_pd(c, d);
  const __m256d cd_hi = _mm256_unpackhi_pd(c, d);
  const __m256d q0 = _mm256_permute2f128_pd(ab_lo, cd_lo, 0x20);
  const __m256d q1 = _mm256_permute2f128_pd(ab_hi, cd_hi, 0x20);
  const __m256d q2 = _mm256_permute2f128_pd(ab_lo, cd_lo, 0x31);
  return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(rx, q0), _mm256_mul_pd(ry, q1)), _mm256_mul_pd(rz, q2));
}

// Whether truncation of v + 65536 fits 32 bits in every lane (also false for a lane that is not finite).
__attribute__((target("avx2"))) inline bool InRange4(__m256d tx, __m256d ty, __m256d tz) {
  const __m256d lo = _mm256_set1_pd(-2147483648.0);
  const __m256d hi = _mm256_set1_pd(2147483647.0);
  // The ordered compares are false for NaN, and an infinity fails one of the two bounds, so such
  // points go to Noise3, which returns 0 for them.
  __m256d ok = _mm256_and_pd(_mm256_cmp_pd(tx, lo, _CMP_GT_OQ), _mm256_cmp_pd(tx, hi, _CMP_LT_OQ));
  ok = _mm256_and_pd(ok, _mm256_and_pd(_mm256_cmp_pd(ty, lo, _CMP_GT_OQ), _mm256_cmp_pd(ty, hi, _CMP_LT_OQ)));
  ok = _mm256_and_pd(ok, _mm256_and_pd(_mm256_cmp_pd(tz, lo, _CMP_GT_OQ), _mm256_cmp_pd(tz, hi, _CMP_LT_OQ)));
  return _mm256_movemask_pd(ok) == 0xF;
}

__attribute__((target("avx2"))) inline void Scale4(__m256d& x, __m256d& y, __m256d& z, __m256d L) {
  x = _mm256_mul_pd(x, L);
  y = _mm256_mul_pd(y, L);
  z = _mm256_mul_pd(z, L);
}

}  // namespace

// Noise at G groups of four points. The groups' steps are interleaved so that their independent load
// chains overlap.
#define FERROW_EACH _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g)

// Noise3 for 4 * G points at once. x, y and z are the unshifted coordinates, and out receives one
// vector per group.
template <int G>
__attribute__((target("avx2"))) inline void NoiseGroups(const PerlinNoiseTables& tables, const __m256d* x,
                                                       const __m256d* y, const __m256d* z, __m256d* out) {
  const __m256d offset = _mm256_set1_pd(65536.0);
  __m256d tx[G], ty[G], tz[G];
  bool in_range = true;
  FERROW_EACH {
    tx[g] = _mm256_add_pd(x[g], offset);
    ty[g] = _mm256_add_pd(y[g], offset);
    tz[g] = _mm256_add_pd(z[g], offset);
    in_range = in_range && InRange4(tx[g], ty[g], tz[g]);
  }
  // One lane out of range sends all the groups through Noise3. That costs time but changes no
  // value, since both routes agree for the lanes that were in range.
  if (!in_range) {
    FERROW_EACH {
      alignas(32) double px[4], py[4], pz[4], v[4];
      _mm256_store_pd(px, x[g]);
      _mm256_store_pd(py, y[g]);
      _mm256_store_pd(pz, z[g]);
      for (int k = 0; k < 4; ++k) v[k] = tables.Noise3(px[k], py[k], pz[k]);
      out[g] = _mm256_load_pd(v);
    }
    return;
  }
  __m256d rx0[G], rx1[G], ry0[G], ry1[G], rz0[G], rz1[G];
  // Corner indices per group, corner and point: b00 + bz0, b10 + bz0, b01 + bz0, b11 + bz0, then bz1.
  alignas(16) int corner[G][8][4];
  const int* p = tables.Permutation();
  // With every mask bit set, each lane is loaded and the zero source never shows in a result. The
  // scale of 4 in the gathers is the size of an int in bytes.
  const __m128i all = _mm_set1_epi32(-1);
  // The slot number encodes the corner as x + 2y + 4z: slot 5 is b10 + bz1, the upper x, lower y,
  // upper z corner. The offsets passed to Corner4 below must follow the same code.
  FERROW_EACH {
    __m128i bx0, bx1, by0, by1, bz0, bz1;
    Setup4(tx[g], bx0, bx1, rx0[g], rx1[g]);
    Setup4(ty[g], by0, by1, ry0[g], ry1[g]);
    Setup4(tz[g], bz0, bz1, rz0[g], rz1[g]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i i = _mm_mask_i32gather_epi32(zero, p, bx0, all, 4);
    const __m128i j = _mm_mask_i32gather_epi32(zero, p, bx1, all, 4);
    const __m128i b00 = _mm_mask_i32gather_epi32(zero, p, _mm_add_epi32(i, by0), all, 4);
    const __m128i b10 = _mm_mask_i32gather_epi32(zero, p, _mm_add_epi32(j, by0), all, 4);
    const __m128i b01 = _mm_mask_i32gather_epi32(zero, p, _mm_add_epi32(i, by1), all, 4);
    const __m128i b11 = _mm_mask_i32gather_epi32(zero, p, _mm_add_epi32(j, by1), all, 4);
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][0]), _mm_add_epi32(b00, bz0));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][1]), _mm_add_epi32(b10, bz0));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][2]), _mm_add_epi32(b01, bz0));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][3]), _mm_add_epi32(b11, bz0));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][4]), _mm_add_epi32(b00, bz1));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][5]), _mm_add_epi32(b10, bz1));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][6]), _mm_add_epi32(b01, bz1));
    _mm_store_si128(reinterpret_cast<__m128i*>(corner[g][7]), _mm_add_epi32(b11, bz1));
  }
  const double (*gr)[4] = tables.Gradients4();
  FERROW_EACH {
    const __m256d t = SCurve4(rx0[g]);
    const __m256d sy = SCurve4(ry0[g]);
    const __m256d sz = SCurve4(rz0[g]);
    __m256d u = Corner4(gr, corner[g][0], rx0[g], ry0[g], rz0[g]);
    __m256d v = Corner4(gr, corner[g][1], rx1[g], ry0[g], rz0[g]);
    __m256d a = Lerp4(t, u, v);
    u = Corner4(gr, corner[g][2], rx0[g], ry1[g], rz0[g]);
    v = Corner4(gr, corner[g][3], rx1[g], ry1[g], rz0[g]);
    __m256d b = Lerp4(t, u, v);
    const __m256d c = Lerp4(sy, a, b);
    u = Corner4(gr, corner[g][4], rx0[g], ry0[g], rz1[g]);
    v = Corner4(gr, corner[g][5], rx1[g], ry0[g], rz1[g]);
    a = Lerp4(t, u, v);
    u = Corner4(gr, corner[g][6], rx0[g], ry1[g], rz1[g]);
    v = Corner4(gr, corner[g][7], rx1[g], ry1[g], rz1[g]);
    b = Lerp4(t, u, v);
    const __m256d d = Lerp4(sy, a, b);
    out[g] = Lerp4(sz, c, d);
  }
}

// Evaluates one of the vector sums at 4 * G points. The octave count must already be limited by
// Octaves, as it bounds the index into weights.
template <int G>
__attribute__((target("avx2"))) static void EvaluateGroups(const FracNoise& noise, const FracParms& parms,
                                                          const double* weights, double octaves, const double* px,
                                                          const double* py, const double* pz, double* out) {
  const PerlinNoiseTables& tables = noise.Tables();
  const __m256d L = _mm256_set1_pd(parms.lacunarity);
  const __m256d offset = _mm256_set1_pd(parms.offset);
  // Minus zero has only the sign bit set, so andnot with this mask clears the sign and acts as
  // fabs.
  const __m256d sign_mask = _mm256_set1_pd(-0.0);
  const __m256d one = _mm256_set1_pd(1.0);
  __m256d x[G], y[G], z[G], n[G], value[G], signal[G];
  FERROW_EACH {
    x[g] = _mm256_loadu_pd(px + 4 * g);
    y[g] = _mm256_loadu_pd(py + 4 * g);
    z[g] = _mm256_loadu_pd(pz + 4 * g);
  }
  // A lambda is a function of its own and does not take over the target of the function around it,
  // hence the attribute here and on the fBm step.
  auto scale = [&]() __attribute__((target("avx2"))) {
    FERROW_EACH Scale4(x[g], y[g], z[g], L);
  };
  switch (parms.type) {
    case kFracFBm: {
      // The first octave enters with weight 1 and at the unscaled point; the step below scales
      // before it samples.
      NoiseGroups<G>(tables, x, y, z, value);
      WalkFurtherOctaves(
          octaves, parms.lacunarity, [&](int k, double f) { return noise.OctaveWeightFor(k, f); },
          [&](double weight) __attribute__((target("avx2"))) {
            scale();
            NoiseGroups<G>(tables, x, y, z, n);
            FERROW_EACH value[g] = _mm256_add_pd(value[g], _mm256_mul_pd(_mm256_set1_pd(weight), n[g]));
            return true;
          });
      break;
    }
    case kFracHeteroTerrain: {
      NoiseGroups<G>(tables, x, y, z, n);
      FERROW_EACH value[g] = _mm256_add_pd(n[g], offset);
      scale();
      int i = 1;
      for (; i < octaves; ++i) {
        NoiseGroups<G>(tables, x, y, z, n);
        const __m256d w = _mm256_set1_pd(weights[i]);
        // Multiplies in the order (noise + offset) * weight * value, as HeteroTerrain does, so
        // that the rounding agrees.
        FERROW_EACH value[g] = _mm256_add_pd(value[g], _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(n[g], offset), w), value[g]));
        scale();
      }
      // The loop leaves i at the next unused weight and the points already scaled for it, which is
      // what the fractional octave needs.
      const double r = octaves - static_cast<int>(octaves);
      if (r != 0.0) {
        NoiseGroups<G>(tables, x, y, z, n);
        const __m256d w = _mm256_set1_pd(weights[i]);
        FERROW_EACH {
          const __m256d term = _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(n[g], offset), w), _mm256_set1_pd(r));
          value[g] = _mm256_mul_pd(value[g], _mm256_add_pd(one, term));
        }
      }
      break;
    }
    case kFracHybridMultifractal: {
      NoiseGroups<G>(tables, x, y, z, n);
      FERROW_EACH {
        signal[g] = _mm256_mul_pd(_mm256_add_pd(n[g], offset), _mm256_set1_pd(weights[0]));
        value[g] = signal[g];
      }
      scale();
      int i = 1;
      for (; i < octaves; ++i) {
        NoiseGroups<G>(tables, x, y, z, n);
        const __m256d w = _mm256_set1_pd(weights[i]);
        // The operand order of min matters: it returns the second operand when the first is NaN,
        // so a NaN signal counts as 1, just as in the scalar expression signal < 1.0 ? signal :
        // 1.0.
        FERROW_EACH {
          signal[g] = _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(n[g], offset), w), _mm256_min_pd(signal[g], one));
          value[g] = _mm256_add_pd(value[g], signal[g]);
        }
        scale();
      }
      const double r = octaves - static_cast<int>(octaves);
      if (r != 0.0) {
        NoiseGroups<G>(tables, x, y, z, n);
        // The fractional octave takes the plain noise, without the offset and without the factor
        // from the previous signal, as in the scalar sum.
        FERROW_EACH value[g] = _mm256_add_pd(value[g], _mm256_mul_pd(_mm256_mul_pd(n[g], _mm256_set1_pd(r)),
                                                                     _mm256_set1_pd(weights[i])));
      }
      break;
    }
    case kFracRidgedMultifractal: {
      const __m256d gain = _mm256_set1_pd(parms.gain);
      const __m256d zero = _mm256_setzero_pd();
      NoiseGroups<G>(tables, x, y, z, n);
      FERROW_EACH {
        signal[g] = _mm256_sub_pd(offset, _mm256_andnot_pd(sign_mask, n[g]));
        signal[g] = _mm256_mul_pd(signal[g], signal[g]);
        value[g] = signal[g];
      }
      for (int i = 1; i < octaves; ++i) {
        scale();
        NoiseGroups<G>(tables, x, y, z, n);
        const __m256d w_i = _mm256_set1_pd(weights[i]);
        // The compare mask turns a weight that is negative or NaN into 0 and min holds it at 1,
        // which together equal Clamp01. The weight is taken from the previous octave's signal, so
        // it comes before signal is overwritten.
        FERROW_EACH {
          __m256d w = _mm256_mul_pd(signal[g], gain);
          w = _mm256_and_pd(_mm256_cmp_pd(w, zero, _CMP_GT_OQ), _mm256_min_pd(w, one));
          signal[g] = _mm256_sub_pd(offset, _mm256_andnot_pd(sign_mask, n[g]));
          signal[g] = _mm256_mul_pd(signal[g], signal[g]);
          signal[g] = _mm256_mul_pd(signal[g], w);
          value[g] = _mm256_add_pd(value[g], _mm256_mul_pd(signal[g], w_i));
        }
      }
      break;
    }
    // Yields the same 0 that Evaluate returns for an unknown type.
    default:
      FERROW_EACH value[g] = _mm256_setzero_pd();
      break;
  }
  FERROW_EACH _mm256_storeu_pd(out + 4 * g, value[g]);
}

#undef FERROW_EACH
#endif  // FERROW_X86

// For n = 15 with AVX2, one pass takes 8 points, one takes 4, and the scalar loop the last 3. With
// n at 0 or below nothing is written.
void FracNoise::EvaluateMany(const double* x, const double* y, const double* z, double* out, int64_t n) const {
  const int type = parms_->type;
  int64_t i = 0;
  // Multifractal and unknown types are left out, so they go through Evaluate point by point.
  const bool vector_type = type == kFracFBm || type == kFracHeteroTerrain || type == kFracHybridMultifractal ||
                           type == kFracRidgedMultifractal;
#if FERROW_X86
  if (vector_type && core::HaveAvx2()) {
    const double octaves = Octaves();
    for (; i + 8 <= n; i += 8) EvaluateGroups<2>(*this, *parms_, weights_, octaves, x + i, y + i, z + i, out + i);
    for (; i + 4 <= n; i += 4) EvaluateGroups<1>(*this, *parms_, weights_, octaves, x + i, y + i, z + i, out + i);
  }
#else
  (void)vector_type;
#endif
  for (; i < n; ++i) out[i] = Evaluate(x[i], y[i], z[i]);
}

// Noise at the point itself plus weighted noise at ever higher frequency. The coordinates are
// by-value parameters that the step scales in place, so each step builds on the one before.
double FracNoise::FBm(double x, double y, double z) const {
  const double L = parms_->lacunarity;
  double value = tables_.Noise3(x, y, z);
  WalkFurtherOctaves(Octaves(), L, [this](int k, double f) { return OctaveWeight(k, f); }, [&](double weight) {
    x *= L;
    y *= L;
    z *= L;
    value += weight * tables_.Noise3(x, y, z);
    return true;
  });
  return value;
}

// Each octave is damped by the one before it, so detail fades where the signal is low. With offset
// 1, gain 2 and noise 0, the first signal is 0.5, the next weight 0.25 and the next signal 0.125.
double FracNoise::Multifractal(double x, double y, double z, double offset, double gain) const {
  const double L = parms_->lacunarity;
  double signal = (tables_.Noise3(x, y, z) + offset) / 2;
  double value = signal;
  WalkFurtherOctaves(Octaves(), L, [this](int k, double f) { return OctaveWeight(k, f); }, [&](double octave_weight) {
    x *= L;
    y *= L;
    z *= L;
    const double weight = Clamp01(signal / gain);
    signal = (tables_.Noise3(x, y, z) + offset) * weight / 2;
    value += octave_weight * signal;
    // The octave just computed is still added before the walk ends. Once weight is 0 the signal is
    // 0 too, and further octaves would add nothing for a nonzero gain.
    return !(weight < 0.0001 || octave_weight < 0.0001);
  });
  return value;
}

// Scales each increment by the height reached so far, so low ground stays smoother than high
// ground. With offset 1, noise 0 and weight 0.5, a value of 1 grows by 1 * 0.5 * 1 to 1.5.
double FracNoise::HeteroTerrain(double x, double y, double z, double offset) const {
  const double L = parms_->lacunarity;
  const double O = Octaves();
  double value = tables_.Noise3(x, y, z) + offset;
  x *= L;
  y *= L;
  z *= L;
  int i = 1;
  for (; i < O; ++i) {
    value += (tables_.Noise3(x, y, z) + offset) * weights_[i] * value;
    // Scaling at the end of the pass leaves the point ready for the next octave or for the
    // fractional one after the loop.
    x *= L;
    y *= L;
    z *= L;
  }
  const double r = O - static_cast<int>(O);
  // The same step as in the loop, with its increment multiplied by r.
  if (r != 0.0) value = value * (1 + (tables_.Noise3(x, y, z) + offset) * weights_[i] * r);
  return value;
}

// Multiplies each octave by the previous signal, held at 1 from above so that it cannot run away.
// With offset 0.7, noise 0 and weights 1 and 0.5, the signals are 0.7 and 0.7 * 0.5 * 0.7 = 0.245,
// and the sum is 0.945.
double FracNoise::HybridMultifractal(double x, double y, double z, double offset) const {
  const double L = parms_->lacunarity;
  const double O = Octaves();
  double signal = (tables_.Noise3(x, y, z) + offset) * weights_[0];
  double value = signal;
  x *= L;
  y *= L;
  z *= L;
  int i = 1;
  for (; i < O; ++i) {
    signal = (tables_.Noise3(x, y, z) + offset) * weights_[i] * (signal < 1.0 ? signal : 1.0);
    value += signal;
    x *= L;
    y *= L;
    z *= L;
  }
  const double r = O - static_cast<int>(O);
  if (r != 0.0) value += tables_.Noise3(x, y, z) * r * weights_[i];
  return value;
}

// Folding the noise with fabs puts the crests where it crosses zero, for a positive offset, and
// squaring sharpens them. With offset 1 and noise -0.25 the signal is 0.75 squared, 0.5625; a gain
// of 2 makes 1.125, which is held at 1 as the next weight.
double FracNoise::RidgedMultifractal(double x, double y, double z, double offset, double gain) const {
  const double L = parms_->lacunarity;
  const double O = Octaves();
  double signal = offset - std::fabs(tables_.Noise3(x, y, z));
  signal = signal * signal;
  double value = signal;
  // There is no fractional octave here, so a count of 3.5 gives the same sum as 4: both run i = 1,
  // 2, 3.
  for (int i = 1; i < O; ++i) {
    x *= L;
    y *= L;
    z *= L;
    const double weight = Clamp01(signal * gain);
    signal = offset - std::fabs(tables_.Noise3(x, y, z));
    signal = signal * signal;
    signal = signal * weight;
    value += signal * weights_[i];
  }
  return value;
}
