// Exact orientation and in-circle tests for points in the plane.
//
// Both tests first evaluate their determinant in double precision and accept its sign when it
// is larger than a bound on the rounding error of that evaluation (the error bounds of
// Shewchuk's adaptive predicates); only the rare near-degenerate case is evaluated again exactly,
// in floating-point expansion arithmetic. The sign is therefore always the sign of the exact
// determinant of the given doubles: collinear and co-circular inputs give exactly 0, and the
// triangulation built on these tests never sees two answers that contradict each other.
//
// Exactness holds while no intermediate product overflows or underflows: for coordinates that are
// 0 or lie from kExactCoordinateFloor to kExactCoordinateLimit in magnitude (each is then a
// multiple of 2^-248, and every product of four differences a multiple of 2^-992, which doubles
// hold). Infinite or not-a-number coordinates give meaningless signs.
#pragma once

#include <cmath>

namespace Tesselation {

// Coordinates larger than this (in magnitude) may overflow the in-circle test.
inline constexpr double kExactCoordinateLimit = 1e60;
// Nonzero coordinates smaller than this (2^-196, about 1e-59) may underflow it.
inline constexpr double kExactCoordinateFloor = 0x1p-196;

namespace predicates_detail {
// 2^-53, the unit round-off of double precision.
inline constexpr double kEpsilon = 1.1102230246251565e-16;
inline constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
inline constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

double Orient2DExact(double ax, double ay, double bx, double by, double cx, double cy);
double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
}  // namespace predicates_detail

// Positive when a, b, c turn counter-clockwise (c lies left of the line from a to b, y up),
// negative when clockwise, 0 when collinear. The magnitude is only an approximation of twice the
// triangle's signed area.
inline double Orient2D(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = predicates_detail::kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return predicates_detail::Orient2DExact(ax, ay, bx, by, cx, cy);
}

// For a, b, c counter-clockwise: positive when d lies strictly inside their circumcircle,
// negative when strictly outside, 0 on it. The sign flips for a clockwise a, b, c; collinear
// a, b, c give the orientation of d against that line, times the line's direction.
inline double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const double adx = ax - dx, ady = ay - dy;
  const double bdx = bx - dx, bdy = by - dy;
  const double cdx = cx - dx, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = predicates_detail::kInCircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return predicates_detail::InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

}  // namespace Tesselation
