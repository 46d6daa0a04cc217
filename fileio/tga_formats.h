// Targa textures: the texture written as a 24-bit uncompressed true-colour Targa.
//
// Orientation: rows are written from texture row 0 (the south edge) upward and the header's
// descriptor says so (origin bottom left, 0x00), which is how every Targa reader then shows them.
#pragma once

#include <cstdio>
#include <string>

#include "fileio/file_io.h"

namespace FileOperations {

class FileIOTGA : public FileIOWithInfo {
 public:
  FileIOTGA();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

inline constexpr int kTGAHeaderBytes = 18;
// The descriptor byte: origin at the bottom left, no attribute bits.
inline constexpr uint8_t kTGABottomLeft = 0x00;

// Creates the file and writes the 18-byte header of an uncompressed true-colour image of 24 bits,
// rows bottom first; the open file, or null.
FILE* WriteTGAHeader(const std::string& path, int width, int height);
// The texture as 24-bit B, G, R: 0, or -1 (a cancel included; the partial file is removed).
int WriteTGA24(SurfMap& surface, const std::string& path);

}  // namespace FileOperations
