#include "platform/picture_loader.h"

#include <gif_lib.h>
#include <jpeglib.h>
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

// Whether a width x height picture may be decoded: both sides in 1..maxSide and its pixels (plus
// what the decoder keeps per pixel besides) within the machine's memory. Checked before anything of
// the picture's size is allocated.
int CheckSize(uint64_t width, uint64_t height, int maxSide, uint64_t decoderBytesPerPixel = 0) {
  if (width == 0 || height == 0 || width > uint64_t(maxSide) || height > uint64_t(maxSide)) return kPictureDecodeFailed;
  if (!CheckMemoryFor(width * height * (sizeof(uint32_t) + decoderBytesPerPixel))) return kPictureNoMemory;
  return kPictureOk;
}

// Allocates the picture's pixels after CheckSize; kPictureNoMemory when memory runs out.
int Allocate(std::vector<uint32_t>& pixels, uint64_t width, uint64_t height, uint32_t fill, int maxSide) {
  if (int r = CheckSize(width, height, maxSide); r != kPictureOk) return r;
  try {
    pixels.assign(static_cast<size_t>(width * height), fill);
  } catch (const std::bad_alloc&) {
    return kPictureNoMemory;
  }
  return kPictureOk;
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

// Run-length data: a run of `count` pixels, escapes 0 end of line, 1 end of bitmap, 2 a (dx, dy)
// jump, n >= 3 n literal pixels padded to an even byte count. Rows from the bottom.
bool DecodeRle(const uint8_t* p, const uint8_t* end, bool four, int w, int h,
               const std::vector<uint32_t>& palette, std::vector<uint32_t>& px) {
  auto colour = [&](uint32_t index) { return index < palette.size() ? palette[index] : kOpaqueBlack; };
  int64_t x = 0, y = 0;
  auto put = [&](uint32_t index) {
    if (x < w && y < h) px[size_t((h - 1 - y) * int64_t(w) + x)] = colour(index);
    ++x;
  };
  while (p + 2 <= end) {
    const uint32_t count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      for (uint32_t i = 0; i < count; ++i) put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (p + 2 > end) return false;
      x += p[0];
      y += p[1];
      p += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      const size_t padded = (bytes + 1) & ~size_t(1);
      if (size_t(end - p) < bytes) return false;
      for (uint32_t i = 0; i < value; ++i) put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
      p += std::min(padded, size_t(end - p));
    }
    if (y >= h) return true;
  }
  // Data that ends without the end-of-bitmap mark keeps what was decoded.
  return true;
}

}  // namespace

