/*
 * Recolours a texture in place and carries values between a surface's texture, its heights and its
 * selection mask. The work is split by rows that run in parallel, so a pixel function may write
 * only to its own pixel or row. Channel edits that respect the mask blend from the old byte to a
 * target by the mask's weight, while the hue and grey conversions ignore the mask. Transfers cover
 * only the area both sides share. With nothing to work on the functions return 0; otherwise the
 * result comes from the row loop's Finish.
 */
#include "texture/color_adjust.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/selection.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "shading/color_hsv.h"
#include "shading/shade_math.h"
#include "core/row_loop.h"

namespace {

// Pixel bytes in memory: blue, green, red, alpha.
inline uint32_t PackedAt(const uint8_t* p) { return shading::PackRGB(p[2], p[1], p[0]); }

// A packed colour has red in its low byte and blue in bits 16 to 23, the reverse of the order in
// memory: 0x0000FF, pure red, is stored as 0, 0, 255, 0.
inline void Store(uint8_t* p, uint32_t packed) {
  p[0] = uint8_t(packed >> 16);
  p[1] = uint8_t(packed >> 8);
  p[2] = uint8_t(packed);
  p[3] = 0;
}

// The value is narrowed to a byte without a check, so callers must pass 0..255.
inline void StoreGrey(uint8_t* p, int grey) { p[0] = p[1] = p[2] = uint8_t(grey), p[3] = 0; }

// The weight of an active mask at a pixel, else 1.
class Weights {
 public:
  // A missing or inactive mask becomes a null pointer, which At reads as full weight everywhere.
  // The mask is not owned and must outlive this object.
  explicit Weights(const Selection* s) : s_(s && s->IsActive() ? s : nullptr) {}
  float At(int x, int y) const {
    // Pixels beyond the mask's edges also get full weight, so a texture larger than its mask is
    // changed there as if unmasked.
    if (!s_ || x >= s_->GetWidth() || y >= s_->GetHeight()) return 1.0f;
    return float(s_->GetByte(x, y)) / 255.0f;
  }

 private:
  const Selection* s_;
};

// The weights add up to 0.9999, so white gives 254.97, which truncates to 254.
inline float Luminance(const uint8_t* p) { return 0.2989f * p[2] + 0.587f * p[1] + 0.114f * p[0]; }

// Every pixel of the texture (its bytes blue, green, red, alpha) through f(pixel, x, y), the rows in
// parallel under the progress window.
template <typename PerPixel>
int EachPixel(VideoBuffer& texture, const char* text, PerPixel&& f) {
  if (texture.IsEmpty()) return 0;
  const int w = texture.GetWidth();
  core::RowLoop loop(text, 7);
  // The row function is shared by the parallel rows; f may read what it captured but must not
  // write to it.
  return loop.Finish(loop.Parallel(0, texture.GetHeight(), w, [&](int y) {
    uint8_t* row = texture.GetRow(y);
    for (int x = 0; x < w; ++x) f(row + int64_t(x) * 4, x, y);
  }));
}

// Each channel k (0 blue, 1 green, 2 red) moves the selection's weight of the way from its value c
// to target(k, c), truncated and held to 0..255.
template <typename Target>
int TowardChannels(VideoBuffer& texture, const Selection* selection, const char* text, Target&& target) {
  // Reads the mask's active state once, before the rows start.
  const Weights weights(selection);
  return EachPixel(texture, text, [&](uint8_t* p, int x, int y) {
    const float wt = weights.At(x, y);
    for (int k = 0; k < 3; ++k) {
      const float c = p[k];
      // With c 100, target 200 and mask byte 128 the weight is 0.502 and the result 150.2, stored
      // as 150. The clamp comes after the blend, so a target outside 0..255 still pulls with its
      // full size.
      p[k] = uint8_t(std::clamp(shading::TruncSat(c + wt * (float(target(k, int(p[k]))) - c)), 0, 255));
    }
    // The fourth byte is cleared even where the weight is 0 and the colour stays.
    p[3] = 0;
  });
}

}  // namespace

