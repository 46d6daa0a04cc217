#include "platform/picture_loader.h"
#include "platform/read_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Picture;

std::string Fixture(const std::string& name) { return std::string(FERROW_TEST_DATA) + "/images/" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Compares a decoded picture with ImageMagick's RGBA decode of the same file, channel by channel.
// Pixels that ImageMagick reports fully transparent must be transparent here too.
void ExpectMatches(const Picture& p, const std::string& expectFile, int tolerance) {
  const std::vector<uint8_t> e = ReadBytes(Fixture(expectFile));
  ASSERT_EQ(e.size(), size_t(p.width) * p.height * 4) << expectFile;
  int worst = 0;
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const uint32_t c = p.pixels[i];
    if (e[4 * i + 3] == 0) {
      EXPECT_EQ(c >> 24, 0u) << "pixel " << i;
      continue;
    }
    EXPECT_EQ(c >> 24, 255u) << "pixel " << i;
    for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(int((c >> (8 * ch)) & 0xFF) - int(e[4 * i + ch])));
  }
  EXPECT_LE(worst, tolerance) << expectFile;
}

struct Case {
  const char* file;
  int width, height;
  int tolerance;
};

TEST(PictureLoader, DecodesLikeImageMagick) {
  const Case cases[] = {
      {"photo.jpg", 32, 24, 3},  {"grey.jpg", 32, 24, 3},    {"picture.gif", 8, 6, 0},
      {"interlaced.gif", 8, 6, 0}, {"rgb24.bmp", 9, 5, 0},   {"palette8.bmp", 20, 14, 0},
      {"rle8.bmp", 20, 14, 0},   {"palette4.bmp", 9, 5, 0},  {"mono1.bmp", 9, 5, 0},
      {"rgb565.bmp", 9, 5, 1},   {"rgba32.bmp", 9, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Picture p;
    ASSERT_EQ(platform::LoadPictureFile(Fixture(c.file), p), 0);
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    // The interlaced GIF holds the same picture as picture.gif.
    const std::string name = c.file;
    const std::string expect = (name == "interlaced.gif" ? std::string("picture.gif") : name) + ".expect.rgba";
    ExpectMatches(p, expect, c.tolerance);
  }
}

TEST(PictureLoader, GifTransparencyAndColours) {
  Picture p;
  ASSERT_EQ(platform::LoadPictureFile(Fixture("picture.gif"), p), 0);
  EXPECT_EQ(p.pixels[0], 0xFF0000FFu);          // red block, top-left
  EXPECT_EQ(p.pixels[1 * 8 + 6], 0xFF00FF00u);  // the lime point at (6, 1)
  EXPECT_EQ(p.pixels[5 * 8 + 0] >> 24, 0u);     // the white background was made transparent
}

TEST(PictureLoader, ReadsPngToo) {
  Picture p;
  ASSERT_EQ(platform::LoadPictureFile(Fixture("rgba8.png"), p), 0);
  ASSERT_EQ(p.width, 4);
  EXPECT_EQ(p.pixels[0], 10u | 20u << 8 | 200u << 16 | 255u << 24);
}

TEST(PictureLoader, ErrorCodes) {
  Picture p;
  EXPECT_EQ(platform::LoadPictureFile(Fixture("missing.jpg"), p), platform::kPictureOpenFailed);
  EXPECT_EQ(platform::LoadPictureFile(Fixture("README.md"), p), platform::kPictureDecodeFailed);
  EXPECT_EQ(platform::LoadPictureMemory(nullptr, 0, p), platform::kPictureDecodeFailed);
  EXPECT_EQ(p.width, 0);
}

TEST(PictureLoader, RefusesTruncatedFilesOfEveryFormat) {
  for (const char* file : {"photo.jpg", "picture.gif", "rgb24.bmp", "palette8.bmp", "rgba8.png", "rgba32.bmp"}) {
    SCOPED_TRACE(file);
    std::vector<uint8_t> bytes = ReadBytes(Fixture(file));
    Picture whole;
    ASSERT_EQ(platform::LoadPictureMemory(bytes.data(), bytes.size(), whole), 0);
    for (size_t keep : {size_t(4), size_t(20), bytes.size() / 2, bytes.size() - 3}) {
      Picture p;
      const int r = platform::LoadPictureMemory(bytes.data(), keep, p);
      if (r == 0) {
        // A JPEG cut short decodes what it has (as libjpeg does); other formats may lose only
        // their closing marker, and then the picture must be the whole one.
        if (std::string(file) == "photo.jpg") EXPECT_EQ(p.width, 32);
        else EXPECT_EQ(p.pixels, whole.pixels) << "kept " << keep;
        continue;
      }
      EXPECT_LT(r, 0) << "kept " << keep;
      EXPECT_TRUE(p.pixels.empty());
    }
  }
}

TEST(PictureLoader, SurvivesCorruptedBytes) {
  // Seeded byte damage: every outcome must be a clean refusal or a consistent picture.
  for (const char* file : {"photo.jpg", "picture.gif", "rgb24.bmp", "rle8.bmp", "palette4.bmp", "rgba32.bmp",
                           "rgba8.png"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> original = ReadBytes(Fixture(file));
    std::mt19937 gen(12345);
    for (int round = 0; round < 120; ++round) {
      std::vector<uint8_t> bytes = original;
      const int hits = 1 + int(gen() % 4);
      for (int i = 0; i < hits; ++i) bytes[gen() % bytes.size()] = uint8_t(gen());
      Picture p;
      if (platform::LoadPictureMemory(bytes.data(), bytes.size(), p) == 0) {
        EXPECT_EQ(p.pixels.size(), size_t(p.width) * size_t(p.height));
      }
    }
  }
}

// A BMP built by hand: 40-byte header, the given depth and compression, palette and pixel bytes.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                             const std::vector<uint8_t>& palette, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b(54, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  const uint32_t offset = uint32_t(54 + palette.size());
  put32(2, uint32_t(offset + pixels.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  b[26] = 1;
  b[28] = uint8_t(bpp);
  put32(30, compression);
  put32(46, uint32_t(palette.size() / 4));
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(BmpReader, TopDownRowsComeOutInFileOrder) {
  // 2 x 2, 24 bits, rows padded to 8 bytes; negative height: the first row is the top.
  const std::vector<uint8_t> px = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  const std::vector<uint8_t> file = MakeBmp(2, -2, 24, 0, {}, px);
  Picture p;
  ASSERT_EQ(platform::DecodeBmp(file.data(), file.size(), p), 0);
  EXPECT_EQ(p.pixels[0], 0xFF0000FFu);  // red at the top-left
  EXPECT_EQ(p.pixels[1], 0xFF00FF00u);
  EXPECT_EQ(p.pixels[2], 0xFFFF0000u);
  EXPECT_EQ(p.pixels[3], 0xFFFFFFFFu);
  const std::vector<uint8_t> bottomUp = MakeBmp(2, 2, 24, 0, {}, px);
  ASSERT_EQ(platform::DecodeBmp(bottomUp.data(), bottomUp.size(), p), 0);
  EXPECT_EQ(p.pixels[2], 0xFF0000FFu);  // the first file row is the bottom
}

TEST(BmpReader, Rle4WithDeltaAndAbsoluteRuns) {
  const std::vector<uint8_t> palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};  // black, red, green
  // Bottom row: a run of 3 alternating 1, 2, 1; end of line; then an absolute run 2, 2, 1 and end.
  const std::vector<uint8_t> rle = {3, 0x12, 0, 0, 0, 3, 0x22, 0x10, 0, 1};
  const std::vector<uint8_t> file = MakeBmp(3, 2, 4, 2, palette, rle);
  Picture p;
  ASSERT_EQ(platform::DecodeBmp(file.data(), file.size(), p), 0);
  const uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u;
  EXPECT_EQ(p.pixels, (std::vector<uint32_t>{G, G, R, R, G, R}));
  // Four pixels wide, the same runs leave a pixel of each row without a colour of the file.
  const std::vector<uint8_t> wider = MakeBmp(4, 2, 4, 2, palette, rle);
  platform::ClearReadRefusal();
  EXPECT_EQ(platform::DecodeBmp(wider.data(), wider.size(), p), platform::kPictureIncomplete);
  EXPECT_EQ(platform::TakeReadRefusal(), "the run-length image data give 6 of the 4 x 2 pixels");
}

TEST(BmpReader, RefusesMalformedHeaders) {
  const std::vector<uint8_t> px(8, 0);
  struct Bad {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"zero-width", MakeBmp(0, 2, 24, 0, {}, px)},
      {"huge-width", MakeBmp(0x7FFFFFFF, 2, 24, 0, {}, px)},
      {"short-data", MakeBmp(2, 3, 24, 0, {}, px)},
      {"odd-depth", MakeBmp(2, 2, 7, 0, {}, px)},
      {"rle-top-down", MakeBmp(2, -2, 8, 1, std::vector<uint8_t>(8, 0), {0, 1})},
      {"palette-missing", MakeBmp(2, 2, 8, 0, {}, px)},
  };
  for (const Bad& c : cases) {
    Picture p;
    EXPECT_LT(platform::DecodeBmp(c.file.data(), c.file.size(), p), 0) << c.name;
  }
}

// A GIF of one frame with no pixel data: the screen and the frame as given.
std::vector<uint8_t> MakeGif(uint16_t screenW, uint16_t screenH, uint16_t frameW, uint16_t frameH) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&](uint16_t v) {
    g.push_back(uint8_t(v));
    g.push_back(uint8_t(v >> 8));
  };
  put16(screenW);
  put16(screenH);
  g.insert(g.end(), {0, 0, 0, 0x2C, 0, 0, 0, 0});
  put16(frameW);
  put16(frameH);
  g.insert(g.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
  return g;
}

// A PNG header (signature and IHDR) of the given size with nothing after it.
std::vector<uint8_t> MakePngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> p = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int k = 3; k >= 0; --k) p.push_back(uint8_t(v >> (8 * k)));
  p.insert(p.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA 8 bits; the CRC is not checked first
  return p;
}

