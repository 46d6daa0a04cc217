/*
 * Checks the noise against stored reference values, against formulas worked out inside the tests,
 * and against itself across seeds, threads and batch calls. The fixture owns the parameters and
 * the generator, and a noise object is built from pointers to both. It reads the parameters live,
 * so a test may change the type or octave count between evaluations, while a changed seed is
 * followed by Reset to redraw the tables.
 */
#include "generate/frac_noise.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <vector>

#include "generate/frac_parms.h"
#include "generate/random_generator.h"

namespace {

// Expected values from tests/generate/reference_values.py, an independent evaluation of the table
// drawing, the gradient noise and the sums for seed 12345.
struct PointCase {
  double x, y, z;
  // `ridged` belongs to the default parameters (type 6, seven octaves), the last two to 2.5
  // octaves, which also exercises the fractional part of the count.
  double noise, ridged, fbm_2_5, hetero_2_5;
};

const PointCase kPoints[] = {
    {0.3, 0.6, 0.1, -0.22106555327130603, 1.2538533145424733, -0.06210799077853378, 1.794021958292126},
    {-10.25, -9.5, -10.0, 0.1864578434129443, 1.3393592994795163, 0.14684824279240352, 2.528458608080655},
    {1.5, 2.25, 3.75, -0.02368744975238285, 1.9421908494121607, -0.015951245240025697, 2.038954579132431},
};

class FracNoiseTest : public ::testing::Test {
 protected:
  FracParms parms;
  RandomGeneratorFerrow rng;
};

TEST_F(FracNoiseTest, TablesDrawnFromTheSeed) {
  FracNoise noise(&parms, &rng);
  const int* p = noise.Tables().Permutation();
  EXPECT_EQ(p[0], 742);
  EXPECT_EQ(p[1], 62);
  EXPECT_EQ(p[2], 2442);
  EXPECT_EQ(p[3], 3207);
  // The permutation repeats with period 4096: 8193 = 2 * 4096 + 1 lands on entry 1 again.
  EXPECT_EQ(p[4096], p[0]);
  EXPECT_EQ(p[8193], p[1]);
  EXPECT_DOUBLE_EQ(noise.Tables().Gradient(0)[0], -0.5765511373226528);
  EXPECT_DOUBLE_EQ(noise.Tables().Gradient(0)[1], -0.6598677756640767);
  EXPECT_DOUBLE_EQ(noise.Tables().Gradient(0)[2], -0.4818332747871395);
}

TEST_F(FracNoiseTest, ValuesAtFixedPoints) {
  FracNoise noise(&parms, &rng);
  for (const PointCase& c : kPoints) {
    EXPECT_DOUBLE_EQ(noise.Tables().Noise3(c.x, c.y, c.z), c.noise);
    EXPECT_DOUBLE_EQ(noise.Evaluate(c.x, c.y, c.z), c.ridged);
  }
  // Changed after construction on purpose: the tables stay as drawn, and only the way octaves are
  // summed differs.
  parms.octaves = 2.5;
  parms.type = kFracFBm;
  for (const PointCase& c : kPoints) EXPECT_DOUBLE_EQ(noise.Evaluate(c.x, c.y, c.z), c.fbm_2_5);
  parms.type = kFracHeteroTerrain;
  for (const PointCase& c : kPoints) EXPECT_DOUBLE_EQ(noise.Evaluate(c.x, c.y, c.z), c.hetero_2_5);
}

TEST_F(FracNoiseTest, OneOctave) {
  parms.octaves = 1;
  FracNoise noise(&parms, &rng);
  for (const PointCase& c : kPoints) {
    const double n = noise.Tables().Noise3(c.x, c.y, c.z);
    EXPECT_EQ(noise.FBm(c.x, c.y, c.z), n);
    // With offset 1 a single ridged octave is (1 - |n|) squared; for the first point n is about
    // -0.22107, giving 0.77893 squared, about 0.6067.
    EXPECT_EQ(noise.RidgedMultifractal(c.x, c.y, c.z, 1.0, 2.0), (1 - std::fabs(n)) * (1 - std::fabs(n)));
    EXPECT_EQ(noise.HeteroTerrain(c.x, c.y, c.z, 1.0), n + 1.0);
  }
}

TEST_F(FracNoiseTest, HugeGainStopsTheMultifractalAfterTheSecondOctave) {
  parms.type = kFracMultifractal;
  parms.gain = 1e9;
  FracNoise noise(&parms, &rng);
  const PointCase& c = kPoints[0];
  const double L = parms.lacunarity;
  const double s0 = (c.noise + 1.0) / 2;
  // The first signal divided by the gain weights the second octave: about 0.3895 / 1e9. Whatever
  // follows is too small to change the sum, so two terms suffice although seven octaves are set.
  const double weight = s0 / 1e9;
  const double s1 = (noise.Tables().Noise3(c.x * L, c.y * L, c.z * L) + 1.0) * weight / 2;
  EXPECT_EQ(noise.Evaluate(c.x, c.y, c.z), s0 + std::pow(L, -1.0) * s1);
}

TEST_F(FracNoiseTest, ZeroGainGivesNoNotANumber) {
  parms.type = kFracMultifractal;
  parms.gain = 0;
  // The offset must be zero too: with offset 1 the first signal would be 0.5, and 0.5 / 0 is
  // infinite, not NaN.
  parms.offset = 0;
  FracNoise noise(&parms, &rng);
  EXPECT_FALSE(std::isnan(noise.Evaluate(1, 2, 3)));  // a lattice point: signal 0, 0 / 0
}

TEST_F(FracNoiseTest, SameSeedSameValuesOtherSeedOthers) {
  FracNoise a(&parms, &rng);
  FracParms other_parms;
  RandomGeneratorFerrow other_rng;
  FracNoise b(&other_parms, &other_rng);
  EXPECT_EQ(a.Evaluate(0.37, 0.41, 0.5), b.Evaluate(0.37, 0.41, 0.5));
  other_parms.seed = 54321;
  b.Reset();
  EXPECT_NE(a.Evaluate(0.37, 0.41, 0.5), b.Evaluate(0.37, 0.41, 0.5));
  // Two resets in a row must still give the reference value, so Reset has to restart the generator
  // from the seed instead of continuing its stream.
  a.Reset();
  a.Reset();
  EXPECT_DOUBLE_EQ(a.Evaluate(kPoints[0].x, kPoints[0].y, kPoints[0].z), kPoints[0].ridged);
}

TEST_F(FracNoiseTest, OtherTypesGiveZero) {
  FracNoise noise(&parms, &rng);
  for (int type : {0, 1, 7, 2147483647}) {
    parms.type = type;
    EXPECT_EQ(noise.Evaluate(0.3, 0.6, 0.1), 0.0);
  }
}

TEST_F(FracNoiseTest, OctaveCountsAreBounded) {
  parms.octaves = 30;
  auto capped = std::make_unique<FracNoise>(&parms, &rng);
  const double expected_ridged = capped->Evaluate(0.3, 0.6, 0.1);
  // A count from a bad file or a live change without a reset: bounded, and no weight is read past
  // the table.
  parms.octaves = 1e20;
  EXPECT_EQ(capped->Evaluate(0.3, 0.6, 0.1), expected_ridged);
  for (int type = 2; type <= 6; ++type) {
    parms.type = type;
    EXPECT_TRUE(std::isfinite(capped->Evaluate(0.3, 0.6, 0.1))) << type;
  }
  // A NaN count falls back to one octave, so fBm equals the plain noise.
  parms.octaves = NAN;
  parms.type = kFracFBm;
  EXPECT_EQ(capped->Evaluate(0.3, 0.6, 0.1), capped->Tables().Noise3(0.3, 0.6, 0.1));
  // Comparing a call with itself still tests something: it fails if coordinates far beyond the
  // integer range yield NaN.
  EXPECT_EQ(capped->Tables().Noise3(1e30, -1e30, 5e20), capped->Tables().Noise3(1e30, -1e30, 5e20));
}

// Each iteration writes its own element and the noise is shared as const, so the loop needs no
// locking. The thread count set here outlasts the call; the caller has to restore it.
std::vector<double> Grid(const FracNoise& noise, int threads) {
  const int64_t w = 200, h = 150;
  std::vector<double> grid(static_cast<size_t>(w * h));
  omp_set_num_threads(threads);
#pragma omp parallel for schedule(static)
  for (int64_t row = 0; row < h; ++row) {
    for (int64_t col = 0; col < w; ++col) {
      grid[static_cast<size_t>(row * w + col)] = noise.Evaluate(-10 + col * 0.01, -10 + row * 0.013, -10);
    }
  }
  return grid;
}

TEST_F(FracNoiseTest, SameSurfaceAtOneAndEightThreads) {
  FracNoise noise(&parms, &rng);
  const int saved = omp_get_max_threads();
  const std::vector<double> one = Grid(noise, 1);
  const std::vector<double> eight = Grid(noise, 8);
  omp_set_num_threads(saved);
  EXPECT_EQ(one, eight);
}

TEST_F(FracNoiseTest, EvaluateManyEqualsEvaluate) {
  FracNoise noise(&parms, &rng);
  std::vector<double> x, y, z;
  // 37 is odd, so groups of two, four or eight points leave a remainder that must also be
  // evaluated.
  for (int i = 0; i < 37; ++i) {
    x.push_back(-3 + i * 0.173);
    y.push_back(2 - i * 0.05);
    z.push_back(0.25 * i);
  }
  x[9] = 3e9;  // beyond 32-bit truncation: that group of points takes the scalar path
  y[14] = NAN;
  for (int type = 2; type <= 6; ++type) {
    parms.type = type;
    std::vector<double> out(x.size());
    noise.EvaluateMany(x.data(), y.data(), z.data(), out.data(), static_cast<int64_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      const double expected = noise.Evaluate(x[i], y[i], z[i]);
      // NaN compares unequal to itself, so those samples need their own check.
      if (std::isnan(expected)) EXPECT_TRUE(std::isnan(out[i])) << type << " " << i;
      else EXPECT_EQ(out[i], expected) << type << " " << i;
    }
  }
}

}  // namespace
