// The triangulation against CGAL's Delaunay triangulation on the same points: random,
// nearly and exactly co-circular, repeated and collinear input. Both must give the same
// triangulation up to the choice among co-circular points, and every triangle's circumcircle
// must hold no point, decided by CGAL's exact predicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cgal_reference.h"
#include "mesh/delaunay.h"
#include "mesh/exact_predicates.h"

namespace {

using Tesselation::TessPoint;
using Tesselation::TessTriangle;
using Vertex = std::pair<double, double>;
using Triangle = std::array<Vertex, 3>;  // counter-clockwise
using Edge = std::pair<Vertex, Vertex>;  // the smaller vertex first

struct Input {
  std::string name;
  std::vector<double> x, y;
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
};

Input Random(const std::string& name, int n, uint64_t seed, double x0, double y0, double w, double h) {
  Input in{name, {}, {}};
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> ux(x0, x0 + w), uy(y0, y0 + h);
  for (int i = 0; i < n; ++i) in.Add(ux(random), uy(random));
  return in;
}

// The integer points of the circle of radius 5525 (180 of them, exactly co-circular), scaled by
// 2^-10 so that they stay exact.
Input LatticeCircle(const std::string& name, bool withCentre) {
  Input in{name, {}, {}};
  const long long r = 5525;
  for (long long a = -r; a <= r; ++a) {
    const long long b2 = r * r - a * a;
    const long long b = std::llround(std::sqrt(static_cast<double>(b2)));
    if (b * b != b2) continue;
    in.Add(std::ldexp(double(a), -10), std::ldexp(double(b), -10));
    if (b != 0) in.Add(std::ldexp(double(a), -10), std::ldexp(double(-b), -10));
  }
  if (withCentre) in.Add(0.0, 0.0);
  return in;
}

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  inputs.push_back(Random("random-1000", 1000, 1, 10.0, 45.0, 0.5, 0.25));
  inputs.push_back(Random("random-30000", 30000, 2, -180.0, -90.0, 360.0, 180.0));
  inputs.push_back(Random("random-thin-strip", 3000, 3, 0.0, 0.0, 100.0, 1e-6));
  // Rounding at its worst: tiny spans far from the origin.
  inputs.push_back(Random("random-far-from-origin", 3000, 4, 1e6, -1e6, 1e-7, 1e-7));
  {
    Input in{"grid-40x40", {}, {}};
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 40; ++j) in.Add(5.0 + 0.25 * i, -3.0 + 0.25 * j);
    inputs.push_back(in);
  }
  {
    // Nearly co-circular: a circle's points rounded to doubles, and points just inside it.
    Input in{"near-circle", {}, {}};
    for (int k = 0; k < 720; ++k) in.Add(10.0 + std::cos(k * M_PI / 360), 45.0 + std::sin(k * M_PI / 360));
    for (int k = 0; k < 100; ++k) in.Add(10.0 + 0.999999 * std::cos(k * 0.37), 45.0 + 0.999999 * std::sin(k * 0.37));
    inputs.push_back(in);
  }
  inputs.push_back(LatticeCircle("lattice-circle", false));
  inputs.push_back(LatticeCircle("lattice-circle-and-centre", true));
  {
    // A square's corners: all four on one circle.
    Input in{"square-corners", {}, {}};
    for (double v : {0.0, 1.0})
      for (double w : {0.0, 1.0}) in.Add(v, w);
    inputs.push_back(in);
  }
  {
    Input in = Random("duplicates", 600, 5, 0.0, 0.0, 1.0, 1.0);
    for (int k = 0; k < 600; k += 3) in.Add(in.x[k], in.y[k]);
    for (int k = 0; k < 600; k += 7) in.Add(in.x[k], in.y[k]);
    in.name = "duplicates";
    inputs.push_back(in);
  }
  {
    Input in{"grid-twice-over", {}, {}};
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j) in.Add(i * 0.5, j * 0.5);
    inputs.push_back(in);
  }
  {
    Input in{"one-point-many-times", {}, {}};
    for (int k = 0; k < 20; ++k) in.Add(3.0, 4.0);
    inputs.push_back(in);
  }
  {
    Input in{"collinear", {}, {}};
    for (int k = 0; k < 50; ++k) in.Add(1.0 + 0.1 * k, 2.0 + 0.3 * k);
    inputs.push_back(in);
  }
  {
    Input in{"collinear-and-one-beside", {}, {}};
    for (int k = 0; k < 50; ++k) in.Add(0.5 * k, 0.0);
    in.Add(7.3, 0.01);
    inputs.push_back(in);
  }
  {
    // Collinear points on every side of the hull, and inside.
    Input in = Random("collinear-hull", 400, 6, 0.0, 0.0, 8.0, 8.0);
    for (int k = 0; k <= 8; ++k) {
      in.Add(k, 0.0), in.Add(k, 8.0), in.Add(0.0, k), in.Add(8.0, k), in.Add(k, k);
    }
    inputs.push_back(in);
  }
  return inputs;
}

