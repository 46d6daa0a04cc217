#include "generate/random_generator.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

// The one lock of the shared generator.
std::mutex& RandomLock() {
  static std::mutex m;
  return m;
}

constexpr int64_t kIjRange = 31329;
constexpr int64_t kKlRange = 30082;
constexpr int64_t kStateCount = kIjRange * kKlRange;  // 942,438,978 distinct initial states
// Stride between the states of consecutive rows: a prime coprime with kStateCount, near 0.618 of it,
// so that neighbouring rows start far apart.
constexpr int64_t kRowStride = 582427289;

int SeedIj(unsigned seed) {
  // |seed| as a signed 32-bit value, in 64 bits so that the most negative seed is well defined.
  int64_t s = static_cast<int32_t>(seed);
  return static_cast<int>(std::llabs(s) % kIjRange);
}

int SeedKl(unsigned seed) { return static_cast<int>((seed >> 16) % kKlRange); }

}  // namespace

RandomGeneratorFerrow::RandomGeneratorFerrow()
    : gaussian_offset_(std::sqrt(3.0 * 4)), gaussian_scale_(2.0 * std::sqrt(3.0 * 4) / 4) {}

RandomGeneratorFerrow::RandomGeneratorFerrow(const RandomGeneratorFerrow& other) : RandomGeneratorFerrow() {
  Assign(other);
}

RandomGeneratorFerrow& RandomGeneratorFerrow::operator=(const RandomGeneratorFerrow& other) {
  Assign(other);
  return *this;
}

void RandomGeneratorFerrow::Assign(const RandomGeneratorFerrow& other) {
  if (this == &other) return;
  seed_ = other.seed_;
  for (int n = 0; n < 98; ++n) table_[n] = other.table_[n];
  c_ = other.c_;
  cd_ = other.cd_;
  cm_ = other.cm_;
  i97_ = other.i97_;
  j97_ = other.j97_;
  initialised_ = other.initialised_;
  gaussian_count_ = other.gaussian_count_;
  gaussian_offset_ = other.gaussian_offset_;
  gaussian_scale_ = other.gaussian_scale_;
}

void RandomGeneratorFerrow::InitState(int ij, int kl) {
  int i = ij / 177 + 2;
  int j = ij % 177 + 2;
  int k = (kl / 169) % 178 + 1;
  int l = kl % 169;
  for (int n = 1; n <= 97; ++n) {
    double s = 0.0;
    double t = 0.5;
    for (int bit = 0; bit < 24; ++bit) {
      int m = ((i * j % 179) * k) % 179;
      i = j;
      j = k;
      k = m;
      l = (53 * l + 1) % 169;
      if ((l * m) % 64 >= 32) s += t;
      t *= 0.5;
    }
    table_[n] = s;
  }
  c_ = 362436.0 / 16777216.0;
  cd_ = 7654321.0 / 16777216.0;
  cm_ = 16777213.0 / 16777216.0;
  i97_ = 97;
  j97_ = 33;
  initialised_ = 1;
}

void RandomGeneratorFerrow::SetSeedUnlocked(unsigned seed) {
  seed_ = seed;
  InitState(SeedIj(seed), SeedKl(seed));
}

void RandomGeneratorFerrow::SetSeed(unsigned seed) {
  if (locked_) {
    std::lock_guard<std::mutex> guard(RandomLock());
    SetSeedUnlocked(seed);
  } else {
    SetSeedUnlocked(seed);
  }
}

void RandomGeneratorFerrow::SeedFromClock() { SetSeed(MakeTimeSeed()); }

double RandomGeneratorFerrow::Next() {
  if (initialised_ == 0) SetSeedUnlocked(seed_);
  double u = table_[i97_] - table_[j97_];
  if (u < 0.0) u += 1.0;
  table_[i97_] = u;
  if (--i97_ == 0) i97_ = 97;
  if (--j97_ == 0) j97_ = 97;
  c_ -= cd_;
  if (c_ < 0.0) c_ += cm_;
  u -= c_;
  if (u < 0.0) u += 1.0;
  return u;
}

float RandomGeneratorFerrow::Uniform() {
  if (locked_) {
    std::lock_guard<std::mutex> guard(RandomLock());
    return static_cast<float>(Next());
  }
  return static_cast<float>(Next());
}

float RandomGeneratorFerrow::Gaussian() {
  float sum = 0.0f;
  for (int n = 0; n < gaussian_count_; ++n) sum += Uniform();
  return static_cast<float>(static_cast<double>(sum) * gaussian_scale_ - gaussian_offset_);
}

RandomGeneratorFerrow RandomGeneratorFerrow::ForRow(unsigned seed, int64_t row) {
  const int64_t base = SeedIj(seed) * kKlRange + SeedKl(seed);
  int64_t r = row % kStateCount;
  if (r < 0) r += kStateCount;
  // (base + (r + 1) * stride) mod count without overflow: both factors are below 2^30.
  const int64_t index = (base + ((r + 1) % kStateCount) * kRowStride % kStateCount) % kStateCount;
  RandomGeneratorFerrow g;
  g.seed_ = seed;
  g.InitState(static_cast<int>(index / kKlRange), static_cast<int>(index % kKlRange));
  return g;
}

RandomGeneratorFerrow& SharedRandomGenerator() {
  static RandomGeneratorFerrow shared;
  static const bool locked = (shared.locked_ = true);
  (void)locked;
  return shared;
}

unsigned MakeTimeSeed() {
  const uint32_t t = static_cast<uint32_t>(std::time(nullptr));
  return (t * t) ^ ((t >> 16) << 8);
}