int AdjustTextureHSV(VideoBuffer& texture, float hueChange, float saturationChange, float valueChange) {
  return EachPixel(texture, "Adjusting texture HSV", [&](uint8_t* p, int, int) {
    ColorHSV c = ColorHSV::FromPacked(PackedAt(p));
    RGBToHSV(c);
    // A negative hue is left as it is; such a pixel changes only in saturation and value.
    if (c.hue >= 0.0f) {
      // Round the colour circle rather than off its end.
      float h = std::fmod(c.hue + hueChange, 6.0f);
      // fmod keeps the sign of its first argument: 0.5 less 1 gives -0.5, which becomes 5.5, while
      // 5.5 plus 1 has already come round to 0.5.
      if (h < 0.0f) h += 6.0f;
      c.hue = h;
    }
    c.saturation = shading::Clamp01f(c.saturation + saturationChange);
    c.value = shading::Clamp01f(c.value + valueChange);
    HSVToRGB(c);
    Store(p, c.Packed());
  });
}

int AddToTextureRGBWithWrap(VideoBuffer& texture, const Selection* selection, float red, float green, float blue) {
  // In the order of the channel index, blue first. Fractions are dropped before the addition.
  const int add[3] = {shading::TruncSat(blue), shading::TruncSat(green), shading::TruncSat(red)};
  // Unsigned arithmetic wraps both ways: 250 + 10 gives 4, and 5 - 10 gives 251. Only the target
  // wraps; a half selected pixel moves part of the way from 250 down to 4.
  return TowardChannels(texture, selection, "Adding to texture RGB",
                        [&](int k, int c) { return int((unsigned(c) + unsigned(add[k])) & 0xFFu); });
}

int ConvertTextureToGrayscale(VideoBuffer& texture) {
  return EachPixel(texture, "Converting texture to grayscale", [](uint8_t* p, int, int) {
    StoreGrey(p, std::clamp(shading::TruncSat(Luminance(p)), 0, 255));
  });
}

int ConvertTextureToFullScaleGrayscale(VideoBuffer& texture) {
  if (texture.IsEmpty()) return 0;
  const int w = texture.GetWidth(), h = texture.GetHeight();
  core::RowLoop loop("Converting texture to full-scale grayscale", 7);
  // The range per row, combined in row order afterwards.
  std::vector<float> rowMin(size_t(h), 1e20f), rowMax(size_t(h), -1e20f);
  // The first pass only reads, so if it does not complete, the texture is still unchanged on
  // return.
  if (!loop.Parallel(0, h, w, [&](int y) {
        const uint8_t* row = texture.GetRow(y);
        float lo = 1e20f, hi = -1e20f;
        for (int x = 0; x < w; ++x) {
          const float l = Luminance(row + int64_t(x) * 4);
          lo = std::min(lo, l);
          hi = std::max(hi, l);
        }
        // Each row writes its own slot, which lets the rows run in parallel without a lock.
        rowMin[size_t(y)] = lo;
        rowMax[size_t(y)] = hi;
      }))
    return loop.Finish(false);
  const float lo = *std::min_element(rowMin.begin(), rowMin.end());
  const float hi = *std::max_element(rowMax.begin(), rowMax.end());
  // A texture of one even grey has no range; dividing by 1 instead of 0 turns it black.
  const float range = std::fabs(hi - lo) < 1e-10f ? 1.0f : hi - lo;
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    uint8_t* row = texture.GetRow(y);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + int64_t(x) * 4;
      // With luminances from 50 to 150, a pixel at 100 gives 127.5 and is stored as 127.
      const float v = (Luminance(p) - lo) * 255.0f / range;
      StoreGrey(p, shading::TruncSat(std::clamp(v, 0.0f, 255.0f)));
    }
  }));
}

int SetTextureRGBComponents(VideoBuffer& texture, const Selection* selection, float red, float green, float blue) {
  // The sign is tested on the amount as typed, so -0.5 leaves its channel alone as -1 does.
  const float amounts[3] = {blue, green, red};
  return TowardChannels(texture, selection, "Setting texture RGB components", [&](int k, int c) {
    // A negative amount returns the channel's own value, so the blend moves it nowhere. Amounts
    // above 255 are not cut here: 300 at mask byte 128 takes a 0 to 150, and at full weight to
    // 255.
    return amounts[k] >= 0.0f ? shading::TruncSat(amounts[k]) : c;
  });
}