Triangle CounterClockwise(Vertex a, Vertex b, Vertex c) {
  // The rotation that starts at the smallest vertex, for comparing triangle sets.
  Triangle t{a, b, c};
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

Edge MakeEdge(Vertex a, Vertex b) { return a < b ? Edge{a, b} : Edge{b, a}; }

// The edges that any Delaunay triangulation of the points has: the hull's, and those whose two
// triangles are not co-circular (which no choice among co-circular points could flip).
std::set<Edge> FixedEdges(const std::vector<Triangle>& triangles) {
  std::map<Edge, std::vector<Vertex>> opposite;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) opposite[MakeEdge(t[k], t[(k + 1) % 3])].push_back(t[(k + 2) % 3]);
  std::set<Edge> fixed;
  for (const auto& [edge, across] : opposite) {
    if (across.size() == 1) {
      fixed.insert(edge);
      continue;
    }
    // Orient (first, second, across[0]) counter-clockwise, then ask about across[1].
    Vertex a = edge.first, b = edge.second;
    const Vertex c = across[0], d = across[1];
    if (cgal_reference::Orientation(a.first, a.second, b.first, b.second, c.first, c.second) < 0) std::swap(a, b);
    if (cgal_reference::SideOfOrientedCircle(a.first, a.second, b.first, b.second, c.first, c.second, d.first,
                                             d.second) != 0)
      fixed.insert(edge);
  }
  return fixed;
}

// The points no circumcircle may hold, sorted by x for range queries.
void ExpectEmptyCircles(const std::vector<Triangle>& triangles, std::vector<Vertex> points, const std::string& name) {
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  int failures = 0;
  for (const Triangle& t : triangles) {
    const auto [ax, ay] = t[0];
    const auto [bx, by] = t[1];
    const auto [cx, cy] = t[2];
    // A generous box around the (rounded) circle; the exact test decides inside it.
    const double d = 2 * ((ax - cx) * (by - cy) - (ay - cy) * (bx - cx));
    const double a2 = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
    const double b2 = (bx - cx) * (bx - cx) + (by - cy) * (by - cy);
    const double ux = cx + (a2 * (by - cy) - b2 * (ay - cy)) / d;
    const double uy = cy + (b2 * (ax - cx) - a2 * (bx - cx)) / d;
    const double r = std::hypot(ax - ux, ay - uy);
    const double margin = 1e-6 * (r + std::fabs(ux) + std::fabs(uy)) + 1e-300;
    double low = ux - r - margin, high = ux + r + margin;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(uy)) low = -INFINITY, high = INFINITY;
    auto from = std::lower_bound(points.begin(), points.end(), Vertex{low, -INFINITY});
    for (auto p = from; p != points.end() && p->first <= high; ++p) {
      if (std::isfinite(uy) && std::fabs(p->second - uy) > r + margin) continue;
      if (cgal_reference::SideOfOrientedCircle(ax, ay, bx, by, cx, cy, p->first, p->second) > 0 && failures++ < 5)
        ADD_FAILURE() << name << ": a circumcircle holds (" << p->first << ", " << p->second << ")";
    }
  }
  EXPECT_EQ(failures, 0) << name;
}

