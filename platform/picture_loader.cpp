#include "platform/picture_loader.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "platform/bmp_codec.h"
#include "platform/mapped_file.h"
#include "platform/png_limits.h"
#include "platform/read_guard.h"

namespace platform {
namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | (g << 8) | (b << 16) | (a << 24); }

std::string Count(uint64_t n) {
  std::string s = std::to_string(n);
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  return s;
}

// Refuses a picture whose image data are missing or cut short, saying why.
int Incomplete(const std::string& why) {
  SetReadRefusal(why);
  return kPictureIncomplete;
}

// Both sides in 1..maxSide.
int CheckSides(uint64_t width, uint64_t height, int maxSide) {
  if (width == 0 || height == 0 || width > uint64_t(maxSide) || height > uint64_t(maxSide)) return kPictureDecodeFailed;
  return kPictureOk;
}

// Checks the sides, then hands the size to the sink, which weighs the read.
int BeginSink(PictureSink& sink, uint64_t width, uint64_t height, int maxSide, uint64_t decoderBytes) {
  if (int r = CheckSides(width, height, maxSide); r != kPictureOk) return r;
  return sink.Begin(int(width), int(height), decoderBytes) ? kPictureOk : kPictureNoMemory;
}

// A row buffer of `width` pixels; false when memory runs out.
bool RowBuffer(std::vector<uint32_t>& row, size_t width) {
  try {
    row.assign(width, kOpaqueBlack);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// ---- BMP ----------------------------------------------------------------------------------------

uint32_t LE16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t LE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  uint32_t Extract(uint32_t v) const {
    if (!mask) return 0;
    const uint32_t raw = (v & mask) >> shift;
    return max == 255 ? raw : static_cast<uint32_t>((uint64_t(raw) * 255 + max / 2) / max);
  }
};

Channel MakeChannel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  while (!((mask >> c.shift) & 1u)) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

enum : uint32_t { kBiRgb = kBmpRgb, kBiRle8 = kBmpRle8, kBiRle4 = kBmpRle4, kBiBitfields = kBmpBitfields };

// Walks run-length data: a run of `count` pixels, escapes 0 end of line, 1 end of bitmap, 2 a
// (dx, dy) jump, n >= 3 n literal pixels padded to an even byte count; rows from the bottom, and a
// jump only moves on (right and up). put(x, y, index) for every pixel inside the w x h picture,
// endRow(y) when the walk leaves row y (y < h). Returns the pixels put, or -1 when a jump or a
// literal is cut short.
template <class Put, class EndRow>
int64_t WalkRle(const uint8_t* p, const uint8_t* end, bool four, int w, int h, Put put, EndRow endRow) {
  int64_t x = 0, y = 0, pixels = 0;
  auto pixel = [&](uint32_t index) {
    if (x < w && y < h) {
      put(x, y, index);
      ++pixels;
    }
    ++x;
  };
  auto toRow = [&](int64_t next) {
    for (; y < next; ++y)
      if (y < h) endRow(int(y));
  };
  while (p + 2 <= end && y < h) {
    const uint32_t count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      for (uint32_t i = 0; i < count; ++i) pixel(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      toRow(y + 1);
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (p + 2 > end) return -1;
      x += p[0];
      toRow(y + p[1]);
      p += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      const size_t padded = (bytes + 1) & ~size_t(1);
      if (size_t(end - p) < bytes) return -1;
      for (uint32_t i = 0; i < value; ++i) pixel(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
      p += std::min(padded, size_t(end - p));
    }
  }
  toRow(h);
  return pixels;
}

}  // namespace

int DecodeBmp(const uint8_t* data, size_t size, PictureSink& sink, int maxSide) {
  BmpLayout layout;
  if (!ReadBmpLayout(data, size, layout)) return kPictureDecodeFailed;
  const uint64_t pixelOffset = layout.pixelOffset;
  const int64_t width = layout.width, height = layout.height;
  const uint32_t bpp = layout.bitsPerPixel, compression = layout.compression, coloursUsed = layout.coloursUsed;
  const size_t paletteEntryBytes = layout.paletteEntryBytes;
  uint32_t masks[4] = {layout.masks[0], layout.masks[1], layout.masks[2], layout.masks[3]};
  const uint64_t afterHeader = layout.paletteOffset;
  const bool topDown = layout.topDown;
  if (width <= 0 || height <= 0) return kPictureDecodeFailed;

  const bool validDepth = (compression == kBiRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
                          (compression == kBiBitfields && (bpp == 16 || bpp == 32)) ||
                          (compression == kBiRle8 && bpp == 8) || (compression == kBiRle4 && bpp == 4);
  if (!validDepth) return kPictureDecodeFailed;
  if ((compression == kBiRle8 || compression == kBiRle4) && topDown) return kPictureDecodeFailed;
  if (int r = CheckSides(uint64_t(width), uint64_t(height), maxSide); r != kPictureOk) return r;

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    uint64_t count = coloursUsed ? coloursUsed : (1u << bpp);
    count = std::min<uint64_t>(count, 1u << bpp);
    const uint64_t available = afterHeader <= size ? (size - afterHeader) / paletteEntryBytes : 0;
    if (count > available) return kPictureDecodeFailed;
    palette.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < palette.size(); ++i) {
      const uint8_t* e = data + afterHeader + i * paletteEntryBytes;
      palette[i] = Rgba(e[2], e[1], e[0]);
    }
  }
  if (pixelOffset >= size) return Incomplete("the file ends before its image data");
  const bool rle = compression == kBiRle8 || compression == kBiRle4;
  const int w = int(width), h = int(height);
  auto paletteColour = [&](uint32_t index) { return index < palette.size() ? palette[index] : kOpaqueBlack; };
  std::vector<uint32_t> row;

  if (rle) {
    // The run-length data are walked once before anything is allocated: pixels that no run
    // gives (the data end early, or jumps and line ends pass them over) have no colour of the file.
    const bool four = compression == kBiRle4;
    const uint8_t* start = data + pixelOffset;
    const int64_t given = WalkRle(start, data + size, four, w, h, [](int64_t, int64_t, uint32_t) {}, [](int) {});
    if (given < 0) return Incomplete("the run-length image data are cut short");
    if (given < int64_t(width) * height)
      return Incomplete("the run-length image data give " + Count(uint64_t(given)) + " of the " + Count(uint64_t(w)) +
                        " x " + Count(uint64_t(h)) + " pixels");
    if (int r = BeginSink(sink, uint64_t(w), uint64_t(h), maxSide, uint64_t(w) * 4); r != kPictureOk) return r;
    if (!RowBuffer(row, size_t(w))) return kPictureNoMemory;
    WalkRle(
        start, data + size, four, w, h, [&](int64_t x, int64_t, uint32_t index) { row[size_t(x)] = paletteColour(index); },
        [&](int y) { sink.Row(h - 1 - y, row.data()); });
    return kPictureOk;
  }

  // Uncompressed rows must all be present before anything of the picture's size is allocated.
  const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
  const uint64_t lastRowBytes = (uint64_t(width) * bpp + 7) / 8;
  const uint64_t needed = stride * uint64_t(height - 1) + lastRowBytes;
  if (size - pixelOffset < needed)
    return Incomplete("the image data hold " + Count(size - pixelOffset) + " of the " + Count(needed) + " bytes of " +
                      Count(uint64_t(w)) + " x " + Count(uint64_t(h)) + " pixels");
  if (int r = BeginSink(sink, uint64_t(w), uint64_t(h), maxSide, uint64_t(w) * 4); r != kPictureOk) return r;
  if (!RowBuffer(row, size_t(w))) return kPictureNoMemory;
  if (compression == kBiRgb && bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  const Channel red = MakeChannel(masks[0]), green = MakeChannel(masks[1]), blue = MakeChannel(masks[2]);
  const bool fields = bpp == 16 || (bpp == 32 && compression == kBiBitfields);
  for (int r = 0; r < h; ++r) {
    const uint8_t* in = data + pixelOffset + stride * uint64_t(r);
    uint32_t* out = row.data();
    for (int x = 0; x < w; ++x) {
      uint32_t c;
      switch (bpp) {
        case 1: c = paletteColour((in[x >> 3] >> (7 - (x & 7))) & 1u); break;
        case 4: c = paletteColour((x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4)); break;
        case 8: c = paletteColour(in[x]); break;
        case 24: c = Rgba(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
        default: {
          const uint32_t v = bpp == 16 ? LE16(in + 2 * x) : LE32(in + 4 * x);
          c = fields ? Rgba(red.Extract(v), green.Extract(v), blue.Extract(v)) : Rgba(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
          break;
        }
      }
      out[x] = c;
    }
    sink.Row(topDown ? r : h - 1 - r, row.data());
  }
  return kPictureOk;
}

namespace {

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool dataEnded = false;  // the decoder needed bits that the file does not hold
  bool sawEnd = false;     // the file ended before its end marker (also when only the marker is missing)
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// The decoder warns (level -1) when its bit reader needs bits past the scan's data: the rest would
// be made-up grey, so the decoding stops there. The end of the file alone is only noted: the bit
// reader reads ahead, so a file that lacks nothing but its end marker ends the same way.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  const int code = err->mgr.msg_code;
  if (code == JWRN_JPEG_EOF) err->sawEnd = true;
  if (code == JWRN_HIT_MARKER) {
    err->dataEnded = true;
    std::longjmp(err->jump, 1);
  }
}

struct JpegState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  std::vector<uint8_t> row;
  std::vector<uint32_t> out;
  int result = kPictureOk;
};

int DecodeJpegInto(const uint8_t* data, size_t size, int maxSide, JpegState* s, PictureSink* sink) {
  s->cinfo.err = jpeg_std_error(&s->err.mgr);
  s->err.mgr.error_exit = JpegErrorExit;
  s->err.mgr.emit_message = JpegMessage;
  if (setjmp(s->err.jump)) {
    const unsigned rows = s->cinfo.output_scanline, height = s->cinfo.output_height;
    const bool progressive = s->cinfo.progressive_mode;
    if (s->err.dataEnded && s->result == kPictureOk) {
      s->result = Incomplete(progressive || rows == 0
                                 ? "the image data end before the picture is complete"
                                 : "the image data end after " + Count(rows) + " of " + Count(height) + " rows");
    }
    jpeg_destroy_decompress(&s->cinfo);
    return s->result != kPictureOk ? s->result : kPictureDecodeFailed;
  }
  jpeg_create_decompress(&s->cinfo);
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s->cinfo, TRUE);
  const uint64_t width = s->cinfo.image_width, height = s->cinfo.image_height;
  if (int r = CheckSides(width, height, maxSide); r != kPictureOk) {
    s->result = r;
    std::longjmp(s->err.jump, 1);
  }
  // Huffman coding spends at least a bit on every 8 x 8 block of a component (its DC difference):
  // a file of fewer bytes cannot hold the picture its header declares.
  if (!s->cinfo.arith_code && s->cinfo.num_components > 0) {
    uint64_t blocks = std::numeric_limits<uint64_t>::max();
    for (int c = 0; c < s->cinfo.num_components; ++c) {
      const jpeg_component_info& comp = s->cinfo.comp_info[c];
      blocks = std::min(blocks, uint64_t(comp.width_in_blocks) * uint64_t(comp.height_in_blocks));
    }
    const uint64_t atLeast = blocks / 8;
    if (size < atLeast) {
      s->result = Incomplete("the file's " + Count(size) + " bytes cannot hold the image data of " + Count(width) +
                             " x " + Count(height) + " pixels (at least " + Count(atLeast) + " bytes)");
      std::longjmp(s->err.jump, 1);
    }
  }
  // A progressive image keeps two bytes of coefficients per pixel and component for the whole image.
  const uint64_t coefficients = s->cinfo.progressive_mode ? 2u * uint64_t(s->cinfo.num_components) : 0u;
  if (!sink->Begin(int(width), int(height), width * height * coefficients + width * 8)) {
    s->result = kPictureNoMemory;
    std::longjmp(s->err.jump, 1);
  }
  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&s->cinfo);
  const int w = int(s->cinfo.output_width);
  bool rowOk = true;
  try {
    s->row.resize(size_t(w) * s->cinfo.output_components);
    s->out.resize(size_t(w));
  } catch (const std::bad_alloc&) {
    rowOk = false;
  }
  if (!rowOk) {
    s->result = kPictureNoMemory;
    std::longjmp(s->err.jump, 1);
  }
  // Adobe writes CMYK inverted; other writers store it plainly.
  const bool inverted = s->cinfo.saw_Adobe_marker;
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    const int y = int(s->cinfo.output_scanline);
    JSAMPROW rows[1] = {s->row.data()};
    jpeg_read_scanlines(&s->cinfo, rows, 1);
    uint32_t* out = s->out.data();
    const uint8_t* in = s->row.data();
    for (int x = 0; x < w; ++x) {
      if (cmyk) {
        uint32_t c = in[4 * x], m = in[4 * x + 1], yy = in[4 * x + 2], k = in[4 * x + 3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        out[x] = Rgba(c * k / 255, m * k / 255, yy * k / 255);
      } else {
        out[x] = Rgba(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
      }
    }
    sink->Row(y, out);
  }
  jpeg_finish_decompress(&s->cinfo);
  // A progressive file that ends without its end marker may lack its later scans: the picture
  // would be a blurred guess of its own.
  const bool scansMissing = s->err.sawEnd && s->cinfo.progressive_mode;
  jpeg_destroy_decompress(&s->cinfo);
  if (scansMissing) return Incomplete("the file ends before its end marker; later scans of the image may be missing");
  return kPictureOk;
}

int DecodeJpeg(const uint8_t* data, size_t size, PictureSink& sink, int maxSide) {
  JpegState state;
  return DecodeJpegInto(data, size, maxSide, &state, &sink);
}

// ---- GIF ----------------------------------------------------------------------------------------

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int GifRead(GifFileType* gif, GifByteType* out, int count) {
  auto* m = static_cast<MemoryReader*>(gif->UserData);
  if (count < 0) return 0;
  const size_t n = std::min(size_t(count), m->size - m->pos);
  std::memcpy(out, m->data + m->pos, n);
  m->pos += n;
  return int(n);
}

// LZW gives at most 4096 pixels per code of at least two bits.
constexpr uint64_t kGifMostPixelsPerByte = 4 * 4096;

// The first frame, read line by line. The picture is the frame: a screen that the first frame
// does not cover has no image data of the file there.
int DecodeGif(const uint8_t* data, size_t size, PictureSink& sink, int maxSide) {
  MemoryReader reader{data, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, GifRead, &error);
  if (!gif) return kPictureDecodeFailed;
  struct Closer {
    GifFileType* g;
    ~Closer() {
      int e = 0;
      DGifCloseFile(g, &e);
    }
  } closer{gif};
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return Incomplete("the file ends before its first image");
    if (type == TERMINATE_RECORD_TYPE) return Incomplete("the file holds no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Incomplete("the file ends inside an extension");
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Incomplete("the file ends inside an extension");
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return kPictureDecodeFailed;
    break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return Incomplete("the first image's descriptor is cut short");
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) return kPictureDecodeFailed;
  const uint64_t screenW = gif->SWidth > 0 ? uint64_t(gif->SWidth) : uint64_t(d.Left) + uint64_t(d.Width);
  const uint64_t screenH = gif->SHeight > 0 ? uint64_t(gif->SHeight) : uint64_t(d.Top) + uint64_t(d.Height);
  if (int r = CheckSides(screenW, screenH, maxSide); r != kPictureOk) return r;
  if (int r = CheckSides(uint64_t(d.Width), uint64_t(d.Height), maxSide); r != kPictureOk) return r;
  if (d.Left != 0 || d.Top != 0 || uint64_t(d.Width) < screenW || uint64_t(d.Height) < screenH)
    return Incomplete("the first image covers " + Count(uint64_t(d.Width)) + " x " + Count(uint64_t(d.Height)) +
                      " pixels at (" + std::to_string(d.Left) + ", " + std::to_string(d.Top) + ") of the " +
                      Count(screenW) + " x " + Count(screenH) + " screen; the rest holds no image data");
  const uint64_t frameW = uint64_t(d.Width), frameH = uint64_t(d.Height);
  if (frameW * frameH > uint64_t(size - reader.pos) * kGifMostPixelsPerByte)
    return Incomplete("the file's " + Count(size) + " bytes cannot hold the image data of " + Count(frameW) + " x " +
                      Count(frameH) + " pixels");
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (int r = BeginSink(sink, screenW, screenH, maxSide, frameW * 5); r != kPictureOk) return r;
  std::vector<GifByteType> line;
  std::vector<uint32_t> row;
  try {
    line.resize(size_t(frameW));
  } catch (const std::bad_alloc&) {
    return kPictureNoMemory;
  }
  if (!RowBuffer(row, size_t(screenW))) return kPictureNoMemory;
  // Interlaced lines come every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
  auto rowOf = [&](uint64_t k) -> uint64_t {
    if (!d.Interlace) return k;
    const uint64_t passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      const uint64_t lines = frameH > passStart[pass] ? (frameH - passStart[pass] + passStep[pass] - 1) / passStep[pass] : 0;
      if (k < lines) return passStart[pass] + k * passStep[pass];
      k -= lines;
    }
    return frameH;
  };
  for (uint64_t k = 0; k < frameH; ++k) {
    if (DGifGetLine(gif, line.data(), int(frameW)) == GIF_ERROR)
      return Incomplete("the image data end after " + Count(k) + " of " + Count(frameH) +
                        (d.Interlace ? " interlaced lines" : " rows"));
    const uint64_t y = rowOf(k);
    if (y >= screenH) continue;
    for (uint64_t x = 0; x < screenW; ++x) {
      const int index = line[x];
      if (index == transparent) row[x] = 0;
      else if (map && index < map->ColorCount) row[x] = Rgba(map->Colors[index].Red, map->Colors[index].Green, map->Colors[index].Blue);
      else row[x] = kOpaqueBlack;
    }
    sink.Row(int(y), row.data());
  }
  return kPictureOk;
}

