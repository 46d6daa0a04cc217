#include "fileio/png_formats.h"

#include <png.h>

#include <cmath>
#include <cstring>

#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/png_image.h"
#include "core/surf_map.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"
#include "platform/host.h"
#include "platform/png_limits.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The transforms asked for, and the header checks: a header whose rows could not fit in the bytes
// present, or a side beyond the surface's limit, is refused before any pixel is allocated.
PngReadOptions Options(uint64_t size, bool packSwap, bool strip16) {
  PngReadOptions options;
  options.maxSide = uint32_t(SurfMap::kMaxSide);
  options.packing = true;
  options.packSwap = packSwap;
  options.strip16 = strip16;
  options.checkHeader = [size, packSwap](const PngLayout& l) {
    const uint64_t fileRowBytes = (uint64_t(l.width) * l.channels * l.depth + 7) / 8 + 1;
    if (l.width < 1 || l.height < 1 || l.width > uint32_t(SurfMap::kMaxSide) || l.height > uint32_t(SurfMap::kMaxSide) ||
        fileRowBytes * l.height > platform::PngMostRawBytes(size))
      return -1;
    // The whole read at its peak, weighed before anything is allocated: the surface the rows
    // become, and the decoded rows (at most four 16-bit channels) of an image that is whole only
    // at its end (interlaced) or that a texture read takes at once.
    const uint64_t decoded = uint64_t(l.width) * uint64_t(l.height) * uint64_t(l.channels) * (l.depth > 8 ? 2u : 1u);
    const bool whole = l.interlaced || packSwap;
    if (!platform::CheckMemoryFor((whole ? decoded : 0) + SurfMap::StorageBytes(int(l.width), int(l.height)))) return -1;
    return 0;
  };
  return options;
}

bool IsPng(const uint8_t* data, uint64_t size) { return data && size >= 8 && std::memcmp(data, kSignature, 8) == 0; }

// Decodes the whole image with the transforms asked for.
int Decode(const uint8_t* data, uint64_t size, bool packSwap, bool strip16, PngPixels& out) {
  if (!IsPng(data, size)) return -1;
  return ReadPngPixels(data, size, Options(size, packSwap, strip16), out);
}

// The height of sample x of a decoded row.
template <int Bits>
float SampleHeight(const PngPixels& img, const png_byte* row, uint32_t x) {
  auto at = [&](uint32_t i) -> uint32_t {
    if constexpr (Bits == 16) return (uint32_t(row[2 * i]) << 8) | row[2 * i + 1];
    else return row[i];
  };
  const uint32_t c = uint32_t(img.layout.channels);
  switch (img.layout.colourType) {
    case PNG_COLOR_TYPE_GRAY: return float(at(x));
    case PNG_COLOR_TYPE_RGB: return Luminance(float(at(3 * x)), float(at(3 * x + 1)), float(at(3 * x + 2)));
    case PNG_COLOR_TYPE_PALETTE: {
      const uint32_t k = row[x];
      if (k >= img.palette.size()) return 0.0f;
      const PngPaletteEntry& e = img.palette[k];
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

// Stores PNG rows first..first+count-1 (0 the top) into the surface, on every core.
template <int Bits>
void StoreHeights(SurfMap& surface, const PngPixels& img, uint32_t first, uint32_t count, const uint8_t* bytes) {
  const int h = int(img.layout.height), w = int(img.layout.width);
  const Selection* selection = surface.GetSelection();
  const bool weighted = selection && selection->IsActive();
  float* const* rows = surface.GetRows();
  core::ParallelRows(0, int(count), w, [&](int k) {
    const png_byte* row = bytes + size_t(k) * img.layout.rowBytes;
    const int y = h - 1 - int(first) - k;
    if (weighted) {
      for (int x = 0; x < w; ++x) surface.SetSample(x, y, SampleHeight<Bits>(img, row, uint32_t(x)));
      return;
    }
    float* out = rows[y];
    for (int x = 0; x < w; ++x) out[x] = SampleHeight<Bits>(img, row, uint32_t(x));
  });
}

}  // namespace

FileIOPNGSurface::FileIOPNGSurface() : FileIOWithInfo("PNG Surface", "PNG Surface (*.png)", "*.png", ReadSurface | WriteSurface) {}

int FileIOPNGSurface::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, kSignature, 4) == 0 ? int(ReadSurface) : 0;
}

