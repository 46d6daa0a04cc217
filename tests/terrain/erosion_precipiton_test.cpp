#include "terrain/erosion_precipiton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/surf_map.h"
#include "platform/crt_random.h"
#include "support/surface_test_doubles.h"
#include "terrain/erosion_reference.h"
#include "terrain/erosion_samples.h"

namespace {

using erosion_test::Difference;
using erosion_test::Terrain;
using test::SeaOwner;

std::unique_ptr<SurfMap> SurfaceOf(const reference::Heights& g, SurfaceOwner* owner = nullptr,
                                   const std::vector<uint8_t>& mask = {}) {
  auto s = std::make_unique<SurfMap>(owner);
  erosion_test::Load(*s, g, mask);
  return s;
}

PrecipitonValues ValuesOf(const reference::PrecipitonRun& r) {
  PrecipitonValues v;
  v.delta = r.delta;
  v.maxLength = r.maxLength;
  v.connectivity = r.fourWay ? 0 : 1;
  v.wrap = r.wrap;
  v.passes = r.passes;
  v.blend = r.blend ? 1 : 0;
  v.blendAmount = r.blendAmount;
  v.noise = r.noise;
  v.noiseAmount = r.noiseAmount;
  return v;
}

}  // namespace

// A pass on a small grid from a fixed seed, stored as the plain serial walk of the drops made it:
// 9 x 7 samples spanning 0..60 (so delta is limited to 0.06), eight-way, no wrap, the sea at 20.
TEST(PrecipitonErode, AFixedSeedGivesTheStoredPass) {
  reference::Heights g{std::vector<float>(63), 9, 7};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) g.At(x, y) = float((x * 17 + y * 29) % 31) * 2.0f;
  const std::vector<float> stored = {
      // row 0 (south) first
      30.0f, 30.0f, 5.41327524f, 34.9799995f, 7.57492018f, 42.0f, 15.5756626f, 45.0923233f, 45.0923233f,
      30.0f, 30.0f, 5.41327524f, 34.9799995f, 7.57492018f, 42.0f, 15.5756626f, 45.0923233f, 45.0923233f,
      25.5525246f, 25.5525246f, 58.2942009f, 31.1615124f, 4.72505379f, 38.0f, 10.5398521f, 44.0f, 44.0f,
      22.5729713f, 22.5729713f, 54.9799995f, 28.0f, 2.79981899f, 32.0386925f, 7.75794411f, 38.0139465f, 38.0139465f,
      17.7172375f, 17.7172375f, 52.0f, 24.0f, 58.0f, 30.0f, 6.68822002f, 36.0f, 36.0f,
      14.0113754f, 14.0113754f, 48.0f, 19.8799992f, 54.0f, 24.6131554f, 58.3189011f, 31.1599998f, 31.1599998f,
      14.0113754f, 14.0113754f, 48.0f, 19.8799992f, 54.0f, 24.6131554f, 58.3189011f, 31.1599998f, 31.1599998f,
  };
  SeaOwner owner;
  owner.sea = 20.0;
  auto s = SurfaceOf(g, &owner);
  platform::CrtSrand(42);
  ASSERT_EQ(0, PrecipitonErode(*s, 0.25f, -1, false, 0));
  const std::vector<float> got(s->GetRows()[0], s->GetRows()[0] + 63);
  reference::Heights walked = g;
  platform::CrtRandom random(42);
  reference::PrecipitonPass(walked, 0.0f, 60.0f, 0.25f, -1, false, 0, 20.0f, random);
  EXPECT_EQ(walked.z, stored);
  EXPECT_EQ(got, stored);
}

// Every wrap mode and connectivity, and lengths that stop drops early, against the serial walk;
// the process-wide generator ends where the serial draws leave it.
TEST(PrecipitonErode, EqualsTheSerialWalkInEveryMode) {
  const reference::Heights start = Terrain(23, 17);
  for (int wrap = 0; wrap < 4; ++wrap)
    for (bool fourWay : {false, true})
      for (int maxLength : {-1, 1, 2, 5, 400}) {
        SCOPED_TRACE(testing::Message() << "wrap " << wrap << (fourWay ? " 4" : " 8") << "-way, max length "
                                        << maxLength);
        SeaOwner owner;
        owner.sea = 20.0;
        auto s = SurfaceOf(start, &owner);
        float lo, hi;
        s->GetMinMax(lo, hi);
        platform::CrtSrand(7);
        ASSERT_EQ(0, PrecipitonErode(*s, 0.01f, maxLength, fourWay, wrap));
        const int next = platform::CrtRand();

        reference::Heights expected = start;
        platform::CrtRandom random(7);
        reference::PrecipitonPass(expected, lo, hi, 0.01f, maxLength, fourWay, wrap, 20.0f, random);
        EXPECT_EQ(Difference(*s, expected), "");
        EXPECT_EQ(next, random.Next());
        // No drop moves and none deposits: only the edges the walks cannot reach take their inner
        // neighbours' heights, as after every pass.
        if (maxLength == 1 && wrap == 3) {
          EXPECT_EQ(Difference(*s, start), "");
        }
        if (maxLength == 1) {
          for (int y = 1; y < start.height - 1; ++y)
            for (int x = 1; x < start.width - 1; ++x) ASSERT_EQ(s->GetRows()[y][x], start.At(x, y));
        }
      }
}

