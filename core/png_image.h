// PNG files through libpng: the writer of textures and images, the reader behind
// VideoBuffer::LoadImage.
//
// File rows run top row first; buffer rows bottom-up, so file row r is buffer row height - 1 - r
// and a saved PNG reads back unchanged.
#pragma once

#include <string>

class VideoBuffer;

// Writes an 8-bit RGBA PNG: red, green, blue of each pixel and alpha 255. 0, or -1 when the file
// cannot be opened or libpng fails (the file is then closed and removed).
int WritePngImage(const std::string& path, const VideoBuffer& buffer);

// Reads a PNG into the buffer (created at the image's size). libpng's packing and packswap are on,
// so 1-, 2- and 4-bit samples arrive as their raw values (0..1, 0..3, 0..15), not stretched; with
// strip16 a 16-bit image arrives as 8 bits. Grey g -> opaque g, g, g; RGB and RGBA as stored; grey
// with alpha keeps its alpha; a palette index beyond the palette -> opaque black. Transparency
// chunks are not applied.
// 0; -1 the file cannot be opened or is not a readable PNG; -2 the depth is not 8 after the
// transforms, or the image is narrower or lower than 2 pixels. The buffer is unchanged on failure.
int ReadPngImage(const std::string& path, VideoBuffer& buffer, bool strip16);
