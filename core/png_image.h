// PNG files through libpng: the writer of textures and images, the reader behind
// VideoBuffer::LoadImage, and the libpng scaffolding (error jumps, header, row loop) that the
// PNG surface and texture handlers share with them.
//
// File rows run top row first; buffer rows bottom-up, so file row r is buffer row height - 1 - r
// and a saved PNG reads back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class VideoBuffer;

// Writes an 8-bit RGBA PNG: red, green, blue of each pixel and alpha 255. 0, or -1 when the file
// cannot be opened or libpng fails (the file is then closed and removed).
int WritePngImage(const std::string& path, const VideoBuffer& buffer);

// Reads a PNG into the buffer (created at the image's size). libpng's packing and packswap are on,
// so 1-, 2- and 4-bit samples arrive as their raw values (0..1, 0..3, 0..15), not stretched; with
// strip16 a 16-bit image arrives as 8 bits. Grey g -> opaque g, g, g; RGB and RGBA as stored; grey
// with alpha keeps its alpha; a palette index beyond the palette -> opaque black. Transparency
// chunks are not applied.
// 0; -1 the file cannot be opened or is not a readable PNG; -2 the depth is not 8 after the
// transforms, or the image is narrower or lower than 2 pixels. The buffer is unchanged on failure.
int ReadPngImage(const std::string& path, VideoBuffer& buffer, bool strip16);

// ---- the shared scaffolding ----

// Writes a non-interlaced PNG of the given bit depth and libpng colour type. fillRow(r, row) fills
// the rowBytes bytes of file row r (0 is the top row) just before libpng takes it. 0, or -1 when the
// row cannot be allocated, the file cannot be opened or libpng fails (the file is then closed and
// removed).
int WritePngRows(const std::string& path, int width, int height, int bitDepth, int colourType, size_t rowBytes,
                 const std::function<void(int row, uint8_t* bytes)>& fillRow);

struct PngPaletteEntry {
  uint8_t red = 0, green = 0, blue = 0;
};

// The shape of an image: as stored when a PngReadOptions::checkHeader sees it, after the
// transforms in PngPixels and for checkDecoded.
struct PngLayout {
  uint32_t width = 0, height = 0;
  int depth = 0;  // bits per sample
  int colourType = 0;  // libpng's PNG_COLOR_TYPE_*
  int channels = 0;
  size_t rowBytes = 0;
};

// A decoded image, rows top first, after the transforms asked for.
struct PngPixels {
  PngLayout layout;
  int fileDepth = 0;  // the header's bit depth
  std::vector<uint8_t> pixels;
  std::vector<PngPaletteEntry> palette;
};

struct PngReadOptions {
  // The largest width and height libpng accepts (with the caps of platform/png_limits.h).
  uint32_t maxSide = 1000000;
  bool packing = false;
  bool packSwap = false;
  bool strip16 = false;
  // Both checks may refuse the image before its pixels are read by returning a non-zero code,
  // which the read then returns. checkHeader sees the header as stored (rowBytes 0), before any
  // transform is set; checkDecoded the shape after the transforms.
  std::function<int(const PngLayout&)> checkHeader;
  std::function<int(const PngLayout&)> checkDecoded;
};

// Decodes a whole PNG from an open file or from memory. Palette indices beyond the palette are
// read, not refused, and interlaced images are de-interlaced. Rows that the bytes of the source
// could not hold even at deflate's best ratio, and pixels beyond the machine's memory, are refused
// before they are allocated. 0; -1 when the data is not a readable PNG or the pixels cannot be
// allocated; else the code a check returned.
int ReadPngPixels(std::FILE* file, const PngReadOptions& options, PngPixels& out);
int ReadPngPixels(const uint8_t* data, uint64_t size, const PngReadOptions& options, PngPixels& out);
