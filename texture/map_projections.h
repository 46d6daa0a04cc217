// Map projections: the plane of a map and the earth, both ways.
//
// A projection is set up on a centre (latitude, longitude), the two axes of the ellipsoid (the
// sphere's radius is the semi-major axis) and two standard parallels by Init, then maps a point
// (x, y) of the plane back to a latitude and longitude by Inverse and a latitude and longitude
// to the plane by Forward. Angles are radians; x grows east, y north; plane units are those of
// the axes. Four projections have an ellipsoidal form (Albers, Equidistant Conic, Lambert
// Conformal Conic, Mercator); the others use the sphere of the semi-major axis. The formulas are
// the standard published ones (J. P. Snyder, "Map Projections: A Working Manual", 1987), with the
// published constants of Mollweide and the two Wagner projections.
//
// Inverse answers 0 for a point of the earth and writes both angles; -1 outside the projection's
// outline, 1 when the longitude falls outside the half-turns either side of the centre (or is not
// a number), and 1, 2 or 3 when the latitude series of Albers, the conformal latitude or the
// meridian distance fail to converge (the latitude is then 0). Forward answers 1 and writes x and
// y when the point has an image, 0 otherwise. Both only read the projection, so any number of
// threads may call them at once.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace MapProjections {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2;

// x brought into -pi..pi by whole turns, at most 11 of them (a longitude further out stays out).
double AdjustLongitude(double x);
// The arcsine of x clamped to -1..1 (a number slightly beyond either from rounding still maps).
double ClampedAsin(double x);
// cos phi / sqrt(1 - (e sin phi)^2).
double ConicMFactor(double e, double sinPhi, double cosPhi);
// tan((pi/2 - phi)/2) / ((1 - e sin phi)/(1 + e sin phi))^(e/2): the conformal latitude's t.
double ConformalTs(double e, double phi, double sinPhi);
// The authalic q of a latitude; 2 sin phi on a sphere (e <= 1e-7).
double AuthalicQ(double e, double sinPhi);
// The latitude of an authalic q by Newton steps (at most 25, done at 1e-7): 0, or 1 without
// convergence (phi then 0).
int LatitudeFromQ(double e, double q, double& phi);
// The latitude of a conformal t (at most 16 steps, done at 1e-10): 0, or 2 without convergence.
int LatitudeFromTs(double e, double ts, double& phi);

// The meridian distance on the unit ellipsoid of eccentricity squared es, by its four-term series.
struct MeridianSeries {
  double e0 = 1, e1 = 0, e2 = 0, e3 = 0;
  MeridianSeries() = default;
  explicit MeridianSeries(double es);
  double Distance(double phi) const;
  // The latitude of a meridian distance (at most 15 steps, done at 1e-10): 0, or 3 without
  // convergence (phi then 0).
  int Latitude(double ml, double& phi) const;
};

class MapProject {
 public:
  virtual ~MapProject() = default;

  virtual std::string GetName() const = 0;
  // Stores the centre and the axes and computes the constants; 0, or -1 when the projection
  // cannot be set up from these values (the constants then stay as they were).
  virtual int Init(double centreLatitude, double centreLongitude, double falseEasting, double falseNorthing,
                   double semiMajor, double semiMinor, double parallel1, double parallel2);
  virtual int Inverse(double x, double y, double& latitude, double& longitude) const = 0;
  virtual int Forward(double latitude, double longitude, double& x, double& y) const = 0;
  // The same rectangle for every projection: -1, 0.5, 1, -0.5.
  virtual void GetBounds(double& left, double& top, double& right, double& bottom) const;
  virtual std::string GetDescription() const { return {}; }

  double CentreLatitude() const { return centreLatitude_; }
  double CentreLongitude() const { return centreLongitude_; }

 protected:
  // The centre with the sine and cosine of its latitude.
  void StoreCentre(double latitude, double longitude);
  // The false origin and the axes with the eccentricity they give.
  void StoreShape(double falseEasting, double falseNorthing, double semiMajor, double semiMinor);
  // The longitude centre + delta through AdjustLongitude, and 1 when centre + delta lies beyond
  // a half-turn from the centre or is not a number.
  int RangeTest(double lambda, double& longitude) const;

  double centreLongitude_ = 0;
  double centreLatitude_ = 0;
  double falseEasting_ = 0;
  double falseNorthing_ = 0;
  double sinCentre_ = 0;  // Equirectangular: unused
  double cosCentre_ = 1;  // Equirectangular: the cosine of its latitude of true scale
  double a_ = 1;
  double b_ = 1;
  // The projection constants. A new projection is a sphere with a cone constant of 0, so a conic
  // whose first setting fails maps nothing.
  double C_ = 0;
  double es_ = 0;
  double e_ = 0;
  MeridianSeries ml_;
  double rh_ = 0;
  double ns_ = 0;
  double g_ = 0;
  double ml0_ = 0;
};

// The projections of the map projection window in the order of its list, with their type ids.
struct ProjectionEntry {
  const char* name;
  int typeId;
};
const std::array<ProjectionEntry, 18>& ProjectionList();

// The projection of a type id (1 to 8, 11 to 15, 17, 19, 20, 21); any other id makes an
// Orthographic one. It still needs an Init.
std::unique_ptr<MapProject> MakeProjection(int typeId);

}  // namespace MapProjections
