#include "generate/random_generator.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

// Expected values from tests/generate/reference_values.py, an independent evaluation of the formulas.
TEST(RandomGeneratorFerrow, FirstValuesOfASeed) {
  RandomGeneratorFerrow g;
  g.SetSeed(12345);
  EXPECT_EQ(g.Uniform(), 0.5247233510017395f);
  EXPECT_EQ(g.Uniform(), 0.2602047920227051f);
  EXPECT_EQ(g.Uniform(), 0.04118168354034424f);
  g.SetSeed(0);  // an ordinary seed, not a clock seed
  EXPECT_EQ(g.Uniform(), 0.3451164960861206f);
  EXPECT_EQ(g.Uniform(), 0.08014267683029175f);
}

// The check published with the algorithm: ij 1802, kl 9373, then 20000 draws; the next six values
// times 2^24. Seed 614269505 gives exactly that ij and kl.
TEST(RandomGeneratorFerrow, PublishedCheckValues) {
  RandomGeneratorFerrow g;
  g.SetSeed(614269505u);
  for (int n = 0; n < 20000; ++n) g.Uniform();
  const double expected[6] = {6533892.0, 14220222.0, 7275067.0, 6172232.0, 8354498.0, 10633180.0};
  for (double e : expected) EXPECT_EQ(g.Uniform() * 4096.0 * 4096.0, e);
}

TEST(RandomGeneratorFerrow, UnseededUsesDefaultSeed) {
  RandomGeneratorFerrow fresh;
  RandomGeneratorFerrow seeded;
  seeded.SetSeed(270820881u);
  EXPECT_EQ(fresh.GetSeed(), 270820881u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(fresh.Uniform(), seeded.Uniform());
}

TEST(RandomGeneratorFerrow, MinusFiveDiffersFromFive) {
  RandomGeneratorFerrow a, b;
  a.SetSeed(5);
  b.SetSeed(static_cast<unsigned>(-5));
  EXPECT_NE(a.Uniform(), b.Uniform());
  RandomGeneratorFerrow most_negative;
  most_negative.SetSeed(0x80000000u);  // |seed| of the most negative int must stay defined
  const float u = most_negative.Uniform();
  EXPECT_GE(u, 0.0f);
  EXPECT_LT(u, 1.0f);
}

TEST(RandomGeneratorFerrow, AssignAndCopyContinueTheSameSequence) {
  RandomGeneratorFerrow a;
  a.SetSeed(99);
  a.Uniform();
  RandomGeneratorFerrow b;
  b.Assign(a);
  RandomGeneratorFerrow c(a);
  for (int n = 0; n < 10; ++n) {
    const float v = a.Uniform();
    EXPECT_EQ(b.Uniform(), v);
    EXPECT_EQ(c.Uniform(), v);
  }
}

// Skipping n draws leaves the generator where n draws would: short skips, jumps across many
// turns of the table and of the arithmetic sequence, skips after draws, an unseeded generator.
TEST(RandomGeneratorFerrow, SkipLandsWhereTheDrawsWould) {
  const uint64_t counts[] = {0, 1, 96, 97, 4095, 4096, 4097, 100003, 1234567, 16777213ull + 5, 10000000019ull};
  for (bool seeded : {true, false}) {
    for (uint64_t count : counts) {
      SCOPED_TRACE(count);
      RandomGeneratorFerrow drawn, skipped;
      if (seeded) {
        drawn.SetSeed(4711);
        skipped.SetSeed(4711);
        for (int n = 0; n < 13; ++n) EXPECT_EQ(skipped.Uniform(), drawn.Uniform());
      }
      if (count > 40000000) {
        // Too many to draw in a test: two skips that add up to it meet one skip of the sum.
        drawn.Skip(count / 2);
        drawn.Skip(count - count / 2);
      } else {
        for (uint64_t n = 0; n < count; ++n) drawn.Uniform();
      }
      skipped.Skip(count);
      for (int n = 0; n < 300; ++n) ASSERT_EQ(skipped.Uniform(), drawn.Uniform()) << n;
    }
  }
}

TEST(RandomGeneratorFerrow, RangesOfUniformAndGaussian) {
  RandomGeneratorFerrow g;
  g.SetSeed(7);
  for (int n = 0; n < 100000; ++n) {
    const float u = g.Uniform();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ASSERT_EQ(u * 16777216.0f, static_cast<float>(static_cast<int>(u * 16777216.0f)));
  }
  for (int n = 0; n < 100000; ++n) {
    const float v = g.Gaussian();
    ASSERT_GE(v, -3.4641016f);
    ASSERT_LT(v, 3.4641016f);
  }
}

TEST(RandomGeneratorFerrow, GaussianIsFourUniforms) {
  RandomGeneratorFerrow a, b;
  a.SetSeed(3);
  b.SetSeed(3);
  float sum = 0.0f;
  for (int n = 0; n < 4; ++n) sum += b.Uniform();
  EXPECT_EQ(a.Gaussian(), static_cast<float>((sum - 2.0) * 1.7320508075688772));
}

TEST(RandomGeneratorFerrow, RowGeneratorsDependOnSeedAndRowOnly) {
  RandomGeneratorFerrow a = RandomGeneratorFerrow::ForRow(42, 17);
  RandomGeneratorFerrow b = RandomGeneratorFerrow::ForRow(42, 17);
  EXPECT_EQ(a.GetSeed(), 42u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(a.Uniform(), b.Uniform());
  std::set<std::vector<float>> starts;
  for (int row = 0; row < 2000; ++row) {
    RandomGeneratorFerrow g = RandomGeneratorFerrow::ForRow(42, row);
    starts.insert({g.Uniform(), g.Uniform(), g.Uniform()});
  }
  EXPECT_EQ(starts.size(), 2000u);
  EXPECT_NE(RandomGeneratorFerrow::ForRow(42, 0).Uniform(), RandomGeneratorFerrow::ForRow(43, 0).Uniform());
}

std::vector<float> NoiseGrid(int threads) {
  const int64_t w = 257, h = 300;
  std::vector<float> grid(static_cast<size_t>(w * h));
  omp_set_num_threads(threads);
#pragma omp parallel for schedule(static)
  for (int64_t row = 0; row < h; ++row) {
    RandomGeneratorFerrow g = RandomGeneratorFerrow::ForRow(12345, row);
    for (int64_t col = 0; col < w; ++col) grid[static_cast<size_t>(row * w + col)] = g.Gaussian();
  }
  return grid;
}

TEST(RandomGeneratorFerrow, SameGridAtOneAndEightThreads) {
  const int saved = omp_get_max_threads();
  const std::vector<float> one = NoiseGrid(1);
  const std::vector<float> eight = NoiseGrid(8);
  omp_set_num_threads(saved);
  EXPECT_EQ(one, eight);
}

TEST(RandomGeneratorFerrow, SharedInstanceIsSafeFromThreads) {
  RandomGeneratorFerrow& shared = SharedRandomGenerator();
  shared.SetSeed(5);
  RandomGeneratorFerrow reference;
  reference.SetSeed(5);
  std::vector<float> expected(4000);
  for (float& v : expected) v = reference.Uniform();
  std::vector<float> got(4000);
#pragma omp parallel for schedule(static) num_threads(4)
  for (int i = 0; i < 4000; ++i) got[static_cast<size_t>(i)] = shared.Uniform();
  std::multiset<float> a(expected.begin(), expected.end()), b(got.begin(), got.end());
  EXPECT_EQ(a, b);  // every draw of the sequence handed out once, in whatever order
}


}  // namespace
