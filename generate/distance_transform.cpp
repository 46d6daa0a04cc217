// Felzenszwalb and Huttenlocher's exact distance transform, and the selection's uses of it.
#include "generate/distance_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/selection.h"

void DistanceTransform1D(const float* f, float* d, int* v, float* z, int n) {
  if (n <= 0) return;
  int k = 0;
  v[0] = 0;
  z[0] = -kDistanceInfinity;
  z[1] = kDistanceInfinity;
  for (int q = 1; q < n; ++q) {
    float s;
    for (;;) {
      const int p = v[k];
      s = ((float(q * q) + f[q]) - (float(p * p) + f[p])) / float(2 * q - 2 * p);
      if (s <= z[k] && k > 0) {
        --k;
        continue;
      }
      break;
    }
    // With k = 0 the test s <= z[0] = -1e20 cannot hold for finite costs; it stops here anyway.
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kDistanceInfinity;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < float(q)) ++k;
    const int dq = q - v[k];
    d[q] = float(dq * dq) + f[v[k]];
  }
}

namespace {

struct LineBuffers {
  std::vector<float> f, d, z;
  std::vector<int> v;
  explicit LineBuffers(int m) : f(size_t(m)), d(size_t(m)), z(size_t(m) + 1), v(size_t(m)) {}
};

}  // namespace

bool SquaredDistanceTransform2D(float** grid) {
  if (!grid) return true;
  int64_t w64 = 0, h64 = 0;
  Get2DArrayDims(grid, &w64, &h64, nullptr);
  const int width = int(w64), height = int(h64);
  if (width <= 0 || height <= 0) return true;
  const int m = std::max(width, height);
  // One set of line buffers per worker, made before the lines run.
  std::vector<std::unique_ptr<LineBuffers>> buffers;
  try {
    for (int i = 0; i < core::RowWorkers(); ++i) buffers.push_back(std::make_unique<LineBuffers>(m));
  } catch (const std::bad_alloc&) {
    return false;
  }
  core::ParallelRows(0, width, height, [&](int x) {
    LineBuffers& b = *buffers[size_t(core::RowWorker())];
    for (int y = 0; y < height; ++y) b.f[y] = grid[y][x];
    DistanceTransform1D(b.f.data(), b.d.data(), b.v.data(), b.z.data(), height);
    for (int y = 0; y < height; ++y) grid[y][x] = b.d[y];
  });
  core::ParallelRows(0, height, width, [&](int y) {
    LineBuffers& b = *buffers[size_t(core::RowWorker())];
    DistanceTransform1D(grid[y], b.d.data(), b.v.data(), b.z.data(), width);
    std::copy(b.d.begin(), b.d.begin() + width, grid[y]);
  });
  return true;
}

bool DistanceTransform2D(float** grid) {
  if (!SquaredDistanceTransform2D(grid)) return false;
  if (!grid) return true;
  int64_t w = 0, h = 0;
  Get2DArrayDims(grid, &w, &h, nullptr);
  core::ParallelRows(0, h, w, [&](int y) {
    for (int64_t x = 0; x < w; ++x) grid[y][x] = std::sqrt(grid[y][x]);
  });
  return true;
}

// ---- the selection's distances ----------------------------------------------------------------

void Selection::InitDistanceGrid(float** grid, int threshold) const {
  if (!grid || IsEmpty() || height_ < 1) return;
  int64_t w = 0, h = 0;
  Get2DArrayDims(grid, &w, &h, nullptr);
  if (w != width_ || h != height_) return;
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) grid[y][x] = int(rows_[y][x]) > threshold ? kDistanceInfinity : 0.0f;
  });
}

namespace {

// Squared distance bound (n + 1)^2 for an amount n, worked out in 64 bits: huge amounts do not
// wrap (any bound beyond the largest squared distance of a mask acts the same).
float SquaredReach(int n) {
  const int64_t r = std::min<int64_t>(int64_t(n) + 1, 1 << 20);
  return float(r * r);
}

}  // namespace

bool Selection::Expand(int n) {
  if (IsEmpty()) return true;
  Array2D<float> grid(width_, height_);
  if (!grid) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) grid[y][x] = rows_[y][x] != 0 ? 0.0f : kDistanceInfinity;
  if (!SquaredDistanceTransform2D(grid.rows())) return false;
  const float reach = SquaredReach(n);
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) rows_[y][x] = grid[y][x] < reach ? 255 : 0;
  });
  UpdateActive();
  return true;
}

bool Selection::Contract(int n) {
  if (IsEmpty()) return true;
  Array2D<float> grid(width_, height_);
  if (!grid) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) grid[y][x] = rows_[y][x] != 0 ? kDistanceInfinity : 0.0f;
  if (!SquaredDistanceTransform2D(grid.rows())) return false;
  const float reach = SquaredReach(n);
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) rows_[y][x] = grid[y][x] >= reach ? 255 : 0;
  });
  UpdateActive();
  return true;
}

int Selection::DistanceField(float** grid, float* maximum) {
  if (!IsActive()) return -1;
  InitDistanceGrid(grid, 0);
  if (!DistanceTransform2D(grid)) return -2;
  if (maximum) {
    float m = 0.0f;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) m = std::max(m, grid[y][x]);
    *maximum = m;
  }
  UpdateActive();
  return 0;
}
