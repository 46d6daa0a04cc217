// The projections' own behaviour beyond the comparison with PROJ: the list, the helpers' limits,
// the outlines and failure codes, the set-ups that fail, the centres where the formulas divide
// 0 by 0, and Linear Square by its definition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "texture/map_projections.h"

namespace {

using namespace MapProjections;

constexpr double kDeg = 180.0 / kPi;

std::unique_ptr<MapProject> Made(int typeId, double lat0 = 0, double lon0 = 0, double phi1 = 50, double phi2 = 10) {
  auto p = MakeProjection(typeId);
  p->Init(lat0 / kDeg, lon0 / kDeg, 0, 0, 1, 1, phi1 / kDeg, phi2 / kDeg);
  return p;
}

TEST(MapProjections, TheListHoldsEighteenProjectionsInItsOrderAndEachMakesItsOwn) {
  const auto& list = ProjectionList();
  const char* names[] = {"Albers Equal-Area Conic", "Azimuthal Equidistant", "Equidistant Conic",
                         "Equirectangular", "Gnomonic", "Hammer", "Lambert Azimuthal Equal-Area",
                         "Lambert Conformal Conic", "Mercator", "Miller Cylindrical", "Mollweide", "Orthographic",
                         "Sinusoidal", "Stereographic", "Van Der Grinten", "Wagner IV", "Wagner VII", "Linear Square"};
  const int ids[] = {19, 1, 20, 2, 3, 4, 5, 21, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17};
  std::set<std::string> made;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_STREQ(list[i].name, names[i]);
    EXPECT_EQ(list[i].typeId, ids[i]);
    const std::string name = MakeProjection(list[i].typeId)->GetName();
    EXPECT_EQ(name, list[i].typeId == 17 ? "LinearSquare" : names[i]);
    made.insert(name);
  }
  EXPECT_EQ(made.size(), 18u);
  for (int other : {0, 10, 16, 18, 22, -1})
    EXPECT_EQ(MakeProjection(other)->GetName(), "Orthographic") << other;
  double l, t, r, b;
  MakeProjection(6)->GetBounds(l, t, r, b);
  EXPECT_EQ(l, -1);
  EXPECT_EQ(t, 0.5);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(b, -0.5);
  EXPECT_EQ(MakeProjection(6)->GetDescription(), "");
}

TEST(MapProjections, AdjustLongitudeTakesAtMostElevenTurns) {
  EXPECT_DOUBLE_EQ(AdjustLongitude(3 * kPi), kPi);
  EXPECT_DOUBLE_EQ(AdjustLongitude(-2.5 * kPi), -0.5 * kPi);
  EXPECT_NEAR(AdjustLongitude(0.5 + 22 * kPi), 0.5, 1e-12);
  // Twelve turns out: eleven are taken, one is left.
  EXPECT_NEAR(AdjustLongitude(0.5 + 24 * kPi), 0.5 + 2 * kPi, 1e-12);
  EXPECT_TRUE(std::isinf(AdjustLongitude(std::numeric_limits<double>::infinity())));
  EXPECT_EQ(ClampedAsin(1.0000000001), kHalfPi);
  EXPECT_EQ(ClampedAsin(-7), -kHalfPi);
}

TEST(MapProjections, SeriesThatDoNotConvergeReportTheirCodes) {
  double phi = 1;
  EXPECT_EQ(LatitudeFromQ(0.08, std::nan(""), phi), 1);
  EXPECT_EQ(phi, 0);
  phi = 1;
  EXPECT_EQ(LatitudeFromTs(0.08, std::nan(""), phi), 2);
  EXPECT_EQ(phi, 0);
  phi = 1;
  EXPECT_EQ(MeridianSeries(0.0067).Latitude(std::nan(""), phi), 3);
  EXPECT_EQ(phi, 0);
  // The sphere's latitudes need no steps.
  EXPECT_EQ(LatitudeFromQ(0, 2 * std::sin(0.3), phi), 0);
  EXPECT_NEAR(phi, 0.3, 1e-15);
}

