// PNG heights and PNG textures.
//
// FileIOPNGSurface turns grey or colour PNG images of 8 or 16 bits per channel into heights
// (16-bit samples are taken as linear values 0..65535, no gamma) and writes the heights as an 8-
// or 16-bit grey PNG normalised by the surface's cached range. FileIOPNGImage reads PNG images
// into the texture (16-bit ones reduced to 8 bits) and writes the texture as 8-bit RGB (its
// alpha is not part of the picture). Both writers go through WritePngRows (core/png_image.h).
//
// Orientation: the first PNG row is the north edge, so PNG row i is surface or texture row
// height - 1 - i in both directions.
//
// The byte-span readers decode the whole image before the surface is touched; the image's raw
// size is checked against what the compressed bytes present can hold before anything is
// allocated.
#pragma once

#include <cstdint>
#include <string>

#include "fileio/file_io.h"

namespace FileOperations {

class FileIOPNGSurface : public FileIOWithInfo {
 public:
  FileIOPNGSurface();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // Asks for 16 or 8 bits (Cancel: -1), then WritePngSurface.
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // Only a grey PNG of 8 or 16 bits (no alpha, no palette) of the read size is what Write makes.
  bool WritesBack(const SurfMap& read, const std::string& path) const override;
};

class FileIOPNGImage : public FileIOWithInfo {
 public:
  FileIOPNGImage();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileBytes;

// The readers over bytes in memory: 0, or -1 for anything that is not a PNG they take. The
// surface reader stores the rows as they are decoded (a failure may leave some stored) and gives
// back the pages of `file`, the mapped bytes, as it reads them; its progress window (titled with
// `path`) has Cancel, and a cancelled read returns -1.
int ReadPngSurface(SurfMap& surface, const uint8_t* data, uint64_t size, const FileBytes* file = nullptr,
                   const std::string& path = {});
int ReadPngTexture(SurfMap& surface, const uint8_t* data, uint64_t size);
// Heights as a grey PNG of 8 or 16 bits: 0, or -1 (a failed or cancelled write leaves no file and
// an old one unchanged).
int WritePngSurface(const SurfMap& surface, const std::string& path, int bits);

}  // namespace FileOperations