int DecodeBmp(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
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
  if (pixelOffset >= size) return kPictureDecodeFailed;
  const bool rle = compression == kBiRle8 || compression == kBiRle4;
  // Uncompressed rows must all be present before anything of the picture's size is allocated.
  const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
  const uint64_t lastRowBytes = (uint64_t(width) * bpp + 7) / 8;
  if (!rle && size - pixelOffset < stride * uint64_t(height - 1) + lastRowBytes) return kPictureDecodeFailed;

  std::vector<uint32_t> px;
  if (int r = Allocate(px, uint64_t(width), uint64_t(height), kOpaqueBlack, maxSide); r != kPictureOk) return r;
  const int w = int(width), h = int(height);

  if (rle) {
    if (!DecodeRle(data + pixelOffset, data + size, compression == kBiRle4, w, h, palette, px))
      return kPictureDecodeFailed;
  } else {
    if (compression == kBiRgb && bpp == 16) {
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    }
    const Channel red = MakeChannel(masks[0]), green = MakeChannel(masks[1]), blue = MakeChannel(masks[2]);
    const bool fields = bpp == 16 || (bpp == 32 && compression == kBiBitfields);
    auto paletteColour = [&](uint32_t index) { return index < palette.size() ? palette[index] : kOpaqueBlack; };
    for (int r = 0; r < h; ++r) {
      const uint8_t* row = data + pixelOffset + stride * uint64_t(r);
      uint32_t* out = px.data() + size_t(topDown ? r : h - 1 - r) * size_t(w);
      for (int x = 0; x < w; ++x) {
        uint32_t c;
        switch (bpp) {
          case 1: c = paletteColour((row[x >> 3] >> (7 - (x & 7))) & 1u); break;
          case 4: c = paletteColour((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)); break;
          case 8: c = paletteColour(row[x]); break;
          case 24: c = Rgba(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
          default: {
            const uint32_t v = bpp == 16 ? LE16(row + 2 * x) : LE32(row + 4 * x);
            c = fields ? Rgba(red.Extract(v), green.Extract(v), blue.Extract(v))
                       : Rgba(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            break;
          }
        }
        out[x] = c;
      }
    }
  }
  picture.width = w;
  picture.height = h;
  picture.pixels.swap(px);
  return kPictureOk;
}

namespace {

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
void JpegQuiet(j_common_ptr, int) {}

// Decodes into `px` (allocated by the caller once the size is known, through `allocate`).
struct JpegState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  std::vector<uint8_t> row;
  int result = kPictureOk;
};

int DecodeJpegInto(const uint8_t* data, size_t size, int maxSide, JpegState* s, std::vector<uint32_t>* px, int* w,
                   int* h) {
  s->cinfo.err = jpeg_std_error(&s->err.mgr);
  s->err.mgr.error_exit = JpegErrorExit;
  s->err.mgr.emit_message = JpegQuiet;
  if (setjmp(s->err.jump)) {
    jpeg_destroy_decompress(&s->cinfo);
    return s->result != kPictureOk ? s->result : kPictureDecodeFailed;
  }
  jpeg_create_decompress(&s->cinfo);
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s->cinfo, TRUE);
  // The header's size is checked before the decoder allocates its buffers for it; a progressive
  // image keeps two bytes of coefficients per pixel and component for the whole image.
  const uint64_t coefficients = s->cinfo.progressive_mode ? 2u * uint64_t(s->cinfo.num_components) : 0u;
  if (int r = CheckSize(s->cinfo.image_width, s->cinfo.image_height, maxSide, coefficients); r != kPictureOk) {
    s->result = r;
    std::longjmp(s->err.jump, 1);
  }
  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&s->cinfo);
  *w = int(s->cinfo.output_width);
  *h = int(s->cinfo.output_height);
  if (int r = Allocate(*px, s->cinfo.output_width, s->cinfo.output_height, kOpaqueBlack, maxSide); r != kPictureOk) {
    s->result = r;
    std::longjmp(s->err.jump, 1);
  }
  bool rowOk = true;
  try {
    s->row.resize(size_t(s->cinfo.output_width) * s->cinfo.output_components);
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
    uint32_t* out = px->data() + size_t(y) * size_t(*w);
    const uint8_t* in = s->row.data();
    for (int x = 0; x < *w; ++x) {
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
  }
  jpeg_finish_decompress(&s->cinfo);
  jpeg_destroy_decompress(&s->cinfo);
  return kPictureOk;
}

int DecodeJpeg(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  JpegState state;
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  const int r = DecodeJpegInto(data, size, maxSide, &state, &px, &w, &h);
  if (r != kPictureOk) return r;
  picture.width = w;
  picture.height = h;
  picture.pixels.swap(px);
  return kPictureOk;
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

// Walks the records of a GIF (giflib reads them again) and checks the screen's size and every
// frame's before DGifSlurp allocates width x height bytes for each. A record cut short ends the walk: giflib then
// stops there too.
int CheckGifFrames(const uint8_t* data, size_t size, int maxSide) {
  size_t at = 13;
  if (size < at) return kPictureOk;
  auto skipColourTable = [&](uint8_t flags) {
    if (flags & 0x80) at += 3u * (size_t(2) << (flags & 7));
  };
  auto skipSubBlocks = [&] {
    while (at < size && data[at] != 0) at += size_t(data[at]) + 1;
    ++at;
  };
  // The screen, which the picture takes, and then every frame.
  const uint32_t screenW = LE16(data + 6), screenH = LE16(data + 8);
  if (screenW != 0 && screenH != 0)
    if (int r = CheckSize(screenW, screenH, maxSide); r != kPictureOk) return r;
  skipColourTable(data[10]);
  while (at < size) {
    const uint8_t kind = data[at++];
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      ++at;  // the extension's label
      skipSubBlocks();
    } else if (kind == 0x2C) {
      if (size - at < 9) break;
      const uint32_t w = LE16(data + at + 4), h = LE16(data + at + 6);
      if (w != 0 && h != 0)
        if (int r = CheckSize(w, h, maxSide); r != kPictureOk) return r;
      skipColourTable(data[at + 8]);
      at += 9 + 1;  // the descriptor and the LZW code size
      skipSubBlocks();
    } else {
      break;
    }
  }
  return kPictureOk;
}

int DecodeGif(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  if (int r = CheckGifFrames(data, size, maxSide); r != kPictureOk) return r;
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
  // DGifSlurp stops at the first broken record. The first frame is whole when the reading got
  // past it to a second one.
  const bool whole = DGifSlurp(gif) == GIF_OK;
  if (!whole && gif->ImageCount < 2) return kPictureDecodeFailed;
  if (gif->ImageCount < 1 || !gif->SavedImages || !gif->SavedImages[0].RasterBits) return kPictureDecodeFailed;
  const SavedImage& frame = gif->SavedImages[0];
  const GifImageDesc& d = frame.ImageDesc;
  if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) return kPictureDecodeFailed;
  const int64_t screenW = gif->SWidth > 0 ? gif->SWidth : int64_t(d.Left) + d.Width;
  const int64_t screenH = gif->SHeight > 0 ? gif->SHeight : int64_t(d.Top) + d.Height;
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;

  int transparent = NO_TRANSPARENT_COLOR;
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;

  std::vector<uint32_t> px;
  if (int r = Allocate(px, uint64_t(screenW), uint64_t(screenH), 0, maxSide); r != kPictureOk) return r;
  const int64_t right = std::min<int64_t>(screenW, int64_t(d.Left) + d.Width);
  const int64_t bottom = std::min<int64_t>(screenH, int64_t(d.Top) + d.Height);
  for (int64_t y = d.Top; y < bottom; ++y) {
    const GifByteType* src = frame.RasterBits + (y - d.Top) * d.Width;
    uint32_t* out = px.data() + y * screenW;
    for (int64_t x = d.Left; x < right; ++x) {
      const int index = src[x - d.Left];
      if (index == transparent) continue;
      if (map && index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        out[x] = Rgba(c.Red, c.Green, c.Blue);
      } else {
        out[x] = kOpaqueBlack;
      }
    }
  }
  picture.width = int(screenW);
  picture.height = int(screenH);
  picture.pixels.swap(px);
  return kPictureOk;
}

