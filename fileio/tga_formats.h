// Targa textures: the texture written as a 24-bit uncompressed true-colour Targa.
//
// Orientation: the header's descriptor says the origin is the top left (0x20) and the rows
// follow from the north row down, so readers that honour the descriptor and readers that always
// take the first row as the top both show the texture upright.
#pragma once

#include <cstdio>
#include <string>

#include "fileio/file_io.h"
#include "platform/atomic_file.h"

namespace FileOperations {

class FileIOTGA : public FileIOWithInfo {
 public:
  FileIOTGA();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

inline constexpr int kTGAHeaderBytes = 18;
// The descriptor byte: origin at the top left, no attribute bits.
inline constexpr uint8_t kTGATopLeft = 0x20;

// Creates the file and writes the 18-byte header of an uncompressed true-colour image of 24 bits,
// rows top first, through `file`; its stream, or null. The caller commits.
FILE* WriteTGAHeader(platform::AtomicFile& file, const std::string& path, int width, int height);
// The texture as 24-bit B, G, R: 0, or -1 (a cancel included; the old file stays).
int WriteTGA24(SurfMap& surface, const std::string& path);

}  // namespace FileOperations
