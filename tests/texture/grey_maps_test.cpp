// Ambient occlusion and the shadow mask against a plain serial march of their definition, and the
// discontinuity maps on planes and a single raised sample.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/surf_map.h"
#include "shading/light_parms.h"
#include "support/scripted_fixture.h"
#include "texture/horizon_tracer.h"

namespace {

// PlainHorizon returns minus this value when it samples nothing. Rounded to float it lies slightly
// above the double pi / 2, so an open ray adds a hair more than pi to the sum in PlainOcclusion.
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr double kPi = 3.14159265358979323846;

// The plain march: every step from 1 to maxSteps - 1 until the first one outside the bilinear
// bounds, the largest atan2f of rise over run. Step k's offset k d is formed in floats and split
// into whole cells and their fraction.
float PlainHorizon(const SurfMap& s, int x, int y, float dx, float dy, int maxSteps, float sx, float sy) {
  // Steps count from 1 and stop before maxSteps, so 2 allows a single sample and 1 allows none.
  // With none the horizon stays straight down, which the callers read as open sky.
  if (maxSteps < 2) return -kHalfPi;
  const float* const* r = s.GetRows();
  const int w = s.GetWidth(), h = s.GetHeight();
  const float h0 = r[y][x];
  // The direction is a unit step in samples, and sx and sy turn it into ground distance. Unequal
  // spacing therefore changes the run for each direction.
  const float ax = dx * sx, ay = dy * sy;
  const float step = std::sqrt(ax * ax + ay * ay);
  float best = -kHalfPi;
  for (int k = 1; k < maxSteps; ++k) {
    const float tx = float(k) * dx, ty = float(k) * dy;
    // Floor, not a plain cast, keeps the fraction in 0 to 1 for rays going left or down: an offset
    // of -0.3 becomes cell -1 and fraction 0.7, where a cast would give cell 0.
    const int ix = x + int(std::floor(tx)), iy = y + int(std::floor(ty));
    // The limits are w - 1 and h - 1 because the interpolation reads the next column and row too.
    // A ray that starts in the last column and does not head left ends at once.
    if (!(ix >= 0 && ix < w - 1 && iy >= 0 && iy < h - 1)) break;
    const float fx = tx - std::floor(tx), fy = ty - std::floor(ty);
    const float south = r[iy][ix] + (r[iy][ix + 1] - r[iy][ix]) * fx;
    const float north = r[iy + 1][ix] + (r[iy + 1][ix + 1] - r[iy + 1][ix]) * fx;
    const float a = std::atan2(south + (north - south) * fy - h0, float(k) * step);
    if (a > best) best = a;
  }
  return best;
}

struct Spacing {
  float x, y;
};

Spacing MetresPerSample(const SurfMap& s) {
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  // One metre-per-degree factor serves both axes, with no narrowing by latitude. The y spacing is
  // negative when the top edge is the larger value, which does no harm because PlainHorizon
  // squares it.
  return {float((r - l) * LightParms::kMetresPerDegree / s.GetWidth()),
          float((b - t) * LightParms::kMetresPerDegree / s.GetHeight())};
}

std::vector<uint8_t> PlainOcclusion(const SurfMap& s, int rays, int steps) {
  // The same limits that OcclusionOfLevelGround checks on HorizonTracer::RayCount: 1 ray becomes 2
  // and 1000 become 256.
  rays = std::clamp(rays, 2, 256);
  // A step count below 1 means the longer side of the grid, so the 40 x 31 case with 0 steps
  // marches as if given 40.
  if (steps < 1) steps = std::max(s.GetWidth(), s.GetHeight());
  const Spacing sp = MetresPerSample(s);
  std::vector<uint8_t> out;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) {
      double open = 0;
      for (int k = 0; k < rays; ++k) {
        const double a = 2 * kPi * k / rays;
        // Each ray adds its open angle from straight up down to the horizon: pi when nothing was
        // sampled, pi / 2 over level ground.
        open += kPi / 2 - PlainHorizon(s, x, y, float(std::cos(a)), float(std::sin(a)), steps, sp.x, sp.y);
      }
      // The sum is divided by its largest value, rays * pi, and the grey is truncated, not
      // rounded: level ground gives 0.5 * 255 = 127.5, stored as 127. The clamp absorbs the small
      // float excess of open rays.
      out.push_back(uint8_t(std::clamp(open / (rays * kPi), 0.0, 1.0) * 255.0));
    }
  return out;
}

// 1 where the plain march finds the ground toward the light above its elevation.
std::vector<uint8_t> PlainShadow(const SurfMap& s, float azimuth, float elevation) {
  const float a = float(azimuth * kPi / 180.0), e = float(elevation * kPi / 180.0);
  const Spacing sp = MetresPerSample(s);
  std::vector<uint8_t> out;
  // The comparison is strict. At elevation -90 an open ray's horizon equals the light's angle and
  // stays lit, while at 90 nothing can exceed it, so no pixel is shadowed.
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x)
      out.push_back(PlainHorizon(s, x, y, std::cos(a), std::sin(a), std::max(s.GetWidth(), s.GetHeight()),
                                 sp.x, sp.y) > e);
  return out;
}

