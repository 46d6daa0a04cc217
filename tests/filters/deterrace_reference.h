// The deterrace definition sample by sample, one ray at a time in fixed point: the reference of
// the deterrace tests and benchmark. z and the result are width x height heights, row 0 first.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace test {

// The definition, one start and one ray at a time in fixed point.
inline std::vector<float> DeterraceReference(const std::vector<float>& z, int w, int h, int rays, float e) {
  auto at = [&](int x, int y) { return z[size_t(y) * size_t(w) + size_t(x)]; };
  std::vector<int> dxs, dys;
  for (int k = 0; k < rays; ++k) {
    const double a = 2.0 * M_PI * k / rays;
    dxs.push_back(int(std::cos(a) * 4095.0));
    dys.push_back(int(std::sin(a) * 4095.0));
  }
  const int m = rays / 2;
  std::vector<float> out(z.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = at(x, y);
      std::vector<float> hk(static_cast<size_t>(rays));
      std::vector<int> dk(static_cast<size_t>(rays));
      for (int k = 0; k < 2 * m; ++k) {
        int px = x * 4096, py = y * 4096, dy = dys[size_t(k)], l = 0;
        float b;
        for (;;) {
          b = at(px >> 12, py >> 12);
          if (b - t > e || b - t < -e) break;
          if (++l > h) break;
          px += dxs[size_t(k)];
          if (px < 0) px += w * 4096;
          if (px >= w * 4096) px -= w * 4096;
          py += dy;
          if (py < 0 || py > h * 4096 - 1) {
            py -= dy;
            dy = -dy;
          }
        }
        hk[size_t(k)] = std::max(b, t);
        dk[size_t(k)] = l;
      }
      float sum = 0;
      for (int k = 0; k < m; ++k)
        sum += hk[size_t(k)] + float(dk[size_t(k)]) / float(dk[size_t(k)] + dk[size_t(k + m)]) *
                                   (hk[size_t(k + m)] - hk[size_t(k)]);
      out[size_t(y) * size_t(w) + size_t(x)] = (1.0f / float(m)) * sum;
    }
  return out;
}

}  // namespace test