// ---- PNG ----------------------------------------------------------------------------------------

void PngQuiet(png_structp, png_const_charp) {}
[[noreturn]] void PngJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp to this frame, which holds no C++ objects of its own: the
// buffers belong to the caller. Rows go to the sink as they are read; an interlaced image is
// read whole first (its passes revisit every row).
int DecodePngFrame(PngMemorySource* src, int maxSide, PictureSink* sink, std::vector<uint32_t>* px,
                   std::vector<png_bytep>* rows, uint32_t* delivered, uint32_t* total) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngJump, PngQuiet);
  if (!png) return kPictureNoMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kPictureNoMemory;
  }
  volatile int result = kPictureDecodeFailed;  // changed between setjmp and a longjmp
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
  }
  ApplyPngReadLimits(png, uint32_t(maxSide));
  png_set_read_fn(png, src, PngReadFromMemory);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const uint64_t storedRowBytes = (uint64_t(width) * png_get_channels(png, info) * png_get_bit_depth(png, info) + 7) / 8;
  if ((storedRowBytes + 1) * height > PngMostRawBytes(src->size)) {
    result = Incomplete("the file's " + Count(src->size) + " bytes cannot hold the image data of " + Count(width) +
                        " x " + Count(height) + " pixels");
    png_longjmp(png, 1);
  }
  if (const int sides = CheckSides(width, height, maxSide); sides != kPictureOk) {
    result = sides;
    png_longjmp(png, 1);
  }
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  // Everything to 8-bit RGBA: palettes and low depths expanded, transparency to alpha, 16 bits
  // rounded to 8, grey to RGB, an opaque alpha added where the file has none.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_longjmp(png, 1);
  const uint64_t held = interlaced ? uint64_t(width) * height * 4 : uint64_t(width) * 4;
  if (!sink->Begin(int(width), int(height), held)) {
    result = kPictureNoMemory;
    png_longjmp(png, 1);
  }
  bool allocated = true;
  try {
    px->assign(size_t(held / 4), 0);
    if (interlaced) rows->resize(height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    result = kPictureNoMemory;
    png_longjmp(png, 1);
  }
  result = kPictureIncomplete;  // from here on a libpng error means the image data end early
  *total = height;
  if (interlaced) {
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(px->data() + size_t(y) * width);
    png_read_image(png, rows->data());
    for (png_uint_32 y = 0; y < height; ++y) sink->Row(int(y), px->data() + size_t(y) * width);
  } else {
    (void)passes;
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(px->data()), nullptr);
      sink->Row(int(y), px->data());
      *delivered = y + 1;
    }
  }
  *delivered = height;
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return kPictureOk;
}

