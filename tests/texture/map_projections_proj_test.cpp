// Every projection of the map projection window against PROJ (the `proj` tool of Debian's
// proj-bin) on the unit sphere, point by point over a grid that covers its domain: our Forward
// against PROJ's forward, and our Inverse against PROJ's inverse on PROJ's own plane points,
// within 1e-9 degrees. Where the published constants we use differ from PROJ's (Wagner IV,
// Wagner VII) the comparison is made up to that difference, and Wagner VII, which PROJ cannot
// invert, is checked by round trip. The ellipsoidal forms of the four projections that have one
// are compared on the WGS-84 shape with a unit semi-major axis. The largest differences are
// printed, one line per projection.
//
// Skipped with a message where `proj` is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "texture/map_projections.h"

namespace {

using namespace MapProjections;

constexpr double kDeg = 180.0 / kPi;
constexpr double kTolerance = 1e-9;  // degrees

struct Pair {
  double a = 0, b = 0;
  bool ok = true;
};

bool HaveProj() { return std::system("command -v proj >/dev/null 2>&1") == 0; }

// Runs `proj [-I] -f %.17g ARGS` over the pairs (longitude latitude in degrees, or x y); "*" in
// the output marks a point without an image.
std::vector<Pair> RunProj(const std::string& args, bool inverse, const std::vector<Pair>& in) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ferrow_proj_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream f(file);
    for (const Pair& p : in) f << platform::FormatC("%.17g %.17g\n", p.a, p.b);
  }
  const std::string command =
      std::string("proj ") + (inverse ? "-I " : "") + "-f %.17g " + args + " < " + file.string() + " 2>/dev/null";
  std::vector<Pair> out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      std::istringstream s(line);
      std::string u, v;
      s >> u >> v;
      Pair p;
      p.ok = u != "*" && v != "*" && platform::ParseDoubleC(u, p.a) && platform::ParseDoubleC(v, p.b);
      out.push_back(p);
    }
    ::pclose(pipe);
  }
  std::filesystem::remove(file);
  return out;
}