TEST(DelaunayAgainstCgal, SameTriangulationUpToCoCircularTies) {
  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.name);
    std::vector<TessPoint> points(in.x.size());
    for (size_t i = 0; i < points.size(); ++i) points[i].x = in.x[i], points[i].y = in.y[i];
    std::vector<TessTriangle> ours;
    ASSERT_EQ(Tesselation::TriangulateDelaunay(points, ours), Tesselation::kTriangulateOk);

    std::vector<Triangle> mine, theirs;
    std::set<std::array<int, 3>> seen;
    for (const TessTriangle& t : ours) {
      for (int v : {t.a, t.b, t.c}) ASSERT_TRUE(v >= 0 && v < static_cast<int>(points.size()));
      const Vertex a{points[t.a].x, points[t.a].y}, b{points[t.b].x, points[t.b].y}, c{points[t.c].x, points[t.c].y};
      // Clockwise and never flat.
      ASSERT_LT(cgal_reference::Orientation(a.first, a.second, b.first, b.second, c.first, c.second), 0);
      mine.push_back(CounterClockwise(a, c, b));
    }
    for (const std::array<int, 3>& t : cgal_reference::Triangulate(in.x, in.y))
      theirs.push_back(CounterClockwise({in.x[t[0]], in.y[t[0]]}, {in.x[t[1]], in.y[t[1]]}, {in.x[t[2]], in.y[t[2]]}));

    ASSERT_EQ(mine.size(), theirs.size());
    // Each triangle once, each directed edge once: a proper triangulation.
    std::set<Triangle> mineSet(mine.begin(), mine.end());
    EXPECT_EQ(mineSet.size(), mine.size());
    std::set<std::pair<Vertex, Vertex>> directed;
    for (const Triangle& t : mine)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(directed.insert({t[k], t[(k + 1) % 3]}).second);

    EXPECT_EQ(FixedEdges(mine), FixedEdges(theirs));
    std::vector<Vertex> all;
    for (size_t i = 0; i < in.x.size(); ++i) all.push_back({in.x[i], in.y[i]});
    ExpectEmptyCircles(mine, all, in.name);
  }
}

// Without four co-circular points the Delaunay triangulation is unique: the sets are equal.
TEST(DelaunayAgainstCgal, RandomPointsGiveTheVeryTrianglesOfCgal) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    const Input in = Random("random", 5000, seed, 0.0, 0.0, 1.0, 1.0);
    std::vector<TessPoint> points(in.x.size());
    for (size_t i = 0; i < points.size(); ++i) points[i].x = in.x[i], points[i].y = in.y[i];
    std::vector<TessTriangle> ours;
    Tesselation::TriangulateDelaunay(points, ours);
    std::set<Triangle> mine, theirs;
    for (const TessTriangle& t : ours)
      mine.insert(CounterClockwise({points[t.a].x, points[t.a].y}, {points[t.c].x, points[t.c].y},
                                   {points[t.b].x, points[t.b].y}));
    for (const std::array<int, 3>& t : cgal_reference::Triangulate(in.x, in.y))
      theirs.insert(CounterClockwise({in.x[t[0]], in.y[t[0]]}, {in.x[t[1]], in.y[t[1]]}, {in.x[t[2]], in.y[t[2]]}));
    EXPECT_EQ(mine, theirs) << "seed " << seed;
  }
}

// The predicates against CGAL's on near-degenerate points: a few units in the last place from
// collinear and from co-circular.
TEST(DelaunayAgainstCgal, PredicatesAgreeWithCgalNearDegeneracy) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> ulps(-4, 4);
  auto nudge = [&](double v) {
    for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1) v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
    return v;
  };
  int disagreements = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // On the line y = 0.1 x + 0.3 and on the circle of radius 0.7 about (0.2, 0.1), nudged.
    const double t[4] = {0.13 * trial, 0.37 + 0.01 * trial, 1.9 - 0.003 * trial, 0.77 * trial};
    double lx[3], ly[3], cx[4], cy[4];
    for (int k = 0; k < 3; ++k) lx[k] = nudge(t[k]), ly[k] = nudge(0.1 * t[k] + 0.3);
    for (int k = 0; k < 4; ++k) cx[k] = nudge(0.2 + 0.7 * std::cos(t[k])), cy[k] = nudge(0.1 + 0.7 * std::sin(t[k]));
    const double o = Tesselation::Orient2D(lx[0], ly[0], lx[1], ly[1], lx[2], ly[2]);
    const int os = o > 0 ? 1 : (o < 0 ? -1 : 0);
    if (os != cgal_reference::Orientation(lx[0], ly[0], lx[1], ly[1], lx[2], ly[2])) ++disagreements;
    const double ic = Tesselation::InCircle(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3]);
    const int is = ic > 0 ? 1 : (ic < 0 ? -1 : 0);
    if (is != cgal_reference::SideOfOrientedCircle(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3]))
      ++disagreements;
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
