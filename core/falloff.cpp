/*
 * Shapes a ramp parameter and measures signed point-to-line distances.
 */
#include "core/falloff.h"

#include <cmath>
#include <numbers>

float ApplyFalloff(float t, int mode) {
  if (mode == static_cast<int>(FalloffMode::Cosine))
    return static_cast<float>((1.0 - std::cos(std::numbers::pi * static_cast<double>(t))) / 2.0);
  return t;
}

float SignedDistanceToLine(float px, float py, float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (std::fabs(dx) < 1e-10f && std::fabs(dy) < 1e-10f) return 0.0f;
  // Line (0, 0) to (0, 2), point (3, 1): (0 + 3 * 2) / 2 = 3, to the right.
  return ((y1 - py) * dx - (x1 - px) * dy) / std::sqrt(dx * dx + dy * dy);
}
