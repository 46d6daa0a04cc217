/*
 * Converts geodetic positions to earth-centred coordinates and on to east, north and up at a
 * chosen origin, and interpolates geoid heights. Each setter of the axes or the origin calls
 * UpdateLocalFrame, which stores the rotation and the origin's earth-centred position; the
 * conversions then only read that stored state. The ellipsoid and the origin can therefore be set
 * in either order. The geoid table stands apart from this state: GeoidHeight is static and answers
 * the same whichever ellipsoid is chosen.
 */
#include "texture/geoid.h"

#include <cmath>
#include <cstdint>

#include "platform/c_locale.h"

namespace {

struct Ellipsoid {
  const char* name;
  double a, b;
};

// A model's number is its index here, and kGrs80, kWgs84 and kUserModel rely on this order, as
// does the dialogs' model list. A new row in the middle would shift them all.
constexpr Ellipsoid kEllipsoids[CGeoid::kModels] = {
    {"NAD-27/Clarke 1866", 6378206.4, 6356583.8},
    {"Bessel 1841", 6377397.155, 6356078.962818189},
    {"International", 6378388, 6356911.9461279465},
    {"WGS-60", 6378165, 6356783.286959437},
    {"WGS-66", 6378145, 6356759.769488684},
    {"WGS-72", 6378135, 6356750.520016094},
    {"GRS-80", 6378137, 6356752.314140348},
    {"NAD-83", 6378137, 6356752.314140348},
    {"WGS-84", 6378137, 6356752.314245179},
    {"User Model", 0, 0},
};
constexpr int kGrs80 = 6;

// Geoid heights above the WGS-84 ellipsoid in whole metres on a 10-degree grid: one column per
// longitude 0, 10, ..., 350 degrees east, each from latitude +90 down to -90 (row r is latitude
// 90 - 10 r). The columns at 0, 90, 180 and 270 degrees and the two polar rows are the model's
// own; the other nodes are EGM96's, rounded, as scripts/geoid_table.sh prints them from Debian's
// proj-data grid (/usr/share/proj/egm96_15.gtx).
constexpr int16_t kGeoidHeightTable[36][19] = {
    {13, 33, 51, 47, 47, 52, 36, 31, 22, 18, 12, 17, 22, 18, 25, 16, 16, -4, -30},  // 0 (given)
    {13, 35, 42, 40, 48, 46, 28, 27, 22, 9, 13, 23, 26, 25, 25, 20, 14, -3, -30},  // 10
    {13, 30, 30, 19, 40, 34, 26, 14, 2, -17, 6, 22, 34, 29, 33, 25, 16, 1, -30},  // 20
    {13, 24, 20, 16, 27, 39, 16, 10, -5, -10, -13, 7, 30, 33, 38, 29, 21, 4, -30},  // 30
    {13, 18, 11, 11, 11, 29, 10, 2, -10, -27, -27, -10, 14, 38, 45, 34, 21, 4, -30},  // 40
    {13, 13, 3, 6, -12, -16, -18, -31, -32, -49, -32, -11, 14, 40, 45, 33, 27, 6, -30},  // 50
    {13, 9, -3, -4, -19, -28, -15, -43, -58, -63, -38, -10, 15, 29, 38, 33, 26, 8, -30},  // 60
    {13, 4, -9, -21, -33, -41, -39, -61, -91, -89, -61, -21, 6, 23, 40, 29, 17, 5, -30},  // 70
    {13, 2, -13, -31, -45, -56, -35, -68, -96, -103, -76, -40, -9, 13, 27, 25, 16, 4, -30},  // 80
    {13, 1, -12, -32, -42, -59, -34, -59, -63, -63, -63, -47, -25, -2, 13, 10, 10, -6, -30},  // 90 (given)
    {13, 2, -15, -34, -42, -55, -32, -37, -25, -7, -27, -46, -38, -21, -2, -3, -6, -14, -30},  // 100
    {13, 0, -9, -28, -30, -29, -24, -13, 11, 34, -2, -26, -40, -33, -15, -14, -18, -24, -30},  // 110
    {13, -1, -9, -17, -5, 3, 7, 21, 52, 58, 36, 4, -23, -34, -23, -25, -29, -34, -30},  // 120
    {13, -1, -6, 1, 15, 23, 30, 38, 59, 77, 52, 24, -14, -27, -22, -31, -37, -41, -30},  // 130
    {13, 0, -1, 12, 22, 38, 42, 49, 61, 72, 69, 46, 13, -15, -19, -33, -44, -49, -30},  // 140
    {13, 3, 2, 16, 20, 17, 19, 41, 45, 63, 78, 57, 32, -2, -17, -30, -55, -50, -30},  // 150
    {13, 1, 3, 14, 6, -2, 3, 22, 35, 49, 63, 57, 33, 5, -14, -35, -56, -54, -30},  // 160
    {13, 2, 4, 9, 3, -11, -7, 9, 25, 32, 51, 64, 44, 19, -10, -44, -59, -51, -30},  // 170
    {13, 3, 2, 2, -8, -12, -7, 5, 13, 22, 36, 51, 46, 21, -15, -45, -61, -53, -30},  // 180 (given)
    {13, 3, 1, 9, 5, -11, -5, 9, 12, 15, 21, 26, 23, 6, -19, -43, -63, -53, -30},  // 190
    {13, 1, -1, 15, 7, -13, -9, 8, 10, 16, 11, 9, 6, 1, -18, -37, -61, -52, -30},  // 200
    {13, 0, -1, 13, 0, -21, -16, -7, 1, 13, 5, -1, -1, -7, -16, -32, -57, -51, -30},  // 210
    {13, -2, -3, 11, -12, -31, -28, -23, -11, 1, -3, -9, -9, -12, -17, -30, -52, -48, -30},  // 220
    {13, -3, -8, 0, -18, -37, -40, -39, -29, -13, -9, -11, -13, -13, -16, -27, -44, -42, -30},  // 230
    {13, -1, -15, -16, -16, -23, -42, -48, -39, -23, -11, -6, -10, -13, -10, -24, -37, -39, -30},  // 240
    {13, 4, -25, -31, -17, -18, -30, -34, -29, -20, -8, -2, -8, -10, -11, -23, -33, -37, -30},  // 250
    {13, 3, -28, -42, -24, -25, -23, -7, -12, -14, -12, -4, -4, -7, -9, -17, -26, -28, -30},  // 260
    {13, 5, -25, -46, -35, -34, -26, -10, 3, -3, -9, -1, 1, -1, -2, -10, -16, -26, -30},  // 270 (given)
    {13, 15, -18, -42, -40, -34, -32, -19, 1, 14, -1, 8, 8, 7, 5, -4, -10, -25, -30},  // 280
    {13, 7, 3, -23, -26, -35, -52, -47, -11, 14, 27, 34, 37, 23, 11, 9, 4, -22, -30},  // 290
    {13, 18, 23, 5, -13, -27, -41, -47, -42, -13, 3, 20, 18, 14, 12, 20, 5, -21, -30},  // 300
    {13, 28, 30, 29, 24, 1, -18, -33, -43, -26, -19, -8, 3, -3, 2, 20, 0, -20, -30},  // 310
    {13, 34, 46, 49, 45, 32, 16, -10, -16, -19, -12, -7, -9, -7, 3, 22, 3, -18, -30},  // 320
    {13, 36, 57, 64, 62, 59, 30, 17, 3, 2, -10, -6, 3, 6, 11, 24, 1, -17, -30},  // 330
    {13, 32, 60, 61, 62, 52, 34, 25, 17, 13, 4, -1, 10, 21, 20, 21, 2, -13, -30},  // 340
    {13, 32, 56, 55, 58, 49, 43, 30, 33, 19, 13, 12, 15, 23, 27, 17, 9, -10, -30},  // 350
};

}  // namespace