// Every decoder checks a picture's size against the largest side asked for and the memory it would
// need before it allocates anything of that size; the fuzz runs' allocation limit catches a decoder
// that does not.
TEST(PictureLoader, SizesAreCheckedBeforeAnythingIsAllocated) {
  const std::vector<uint8_t> rle8 = ReadBytes(std::string(FERROW_TEST_DATA) + "/hostile/rle8-8716308x14.bmp");
  const std::vector<uint8_t> flatRle = MakeBmp(30000, 30000, 8, 1, std::vector<uint8_t>(8, 0), {0, 1});
  // 9000 x 9000 pixels, every one given by a run: 324 MB of pixels from 666 KB.
  std::vector<uint8_t> fullRuns;
  for (int y = 0; y < 9000; ++y) {
    for (int k = 0; k < 35; ++k) fullRuns.insert(fullRuns.end(), {255, 1});
    fullRuns.insert(fullRuns.end(), {uint8_t(9000 - 35 * 255), 1, 0, 0});
  }
  const std::vector<uint8_t> fullRle = MakeBmp(9000, 9000, 8, 1, std::vector<uint8_t>(8, 0), fullRuns);
  // A 9000 x 9000 GIF frame with enough (meaningless) data bytes to be worth decoding.
  std::vector<uint8_t> bigGif = MakeGif(9000, 9000, 9000, 9000);
  bigGif.resize(bigGif.size() - 5);
  for (int k = 0; k < 40; ++k) {
    bigGif.push_back(255);
    bigGif.insert(bigGif.end(), 255, 0x55);
  }
  bigGif.insert(bigGif.end(), {0, 0x3B});
  struct Sized {
    const char* name;
    std::vector<uint8_t> file;
    int maxSide;
    int result;
  } cases[] = {
      {"RLE8 wider than asked", rle8, 149999, platform::kPictureDecodeFailed},
      {"RLE8 whose runs give no pixel", flatRle, 1 << 20, platform::kPictureIncomplete},
      {"RLE8 beyond the memory", fullRle, 1 << 20, platform::kPictureNoMemory},
      {"uncompressed rows not present", MakeBmp(65535, 4096, 24, 0, {}, std::vector<uint8_t>(970, 0)), 1 << 20,
       platform::kPictureIncomplete},
      {"GIF frame wider than asked", MakeGif(16, 16, 5000, 16), 4096, platform::kPictureDecodeFailed},
      {"GIF frame its bytes cannot hold", MakeGif(16, 16, 30000, 30000), 1 << 20, platform::kPictureIncomplete},
      {"GIF screen its first frame does not cover", MakeGif(30000, 30000, 16, 16), 1 << 20, platform::kPictureIncomplete},
      {"GIF beyond the memory", bigGif, 1 << 20, platform::kPictureNoMemory},
      {"PNG wider than asked", MakePngHeader(5000, 16), 4096, platform::kPictureDecodeFailed},
      {"PNG rows its bytes cannot hold", MakePngHeader(30000, 30000), 1 << 20, platform::kPictureDecodeFailed},
  };
  platform::SetMemoryCeiling(uint64_t(300) << 20);
  for (const Sized& c : cases) {
    Picture p;
    EXPECT_EQ(platform::LoadPictureMemory(c.file.data(), c.file.size(), p, c.maxSide), c.result) << c.name;
    EXPECT_EQ(p.width, 0) << c.name;
  }
  platform::SetMemoryCeiling(0);
}

