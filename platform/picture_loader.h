// The picture loader: decodes JPEG (libjpeg-turbo), GIF (giflib, first frame), BMP (our own
// reader) and PNG (libpng) files into pixels at their native size. ICO and WMF are not loaded.
//
// Pixels are 0xAABBGGRR (red in the low byte), width * height of them, row 0 the TOP row of the
// picture (the decoding order; note that a VideoBuffer's row 0 is the bottom). Alpha is 255 except
// where the format says a pixel is transparent (GIF transparency, PNG alpha), and 0 for parts of
// a GIF screen that its first frame does not cover.
//
// Every size and count in a file is checked against the bytes present; a malformed file is refused
// with an error code and never read beyond its end.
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

// The BMP reader alone (1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_BITFIELDS, RLE8, RLE4; bottom-up
// and top-down). kPictureOk or kPictureDecodeFailed / kPictureNoMemory.
int DecodeBmp(const uint8_t* data, size_t size, Picture& picture, int maxSide = kPictureMaxSide);

}  // namespace platform
