// The earth model: a reference ellipsoid and a local origin on it.
//
// The document owns one for its lifetime. Angles are kept in radians inside the model; the
// origin is given in degrees. The default is the WGS-84 ellipsoid with its origin at latitude 0,
// longitude 0.
#pragma once

class CGeoid {
 public:
  CGeoid() { SetDefaults(); }
  // The WGS-84 ellipsoid and the default origin.
  void SetDefaults();

  double SemiMajorAxis() const { return semiMajor_; }     // metres
  double InverseFlattening() const { return inverseFlattening_; }
  double OriginLatitude() const { return originLatitude_; }  // degrees
  double OriginLongitude() const { return originLongitude_; }
  void SetEllipsoid(double semiMajorMetres, double inverseFlattening);
  void SetOrigin(double latitudeDegrees, double longitudeDegrees);

 private:
  double semiMajor_ = 0;
  double inverseFlattening_ = 0;
  double originLatitude_ = 0;
  double originLongitude_ = 0;
};
