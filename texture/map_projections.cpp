/*
 * Turns points of the earth into plane points and back for a choice of map projections, angles in
 * radians. MakeProjection builds an object by type id, Init stores the centre, the ellipsoid and
 * the constants derived from them, and only then do Forward and Inverse give usable results, since
 * both read those stored values. The two report success in opposite ways: Forward answers 1 when
 * the point has an image and 0 when it has none, while Inverse answers 0 for success and another
 * value for a point off the map or an iteration that did not settle. Most Inverse methods end in
 * RangeTest, which cuts the map at half a turn either side of the centre, and related projections
 * share a base class that holds their common geometry.
 */
#include "texture/map_projections.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapProjections {

double AdjustLongitude(double x) {
  for (int step = 0; step < 11 && std::fabs(x) > kPi; ++step) x -= (x >= 0 ? 1.0 : -1.0) * 2.0 * kPi;
  return x;
}

// Holds an argument that rounding took past 1 or -1 to the quarter turn, where std::asin would
// give no number. A value that is not a number fails both tests and stays one, so callers can
// still detect it.
double ClampedAsin(double x) {
  if (x >= 1.0) return kHalfPi;
  if (x <= -1.0) return -kHalfPi;
  return std::asin(x);
}

// The radius of the parallel at phi divided by the semi-major axis. On a sphere e is 0 and this is
// simply cosPhi.
double ConicMFactor(double e, double sinPhi, double cosPhi) {
  const double t = e * sinPhi;
  return cosPhi / std::sqrt(1.0 - t * t);
}

// The isometric latitude in exponential form, used by Mercator and Lambert Conformal Conic: 1 at
// the equator, 0 at the north pole and growing very large towards the south pole. On a sphere the
// divisor is 1, leaving the tangent alone. LatitudeFromTs is its inverse.
double ConformalTs(double e, double phi, double sinPhi) {
  const double t = e * sinPhi;
  return std::tan(0.5 * (kHalfPi - phi)) / std::pow((1.0 - t) / (1.0 + t), 0.5 * e);
}

// Proportional to the area between the equator and the latitude, running from -2 to 2 on a sphere.
// The short form for a tiny e avoids 0.5 / e, which divides by zero on a sphere. LatitudeFromQ is
// the inverse.
double AuthalicQ(double e, double sinPhi) {
  if (e <= 1.0e-7) return 2.0 * sinPhi;
  const double t = e * sinPhi;
  return (1.0 - e * e) * (sinPhi / (1.0 - t * t) - (0.5 / e) * std::log((1.0 - t) / (1.0 + t)));
}

// Starts from the sphere's answer, exact when e is 0, and refines it by Newton steps for an
// ellipsoid. The step divides by cos(phi), so a caller has to settle the poles of an ellipsoid
// itself, as the Albers inverse does. Without convergence in 25 steps phi is set to 0 and the
// answer is 1.
int LatitudeFromQ(double e, double q, double& phi) {
  phi = ClampedAsin(0.5 * q);
  if (e < 1.0e-10) return 0;
  const double es = e * e;
  for (int i = 0; i < 25; ++i) {
    const double s = std::sin(phi), c = std::cos(phi);
    const double t = e * s, u = 1.0 - t * t;
    const double d = 0.5 * u * u / c * (q / (1.0 - es) - s / u + (0.5 / e) * std::log((1.0 - t) / (1.0 + t)));
    phi += d;
    if (std::fabs(d) <= 1.0e-7) return 0;
  }
  phi = 0;
  return 1;
}

// Puts each latitude back into the eccentricity term until it stops moving. On a sphere that term
// is 1, so the first pass finds no change and returns. After 16 passes without settling phi is 0
// and the answer is 2, a code of its own beside LatitudeFromQ's 1 and MeridianSeries::Latitude's
// 3.
int LatitudeFromTs(double e, double ts, double& phi) {
  phi = kHalfPi - 2.0 * std::atan(ts);
  const double half = 0.5 * e;
  for (int i = 0; i < 16; ++i) {
    const double t = e * std::sin(phi);
    const double d = kHalfPi - 2.0 * std::atan(ts * std::pow((1.0 - t) / (1.0 + t), half)) - phi;
    phi += d;
    if (std::fabs(d) <= 1.0e-10) return 0;
  }
  phi = 0;
  return 2;
}

// Coefficients of the series for the distance along a meridian, in powers of the squared
// eccentricity es. With es 0 they are 1, 0, 0 and 0, so on a sphere the distance equals the
// latitude.
MeridianSeries::MeridianSeries(double es)
    : e0(1.0 - 0.25 * es * (1.0 + es / 16.0 * (3.0 + 1.25 * es))),
      e1(0.375 * es * (1.0 + 0.25 * es * (1.0 + 0.46875 * es))),
      e2(0.05859375 * es * es * (1.0 + 0.75 * es)),
      e3(es * es * es * (35.0 / 3072.0)) {}

// The distance from the equator to phi for a semi-major axis of 1; callers multiply by a_. It is
// odd in phi, so southern latitudes give negative distances.
double MeridianSeries::Distance(double phi) const {
  return e0 * phi - e1 * std::sin(2.0 * phi) + e2 * std::sin(4.0 * phi) - e3 * std::sin(6.0 * phi);
}