int DecodePng(const uint8_t* data, size_t size, PictureSink& sink, int maxSide) {
  PngMemorySource src{data, size, 0};
  std::vector<uint32_t> px;  // bytes R, G, B, A = 0xAABBGGRR on little-endian
  std::vector<png_bytep> rows;
  uint32_t delivered = 0, total = 0;
  const int r = DecodePngFrame(&src, maxSide, &sink, &px, &rows, &delivered, &total);
  if (r == kPictureIncomplete && total > 0 && delivered >= total) return kPictureOk;  // only its end is cut
  if (r == kPictureIncomplete && total > 0)
    return Incomplete(delivered == 0 ? "the image data end before the picture is complete"
                                     : "the image data end after " + Count(delivered) + " of " + Count(total) + " rows");
  return r;
}

// A whole picture in memory.
class PictureBuffer final : public PictureSink {
 public:
  bool Begin(int width, int height, uint64_t decoderBytes) override {
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * sizeof(uint32_t);
    if (!CheckMemoryFor(bytes + decoderBytes)) return false;
    try {
      pixels.assign(size_t(width) * size_t(height), kOpaqueBlack);
    } catch (const std::bad_alloc&) {
      return false;
    }
    w = width;
    h = height;
    return true;
  }
  void Row(int y, const uint32_t* row) override { std::copy(row, row + w, pixels.data() + size_t(y) * size_t(w)); }

  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
};

