// Small numeric helpers of the shading code.
//
// Colour formulas truncate floating values to integers and keep bytes of them. A float-to-int
// conversion of a value outside the int range (or of NaN) is undefined in C++, so every such
// truncation goes through TruncSat: toward zero, saturated, NaN giving 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/unit_normal.h"

namespace shading {

inline int TruncSat(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483647.0) return -2147483647;
  return static_cast<int>(v);
}

using core::UnitNormal;

inline double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
inline float Clamp01f(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A channel value 0..255 (NaN counts as 0), truncated.
inline uint32_t ChannelByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint32_t>(v);
}

inline uint32_t PackRGB(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
inline uint32_t RedOf(uint32_t c) { return c & 0xFF; }
inline uint32_t GreenOf(uint32_t c) { return (c >> 8) & 0xFF; }
inline uint32_t BlueOf(uint32_t c) { return (c >> 16) & 0xFF; }

}  // namespace shading