// Inverts Distance by solving for the leading e0 * phi term and feeding the result back into the
// sines. On a sphere the starting value is already the answer.
int MeridianSeries::Latitude(double ml, double& phi) const {
  phi = ml;
  for (int i = 0; i < 15; ++i) {
    const double d =
        (ml + e1 * std::sin(2.0 * phi) - e2 * std::sin(4.0 * phi) + e3 * std::sin(6.0 * phi)) / e0 - phi;
    phi += d;
    if (std::fabs(d) <= 1.0e-10) return 0;
  }
  phi = 0;
  return 3;
}

// ---- the base ---------------------------------------------------------------------------------

int MapProject::Init(double centreLatitude, double centreLongitude, double falseEasting, double falseNorthing,
                     double semiMajor, double semiMinor, double, double) {
  // This version suits projections that treat the earth as a sphere of radius a_. It leaves es_
  // and e_ alone, so a projection that reads the eccentricity must call StoreShape in its own
  // Init.
  StoreCentre(centreLatitude, centreLongitude);
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  a_ = semiMajor;
  b_ = semiMinor;
  return 0;
}

// The sine and cosine are kept because the azimuthals need them for each point; they must be
// renewed together with the centre, so a new centre goes through here.
void MapProject::StoreCentre(double latitude, double longitude) {
  centreLatitude_ = latitude;
  centreLongitude_ = longitude;
  sinCentre_ = std::sin(latitude);
  cosCentre_ = std::cos(latitude);
}

// Needs a semi-major axis other than 0 and a semi-minor axis no longer than it, or the root of es_
// is not a number. Equal axes give exactly 0 for both es_ and e_, which selects the sphere's short
// forms in the helpers above.
void MapProject::StoreShape(double falseEasting, double falseNorthing, double semiMajor, double semiMinor) {
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  a_ = semiMajor;
  b_ = semiMinor;
  es_ = 1.0 - (semiMinor / semiMajor) * (semiMinor / semiMajor);
  e_ = std::sqrt(es_);
}

// One rectangle, twice as wide as high, for the projections of this file, none of which replaces
// it. Top is the larger value because y grows upwards.
void MapProject::GetBounds(double& left, double& top, double& right, double& bottom) const {
  left = -1;
  top = 0.5;
  right = 1;
  bottom = -0.5;
}

// The test uses lambda before wrapping, as wrapping would bring a point beyond the map's edge back
// in as a repeat of the earth. With the centre at 3.0, a lambda of 5.0 passes and comes out as
// -1.283, while 6.5 is more than pi away and answers 1. A lambda that is not a number fails both
// comparisons and is refused too. The longitude is written in either case.
int MapProject::RangeTest(double lambda, double& longitude) const {
  longitude = AdjustLongitude(lambda);
  return lambda >= centreLongitude_ - kPi && lambda <= centreLongitude_ + kPi ? 0 : 1;
}

namespace {

// t + sin t = target for t in -pi..pi: the auxiliary angle (t = 2 theta) of Mollweide and
// Wagner IV. The function rises monotonically, flat at the ends, so Newton steps are kept inside
// a bracket that halves whenever a step would leave it.
double SolveDoubleAngle(double target) {
  // The ends are answered directly: the slope 1 + cos t is 0 there, and rounding in the caller's
  // division can put the target a hair past pi. The function is odd, so the rest works on the
  // magnitude and restores the sign at the end.
  if (target >= kPi) return kPi;
  if (target <= -kPi) return -kPi;
  const double sign = target < 0 ? -1.0 : 1.0;
  target = std::fabs(target);
  double lo = 0, hi = kPi;
  // Near pi the function is pi - (pi - t)^3 / 6: a start from that keeps the steps few.
  double t = target < 2.5 ? target / 2.0 : kPi - std::cbrt(6.0 * (kPi - target));
  for (int i = 0; i < 100; ++i) {
    const double f = t + std::sin(t) - target;
    if (f == 0) break;
    // The sum rises with t, so the sign of f tells which side of the root t lies on and the
    // bracket lo..hi keeps holding the root.
    if (f > 0) hi = t;
    else lo = t;
    const double d = 1.0 + std::cos(t);
    double next = d > 0 ? t - f / d : 0.5 * (lo + hi);
    // Written as a negation so that a step that is not a number also falls back to the middle of
    // the bracket.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t) < 1.0e-16) {
      t = next;
      break;
    }
    t = next;
  }
  return sign * t;
}

// ---- conics -----------------------------------------------------------------------------------

