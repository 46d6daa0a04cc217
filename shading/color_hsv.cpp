#include "shading/color_hsv.h"

#include <algorithm>
#include <cmath>

#include "shading/shade_math.h"

ColorHSV ColorHSV::FromPacked(uint32_t colour) {
  ColorHSV c;
  c.red = static_cast<float>(colour & 0xFF) / 255.0f;
  c.green = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  c.blue = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  return c;
}

uint32_t ColorHSV::Packed() const {
  auto byte = [](float v) { return static_cast<uint32_t>(shading::TruncSat(v * 255.0f)) & 0xFFu; };
  return byte(red) | (byte(green) << 8) | (byte(blue) << 16);
}

void RGBToHSV(ColorHSV& c) {
  const float mx = std::max({c.red, c.green, c.blue});
  const float mn = std::min({c.red, c.green, c.blue});
  c.value = mx;
  const float d = mx - mn;
  if (d < 1e-20f) {
    c.hue = -1.0f;
    c.saturation = 0.0f;
    return;
  }
  c.saturation = d / mx;
  // The sextant follows from which channel is the smallest (red tested first, then green), so
  // pure red, whose green is found smallest before its blue, gives 6.
  if (std::fabs(c.red - mn) < 1e-20f) c.hue = 3.0f - (c.green - c.blue) / d;
  else if (std::fabs(c.green - mn) < 1e-20f) c.hue = 5.0f - (c.blue - c.red) / d;
  else c.hue = 1.0f - (c.red - c.green) / d;
}

void HSVToRGB(ColorHSV& c) {
  if (c.hue < 0.0f) {
    c.red = c.green = c.blue = c.value;
    return;
  }
  if (!(c.hue < 7.0f)) return;  // also a hue that is no number
  const int i = static_cast<int>(std::floor(c.hue));
  const float f = c.hue - static_cast<float>(i);
  const float v = c.value, p = v * (1.0f - c.saturation);
  const float q = v * (1.0f - c.saturation * f);          // used by the odd sextants
  const float t = v * (1.0f - c.saturation * (1.0f - f));  // by the even ones
  switch (i) {
    case 0:
    case 6: c.red = v, c.green = t, c.blue = p; break;
    case 1: c.red = q, c.green = v, c.blue = p; break;
    case 2: c.red = p, c.green = v, c.blue = t; break;
    case 3: c.red = p, c.green = q, c.blue = v; break;
    case 4: c.red = t, c.green = p, c.blue = v; break;
    default: c.red = v, c.green = p, c.blue = q; break;
  }
}
