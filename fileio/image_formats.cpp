#include "fileio/image_formats.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/video_buffer.h"
#include "fileio/bmp_formats.h"
#include "fileio/format_support.h"
#include "fileio/height_grid.h"
#include "fileio/png_formats.h"
#include "platform/c_locale.h"
#include "platform/picture_loader.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

// The pictures the loader reads (ICO and WMF are not among them, so they are not offered).
constexpr const char* kPictureFilter = "*.bmp;*.jpg;*.png;*.gif";

// The surface takes the picture's size; a different size starts from zero heights.
int SizeLike(SurfMap& surface, int width, int height) {
  if (surface.GetWidth() == width && surface.GetHeight() == height && surface.HasStorage()) return 0;
  surface.Free();
  return surface.SetSize(width, height) == 0 ? 0 : -1;
}

// Decodes a picture straight into the surface's heights (luminance, through the selection
// weighting) or its texture: the picture is never held whole on the way. The whole read is
// weighed before anything is allocated: the surface's new storage and what the decoder keeps.
class SurfaceSink final : public platform::PictureSink {
 public:
  SurfaceSink(SurfMap& surface, bool heights) : surface_(surface), heights_(heights) {}

  bool Begin(int width, int height, uint64_t decoderBytes) override {
    if (width < 2 || height < 2) return false;  // a texture is at least 2 x 2
    const bool same = surface_.GetWidth() == width && surface_.GetHeight() == height && surface_.HasStorage();
    const uint64_t band = uint64_t(width) * kBandRows * sizeof(uint32_t);
    if (!platform::CheckMemoryFor((same ? 0 : SurfMap::StorageBytes(width, height)) + band + decoderBytes)) return false;
    if (heights_) {
      if (surface_.Resize(width, height) != 0 || !surface_.HasStorage()) return false;
    } else if (SizeLike(surface_, width, height) != 0 || !surface_.GetTexture() || surface_.GetTexture()->IsEmpty()) {
      return false;
    }
    height_ = height;
    return true;
  }

  // Rows are gathered in bands and stored on all cores.
  void Row(int y, const uint32_t* pixels) override {
    const size_t w = size_t(surface_.GetWidth());
    if (band_.empty()) {
      band_.resize(w * kBandRows);
      bandRows_.reserve(kBandRows);
    }
    std::copy(pixels, pixels + w, band_.data() + bandRows_.size() * w);
    bandRows_.push_back(y);
    if (bandRows_.size() == kBandRows) Flush();
  }

  // Stores the rows gathered (after the last Row).
  void Flush() {
    const int w = surface_.GetWidth();
    core::ParallelRows(0, int(bandRows_.size()), w, [&](int k) {
      const uint32_t* pixels = band_.data() + size_t(k) * size_t(w);
      const int row = height_ - 1 - bandRows_[size_t(k)];  // the picture's bottom row lands on the south edge
      if (heights_) {
        for (int x = 0; x < w; ++x) {
          const uint32_t c = pixels[x];
          surface_.SetSample(x, row, Luminance(float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF)));
        }
        return;
      }
      // As the picture loader draws it: colour bytes with alpha 0, transparent pixels 0.
      uint8_t* dst = surface_.GetTexture()->GetRow(row);
      for (int x = 0; x < w; ++x, dst += 4) {
        const uint32_t c = pixels[x];
        const bool shown = (c >> 24) != 0;
        dst[0] = shown ? uint8_t(c >> 16) : 0;
        dst[1] = shown ? uint8_t(c >> 8) : 0;
        dst[2] = shown ? uint8_t(c) : 0;
        dst[3] = 0;
      }
    });
    bandRows_.clear();
  }

 private:
  static constexpr size_t kBandRows = 64;
  SurfMap& surface_;
  bool heights_;
  int height_ = 0;
  std::vector<uint32_t> band_;
  std::vector<int> bandRows_;
};

int LoadPictureInto(SurfMap& surface, const std::string& path, bool heights) {
  SurfaceSink sink(surface, heights);
  if (platform::LoadPictureFile(path, sink, VideoBuffer::kMaxLoadSide) != platform::kPictureOk) return -1;
  sink.Flush();
  return 0;
}