TEST(MapProjections, PointsBeyondTheOutlinesAreRefused) {
  struct Case {
    int typeId;
    double x, y;
    int expected;
  } cases[] = {
      {1, 3.2, 0, -1},      // Azimuthal Equidistant beyond pi R
      {2, 0, 1.6, -1},      // Equirectangular beyond a pole
      {11, 0, -1.6, -1},    // Sinusoidal beyond a pole
      {5, 1.5, 1.5, -1},    // Lambert Azimuthal Equal-Area beyond 2 R
      {9, 0.8, 0.7, -1},    // Orthographic beyond R
      {2, 3.3, 0, 1},       // Equirectangular beyond a half-turn of longitude
      {8, 2.9, 0, 1},       // Mollweide beyond its ellipse
      {4, 2.9, 0.3, 1},     // Hammer beyond its ellipse
      {14, 0.5, 1.6, 1},    // Wagner IV above its ellipse gives no number
      {14, 0, 1.45, 1},     // nor between its pole line and the top of the ellipse
      {13, 0, 3.3, -1},     // Van der Grinten beyond its circle, on the central meridian
      {13, 2.5, 2.5, -1},   // and off it
      {15, 0, 1.4, -1},     // Wagner VII above its pole line
      {15, 2.9, 0, 1},      // Wagner VII beyond a half-turn
      {17, 0, 1.01, -1},    // Linear Square beyond a pole
      {17, 1.01, 0, 1},     // Linear Square beyond a half-turn
  };
  for (const Case& c : cases) {
    double lat = 0, lon = 0;
    EXPECT_EQ(Made(c.typeId)->Inverse(c.x, c.y, lat, lon), c.expected) << c.typeId << " at " << c.x << ", " << c.y;
  }
}

// The centre pixel is always sampled: every projection gives the centre there, with numbers.
TEST(MapProjections, EveryProjectionMapsTheOriginToANumber) {
  for (const auto& entry : ProjectionList()) {
    auto p = Made(entry.typeId, 20, 30);
    double lat = 99, lon = 99;
    const int rc = p->Inverse(0, 0, lat, lon);
    EXPECT_EQ(rc, 0) << entry.name;
    EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon)) << entry.name << ": " << lat << ", " << lon;
  }
  double lat = 1, lon = 1;
  ASSERT_EQ(Made(13, 0, 30)->Inverse(0, 0, lat, lon), 0);
  EXPECT_EQ(lat, 0);
  EXPECT_DOUBLE_EQ(lon * kDeg, 30);
  ASSERT_EQ(Made(15, 0, -40)->Inverse(0, 0, lat, lon), 0);
  EXPECT_EQ(lat, 0);
  EXPECT_DOUBLE_EQ(lon * kDeg, -40);
}

// Rounding takes the stereographic latitude's sine a hair past 1 at a polar centre's own point.
TEST(MapProjections, StereographicNearAPoleGivesANumber) {
  auto p = Made(12, 90, 0);
  for (double r : {1e-9, 1e-7, 1e-5}) {
    double lat = 0, lon = 0;
    ASSERT_EQ(p->Inverse(r, 0, lat, lon), 0);
    EXPECT_TRUE(std::isfinite(lat)) << r;
    EXPECT_NEAR(lat * kDeg, 90, 1e-3);
  }
}

// Conic parallels that cancel leave the constants of the setting before; a new projection has
// none to map with, so it maps nothing.
TEST(MapProjections, ConicsWhoseParallelsCancelKeepThePreviousSetting) {
  for (int typeId : {19, 21}) {
    auto p = MakeProjection(typeId);
    EXPECT_EQ(p->Init(0, 0, 0, 0, 1, 1, 10 / kDeg, -10 / kDeg), -1);
    double lat, lon;
    EXPECT_NE(p->Inverse(0.1, 0.1, lat, lon), 0) << typeId;
    ASSERT_EQ(p->Init(0, 0, 0, 0, 1, 1, 50 / kDeg, 10 / kDeg), 0);
    double x0, y0, x1, y1;
    ASSERT_EQ(p->Forward(0.4, 0.2, x0, y0), 1);
    // The centre moves, the cone stays.
    EXPECT_EQ(p->Init(0, 0.5, 0, 0, 1, 1, 20 / kDeg, -20 / kDeg), -1);
    EXPECT_DOUBLE_EQ(p->CentreLongitude(), 0.5);
    ASSERT_EQ(p->Forward(0.4, 0.7, x1, y1), 1);
    EXPECT_NEAR(x1, x0, 1e-12) << typeId;
    EXPECT_NEAR(y1, y0, 1e-12) << typeId;
  }
}

