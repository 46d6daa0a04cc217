// The BMP file layout, read and written in this one place: a 14-byte file header ("BM", the file
// size, the offset of the pixels), an info header (the 12-byte core header or one of 40 bytes or
// more), the palette, and rows padded to 4 bytes - bottom-up, or top-down when the stored height
// is negative. Every number is little-endian.
//
// The picture loader decodes any BMP into colours through ReadBmpLayout (DecodeBmp in
// platform/picture_loader.h); the 8-bit surface reads the palette indices of the same layout; the
// writers (8-bit surfaces, 32-bit textures) start their files with BmpHeaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum BmpCompression : uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitfields = 3 };

// Bytes of a stored row of `width` pixels, padding to 4 bytes included.
inline uint64_t BmpStride(int64_t width, uint32_t bitsPerPixel) {
  return ((uint64_t(width) * bitsPerPixel + 31) / 32) * 4;
}

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // positive; topDown tells the row order
  bool topDown = false;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kBmpRgb;
  uint32_t coloursUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha, when the file gives bit fields
  uint64_t paletteOffset = 0;        // the palette follows the headers (and a separate mask block)
  size_t paletteEntryBytes = 4;      // 3 with the core header
  uint64_t pixelOffset = 0;          // as the file header says: not checked against the size

  uint64_t Stride() const { return BmpStride(width, bitsPerPixel); }
};

// The headers of a BMP held in memory. False when it is not one, or when the headers or the
// bit-field masks they announce run past `size`. Sizes are as stored (a width may be 0 or negative).
bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout& layout);

// The file and 40-byte info headers of a bottom-up, uncompressed width x height picture of
// `bitsPerPixel` bits, followed by `paletteEntries` zeroed 4-byte palette entries: the bytes a writer
// puts before its rows of Stride() bytes. Empty when the file would pass the format's 4 GiB.
std::vector<uint8_t> BmpHeaders(int width, int height, int bitsPerPixel, int paletteEntries);

}  // namespace platform