// ---- PNG ----------------------------------------------------------------------------------------

void PngQuiet(png_structp, png_const_charp) {}
[[noreturn]] void PngJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp to this frame, which holds no C++ objects of its own: the
// pixels and the row table belong to the caller.
int DecodePngFrame(PngMemorySource* src, int maxSide, std::vector<uint32_t>* px, std::vector<png_bytep>* rows, int* w,
                   int* h) {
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
  if ((storedRowBytes + 1) * height > PngMostRawBytes(src->size)) png_longjmp(png, 1);
  if (const int sized = CheckSize(width, height, maxSide); sized != kPictureOk) {
    result = sized;
    png_longjmp(png, 1);
  }
  // Everything to 8-bit RGBA: palettes and low depths expanded, transparency to alpha, 16 bits
  // rounded to 8, grey to RGB, an opaque alpha added where the file has none.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_longjmp(png, 1);
  bool allocated = true;
  try {
    px->assign(size_t(width) * height, 0);
    rows->resize(height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    result = kPictureNoMemory;
    png_longjmp(png, 1);
  }
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(px->data() + size_t(y) * width);
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *w = int(width);
  *h = int(height);
  return kPictureOk;
}

int DecodePng(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  PngMemorySource src{data, size, 0};
  std::vector<uint32_t> px;  // bytes R, G, B, A = 0xAABBGGRR on little-endian
  std::vector<png_bytep> rows;
  int w = 0, h = 0;
  const int r = DecodePngFrame(&src, maxSide, &px, &rows, &w, &h);
  if (r != kPictureOk) return r;
  picture.width = w;
  picture.height = h;
  picture.pixels.swap(px);
  return kPictureOk;
}

}  // namespace

int LoadPictureMemory(const uint8_t* data, size_t size, Picture& picture, int maxSide) {
  if (!data || size < 4) return kPictureDecodeFailed;
  if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, picture, maxSide);
  if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) return DecodeGif(data, size, picture, maxSide);
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, picture, maxSide);
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(data, size, picture, maxSide);
  return kPictureDecodeFailed;
}

int LoadPictureFile(const std::string& path, Picture& picture, int maxSide) {
  MappedFile file;
  if (!file.Open(path)) return kPictureOpenFailed;
  if (file.Size() > std::numeric_limits<size_t>::max()) return kPictureNoMemory;
  const uint8_t* bytes = file.MapAll();
  if (!bytes && file.Size() != 0) return kPictureReadFailed;
  return LoadPictureMemory(bytes, size_t(file.Size()), picture, maxSide);
}

}  // namespace platform
