// The seedable random source of reproducible terrain.
//
// RandomGeneratorFerrow is the universal generator of Marsaglia and Zaman (RANMAR: a lagged Fibonacci
// generator with lags 97 and 33 on 24-bit fractions, combined with an arithmetic sequence). Every
// uniform is a multiple of 2^-24 in [0, 1 - 2^-24]; Gaussian sums four uniforms, (sum - 2) * sqrt(3).
//
// One program-wide instance (SharedRandomGenerator) serves plasma, the noise tables and the expression
// function rand. Its seeding and each of its draws take one process-wide lock, so it may be used from
// several threads; private instances are for one thread at a time and take no lock.
//
// Parallel loops over rows must not draw from a shared generator: which sample would receive which
// draw would depend on thread timing. They use a generator per row instead:
//
//     core::ParallelRows(0, height, width, [&](int row) {
//       RandomGeneratorFerrow rng = RandomGeneratorFerrow::ForRow(seed, row);
//       for (...) value = rng.Uniform();
//     });
//
// ForRow(seed, row) depends only on its two arguments, so one seed makes the same terrain at any
// thread count. Rows 0 .. 942,438,977 of one seed all start from distinct generator states.
#pragma once

#include <cstdint>

class RandomGeneratorInterface {
 public:
  virtual ~RandomGeneratorInterface() = default;
  virtual void SeedFromClock() = 0;
  virtual void SetSeed(unsigned seed) = 0;
  virtual unsigned GetSeed() const = 0;
  virtual float Uniform() = 0;
  virtual float Gaussian() = 0;
};

class RandomGeneratorFerrow : public RandomGeneratorInterface {
 public:
  static constexpr unsigned kDefaultSeed = 270820881u;

  RandomGeneratorFerrow();
  RandomGeneratorFerrow(const RandomGeneratorFerrow& other);
  RandomGeneratorFerrow& operator=(const RandomGeneratorFerrow& other);
  ~RandomGeneratorFerrow() override = default;

  // Copies the whole state (not whether the instance locks).
  void Assign(const RandomGeneratorFerrow& other);

  void SeedFromClock() override;
  void SetSeed(unsigned seed) override;
  unsigned GetSeed() const override { return seed_; }
  float Uniform() override;
  float Gaussian() override;

  // Moves on as `count` calls of Uniform would, without drawing them: the values that follow are
  // those that would follow the draws, bit for bit. Short skips draw; long ones jump the lagged
  // table by polynomial arithmetic (about a tenth of a millisecond; a count met before on the same
  // thread costs microseconds). So a sequential computation can be cut into pieces that start
  // where the sequence would stand and run at once.
  void Skip(uint64_t count);

  // A private generator for one row of a parallel loop, built from `seed` and `row` alone.
  // GetSeed of the result returns `seed`.
  static RandomGeneratorFerrow ForRow(unsigned seed, int64_t row);

  // The program-wide instance; its draws and seeding are serialised by one lock.
  friend RandomGeneratorFerrow& SharedRandomGenerator();

 private:
  void InitState(int ij, int kl);
  void Jump(uint64_t count);
  void SetSeedUnlocked(unsigned seed);
  double Next();

  unsigned seed_ = kDefaultSeed;
  double table_[98] = {};  // entries 1..97
  double c_ = 0.0;
  double cd_ = 0.0;
  double cm_ = 0.0;
  int32_t i97_ = 0;
  int32_t j97_ = 0;
  int32_t initialised_ = 0;
  int32_t gaussian_count_ = 4;
  double gaussian_offset_;
  double gaussian_scale_;
  bool locked_ = false;  // only the shared instance
};

RandomGeneratorFerrow& SharedRandomGenerator();

// (t * t) XOR ((t >> 16) << 8) of the low 32 bits of the calendar time in seconds.
unsigned MakeTimeSeed();