std::vector<uint8_t> Greys(const SurfMap& s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) {
      const uint32_t p = s.GetTexture()->GetPixel(x, y);
      // A grey repeats its low byte in all three colour bytes, as in 0x7F7F7F. A set bit above
      // them fails as well.
      EXPECT_EQ(p, (p & 0xFF) * 0x010101u) << x << " " << y;
      out.push_back(uint8_t(p));
    }
  return out;
}

// Terrain of two kinds: rough (random samples, most rays end at their first steps) and smooth
// ridges whose long open slopes let the block maxima pass over many steps.
void Fill(SurfMap& s, int width, int height, bool rough, unsigned seed) {
  s.SetSize(width, height);
  s.SetEdges(0.0, width * 0.001, height * 0.001, 0.0);  // about 111 m a sample
  // The seed is fixed by the caller, so both sides of a comparison and repeated runs see the same
  // heights.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 300.0f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s.GetRows()[y][x] = rough ? u(rng)
                                : float(400.0 * std::sin(x * 0.11) * std::cos(y * 0.07) + 120.0 * std::sin(x * 0.5 + y));
  s.UpdateMinMax(false);
  s.GetTexture()->Fill(0x336699);
}

class GreyMaps : public ScriptedHostTest {};

TEST_F(GreyMaps, AmbientOcclusionIsThePlainMarchAtAnyThreadCount) {
  struct Case {
    int width, height;
    bool rough;
    int rays, steps;
  };
  // The step counts cover the special values: 2 takes one sample per ray, 1 takes none, and 0
  // selects the longer side. Ray counts 3 and 5 give directions without an opposite partner.
  const Case cases[] = {{23, 17, true, 8, 2},   {23, 17, true, 5, 6},    {40, 31, false, 8, 0},
                        {40, 31, true, 12, 25}, {64, 48, false, 16, 40}, {17, 29, false, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rays " << c.rays << " steps " << c.steps);
    SurfMap s;
    Fill(s, c.width, c.height, c.rough, 7);
    // The reference depends on the heights alone, so one result serves both thread counts although
    // each run overwrites the texture.
    const std::vector<uint8_t> plain = PlainOcclusion(s, c.rays, c.steps);
    for (int threads : {1, 4}) {
      // The thread setting outlives this loop, so the earlier maximum is kept to be put back after
      // the call.
      const int previous = omp_get_max_threads();
      omp_set_num_threads(threads);
      ASSERT_EQ(s.ComputeAmbientOcclusion(c.rays, c.steps), 0);
      omp_set_num_threads(previous);
      EXPECT_EQ(Greys(s), plain) << threads << " threads";
    }
  }
}

TEST_F(GreyMaps, ShadowMaskIsThePlainMarchOverTheTexture) {
  SurfMap s;
  for (bool rough : {false, true}) {
    Fill(s, 57, 43, rough, 3);
    for (float azimuth : {0.0f, 37.0f, 135.0f, 270.0f})
      for (float elevation : {-90.0f, -10.0f, 3.0f, 25.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(testing::Message() << (rough ? "rough" : "smooth") << " az " << azimuth << " el " << elevation);
        // Lit pixels keep their colour, so shadows from the previous light would remain without
        // this refill.
        s.GetTexture()->Fill(0x336699);
        ASSERT_EQ(s.ComputeShadowMask(azimuth, elevation), 0);
        const std::vector<uint8_t> plain = PlainShadow(s, azimuth, elevation);
        // The index i follows the row by row order in which PlainShadow appends its results.
        for (int y = 0, i = 0; y < s.GetHeight(); ++y)
          for (int x = 0; x < s.GetWidth(); ++x, ++i)
            ASSERT_EQ(s.GetTexture()->GetPixel(x, y), plain[size_t(i)] ? 0u : 0x336699u) << x << " " << y;
      }
  }
}

// Both at a size where the rows are shared out among the workers.
TEST_F(GreyMaps, LargerGridsMatchThePlainMarchToo) {
  SurfMap s;
  Fill(s, 160, 120, false, 1);
  ASSERT_EQ(s.ComputeAmbientOcclusion(6, 0), 0);
  EXPECT_EQ(Greys(s), PlainOcclusion(s, 6, 0));
  // White replaces the occlusion greys, so that afterwards zero can only mean shadow and Greys
  // still finds equal colour bytes in lit pixels.
  s.GetTexture()->Fill(0xFFFFFF);
  ASSERT_EQ(s.ComputeShadowMask(200.0f, 12.0f), 0);
  std::vector<uint8_t> shadowed;
  for (uint8_t g : Greys(s)) shadowed.push_back(g == 0);
  EXPECT_EQ(shadowed, PlainShadow(s, 200.0f, 12.0f));
}

TEST_F(GreyMaps, OcclusionOfLevelGround) {
  SurfMap s;
  s.SetSize(12, 9);
  s.SetEdges(-1, 1, 1, -1);
  // One sample per ray. At (0, 4) 24 of the 47 directions point left and leave the grid, each
  // adding pi, and the other 23 add pi / 2, so the plain march gives 35.5 / 47 * 255, or 192 after
  // truncation.
  ASSERT_EQ(s.ComputeAmbientOcclusion(47, 2), 0);
  const VideoBuffer& t = *s.GetTexture();
  EXPECT_EQ(t.GetPixel(5, 4), 127u * 0x010101u) << "half the sky";
  EXPECT_GT(t.GetPixel(0, 4) & 0xFF, 127u) << "rays leaving the grid at once see open sky";
  EXPECT_GT(t.GetPixel(11, 4) & 0xFF, 127u) << "the last column is computed as well";
  EXPECT_GT(t.GetPixel(5, 8) & 0xFF, 127u) << "and the last row";
  ASSERT_EQ(s.ComputeAmbientOcclusion(47, 1), 0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(t.GetPixel(x, y), 0xFFFFFFu) << "no step: no horizon";
  EXPECT_EQ(HorizonTracer(s.GetRows(), 12, 9, 1, 2, 1, 1, true).RayCount(), 2);
  EXPECT_EQ(HorizonTracer(s.GetRows(), 12, 9, 1000, 2, 1, 1, true).RayCount(), 256);
}

// Distances in metres: a wall 100 m high, 10 samples of about 111 m away, stands 5.15 degrees
// above the level; measured in degrees it would fill the sky.
TEST_F(GreyMaps, ShadowsMeasureTheGroundInMetres) {
  SurfMap s;
  s.SetSize(40, 5);
  s.SetEdges(0.0, 0.04, 0.005, 0.0);
  // The wall fills its column in every row, so interpolating between rows keeps the full 100 m.
  for (int y = 0; y < 5; ++y) s.GetRows()[y][30] = 100.0f;
  s.UpdateMinMax(false);
  // The two elevations bracket the wall's angle seen from column 20. Azimuth 0 marches toward
  // larger x, so column 35 looks away from the wall.
  for (const auto& [elevation, shadowed] : {std::pair{5.0f, true}, std::pair{5.3f, false}}) {
    s.GetTexture()->Fill(0xFFFFFF);
    ASSERT_EQ(s.ComputeShadowMask(0.0f, elevation), 0);
    EXPECT_EQ(s.GetTexture()->GetPixel(20, 2) == 0, shadowed) << elevation;
    EXPECT_EQ(s.GetTexture()->GetPixel(35, 2), 0xFFFFFFu) << "behind the light nothing is in the way";
  }
}

TEST_F(GreyMaps, DiscontinuityMapsOfPlanesAndARaisedSample) {
  SurfMap s;
  s.SetSize(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) s.GetRows()[y][x] = float(3 * x);  // tilted along the rows
  // Both maps see one constant slope inside and zeros on the border, so the inner pixels must all
  // be white and the border black.
  for (int (SurfMap::*map)() : {&SurfMap::ComputeDifferentialMap, &SurfMap::ComputeC0DiscontinuityMap}) {
    ASSERT_EQ((s.*map)(), 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool border = x == 0 || y == 0 || x == 5 || y == 4;
        ASSERT_EQ(s.GetTexture()->GetPixel(x, y), border ? 0u : 0xFFFFFFu) << x << " " << y;
      }
  }
  // Every value is equal here, border included, so there is no range to stretch over the greys,
  // and the expected result is black throughout.
  ASSERT_EQ(s.ComputeC1DiscontinuityMap(), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(s.GetTexture()->GetPixel(x, y), 0u) << "a plane has no curvature";

  // All 30 heights are rewritten, which removes the tilt. The raised sample and its diagonal
  // neighbour (3, 3) both lie inside the border.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) s.GetRows()[y][x] = (x == 2 && y == 2) ? 1.0f : 0.0f;
  ASSERT_EQ(s.ComputeC1DiscontinuityMap(), 0);
  EXPECT_EQ(s.GetTexture()->GetPixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(s.GetTexture()->GetPixel(3, 3), 0u) << "a neighbour, below the border";
  // Black marks the lowest value, not zero: the neighbours of the raised sample fall below the
  // border's zeros, which therefore come out at 28 of 255.
  EXPECT_EQ(s.GetTexture()->GetPixel(0, 0), 28u * 0x010101u) << "the border's zeros, a third above the least";
}

}  // namespace
