#include "core/png_image.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/parallel_rows.h"
#include "core/video_buffer.h"
#include "platform/png_limits.h"
#include "platform/read_guard.h"

namespace {

// libpng reports errors by longjmp to the setjmp of the calling frame. The frame below holds no
// C++ objects of its own: everything with a destructor lives in the caller.

void QuietWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

using platform::PngMemorySource;

// The bytes behind the source: the memory's size or the open file's, 0 when unknown.
uint64_t SourceSize(FILE* file, const PngMemorySource* memory) {
  if (memory) return memory->size;
  struct stat st {};
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode)) return uint64_t(st.st_size);
  return 0;
}

// Exactly one of file and memory is set. With `bands` the rows are handed over a band at a time
// (see ReadPngRows) and `out` keeps only the band being handed over.
int ReadFrame(FILE* file, PngMemorySource* memory, const PngReadOptions& options, PngPixels* out,
              std::vector<png_bytep>* rows, const PngRowBands* bands = nullptr) {
  const uint64_t sourceSize = SourceSize(file, memory);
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
  platform::ApplyPngReadLimits(png, options.maxSide);
  if (file) png_init_io(png, file);
  else png_set_read_fn(png, memory, platform::PngReadFromMemory);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  PngLayout& layout = out->layout;
  layout.width = png_get_image_width(png, info);
  layout.height = png_get_image_height(png, info);
  layout.depth = png_get_bit_depth(png, info);
  layout.colourType = png_get_color_type(png, info);
  layout.channels = png_get_channels(png, info);
  layout.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  out->fileDepth = layout.depth;
  // Rows that the bytes present could not inflate to are refused before anything is allocated.
  const uint64_t storedRowBytes = (uint64_t(layout.width) * layout.channels * layout.depth + 7) / 8;
  if (sourceSize != 0 && (storedRowBytes + 1) * layout.height > platform::PngMostRawBytes(sourceSize)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  if (options.checkHeader) {
    if (const int code = options.checkHeader(layout); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  if (options.packing) png_set_packing(png);
  if (options.packSwap) png_set_packswap(png);
  if (options.strip16 && out->fileDepth == 16) png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  layout.depth = png_get_bit_depth(png, info);
  layout.colourType = png_get_color_type(png, info);
  layout.channels = png_get_channels(png, info);
  layout.rowBytes = png_get_rowbytes(png, info);
  if (options.checkDecoded) {
    if (const int code = options.checkDecoded(layout); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  // Rows handed over in bands need a band of rows; an interlaced image is whole only at the end.
  const bool whole = !bands || layout.interlaced;
  const uint32_t bandRows =
      whole ? layout.height
            : uint32_t(std::clamp<uint64_t>((uint64_t(4) << 20) / std::max<uint64_t>(layout.rowBytes, 1), 1, layout.height));
  if (!platform::CheckMemoryFor(uint64_t(layout.rowBytes) * bandRows)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  png_colorp palette = nullptr;
  int paletteCount = 0;
  bool allocated = true;
  try {
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount)) {
      out->palette.resize(size_t(paletteCount));
      for (int i = 0; i < paletteCount; ++i) out->palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    out->pixels.resize(layout.rowBytes * size_t(bandRows));
    rows->resize(bandRows);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  for (png_uint_32 i = 0; i < bandRows; ++i) (*rows)[i] = out->pixels.data() + size_t(i) * layout.rowBytes;
  if (bands && bands->start) {
    if (const int code = bands->start(*out); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  if (whole) {
    png_read_image(png, rows->data());
    if (bands) {
      if (const int code = bands->rows(0, layout.height, out->pixels.data()); code != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return code;
      }
    }
  } else {
    for (png_uint_32 first = 0; first < layout.height; first += bandRows) {
      const png_uint_32 count = std::min<png_uint_32>(bandRows, layout.height - first);
      png_read_rows(png, rows->data(), nullptr, count);
      if (const int code = bands->rows(first, count, out->pixels.data()); code != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return code;
      }
      if (memory && bands->read) bands->read(memory->pos);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

}  // namespace

int ReadPngPixels(std::FILE* file, const PngReadOptions& options, PngPixels& out) {
  std::vector<png_bytep> rows;
  return ReadFrame(file, nullptr, options, &out, &rows);
}

int ReadPngPixels(const uint8_t* data, uint64_t size, const PngReadOptions& options, PngPixels& out) {
  PngMemorySource src{data, size, 0};
  std::vector<png_bytep> rows;
  return ReadFrame(nullptr, &src, options, &out, &rows);
}

int ReadPngRows(const uint8_t* data, uint64_t size, const PngReadOptions& options, const PngRowBands& bands) {
  PngMemorySource src{data, size, 0};
  std::vector<png_bytep> rows;
  PngPixels band;
  return ReadFrame(nullptr, &src, options, &band, &rows, &bands);
}

int ReadPngImage(const std::string& path, VideoBuffer& buffer, bool strip16) {
  FILE* f = platform::OpenStreamForReading(path);
  if (!f) return -1;
  PngReadOptions options;
  options.maxSide = VideoBuffer::kMaxLoadSide;
  options.packing = true;
  options.packSwap = true;
  options.strip16 = strip16;
  options.checkDecoded = [](const PngLayout& l) { return l.depth != 8 || l.width < 2 || l.height < 2 ? -2 : 0; };
  PngPixels image;
  const int result = ReadPngPixels(f, options, image);
  std::fclose(f);
  if (result != 0) return result;

  VideoBuffer loaded;
  const PngLayout& layout = image.layout;
  if (loaded.Create(int(layout.width), int(layout.height)) != 0) return -1;
  const int w = int(layout.width), h = int(layout.height);
  const int channels = int(layout.rowBytes / layout.width);
  core::ParallelRows(0, h, w, [&](int i) {
    const png_byte* src = image.pixels.data() + size_t(i) * layout.rowBytes;
    const int y = h - 1 - i;
    for (int j = 0; j < w; ++j) {
      const png_byte* s = src + size_t(j) * channels;
      uint32_t colour = 0;
      switch (layout.colourType) {
        case PNG_COLOR_TYPE_GRAY: colour = 0xFF000000u + s[0] * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB: colour = 0xFF000000u | s[0] | (s[1] << 8) | (s[2] << 16); break;
        case PNG_COLOR_TYPE_PALETTE:
          if (s[0] < image.palette.size()) {
            const PngPaletteEntry& p = image.palette[s[0]];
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
  });
  buffer.Swap(loaded);
  return 0;
}
