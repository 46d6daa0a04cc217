// TEMPORARY: the blend, sanitise and convolution helpers of filters/ and core/ that the brush
// uses, until those land; then the brush calls them and this file goes.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/surf_map.h"
#include "filters/convolution_kernel.h"

namespace standin {

// Bits 4 to 7 of mode pick the operation: mode 0x10 with o = 10, k = 0.5, v = 4 gives 12. Unlisted
// values keep o.
inline float ApplyBlendOperation(float o, float k, float v, unsigned mode) {
  const float e = k * v;
  switch ((mode >> 4) & 0xF) {
    case 0: return o + k * (v - o);
    case 1: return e + o;
    case 2: return o - e;
    case 3: return o * k * v;
    // A divisor near zero keeps o, avoiding an infinity or NaN.
    case 4: return std::fabs(e) <= 1e-10f ? o : o / e;
    case 5: return e < o ? e : o;
    case 6: return o > e ? o : e;
    case 7: return powf(o, e);
    case 8: return std::fabs(k) >= 1e-4f ? v : o;
    default: return o;
  }
}

// Works on the bits: zeros, denormals and NaN become +0, and infinities become the largest finite
// float of their sign.
inline float SanitizeFloat(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t exponent = bits & 0x7F800000u;
  if (exponent == 0) return 0.0f;
  if (exponent != 0x7F800000u) return value;
  if (bits & 0x007FFFFFu) return 0.0f;
  return (bits & 0x80000000u) ? -3.4028235e38f : 3.4028235e38f;
}

inline void SetBlur(ConvolutionKernel& k) {
  const int n = k.GetStorageSide();
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) k.Cell(r, c) = 1.0f;
  // At size 3 this is 1/9, so flat ground keeps its height.
  k.scale = 1.0f / float(k.GetSize() * k.GetSize());
}

inline void SetHighpass(ConvolutionKernel& k) {
  const int n = k.GetStorageSide();
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) k.Cell(r, c) = -1.0f;
  // Set after the fill, which would overwrite it; at size 3, 9 and eight times -1 sum to 1.
  k.Cell(n / 2, n / 2) = float(k.GetSize() * k.GetSize());
  k.scale = 1.0f;
}

// out must not be the surface's own rows, or later cells would read filtered neighbours. Rows from
// H on stay unwritten.
inline int Apply(const ConvolutionKernel& k, const SurfMap& s, int x0, int y0, int columns, int rows, float* const* out,
                 int oc, int orow) {
  const int m = k.GetSize() / 2, W = s.GetWidth(), H = s.GetHeight();
  for (int y = y0; y < std::min(y0 + rows, H); ++y)
    for (int x = x0; x < x0 + columns; ++x) {
      double sum = 0;
      for (int kr = 0; kr < k.GetSize(); ++kr)
        for (int kc = 0; kc < k.GetSize(); ++kc) {
          // Past an edge the nearest edge sample repeats, so no weight drops out.
          const int yy = std::clamp(y - m + kr, 0, H - 1), xx = std::clamp(x - m + kc, 0, W - 1);
          sum += double(k.Weight(kr, kc) * s.GetRows()[yy][xx]);
        }
      out[orow + (y - y0)][oc + (x - x0)] = float(sum * double(k.scale));
    }
  return 0;
}

}  // namespace standin

namespace standin {
inline int EditKernel(ConvolutionKernel&) { return 2; }
}  // namespace standin