int Finish(int result, PictureBuffer& buffer, Picture& picture) {
  if (result != kPictureOk) return result;
  picture.width = buffer.w;
  picture.height = buffer.h;
  picture.pixels.swap(buffer.pixels);
  return kPictureOk;
}

}  // namespace

int DecodeBmp(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  PictureBuffer buffer;
  return Finish(DecodeBmp(data, size, static_cast<PictureSink&>(buffer), maxSide), buffer, picture);
}

int LoadPictureMemory(const uint8_t* data, size_t size, PictureSink& sink, int maxSide) {
  if (!data || size < 4) return kPictureDecodeFailed;
  if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, sink, maxSide);
  if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) return DecodeGif(data, size, sink, maxSide);
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, sink, maxSide);
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(data, size, sink, maxSide);
  return kPictureDecodeFailed;
}

int LoadPictureMemory(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  PictureBuffer buffer;
  return Finish(LoadPictureMemory(data, size, static_cast<PictureSink&>(buffer), maxSide), buffer, picture);
}

int LoadPictureFile(const std::string& path, PictureSink& sink, int maxSide) {
  MappedFile file;
  if (!file.Open(path)) return kPictureOpenFailed;
  if (file.Size() > std::numeric_limits<size_t>::max()) return kPictureNoMemory;
  const uint8_t* bytes = file.MapAll();
  if (!bytes && file.Size() != 0) return kPictureReadFailed;
  return LoadPictureMemory(bytes, size_t(file.Size()), sink, maxSide);
}

int LoadPictureFile(const std::string& path, Picture& picture, int maxSide) {
  PictureBuffer buffer;
  return Finish(LoadPictureFile(path, static_cast<PictureSink&>(buffer), maxSide), buffer, picture);
}

}  // namespace platform
