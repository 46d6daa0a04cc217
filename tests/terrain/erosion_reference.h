// The erosion written out plainly, one sample and one step at a time in the order the operations
// are defined, for the tests to hold the fast versions against: precipiton passes with their blend
// and noise, the incision of the erosion cycle and of the incise dialog, and the cycle itself.
// Grids are row-major vectors, row 0 first; a selection is a vector of weight bytes (empty: none).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "generate/hydrology_reference.h"
#include "platform/crt_random.h"

namespace reference {

struct Heights {
  std::vector<float> z;
  int width = 0, height = 0;
  float& At(int x, int y) { return z[size_t(y) * width + x]; }
  float At(int x, int y) const { return z[size_t(y) * width + x]; }
};

// The weighted store of a new value over an old one.
inline float Weigh(float old, float value, const std::vector<uint8_t>& mask, size_t i) {
  if (mask.empty()) return value;
  return old + (float(mask[i]) * 0.003921569f) * (value - old);
}

// The surface's range as its scan finds it.
inline void Range(const Heights& h, float& lo, float& hi) {
  lo = 1e25f;
  hi = -1e25f;
  for (float v : h.z) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
}

// ---- precipiton erosion -----------------------------------------------------------------------

inline int StartIndex(platform::CrtRandom& random, int size) {
  if (size <= 32768) return random.Next() % size;
  const uint32_t limit = (uint32_t(1) << 30) - (uint32_t(1) << 30) % uint32_t(size);
  for (;;) {
    const uint32_t high = uint32_t(random.Next());
    const uint32_t v = high * 32768u + uint32_t(random.Next());
    if (v < limit) return int(v % uint32_t(size));
  }
}

// One pass: (W - 1)(H - 1) drops, each from a random row, then column.
inline void PrecipitonPass(Heights& g, float lo, float hi, float delta, int maxLength, bool fourWay, int wrap,
                           float sea, platform::CrtRandom& random) {
  const int W = g.width, H = g.height;
  if (W < 3 || H < 3 || std::fabs(double(hi - lo)) < 1e-10) return;
  if (delta > 0.001 * double(hi - lo)) delta = float(0.001 * double(hi - lo));
  const float half = delta * 0.5f;
  if (maxLength < 1) maxLength = W + H;
  static const int dc[8] = {0, -1, 1, 0, -1, 1, -1, 1};
  static const int dr[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
  static const float weight[8] = {1, 1, 1, 1, 0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f};
  const bool wrapColumns = wrap == 1 || wrap == 3, wrapRows = wrap == 2 || wrap == 3;
  const int64_t drops = int64_t(W - 1) * (H - 1);
  for (int64_t i = 0; i < drops; ++i) {
    int r = StartIndex(random, H);
    int c = StartIndex(random, W);
    for (int64_t moves = 0;;) {
      const bool inside = (wrapRows || (r >= 1 && r <= H - 2)) && (wrapColumns || (c >= 1 && c <= W - 2));
      if (!inside || moves + 1 >= maxLength) break;
      const float here = g.At(c, r);
      float best = 0;
      int bestRow = -1, bestColumn = -1;
      for (int k = 0; k < (fourWay ? 4 : 8); ++k) {
        int nr = r + dr[k], nc = c + dc[k];
        if (wrapRows) nr = (nr + H) % H;
        if (wrapColumns) nc = (nc + W) % W;
        const float d = (here - g.At(nc, nr)) * weight[k];
        if (d > best) {
          best = d;
          bestRow = nr;
          bestColumn = nc;
        }
      }
      if (bestRow < 0) {
        g.At(c, r) += delta;
        break;
      }
      const float amount = here < sea ? delta : half;
      g.At(c, r) -= best * amount;
      r = bestRow;
      c = bestColumn;
      g.At(c, r) += best * amount;
      ++moves;
    }
  }
  if (wrap == 0) {
    for (int y = 1; y < H - 1; ++y) {
      g.At(0, y) = g.At(1, y);
      g.At(W - 1, y) = g.At(W - 2, y);
    }
    for (int x = 1; x < W - 1; ++x) {
      g.At(x, 0) = g.At(x, 1);
      g.At(x, H - 1) = g.At(x, H - 2);
    }
    g.At(0, 0) = g.At(1, 1);
    g.At(W - 1, 0) = g.At(W - 2, 1);
    g.At(0, H - 1) = g.At(1, H - 2);
    g.At(W - 1, H - 1) = g.At(W - 2, H - 2);
  } else if (wrap == 1) {
    for (int x = 0; x < W; ++x) {
      g.At(x, 0) = g.At(x, 1);
      g.At(x, H - 1) = g.At(x, H - 2);
    }
  } else if (wrap == 2) {
    for (int y = 0; y < H; ++y) {
      g.At(0, y) = g.At(1, y);
      g.At(W - 1, y) = g.At(W - 2, y);
    }
  }
}

struct PrecipitonRun {
  float delta = 0.25f;
  int maxLength = -1;
  bool fourWay = false;
  int wrap = 0;
  int passes = 1;
  bool blend = false;
  float blendAmount = 50;
  int noise = 0;  // 1 overall, 2 per sample
  float noiseAmount = 1;
  float sea = 0;
};

// The passes; `lo` and `hi` the cached range at the start, kept up to date after every pass.
inline void ErodePrecipiton(Heights& g, const std::vector<uint8_t>& mask, const PrecipitonRun& p, float lo, float hi,
                            platform::CrtRandom& random) {
  for (int pass = 0; pass < p.passes; ++pass) {
    const Heights before = g;
    PrecipitonPass(g, lo, hi, p.delta, p.maxLength, p.fourWay, p.wrap, p.sea, random);
    for (size_t i = 0; i < g.z.size(); ++i) {
      const float b = before.z[i];
      const float n = p.blend ? b + (g.z[i] - b) * (p.blendAmount / 100.0f) : g.z[i];
      g.z[i] = Weigh(b, n, mask, i);
    }
    if (p.noise != 0) {
      const float amplitude = (hi - lo) * (p.noiseAmount / 100.0f) * 6.1038882e-05f;
      for (size_t i = 0; i < g.z.size(); ++i) {
        const float o = float(random.Next() - 16384);
        const float h = g.z[i];
        const float n = p.noise == 1 ? h + o * amplitude : h + o * h * (p.noiseAmount / 100.0f) * 6.1038882e-05f;
        g.z[i] = Weigh(h, n, mask, i);
      }
    }
    Range(g, lo, hi);
  }
}

// ---- incise flow ------------------------------------------------------------------------------

// The flow codes, each sample on its own: columns wrap, rows clamp; code 10 below height 0.
inline std::vector<uint8_t> DrainageCodes(const Heights& g) {
  std::vector<uint8_t> codes(g.z.size());
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      float best = 0;
      uint8_t code = 9;
      for (int k = 0; k < 8; ++k) {
        const int nx = (x + kFlowSteps[k].columnOffset + g.width) % g.width;
        const int ny = std::clamp(y + kFlowSteps[k].rowOffset, 0, g.height - 1);
        const float d = (g.At(x, y) - g.At(nx, ny)) * kFlowSteps[k].weight;
        if (d > best) {
          best = d;
          code = uint8_t(k);
        }
      }
      codes[size_t(y) * g.width + x] = g.At(x, y) < 0.0f ? 10 : code;
    }
  return codes;
}

using Blur = std::function<void(std::vector<float>& grid, int width, int height, float sigma)>;

// The index's range (from 1e20 and -1e20) and the factor that spreads it over 0..1; false when
// nothing is to change.
inline bool Spread(const std::vector<float>& e, float amount, float& lo, float& s) {
  lo = 1e20f;
  float hi = -1e20f;
  for (float v : e) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  if (!(std::fabs(double((hi - lo) * amount)) > 1e-10)) return false;
  s = amount / ((hi - lo) * amount) * amount;
  return true;
}

inline float Share(float e, float lo, float s) {
  float f = (e - lo) * s;
  if (std::isnan(f)) f = 0;
  return std::min(std::max(f, 0.0f), 1.0f);
}

// The cycle's incision; `lo` and `hi` the cached range.
inline void InciseFlow(Heights& g, float lo, float hi, float sea, float blur, float amount, bool uphill,
                       const Blur& blurGrid) {
  const int W = g.width, H = g.height;
  const std::vector<int32_t> counts = WalkCounts(DrainageCodes(g), W, H, 32768, uphill);
  float k = 1;
  if (std::fabs(double(hi - lo)) > 1e-4) k = 1.0f / std::max(std::fabs(hi), std::fabs(lo));
  std::vector<float> e(g.z.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int xw = std::max(x - 1, 0), xe = std::min(x + 1, W - 1);
      const int ys = std::max(y - 1, 0), yn = std::min(y + 1, H - 1);
      float gx = (g.At(xw, ys) + g.At(xw, y) + g.At(xw, yn)) - (g.At(xe, ys) + g.At(xe, y) + g.At(xe, yn));
      float gy = (g.At(xw, yn) + g.At(x, yn) + g.At(xe, yn)) - (g.At(xw, ys) + g.At(x, ys) + g.At(xe, ys));
      gx *= k;
      gy *= k;
      const float n = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
      const float flat =
          float(std::atan2(double(n), double(std::sqrt((gx * n) * (gx * n) + (gy * n) * (gy * n)))) *
                0.6366197723675814);
      const size_t i = size_t(y) * W + x;
      e[i] = g.z[i] <= sea ? 0.0f : float(std::pow(double(counts[i]), 0.6666666666666666)) * flat;
    }
  if (blur > 0 && blurGrid) blurGrid(e, W, H, blur);
  for (size_t i = 0; i < e.size(); ++i)
    if (g.z[i] <= sea) e[i] = 0;
  float elo, s;
  if (!Spread(e, amount, elo, s)) return;
  for (size_t i = 0; i < e.size(); ++i) g.z[i] = g.z[i] - g.z[i] * Share(e[i], elo, s);
}

struct InciseRun {
  float preBlur = 0, amount = 1, flowExponent = 0.6666667f, effectBlend = 1, variableBlur = 0, postBlur = 0;
};

using VariableBlur = std::function<void(std::vector<float>& grid, int width, int height, const std::vector<float>& sigmas)>;

// The incise dialog's incision of heights `g` with drainage counts made from them.
inline void InciseProcess(Heights& g, const std::vector<uint8_t>& mask, float sea, const InciseRun& v,
                          const Blur& blurGrid, const VariableBlur& variable) {
  const int W = g.width, H = g.height;
  const std::vector<int32_t> counts = WalkCounts(DrainageCodes(g), W, H, 32768, false);
  std::vector<float> e(g.z.size());
  for (size_t i = 0; i < e.size(); ++i)
    e[i] = g.z[i] <= sea ? 0.0f : float(std::pow(double(counts[i]), double(v.flowExponent)));
  auto twice = [&](float sigma) {
    if (sigma > 0 && blurGrid) {
      blurGrid(e, W, H, sigma);
      blurGrid(e, W, H, sigma);
    }
  };
  twice(v.preBlur);
  if (v.variableBlur > 0 && variable) {
    std::vector<float> sigmas(e.size());
    for (size_t i = 0; i < e.size(); ++i) sigmas[i] = std::log10(std::max(e[i], 1.0f)) * v.variableBlur + 0.5f;
    variable(e, W, H, sigmas);
    variable(e, W, H, sigmas);
  }
  twice(v.postBlur);
  for (size_t i = 0; i < e.size(); ++i)
    if (g.z[i] <= sea) e[i] = 0;
  float elo, s;
  if (!Spread(e, v.amount, elo, s)) return;
  for (size_t i = 0; i < e.size(); ++i) {
    const float b = g.z[i];
    g.z[i] = Weigh(b, b - b * Share(e[i], elo, s) * v.effectBlend, mask, i);
  }
}

// One erosion cycle: the basins filled through the selection (the default slope from the cached
// range when the slope is below 0), then the incision with the cached range as it was before it.
inline void ErosionCycle(Heights& g, const std::vector<uint8_t>& mask, float lo, float hi, float sea, float slope,
                         float blur, float amount, bool uphill, const Blur& blurGrid) {
  if (!(slope >= 0)) slope = (hi - lo) / float(10 * (g.width + g.height));
  const std::vector<float> q(g.z.size(), sea);
  const std::vector<float> filled = SweepFill(g.z, q, g.width, g.height, slope).Run();
  for (size_t i = 0; i < g.z.size(); ++i) g.z[i] = Weigh(g.z[i], filled[i], mask, i);
  InciseFlow(g, lo, hi, sea, blur, amount, uphill, blurGrid);
}

}  // namespace reference