TEST(PrecipitonErode, SmallFlatAndWideSurfaces) {
  // Under 3 samples a side, or flat: nothing, and no draw.
  for (auto [w, h] : {std::pair{2, 9}, std::pair{9, 2}}) {
    auto s = SurfaceOf(Terrain(w, h));
    platform::CrtSrand(3);
    ASSERT_EQ(0, PrecipitonErode(*s, 0.1f, -1, false, 0));
    EXPECT_EQ(Difference(*s, Terrain(w, h)), "");
    EXPECT_EQ(platform::CrtRand(), platform::CrtRandom(3).Next());
  }
  reference::Heights flat{std::vector<float>(64, 5.0f), 8, 8};
  auto f = SurfaceOf(flat);
  ASSERT_EQ(0, PrecipitonErode(*f, 0.1f, -1, false, 3));
  EXPECT_EQ(Difference(*f, flat), "");

  // Past 32768 columns every column can start a drop: one row of sloping ground 40000 long, walked
  // east to west, loses material in its far columns too.
  reference::Heights wide{std::vector<float>(size_t(40000) * 3), 40000, 3};
  for (int x = 0; x < 40000; ++x)
    for (int y = 0; y < 3; ++y) wide.At(x, y) = float(x) * 0.01f + float(y);
  auto s = SurfaceOf(wide);
  float lo, hi;
  s->GetMinMax(lo, hi);
  platform::CrtSrand(11);
  ASSERT_EQ(0, PrecipitonErode(*s, 0.2f, 4, true, 1));
  reference::Heights expected = wide;
  platform::CrtRandom random(11);
  reference::PrecipitonPass(expected, lo, hi, 0.2f, 4, true, 1, 0.0f, random);
  EXPECT_EQ(Difference(*s, expected), "");
  int changedFar = 0;
  for (int x = 32768; x < 40000; ++x) changedFar += s->GetRows()[1][x] != wide.At(x, 1);
  EXPECT_GT(changedFar, 1000);
}

TEST(PrecipitonErode, ACancelStopsTheDrops) {
  auto s = SurfaceOf(Terrain(40, 30));
  test::QueryCancelTherm therm;
  therm.cancelAtQuery = 100;
  test::ScopedTherm scoped(therm);
  EXPECT_EQ(-1, PrecipitonErode(*s, 0.1f, -1, false, 0));
  EXPECT_TRUE(therm.cancelled) << "left set for the caller";
}

// The passes with their blend and noise through the selection, against the plain passes; the
// same at one thread and at eight.
TEST(ErodePrecipiton, PassesBlendAndNoiseEqualThePlainPasses) {
  struct Case {
    const char* name;
    reference::PrecipitonRun run;
    bool selection;
  };
  const Case cases[] = {
      {"one pass", {}, false},
      {"three passes, blend 30 %", {.passes = 3, .blend = true, .blendAmount = 30}, false},
      {"weighted by the selection", {.passes = 2}, true},
      {"overall noise", {.wrap = 3, .passes = 2, .noise = 1, .noiseAmount = 5}, true},
      {"noise per sample, four-way", {.fourWay = true, .wrap = 1, .blend = true, .noise = 2, .noiseAmount = 2}, false},
  };
  const reference::Heights start = Terrain(260, 190);  // large enough for the rows to be shared out
  const std::vector<uint8_t> mask = erosion_test::Mask(start);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reference::PrecipitonRun run = c.run;
    run.delta = 0.02f;
    run.maxLength = 60;
    run.sea = 20.0f;
    reference::Heights expected = start;
    platform::CrtRandom random(5);
    reference::ErodePrecipiton(expected, c.selection ? mask : std::vector<uint8_t>{}, run, 0.0f, 100.0f, random);
    erosion_test::AtOneAndEightThreads([&] {
      SeaOwner owner;
      owner.sea = 20.0;
      auto s = SurfaceOf(start, &owner, c.selection ? mask : std::vector<uint8_t>{});
      s->SetMinMax(0.0f, 100.0f);  // the cached range the first pass starts from
      platform::CrtSrand(5);
      ASSERT_EQ(0, s->ErodePrecipiton(ValuesOf(run)));
      EXPECT_EQ(Difference(*s, expected), "");
      platform::CrtRandom after = random;
      EXPECT_EQ(platform::CrtRand(), after.Next()) << "the generator goes on where the passes left it";
    });
  }
}

// The noise offsets lie around 0: the noise raises about as many samples as it lowers.
TEST(ErodePrecipiton, NoiseRaisesAsWellAsLowers) {
  // Flat, so no drop moves: only the noise changes the heights, by up to a tenth of each.
  const reference::Heights start{std::vector<float>(size_t(64) * 64, 10.0f), 64, 64};
  auto s = SurfaceOf(start);
  PrecipitonValues v;
  v.noise = 2;
  v.noiseAmount = 10;
  platform::CrtSrand(9);
  ASSERT_EQ(0, s->ErodePrecipiton(v));
  int up = 0, down = 0;
  float most = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = s->GetRows()[y][x] - 10.0f;
      up += d > 0;
      down += d < 0;
      most = std::max(most, std::fabs(d));
    }
  EXPECT_GT(up, 1800);
  EXPECT_GT(down, 1800);
  EXPECT_LE(most, 1.0001f) << "at most the amplitude: a tenth of each height";
  EXPECT_GT(most, 0.99f);
}

TEST(ErodePrecipiton, ACancelledPassStopsThePasses) {
  auto s = SurfaceOf(Terrain(40, 30));
  test::QueryCancelTherm therm;
  therm.cancelAtQuery = 2000;
  test::ScopedTherm scoped(therm);
  PrecipitonValues v;
  v.passes = 5;
  EXPECT_EQ(-1, s->ErodePrecipiton(v));
  EXPECT_LT(therm.queries, 2100) << "no pass after the cancel";
}