double LongitudeDifference(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

// The angle between two points of the sphere in degrees: a difference that means the same at
// the poles as anywhere.
double Separation(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 / kDeg, p2 = lat2 / kDeg, dl = (lon1 - lon2) / kDeg;
  const double x = std::cos(p2) * std::sin(dl);
  const double y = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  const double z = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
  return std::atan2(std::hypot(x, y), z) * kDeg;
}

struct Setting {
  double lat0 = 0, lon0 = 0, phi1 = 0, phi2 = 0;  // degrees
  std::string proj;                                // PROJ's parameters for it
};

struct Case {
  int typeId;
  std::vector<Setting> settings;
  // Whether a point (degrees) is in the domain compared for a setting.
  std::function<bool(const Setting&, double lat, double lon)> inDomain;
  // PROJ's plane is ours scaled by these (constants of different precision).
  double scaleX = 1, scaleY = 1;
  bool projInverts = true;
  double tolerance = kTolerance;
  // PROJ's forward of Van der Grinten loses digits near the equator (Snyder's y there is the
  // difference of two nearly equal terms, which PROJ forms less carefully): up to 1e-7 degrees
  // from the value of the formula worked out to 40 digits, which ours meets within 3e-10.
  double forwardTolerance = kTolerance;
};

double AngularDistance(const Setting& s, double lat, double lon) { return Separation(s.lat0, s.lon0, lat, lon); }

std::vector<Pair> Grid(const Setting& s, const std::function<bool(const Setting&, double, double)>& in) {
  std::vector<Pair> points;
  for (double lat = -89.5; lat <= 89.5; lat += 4.25)
    for (double lon = s.lon0 - 179.0; lon <= s.lon0 + 179.0; lon += 3.75)
      if (in(s, lat, lon)) points.push_back({lon, lat});
  return points;
}

struct Differences {
  double forward = 0, inverse = 0, roundTrip = 0;
  int points = 0;
};

// Compares one projection over every setting of its case; the largest differences in degrees.
Differences Compare(const Case& c, double semiMinor, const std::string& shape) {
  Differences worst;
  for (const Setting& s : c.settings) {
    std::unique_ptr<MapProject> p = MakeProjection(c.typeId);
    EXPECT_EQ(p->Init(s.lat0 / kDeg, s.lon0 / kDeg, 0, 0, 1.0, semiMinor, s.phi1 / kDeg, s.phi2 / kDeg), 0);
    const std::string args = s.proj + " " + shape;
    const std::vector<Pair> points = Grid(s, c.inDomain);
    const std::vector<Pair> plane = RunProj(args, false, points);
    EXPECT_EQ(plane.size(), points.size()) << args;
    if (plane.size() != points.size()) continue;
    std::vector<Pair> ours(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const Pair& g = points[i];
      double x = 0, y = 0;
      if (p->Forward(g.b / kDeg, g.a / kDeg, x, y) != 1) {
        ADD_FAILURE() << p->GetName() << " has no image of " << g.b << ", " << g.a;
        continue;
      }
      ours[i] = {x, y};
      if (!plane[i].ok) {
        ADD_FAILURE() << args << ": PROJ has no image of " << g.b << ", " << g.a;
        continue;
      }
      // A plane difference on the unit sphere, as an angle.
      const double d = std::hypot(x * c.scaleX - plane[i].a, y * c.scaleY - plane[i].b) * kDeg;
      worst.forward = std::max(worst.forward, d);
      EXPECT_LE(d, c.forwardTolerance) << p->GetName() << " " << args << " forward at " << g.b << ", " << g.a;
      // Our inverse of our own forward.
      double lat = 0, lon = 0;
      EXPECT_EQ(p->Inverse(x, y, lat, lon), 0) << p->GetName() << " " << args << " at " << g.b << ", " << g.a;
      const double r = Separation(lat * kDeg, lon * kDeg, g.b, g.a);
      worst.roundTrip = std::max(worst.roundTrip, r);
      EXPECT_LE(r, c.tolerance) << p->GetName() << " " << args << " round trip at " << g.b << ", " << g.a;
    }
    worst.points += int(points.size());
    if (!c.projInverts) continue;
    // Both inverses on PROJ's plane points.
    std::vector<Pair> projPlane;
    for (const Pair& q : plane) projPlane.push_back(q);
    const std::vector<Pair> back = RunProj(args, true, projPlane);
    EXPECT_EQ(back.size(), projPlane.size()) << args;
    for (size_t i = 0; i < back.size() && i < projPlane.size(); ++i) {
      if (!back[i].ok || !projPlane[i].ok) continue;
      double lat = 0, lon = 0;
      const int rc = p->Inverse(projPlane[i].a / c.scaleX, projPlane[i].b / c.scaleY, lat, lon);
      EXPECT_EQ(rc, 0) << p->GetName() << " " << args << " inverse at " << projPlane[i].a << ", " << projPlane[i].b;
      const double dlat = std::fabs(lat * kDeg - back[i].b);
      // Near the poles a longitude means little: the separation of the points counts there.
      const double dlon = std::fabs(back[i].b) < 89.0 ? LongitudeDifference(lon * kDeg, back[i].a)
                                                       : Separation(lat * kDeg, lon * kDeg, back[i].b, back[i].a);
      const double d = std::max(dlat, dlon);
      worst.inverse = std::max(worst.inverse, d);
      EXPECT_LE(d, c.tolerance) << p->GetName() << " " << args << " inverse at " << projPlane[i].a << ", "
                                << projPlane[i].b;
    }
  }
  return worst;
}

std::string Proj(const char* name, const Setting& s) {
  return platform::FormatC("+proj=%s +lat_0=%.17g +lon_0=%.17g", name, s.lat0, s.lon0);
}

Setting Centre(const char* name, double lat0, double lon0) {
  Setting s{lat0, lon0, 0, 0, {}};
  s.proj = Proj(name, s);
  return s;
}

Setting Conic(const char* name, double lat0, double lon0, double phi1, double phi2) {
  Setting s{lat0, lon0, phi1, phi2, {}};
  s.proj = Proj(name, s) + platform::FormatC(" +lat_1=%.17g +lat_2=%.17g", phi1, phi2);
  return s;
}

// Equidistant Conic touches at its first parallel; PROJ's form with the same parallel twice.
Setting Touching(double lat0, double lon0, double phi1, double unusedPhi2) {
  Setting s{lat0, lon0, phi1, unusedPhi2, {}};
  s.proj = Proj("eqdc", s) + platform::FormatC(" +lat_1=%.17g +lat_2=%.17g", phi1, phi1);
  return s;
}

Setting Cylinder(const char* name, double lon0, const std::string& extra = {}, double lat0 = 0, double phi1 = 0) {
  Setting s{lat0, lon0, phi1, 0, {}};
  s.proj = platform::FormatC("+proj=%s +lon_0=%.17g ", name, lon0) + extra;
  return s;
}

auto Within(double degrees) {
  return [degrees](const Setting& s, double lat, double lon) { return AngularDistance(s, lat, lon) <= degrees; };
}
auto Latitudes(double limit) {
  return [limit](const Setting&, double lat, double) { return std::fabs(lat) <= limit; };
}
// A conic's domain: away from the pole its cone turns from.
auto ConicDomain() {
  return [](const Setting& s, double lat, double) { return s.phi1 + s.phi2 >= 0 ? lat >= -80 : lat <= 80; };
}

std::vector<Case> SphereCases() {
  const double wag4X = 0.8630951398862577 / 0.8631, wag4Y = 1.5654814159993378 / 1.56548;
  return {
      {19,
       {Conic("aea", 30, -96, 50, 10), Conic("aea", -20, 140, -10, -50), Conic("aea", 40, 10, 45, 45),
        Conic("aea", 0, 0, 60, -20)},
       ConicDomain()},
      {1,
       {Centre("aeqd", 0, 0), Centre("aeqd", 45, 30), Centre("aeqd", -60, -100), Centre("aeqd", 90, 0),
        Centre("aeqd", -90, 20)},
       Within(175)},
      {20, {Touching(30, -96, 50, 10), Touching(-20, 140, -40, -50), Touching(10, 0, 20, 60)}, ConicDomain()},
      {2,
       {Cylinder("eqc", 0, "+lat_ts=0", 0, 0), Cylinder("eqc", 30, "+lat_ts=40", 25, 40),
        Cylinder("eqc", -120, "+lat_ts=-60", -10, -60)},
       Latitudes(90)},
      {3, {Centre("gnom", 0, 0), Centre("gnom", 45, 30), Centre("gnom", -70, 100), Centre("gnom", 90, 0)},
       Within(75)},
      {4, {Cylinder("hammer", 0), Cylinder("hammer", 75)}, Latitudes(90)},
      {5,
       {Centre("laea", 0, 0), Centre("laea", 45, 30), Centre("laea", -60, -100), Centre("laea", 90, 0),
        Centre("laea", -90, 20)},
       Within(170)},
      {21, {Conic("lcc", 30, -96, 50, 10), Conic("lcc", -20, 140, -10, -50), Conic("lcc", 40, 10, 45, 45)},
       ConicDomain()},
      {6,
       {Cylinder("merc", 0, "+lat_ts=0", 0), Cylinder("merc", 30, "+lat_ts=40", 40),
        Cylinder("merc", -150, "+lat_ts=-25", -25)},
       Latitudes(85)},
      {7, {Cylinder("mill", 0), Cylinder("mill", -45)}, Latitudes(90)},
      {8, {Cylinder("moll", 0), Cylinder("moll", 120)}, Latitudes(90)},
      {9,
       {Centre("ortho", 0, 0), Centre("ortho", 45, 30), Centre("ortho", -60, -100), Centre("ortho", 90, 0),
        Centre("ortho", -90, 20)},
       Within(85)},
      {11, {Cylinder("sinu", 0), Cylinder("sinu", -70)}, Latitudes(90)},
      {12,
       {Centre("stere", 0, 0), Centre("stere", 45, 30), Centre("stere", -60, -100), Centre("stere", 90, 0),
        Centre("stere", -90, 20)},
       Within(160)},
      {13, {Cylinder("vandg", 0), Cylinder("vandg", 60)}, Latitudes(90), 1, 1, true, kTolerance, 2e-7},
      // Wagner IV's published constants: 0.8631 and 1.56548 stand for PROJ's 0.86309514 and
      // 1.56548142 (a plane scaling, taken out), and 1 / 2.96042050 for 1 / (2 pi / 3 + sqrt 3 / 2)
      // differs in the twelfth digit, which the arcsine near the poles lifts to 5e-8 degrees.
      {14, {Cylinder("wag4", 0), Cylinder("wag4", -30)}, Latitudes(90), wag4X, wag4Y, true, 1e-7, 1e-8},
      // PROJ has no inverse of Wagner VII, and takes sin 65 degrees to full precision where the
      // published 0.90631 is ours: the round trip is the check, the forward differs by that.
      {15, {Cylinder("wag7", 0), Cylinder("wag7", 100)}, Latitudes(90), 1, 1, false, kTolerance, 1e-3},
  };
}

TEST(MapProjectionsAgainstProj, EveryProjectionOnTheSphere) {
  if (!HaveProj()) GTEST_SKIP() << "PROJ's proj tool is not installed (Debian package proj-bin)";
  for (const Case& c : SphereCases()) {
    const Differences d = Compare(c, 1.0, "+R=1");
    const std::string inverse = c.projInverts ? platform::FormatC("%.2e", d.inverse) : "(none in PROJ)";
    std::printf("[ PROJ ] %-30s %5d points: forward %.2e, inverse %s, round trip %.2e degrees\n",
                MakeProjection(c.typeId)->GetName().c_str(), d.points, d.forward, inverse.c_str(), d.roundTrip);
  }
}

// The four projections with an ellipsoidal form on the WGS-84 shape, semi-major axis 1. The
// four-term meridian series of Equidistant Conic stops at the eighth power of the eccentricity,
// where PROJ's series goes on: that leaves some 1e-8 degrees.
TEST(MapProjectionsAgainstProj, EllipsoidalFormsOnWgs84) {
  if (!HaveProj()) GTEST_SKIP() << "PROJ's proj tool is not installed (Debian package proj-bin)";
  const double b = 1.0 - 1.0 / 298.257223563;
  const std::vector<Case> cases = {
      {19, {Conic("aea", 30, -96, 50, 10), Conic("aea", -20, 140, -10, -50)}, ConicDomain()},
      {20, {Touching(30, -96, 50, 10), Touching(-20, 140, -40, -50)}, ConicDomain(), 1, 1, true, 1e-7, 1e-7},
      {21, {Conic("lcc", 30, -96, 50, 10), Conic("lcc", -20, 140, -10, -50)}, ConicDomain()},
      {6, {Cylinder("merc", 0, "+lat_ts=0", 0), Cylinder("merc", 30, "+lat_ts=40", 40)}, Latitudes(85)},
  };
  for (const Case& c : cases) {
    const Differences d = Compare(c, b, "+a=1 +rf=298.257223563");
    std::printf("[ PROJ ] %-30s %5d points on WGS-84: forward %.2e, inverse %.2e, round trip %.2e degrees\n",
                MakeProjection(c.typeId)->GetName().c_str(), d.points, d.forward, d.inverse, d.roundTrip);
  }
}

}  // namespace