// Image data that end early are never filled in: the picture is refused, and the reason says how
// much the file held where the decoder can tell.
TEST(PictureLoader, PicturesCutShortAreRefusedWithWhatTheyHeld) {
  const std::string dir = std::string(FERROW_TEST_DATA) + "/images/";
  auto cut = [](std::vector<uint8_t> f, size_t keep) {
    f.resize(keep);
    return f;
  };
  const std::vector<uint8_t> photo = ReadBytes(dir + "photo.jpg"), gif = ReadBytes(dir + "picture.gif"),
                             png = ReadBytes(dir + "rgb8.png");
  struct Cut {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;  // the start of the kept reason
  } cases[] = {
      {"JPEG cut in its scan", cut(photo, 340), "the image data end "},  // the scan starts at 313
      {"JPEG without its end marker", cut(photo, photo.size() - 2), nullptr},
      {"GIF cut in its image data", cut(gif, gif.size() - 6), "the image data end after "},
      {"PNG cut in its image data", cut(png, 145), "the image data end "},  // its IDAT runs 130..166
  };
  for (const Cut& c : cases) {
    Picture p;
    platform::ClearReadRefusal();
    const int rc = platform::LoadPictureMemory(c.file.data(), c.file.size(), p);
    const std::string why = platform::TakeReadRefusal();
    if (!c.reason) {
      EXPECT_EQ(rc, platform::kPictureOk) << c.name << ": " << why;
      continue;
    }
    EXPECT_EQ(rc, platform::kPictureIncomplete) << c.name;
    EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.name << ": " << why;
    EXPECT_EQ(p.width, 0) << c.name;
  }
}

}  // namespace
