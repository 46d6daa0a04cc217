// The triangle scan conversion: a mesh covers every sample under it exactly once (the edge rule
// gives each shared edge to one side), later triangles win, corners far outside still draw the
// part on the grid, and bands of rows give the serial ids at any thread count.
#include <gtest/gtest.h>

#include <omp.h>

#include <random>

#include "mesh/delaunay.h"
#include "mesh/triangle_raster.h"

namespace {

using Tesselation::RasterizeTriangleIds;
using Tesselation::RasterTriangle;

RasterTriangle Tri(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t id = 0) {
  RasterTriangle t;
  t.x[0] = x0, t.y[0] = y0, t.x[1] = x1, t.y[1] = y1, t.x[2] = x2, t.y[2] = y2;
  t.id = id;
  return t;
}

// Strictly inside the (integer) triangle.
bool StrictlyInside(const RasterTriangle& t, int64_t x, int64_t y) {
  int64_t s[3];
  for (int k = 0; k < 3; ++k) {
    const int n = (k + 1) % 3;
    s[k] = (t.x[n] - t.x[k]) * (y - t.y[k]) - (t.y[n] - t.y[k]) * (x - t.x[k]);
  }
  return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0);
}

// Delaunay meshes of lattice points (many shared edges, horizontal and vertical ones among them,
// and samples on them): drawn one triangle at a time, no sample is covered twice, and every
// sample strictly inside a triangle is covered by it.
TEST(TriangleRaster, AMeshCoversEverySampleUnderItOnce) {
  std::mt19937 rng(11);
  for (int round = 0; round < 6; ++round) {
    const int w = 40 + round * 7, h = 30 + round * 5;
    std::vector<Tesselation::TessPoint> points;
    std::uniform_int_distribution<int> px(-5, w + 5), py(-5, h + 5);
    for (int i = 0; i < 60; ++i) {
      Tesselation::TessPoint p;
      p.x = px(rng);
      p.y = py(rng);
      points.push_back(p);
    }
    std::vector<Tesselation::TessTriangle> tris;
    ASSERT_EQ(Tesselation::TriangulateDelaunay(points, tris), Tesselation::kTriangulateOk);
    ASSERT_GT(tris.size(), 40u);
    std::vector<int> cover(size_t(w) * h, 0);
    for (const auto& tt : tris) {
      const auto &a = points[size_t(tt.a)], &b = points[size_t(tt.b)], &c = points[size_t(tt.c)];
      const RasterTriangle t = Tri(int64_t(a.x), int64_t(a.y), int64_t(b.x), int64_t(b.y), int64_t(c.x), int64_t(c.y), 7);
      std::vector<int32_t> ids;
      RasterizeTriangleIds({t}, w, h, ids);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool drawn = ids[size_t(y) * w + x] == 7;
          cover[size_t(y) * w + x] += drawn;
          if (StrictlyInside(t, x, y)) ASSERT_TRUE(drawn) << x << "," << y;
        }
    }
    for (int v : cover) ASSERT_LE(v, 1);
    // The lattice's interior: a sample well inside the hull is covered.
    EXPECT_EQ(cover[size_t(h / 2) * w + w / 2], 1);
  }
}

TEST(TriangleRaster, LaterTrianglesWinAndDegenerateOnesDrawNothing) {
  std::vector<int32_t> ids;
  RasterizeTriangleIds({Tri(0, 0, 20, 0, 0, 20, 0), Tri(2, 2, 10, 2, 2, 10, 1), Tri(0, 5, 10, 5, 19, 5, 2)}, 20, 20,
                       ids);
  EXPECT_EQ(ids[size_t(1) * 20 + 1], 0);
  EXPECT_EQ(ids[size_t(3) * 20 + 3], 1);
  EXPECT_EQ(ids[size_t(5) * 20 + 6], 1);    // the flat third one draws nothing
  EXPECT_EQ(ids[size_t(19) * 20 + 19], -1);  // outside them all
  // Either winding covers the same samples.
  std::vector<int32_t> cw, ccw;
  RasterizeTriangleIds({Tri(1, 1, 15, 4, 6, 17)}, 20, 20, ccw);
  RasterizeTriangleIds({Tri(1, 1, 6, 17, 15, 4)}, 20, 20, cw);
  EXPECT_EQ(cw, ccw);
}

// Corners far off the grid (and beyond the limit, where they are moved in) still draw what lies
// on it; a triangle wholly off the grid draws nothing.
TEST(TriangleRaster, CornersFarOutside) {
  const int64_t far = int64_t(1) << 40;
  std::vector<int32_t> ids;
  RasterizeTriangleIds({Tri(-far, -far, far, -far, 0, far, 3)}, 16, 8, ids);
  for (int32_t id : ids) ASSERT_EQ(id, 3);
  RasterizeTriangleIds({Tri(100, 100, 120, 100, 100, 130, 3)}, 16, 8, ids);
  for (int32_t id : ids) ASSERT_EQ(id, -1);
}

TEST(TriangleRaster, TheSameAtAnyThreadCount) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> c(-30, 330);
  std::vector<RasterTriangle> tris;
  for (int i = 0; i < 400; ++i) tris.push_back(Tri(c(rng), c(rng), c(rng), c(rng), c(rng), c(rng), i));
  const int saved = omp_get_max_threads();
  std::vector<int32_t> one, eight;
  omp_set_num_threads(1);
  RasterizeTriangleIds(tris, 300, 290, one);
  omp_set_num_threads(8);
  RasterizeTriangleIds(tris, 300, 290, eight);
  omp_set_num_threads(saved);
  EXPECT_EQ(one, eight);
}

}  // namespace