// What the three conics share: the plane in polar form about the cone's apex, which lies rh above
// the centre, with the angle theta = ns (longitude - centre).
class ConicProjection : public MapProject {
 protected:
  // The centre and, unless the parallels cancel (-1), the shape of the ellipsoid.
  int StoreConic(double lat0, double lon0, double fe, double fn, double a, double b, double phi1, double phi2) {
    StoreCentre(lat0, lon0);
    // Parallels that mirror each other about the equator turn the cone into a cylinder: ns_ would
    // be 0, and the apex distance divides by it. The shape is left as it was, so a caller must
    // give up on -1.
    if (std::fabs(phi1 + phi2) < 1.0e-10) return -1;
    StoreShape(fe, fn, a, b);
    return 0;
  }
  // rho and theta of (x, y): rho takes the sign s and theta is 0 where rho is.
  void Polar(double x, double y, double s, double& rho, double& theta) const {
    // The sign s has to be that of ns_. For a cone opening to the south rh_ and rho are negative,
    // and turning both arguments of atan2 by s keeps theta at 0 on the central meridian instead of
    // at pi.
    const double yr = rh_ - y;
    rho = s * std::sqrt(x * x + yr * yr);
    theta = rho != 0 ? std::atan2(s * x, s * yr) : 0.0;
  }
  // The longitude difference is wrapped before ns_ scales it, so the gap of the fan lies opposite
  // the centre. The finite test catches a pole that goes to infinity, such as the north pole in
  // Lambert Conformal Conic when ns_ is negative.
  int Point(double rho, double longitude, double& x, double& y) const {
    const double theta = ns_ * AdjustLongitude(longitude - centreLongitude_);
    x = rho * std::sin(theta);
    y = rh_ - rho * std::cos(theta);
    return std::isfinite(x) && std::isfinite(y) ? 1 : 0;
  }
};

class MapAlbersEqualAreaConic : public ConicProjection {
 public:
  std::string GetName() const override { return "Albers Equal-Area Conic"; }
  int Init(double lat0, double lon0, double fe, double fn, double a, double b, double phi1, double phi2) override {
    if (StoreConic(lat0, lon0, fe, fn, a, b, phi1, phi2) != 0) return -1;
    const double s1 = std::sin(phi1), s2 = std::sin(phi2);
    const double ms1 = ConicMFactor(e_, s1, std::cos(phi1)), qs1 = AuthalicQ(e_, s1);
    const double ms2 = ConicMFactor(e_, s2, std::cos(phi2)), qs2 = AuthalicQ(e_, s2);
    const double qs0 = AuthalicQ(e_, sinCentre_);
    // Equal parallels would make this 0 / 0, so the cone touching at one parallel takes the sine
    // instead. On a sphere with parallels 50 and 10 degrees it is (0.4132 - 0.9698) / (0.3473 -
    // 1.5321) = 0.4698, the mean of the two sines. C_ is then 1.1330, and for a centre on the
    // equator the apex lies 2.2655 radii above it.
    ns_ = std::fabs(phi1 - phi2) > 1.0e-10 ? (ms1 * ms1 - ms2 * ms2) / (qs2 - qs1) : s1;
    C_ = ms1 * ms1 + ns_ * qs1;
    rh_ = a_ * std::sqrt(C_ - ns_ * qs0) / ns_;
    return 0;
  }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    double rho, theta;
    Polar(x, y, ns_ < 0 ? -1.0 : 1.0, rho, theta);
    const double r = rho * ns_ / a_;
    const double q = (C_ - r * r) / ns_;
    // AuthalicQ's value at the pole. A q this close to it is answered here because LatitudeFromQ
    // would divide by a cosine near 0. On a sphere no iteration runs, so the test is skipped.
    const double pole = e_ >= 1.0e-10 ? 1.0 - 0.5 * (1.0 - es_) * std::log((1.0 - e_) / (1.0 + e_)) / e_ : 0.0;
    if (e_ >= 1.0e-10 && std::fabs(std::fabs(pole) - std::fabs(q)) <= 1.0e-10) {
      latitude = q >= 0 ? kHalfPi : -kHalfPi;
    } else if (int rc = LatitudeFromQ(e_, q, latitude)) {
      return rc;
    }
    return RangeTest(theta / ns_ + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double d = C_ - ns_ * AuthalicQ(e_, std::sin(latitude));
    // A negative d lies past the range of the cone's equation and has no real radius. The negated
    // comparison refuses a value that is not a number as well.
    if (!(d >= 0)) return 0;
    return Point(a_ * std::sqrt(d) / ns_, longitude, x, y);
  }
};

// One standard parallel: the cone touches the sphere there.
class MapEquidistantConic : public ConicProjection {
 public:
  std::string GetName() const override { return "Equidistant Conic"; }
  // Only phi1 is used, and it must not be 0, since g_ divides by its sine. Distances along
  // meridians stay true: rho is a_ times g_ less the meridian distance, which Inverse solves for
  // that distance and hands to the series. The series has to be built after StoreShape, which
  // supplies es_.
  int Init(double lat0, double lon0, double fe, double fn, double a, double b, double phi1, double) override {
    StoreCentre(lat0, lon0);
    StoreShape(fe, fn, a, b);
    ml_ = MeridianSeries(es_);
    const double ms1 = ConicMFactor(e_, std::sin(phi1), std::cos(phi1));
    ns_ = std::sin(phi1);
    g_ = ms1 / ns_ + ml_.Distance(phi1);
    ml0_ = ml_.Distance(lat0);
    rh_ = a_ * (g_ - ml0_);
    return 0;
  }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    double rho, theta;
    Polar(x, y, ns_ < 0 ? -1.0 : 1.0, rho, theta);
    if (int rc = ml_.Latitude(g_ - rho / a_, latitude)) return rc;
    return RangeTest(theta / ns_ + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    return Point(a_ * (g_ - ml_.Distance(latitude)), longitude, x, y);
  }
};

