// The picture loader: decodes JPEG (libjpeg-turbo), GIF (giflib, first frame), BMP (our own
// reader) and PNG (libpng) files into pixels at their native size. ICO and WMF are not loaded.
//
// Pixels are 0xAABBGGRR (red in the low byte), width * height of them, row 0 the TOP row of the
// picture (the decoding order; note that a VideoBuffer's row 0 is the bottom). Alpha is 255 except
// where the format says a pixel is transparent (GIF transparency, PNG alpha), and 0 for parts of
// a GIF screen that its first frame does not cover.
//
// Every size and count in a file is checked against the bytes present; a malformed file is refused
// with an error code and never read beyond its end. A picture whose image data are missing or cut
// short is refused (kPictureIncomplete) with the reason kept as the thread's read refusal
// (platform/read_guard.h), saying how much the file holds where that is known: a file whose bytes
// cannot hold the pixels its header declares (at the format's best compression) is refused before
// anything of the picture's size is allocated; one found short while decoding is refused then.
//
// The decoders hand the pixels to a PictureSink row by row, so the caller decodes straight into
// what it keeps (a texture, a surface's heights) and no whole copy of the picture is made on the
// way; the sink is told the size and the decoder's own needs before anything is allocated, so it
// weighs the whole read at its peak at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Error codes of the loader.
enum PictureError : int {
  kPictureOk = 0,
  kPictureOpenFailed = -1,     // the file cannot be opened
  kPictureReadFailed = -2,     // its size cannot be found or its bytes cannot be read
  kPictureNoMemory = -3,       // the file or the pixels do not fit in memory
  kPictureDecodeFailed = -7,   // not a picture we know, or a malformed one
  kPictureIncomplete = -8,     // its image data are missing or cut short (the reason is kept)
};

// Where decoded pixels go.
class PictureSink {
 public:
  virtual ~PictureSink() = default;
  // The picture's size, before anything of that size is allocated. `decoderBytes` is what the
  // decoder will hold besides at its peak: the sink weighs its own storage and those together
  // (platform::CheckMemoryFor) and answers false to refuse the picture (kPictureNoMemory).
  virtual bool Begin(int width, int height, uint64_t decoderBytes) = 0;
  // Row y (0 the top row of the picture): width pixels 0xAABBGGRR. Each row comes exactly once,
  // in any order (interlaced pictures deliver theirs out of order), and only after Begin.
  virtual void Row(int y, const uint32_t* pixels) = 0;
};

// The largest side the loader takes unless the caller asks for less.
constexpr int kPictureMaxSide = 1 << 20;

// Loads a picture file (opened without blocking; anything but a regular file is refused with
// kPictureOpenFailed); the picture is unchanged on failure. A picture with a side above maxSide is
// refused (kPictureDecodeFailed) before its pixels are allocated or decoded, and so is one whose
// pixels would not fit in the machine's memory (kPictureNoMemory, platform::CheckMemoryFor).
int LoadPictureFile(const std::string& path, Picture& picture, int maxSide = kPictureMaxSide);
// Decodes a picture held in memory, with the same limits; the picture is unchanged on failure.
int LoadPictureMemory(const uint8_t* data, size_t size, Picture& picture, int maxSide = kPictureMaxSide);
// The same into a sink. On failure the sink may have been given some rows: its owner drops them.
int LoadPictureFile(const std::string& path, PictureSink& sink, int maxSide = kPictureMaxSide);
int LoadPictureMemory(const uint8_t* data, size_t size, PictureSink& sink, int maxSide = kPictureMaxSide);

// The BMP reader alone (1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_BITFIELDS, RLE8, RLE4; bottom-up
// and top-down). kPictureOk or kPictureDecodeFailed / kPictureNoMemory.
int DecodeBmp(const uint8_t* data, size_t size, Picture& picture, int maxSide = kPictureMaxSide);
int DecodeBmp(const uint8_t* data, size_t size, PictureSink& sink, int maxSide = kPictureMaxSide);

}  // namespace platform
