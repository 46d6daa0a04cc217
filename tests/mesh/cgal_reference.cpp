/*
 * Runs triangulations and geometric predicates through CGAL and returns plain integers and arrays.
 * Triangulate tags each point with its input index to name the corners, while TriangulateCount
 * leaves the tags out and returns just a number. Both predicates pass through Sign, which reduces
 * the result to 1, 0 or -1.
 */
#include "cgal_reference.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <utility>

namespace cgal_reference {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using Data = CGAL::Triangulation_data_structure_2<VertexBase>;
using IndexedDelaunay = CGAL::Delaunay_triangulation_2<Kernel, Data>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;

int Sign(CGAL::Sign s) { return s == CGAL::POSITIVE ? 1 : (s == CGAL::NEGATIVE ? -1 : 0); }

}  // namespace

std::vector<std::array<int, 3>> Triangulate(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<std::pair<Point, int>> points;
  for (size_t i = 0; i < x.size(); ++i) points.emplace_back(Point(x[i], y[i]), static_cast<int>(i));
  IndexedDelaunay dt;
  // Range insertion reorders the points, so only the attached index leads back to the input. Equal
  // points share one vertex and one index.
  dt.insert(points.begin(), points.end());
  std::vector<std::array<int, 3>> triangles;
  // Finite faces leave out those touching CGAL's infinite vertex; collinear input yields none.
  for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
    triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
  return triangles;
}

std::size_t TriangulateCount(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<Point> points;
  points.reserve(x.size());
  for (size_t i = 0; i < x.size(); ++i) points.emplace_back(x[i], y[i]);
  Delaunay dt;
  dt.insert(points.begin(), points.end());
  return dt.number_of_faces();
}

// 1 is a left turn: (0,0), (1,0), (0,1) gives 1, and swapping two points gives -1.
int Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  return Sign(CGAL::orientation(Point(ax, ay), Point(bx, by), Point(cx, cy)));
}

// For counterclockwise a, b, c, 1 means d is inside the circle; clockwise order flips the sign.
int SideOfOrientedCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  return Sign(CGAL::side_of_oriented_circle(Point(ax, ay), Point(bx, by), Point(cx, cy), Point(dx, dy)));
}

}  // namespace cgal_reference