class MapLambertConformalConic : public ConicProjection {
 public:
  std::string GetName() const override { return "Lambert Conformal Conic"; }
  int Init(double lat0, double lon0, double fe, double fn, double a, double b, double phi1, double phi2) override {
    if (StoreConic(lat0, lon0, fe, fn, a, b, phi1, phi2) != 0) return -1;
    const double s1 = std::sin(phi1);
    const double ms1 = ConicMFactor(e_, s1, std::cos(phi1)), ts1 = ConformalTs(e_, phi1, s1);
    const double ts0 = ConformalTs(e_, lat0, sinCentre_);
    if (std::fabs(phi1 - phi2) > 1.0e-10) {
      const double s2 = std::sin(phi2);
      const double ms2 = ConicMFactor(e_, s2, std::cos(phi2)), ts2 = ConformalTs(e_, phi2, s2);
      // Chosen so that the scale is true on both parallels. With equal parallels both logarithms
      // would be 0, hence the sine in the other branch.
      ns_ = std::log(std::fabs(ms1 / ms2)) / std::log(std::fabs(ts1 / ts2));
    } else {
      ns_ = s1;
    }
    f0_ = ms1 / (ns_ * std::pow(ts1, ns_));
    rh_ = a_ * f0_ * std::pow(ts0, ns_);
    return 0;
  }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    double rho, theta;
    Polar(x, y, ns_ > 0 ? 1.0 : -1.0, rho, theta);
    // With a negative ns_ the apex is the south pole, and raising 0 to a negative power would give
    // infinity. With a positive ns_ the apex needs no special case: ts is 0 and the solver returns
    // the north pole.
    if (rho == 0 && ns_ <= 0) {
      latitude = -kHalfPi;
    } else {
      // rho and f0_ both carry the sign of ns_, so the quotient is not negative and the fractional
      // power has a real value.
      const double ts = std::pow(rho / (a_ * f0_), 1.0 / ns_);
      if (int rc = LatitudeFromTs(e_, ts, latitude)) return rc;
    }
    return RangeTest(theta / ns_ + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double ts = ConformalTs(e_, latitude, std::sin(latitude));
    return Point(a_ * f0_ * std::pow(ts, ns_), longitude, x, y);
  }

 private:
  double f0_ = 0;
};

// ---- cylindrical and pseudocylindrical --------------------------------------------------------

// The cosine slot holds the cosine of the latitude of true scale (the first standard parallel).
class MapEquirectangular : public MapProject {
 public:
  std::string GetName() const override { return "Equirectangular"; }
  int Init(double lat0, double lon0, double fe, double fn, double a, double b, double phi1, double phi2) override {
    MapProject::Init(lat0, lon0, fe, fn, a, b, phi1, phi2);
    // Has to follow the base Init, which writes the cosine of the centre latitude into the same
    // field. The centre latitude moves nothing here: y is measured from the equator.
    cosCentre_ = std::cos(phi1);
    return 0;
  }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    latitude = y / a_;
    if (std::fabs(latitude) > kHalfPi) return -1;
    return RangeTest(x / (a_ * cosCentre_) + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    x = a_ * AdjustLongitude(longitude - centreLongitude_) * cosCentre_;
    y = a_ * latitude;
    return 1;
  }
};

// The centre latitude is the latitude of true scale.
class MapMercator : public MapProject {
 public:
  std::string GetName() const override { return "Mercator"; }
  int Init(double lat0, double lon0, double fe, double fn, double a, double b, double, double) override {
    StoreCentre(lat0, lon0);
    StoreShape(fe, fn, a, b);
    // The scale that makes lengths true at the centre latitude; on a sphere it is the cosine of
    // that latitude. The centre does not shift the map vertically, as y is 0 at the equator.
    m1_ = cosCentre_ / std::sqrt(1.0 - es_ * sinCentre_ * sinCentre_);
    return 0;
  }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double ts = std::exp(-y / (a_ * m1_));
    if (int rc = LatitudeFromTs(e_, ts, latitude)) return rc;
    return RangeTest(x / (a_ * m1_) + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    // The poles lie at infinity, where ConformalTs reaches 0 or grows without limit, so they get
    // no image.
    if (std::fabs(std::fabs(latitude) - kHalfPi) <= 1.0e-10) return 0;
    x = a_ * m1_ * AdjustLongitude(longitude - centreLongitude_);
    y = -a_ * m1_ * std::log(ConformalTs(e_, latitude, std::sin(latitude)));
    return 1;
  }

 private:
  double m1_ = 0;
};

