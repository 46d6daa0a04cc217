/*
 * Checks how a ColorList turns a position t into a colour and how the list travels through its
 * text block. Make builds a list in place, and ReadText runs a string through a tokenizer into
 * ReadBlock. Colours are packed with red in the low byte, so the channel loops shift by 0, 8 and
 * 16. Lookups are held against fixed values, against the linear formula worked out again, and
 * against the bounds that MonotoneBetween promises.
 */
#include "shading/color_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <algorithm>

#include "core/tokenizer.h"

namespace {

ColorList Make(std::vector<uint32_t> entries, int mode = 1, double exponent = 1.0) {
  ColorList l;
  for (uint32_t c : entries) l.Append(c);
  l.Mode = mode;
  l.Exponent = exponent;
  return l;
}

// Halfway from black to white is 127.5 per channel, cut to 0x7F; exponent 2 turns t = 0.5 into
// 0.25, so 63.75 becomes 0x3F. Nearest with four entries puts 0.5 at position 1.5, which rounds up
// to index 2, the entry 3.
TEST(ColorList, LookupCases) {
  struct Case {
    const char* what;
    ColorList list;
    float t;
    uint32_t expected;
  } cases[] = {
      {"one entry, nearest", Make({0x123456}, 0), 0.3f, 0x123456},
      {"one entry, cubic", Make({0x123456}, 2), 0.7f, 0x123456},
      {"two entries cubic is linear", Make({0x000000, 0xFFFFFF}, 2), 0.5f, 0x7F7F7F},
      {"linear truncates", Make({0x000000, 0xFFFFFF}, 1), 0.5f, 0x7F7F7F},
      {"nearest rounds up at one half", Make({1, 2, 3, 4}, 0), 0.5f, 3},
      {"exponent 2 squares t", Make({0x000000, 0xFFFFFF}, 1, 2.0), 0.5f, 0x3F3F3F},
      {"huge exponent gives the first entry", Make({0x0000FF, 0xFF0000}, 1, 1e20), 0.6f, 0x0000FF},
      {"t at 1 gives the last entry", Make({1, 2, 3}, 1), 1.0f, 3},
      {"not a number gives the first entry", Make({1, 2, 3}, 1), std::nanf(""), 1},
      {"empty list gives black", Make({}, 1), 0.5f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.list.Lookup(c.t), c.expected) << c.what;
}

TEST(ColorList, LinearMatchesTheLibraryRemainderEverywhere) {
  ColorList l = Make({0x102030, 0xF0E0D0, 0x00FF00, 0x808080, 0xFFFFFF, 0x000000, 0x3355AA});
  // k stops short of both ends, so t stays below 1 and i + 1 is at most 6, the last index.
  for (int k = 1; k < 20000; ++k) {
    const float t = k / 20000.0f;
    const int n = l.GetSize();
    const float d = 1.0f / (n - 1), e = 1.0f / d;
    const int i = static_cast<int>(e * t);
    // The remainder within one stretch, scaled to 0..1. It must stay in float: near a joint the
    // rounding decides which side t falls on, and the comparison is exact.
    const float f = std::fmod(t, d) * e;
    uint32_t expected = 0;
    for (int s = 0; s < 24; s += 8) {
      const float a = float((l.At(i) >> s) & 0xFF), b = float((l.At(i + 1) >> s) & 0xFF);
      expected |= (uint32_t(int(a + (b - a) * f)) & 0xFF) << s;
    }
    ASSERT_EQ(l.Lookup(t), expected) << t;
  }
}

// The height table of the shading trusts MonotoneBetween to say that equal colours at both ends
// of a range mean one colour throughout: windows of consecutive floats across the joints between
// entries (where the remainder can wrap) and inside the stretches, each checked float by float.
TEST(ColorList, MonotoneBetweenHoldsFloatByFloat) {
  const struct {
    const char* what;
    ColorList list;
    // True if some window of at least two floats strictly inside 0..1 must be claimed; false if
    // none may be.
    bool claimsSomewhere;
  } lists[] = {
      {"linear, seven entries", Make({0x102030, 0xF0E0D0, 0x00FF00, 0x808080, 0xFFFFFF, 0x000000, 0x3355AA}), true},
      {"linear, two entries", Make({0x00FF10, 0xFF0080}), true},
      {"linear, three entries", Make({0xFFFFFF, 0x000000, 0xFFFFFF}), true},
      {"nearest, forty entries", Make({1, 0xFF, 0xFF00, 0x10203, 0xFFFFFF, 7, 0x800000, 0x7F7F7F, 2, 3, 4, 5, 6, 7,
                                       8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                       28, 29, 30, 31, 32, 0xABCDEF}, 0), true},
      {"one entry", Make({0x123456}), true},
      {"cubic", Make({0x000000, 0xFF00FF, 0x00FF00, 0xFFFFFF}, 2), false},
      {"exponent", Make({0x000000, 0xFFFFFF}, 1, 2.0), false},
  };
  for (const auto& c : lists) {
    const ColorList& l = c.list;
    const int n = l.GetSize();
    std::vector<float> centres = {0.0f, 1.0f, 0.37f, 0.5f, 0.999f, 1e-6f};
    for (int i = 1; i < n - 1; ++i) centres.push_back(static_cast<float>(i) / static_cast<float>(n - 1));
    bool claimed = false;
    for (const float centre : centres) {
      std::vector<float> t(1, centre);
      // Sixty neighbours on each side give 121 consecutive floats. Around 0 and 1 they also reach
      // t below 0 and above 1.
      for (int k = 0; k < 60; ++k) t.insert(t.begin(), std::nextafter(t.front(), -1.0f));
      for (int k = 0; k < 60; ++k) t.push_back(std::nextafter(t.back(), 2.0f));
      for (size_t a = 0; a < t.size(); ++a)
        for (size_t b = a; b < t.size(); ++b) {
          // A refusal is always acceptable; only a claim is put to the test.
          if (!l.MonotoneBetween(t[a], t[b])) continue;
          claimed = claimed || (b > a && t[a] > 0.0f && t[b] < 1.0f);
          const uint32_t first = l.Lookup(t[a]), last = l.Lookup(t[b]);
          for (size_t m = a; m <= b; ++m)
            for (int s = 0; s < 24; s += 8) {
              // The shift binds tighter than the mask, so this takes one channel. When both ends
              // have the same colour, lo equals hi and every float between must give that colour
              // too.
              const int lo = std::min(first >> s & 0xFF, last >> s & 0xFF);
              const int hi = std::max(first >> s & 0xFF, last >> s & 0xFF);
              const int v = l.Lookup(t[m]) >> s & 0xFF;
              ASSERT_TRUE(v >= lo && v <= hi) << c.what << ": " << t[a] << ".." << t[b] << " at " << t[m];
            }
        }
    }
    EXPECT_EQ(claimed, c.claimsSomewhere) << c.what;
  }
}

// Both ends of the range are hit exactly; a ramp of one entry takes the start value.
TEST(ColorList, SpectrumRamp) {
  ColorList l;
  l.SetSpectrumRamp(0.06, 0.2, 4);
  ASSERT_EQ(l.GetSize(), 4);
  EXPECT_EQ(l.At(0), SpectrumColor(0.06));
  EXPECT_EQ(l.At(3), SpectrumColor(0.2));
  l.SetSpectrumRamp(0.4, 0.9, 1);
  ASSERT_EQ(l.GetSize(), 1);
  EXPECT_EQ(l.At(0), SpectrumColor(0.4));
}

// Returns ReadBlock's status: 0 on success, -1 when the text ends before ColorListEnd.
int ReadText(ColorList& l, const std::string& text) {
  Parser::Tokenizer tz;
  tz.OpenText(text);
  return l.ReadBlock(tz);
}

// 300 is 0x12C, so its low byte 0x2C becomes red; with 255 and 12 that packs to 0x0CFF2C. Mode 6
// reads as 2, its two low bits. The entry present before the read is replaced.
TEST(ColorListBlock, ReadsChannelsByTheirLowByte) {
  ColorList l = Make({0x111111});
  EXPECT_EQ(ReadText(l, "ColorList\nMode 6\nData\n300, 255, 12,\nColorListEnd\n"), 0);
  ASSERT_EQ(l.GetSize(), 1);
  EXPECT_EQ(l.At(0), 0x0CFF2Cu);
  EXPECT_EQ(l.Mode, 2);
}

TEST(ColorListBlock, DataSections) {
  ColorList l = Make({0x111111, 0x222222});
  EXPECT_EQ(ReadText(l, "ColorList\nGamma 1\nColorListEnd\n"), 0);
  EXPECT_EQ(l.GetSize(), 2) << "a block without Data keeps the entries";
  // Each Data line starts the list afresh, so 1,2,3 is dropped and two entries remain. The last
  // triple needs no trailing comma.
  EXPECT_EQ(ReadText(l, "ColorList\nData\n1,2,3,\nData\n4,5,6,\n7,8,9\nColorListEnd\n"), 0);
  ASSERT_EQ(l.GetSize(), 2);
  EXPECT_EQ(l.At(0), 0x060504u);
  // Gamma without a number sets 1e20, at which a t such as 0.6 looks up the first entry.
  EXPECT_EQ(ReadText(l, "ColorList\nGamma\nColorListEnd"), 0);
  EXPECT_EQ(l.Exponent, 1e20);
  EXPECT_EQ(ReadText(l, "ColorList\nMode 1\n"), -1);
}

// Pins the exact layout: five decimals for Gamma, channels padded to three places with red first,
// and a comma after each.
TEST(ColorListBlock, WriteReadWriteIsIdentical) {
  ColorList l = Make({0x0CFF2C, 0x000000, 0xFFFFFF}, 3, 0.25);
  const std::string first = l.BlockText();
  EXPECT_EQ(first, "ColorList\nGamma 0.25000\nMode 3\nData\n  44, 255,  12,\n   0,   0,   0,\n 255, 255, 255,\nColorListEnd\n");
  ColorList back;
  ASSERT_EQ(ReadText(back, first), 0);
  EXPECT_EQ(back.BlockText(), first);
}

// The limit of 1e5 is applied by Assign; setting the field directly or reading a block can leave a
// larger exponent.
TEST(ColorList, AssignClampsTheGamma) {
  ColorList a = Make({1, 2}, 0, 1e9);
  ColorList b;
  b.Assign(a);
  EXPECT_EQ(b.Entries(), a.Entries());
  EXPECT_DOUBLE_EQ(b.Exponent, 1e5);
}

}  // namespace
