#include "core/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "core/video_buffer.h"

namespace {

// libpng reports errors by longjmp to the setjmp of the calling frame. The frames below hold no
// C++ objects of their own: everything with a destructor lives in the caller.

void QuietWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

int WriteRows(FILE* f, const VideoBuffer& buffer, std::vector<png_byte>* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, QuietWarning);
  if (!png) return -1;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return -1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return -1;
  }
  const int w = buffer.GetWidth(), h = buffer.GetHeight();
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = buffer.GetRow(h - 1 - r);
    png_byte* dst = row->data();
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

struct ReadResult {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  std::vector<png_byte> pixels;
  std::vector<png_color> palette;
  size_t rowBytes = 0;
};

int ReadRows(FILE* f, bool strip16, ReadResult* out, std::vector<png_bytep>* rowPointers) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, QuietWarning);
  if (!png) return -1;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return -1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  png_init_io(png, f);
  // Palette indices beyond the palette are read (and shown black), not refused.
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  png_set_packing(png);
  png_set_packswap(png);
  if (strip16) png_set_strip_16(png);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  png_read_update_info(png, info);

  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  out->depth = png_get_bit_depth(png, info);
  out->colourType = png_get_color_type(png, info);
  out->rowBytes = png_get_rowbytes(png, info);
  if (out->depth != 8 || out->width < 2 || out->height < 2) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -2;
  }
  png_colorp palette = nullptr;
  int paletteCount = 0;
  if (out->colourType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount))
    out->palette.assign(palette, palette + paletteCount);

  bool allocated = true;
  try {
    out->pixels.resize(out->rowBytes * out->height);
    rowPointers->resize(out->height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  for (png_uint_32 i = 0; i < out->height; ++i) (*rowPointers)[i] = out->pixels.data() + i * out->rowBytes;
  png_read_image(png, rowPointers->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

}  // namespace

int WritePngImage(const std::string& path, const VideoBuffer& buffer) {
  if (buffer.IsEmpty()) return -1;
  std::vector<png_byte> row;
  try {
    row.resize(static_cast<size_t>(buffer.GetWidth()) * 4);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  int result = WriteRows(f, buffer, &row);
  if (std::fclose(f) != 0) result = -1;
  if (result != 0) std::remove(path.c_str());
  return result;
}

int ReadPngImage(const std::string& path, VideoBuffer& buffer, bool strip16) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  ReadResult image;
  std::vector<png_bytep> rowPointers;
  const int result = ReadRows(f, strip16, &image, &rowPointers);
  std::fclose(f);
  if (result != 0) return result;

  VideoBuffer loaded;
  if (loaded.Create(int(image.width), int(image.height)) != 0) return -1;
  const int w = int(image.width), h = int(image.height);
  const int channels = int(image.rowBytes / image.width);
#pragma omp parallel for schedule(static)
  for (int i = 0; i < h; ++i) {
    const png_byte* src = image.pixels.data() + size_t(i) * image.rowBytes;
    const int y = h - 1 - i;
    for (int j = 0; j < w; ++j) {
      const png_byte* s = src + size_t(j) * channels;
      uint32_t colour = 0;
      switch (image.colourType) {
        case PNG_COLOR_TYPE_GRAY: colour = 0xFF000000u + s[0] * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB: colour = 0xFF000000u | s[0] | (s[1] << 8) | (s[2] << 16); break;
        case PNG_COLOR_TYPE_PALETTE:
          if (s[0] < image.palette.size()) {
            const png_color& p = image.palette[s[0]];
            colour = 0xFF000000u | p.red | (p.green << 8) | (uint32_t(p.blue) << 16);
          } else {
            colour = 0xFF000000u;
          }
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: colour = (uint32_t(s[1]) << 24) + s[0] * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
          colour = s[0] | (s[1] << 8) | (s[2] << 16) | (uint32_t(s[3]) << 24);
          break;
        default: break;
      }
      loaded.SetPixel(j, y, colour);
    }
  }
  buffer.Swap(loaded);
  return 0;
}
