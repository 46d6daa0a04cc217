#include "texture/geoid.h"

void CGeoid::SetDefaults() {
  semiMajor_ = 6378137.0;
  inverseFlattening_ = 298.257223563;
  originLatitude_ = 0.0;
  originLongitude_ = 0.0;
}

void CGeoid::SetEllipsoid(double semiMajorMetres, double inverseFlattening) {
  semiMajor_ = semiMajorMetres;
  inverseFlattening_ = inverseFlattening;
}

void CGeoid::SetOrigin(double latitudeDegrees, double longitudeDegrees) {
  originLatitude_ = latitudeDegrees;
  originLongitude_ = longitudeDegrees;
}
