#include "generate/frac_noise.h"

#include <cmath>
#include <cstring>

#include "generate/frac_parms.h"
#include "generate/random_generator.h"

namespace {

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
  const double t = v + 65536.0;
  if (std::fabs(t) < 4.0e18) {
    const long long it = static_cast<long long>(t);
    b0 = static_cast<int>(it & PerlinNoiseTables::kMask);
    r0 = t - static_cast<double>(it);
  } else {
    // Integral at this magnitude: the fraction is 0.
    double m = std::fmod(t, static_cast<double>(PerlinNoiseTables::kSize));
    if (m < 0) m += PerlinNoiseTables::kSize;
    b0 = static_cast<int>(m) & PerlinNoiseTables::kMask;
    r0 = 0.0;
  }
  b1 = (b0 + 1) & PerlinNoiseTables::kMask;
  r1 = r0 - 1.;
}

int DrawInt(RandomGeneratorInterface* g) { return static_cast<int>(g->Uniform() * 32767); }

}  // namespace

void PerlinNoiseTables::Randomize() {
  std::memset(permutation_, 0, sizeof permutation_);
  std::memset(gradients_, 0, sizeof gradients_);
  for (int i = 0; i < kSize; ++i) {
    permutation_[i] = i;
    double* g = gradients_[i];
    double length = 0.0;
    // A zero vector cannot be normalised; it is drawn again.
    do {
      for (int c = 0; c < 3; ++c) g[c] = static_cast<double>((DrawInt(generator_) % (kSize + kSize)) - kSize) / kSize;
      length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    } while (length == 0.0);
    g[0] = g[0] / length;
    g[1] = g[1] / length;
    g[2] = g[2] / length;
  }
  for (int j = kSize - 1; j > 0; --j) {
    const int k = DrawInt(generator_) % kSize;
    const int swap = permutation_[j];
    permutation_[j] = permutation_[k];
    permutation_[k] = swap;
  }
  for (int j = 0; j < kSize + 2; ++j) {
    permutation_[kSize + j] = permutation_[j];
    for (int c = 0; c < 3; ++c) gradients_[kSize + j][c] = gradients_[j][c];
  }
}

double PerlinNoiseTables::Noise3(double x, double y, double z) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0;
  int bx0, bx1, by0, by1, bz0, bz1;
  double rx0, rx1, ry0, ry1, rz0, rz1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  Setup(z, bz0, bz1, rz0, rz1);
  const int* p = permutation_;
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
  auto at3 = [&q](double rx, double ry, double rz) { return rx * q[0] + ry * q[1] + rz * q[2]; };
  q = gradients_[b00 + bz0]; u = at3(rx0, ry0, rz0);
  q = gradients_[b10 + bz0]; v = at3(rx1, ry0, rz0);
  a = Lerp(t, u, v);
  q = gradients_[b01 + bz0]; u = at3(rx0, ry1, rz0);
  q = gradients_[b11 + bz0]; v = at3(rx1, ry1, rz0);
  b = Lerp(t, u, v);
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

FracNoise::FracNoise(FracParms* parms, RandomGeneratorInterface* generator)
    : parms_(parms), generator_(generator), tables_(generator) {
  Reset();
}

void FracNoise::Reset() {
  generator_->SetSeed(static_cast<unsigned>(parms_->seed));
  tables_.Randomize();
  ComputeSpectralWeights(parms_->H, parms_->lacunarity, parms_->octaves);
  generator_->SetSeed(static_cast<unsigned>(parms_->seed));
  tables_.Randomize();
}

void FracNoise::Assign(const FracNoise& other) {
  if (this == &other) return;
  std::memcpy(tables_.permutation_, other.tables_.permutation_, sizeof tables_.permutation_);
  std::memcpy(tables_.gradients_, other.tables_.gradients_, sizeof tables_.gradients_);
  parms_->Assign(*other.parms_);
  Reset();
}

void FracNoise::ComputeSpectralWeights(double H, double lacunarity, double octaves) {
  // The record's octave count may change without a reset, so weights are kept for every count the
  // sums accept, not only for `octaves`.
  (void)octaves;
  double f = 1.0;
  for (int i = 0; i < kWeightCount; ++i) {
    weights_[i] = std::pow(f, -H);
    f *= lacunarity;
  }
  cached_H_ = H;
  cached_lacunarity_ = lacunarity;
  f = 1.0;
  for (int k = 0; k <= kWeightCount; ++k) {
    octave_weights_[k] = std::pow(f, -H);
    f *= lacunarity;
  }
}

double FracNoise::Octaves() const {
  const double o = parms_->octaves;
  if (std::isnan(o)) return 1.0;
  // Below -kMaxOctaves every sum is its first octave, and the integer part stays representable.
  if (o < -kMaxOctaves) return -kMaxOctaves;
  return o > kMaxOctaves ? kMaxOctaves : o;
}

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

void FracNoise::EvaluateMany(const double* x, const double* y, const double* z, double* out, int64_t n) const {
  for (int64_t i = 0; i < n; ++i) out[i] = Evaluate(x[i], y[i], z[i]);
}

double FracNoise::FBm(double x, double y, double z) const {
  const double L = parms_->lacunarity;
  double value = tables_.Noise3(x, y, z);
  double remaining = Octaves() - 1;
  double f = 1.0;
  int k = 0;
  while (remaining > 0) {
    x *= L;
    y *= L;
    z *= L;
    f *= L;
    double weight = OctaveWeight(++k, f);
    if (remaining < 1) weight *= remaining;
    value += weight * tables_.Noise3(x, y, z);
    remaining -= 1;
  }
  return value;
}

double FracNoise::Multifractal(double x, double y, double z, double offset, double gain) const {
  const double L = parms_->lacunarity;
  double signal = (tables_.Noise3(x, y, z) + offset) / 2;
  double value = signal;
  double remaining = Octaves() - 1;
  double f = 1.0;
  int k = 0;
  while (remaining > 0) {
    x *= L;
    y *= L;
    z *= L;
    f *= L;
    double octave_weight = OctaveWeight(++k, f);
    if (remaining < 1) octave_weight *= remaining;
    const double weight = Clamp01(signal / gain);
    signal = (tables_.Noise3(x, y, z) + offset) * weight / 2;
    value += octave_weight * signal;
    if (weight < 0.0001 || octave_weight < 0.0001) break;
    remaining -= 1;
  }
  return value;
}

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
    x *= L;
    y *= L;
    z *= L;
  }
  const double r = O - static_cast<int>(O);
  if (r != 0.0) value = value * (1 + (tables_.Noise3(x, y, z) + offset) * weights_[i] * r);
  return value;
}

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

double FracNoise::RidgedMultifractal(double x, double y, double z, double offset, double gain) const {
  const double L = parms_->lacunarity;
  const double O = Octaves();
  double signal = offset - std::fabs(tables_.Noise3(x, y, z));
  signal = signal * signal;
  double value = signal;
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
