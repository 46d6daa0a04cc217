/*
 * Turns BMP headers into a BmpLayout and builds the headers for a new file. Numbers are put
 * together byte by byte, so neither direction depends on the machine's byte order or alignment.
 * Reading fills a local layout and copies it out at the end, so a refused file leaves the caller's
 * layout as it was.
 */
#include "platform/bmp_codec.h"

namespace platform {

namespace {

constexpr uint64_t kFileHeaderBytes = 14;
constexpr uint64_t kInfoHeaderBytes = 40;

uint32_t LE16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t LE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void PutLE16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool ReadBmpLayout(const uint8_t* data, size_t size, BmpLayout& layout) {
  // 26 bytes hold the file header and the smallest info header, so the core fields can be read
  // without further size checks.
  if (!data || size < kFileHeaderBytes + 12 || data[0] != 'B' || data[1] != 'M') return false;
  BmpLayout l;
  l.pixelOffset = LE32(data + 10);
  const uint64_t headerSize = LE32(data + 14);
  if (headerSize < 12 || kFileHeaderBytes + headerSize > size) return false;
  const uint8_t* ih = data + kFileHeaderBytes;
  l.paletteOffset = kFileHeaderBytes + headerSize;
  if (headerSize == 12) {
    l.width = LE16(ih + 4);
    l.height = LE16(ih + 6);
    l.bitsPerPixel = LE16(ih + 10);
    l.paletteEntryBytes = 3;
  } else {
    // Sizes 13 to 39 are refused, as the fields below reach up to byte 36 of the header.
    if (headerSize < kInfoHeaderBytes) return false;
    l.width = int32_t(LE32(ih + 4));
    l.height = int32_t(LE32(ih + 8));
    l.bitsPerPixel = LE16(ih + 14);
    l.compression = LE32(ih + 16);
    l.coloursUsed = LE32(ih + 32);
    if (l.compression == kBmpBitfields) {
      if (headerSize >= 52) {
        for (int i = 0; i < 3; ++i) l.masks[i] = LE32(ih + 40 + 4 * i);
        if (headerSize >= 56) l.masks[3] = LE32(ih + 52);
      } else {
        // The masks of a plain 40-byte header follow it.
        if (l.paletteOffset + 12 > size) return false;
        // With a 40-byte header the masks start at 54 and the palette moves to 66.
        for (int i = 0; i < 3; ++i) l.masks[i] = LE32(data + l.paletteOffset + 4 * i);
        l.paletteOffset += 12;
      }
    }
  }
  l.topDown = l.height < 0;
  // Held in 64 bits, so a stored -2147483648 can be negated without overflow.
  if (l.topDown) l.height = -l.height;
  layout = l;
  return true;
}

// A 3 x 2 picture of 24 bits without a palette has rows of 12 bytes: the pixels start at 54 and
// the file size is 54 + 24 = 78.
std::vector<uint8_t> BmpHeaders(int width, int height, int bitsPerPixel, int paletteEntries) {
  const uint64_t offset = kFileHeaderBytes + kInfoHeaderBytes + 4 * uint64_t(paletteEntries);
  const uint64_t imageBytes = BmpStride(width, uint32_t(bitsPerPixel)) * uint64_t(height);
  // The header counts bytes in 32 bits.
  if (width <= 0 || height <= 0 || offset + imageBytes > 0xFFFFFFFFull) return {};
  std::vector<uint8_t> h(size_t(offset), 0);
  h[0] = 'B';
  h[1] = 'M';
  PutLE32(&h[2], uint32_t(offset + imageBytes));
  PutLE32(&h[10], uint32_t(offset));
  PutLE32(&h[14], uint32_t(kInfoHeaderBytes));
  PutLE32(&h[18], uint32_t(width));
  PutLE32(&h[22], uint32_t(height));  // positive: rows bottom-up
  PutLE16(&h[26], 1);                 // planes
  PutLE16(&h[28], uint32_t(bitsPerPixel));
  PutLE32(&h[30], kBmpRgb);
  PutLE32(&h[34], uint32_t(imageBytes));
  // A palette shorter than the depth allows says how long it is (0 means the full 2^bits).
  if (bitsPerPixel <= 8 && paletteEntries < (1 << bitsPerPixel)) PutLE32(&h[46], uint32_t(paletteEntries));
  return h;
}

}  // namespace platform