int LoadPictureAsTexture(SurfMap& surface, const std::string& path) {
  if (!EndsWithNoCase(path, ".png")) return LoadPictureInto(surface, path, false);
  // PNG names keep the PNG reader's reading of low depths; the picture becomes the texture
  // without another copy.
  VideoBuffer picture;
  const int rc = picture.LoadImage(path, true);
  if (rc < 0) return rc;
  if (SizeLike(surface, picture.GetWidth(), picture.GetHeight()) != 0) return -1;
  VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->GetWidth() != picture.GetWidth() || texture->GetHeight() != picture.GetHeight()) return -1;
  texture->Swap(picture);
  return 0;
}

// Rounded a * b / c with a 64-bit intermediate, halves away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = int64_t(a) * b;
  const int64_t q = (p >= 0) == (c > 0) ? (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c)
                                        : -((std::llabs(p) + std::llabs(c) / 2) / std::llabs(c));
  return int(q);
}

}  // namespace

// ---- Grayscale Image Surface ------------------------------------------------------------------

FileIOGrayImage::FileIOGrayImage()
    : FileIOWithInfo("Grayscale Image Surface", "Grayscale Image Surface (*.bmp;*.jpg;*.png)", kPictureFilter,
                     ReadSurface) {}

int FileIOGrayImage::Read(SurfMap& surface, const std::string& path, const std::string& options) const {
  if (EndsWithNoCase(path, ".png")) return FileIOPNGSurface().Read(surface, path, options);
  return LoadPictureInto(surface, path, true);
}

bool FileIOGrayImage::ReadsLike(const FileIO& writer, const std::string& path) const {
  if (EndsWithNoCase(path, ".png")) return dynamic_cast<const FileIOPNGSurface*>(&writer) != nullptr;
  return dynamic_cast<const FileIOBMPSurf*>(&writer) != nullptr;
}

// ---- Color Image Texture ----------------------------------------------------------------------

FileIOImage::FileIOImage()
    : FileIOWithInfo("Color Image Texture", "Color Image Texture (*.bmp;*.jpg;*.png)", kPictureFilter, ReadTexture) {}

int FileIOImage::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return LoadPictureAsTexture(surface, path);
}

// ---- BMP Texture ------------------------------------------------------------------------------

FileIOBMP::FileIOBMP() : FileIOWithInfo("BMP Texture", "BMP Texture (*.bmp)", "*.bmp", ReadTexture | WriteTexture) {}

int FileIOBMP::Identify(const uint8_t* data, size_t size) const { return IdentifyBmp8(data, size); }

int FileIOBMP::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return LoadPictureAsTexture(surface, path);
}

int FileIOBMP::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture) return -1;
  return texture->SaveImage(path);
}

// ---- 16-bit PGM Surface -----------------------------------------------------------------------

FileIOPGM::FileIOPGM() : FileIOWithInfo("16-bit PGM Surface", "16-bit PGM Surface (*.pgm)", "*.pgm", WriteSurface) {}

int FileIOPGM::Identify(const uint8_t* data, size_t size) const {
  return size >= 2 && data[0] == 'P' && (data[1] == '2' || data[1] == '5') ? int(ReadSurface) : 0;
}

int FileIOPGM::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -1;
  AtomicOutput out;
  if (!out.Open(path)) return -1;
  float lo, hi;
  surface.GetMinMax(lo, hi);
  // The range stays a float: truncated to an integer, a range under 1 would divide by zero and
  // one past 65535 would saturate the top of the surface.
  const double range = double(hi) - double(lo);
  if (range < 0.0) return -2;
  core::RowLoop loop("Writing normalized PGM file to " + path, 3);
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (!out.Put(platform::FormatC("P2 %d %d %d\n", w, h, 65535))) return -1;
  const float* const* rows = surface.GetRows();
  // A line ends after every tenth value of the file, across the rows.
  const Written written = WriteInOrder(out, loop, h, ItemsPerPiece(uint64_t(w) * 7), [&](int64_t y0, int64_t y1, std::vector<uint8_t>& bytes) {
    int64_t count = y0 * w;
    char text[16];
    for (int64_t y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        double t = range > 0.0 ? (double(rows[y][x]) - lo) / range : 0.0;
        if (std::isnan(t) || t < 0.0) t = 0.0;
        if (t > 1.0) t = 1.0;
        const int n = std::snprintf(text, sizeof text, " %u", unsigned(t * 65535.0));
        bytes.insert(bytes.end(), text, text + n);
        if (++count % 10 == 0) bytes.push_back('\n');
      }
  });
  // A cancelled write leaves the file as it was.
  loop.End();
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -1;
}

