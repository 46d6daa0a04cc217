/*
 * Holds a picture as one block of 4-byte pixels, rows stored bottom-up, and fills, samples, draws,
 * loads, saves and reprojects it. Create makes the block, and the other operations work on it in
 * place or, when the size must change, on a new block that replaces the old one only once it
 * exists. The drawing canvas is made on demand over that same block, so it has to be dropped or
 * moved whenever the block is. Out-of-range pixel access is harmless: writes are ignored and reads
 * give 0, which the line, sampling and unfolding code relies on.
 */
#include "core/video_buffer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "core/parallel_rows.h"
#include "core/png_image.h"
#include "core/zeroed_block.h"
#include "platform/atomic_file.h"
#include "platform/bmp_codec.h"
#include "platform/host.h"
#include "platform/picture_loader.h"
#include "platform/read_guard.h"

// The deleter carries the block's size because FreeZeroedBlock needs it along with the pointer.
void VideoBuffer::FreeDeleter::operator()(uint8_t* p) const { core::FreeZeroedBlock(p, bytes); }

VideoBuffer::VideoBuffer(int width, int height) {
  if (width > 1) Create(width, height);
}

VideoBuffer::VideoBuffer(const VideoBuffer& other) { Assign(other); }

VideoBuffer& VideoBuffer::operator=(const VideoBuffer& other) {
  Assign(other);
  return *this;
}

VideoBuffer::~VideoBuffer() = default;

void VideoBuffer::ClearFields() {
  width_ = height_ = 0;
  bits_.reset();
  canvas_.reset();
}

// Returns -1 for a bad size and -2 for no memory; both leave the present picture untouched, since
// members change only after the allocation succeeded. The byte count is worked out in 64 bits:
// 50000 x 50000 pixels need 10,000,000,000 bytes, which would overflow an int.
int VideoBuffer::Create(int width, int height) {
  if (height < 2 || width < 1) return -1;
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4u;
  if (bytes > std::numeric_limits<size_t>::max() || !platform::CheckMemoryFor(bytes)) return -2;
  auto* block = static_cast<uint8_t*>(core::AllocZeroedBlock(static_cast<size_t>(bytes)));
  if (!block) return -2;
  // The canvas points into the old block, so it goes before that block is released.
  canvas_.reset();
  bits_ = std::unique_ptr<uint8_t[], FreeDeleter>(block, FreeDeleter{static_cast<size_t>(bytes)});
  width_ = width;
  height_ = height;
  return 0;
}

void VideoBuffer::Free() { ClearFields(); }

// The canvas travels with its block; the block keeps its address, so the canvas stays valid under
// its new owner.
void VideoBuffer::Swap(VideoBuffer& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(bits_, other.bits_);
  std::swap(canvas_, other.canvas_);
}

// An empty source empties this buffer. With equal sizes the block and any canvas on it are kept
// and only the pixels are overwritten; otherwise a new block is made first, so a failure (-2)
// leaves the old picture in place.
int VideoBuffer::Assign(const VideoBuffer& other) {
  if (&other == this) return 0;
  if (other.IsEmpty()) {
    Free();
    return 0;
  }
  if (IsEmpty() || width_ != other.width_ || height_ != other.height_) {
    VideoBuffer fresh;
    if (fresh.Create(other.width_, other.height_) != 0) return -2;
    canvas_.reset();
    bits_ = std::move(fresh.bits_);
    width_ = other.width_;
    height_ = other.height_;
  }
  std::memcpy(bits_.get(), other.bits_.get(), static_cast<size_t>(GetPixelCount() * 4));
  return 0;
}

void VideoBuffer::Fill(uint32_t colour) {
  if (IsEmpty()) return;
  // Bytes are laid out in memory order and then copied into a word, so the result does not depend
  // on the machine's byte order. Colour 0x00FF8000 becomes the bytes FF 80 00 00; the colour's top
  // byte is dropped.
  const uint8_t px[4] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0};
  uint32_t word;
  std::memcpy(&word, px, 4);
  auto* p = reinterpret_cast<uint32_t*>(bits_.get());
  std::fill(p, p + GetPixelCount(), word);
}

// Covers the first w pixels of the first h stored rows, clipped to the picture. Unlike Fill and
// SetPixel it leaves each pixel's fourth byte as it was.
void VideoBuffer::FillBlock(int w, int h, uint32_t colour) {
  if (w < 0 || h < 0 || IsEmpty()) return;
  w = std::min(w, width_);
  h = std::min(h, height_);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = GetRow(y);
    for (int x = 0; x < w; ++x, p += 4) {
      p[0] = uint8_t(colour >> 16);
      p[1] = uint8_t(colour >> 8);
      p[2] = uint8_t(colour);
    }
  }
}

