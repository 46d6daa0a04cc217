// The colour adjustments and transfers on textures of a few pixels.
#include "texture/color_adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/surf_map.h"
#include "shading/color_hsv.h"
#include "support/scripted_fixture.h"
#include "texture/color_shift.h"

namespace {

// A texture of the given pixels in one row (and a copy of it as a second row; a black pixel after
// a single one, as a texture has two columns at least), with a mask byte per pixel when given.
struct Strip {
  // Pixels and mask bytes live in one map, so a test can hand a texture and its own selection to
  // the same call.
  SurfMap map;
  explicit Strip(const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& mask = {}) {
    map.SetSize(std::max(int(pixels.size()), 2), 2);
    // Each pixel starts with 0xAA in its top byte. An expected value with a zero top byte
    // therefore also proves that the operation cleared it.
    for (int y = 0; y < 2; ++y)
      for (size_t x = 0; x < pixels.size(); ++x) map.GetTexture()->SetPixel(int(x), y, pixels[x] | 0xAA000000u);
    // Mask bytes go into the first row only, which is the row At reads by default. With an empty
    // mask SetByte is not called, and the selection stays inactive.
    for (size_t x = 0; x < mask.size(); ++x) map.GetSelection()->SetByte(int(x), 0, mask[x]);
  }
  VideoBuffer& texture() { return *map.GetTexture(); }
  uint32_t At(int x, int y = 0) { return texture().GetPixel(x, y); }
};

class ColorAdjust : public ScriptedHostTest {};

// Red is the low byte of a packed colour and blue the third. Hue counts sextants, with -1 for
// greys, and red comes out as 6 rather than 0.
TEST(ColorHSVTest, SextantsWithRedAtSixAndGreysWithoutHue) {
  struct Case {
    uint32_t colour;
    float hue, saturation, value;
  };
  const Case cases[] = {
      {0x0000FF, 6, 1, 1},        // red: its green is found smallest before its blue
      {0x00FFFF, 1, 1, 1},        // yellow
      {0x00FF00, 2, 1, 1},        // green
      {0xFFFF00, 3, 1, 1},        // cyan
      {0xFF0000, 4, 1, 1},        // blue
      {0xFF00FF, 5, 1, 1},        // magenta
      {0x808080, -1, 0, 128.0f / 255},
      {0x000000, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    ColorHSV hsv = ColorHSV::FromPacked(c.colour);
    RGBToHSV(hsv);
    EXPECT_FLOAT_EQ(hsv.hue, c.hue);
    EXPECT_FLOAT_EQ(hsv.saturation, c.saturation);
    EXPECT_FLOAT_EQ(hsv.value, c.value);
    // Both conversions work in place on the same object, so this step rebuilds the channels from
    // the hue, saturation and value just checked.
    HSVToRGB(hsv);
    EXPECT_EQ(hsv.Packed(), c.colour) << "and back";
  }
  ColorHSV far = ColorHSV::FromPacked(0x123456);
  // RGBToHSV is not called here. Saturation and value are full, which leaves the hue as the one
  // value out of range.
  far.hue = 7.0f;
  far.saturation = far.value = 1;
  HSVToRGB(far);
  EXPECT_EQ(far.Packed(), 0x123456u) << "a hue of 7 leaves the channels";
}

TEST_F(ColorAdjust, ColorShiftBoundsThenKeepsTheLowByte) {
  Strip s({0x00B4B4B4, 0x00102030});
  ASSERT_EQ(AdjustTextureColorShift(s.texture(), 0, 1, 0, 0, 255), 0);
  EXPECT_EQ(s.At(0), 0x00B4B4B4u) << "the defaults keep the colour and clear alpha";
  EXPECT_EQ(s.At(1), 0x00102030u);
  // The first call left the colours unchanged, so this one starts again from 180. The bound of 300
  // lets 280 through, and the low byte then takes 280 - 256 = 24.
  AdjustTextureColorShift(s.texture(), 0, 1, 100, 0, 300, true);
  EXPECT_EQ(s.At(0), 0x00181818u) << "180 + 100 = 280, stored as 24";
  // No wrap here: 16, 32 and 48 become 116, 132 and 148.
  EXPECT_EQ(s.At(1), 0x00748494u);
}

TEST_F(ColorAdjust, AddWithWrapThroughTheSelection) {
  struct Case {
    const char* name;
    float red;
    uint32_t before;
    uint8_t mask;  // 0: no selection
    uint32_t after;
  };
  const Case cases[] = {
      {"200 + 100 wraps to 44", 100, 0x000000C8, 0, 0x0000002C},
      {"-1.5 adds -1: 0 becomes 255", -1.5f, 0x00000000, 0, 0x000000FF},
      {"half the way at byte 128", 100, 0x000000C8, 128, 0x00000079},  // 200 + 128/255 (44 - 200)
      {"a byte of 255 is the whole way", 100, 0x000000C8, 255, 0x0000002C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strip s({c.before}, c.mask ? std::vector<uint8_t>{c.mask} : std::vector<uint8_t>{});
    // The selection is passed in every case. When it is inactive the whole texture changes. At
    // byte 128 the wrap comes before the blend: 200 - 156 * 128 / 255 is 121.7, cut to 121 (0x79).
    ASSERT_EQ(AddToTextureRGBWithWrap(s.texture(), s.map.GetSelection(), c.red, 0, 0), 0);
    EXPECT_EQ(s.At(0), c.after);
  }
}

TEST_F(ColorAdjust, SetComponentsIgnoresNegativeAmountsAndClamps) {
  Strip s({0x00334455, 0x00010203}, {255, 0});
  // The mask is switched on explicitly, so the byte of 0 excludes the second pixel.
  s.map.GetSelection()->SetActive(true);
  ASSERT_EQ(SetTextureRGBComponents(s.texture(), s.map.GetSelection(), -1, 300, 20), 0);
  EXPECT_EQ(s.At(0), 0x0014FF55u) << "red kept, green 255, blue 20";
  // The colour stays, but the 0xAA top byte is cleared even outside the selection.
  EXPECT_EQ(s.At(1), 0x00010203u) << "an unselected pixel";
  Strip half({0x00334455});
  // Without a selection every pixel is set. The sign is tested before the fraction is cut, or -0.5
  // would become 0 and erase red; 1.9 is cut to 1.
  SetTextureRGBComponents(half.texture(), nullptr, -0.5f, 0, 1.9f);
  EXPECT_EQ(half.At(0), 0x00010055u) << "-0.5 is below 0 too, and keeps red";
}

TEST_F(ColorAdjust, GrayscalesAndTheirStretch) {
  Strip white({0x00FFFFFF});
  ConvertTextureToGrayscale(white.texture());
  EXPECT_EQ(white.At(0), 0x00FEFEFEu) << "the weights add up to 0.9999";
  // Two equal pixels are needed: a single one would get a black neighbour, and the range would no
  // longer be empty.
  Strip one({0x00123456, 0x00123456});
  ConvertTextureToFullScaleGrayscale(one.texture());
  EXPECT_EQ(one.At(0), 0u) << "one colour gives black";
  Strip two({0x00202020, 0x00404040, 0x00606060});
  ConvertTextureToFullScaleGrayscale(two.texture());
  EXPECT_EQ(two.At(0), 0u);
  // The middle grey is (64 - 32) / (96 - 32) * 255 = 127.5, cut to 127.
  EXPECT_EQ(two.At(1), 0x007F7F7Fu);
  EXPECT_EQ(two.At(2), 0x00FFFFFFu);
}

TEST_F(ColorAdjust, AdjustHSVTurnsRoundTheCircleAndHoldsItsRange) {
  const std::vector<uint32_t> colours = {0x0000FF, 0x00FF00, 0x3366CC, 0x808080, 0x102030};
  struct Case {
    const char* name;
    float h, s, v;
    std::vector<uint32_t> expected;  // empty: each colour within 1 of itself
  };
  // Red has hue 6, so one sextant on gives 7, which HSVToRGB would ignore; the hue must first come
  // back to 1. At full value 0x3366CC grows by 255 / 204, so green 102 becomes 127.5, cut to 0x7F.
  const Case cases[] = {
      {"no change", 0, 0, 0, {}},
      {"a whole turn", 6, 0, 0, {}},
      {"a turn backwards", -12, 0, 0, {}},
      {"one sextant on: red to yellow, green to cyan; greys keep", 1, 0, 0,
       {0x00FFFF, 0xFFFF00, 0x33CC99, 0x808080, 0x103020}},
      {"saturation beyond 1 is full", 0, 5, 0, {0x0000FF, 0x00FF00, 0x0044CC, 0x808080, 0x001830}},
      {"value below 0 is black", 0, 0, -2, {0, 0, 0, 0, 0}},
      {"value beyond 1 is full", 0, 0, 5, {0x0000FF, 0x00FF00, 0x3F7FFF, 0xFFFFFF, 0x55AAFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strip s(colours);
    ASSERT_EQ(AdjustTextureHSV(s.texture(), c.h, c.s, c.v), 0);
    for (size_t i = 0; i < colours.size(); ++i) {
      const uint32_t got = s.At(int(i));
      if (c.expected.empty()) {
        // The trip through floating point may lose one step per channel, so these cases allow a
        // difference of 1.
        for (int shift : {0, 8, 16})
          EXPECT_NEAR(int((got >> shift) & 0xFF), int((colours[i] >> shift) & 0xFF), 1) << i;
        EXPECT_EQ(got >> 24, 0u);
      } else {
        EXPECT_EQ(got, c.expected[i]) << i;
      }
    }
  }
}

TEST_F(ColorAdjust, DecodingsOfTheTransfers) {
  const uint32_t pixel = 0x123456;  // red 0x56, green 0x34, blue 0x12
  // The low two bytes form the number: 0x34 * 256 + 0x56 = 13398.
  EXPECT_FLOAT_EQ(DecodeTextureValue(pixel, kRG16Combine), 13398.0f);
  EXPECT_FLOAT_EQ(DecodeTextureValue(pixel, kRGB24Combine), float(0x123456));
  EXPECT_FLOAT_EQ(DecodeTextureValue(pixel, kBGR24Combine), float(0x563412));
  // Red weighs 0.3, and the fraction is kept: 0.3 * 255 = 76.5.
  EXPECT_FLOAT_EQ(DecodeTextureValue(0x0000FF, kGrayscaleCombine), 76.5f);
  // An unknown combine mode decodes to 0.
  EXPECT_FLOAT_EQ(DecodeTextureValue(pixel, 9), 0.0f);
  // Each mode's largest value is scaled to 255, whether it spans 24 bits or 16.
  EXPECT_EQ(DecodeTextureMaskByte(0xFFFFFF, kRGB24Combine), 255);
  EXPECT_EQ(DecodeTextureMaskByte(0x00FFFF, kRG16Combine), 255);
  EXPECT_EQ(DecodeTextureMaskByte(0x808080, kGrayscaleCombine), 128);
}

TEST_F(ColorAdjust, TransfersBetweenTextureHeightsAndSelection) {
  Strip s({0x123456, 0x000000, 0x404040});
  ASSERT_EQ(TransferTextureToHeight(s.map, kRG16Combine), 0);
  EXPECT_EQ(s.map.GetRows()[0][0], 13398.0f);
  EXPECT_EQ(s.map.GetRows()[1][2], float(0x4040));

  // A selected byte keeps the mask on; black pixels write 0 and never switch it off.
  Selection& mask = *s.map.GetSelection();
  mask.SetByte(1, 1, 9);
  ASSERT_TRUE(mask.IsActive());
  ASSERT_EQ(TransferTextureToSelection(s.map, kGrayscaleCombine), 0);
  EXPECT_EQ(mask.GetByte(1, 0), 0);
  EXPECT_EQ(mask.GetByte(1, 1), 0);
  EXPECT_EQ(mask.GetByte(2, 0), 64);
  EXPECT_TRUE(mask.IsActive());
  EXPECT_FALSE(mask.WasActive());

  mask.SetByte(0, 0, 200);
  // Deactivating keeps the bytes, so the transfer still finds the 200 written just before.
  mask.Deactivate();
  ASSERT_EQ(TransferSelectionToTexture(s.map), 0);
  EXPECT_EQ(s.At(0), 200u * 0x010101u) << "whether the mask is active or not";
  EXPECT_EQ(s.At(1), 0u);
}

}  // namespace
