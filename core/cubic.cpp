/*
 * Evaluates cubic segments over four control points, from a basis matrix or an expanded
 * Catmull-Rom formula, and blends packed colours with them. Two bases are constant; the
 * Beta-spline one is a shared global that SetBetaSplineBasis rewrites, so it must run before that
 * basis is used.
 */
#include "core/cubic.h"

const CubicBasis CatmullRomBasis = {0.5,
                                    {{-1, 3, -3, 1}, {2, -5, 4, -1}, {-1, 0, 1, 0}, {0, 2, 0, 0}}};

const CubicBasis BSplineBasis = {1.0 / 6.0,
                                 {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 0, 3, 0}, {1, 4, 1, 0}}};

CubicBasis BetaSplineBasis = {0.0, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};

void SetBetaSplineBasis(double bias, double tension) {
  const double b1 = bias, b2 = tension;
  const double c = b1 * b1;
  const double d = b1 * b1 * b1;
  CubicBasis& B = BetaSplineBasis;
  // With bias 1 and tension 0 the divisor is 12 and the last row 2, 8, 2, 0, which gives the
  // B-spline weights 1/6, 4/6, 1/6.
  B.scale = 1.0 / (2 * d + 4 * c + 4 * b1 + b2 + 2);
  const double rows[4][4] = {
      {-2 * d, 2 * (d + b2 + c + b1), -2 * (c + b2 + b1 + 1), 2},
      {6 * d, -3 * (2 * d + b2 + 2 * c), 3 * (2 * c + b2), 0},
      {-6 * d, 6 * (d - b1), 6 * b1, 0},
      {2 * d, 4 * (c + b1) + b2, 2, 0},
  };
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) B.m[k][j] = rows[k][j];
}

double EvalCubicBasis(const CubicBasis& basis, double t, const double p[4]) {
  double r[4];
  for (int k = 0; k < 4; ++k)
    r[k] = basis.m[k][0] * p[0] + basis.m[k][1] * p[1] + basis.m[k][2] * p[2] + basis.m[k][3] * p[3];
  // At t = 0 only r[3] is left: for Catmull-Rom 0.5 * 2 * p[1], exactly p1.
  return basis.scale * (((r[0] * t + r[1]) * t + r[2]) * t + r[3]);
}

float CatmullRom(float t, const float p[4]) {
  return p[1] + t * (0.5f * (p[2] - p[0]) +
                     t * ((p[0] - 2.5f * p[1] + 2.0f * p[2] - 0.5f * p[3]) +
                          t * (1.5f * p[1] - 0.5f * p[0] - 1.5f * p[2] + 0.5f * p[3])));
}

uint32_t InterpolateColorCatmullRom(double t, const uint32_t c[4]) {
  uint32_t out = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const int shift = channel * 8;
    const double p[4] = {double((c[0] >> shift) & 0xFF), double((c[1] >> shift) & 0xFF),
                         double((c[2] >> shift) & 0xFF), double((c[3] >> shift) & 0xFF)};
    const double v = EvalCubicBasis(CatmullRomBasis, t, p);
    // Clamp before converting: an overshoot (or a NaN t) must not reach the integer conversion.
    int byte = 0;
    // Channel values 0, 255, 255, 0 at t = 0.5 give 286.875, stored as 255. NaN fails both tests
    // and leaves 0.
    if (v >= 255.0) byte = 255;
    else if (v > 0.0) byte = static_cast<int>(v);
    out |= static_cast<uint32_t>(byte) << shift;
  }
  return out;
}