// Mercator applied to 0.8 of the latitude and stretched by 1.25 afterwards, which brings the poles
// to a finite height: y is 1.25 ln tan 81 degrees = 2.303 radii. The inverse undoes the two
// factors in reverse order.
class MapMillerCylindrical : public MapProject {
 public:
  std::string GetName() const override { return "Miller Cylindrical"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    latitude = 2.5 * (std::atan(std::exp(0.8 * y / a_)) - 0.7853981633974483);
    return RangeTest(x / a_ + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    x = a_ * AdjustLongitude(longitude - centreLongitude_);
    y = a_ * 1.25 * std::log(std::tan(0.25 * kPi + 0.4 * latitude));
    return 1;
  }
};

class MapSinusoidal : public MapProject {
 public:
  std::string GetName() const override { return "Sinusoidal"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    latitude = y / a_;
    if (std::fabs(latitude) > kHalfPi) return -1;
    // At a pole the parallel shrinks to a point and the cosine to 0, so the division is skipped
    // and the centre's longitude stands for them all.
    const double lambda =
        std::fabs(std::fabs(latitude) - kHalfPi) > 1.0e-10 ? x / (a_ * std::cos(latitude)) + centreLongitude_
                                                          : centreLongitude_;
    return RangeTest(lambda, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    x = a_ * AdjustLongitude(longitude - centreLongitude_) * std::cos(latitude);
    y = a_ * latitude;
    return 1;
  }
};

// Mollweide and Wagner IV: x = cx R lambda cos theta, y = cy R sin theta with
// 2 theta + sin 2 theta = sin phi / cp.
class GeneralisedMollweide : public MapProject {
 protected:
  GeneralisedMollweide(double cx, double cy, double cp, bool clamp) : cx_(cx), cy_(cy), cp_(cp), clamp_(clamp) {}
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    // Undoes Forward in order: y gives theta, theta gives the width of the row and so the
    // longitude, and the double-angle sum times cp_ gives the sine of the latitude. In the clamped
    // form a y above the ellipse makes cos(theta) almost 0, so a point beside the axis gets a huge
    // lambda that RangeTest refuses.
    const double u = y / (a_ * cy_);
    const double theta = clamp_ ? ClampedAsin(u) : std::asin(u);
    const double lambda = x / (std::cos(theta) * a_ * cx_) + centreLongitude_;
    const double v = (2.0 * theta + std::sin(2.0 * theta)) * cp_;
    latitude = clamp_ ? ClampedAsin(v) : std::asin(v);
    // Unclamped, a point between the pole line and the top of the ellipse gives no latitude:
    // it lies outside the map.
    if (std::isnan(latitude)) return 1;
    return RangeTest(lambda, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double theta = 0.5 * SolveDoubleAngle(std::sin(latitude) / cp_);
    x = a_ * cx_ * AdjustLongitude(longitude - centreLongitude_) * std::cos(theta);
    y = a_ * cy_ * std::sin(theta);
    return 1;
  }

