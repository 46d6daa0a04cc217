// Which triangle covers each sample of a grid: the scan conversion behind rendering a tesselation
// into the heights.
//
// Triangles are given by integer corner positions in samples (x the column, y the row, row 0 the
// south edge) and drawn in list order into a grid of triangle ids, a later triangle overwriting an
// earlier one where they overlap; samples that no triangle covers keep -1. A sample is covered
// when it lies inside the triangle, or on one of its edges that faces west or south: an edge
// between two triangles of a mesh then belongs to exactly one of them, so a mesh covers every
// sample under it once. Triangles of no area cover nothing. Corners farther than kRasterLimit
// samples from the grid are moved in to that distance.
//
// The grid's rows are drawn in parallel bands, each band walking the whole list in order, so the
// ids are the serial drawing's at any thread count.
#pragma once

#include <cstdint>
#include <vector>

namespace Tesselation {

inline constexpr int64_t kRasterLimit = int64_t(1) << 29;

struct RasterTriangle {
  int64_t x[3] = {0, 0, 0};
  int64_t y[3] = {0, 0, 0};
  int32_t id = 0;  // what its samples receive
};

// ids: width x height values, row by row from row 0; filled with -1 first.
void RasterizeTriangleIds(const std::vector<RasterTriangle>& triangles, int width, int height,
                          std::vector<int32_t>& ids);

}  // namespace Tesselation