void CGeoid::SetDefaults() {
  // The model goes first so that SetOrigin below places the origin with the WGS-84 axes.
  SetModel(kWgs84);
  const double lat = 0.6230718964535383, lon = -2.052961398042479;
  // The origin height counts from the ellipsoid, so the geoid's own height is added. It is about
  // -29.3 here, which puts the origin near 629.8 metres.
  SetOrigin(lat, lon, GeoidHeight(lat, lon) + 659.1);
}

// Callers here keep the user model's number away: its zero axes would make b / a a division of
// zero by zero, and both eccentricities NaN.
int CGeoid::GetModelAxes(int model, double& a, double& b, double& e2, double& ep2) {
  const Ellipsoid& m = model >= 0 && model < kModels ? kEllipsoids[model] : kEllipsoids[kGrs80];
  a = m.a;
  b = m.b;
  e2 = 1.0 - (b / a) * (b / a);
  ep2 = (a / b) * (a / b) - 1.0;
  return 0;
}

std::string CGeoid::GetModelName(int model) {
  if (model >= 0 && model < kModels) return kEllipsoids[model].name;
  return platform::FormatC("Unknown: %d", model);
}

int CGeoid::SetModel(int model) {
  // Only numbers above the table are refused. A negative one passes, gets the GRS-80 axes from
  // GetModelAxes and is stored as given.
  if (model > kUserModel) return -1;
  if (model == kUserModel) {
    a_ = b_ = 0;
  } else {
    GetModelAxes(model, a_, b_, e2_, ep2_);
  }
  // The origin's latitude, longitude and height stay, but its earth-centred position depends on
  // the axes and must be worked out again.
  UpdateLocalFrame();
  model_ = model;
  return 0;
}