void VideoBuffer::SetPixel(int x, int y, uint32_t colour) {
  if (IsEmpty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = bits_.get() + (int64_t(y) * width_ + x) * 4;
  p[0] = uint8_t(colour >> 16);
  p[1] = uint8_t(colour >> 8);
  p[2] = uint8_t(colour);
  p[3] = uint8_t(colour >> 24);
}

uint32_t VideoBuffer::GetPixel(int x, int y) const {
  if (IsEmpty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = bits_.get() + (int64_t(y) * width_ + x) * 4;
  return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t VideoBuffer::SampleBilinear(float x, float y) const {
  // Written as negated comparisons so that a NaN coordinate also fails and gives 0 instead of
  // reaching the casts to int.
  if (IsEmpty() || !(x >= 0.0f) || !(y >= 0.0f) || !(x < float(width_)) || !(y < float(height_))) return 0;
  const int c = static_cast<int>(x), d = static_cast<int>(y);
  const float fx = x - float(c), fy = y - float(d);
  // Neighbours past the last column or row read as 0, so samples there blend towards black.
  const uint32_t p00 = GetPixel(c, d), p10 = GetPixel(c + 1, d);
  const uint32_t p01 = GetPixel(c, d + 1), p11 = GetPixel(c + 1, d + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const float a = float((p00 >> shift) & 0xFF), b = float((p10 >> shift) & 0xFF);
    const float e = float((p01 >> shift) & 0xFF), f = float((p11 >> shift) & 0xFF);
    // Each stage truncates to a whole number, so results can fall slightly below the exact blend:
    // 10 and 20 at fx 0.25 give 12.5, kept as 12. The fourth byte of the result stays 0.
    const int top = static_cast<int>(a * (1.0f - fx) + b * fx) & 0xFF;
    const int bottom = static_cast<int>(e * (1.0f - fx) + f * fx) & 0xFF;
    const int value = static_cast<int>(float(top) * (1.0f - fy) + float(bottom) * fy) & 0xFF;
    out |= uint32_t(value) << shift;
  }
  return out;
}

void VideoBuffer::DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  // A line that spans more than the buffer's width or height is not drawn at all; shorter ones are
  // clipped pixel by pixel in SetPixel.
  if (dx > width_ || dy > height_) return;
  if (dx == 0 && dy == 0) {
    SetPixel(x0, y0, colour);
    return;
  }
  // Half-pixel steps along the longer axis leave no gaps. From (0,0) to (4,2) the step is 0.125,
  // giving nine samples and x values 0, 0.5, 1 and so on.
  const double step = 0.5 / std::max(dx, dy);
  for (double t = 0.0; t <= 1.0; t += step) {
    const int x = static_cast<int>((x1 - x0) * t + x0);
    const int y = static_cast<int>((y1 - y0) * t + y0);
    SetPixel(x, y, colour);
  }
}

platform::CanvasTarget VideoBuffer::GetCanvasTarget() {
  platform::CanvasTarget t;
  t.bits = bits_.get();
  t.width = width_;
  t.height = height_;
  t.bytesPerPixel = 4;
  t.stride = GetStride();
  t.bottomUp = true;
  return t;
}

// The canvas is created once and reused. The buffer owns it, so the pointer dies with
// ReleaseMemDC, Free, Create or an assignment that changes the size.
platform::Canvas* VideoBuffer::GetMemDC() {
  if (IsEmpty()) return nullptr;
  if (!canvas_) canvas_ = std::make_unique<platform::Canvas>(GetCanvasTarget());
  return canvas_.get();
}

int VideoBuffer::ReleaseMemDC() {
  canvas_.reset();
  return 1;
}

namespace {

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast to unsigned char is required: tolower is undefined for negative values, which
  // non-ASCII path bytes can be.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

}  // namespace

// The extension alone picks the format: a .png name in any case goes to the PNG writer, everything
// else becomes a 32-bit BMP.
int VideoBuffer::SaveImage(const std::string& path) const {
  if (EndsWithPng(path)) return WritePngImage(path, *this);
  if (IsEmpty()) return -1;
  const uint64_t imageBytes = uint64_t(GetPixelCount()) * 4u;
  // Rows bottom-up, as stored; 32-bit rows need no padding.
  const std::vector<uint8_t> header = platform::BmpHeaders(width_, height_, 32, 0);
  if (header.empty()) return -2;

  // The one atomic write: a failed write leaves the old file.
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  FILE* f = file.Stream();
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
            std::fwrite(bits_.get(), 1, static_cast<size_t>(imageBytes), f) == imageBytes;
  return ok && file.Commit() ? 0 : -2;
}

// Picture data goes into the sink's own buffer and is swapped in only on full success, so outside
// the PNG path a failed load leaves the present picture alone. strip16 matters only to the PNG
// reader.
int VideoBuffer::LoadImage(const std::string& path, bool strip16) {
  platform::WaitCursor wait;
  if (EndsWithPng(path)) return ReadPngImage(path, *this, strip16);

  // Decoded straight into the new buffer: the picture is never held twice.
  class Sink final : public platform::PictureSink {
   public:
    bool Begin(int width, int height, uint64_t decoderBytes) override {
      if (width < 2 || height < 2) {
        tooSmall = true;
        return false;
      }
      // Counts the decoder's own memory together with the pixels, since both are held at once.
      if (!platform::CheckMemoryFor(uint64_t(width) * uint64_t(height) * 4u + decoderBytes)) return false;
      return loaded.Create(width, height) == 0;
    }
    // The picture is drawn as the desktop draws it: colour bytes with alpha 0, and nothing at all
    // where the picture is transparent (those pixels stay 0).
    void Row(int y, const uint32_t* pixels) override {
      // Turns the row order round to match bottom-up storage: in a picture 100 high, row 0 lands
      // in stored row 99.
      uint8_t* dst = loaded.GetRow(loaded.GetHeight() - 1 - y);
      for (int j = 0; j < loaded.GetWidth(); ++j, dst += 4) {
        const uint32_t c = pixels[j];
        if ((c >> 24) == 0) continue;
        dst[0] = uint8_t(c >> 16);
        dst[1] = uint8_t(c >> 8);
        dst[2] = uint8_t(c);
      }
    }
    VideoBuffer loaded;
    bool tooSmall = false;
  } sink;
  const int rc = platform::LoadPictureFile(path, sink, kMaxLoadSide);
  // Tested before rc, because refusing the size in Begin makes the load fail and would otherwise
  // be reported as -1.
  if (sink.tooSmall) return -2;
  if (rc == platform::kPictureNoMemory) return -2;
  if (rc != platform::kPictureOk) return -1;
  Swap(sink.loaded);
  return 0;
}

// Resamples this square-folded map into a latitude/longitude picture whose size the destination
// sets; an empty source gives zeros. Rows run in parallel, each writing only its own row, and the
// destination must be a different buffer because the source is read throughout.
int VideoBuffer::UnfoldOctahedralMap(VideoBuffer& destination) const {
  const int W = destination.GetWidth(), H = destination.GetHeight();
  if (destination.IsEmpty() || W < 2 || H < 2) return -1;
  const int w = width_, h = height_;
  core::ParallelRows(0, H, W, [&](int i) {
    // Row 0 is latitude 90 and the last row -90. Here a is 1 at the poles and 0 at the equator,
    // and k is the reverse.
    const double lat = 90.0 - static_cast<double>(180.0f * float(i)) / (H - 1);
    const double a = std::fabs(lat) / 90.0;
    const double k = 1.0 - a;
    for (int j = 0; j < W; ++j) {
      const double lon = static_cast<double>(360.0f * float(j)) / (W - 1) - 180.0;
      double u, v;
      // The outer quarters of longitude fold onto the sides, the middle half onto the centre;
      // neighbouring formulas agree at -90 and 90. With 361 x 181 output, row 45, column 180 is
      // latitude 45, longitude 0: k is 0.5, u 0.5 and v 0.25, so a 101 x 101 source is read at
      // (50, 25).
      if (lon < -90.0) {
        const double q = (lon + 180.0) / 90.0;
        u = a / 2.0;
        v = q * k / 2.0;
      } else if (lon < 90.0) {
        u = (lon / 90.0 * k + 1.0) / 2.0;
        v = k / 2.0;
      } else {
        const double q = 1.0 - (lon - 90.0) / 90.0;
        u = (k + 1.0) / 2.0;
        v = q * k / 2.0;
      }
      // The lower hemisphere is the upper one mirrored in v, so the poles lie at v 0 and v 1.
      if (lat <= 0.0) v = 1.0 - v;
      const int sx = static_cast<int>((w - 1) * u);
      const int sy = static_cast<int>((h - 1) * v);
      destination.SetPixel(j, i, GetPixel(sx, sy));
    }
  });
  return 0;
}
