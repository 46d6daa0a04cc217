// The earth model: a reference ellipsoid, chosen from nine named models or given by the user, a
// local tangent-plane frame (east, north, up) at an origin point, and a coarse table of geoid
// heights.
//
// The document owns one for its lifetime; the line-of-sight computation puts its origin at the
// observer and measures the samples in its frame, Fit Geoid at the reference point. Angles are
// radians, lengths metres. Earth-centred coordinates have X towards latitude 0, longitude 0, Y
// towards longitude 90 degrees east and Z towards the north pole. Nothing of it is saved with the
// surface.
#pragma once

#include <string>

class CGeoid {
 public:
  static constexpr int kModels = 10;
  static constexpr int kUserModel = 9;
  static constexpr int kWgs84 = 8;

  CGeoid() { SetDefaults(); }
  virtual ~CGeoid() = default;

  // WGS-84, with the origin at 35.69939 degrees north, 117.6260236 degrees west, 659.1 metres
  // above the geoid there.
  void SetDefaults();

  // The axes of a model of the table (any other number: GRS-80's) and e^2 = 1 - (b/a)^2,
  // e'^2 = (a/b)^2 - 1. 0.
  static int GetModelAxes(int model, double& a, double& b, double& e2, double& ep2);
  // The model's name as the model lists show it; "Unknown: N" for a number outside them.
  static std::string GetModelName(int model);

  // -1 for a number above 9 (nothing changes). The user model (9) has axes 0 until
  // SetUserAxes and keeps the eccentricities in force; the others take their axes and
  // eccentricities. Then the local frame is rebuilt; 0.
  int SetModel(int model);
  // The user model with these axes. The eccentricities follow from the axes where both are
  // positive, so the four numbers never disagree; with an axis of 0 (or below) no ellipsoid
  // follows from them and the two given are kept.
  void SetUserAxes(double a, double b, double e2, double ep2);
  void SetOrigin(double latitude, double longitude, double height);
  // The rotation rows at the origin and the origin's earth-centred position.
  void UpdateLocalFrame();

  void GeodeticToECEF(double latitude, double longitude, double height, double& x, double& y, double& z) const;
  // East, north and up of an earth-centred point, from the origin.
  void ECEFToLocal(double x, double y, double z, double& east, double& north, double& up) const;

  // The geoid's height above the ellipsoid (metres), bilinear on the 10-degree table. 0 for a
  // latitude or longitude that is not a finite number.
  static double GeoidHeight(double latitude, double longitude);

  int Model() const { return model_; }
  double SemiMajorAxis() const { return a_; }
  double SemiMinorAxis() const { return b_; }
  double FirstEccentricitySquared() const { return e2_; }
  double SecondEccentricitySquared() const { return ep2_; }
  double OriginLatitude() const { return lat0_; }
  double OriginLongitude() const { return lon0_; }
  double OriginHeight() const { return h0_; }

 private:
  int model_ = kWgs84;
  double a_ = 0, b_ = 0;
  double ep2_ = 0;  // (a/b)^2 - 1
  double e2_ = 0;   // 1 - (b/a)^2
  double rotation_[3][3] = {};  // rows east, north, up
  double x0_ = 0, y0_ = 0, z0_ = 0;
  double lat0_ = 0, lon0_ = 0, h0_ = 0;
};
