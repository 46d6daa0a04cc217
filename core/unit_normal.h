// The unit vector of a surface normal, shared by the surface's own normal and the lighting.
#pragma once

#include <cmath>

namespace core {

// The unit vector of (x, y, z), its length returned. A zero-length vector (a flat sample with no
// vertical scale) gives the normal of flat ground, straight up, instead of 0 / 0.
inline float UnitNormal(float x, float y, float z, float n[3]) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len == 0.0f) {
    n[0] = n[1] = 0.0f;
    n[2] = 1.0f;
    return len;
  }
  n[0] = x / len;
  n[1] = y / len;
  n[2] = z / len;
  return len;
}

}  // namespace core