int ReadPngSurface(SurfMap& surface, const uint8_t* data, uint64_t size, const FileBytes* file, const std::string& path) {
  if (!IsPng(data, size)) return -1;
  // The rows go straight into the surface a band at a time: no decoded image is held beside it.
  PngPixels img;  // the image's shape and palette
  PngRowBands bands;
  bands.start = [&](const PngPixels& image) {
    if (image.fileDepth != 8 && image.fileDepth != 16) return -1;
    const int type = image.layout.colourType;
    if (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_GRAY_ALPHA &&
        type != PNG_COLOR_TYPE_RGBA && !(type == PNG_COLOR_TYPE_PALETTE && image.fileDepth == 8))
      return -1;
    if (surface.Resize(int(image.layout.width), int(image.layout.height)) != 0 || !surface.HasStorage()) return -1;
    img.layout = image.layout;
    img.fileDepth = image.fileDepth;
    img.palette = image.palette;
    return 0;
  };
  bands.rows = [&](uint32_t first, uint32_t count, const uint8_t* bytes) {
    if (img.fileDepth == 16) StoreHeights<16>(surface, img, first, count, bytes);
    else StoreHeights<8>(surface, img, first, count, bytes);
    return 0;
  };
  // The compressed bytes decoded are given back as the rows come.
  if (file) bands.release = [&](uint64_t offset, uint64_t length) { file->Release(data + offset, length); };
  bands.anyOrder = true;  // StoreHeights writes only its own rows
  core::RowLoop progress(path.empty() ? "Reading PNG Surface" : "Reading PNG Surface " + path, 7);
  bands.progress = [&](double done) { return progress.Step(done, 1.0); };
  if (ReadPngRows(data, size, Options(size, false, false), bands) != 0) return -1;
  surface.UpdateMinMax(false);
  return 0;
}

int FileIOPNGSurface::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  FileBytes bytes;
  if (!bytes.Open(path)) return -1;
  return ReadPngSurface(surface, bytes.Data(), bytes.Size(), &bytes, path);
}

int WritePngSurface(const SurfMap& surface, const std::string& path, int bits) {
  if (!surface.HasStorage() || (bits != 8 && bits != 16)) return -1;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  float lo, hi;
  surface.GetMinMax(lo, hi);
  const double top = bits == 16 ? 65535.0 : 255.0;
  const double scale = std::pow(2.0, bits) / (double(hi) - double(lo) + 1e-10);
  const float* const* rows = surface.GetRows();
  return WritePngRows(path, w, h, bits, PNG_COLOR_TYPE_GRAY, size_t(w) * size_t(bits / 8), [&](int i, uint8_t* dst) {
    const float* src = rows[h - 1 - i];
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
  });
}

int FileIOPNGSurface::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  const int answer = platform::AfxMessageBox("Output as 16-bit values?\n(No will output 8-bit)",
                                             platform::MessageButtons::YesNoCancel, platform::MessageIcon::Question);
  if (answer == platform::IDCANCEL) return -1;
  return WritePngSurface(surface, path, answer == platform::IDYES ? 16 : 8);
}

bool FileIOPNGSurface::WritesBack(const SurfMap& read, const std::string& path) const {
  // The header chunk comes first: its width, height, depth and colour type tell the kind.
  FileBytes bytes;
  if (!bytes.Open(path) || bytes.Size() < 26) return false;
  const uint8_t* d = bytes.Data();
  if (std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = GetBE32(d + 16), height = GetBE32(d + 20);
  const uint8_t depth = d[24], colourType = d[25];
  return colourType == PNG_COLOR_TYPE_GRAY && (depth == 8 || depth == 16) && width == uint32_t(read.GetWidth()) &&
         height == uint32_t(read.GetHeight());
}

FileIOPNGImage::FileIOPNGImage() : FileIOWithInfo("PNG Texture", "PNG Texture (*.png)", "*.png", ReadTexture | WriteTexture) {}

int FileIOPNGImage::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, kSignature, 4) == 0 ? int(ReadTexture) : 0;
}

int ReadPngTexture(SurfMap& surface, const uint8_t* data, uint64_t size) {
  PngPixels img;
  // 16-bit images are reduced to 8 bits, as every other texture reader does; images of 1, 2 or
  // 4 bits arrive one sample a byte, holding the raw value.
  if (Decode(data, size, true, true, img) != 0 || img.layout.depth != 8) return -1;
  if (surface.Resize(int(img.layout.width), int(img.layout.height)) != 0) return -1;
  VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return 0;  // a side of 1 leaves no texture to fill
  const int h = int(img.layout.height), w = int(img.layout.width);
  const size_t c = size_t(img.layout.channels);
  core::ParallelRows(0, h, w, [&](int i) {
    const png_byte* p = img.pixels.data() + size_t(i) * img.layout.rowBytes;
    const int y = h - 1 - i;
    for (int x = 0; x < w; ++x) {
      const png_byte* s = p + size_t(x) * c;
      uint32_t colour = 0;
      switch (img.layout.colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA: colour = uint32_t(s[0]) * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_RGBA: colour = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16); break;
        case PNG_COLOR_TYPE_PALETTE:
          if (s[0] < img.palette.size()) {
            const PngPaletteEntry& e = img.palette[s[0]];
            colour = uint32_t(e.red) | (uint32_t(e.green) << 8) | (uint32_t(e.blue) << 16);
          }
          break;
        default: continue;
      }
      texture->SetPixel(x, y, colour);
    }
  });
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
