// The plain algorithms the fast hydrology must agree with, kept for the tests: the iterated
// eight-direction sweeps of the depression fill with their dry-upward recursion, and the
// drainage count as one walk from every sample.
#pragma once

#include <cstdint>
#include <vector>

#include "generate/basin_fill.h"
#include "generate/flow_directions.h"

namespace reference {

// W from Z and Q as the sweeps leave it. `budget` > 0 stops after that many visits (the old
// behaviour with progress on).
class SweepFill {
 public:
  SweepFill(const std::vector<float>& z, const std::vector<float>& q, int width, int height, float e)
      : z_(z), q_(q), w_(z.size()), width_(width), height_(height) {
    const float d = BasinFillDiagonalEpsilon(e);
    const float eps[8] = {d, e, d, e, d, e, d, e};
    for (int k = 0; k < 8; ++k) eps_[k] = eps[k];
  }

  std::vector<float> Run(int64_t budget = 0) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const bool edge = y == 0 || y == height_ - 1 || x == 0 || x == width_ - 1;
        W(x, y) = edge ? Z(x, y) : 1e20f;
        if (Q(x, y) > Z(x, y)) W(x, y) = Q(x, y);
      }
    Sweep(budget);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (Z(x, y) < Q(x, y)) W(x, y) = Z(x, y);
    return w_;
  }
  int Passes() const { return passes_; }

 private:
  static constexpr int kRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  static constexpr int kCol[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

  float Z(int x, int y) const { return z_[size_t(y) * width_ + x]; }
  float Q(int x, int y) const { return q_[size_t(y) * width_ + x]; }
  float& W(int x, int y) { return w_[size_t(y) * width_ + x]; }

  void DryUpward(int x, int y) {
    if (++depth_ > 10000) {
      --depth_;
      return;
    }
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kCol[k], ny = y + kRow[k];
      if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
      if (W(nx, ny) != Z(nx, ny) && Z(nx, ny) >= W(x, y) + eps_[k]) {
        W(nx, ny) = Z(nx, ny);
        DryUpward(nx, ny);
      }
    }
    --depth_;
  }

  void Update(int x, int y) {
    for (int k = 0; k < 8; ++k) {
      const float b = W(x + kCol[k], y + kRow[k]) + eps_[k];
      if (b <= Z(x, y)) {
        W(x, y) = Z(x, y);
        changed_ = true;
        DryUpward(x, y);
        return;
      }
      if (b < W(x, y)) {
        W(x, y) = b;
        changed_ = true;
      }
    }
  }

  void Visit(int x, int y, int64_t& visits) {
    if (W(x, y) > Z(x, y)) Update(x, y);
    ++visits;
  }

  void Sweep(int64_t budget) {
    depth_ = 0;
    for (int x = 0; x < width_; ++x) DryUpward(x, 0);
    for (int x = 0; x < width_; ++x) DryUpward(x, height_ - 1);
    for (int y = 0; y < height_; ++y) DryUpward(0, y);
    for (int y = 0; y < height_; ++y) DryUpward(width_ - 1, y);
    int64_t visits = 0;
    const int x0 = 1, x1 = width_ - 2, y0 = 1, y1 = height_ - 2;
    for (int d = 0;; d = (d + 1) % 8) {
      changed_ = false;
      ++passes_;
      if (x0 <= x1 && y0 <= y1) {
        const bool byRows = d == 0 || d == 1 || d == 4 || d == 5;
        // Direction of the lines and within them, per the eight scan orders.
        const bool linesUp[8] = {true, false, false, true, true, false, true, false};     // rows: bottom to top / columns: west to east
        const bool alongUp[8] = {true, false, true, false, false, true, true, false};     // within: west to east / bottom to top
        if (byRows) {
          for (int i = 0; i <= y1 - y0; ++i) {
            const int y = linesUp[d] ? y0 + i : y1 - i;
            for (int j = 0; j <= x1 - x0; ++j) Visit(alongUp[d] ? x0 + j : x1 - j, y, visits);
          }
        } else {
          for (int i = 0; i <= x1 - x0; ++i) {
            const int x = linesUp[d] ? x0 + i : x1 - i;
            for (int j = 0; j <= y1 - y0; ++j) Visit(x, alongUp[d] ? y0 + j : y1 - j, visits);
          }
        }
      }
      if (!changed_ || (budget > 0 && visits >= budget)) break;
    }
  }

  const std::vector<float>& z_;
  const std::vector<float>& q_;
  std::vector<float> w_;
  int width_, height_;
  float eps_[8];
  bool changed_ = false;
  int depth_ = 0;
  int passes_ = 0;
};

// One walk per sample along the codes (codes 10 already marked), serially.
inline std::vector<int32_t> WalkCounts(const std::vector<uint8_t>& codes, int width, int height, int maxLength,
                                       bool uphill) {
  std::vector<int32_t> counts(codes.size(), 0);
  const int64_t limit = std::min<int64_t>(maxLength, 2 * (int64_t(width) + height));
  if (limit <= 2) return counts;
  std::vector<int64_t> path(size_t(limit), -1);
  for (int sy = 0; sy < height; ++sy)
    for (int sx = 0; sx < width; ++sx) {
      std::fill(path.begin(), path.end(), -1);
      int x = sx, y = sy;
      for (int64_t i = 1;;) {
        const int64_t here = int64_t(y) * width + x;
        if (here == path[size_t(i / 2)]) break;
        path[size_t(i)] = here;
        ++counts[size_t(here)];
        const uint8_t code = codes[size_t(here)];
        if (code >= 8) break;
        const int k = uphill ? (code + 4) & 7 : code;
        x += kFlowSteps[k].columnOffset;
        y += kFlowSteps[k].rowOffset;
        if (x < 0 || x >= width || y < 0 || y >= height) break;
        if (++i >= limit - 1) break;
      }
    }
  return counts;
}

}  // namespace reference
