// Deterracing: the rows marched together against the sample-by-sample definition on quantised
// random grids of many shapes, the staircase that becomes ramps, the profile settings and Cancel.
#include "filters/deterrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/array2d.h"
#include "platform/profile.h"
#include "filters/deterrace_reference.h"
#include "support/surface_test_doubles.h"

namespace {

std::vector<float> Deterraced(const std::vector<float>& z, int w, int h, int rays, float e, int expected = 0) {
  Array2D<float> in(w, h), out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) in[y][x] = z[size_t(y) * size_t(w) + size_t(x)];
  EXPECT_EQ(DeterraceSurface(in.rows(), out.rows(), w, h, rays, e), expected);
  std::vector<float> r;
  for (int y = 0; y < h; ++y) r.insert(r.end(), out[y], out[y] + w);
  return r;
}

// Heights in terraces of `step`, on a smooth random field.
std::vector<float> Terraces(int w, int h, float step, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 6.28f);
  const float a = u(rng), b = u(rng), c = u(rng);
  std::vector<float> z(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float v = 40.0f * std::sin(x * 0.21f + a) + 30.0f * std::cos(y * 0.17f + b) + 10.0f * std::sin((x + y) * 0.5f + c);
      z[size_t(y) * size_t(w) + size_t(x)] = std::floor(v / step) * step;
    }
  return z;
}

}  // namespace

TEST(DeterraceTest, MarchedRowsEqualTheDefinition) {
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  struct Case {
    int w, h, rays;
    float e;
  };
  // Narrower than a vector, not a multiple of one, taller than wide (reflections), odd ray counts.
  const Case cases[] = {{1, 1, 2, 1e-5f},  {5, 3, 8, 1e-5f},   {8, 8, 64, 1e-5f}, {19, 7, 3, 0.0f},
                        {13, 29, 16, 0.5f}, {33, 12, 64, 1e-5f}, {40, 40, 7, 2.0f}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    const std::vector<float> z = Terraces(c.w, c.h, 8.0f, seed++);
    const std::vector<float> got = Deterraced(z, c.w, c.h, c.rays, c.e), want = test::DeterraceReference(z, c.w, c.h, c.rays, c.e);
    for (size_t i = 0; i < z.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << c.w << "x" << c.h << " rays " << c.rays << " at " << i;
  }
  EXPECT_EQ(therm.begins.front(), "Deterracing Surface");
}

TEST(DeterraceTest, TwoRaysTurnAnEastwardStaircaseIntoRamps) {
  // Terraces 4 samples wide, 10 apart, rising eastwards; the east-west pair interpolates from a
  // terrace's own height at its west edge towards the next one.
  const int w = 16, h = 20;  // a march is at most as long as the grid is high
  std::vector<float> z(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) z[size_t(y) * w + x] = float(x / 4) * 10.0f;
  const std::vector<float> o = Deterraced(z, w, h, 2, 1e-5f);
  // Steps of 4095 / 4096 sample: from column 4 (the west edge of terrace 1) the east ray leaves
  // after 5 steps at 20, the west ray after 1 at max(0, 10); from column 7 after 2 and 4.
  EXPECT_FLOAT_EQ(o[4], 20.0f + 5.0f / 6.0f * -10.0f);
  EXPECT_FLOAT_EQ(o[7], 20.0f + 2.0f / 6.0f * -10.0f);
  for (int x = 4; x < 7; ++x) EXPECT_LT(o[size_t(x)], o[size_t(x + 1)]) << x;
}

TEST(DeterraceTest, ProfileSettingsFallBackAndClamp) {
  platform::ScopedProfile scoped;
  platform::MemoryProfile& p = scoped.Own();
  DeterraceSettings s = ReadDeterraceSettings();
  EXPECT_EQ(s.epsilon, 1e-5f);
  EXPECT_EQ(s.rays, 64);
  p.WriteString("Deterrace", "Epsilon", "-3");
  p.WriteString("Deterrace", "Rays", "5000");
  s = ReadDeterraceSettings();
  EXPECT_EQ(s.epsilon, 0.0f);
  EXPECT_EQ(s.rays, 1024);
  p.WriteString("Deterrace", "Epsilon", "nan");
  p.WriteString("Deterrace", "Rays", "7.9");
  s = ReadDeterraceSettings();
  EXPECT_EQ(s.epsilon, 1e-5f);
  EXPECT_EQ(s.rays, 7);
}

TEST(DeterraceTest, CancelClearsTheFlag) {
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scoped(therm);
  const std::vector<float> z = Terraces(64, 300, 8.0f, 9);
  Deterraced(z, 64, 300, 8, 1e-5f, -1);
  EXPECT_FALSE(therm.cancelled);
  EXPECT_EQ(therm.clears, 1);
}
