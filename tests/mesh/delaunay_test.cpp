// The triangulation and its predicates checked with exact integer arithmetic: the signs of the
// predicates near degeneracy, and on integer points (with repeats and co-circular quadruples)
// a proper triangulation of the hull whose circumcircles hold no point. The comparison with CGAL
// is in delaunay_cgal_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "mesh/delaunay.h"
#include "mesh/exact_predicates.h"

namespace {

using Tesselation::TessPoint;
using Tesselation::TessTriangle;
using Int = __int128;

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
int Sign(Int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

Int OrientExact(Int ax, Int ay, Int bx, Int by, Int cx, Int cy) { return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx); }

Int InCircleExact(Int ax, Int ay, Int bx, Int by, Int cx, Int cy, Int dx, Int dy) {
  const Int adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
  return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// Points a few units in the last place from the line y = x, against two far points on it: the
// rounded differences make the plain determinant's sign wrong for many of them. Every double here
// is an integer times 2^-53, so the exact sign fits 128 bits.
TEST(ExactPredicates, OrientationIsExactNextToALine) {
  const double u = std::ldexp(1.0, -53);
  auto n = [](double v) { return static_cast<Int>(std::ldexp(v, 53)); };
  int plainWrong = 0, degenerate = 0;
  for (const auto& [bx, by, cx, cy] : std::vector<std::array<double, 4>>{{12, 12, 24, 24}, {24, 24, 12, 12},
                                                                           {18, 18, 0.75, 0.75}}) {
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 200; ++j) {
        const double ax = 0.5 + i * u, ay = 0.5 + j * u;
        const int expected = Sign(OrientExact(n(ax), n(ay), n(bx), n(by), n(cx), n(cy)));
        degenerate += expected == 0;
        plainWrong += Sign((ax - cx) * (by - cy) - (ay - cy) * (bx - cx)) != expected;
        ASSERT_EQ(Sign(Tesselation::Orient2D(ax, ay, bx, by, cx, cy)), expected) << i << " " << j;
      }
    }
  }
  EXPECT_GT(plainWrong, 1000);  // the case is a hard one
  EXPECT_GT(degenerate, 100);
}

// Points of the lattice circle of radius 5525 scaled by 2^12 about (2^24, 2^24): exactly
// co-circular, large enough that the products round, and nudged by one unit.
TEST(ExactPredicates, InCircleIsExactOnAndNextToACircle) {
  std::vector<std::pair<long long, long long>> circle;
  const long long r = 5525;
  for (long long a = -r; a <= r; ++a) {
    const long long b2 = r * r - a * a;
    const long long b = std::llround(std::sqrt(static_cast<double>(b2)));
    if (b * b == b2) circle.push_back({a, b}), circle.push_back({a, -b});
  }
  std::mt19937_64 random(5);
  std::uniform_int_distribution<size_t> pick(0, circle.size() - 1);
  std::uniform_int_distribution<int> nudge(-1, 1);
  const long long centre = 1LL << 24;
  int onCircle = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // Three corners on the circle, the fourth on it or one unit beside it.
    long long x[4], y[4];
    for (int k = 0; k < 4; ++k) {
      const auto [a, b] = circle[pick(random)];
      x[k] = centre + (a << 12), y[k] = centre + (b << 12);
    }
    x[3] += nudge(random), y[3] += nudge(random);
    const int expected = Sign(InCircleExact(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]));
    onCircle += expected == 0;
    const double got = Tesselation::InCircle(double(x[0]), double(y[0]), double(x[1]), double(y[1]), double(x[2]),
                                             double(y[2]), double(x[3]), double(y[3]));
    ASSERT_EQ(Sign(got), expected) << trial;
  }
  EXPECT_GT(onCircle, 1000);
}

TEST(ExactPredicates, CircumCircleContainsIsClosedAndKnowsCollinearCorners) {
  double xc, yc, r;
  // The right triangle (0,0) (2,0) (0,2): centre (1,1), radius sqrt 2; (2,2) lies on the circle.
  EXPECT_TRUE(Tesselation::CircumCircleContains(2, 2, 0, 0, 2, 0, 0, 2, xc, yc, r));
  EXPECT_DOUBLE_EQ(xc, 1.0);
  EXPECT_DOUBLE_EQ(yc, 1.0);
  EXPECT_DOUBLE_EQ(r, std::sqrt(2.0));
  EXPECT_TRUE(Tesselation::CircumCircleContains(1, 1, 0, 2, 2, 0, 0, 0, xc, yc, r));  // clockwise corners
  EXPECT_FALSE(Tesselation::CircumCircleContains(2.0000001, 2, 0, 0, 2, 0, 0, 2, xc, yc, r));
  // Collinear corners, horizontal or not, have no circle.
  EXPECT_FALSE(Tesselation::CircumCircleContains(1, 0, 0, 0, 1, 0, 2, 0, xc, yc, r));
  EXPECT_EQ(r, -1.0);
  EXPECT_FALSE(Tesselation::CircumCircleContains(1, 1, 0, 0, 1, 3, 2, 6, xc, yc, r));
  EXPECT_EQ(r, -1.0);
}

std::vector<TessPoint> Points(const std::vector<std::pair<double, double>>& xy) {
  std::vector<TessPoint> points;
  for (const auto& [x, y] : xy) {
    TessPoint p;
    p.x = x, p.y = y;
    points.push_back(p);
  }
  return points;
}

