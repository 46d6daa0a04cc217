// CGAL's Delaunay triangulation and exact predicates, as the independent reference the
// triangulation tests and benchmark measure against. Built only where CGAL is installed; this
// header names no CGAL type, so its users compile without CGAL's flags.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace cgal_reference {

// The finite triangles of CGAL's Delaunay_triangulation_2 (exact predicates) of the points
// (x[i], y[i]), as indices into them, counter-clockwise. Repeated positions take part once.
std::vector<std::array<int, 3>> Triangulate(const std::vector<double>& x, const std::vector<double>& y);

// The number of finite faces of that triangulation, built from a range of points (CGAL's own
// spatial sort included): what the benchmark times.
std::size_t TriangulateCount(const std::vector<double>& x, const std::vector<double>& y);

// Exact signs: +1 when a, b, c turn counter-clockwise; for a, b, c counter-clockwise +1 when d lies
// inside their circle. 0 on the line or the circle.
int Orientation(double ax, double ay, double bx, double by, double cx, double cy);
int SideOfOrientedCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

}  // namespace cgal_reference
