// The points of a tesselation and their Delaunay triangulation in the horizontal plane.
//
// A TessPoint is a sketched 3-D point: x the longitude and y the latitude in degrees, z a height
// in the surface's units, with the stroke it was drawn in. The triangulation looks only at x and
// y. Triangles are triples of indices into the point list (0-based), their corners in clockwise
// order with x to the east and y to the north.
//
// The triangulation is the incremental Bowyer-Watson construction: each point in turn removes the
// triangles whose circumcircles hold it and joins the boundary of the hole to itself. Two choices
// keep it exact and fast on any input. The hull is closed by "ghost" triangles that share one
// vertex at infinity (a super-triangle with its corners infinitely far away), so the result is
// the Delaunay triangulation of the points themselves however thin the hull's triangles are; and
// every decision goes through the exact predicates of exact_predicates.h. The points are inserted
// in a biased randomised order (rounds of doubling size, each round along a Hilbert curve), and
// each is located by walking from the triangles made for the previous one, so the work grows as
// n log n on any input (the plain sweep in x order is quadratic).
//
// Degenerate input: repeated (x, y) positions take part once (the copy inserted first; the others
// appear in no triangle); fewer than three points, or points all on one line, give no triangles;
// points with four or more on one circle give one of the valid triangulations of that circle's
// polygon, the same on every run. Points with a coordinate that is not finite or larger than
// kExactCoordinateLimit (1e60) cannot be placed exactly and appear in no triangle; coordinates
// smaller than kExactCoordinateFloor (about 1e-59) are placed at 0.
#pragma once

#include <vector>

namespace Tesselation {

struct TessPoint {
  double x = 0.0;  // longitude, degrees
  double y = 0.0;  // latitude, degrees
  double z = 0.0;  // height, the surface's units
  int stroke = 0;  // the stroke's id; 0 for none
  int order = 0;   // position within the stroke, from 1
  // 0 in stored points; copies made for drawing or bookkeeping carry a list position here.
  int workIndex = 0;
  // 0 in new points; the 3-D preview stores each point's normalised height here.
  float textureCoordinate = 0.0f;
};

struct TessTriangle {
  int a = 0;
  int b = 0;
  int c = 0;
};

// Result codes of the triangulation.
inline constexpr int kTriangulateOk = 0;
inline constexpr int kTriangulateNoMemory = 1;

// -1, 0 or 1 as p's x is below, equal to or above q's; a not-a-number x sorts after every number.
int CompareTessX(const TessPoint& p, const TessPoint& q);

// Whether (xp, yp) lies inside or on the circle through the three corners, decided exactly. The
// circle's centre and radius are given back as well (rounded). Three corners on one line have no
// circle: the answer is false, and the centre is (0, 0) with radius -1.
bool CircumCircleContains(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                          double& xc, double& yc, double& r);

// The Delaunay triangulation of the first `count` points into `triangles` (replacing what it
// held). The points need not be in any order, although the model keeps them sorted by x. The
// triangles come in a fixed order for a given input. kTriangulateOk, or kTriangulateNoMemory with
// `triangles` emptied.
int TriangulateSortedPoints(const TessPoint* points, int count, std::vector<TessTriangle>& triangles);

// Sorts the points by x ascending (points of equal x keep their order: CompareTessX with a stable
// sort), then triangulates them. Fewer than three points give no triangles. The code of
// TriangulateSortedPoints.
int TriangulateDelaunay(std::vector<TessPoint>& points, std::vector<TessTriangle>& triangles);

}  // namespace Tesselation
