// PNG files: the one writer of textures, images and height PNGs, the reader behind
// VideoBuffer::LoadImage, and the libpng read scaffolding (error jumps, header, row loop) that the
// PNG surface and texture handlers share with it.
//
// The writer compresses on all cores: the rows are cut into bands of a fixed number of rows
// (chosen from the row size, never from the thread count), each band is filtered and deflated on
// its own and ended on a byte boundary, and the bands join into one zlib stream in the IDAT
// chunks, so the file is byte for byte the same at any thread count and every PNG reader reads it.
// The file is written through platform::AtomicFile: a failed or cancelled write leaves no file
// and an old file of that name as it was.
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

// Writes an 8-bit RGB PNG: red, green, blue of each pixel (the buffer's alpha is not a channel of
// the picture). 0, or -1 as WritePngRows.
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

// Writes a non-interlaced PNG of the given bit depth (8 or 16) and libpng colour type.
// fillRow(r, row) fills the rowBytes bytes of file row r (0 is the top row; 16-bit samples
// big-endian); it is called from several threads at once, for different rows, and may be called
// more than once for a row. A write of more than a few tens of megabytes shows progress and stops
// on a cancel through GetTherm(), leaving the cancel request pending. `bandRows` sets the rows of
// a compressed band (0: chosen from rowBytes; tests give small bands to put joins into small
// images). 0, or -1 when memory runs out, the file cannot be written (nothing is left behind
// and an old file stays as it was) or the write was cancelled.
int WritePngRows(const std::string& path, int width, int height, int bitDepth, int colourType, size_t rowBytes,
                 const std::function<void(int row, uint8_t* bytes)>& fillRow, int bandRows = 0);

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
  bool interlaced = false;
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

// A decode that hands the rows over instead of keeping the image: `start` sees the image's shape
// and palette after the transforms (its pixels empty) before any row is decoded, and may refuse
// the image (a non-zero code, which the read returns); then `rows` gets the decoded rows a band
// at a time - rows first..first+count-1 (0 the top row), rowBytes apart from `bytes`, valid only
// during the call - and may stop the read the same way. Only a band of rows is held, except for
// an interlaced image, which is whole only once its last pass is read and comes as one band. Each
// row is handed over once. A non-interlaced image of 8- or 16-bit samples kept as stored, in one
// deflate stream, is inflated on a thread of its own while the calling thread unfilters and hands
// over the rows (core/png_stream.h).
struct PngRowBands {
  std::function<int(const PngPixels& image)> start;
  std::function<int(uint32_t first, uint32_t count, const uint8_t* bytes)> rows;
  // Source bytes [offset, offset + length) have been decoded and are not needed again soon (may be
  // empty): the caller may give their memory back.
  std::function<void(uint64_t offset, uint64_t length)> release;
  // `rows` may be called for several bands at once, from several threads, in any order: a file in
  // memory whose image data is cut into chunks of independent deflate streams (as WritePngRows
  // makes them) is then decoded on every core.
  bool anyOrder = false;
  // Called on the calling thread only, now and then, with the share of the whole read done
  // (0..1); false stops the read as a cancel, and the read returns -1.
  std::function<bool(double done)> progress;
};
int ReadPngRows(const uint8_t* data, uint64_t size, const PngReadOptions& options, const PngRowBands& bands);
