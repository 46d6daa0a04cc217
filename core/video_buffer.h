// VideoBuffer: the one image type of the program (the surface's texture, the view's layers,
// previews, frames, every picture read or written).
//
// Pixels are 32 bits, in memory order blue, green, red, alpha; rows are width * 4 bytes with no
// gaps and run bottom-up: row 0 is the bottom row of the picture (as surface row 0 is the south
// edge). Pixel (x, y) lies at byte (x + y * width) * 4 of GetBits(). Colours pass through the
// interface as 0xAABBGGRR (red in the low byte).
//
// The buffer is empty or at least 2 x 2 pixels (Create refuses a height below 2, the sized
// constructor, the copy and the loaders a width below 2). Reads outside the image give 0, writes
// outside it are dropped.
//
// The pixel block is plain memory owned by the buffer. The Qt side wraps it without copying:
// QImage(GetBits(), GetWidth(), GetHeight(), GetStride(), QImage::Format_ARGB32) - whose byte order
// on little-endian machines is B, G, R, A - and flips it vertically when drawing, since the rows
// are bottom-up. GetMemDC gives a platform::Canvas drawing on the same pixels (canvas y = 0 is the
// top row of the picture, i.e. row GetHeight() - 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"

class VideoBuffer {
 public:
  // The largest side LoadImage takes: that of the largest surface a picture may become.
  static constexpr int kMaxLoadSide = 149999;

  VideoBuffer() = default;
  // Creates the image when width > 1 (and height > 1); otherwise the buffer stays empty.
  VideoBuffer(int width, int height);
  VideoBuffer(const VideoBuffer& other);
  VideoBuffer& operator=(const VideoBuffer& other);
  virtual ~VideoBuffer();

  // -1 when height < 2 or width < 1, -2 when the pixels cannot be allocated; in both cases the
  // buffer is unchanged. Otherwise the old image is replaced by one of all-zero bytes; 0.
  int Create(int width, int height);
  // Releases the canvas and the pixels; the buffer is empty afterwards.
  void Free();
  // A copy of the other's pixels (empty when the other is empty). Reuses the pixel block when the
  // sizes agree. 0, or -2 when the pixels cannot be allocated (the buffer then is unchanged).
  int Assign(const VideoBuffer& other);

  // Exchanges the images (and canvases) of the two buffers.
  void Swap(VideoBuffer& other) noexcept;

  bool IsEmpty() const { return !bits_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBitsPerPixel() const { return bits_ ? 32 : 0; }
  int64_t GetPixelCount() const { return int64_t(width_) * height_; }
  int64_t GetStride() const { return int64_t(width_) * 4; }
  uint8_t* GetBits() { return bits_.get(); }
  const uint8_t* GetBits() const { return bits_.get(); }
  // Address of row y (row 0 at the bottom); null for an empty buffer. No range check.
  uint8_t* GetRow(int y) { return bits_ ? bits_.get() + int64_t(y) * GetStride() : nullptr; }
  const uint8_t* GetRow(int y) const { return bits_ ? bits_.get() + int64_t(y) * GetStride() : nullptr; }

  // Every pixel: blue, green, red of 0x00BBGGRR and alpha 0.
  void Fill(uint32_t colour);
  // The first w pixels of each of the first h rows (from row 0) get blue, green, red; alpha is
  // untouched. Nothing when w or h is negative or the buffer is empty.
  void FillBlock(int w, int h, uint32_t colour);
  void SetPixel(int x, int y, uint32_t colour);
  uint32_t GetPixel(int x, int y) const;
  // Bilinear blend of the four pixels around (x, y), channel by channel; neighbours beyond the
  // last column or row read as black. 0x00BBGGRR; 0 outside 0 <= x < width, 0 <= y < height.
  uint32_t SampleBilinear(float x, float y) const;
  // Points along the line at half-pixel steps; nothing when the line is longer than the image.
  void DrawLine(int x0, int y0, int x1, int y1, uint32_t colour);

  // The whole buffer in the background colour, then parallel lines of the foreground colour,
  // `width` pixels wide and `interval` pixels apart (at least 1), turned by `rotation` degrees
  // about the drawing origin (the top-left corner). Defined with the Texture menu's drawing.
  void DrawStripes(uint32_t foreground, uint32_t background, int width, int interval, float rotation);
  // A canvas on the pixels, made on first use and kept until ReleaseMemDC, Free or Create. Null
  // for an empty buffer.
  platform::Canvas* GetMemDC();
  int ReleaseMemDC();
  // A canvas target on the pixels (bottom-up, 4 bytes per pixel).
  platform::CanvasTarget GetCanvasTarget();

  // PNG (RGB, 8 bits) when the name ends in ".png" (any case), else a 32-bit BMP under whatever
  // name. 0; -1 the file cannot be created or the PNG writer fails; -2 a BMP write fails. A failed
  // write removes the partial file.
  int SaveImage(const std::string& path) const;
  // A ".png" name through ReadPngImage; anything else through the picture loader, at its native
  // size. 0; -1 the picture cannot be opened or decoded, or a side is above kMaxLoadSide (refused
  // from the header, before anything is decoded); -2 a PNG whose depth is not 8 after the
  // transforms, a picture narrower or lower than 2 pixels, or one that does not fit in memory.
  // The buffer is unchanged on failure.
  int LoadImage(const std::string& path, bool strip16 = false);

  // Re-projects this octahedral world map into the destination as a latitude/longitude grid
  // (destination row 0 latitude +90, column 0 longitude -180). 0; -1 for a destination smaller
  // than 2 x 2.
  int UnfoldOctahedralMap(VideoBuffer& destination) const;

 private:
  // Frees the pixels: a large block's pages go back on every core.
  struct FreeDeleter {
    FreeDeleter() noexcept : bytes(0) {}
    explicit FreeDeleter(size_t size) noexcept : bytes(size) {}
    size_t bytes;
    void operator()(uint8_t* p) const;
  };
  void ClearFields();

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<uint8_t[], FreeDeleter> bits_;
  std::unique_ptr<platform::Canvas> canvas_;
};
