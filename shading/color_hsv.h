// ColorHSV: a colour as red, green and blue (0..1 each) beside its hue, saturation and value,
// with the conversions between the two.
//
// Hue counts sextants: 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta and 6 red (red is 6, not 0),
// and -1 for a grey, which has no hue. The conversions are shared by the Texture menu's colour
// adjustments, the channel transfer and the line-of-sight tint.
#pragma once

#include <cstdint>

struct ColorHSV {
  float red = 0, green = 0, blue = 0;
  float hue = 0, saturation = 0, value = 0;

  // From a packed 0x00BBGGRR colour: each byte / 255; hue, saturation and value 0.
  static ColorHSV FromPacked(uint32_t colour);
  // Red, green and blue times 255, truncated, the low byte of each (alpha 0).
  uint32_t Packed() const;
};

// Fills hue, saturation and value from red, green and blue.
void RGBToHSV(ColorHSV& colour);
// Fills red, green and blue from hue, saturation and value; a negative hue gives the grey of the
// value. A hue of 7 or more leaves the three as they were.
void HSVToRGB(ColorHSV& colour);
