// TEMPORARY: the blend and sanitise helpers of filters/ and core/ that the brush uses, until
// those land; then the brush calls them and this file goes.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/surf_map.h"

namespace standin {

inline float ApplyBlendOperation(float o, float k, float v, unsigned mode) {
  const float e = k * v;
  switch ((mode >> 4) & 0xF) {
    case 0: return o + k * (v - o);
    case 1: return e + o;
    case 2: return o - e;
    case 3: return o * k * v;
    case 4: return std::fabs(e) <= 1e-10f ? o : o / e;
    case 5: return e < o ? e : o;
    case 6: return o > e ? o : e;
    case 7: return powf(o, e);
    case 8: return std::fabs(k) >= 1e-4f ? v : o;
    default: return o;
  }
}

inline float SanitizeFloat(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t exponent = bits & 0x7F800000u;
  if (exponent == 0) return 0.0f;
  if (exponent != 0x7F800000u) return value;
  if (bits & 0x007FFFFFu) return 0.0f;
  return (bits & 0x80000000u) ? -3.4028235e38f : 3.4028235e38f;
}

}  // namespace standin
