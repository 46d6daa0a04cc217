#include "mesh/triangle_raster.h"

#include <algorithm>

#include "core/parallel_rows.h"

namespace Tesselation {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// One edge a -> b of a counter-clockwise triangle: inside is to its left, where
// e(x, y) = (bx - ax)(y - ay) - (by - ay)(x - ax) > 0. On a row, e = A x + D.
struct Edge {
  int64_t ax, ay, dx, dy;
  int64_t bias;  // 0 when the edge's own samples are inside, else 1: e >= bias
};

// A triangle ready to draw: its edges and its rows.
struct Prepared {
  Edge edges[3];
  int64_t y0, y1;  // inclusive, clipped to the grid
  int32_t id;
};

// The west and south edges keep their samples: going counter-clockwise those run southwards, or
// eastwards when level. Of an edge and its reverse exactly one is such an edge.
int64_t Bias(int64_t dx, int64_t dy) { return (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1; }

bool Prepare(const RasterTriangle& t, int width, int height, Prepared& p) {
  int64_t x[3], y[3];
  for (int k = 0; k < 3; ++k) {
    x[k] = std::clamp<int64_t>(t.x[k], -kRasterLimit, int64_t(width) + kRasterLimit);
    y[k] = std::clamp<int64_t>(t.y[k], -kRasterLimit, int64_t(height) + kRasterLimit);
  }
  const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
  }
  for (int k = 0; k < 3; ++k) {
    const int n = (k + 1) % 3;
    Edge& e = p.edges[k];
    e.ax = x[k];
    e.ay = y[k];
    e.dx = x[n] - x[k];
    e.dy = y[n] - y[k];
    e.bias = Bias(e.dx, e.dy);
  }
  p.y0 = std::max<int64_t>(std::min({y[0], y[1], y[2]}), 0);
  p.y1 = std::min<int64_t>(std::max({y[0], y[1], y[2]}), int64_t(height) - 1);
  const int64_t x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
  p.id = t.id;
  return p.y0 <= p.y1 && x1 >= 0 && x0 < width;
}

// The columns [first, last] of row y inside the triangle, clipped to the grid (empty: first > last).
void Span(const Prepared& p, int64_t y, int width, int64_t& first, int64_t& last) {
  first = 0;
  last = int64_t(width) - 1;
  for (const Edge& e : p.edges) {
    // e = -dy (x - ax) + dx (y - ay) >= bias, i.e. A x >= bias - D with A = -dy.
    const int64_t a = -e.dy;
    const int64_t d = e.dy * e.ax + e.dx * (y - e.ay);
    const int64_t need = e.bias - d;
    if (a > 0) {
      first = std::max(first, CeilDiv(need, a));
    } else if (a < 0) {
      last = std::min(last, FloorDiv(-need, -a));
    } else if (need > 0) {
      first = 1;
      last = 0;
      return;
    }
  }
}

}  // namespace

void RasterizeTriangleIds(const std::vector<RasterTriangle>& triangles, int width, int height,
                          std::vector<int32_t>& ids) {
  ids.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), -1);
  if (width <= 0 || height <= 0) return;
  std::vector<Prepared> prepared;
  prepared.reserve(triangles.size());
  for (const RasterTriangle& t : triangles) {
    Prepared p;
    if (Prepare(t, width, height, p)) prepared.push_back(p);
  }
  if (prepared.empty()) return;
  // Bands of rows, each drawing, in list order, the triangles that reach it, over its own rows.
  constexpr int kBandRows = 32;
  const int bands = (height + kBandRows - 1) / kBandRows;
  std::vector<uint32_t> start(size_t(bands) + 1, 0);
  for (const Prepared& p : prepared)
    for (int64_t b = p.y0 / kBandRows; b <= p.y1 / kBandRows; ++b) ++start[size_t(b) + 1];
  for (int b = 0; b < bands; ++b) start[size_t(b) + 1] += start[size_t(b)];
  std::vector<uint32_t> inBand(start.back());
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t t = 0; t < prepared.size(); ++t)
      for (int64_t b = prepared[t].y0 / kBandRows; b <= prepared[t].y1 / kBandRows; ++b)
        inBand[next[size_t(b)]++] = uint32_t(t);
  }
  core::ParallelRows(0, bands, int64_t(width) * kBandRows, [&](int band) {
    const int64_t b0 = int64_t(band) * kBandRows, b1 = std::min<int64_t>(b0 + kBandRows, height) - 1;
    for (uint32_t k = start[size_t(band)]; k < start[size_t(band) + 1]; ++k) {
      const Prepared& p = prepared[inBand[k]];
      const int64_t r1 = std::min(p.y1, b1);
      for (int64_t y = std::max(p.y0, b0); y <= r1; ++y) {
        int64_t first, last;
        Span(p, y, width, first, last);
        if (first > last) continue;
        int32_t* row = ids.data() + size_t(y) * size_t(width);
        std::fill(row + first, row + last + 1, p.id);
      }
    }
  });
}

}  // namespace Tesselation
