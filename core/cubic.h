// Cubic interpolation kernels shared by the surface sampler, the colour lists and the
// geo-referenced raster.
//
// A CubicBasis is a scale and a 4 x 4 matrix stored row by row: row 0 holds the coefficients of
// t^3, row 1 of t^2, row 2 of t, row 3 the constant; column j weighs control point j. The curve
// segment runs between p1 (t = 0) and p2 (t = 1).
#pragma once

#include <cstdint>

struct CubicBasis {
  double scale;
  double m[4][4];
};

// Catmull-Rom: interpolates, passing through p1 at t = 0 and p2 at t = 1.
extern const CubicBasis CatmullRomBasis;
// The uniform cubic B-spline: approximates, smoother than Catmull-Rom.
extern const CubicBasis BSplineBasis;
// The uniform Beta-spline (Barsky), shared by every surface; all zero until SetBetaSplineBasis.
// The last bias and tension set win.
extern CubicBasis BetaSplineBasis;

// Rebuilds BetaSplineBasis. Bias 1 and tension 0 give the uniform cubic B-spline. Not range-checked.
void SetBetaSplineBasis(double bias, double tension);

// scale * ((((r0.p) t + r1.p) t + r2.p) t + r3.p), rk.p the dot product of row k with p.
double EvalCubicBasis(const CubicBasis& basis, double t, const double p[4]);

// Catmull-Rom in single precision, in the expanded form used by the colour ramps.
float CatmullRom(float t, const float p[4]);

// Catmull-Rom of four colours 0x00BBGGRR channel by channel; each channel truncated toward zero
// and clamped to 0..255; the top byte of the result is 0.
uint32_t InterpolateColorCatmullRom(double t, const uint32_t c[4]);
