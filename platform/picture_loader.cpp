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

namespace platform {
namespace {

// Pictures larger than this many pixels (16384 x 16384, 1 GiB of pixels) are refused before any
// allocation, so that a damaged size field cannot ask for more.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | (g << 8) | (b << 16) | (a << 24); }

// Allocates the picture's pixels; false when the size is refused or memory runs out.
int Allocate(std::vector<uint32_t>& pixels, uint64_t width, uint64_t height, uint32_t fill) {
  if (width == 0 || height == 0 || width > uint64_t(std::numeric_limits<int>::max()) ||
      height > uint64_t(std::numeric_limits<int>::max()))
    return kPictureDecodeFailed;
  if (width * height > kMaxPixels) return kPictureNoMemory;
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

int DecodeBmp(const uint8_t* data, size_t size, Picture& picture) {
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

  std::vector<uint32_t> px;
  if (int r = Allocate(px, uint64_t(width), uint64_t(height), kOpaqueBlack); r != kPictureOk) return r;
  const int w = int(width), h = int(height);

  if (compression == kBiRle8 || compression == kBiRle4) {
    if (!DecodeRle(data + pixelOffset, data + size, compression == kBiRle4, w, h, palette, px))
      return kPictureDecodeFailed;
  } else {
    const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    const uint64_t lastRowBytes = (uint64_t(width) * bpp + 7) / 8;
    if (size - pixelOffset < stride * uint64_t(height - 1) + lastRowBytes) return kPictureDecodeFailed;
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

int DecodeJpegInto(const uint8_t* data, size_t size, JpegState* s, std::vector<uint32_t>* px, int* w, int* h) {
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
  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&s->cinfo);
  *w = int(s->cinfo.output_width);
  *h = int(s->cinfo.output_height);
  if (int r = Allocate(*px, s->cinfo.output_width, s->cinfo.output_height, kOpaqueBlack); r != kPictureOk) {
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

int DecodeJpeg(const uint8_t* data, size_t size, Picture& picture) {
  JpegState state;
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  const int r = DecodeJpegInto(data, size, &state, &px, &w, &h);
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

int DecodeGif(const uint8_t* data, size_t size, Picture& picture) {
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
  if (int r = Allocate(px, uint64_t(screenW), uint64_t(screenH), 0); r != kPictureOk) return r;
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

int DecodePng(const uint8_t* data, size_t size, Picture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return kPictureDecodeFailed;
  image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A = 0xAABBGGRR on little-endian
  std::vector<uint32_t> px;
  if (int r = Allocate(px, image.width, image.height, 0); r != kPictureOk) {
    png_image_free(&image);
    return r;
  }
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&image);
    return kPictureDecodeFailed;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pixels.swap(px);
  return kPictureOk;
}

}  // namespace

int LoadPictureMemory(const uint8_t* data, size_t size, Picture& picture) {
  if (!data || size < 4) return kPictureDecodeFailed;
  if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, picture);
  if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) return DecodeGif(data, size, picture);
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, picture);
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(data, size, picture);
  return kPictureDecodeFailed;
}

int LoadPictureFile(const std::string& path, Picture& picture) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kPictureOpenFailed;
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  if (std::fseek(f, 0, SEEK_END) != 0) return kPictureReadFailed;
  const long end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return kPictureReadFailed;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(end));
  } catch (const std::bad_alloc&) {
    return kPictureNoMemory;
  }
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return kPictureReadFailed;
  return LoadPictureMemory(bytes.data(), bytes.size(), picture);
}

}  // namespace platform