// The combined encodings treat the bytes as digits of base 256: red 1 and green 2 give 513 as
// RG16. The largest, 16777215, still fits a float exactly. An unknown encoding gives 0.
float DecodeTextureValue(uint32_t pixel, int encoding) {
  const float r = float(pixel & 0xFF), g = float((pixel >> 8) & 0xFF), b = float((pixel >> 16) & 0xFF);
  switch (encoding) {
    case kGrayscaleCombine: return 0.3f * r + 0.59f * g + 0.11f * b;
    case kRG16Combine: return r + 256.0f * g;
    case kRGB24Combine: return r + 256.0f * g + 65536.0f * b;
    case kBGR24Combine: return b + 256.0f * g + 65536.0f * r;
    default: return 0.0f;
  }
}

uint8_t DecodeTextureMaskByte(uint32_t pixel, int encoding) {
  float v = DecodeTextureValue(pixel, encoding);
  // Brings the 16-bit range down to a byte: 513 becomes 1.996 and then 1. Grey values already lie
  // in 0..255 and are not scaled.
  if (encoding == kRG16Combine) v = v * 255.0f * (1.0f / 65535.0f);
  else if (encoding == kRGB24Combine || encoding == kBGR24Combine) v = v * 255.0f * (1.0f / 16777215.0f);
  return uint8_t(shading::TruncSat(std::clamp(v, 0.0f, 255.0f)));
}

int TransferTextureToHeight(SurfMap& surface, int encoding) {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty() || !surface.HasStorage()) return 0;
  const int w = std::min(surface.GetWidth(), texture->GetWidth());
  const int h = std::min(surface.GetHeight(), texture->GetHeight());
  core::RowLoop loop("Transferring texture to height", 7);
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    // Only the height changes hands, and samples outside the shared area keep theirs.
    for (int x = 0; x < w; ++x) surface.SetSample(x, y, DecodeTextureValue(texture->GetPixel(x, y), encoding));
  }));
}

int TransferTextureToSelection(SurfMap& surface, int encoding) {
  const VideoBuffer* texture = surface.GetTexture();
  Selection* selection = surface.GetSelection();
  if (!texture || texture->IsEmpty() || !selection || selection->IsEmpty()) return 0;
  const int w = std::min(selection->GetWidth(), texture->GetWidth());
  const int h = std::min(selection->GetHeight(), texture->GetHeight());
  // The bytes are written straight into the rows, which leaves the mask's flags to be set by hand
  // afterwards.
  uint8_t** mask = selection->GetRows();
  bool any = false;
  // One char per row rather than vector<bool>, whose packed bits would make neighbouring rows
  // write to the same byte.
  std::vector<char> rowAny(size_t(h), 0);
  core::RowLoop loop("Transferring texture to selection", 7);
  const bool completed = loop.Parallel(0, h, w, [&](int y) {
    char seen = 0;
    for (int x = 0; x < w; ++x) {
      const uint8_t b = DecodeTextureMaskByte(texture->GetPixel(x, y), encoding);
      mask[y][x] = b;
      seen |= b != 0;
    }
    rowAny[size_t(y)] = seen;
  });
  // Combined once the rows are done, and also when the pass did not complete, since some rows may
  // already hold new bytes.
  for (char c : rowAny) any |= c != 0;
  // As every byte written through SetByte would leave the flags: the mask switched on by any byte
  // above 0 (an all-zero result never switches an active mask off), previous active cleared.
  selection->SetFlags(selection->IsActive() || any, false);
  return loop.Finish(completed);
}

int TransferSelectionToTexture(SurfMap& surface) {
  VideoBuffer* texture = surface.GetTexture();
  const Selection* selection = surface.GetSelection();
  // The mask need not be active: its bytes are copied either way, 0 as black and 255 as white.
  if (!texture || texture->IsEmpty() || !selection || selection->IsEmpty()) return 0;
  const int w = std::min(selection->GetWidth(), texture->GetWidth());
  const int h = std::min(selection->GetHeight(), texture->GetHeight());
  core::RowLoop loop("Transferring selection to texture", 7);
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    uint8_t* row = texture->GetRow(y);
    for (int x = 0; x < w; ++x) StoreGrey(row + int64_t(x) * 4, selection->GetByte(x, y));
  }));
}
