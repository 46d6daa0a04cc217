#include "generate/random_generator.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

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

// The lagged table as integers: every entry is a multiple of 2^-24 in [0, 1), and the table's rule
// x[n] = x[n - 97] - x[n - 33] (mod 1) is linear over the integers mod 2^24. So x[n + N] is a fixed
// combination of the 97 values before x[n], whose coefficients are those of t^N modulo
// t^97 + t^64 - 1 (the rule read as t^97 = 1 - t^64).
constexpr int kLag = 97;
constexpr uint64_t kFraction = uint64_t(1) << 24;
constexpr uint64_t kFractionMask = kFraction - 1;
using LagPolynomial = std::array<uint32_t, kLag>;

LagPolynomial MultiplyModLag(const LagPolynomial& a, const LagPolynomial& b) {
  // Products below 2^48, at most 97 of them to a coefficient: no overflow in 64 bits.
  uint64_t c[2 * kLag - 1] = {};
  for (int i = 0; i < kLag; ++i) {
    if (a[size_t(i)] == 0) continue;
    const uint64_t ai = a[size_t(i)];
    for (int j = 0; j < kLag; ++j) c[i + j] += ai * b[size_t(j)];
  }
  // Wrap-around in 64 bits is exact modulo 2^24.
  for (int d = 2 * kLag - 2; d >= kLag; --d) {
    const uint64_t v = c[d] & kFractionMask;
    c[d - kLag] += v;
    c[d - 33] -= v;
  }
  LagPolynomial out;
  for (int i = 0; i < kLag; ++i) out[size_t(i)] = uint32_t(c[i] & kFractionMask);
  return out;
}

// t times a polynomial.
LagPolynomial ShiftModLag(const LagPolynomial& a) {
  LagPolynomial out;
  const uint64_t top = a[kLag - 1];
  out[0] = uint32_t(top);
  for (int i = 1; i < kLag; ++i) out[size_t(i)] = a[size_t(i - 1)];
  out[64] = uint32_t((uint64_t(out[64]) - top) & kFractionMask);
  return out;
}

LagPolynomial PowerModLag(uint64_t n) {
  LagPolynomial r{};
  r[0] = 1;
  for (int bit = 63; bit >= 0; --bit) {
    r = MultiplyModLag(r, r);
    if ((n >> bit) & 1u) r = ShiftModLag(r);
  }
  return r;
}

// t^N for the counts this thread jumped by lately (a computation that cuts its sequence into
// equal pieces asks for the same few counts again and again).
const LagPolynomial& JumpPolynomial(uint64_t n) {
  thread_local std::unordered_map<uint64_t, LagPolynomial> cache;
  if (auto it = cache.find(n); it != cache.end()) return it->second;
  if (cache.size() >= 64) cache.clear();
  return cache.emplace(n, PowerModLag(n)).first->second;
}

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

void RandomGeneratorFerrow::Skip(uint64_t count) {
  std::unique_lock<std::mutex> guard;
  if (locked_) guard = std::unique_lock<std::mutex>(RandomLock());
  if (initialised_ == 0) SetSeedUnlocked(seed_);
  // Below a few thousand draws drawing is quicker than the polynomial.
  if (count < 4096) {
    for (uint64_t n = 0; n < count; ++n) Next();
    return;
  }
  Jump(count);
}

void RandomGeneratorFerrow::Jump(uint64_t count) {
  // window[k] is the value at table position i97 - k: the oldest first, the one the next draw
  // replaces. 96 further values extend it so that every new window entry has its 97 terms.
  auto position = [](int p) { return p <= 0 ? p + kLag : p; };
  uint32_t window[2 * kLag - 1];
  for (int k = 0; k < kLag; ++k)
    window[k] = uint32_t(table_[position(i97_ - k)] * double(kFraction));
  for (int k = kLag; k < 2 * kLag - 1; ++k) window[k] = uint32_t((window[k - kLag] - window[k - 33]) & kFractionMask);
  const LagPolynomial& a = JumpPolynomial(count);
  const int moved = int(count % kLag);
  const int i97 = position(i97_ - moved), j97 = position(j97_ - moved);
  for (int k = 0; k < kLag; ++k) {
    uint64_t v = 0;
    for (int i = 0; i < kLag; ++i) v += uint64_t(a[size_t(i)]) * window[k + i];
    table_[position(i97 - k)] = double(v & kFractionMask) / double(kFraction);
  }
  i97_ = i97;
  j97_ = j97;
  // The arithmetic sequence: c falls by cd modulo cm at every draw, all multiples of 2^-24.
  constexpr int64_t kCm = 16777213, kCd = 7654321;
  const int64_t c = int64_t(c_ * double(kFraction));
  const int64_t step = int64_t((count % uint64_t(kCm)) * uint64_t(kCd) % uint64_t(kCm));
  c_ = double((c - step + kCm) % kCm) / double(kFraction);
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
