// 8-bit grey BMP files as heights.
//
// The file is a 14-byte file header, a 40-byte information header, a 256-entry grey palette and
// one byte per sample, bottom row (the south edge) first, rows padded to a multiple of 4 bytes.
// Reading takes the index itself as the height (byte / 255, so 0..1); writing normalises the
// surface's cached range to 0..255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fileio/file_io.h"

namespace FileOperations {

class FileIOBMPSurf : public FileIOWithInfo {
 public:
  FileIOBMPSurf();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // Only an uncompressed 8-bit BMP of the read size whose palette is the grey ramp Write gives
  // (entry k is k, k, k): an 8-bit colour picture read as its indices is not written back.
  bool WritesBack(const SurfMap& read, const std::string& path) const override;
};

// The test both BMP handlers share: "BM", 8 bits per pixel, no compression, width and height
// each 5..99999: ReadSurface, else 0.
int IdentifyBmp8(const uint8_t* data, size_t size);

// Reads the bytes of an 8-bit BMP as heights. `name` is used in messages and progress.
// 0; -2 truncated header, -3 not a BMP, -4 not 8-bit uncompressed or too few pixel bytes, -5 a
// size outside 5..100000, -6 no memory, -1 cancelled. `bytes`: the mapped file the data lies in,
// whose decoded pages are given back (none for bytes of no file).
class FileBytes;
int ReadBmpSurface(SurfMap& surface, const uint8_t* data, uint64_t size, const std::string& name,
                   const FileBytes* bytes = nullptr);

}  // namespace FileOperations