// The default parallels give a cone opening to the south: the meridians run straight out from
// a point above the centre (where the conformal conic puts the north pole).
TEST(MapProjections, DefaultParallelsPutTheConesApexAboveTheCentre) {
  for (int typeId : {19, 21}) {
    auto p = Made(typeId, 0, 0, 50, 10);
    double apex[2];
    for (int k = 0; k < 2; ++k) {
      const double lon = k ? -0.6 : 0.3;
      double x0, y0, x1, y1;
      ASSERT_EQ(p->Forward(0, lon, x0, y0), 1);
      ASSERT_EQ(p->Forward(1.0, lon, x1, y1), 1);
      apex[k] = y0 - x0 * (y1 - y0) / (x1 - x0);  // where the meridian's line meets x = 0
    }
    EXPECT_NEAR(apex[0], apex[1], 1e-12) << typeId;
    EXPECT_GT(apex[0], 0.5) << typeId;
    if (typeId == 21) {
      double x, y;
      ASSERT_EQ(p->Forward(kHalfPi, 0.3, x, y), 1);
      EXPECT_NEAR(x, 0, 1e-12);
      EXPECT_NEAR(y, apex[0], 1e-12);
    }
  }
}

TEST(MapProjections, EquidistantConicIgnoresTheSecondParallelAndEquirectangularScalesByTheFirst) {
  double x1, y1, x2, y2;
  ASSERT_EQ(Made(20, 10, 0, 40, 10)->Forward(0.5, 0.5, x1, y1), 1);
  ASSERT_EQ(Made(20, 10, 0, 40, -70)->Forward(0.5, 0.5, x2, y2), 1);
  EXPECT_DOUBLE_EQ(x1, x2);
  EXPECT_DOUBLE_EQ(y1, y2);
  double lat, lon;
  ASSERT_EQ(Made(2, 0, 0, 60, 10)->Inverse(0.25, 0.1, lat, lon), 0);
  EXPECT_NEAR(lon, 0.5, 1e-15);
  EXPECT_NEAR(lat, 0.1, 1e-15);
}

TEST(MapProjections, OrthographicForwardAnswersWhetherThePointIsSeen) {
  auto p = Made(9, 0, 0);
  double x = 7, y = 7;
  EXPECT_EQ(p->Forward(0, 2.0, x, y), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(p->Forward(0.5, 0.5, x, y), 1);
  EXPECT_DOUBLE_EQ(x, std::cos(0.5) * std::sin(0.5));
  EXPECT_DOUBLE_EQ(y, std::sin(0.5));
}

// Linear Square spreads longitude and latitude evenly over the square of side 2 about the
// centre: its corners are the poles' ends of the antimeridian.
TEST(MapProjections, LinearSquareIsLinearInBothAngles) {
  auto p = Made(17, 35, 20);
  struct Point {
    double x, y, lat, lon;
  } points[] = {{0, 0, 0, 20}, {1, 1, 90, -160}, {-1, -1, -90, -160}, {0.5, -0.25, -22.5, 110},
                {-0.75, 0.5, 45, -115}};
  for (const Point& q : points) {
    double lat, lon;
    ASSERT_EQ(p->Inverse(q.x, q.y, lat, lon), 0);
    EXPECT_NEAR(lat * kDeg, q.lat, 1e-12);
    EXPECT_NEAR(std::remainder(lon * kDeg - q.lon, 360.0), 0, 1e-12) << q.x << ", " << q.y;
  }
  for (double lat = -90; lat <= 90; lat += 7.5)
    for (double lon = -159.5; lon <= 199.5; lon += 11) {
      double x, y, la, lo;
      ASSERT_EQ(p->Forward(lat / kDeg, lon / kDeg, x, y), 1);
      EXPECT_NEAR(x, (lon - 20) / 180, 1e-14);
      EXPECT_NEAR(y, lat / 90, 1e-14);
      ASSERT_EQ(p->Inverse(x, y, la, lo), 0);
      EXPECT_NEAR(la * kDeg, lat, 1e-12);
      EXPECT_NEAR(std::remainder(lo * kDeg - lon, 360.0), 0, 1e-12);
    }
}

}  // namespace