 private:
  double cx_, cy_, cp_;
  bool clamp_;
};

class MapMollweide : public GeneralisedMollweide {
 public:
  // The third constant is 1 / pi, so a pole asks SolveDoubleAngle for pi and theta is 90 degrees:
  // the poles are points. The outline is an ellipse reaching 2.828 radii sideways and 1.414
  // upwards.
  MapMollweide() : GeneralisedMollweide(0.900316316158, 1.4142135623731, 0.3183098861837907, true) {}
  std::string GetName() const override { return "Mollweide"; }
};

// No clamping: beyond the outline the arcsines give no number, and the longitude test fails.
class MapWagnerIV : public GeneralisedMollweide {
 public:
  // A pole asks for 1 / 0.33779 = 2.9604, which t = 120 degrees solves (2.0944 + 0.8660), so theta
  // stops at 60 degrees. The poles are therefore lines at y = 1.3557 radii rather than points.
  MapWagnerIV() : GeneralisedMollweide(0.8631, 1.56548, 0.3377898504302692, false) {}
  std::string GetName() const override { return "Wagner IV"; }
};

// ---- the Hammer family ------------------------------------------------------------------------

class MapHammer : public MapProject {
 public:
  std::string GetName() const override { return "Hammer"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double R2 = a_ * a_;
    // On the outline 0.25 x x + y y equals 2 R2. Beyond it the second argument of atan2 below
    // turns negative, which puts lambda more than pi from the centre; beyond 4 R2 the root is not
    // a number. RangeTest refuses both, so no separate outline test is needed.
    const double f = 0.5 * std::sqrt(4.0 * R2 - 0.25 * x * x - y * y);
    const double lambda = 2.0 * std::atan2(f * x, 2.0 * R2 - 0.25 * x * x - y * y) + centreLongitude_;
    latitude = ClampedAsin(f * y / R2);
    return RangeTest(lambda, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double half = 0.5 * AdjustLongitude(longitude - centreLongitude_);
    const double cosPhi = std::cos(latitude);
    const double d = std::sqrt(1.0 + cosPhi * std::cos(half));
    x = 2.0 * std::sqrt(2.0) * a_ * cosPhi * std::sin(half) / d;
    y = std::sqrt(2.0) * a_ * std::sin(latitude) / d;
    return 1;
  }
};

// The Lambert azimuthal equal-area view of an auxiliary sphere whose latitudes reach 65 degrees
// and longitudes a third of the earth's, stretched (Wagner VII, also Hammer-Wagner), with the
// published constants: sin 65 degrees as 0.90631, and the stretches 2.66723 and 1.24104.
class MapWagnerVII : public MapProject {
 public:
  std::string GetName() const override { return "Wagner VII"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    // Undoes the two stretches, 1 / 1.24104 and 1 / 2.66723, so that p is a distance in the plane
    // of the unstretched auxiliary view.
    const double ys = y * 0.8057758009411462, xs = x * 0.3749207979814264;
    const double p = std::sqrt(ys * ys + xs * xs);
    if (p == 0) {
      latitude = 0;  // the centre, where the formula below is 0/0
      longitude = AdjustLongitude(centreLongitude_);
      return 0;
    }
    const double c = 2.0 * ClampedAsin(p / (2.0 * a_));
    // The outline: beyond the auxiliary hemisphere, or beyond the parallels of the poles, the
    // plane holds no point of the earth.
    const double u = y * std::sin(c) / (p * 1.1247669623999998);
    if (p / (2.0 * a_) > 1.0 || std::cos(c) < 0 || std::fabs(u) > 1.0 + 1.0e-12) return -1;
    latitude = ClampedAsin(u);
    // Multiplying by 3 takes the auxiliary longitude back to the earth's, so RangeTest cuts the
    // map at 60 auxiliary degrees. On the equator that edge lies at x = 2.66723 radii.
    return RangeTest(3.0 * std::atan2(x * std::tan(c), p * 2.66723) + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double sinTheta = 0.90631 * std::sin(latitude);
    const double cosTheta = std::sqrt(1.0 - sinTheta * sinTheta);
    const double lambda = AdjustLongitude(longitude - centreLongitude_) / 3.0;
    const double d = std::sqrt(2.0 / (1.0 + cosTheta * std::cos(lambda)));
    x = a_ * 2.66723 * cosTheta * std::sin(lambda) * d;
    y = a_ * 1.24104 * sinTheta * d;
    return 1;
  }
};

// Van der Grinten I: the world in a circle, by Snyder's cubic for the inverse.
class MapVanDerGrinten : public MapProject {
 public:
  std::string GetName() const override { return "Van Der Grinten"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double xx = x / (kPi * a_), yy = y / (kPi * a_);
    const double s2 = xx * xx + yy * yy;
    // The world fills the circle of radius pi R; beyond it the cubic still has roots, which
    // would paint the central meridian's column past the poles.
    if (s2 > 1.0 + 1.0e-10) return -1;
    if (yy == 0) {
      // The equator: the cubic degenerates (at the centre to 0/0), its root is latitude 0.
      latitude = 0;
    } else {
      const double c1 = -std::fabs(yy) * (1.0 + s2);
      const double c2 = c1 - 2.0 * yy * yy + xx * xx;
      const double c3 = 1.0 - 2.0 * c1 + 2.0 * yy * yy + s2 * s2;
      const double a1 = (c1 - c2 * c2 / (3.0 * c3)) / c3;
      // Trigonometric solution of the cubic, worked on the magnitude of y with the sign restored
      // at the end. At the top of the circle, xx = 0 and yy = 1, the coefficients are -2, -4 and
      // 8, a1 is -1/3, m1 is 2/3 and con is -1, so th is 60 degrees and the latitude pi (1/3 +
      // 1/6), the pole. Rounding can push con just past -1 there, hence the limits before acos.
      const double m1 = 2.0 * std::sqrt(-a1 / 3.0);
      const double d = yy * yy / c3 + (2.0 * c2 * c2 * c2 / (c3 * c3 * c3) - 9.0 * c1 * c2 / (c3 * c3)) / 27.0;
      double con = 3.0 * d / a1 / m1;
      if (con > 1.0) con = 1.0;
      if (con < -1.0) con = -1.0;
      const double th = std::acos(con) / 3.0;
      latitude = kPi * (-m1 * std::cos(th + kPi / 3.0) - c2 / (3.0 * c3));
      if (y < 0) latitude = -latitude;
    }
    const double lambda =
        std::fabs(xx) < 1.0e-10
            ? centreLongitude_
            : centreLongitude_ + kPi * (s2 - 1.0 + std::sqrt(1.0 + 2.0 * (xx * xx - yy * yy) + s2 * s2)) / (2.0 * xx);
    return RangeTest(lambda, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double dl = AdjustLongitude(longitude - centreLongitude_);
    const double R = a_;
    const double theta = ClampedAsin(std::fabs(2.0 * latitude / kPi));
    // The equator and the central meridian are answered apart because the general formula divides
    // by sinT and by dl. The poles join the second case: theta is 90 degrees there and y is pi R
    // whatever the longitude.
    if (std::fabs(latitude) <= 1.0e-10) {
      x = R * dl;
      y = 0;
      return 1;
    }
    if (std::fabs(dl) <= 1.0e-10 || std::fabs(std::fabs(latitude) - kHalfPi) <= 1.0e-10) {
      x = 0;
      y = std::copysign(kPi * R * std::tan(0.5 * theta), latitude);
      return 1;
    }
    const double A = 0.5 * std::fabs(kPi / dl - dl / kPi);
    const double sinT = std::sin(theta), cosT = std::cos(theta);
    const double G = cosT / (sinT + cosT - 1.0);
    const double P = G * (2.0 / sinT - 1.0);
    const double Q = A * A + G;
    const double P2 = P * P, A2 = A * A;
    const double gp = G - P2;
    // Both roots can come out slightly negative from rounding near the outline, so they are held
    // at 0. The formula gives magnitudes only, and copysign restores the side of the centre from
    // dl and the latitude.
    const double xr = (A * gp + std::sqrt(std::max(0.0, A2 * gp * gp - (P2 + A2) * (G * G - P2)))) / (P2 + A2);
    const double yr = (P * Q - A * std::sqrt(std::max(0.0, (A2 + 1.0) * (P2 + A2) - Q * Q))) / (P2 + A2);
    x = std::copysign(kPi * R * xr, dl);
    y = std::copysign(kPi * R * yr, latitude);
    return 1;
  }
};

// ---- azimuthal --------------------------------------------------------------------------------

// What the five azimuthals share: the plane is the direction from the centre scaled by a function
// of the angular distance, which is all that sets them apart.
class AzimuthalProjection : public MapProject {
 public:
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    const double dl = AdjustLongitude(longitude - centreLongitude_);
    const double s = std::sin(latitude), c = std::cos(latitude);
    const double cosC = sinCentre_ * s + cosCentre_ * c * std::cos(dl);
    const double k = Scale(cosC);
    // Scale marks a point without an image by returning no number, and this test turns that into
    // the answer 0.
    if (!std::isfinite(k)) return 0;
    x = a_ * k * c * std::sin(dl);
    y = a_ * k * (cosCentre_ * s - sinCentre_ * c * std::cos(dl));
    return 1;
  }

