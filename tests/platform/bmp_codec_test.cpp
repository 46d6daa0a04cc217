#include "platform/bmp_codec.h"

#include <gtest/gtest.h>

#include "platform/picture_loader.h"

namespace {

// What the writers put before their rows reads back as the layout they meant, and the picture
// loader decodes such a file.
TEST(BmpCodec, HeadersReadBackAsWritten) {
  struct Case {
    int width, height, bits, palette;
  };
  const Case cases[] = {{7, 5, 8, 256}, {3, 2, 32, 0}, {5, 1, 24, 0}, {1, 9, 8, 2}};
  for (const Case& c : cases) {
    std::vector<uint8_t> file = platform::BmpHeaders(c.width, c.height, c.bits, c.palette);
    ASSERT_EQ(file.size(), 54u + 4u * c.palette);
    const uint64_t stride = platform::BmpStride(c.width, uint32_t(c.bits));
    EXPECT_EQ(stride % 4, 0u);
    EXPECT_GE(stride * 8, uint64_t(c.width) * c.bits);
    for (uint64_t i = 0; i < stride * c.height; ++i) file.push_back(uint8_t(i % 2));
    platform::BmpLayout l;
    ASSERT_TRUE(platform::ReadBmpLayout(file.data(), file.size(), l)) << c.width;
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_FALSE(l.topDown);
    EXPECT_EQ(l.bitsPerPixel, uint32_t(c.bits));
    EXPECT_EQ(l.compression, platform::kBmpRgb);
    EXPECT_EQ(l.paletteOffset, 54u);
    EXPECT_EQ(l.pixelOffset, 54u + 4u * c.palette);
    EXPECT_EQ(l.Stride(), stride);
    platform::Picture p;
    EXPECT_EQ(platform::DecodeBmp(file.data(), file.size(), p), 0) << c.width;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
  // Past 4 GiB the format cannot say the file's size; nothing is written then.
  EXPECT_TRUE(platform::BmpHeaders(32768, 32768, 32, 0).empty());
  EXPECT_TRUE(platform::BmpHeaders(0, 5, 8, 256).empty());
}

TEST(BmpCodec, HeadersThatRunPastTheBytesAreRefused) {
  std::vector<uint8_t> file = platform::BmpHeaders(4, 4, 32, 0);
  platform::BmpLayout l;
  for (size_t n : {size_t(0), size_t(2), size_t(25), size_t(53)})
    EXPECT_FALSE(platform::ReadBmpLayout(file.data(), n, l)) << n;
  file[14] = 11;  // an info header shorter than the core header
  EXPECT_FALSE(platform::ReadBmpLayout(file.data(), file.size(), l));
  file[14] = 40;
  file[30] = platform::kBmpBitfields;  // masks announced after a 40-byte header, not present
  EXPECT_FALSE(platform::ReadBmpLayout(file.data(), 54 + 8, l));
}

}  // namespace
