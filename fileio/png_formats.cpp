#include "fileio/png_formats.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/png_image.h"
#include "core/surf_map.h"
#include "fileio/format_support.h"
#include "platform/host.h"

namespace FileOperations {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Deflate expands at most 1032 times; with the chunk and filter overhead a PNG can never hold
// more raw image bytes than this for its size.
uint64_t MostRawBytes(uint64_t fileSize) { return fileSize * 1032u + 4096u; }

struct MemorySource {
  const uint8_t* data;
  uint64_t size;
  uint64_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > src->size - src->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

void QuietWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// A decoded image, rows top first, after the transforms asked for.
struct DecodedPng {
  uint32_t width = 0, height = 0;
  int fileDepth = 0;   // the header's bit depth
  int depth = 0;       // bits per sample after the transforms
  int colourType = 0;
  int channels = 0;
  size_t rowBytes = 0;
  std::vector<png_byte> pixels;
  std::vector<png_color> palette;
};

enum Transform : int { kPacking = 1, kPackSwap = 2, kStrip16 = 4 };

// libpng reports errors by longjmp to the setjmp below; the objects with destructors live in the
// caller's frame, so the jump skips none.
int DecodeFrame(MemorySource* src, int transforms, DecodedPng* out, std::vector<png_bytep>* rows) {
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
  png_set_read_fn(png, src, ReadFromMemory);
  // Palette indices beyond the palette are read (and given 0), not refused.
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int fileDepth = png_get_bit_depth(png, info);
  const int fileChannels = png_get_channels(png, info);
  const uint64_t fileRowBytes = (uint64_t(width) * fileChannels * fileDepth + 7) / 8 + 1;
  if (width < 1 || height < 1 || width > uint32_t(SurfMap::kMaxSide) || height > uint32_t(SurfMap::kMaxSide) ||
      fileRowBytes * height > MostRawBytes(src->size)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  if (transforms & kPacking) png_set_packing(png);
  if (transforms & kPackSwap) png_set_packswap(png);
  if ((transforms & kStrip16) && fileDepth == 16) png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  out->width = width;
  out->height = height;
  out->fileDepth = fileDepth;
  out->depth = png_get_bit_depth(png, info);
  out->colourType = png_get_color_type(png, info);
  out->channels = png_get_channels(png, info);
  out->rowBytes = png_get_rowbytes(png, info);
  png_colorp palette = nullptr;
  int paletteCount = 0;
  bool allocated = true;
  try {
    if (out->colourType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount))
      out->palette.assign(palette, palette + paletteCount);
    out->pixels.resize(out->rowBytes * size_t(height));
    rows->resize(height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  for (png_uint_32 i = 0; i < height; ++i) (*rows)[i] = out->pixels.data() + size_t(i) * out->rowBytes;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

int Decode(const uint8_t* data, uint64_t size, int transforms, DecodedPng& out) {
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return -1;
  MemorySource src{data, size, 0};
  std::vector<png_bytep> rows;
  return DecodeFrame(&src, transforms, &out, &rows);
}

// The height of sample x of a decoded row.
template <int Bits>
float SampleHeight(const DecodedPng& img, const png_byte* row, uint32_t x) {
  auto at = [&](uint32_t i) -> uint32_t {
    if constexpr (Bits == 16) return (uint32_t(row[2 * i]) << 8) | row[2 * i + 1];
    else return row[i];
  };
  const uint32_t c = uint32_t(img.channels);
  switch (img.colourType) {
    case PNG_COLOR_TYPE_GRAY: return float(at(x));
    case PNG_COLOR_TYPE_RGB: return Luminance(float(at(3 * x)), float(at(3 * x + 1)), float(at(3 * x + 2)));
    case PNG_COLOR_TYPE_PALETTE: {
      const uint32_t k = row[x];
      if (k >= img.palette.size()) return 0.0f;
      const png_color& e = img.palette[k];
      return Luminance(float(e.red), float(e.green), float(e.blue));
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: return float((at(2 * x) * at(2 * x + 1)) >> Bits);
    case PNG_COLOR_TYPE_RGBA: {
      const float l = Luminance(float(at(c * x)), float(at(c * x + 1)), float(at(c * x + 2)));
      constexpr float kInverse = Bits == 16 ? 1.5259022e-05f : 0.003921569f;
      return l * float(at(c * x + 3)) * kInverse;
    }
    default: return 0.0f;
  }
}

template <int Bits>
void StoreHeights(SurfMap& surface, const DecodedPng& img) {
  const int h = int(img.height), w = int(img.width);
#pragma omp parallel for schedule(static)
  for (int i = 0; i < h; ++i) {
    const png_byte* row = img.pixels.data() + size_t(i) * img.rowBytes;
    for (int x = 0; x < w; ++x) surface.SetSample(x, h - 1 - i, SampleHeight<Bits>(img, row, uint32_t(x)));
  }
}

int WriteSurfaceFrame(FILE* f, const SurfMap& surface, int bits, std::vector<png_byte>* row) {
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
  const int w = surface.GetWidth(), h = surface.GetHeight();
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bits, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  float lo, hi;
  surface.GetMinMax(lo, hi);
  const double top = bits == 16 ? 65535.0 : 255.0;
  const double scale = std::pow(2.0, bits) / (double(hi) - double(lo) + 1e-10);
  const float* const* rows = surface.GetRows();
  for (int i = 0; i < h; ++i) {
    const float* src = rows[h - 1 - i];
    png_byte* dst = row->data();
    for (int x = 0; x < w; ++x) {
      double v = (double(src[x]) - double(lo)) * scale;
      if (std::isnan(v) || v < 0.0) v = 0.0;
      if (v > top) v = top;
      const uint32_t q = uint32_t(v);
      if (bits == 16) {
        dst[2 * x] = png_byte(q >> 8);
        dst[2 * x + 1] = png_byte(q);
      } else {
        dst[x] = png_byte(q);
      }
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

}  // namespace

FileIOPNGSurface::FileIOPNGSurface() : FileIOWithInfo("PNG Surface", "PNG Surface (*.png)", "*.png", ReadSurface | WriteSurface) {}

int FileIOPNGSurface::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, kSignature, 4) == 0 ? int(ReadSurface) : 0;
}

int ReadPngSurface(SurfMap& surface, const uint8_t* data, uint64_t size) {
  DecodedPng img;
  if (Decode(data, size, kPacking, img) != 0) return -1;
  if (img.fileDepth != 8 && img.fileDepth != 16) return -1;
  if (img.colourType != PNG_COLOR_TYPE_GRAY && img.colourType != PNG_COLOR_TYPE_RGB &&
      img.colourType != PNG_COLOR_TYPE_GRAY_ALPHA && img.colourType != PNG_COLOR_TYPE_RGBA &&
      !(img.colourType == PNG_COLOR_TYPE_PALETTE && img.fileDepth == 8))
    return -1;
  if (surface.Resize(int(img.width), int(img.height)) != 0 || !surface.HasStorage()) return -1;
  if (img.fileDepth == 16) StoreHeights<16>(surface, img);
  else StoreHeights<8>(surface, img);
  surface.UpdateMinMax(false);
  return 0;
}

int FileIOPNGSurface::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  FileBytes bytes;
  if (!bytes.Open(path)) return -1;
  return ReadPngSurface(surface, bytes.Data(), bytes.Size());
}

int WritePngSurface(const SurfMap& surface, const std::string& path, int bits) {
  if (!surface.HasStorage() || (bits != 8 && bits != 16)) return -1;
  std::vector<png_byte> row;
  try {
    row.resize(size_t(surface.GetWidth()) * size_t(bits / 8));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  int rc = WriteSurfaceFrame(f, surface, bits, &row);
  if (std::fclose(f) != 0) rc = -1;
  if (rc != 0) std::remove(path.c_str());
  return rc;
}

int FileIOPNGSurface::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  const int answer = platform::AfxMessageBox("Output as 16-bit values?\n(No will output 8-bit)",
                                             platform::MessageButtons::YesNoCancel, platform::MessageIcon::Question);
  if (answer == platform::IDCANCEL) return -1;
  return WritePngSurface(surface, path, answer == platform::IDYES ? 16 : 8);
}

FileIOPNGImage::FileIOPNGImage() : FileIOWithInfo("PNG Texture", "PNG Texture (*.png)", "*.png", ReadTexture | WriteTexture) {}

int FileIOPNGImage::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, kSignature, 4) == 0 ? int(ReadTexture) : 0;
}

int ReadPngTexture(SurfMap& surface, const uint8_t* data, uint64_t size) {
  DecodedPng img;
  // 16-bit images are reduced to 8 bits, as every other texture reader does; images of 1, 2 or
  // 4 bits arrive one sample a byte, holding the raw value.
  if (Decode(data, size, kPacking | kPackSwap | kStrip16, img) != 0 || img.depth != 8) return -1;
  if (surface.Resize(int(img.width), int(img.height)) != 0) return -1;
  VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return 0;  // a side of 1 leaves no texture to fill
  const int h = int(img.height), w = int(img.width);
  const size_t c = size_t(img.channels);
#pragma omp parallel for schedule(static)
  for (int i = 0; i < h; ++i) {
    const png_byte* p = img.pixels.data() + size_t(i) * img.rowBytes;
    const int y = h - 1 - i;
    for (int x = 0; x < w; ++x) {
      const png_byte* s = p + size_t(x) * c;
      uint32_t colour = 0;
      switch (img.colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA: colour = uint32_t(s[0]) * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_RGBA: colour = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16); break;
        case PNG_COLOR_TYPE_PALETTE:
          if (s[0] < img.palette.size()) {
            const png_color& e = img.palette[s[0]];
            colour = uint32_t(e.red) | (uint32_t(e.green) << 8) | (uint32_t(e.blue) << 16);
          }
          break;
        default: continue;
      }
      texture->SetPixel(x, y, colour);
    }
  }
  return 0;
}

int FileIOPNGImage::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  FileBytes bytes;
  if (!bytes.Open(path)) return -1;
  return ReadPngTexture(surface, bytes.Data(), bytes.Size());
}

int FileIOPNGImage::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return -1;
  return WritePngImage(path, *texture);
}

}  // namespace FileOperations