 protected:
  // The plane distance over the sine of the angular distance c, from cos c; no number where the
  // point has no image.
  virtual double Scale(double cosC) const = 0;

  // The inverse from the plane distance rho of (x, y) and its angular distance z: the centre at
  // rho 0; `exactZero` keeps the centre's longitude only where the cosine term is exactly 0
  // rather than below 1e-10. The longitude comes before AdjustLongitude.
  void Invert(double x, double y, double rho, double z, bool exactZero, double& latitude, double& lambda) const {
    // At the centre the formulas below divide by a rho of 0 and the direction is undefined.
    if (rho <= 1.0e-10) {
      latitude = centreLatitude_;
      lambda = centreLongitude_;
      return;
    }
    const double sinZ = std::sin(z), cosZ = std::cos(z);
    // Clamped in every azimuthal, Stereographic's too: rounding takes the argument a hair past 1
    // near the poles.
    latitude = ClampedAsin(cosZ * sinCentre_ + y * sinZ * cosCentre_ / rho);
    // With the centre at a pole its cosine is practically 0 and the general formula loses the
    // direction, so the longitude is read straight from the plane. Seen from the north pole the
    // centre's meridian runs downwards: for (0, -1) atan2(0, 1) is 0.
    if (std::fabs(std::fabs(centreLatitude_) - kHalfPi) <= 1.0e-10) {
      lambda = centreLatitude_ >= 0 ? centreLongitude_ + std::atan2(x, -y) : centreLongitude_ - std::atan2(-x, y);
      return;
    }
    const double c = cosZ - sinCentre_ * std::sin(latitude);
    const bool onMeridian = exactZero ? c == 0.0 : std::fabs(c) < 1.0e-10 && std::fabs(x) < 1.0e-10;
    lambda = onMeridian ? centreLongitude_ : centreLongitude_ + std::atan2(x * sinZ * cosCentre_, c * rho);
  }
  // For projections whose whole image is already settled by the caller's test on rho, or which
  // fill the plane. Atan2 keeps lambda within pi of the centre, so only wrapping is left to do.
  int Unchecked(double x, double y, double rho, double z, bool exactZero, double& latitude,
                double& longitude) const {
    double lambda;
    Invert(x, y, rho, z, exactZero, latitude, lambda);
    longitude = AdjustLongitude(lambda);
    return 0;
  }
};

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

class MapAzimuthalEquidistant : public AzimuthalProjection {
 public:
  std::string GetName() const override { return "Azimuthal Equidistant"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double rho = std::sqrt(x * x + y * y);
    if (rho > kPi * a_) return -1;
    double lambda;
    Invert(x, y, rho, rho / a_, false, latitude, lambda);
    return RangeTest(lambda, longitude);
  }

 protected:
  double Scale(double cosC) const override {
    if (cosC <= -1.0 + 1.0e-12) return kNone;  // the antipode is a circle
    // Rounding can lift the cosine just above 1, where acos gives no number. Near the centre z /
    // sin z tends to 1, which replaces 0 / 0.
    const double z = std::acos(std::fmin(1.0, cosC));
    return z < 1.0e-10 ? 1.0 : z / std::sin(z);
  }
};

class MapGnomonic : public AzimuthalProjection {
 public:
  std::string GetName() const override { return "Gnomonic"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double rho = std::sqrt(x * x + y * y);
    // The arctangent stays below 90 degrees, so each point of the plane shows a point of the
    // hemisphere around the centre and none is refused.
    return Unchecked(x, y, rho, std::atan(rho / a_), false, latitude, longitude);
  }

 protected:
  // The distance becomes tan c, infinite at 90 degrees, so the horizon and everything behind it
  // have no image. At 60 degrees the factor is 1 / 0.5 = 2 and the distance 1.732 radii.
  double Scale(double cosC) const override { return cosC > 1.0e-10 ? 1.0 / cosC : kNone; }
};

class MapLambertAzimuthalEqualArea : public AzimuthalProjection {
 public:
  std::string GetName() const override { return "Lambert Azimuthal Equal-Area"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double rho = std::sqrt(x * x + y * y);
    if (rho / (2.0 * a_) > 1.0) return -1;
    return Unchecked(x, y, rho, 2.0 * ClampedAsin(rho / (2.0 * a_)), true, latitude, longitude);
  }