void CGeoid::SetUserAxes(double a, double b, double e2, double ep2) {
  a_ = a;
  b_ = b;
  // A NaN axis fails the comparisons with 0, and an infinite one fails isfinite, so neither
  // reaches the divisions.
  if (a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b)) {
    e2_ = 1.0 - (b / a) * (b / a);
    ep2_ = (a / b) * (a / b) - 1.0;
  } else {
    e2_ = e2;
    ep2_ = ep2;
  }
  model_ = kUserModel;
  UpdateLocalFrame();
}

void CGeoid::SetOrigin(double latitude, double longitude, double height) {
  lat0_ = latitude;
  lon0_ = longitude;
  h0_ = height;
  UpdateLocalFrame();
}

void CGeoid::UpdateLocalFrame() {
  const double sl = std::sin(lat0_), cl = std::cos(lat0_), so = std::sin(lon0_), co = std::cos(lon0_);
  // Three perpendicular unit vectors in earth-centred coordinates. At latitude 0, longitude 0 they
  // are east (0, 1, 0), north (0, 0, 1) and up (1, 0, 0).
  const double rows[3][3] = {{-so, co, 0}, {-sl * co, -sl * so, cl}, {cl * co, cl * so, sl}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rotation_[i][j] = rows[i][j];
  // Uses the axes and eccentricity in force, so a_, b_ and e2_ must be set before this runs.
  GeodeticToECEF(lat0_, lon0_, h0_, x0_, y0_, z0_);
}

void CGeoid::GeodeticToECEF(double latitude, double longitude, double height, double& x, double& y,
                            double& z) const {
  const double s = std::sin(latitude), c = std::cos(latitude);
  // The distance from the surface to the polar axis along the ellipsoid's normal: a at the
  // equator, a * a / b at the poles.
  const double n = a_ / std::sqrt(1.0 - e2_ * s * s);
  x = (n + height) * c * std::cos(longitude);
  y = (n + height) * c * std::sin(longitude);
  // The factor 1 - e2 equals (b / a)^2, which shortens the normal to the equatorial plane. At the
  // north pole z becomes b + height.
  z = ((1.0 - e2_) * n + height) * s;
}

void CGeoid::ECEFToLocal(double x, double y, double z, double& east, double& north, double& up) const {
  // The difference is taken before the rotation, so the origin itself comes out as exactly 0, 0,
  // 0.
  const double d[3] = {x - x0_, y - y0_, z - z0_};
  double* out[3] = {&east, &north, &up};
  for (int i = 0; i < 3; ++i) *out[i] = rotation_[i][0] * d[0] + rotation_[i][1] * d[1] + rotation_[i][2] * d[2];
}

// Finds the 10-degree cell, interpolates along longitude on its two rows, then between the rows.
// For 35 north, 15 east, the 30-degree row gives 27 (between 28 and 26), the 40-degree row 40
// (between 46 and 34), and halfway between them lies 33.5.
double CGeoid::GeoidHeight(double latitude, double longitude) {
  double lat = latitude * 57.29577951308232, lon = longitude * 57.29577951308232;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return 0;
  // A polar row holds one value in all columns, so column 0 serves every longitude. Returning here
  // also keeps the second row inside 0..18: at -90 it would be 19, at +90 it would be -1.
  if (lat <= -90.0) return kGeoidHeightTable[0][18];
  if (lat >= 90.0) return kGeoidHeightTable[0][0];
  // Whole turns at once: a far longitude takes no longer than a near one.
  lon = std::fmod(lon, 360.0);
  if (lon < 0) lon += 360.0;
  // A tiny negative longitude plus 360 can round to exactly 360, which would select column 36,
  // past the end.
  if (lon >= 360.0) lon -= 360.0;
  const double column = lon / 10.0;
  const int c = static_cast<int>(column);
  // Column 35 pairs with column 0, so 355 degrees blends the values at 350 and 0.
  const int next = (c + 1) % 36;
  const double g = column - c;
  // Row d is the cell's edge nearer the equator; the second row the one towards the pole.
  const int d = 9 - static_cast<int>(lat / 10.0);
  const int second = lat >= 0 ? d - 1 : d + 1;
  // The fraction is measured from the equator side in both hemispheres, matching rows d and
  // second: 0.5 for 35 and for -35.
  const double f = std::fabs(lat) / 10.0 - static_cast<int>(std::fabs(lat) / 10.0);
  auto along = [&](int row) {
    return kGeoidHeightTable[c][row] + g * (kGeoidHeightTable[next][row] - kGeoidHeightTable[c][row]);
  };
  const double near = along(d);
  return near + f * (along(second) - near);
}
