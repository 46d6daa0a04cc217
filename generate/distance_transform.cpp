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

namespace {

// The lower envelope of the parabolas q -> (q - p)^2 + f(p); with `carried`, each result also takes
// the value of the sample p whose parabola it lies on. At a boundary equal to q the earlier
// parabola wins.
template <bool kCarry>
void EnvelopeLine(const float* f, float* d, int* v, float* z, const uint32_t* carried, uint32_t* result, int n) {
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
    if constexpr (kCarry) result[q] = carried[v[k]];
  }
}

struct LineBuffers {
  std::vector<float> f, d, z;
  std::vector<int> v;
  std::vector<uint32_t> in, out;
  LineBuffers(int m, bool carry)
      : f(size_t(m)), d(size_t(m)), z(size_t(m) + 1), v(size_t(m)), in(carry ? size_t(m) : 0),
        out(carry ? size_t(m) : 0) {}
};

// Columns, then rows; `values` (may be null) holds one carried value per cell, `valuesPerRow`
// apart from row to row.
bool TransformGrid(float** grid, uint32_t* values, int64_t valuesPerRow) {
  if (!grid) return true;
  int64_t w64 = 0, h64 = 0;
  Get2DArrayDims(grid, &w64, &h64, nullptr);
  const int width = int(w64), height = int(h64);
  if (width <= 0 || height <= 0) return true;
  const int m = std::max(width, height);
  const bool carry = values != nullptr;
  // One set of line buffers per worker, made before the lines run.
  std::vector<std::unique_ptr<LineBuffers>> buffers;
  try {
    for (int i = 0; i < core::RowWorkers(); ++i) buffers.push_back(std::make_unique<LineBuffers>(m, carry));
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto at = [&](int x, int y) -> uint32_t& { return values[int64_t(y) * valuesPerRow + x]; };
  core::ParallelRows(0, width, height, [&](int x) {
    LineBuffers& b = *buffers[size_t(core::RowWorker())];
    for (int y = 0; y < height; ++y) b.f[y] = grid[y][x];
    if (carry) {
      for (int y = 0; y < height; ++y) b.in[y] = at(x, y);
      EnvelopeLine<true>(b.f.data(), b.d.data(), b.v.data(), b.z.data(), b.in.data(), b.out.data(), height);
      for (int y = 0; y < height; ++y) at(x, y) = b.out[y];
    } else {
      EnvelopeLine<false>(b.f.data(), b.d.data(), b.v.data(), b.z.data(), nullptr, nullptr, height);
    }
    for (int y = 0; y < height; ++y) grid[y][x] = b.d[y];
  });
  core::ParallelRows(0, height, width, [&](int y) {
    LineBuffers& b = *buffers[size_t(core::RowWorker())];
    if (carry) {
      uint32_t* row = &at(0, y);
      EnvelopeLine<true>(grid[y], b.d.data(), b.v.data(), b.z.data(), row, b.out.data(), width);
      std::copy(b.out.begin(), b.out.begin() + width, row);
    } else {
      EnvelopeLine<false>(grid[y], b.d.data(), b.v.data(), b.z.data(), nullptr, nullptr, width);
    }
    std::copy(b.d.begin(), b.d.begin() + width, grid[y]);
  });
  return true;
}

}  // namespace

void DistanceTransform1D(const float* f, float* d, int* v, float* z, int n) {
  EnvelopeLine<false>(f, d, v, z, nullptr, nullptr, n);
}

void DistanceTransformLineWithColor(const float* f, float* d, int* v, float* z, const uint32_t* colours,
                                    uint32_t* result, int n) {
  EnvelopeLine<true>(f, d, v, z, colours, result, n);
}

bool SquaredDistanceTransform2D(float** grid) { return TransformGrid(grid, nullptr, 0); }

bool SquaredDistanceTransform2DCarrying(float** grid, uint32_t* values, int64_t valuesPerRow) {
  return TransformGrid(grid, values, valuesPerRow);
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