 protected:
  // Gives a plane distance of 2 sin(c / 2): 1.414 radii at 90 degrees and close to 2 near the
  // antipode, the limit that Inverse tests. The antipode itself would be a whole circle and has no
  // image.
  double Scale(double cosC) const override { return cosC > -1.0 + 1.0e-12 ? std::sqrt(2.0 / (1.0 + cosC)) : kNone; }
};

// Forward answers 1 on the visible hemisphere, 0 behind it.
class MapOrthographic : public AzimuthalProjection {
 public:
  std::string GetName() const override { return "Orthographic"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double rho = std::sqrt(x * x + y * y);
    // The small allowance keeps points that rounding puts just outside the rim, and ClampedAsin
    // then places them on it.
    if (rho > a_ + 1.0e-7) return -1;
    return Unchecked(x, y, rho, ClampedAsin(rho / a_), false, latitude, longitude);
  }

 protected:
  double Scale(double cosC) const override { return cosC >= 0 ? 1.0 : kNone; }
};

class MapStereographic : public AzimuthalProjection {
 public:
  std::string GetName() const override { return "Stereographic"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    const double rho = std::sqrt(x * x + y * y);
    return Unchecked(x, y, rho, 2.0 * std::atan(rho / (2.0 * a_)), false, latitude, longitude);
  }

 protected:
  // Gives a plane distance of 2 tan(c / 2), 2 radii at 90 degrees and without limit towards the
  // antipode, which is refused. Inverse therefore accepts the whole plane.
  double Scale(double cosC) const override { return cosC > -1.0 + 1.0e-12 ? 2.0 / (1.0 + cosC) : kNone; }
};

// The world's longitudes and latitudes spread evenly over the square of side 2R about the centre:
// longitude centre - 180 .. centre + 180 degrees across, latitude -90 .. 90 degrees up. The
// centre latitude is not used (as in Equirectangular).
class MapLinearSquare : public MapProject {
 public:
  std::string GetName() const override { return "LinearSquare"; }
  int Inverse(double x, double y, double& latitude, double& longitude) const override {
    // The negated comparison also refuses a y that is not a number. Within the square a y of half
    // the radius gives 45 degrees.
    if (!(std::fabs(y) <= a_)) return -1;
    latitude = kHalfPi * y / a_;
    return RangeTest(kPi * x / a_ + centreLongitude_, longitude);
  }
  int Forward(double latitude, double longitude, double& x, double& y) const override {
    x = a_ * AdjustLongitude(longitude - centreLongitude_) / kPi;
    y = a_ * latitude / kHalfPi;
    return 1;
  }
};

}  // namespace

// The entries offered for choice, in display order, each with the id MakeProjection takes. The ids
// have gaps and do not follow the order, so an index must not be used as an id. Names are for
// display: the last entry differs from its class's GetName by a space.
const std::array<ProjectionEntry, 18>& ProjectionList() {
  static const std::array<ProjectionEntry, 18> list = {{
      {"Albers Equal-Area Conic", 19},
      {"Azimuthal Equidistant", 1},
      {"Equidistant Conic", 20},
      {"Equirectangular", 2},
      {"Gnomonic", 3},
      {"Hammer", 4},
      {"Lambert Azimuthal Equal-Area", 5},
      {"Lambert Conformal Conic", 21},
      {"Mercator", 6},
      {"Miller Cylindrical", 7},
      {"Mollweide", 8},
      {"Orthographic", 9},
      {"Sinusoidal", 11},
      {"Stereographic", 12},
      {"Van Der Grinten", 13},
      {"Wagner IV", 14},
      {"Wagner VII", 15},
      {"Linear Square", 17},
  }};
  return list;
}

// Hands the caller a new object that still needs Init. Id 9 has no case of its own: it shares the
// default with 0 and unknown ids. A new projection needs both a list entry and a case here, or
// choosing it shows Orthographic.
std::unique_ptr<MapProject> MakeProjection(int typeId) {
  switch (typeId) {
    case 1: return std::make_unique<MapAzimuthalEquidistant>();
    case 2: return std::make_unique<MapEquirectangular>();
    case 3: return std::make_unique<MapGnomonic>();
    case 4: return std::make_unique<MapHammer>();
    case 5: return std::make_unique<MapLambertAzimuthalEqualArea>();
    case 6: return std::make_unique<MapMercator>();
    case 7: return std::make_unique<MapMillerCylindrical>();
    case 8: return std::make_unique<MapMollweide>();
    case 11: return std::make_unique<MapSinusoidal>();
    case 12: return std::make_unique<MapStereographic>();
    case 13: return std::make_unique<MapVanDerGrinten>();
    case 14: return std::make_unique<MapWagnerIV>();
    case 15: return std::make_unique<MapWagnerVII>();
    case 17: return std::make_unique<MapLinearSquare>();
    case 19: return std::make_unique<MapAlbersEqualAreaConic>();
    case 20: return std::make_unique<MapEquidistantConic>();
    case 21: return std::make_unique<MapLambertConformalConic>();
    default: return std::make_unique<MapOrthographic>();
  }
}

}  // namespace MapProjections