TEST(Delaunay, CollinearPointsGiveNoTriangle) {
  for (const auto& xy : std::vector<std::vector<std::pair<double, double>>>{
           {{0, 5}, {1, 5}, {2, 5}},                   // horizontal
           {{3, 0}, {3, 1}, {3, 7}},                   // vertical
           {{0, 0}, {1, 3}, {2, 6}, {0.5, 1.5}},       // slanted
           {{1, 1}, {1, 1}, {1, 1}, {1, 1}},           // one position
           {{0, 0}, {1, 1}},                           // too few
       }) {
    std::vector<TessPoint> points = Points(xy);
    std::vector<TessTriangle> triangles{{0, 1, 2}};
    EXPECT_EQ(Tesselation::TriangulateDelaunay(points, triangles), Tesselation::kTriangulateOk);
    EXPECT_TRUE(triangles.empty());
  }
}

TEST(Delaunay, SortsThePointsByXWithEverythingTravellingAlong) {
  std::vector<TessPoint> points = Points({{3, 0}, {1, 0}, {2, 5}, {1, 2}, {0, 1}});
  for (size_t i = 0; i < points.size(); ++i) points[i].z = 10.0 * i, points[i].stroke = 7, points[i].order = int(i);
  std::vector<TessTriangle> triangles;
  Tesselation::TriangulateDelaunay(points, triangles);
  std::vector<double> x, z;
  std::vector<int> order;
  for (const TessPoint& p : points) x.push_back(p.x), z.push_back(p.z), order.push_back(p.order);
  EXPECT_EQ(x, (std::vector<double>{0, 1, 1, 2, 3}));
  EXPECT_EQ(z, (std::vector<double>{40, 10, 30, 20, 0}));  // the two at x = 1 keep their order
  EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2, 0}));
  EXPECT_EQ(triangles.size(), 4u);  // 2n - h - 2 with 5 points, 4 on the hull
}

TEST(Delaunay, ASquareGivesTwoClockwiseTriangles) {
  std::vector<TessPoint> points = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  std::vector<TessTriangle> triangles;
  Tesselation::TriangulateDelaunay(points, triangles);
  ASSERT_EQ(triangles.size(), 2u);
  for (const TessTriangle& t : triangles) {
    const TessPoint &a = points[t.a], &b = points[t.b], &c = points[t.c];
    EXPECT_LT(Tesselation::Orient2D(a.x, a.y, b.x, b.y, c.x, c.y), 0);
  }
}

TEST(Delaunay, PointsThatCannotBePlacedTakeNoPart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<TessPoint> points =
      Points({{0, 0}, {nan, 1}, {1, 0}, {INFINITY, 0}, {0, 1}, {1e200, 5}, {2, -1e300}, {1, 1}});
  std::vector<TessTriangle> triangles;
  Tesselation::TriangulateDelaunay(points, triangles);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_TRUE(std::isnan(points.back().x));  // sorted last
  for (const TessTriangle& t : triangles)
    for (int v : {t.a, t.b, t.c}) EXPECT_LE(std::fabs(points[v].x) + std::fabs(points[v].y), 2.0);

  // Coordinates too small for exact products are placed at 0: these four points are one.
  points = Points({{0, 0}, {1e-300, 0}, {0, 3e-310}, {-1e-70, 1e-70}, {1, 0}, {1, 1}});
  Tesselation::TriangulateDelaunay(points, triangles);
  EXPECT_EQ(triangles.size(), 1u);
}

// Integer points with repeats, co-circular quadruples (a grid among them) and collinear hull
// points: every check exact, in 128-bit integers.
TEST(Delaunay, IntegerPointsGiveAProperDelaunayTriangulationOfTheHull) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> coordinate(0, seed == 1 ? 20 : 60000);
    std::vector<std::pair<double, double>> xy;
    for (int k = 0; k < 400; ++k) xy.push_back({double(coordinate(random)), double(coordinate(random))});
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) xy.push_back({1000.0 * i, 1000.0 * j});
    for (int k = 0; k < 60; ++k) xy.push_back(xy[k * 5]);
    std::vector<TessPoint> points = Points(xy);
    std::vector<TessTriangle> triangles;
    ASSERT_EQ(Tesselation::TriangulateDelaunay(points, triangles), Tesselation::kTriangulateOk);

    auto at = [&](int i) { return std::pair<Int, Int>(Int(points[i].x), Int(points[i].y)); };
    std::set<std::pair<double, double>> distinct, used;
    for (const TessPoint& p : points) distinct.insert({p.x, p.y});
    using Edge = std::pair<std::pair<double, double>, std::pair<double, double>>;
    std::map<Edge, int> directed;
    for (const TessTriangle& t : triangles) {
      const auto [ax, ay] = at(t.a);
      const auto [bx, by] = at(t.b);
      const auto [cx, cy] = at(t.c);
      ASSERT_LT(OrientExact(ax, ay, bx, by, cx, cy), 0) << "clockwise and not flat";
      for (int v : {t.a, t.b, t.c}) used.insert({points[v].x, points[v].y});
      const int corner[3] = {t.a, t.b, t.c};
      for (int k = 0; k < 3; ++k) {
        const TessPoint &p = points[corner[k]], &q = points[corner[(k + 1) % 3]];
        const Edge edge{{p.x, p.y}, {q.x, q.y}};
        EXPECT_EQ(++directed[edge], 1) << "an edge twice in one direction";
      }
      for (const auto& [px, py] : distinct)  // counter-clockwise a, c, b: inside is positive
        ASSERT_LE(InCircleExact(ax, ay, cx, cy, bx, by, Int(px), Int(py)), 0) << "a point inside a circumcircle";
    }
    EXPECT_EQ(used, distinct) << "every position takes part once";
    // The hull: the edges with no twin. Euler: 2n - h - 2 triangles.
    int hull = 0;
    for (const auto& [edge, count] : directed) hull += directed.count(Edge{edge.second, edge.first}) == 0;
    EXPECT_EQ(triangles.size(), 2 * distinct.size() - hull - 2) << "seed " << seed;
  }
}

}  // namespace
