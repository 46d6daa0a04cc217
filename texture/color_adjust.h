// The Texture menu's colour adjustments and the transfers between the texture, the heights and
// the selection.
//
// Each works on every pixel (rows from the south edge, as the surface's) under a progress window
// with Cancel and returns 0, or -1 after a cancel (the surface-command road then restores the
// surface). Pixels are rebuilt with alpha 0; channel results are truncated
// toward zero. Where a selection weights a change, a pixel inside an active mask moves by
// w = byte / 255 of the way from its old channel to the new one.
#pragma once

#include <cstdint>

class SurfMap;
class VideoBuffer;
class Selection;

// How a pixel reads as a number in the transfers from the texture.
enum TextureValueEncoding : int {
  kGrayscaleCombine = 0,  // 0.3 R + 0.59 G + 0.11 B
  kRG16Combine = 1,       // R + 256 G
  kRGB24Combine = 2,      // R + 256 G + 65536 B
  kBGR24Combine = 3,      // B + 256 G + 65536 R
};

// Adds the changes to each pixel's hue (in sextants, 1.0 is 60 degrees), saturation and value.
// The hue turns round the colour circle; saturation and value stay within 0..1. A grey keeps no
// hue and so ignores the hue change. The selection plays no part.
int AdjustTextureHSV(VideoBuffer& texture, float hueChange, float saturationChange, float valueChange);
// Adds the truncated amounts to red, green and blue modulo 256, through the selection.
int AddToTextureRGBWithWrap(VideoBuffer& texture, const Selection* selection, float red, float green, float blue);
// Each pixel becomes the grey trunc(0.2989 R + 0.587 G + 0.114 B).
int ConvertTextureToGrayscale(VideoBuffer& texture);
// The same greys stretched from their smallest to their largest onto 0..255 (one colour: black).
int ConvertTextureToFullScaleGrayscale(VideoBuffer& texture);
// Sets red, green and blue (each clamped to 0..255) through the selection; a negative amount
// leaves its channel as it is.
int SetTextureRGBComponents(VideoBuffer& texture, const Selection* selection, float red, float green, float blue);

// The number a pixel (0x00BBGGRR) stands for; 0 for an encoding outside the four.
float DecodeTextureValue(uint32_t pixel, int encoding);
// The same scaled onto a mask byte: the grey as it is, the 16-bit and 24-bit numbers over their
// whole range onto 0..255.
uint8_t DecodeTextureMaskByte(uint32_t pixel, int encoding);

// The heights become the pixels' numbers, through the selection ("Transferring texture to height").
int TransferTextureToHeight(SurfMap& surface, int encoding);
// The mask bytes become the pixels' numbers; a byte above 0 switches the mask on.
int TransferTextureToSelection(SurfMap& surface, int encoding);
// Every pixel becomes the grey of its mask byte, whether or not the mask is active.
int TransferSelectionToTexture(SurfMap& surface);