// ---- Raw RGB Texture --------------------------------------------------------------------------

RawRGBOptions& RawRGBSettings() {
  static RawRGBOptions options;
  return options;
}

platform::DialogTemplate RawFileDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Raw RGB File Options"); }

void RawFileDlg::Fields(platform::FieldList& f) {
  std::vector<std::string> sizes;
  for (int v = 2; v <= 8192; v *= 2) sizes.push_back(platform::FormatC("%d", v));
  f.Check(kPowerOfTwo, "Force power of two size", options_.powerOfTwo)
      .Check(kBorder, "Repeat 1 pixel border for OpenGL", options_.border)
      .Check(kFlip, "Flip Vertically", options_.flip)
      .Check(kTexExtension, "Use .tex extension", options_.texExtension)
      .Combo(kWidth, "Width:", sizes, widthIndex_)
      .Combo(kHeight, "Height:", sizes, heightIndex_);
}

void RawFileDlg::DoDataExchange(platform::DataExchange& dx) {
  if (!dx.Saving()) {
    widthIndex_ = heightIndex_ = 8;  // "512" when the size is no power of two
    for (int k = 0, v = 2; v <= 8192; ++k, v *= 2) {
      if (v == options_.width) widthIndex_ = k;
      if (v == options_.height) heightIndex_ = k;
    }
  }
  FieldDialog::DoDataExchange(dx);
  // The sizes only apply when forced to powers of two.
  if (dx.Saving() && !dx.Failed() && options_.powerOfTwo) {
    auto value = [](int i) { return i >= 0 && i < 13 ? 2 << i : 512; };
    options_.width = value(widthIndex_);
    options_.height = value(heightIndex_);
  }
}

std::string TexPathFor(const std::string& path) {
  std::filesystem::path p(path);
  p.replace_extension(".tex");
  return p.string();
}

FileIORawRGB::FileIORawRGB() : FileIOWithInfo("Raw RGB Texture", "Raw RGB Texture (*.raw)", "*.raw", WriteSurface) {}

int FileIORawRGB::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return -1;
  RawRGBOptions& settings = RawRGBSettings();
  RawRGBOptions asked = settings;
  asked.width = surface.GetWidth();
  asked.height = surface.GetHeight();
  RawFileDlg dlg(asked);
  if (dlg.DoModal() != platform::IDOK) return -1;
  settings.powerOfTwo = asked.powerOfTwo;
  settings.border = asked.border;
  settings.flip = asked.flip;
  settings.texExtension = asked.texExtension;
  const int sw = surface.GetWidth(), sh = surface.GetHeight();
  const int ow = asked.powerOfTwo ? asked.width : sw;
  const int oh = asked.powerOfTwo ? asked.height : sh;
  const int border = asked.border ? 1 : 0;
  std::vector<uint8_t> row;
  try {
    row.resize(size_t(ow + 2 * border) * 3);
  } catch (const std::bad_alloc&) {
    return -3;
  }
  const std::string target = asked.texExtension ? TexPathFor(path) : path;
  platform::AtomicFile file;
  if (!file.Open(target)) return -2;
  FILE* f = file.Stream();
  core::RowLoop loop("Writing 24-bit RGB surface " + target, 7);
  GetTherm().ClearCancel();
  bool ok = true;
  int written = 0;
  loop.Serial(0, oh, 32, [&](int i) {
    const int r = asked.flip ? oh - 1 - i : i;
    const int sy = MulDiv(r, sh, oh);
    uint8_t* d = row.data() + size_t(border) * 3;
    for (int c = 0; c < ow; ++c, d += 3) {
      const uint32_t px = texture->GetPixel(MulDiv(c, sw, ow), sy);
      d[0] = uint8_t(px);
      d[1] = uint8_t(px >> 8);
      d[2] = uint8_t(px >> 16);
    }
    if (border) {
      std::copy(row.begin() + 3, row.begin() + 6, row.begin());
      std::copy(row.end() - 6, row.end() - 3, row.end() - 3);
    }
    const int copies = 1 + (border && i == 0) + (border && i == oh - 1);
    for (int k = 0; k < copies && ok; ++k) ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    if (ok) ++written;
    return ok;
  });
  const bool cancelled = loop.Finish(!loop.Cancelled()) != 0;
  if (!ok) return -2;
  if (written == oh) return cancelled ? -4 : file.Commit() ? 0 : -2;
  return -3;
}

}  // namespace FileOperations
