// PCX textures: 256-colour (and 24-bit, three-plane) files read into the texture; the texture
// written as a 24-bit three-plane run-length PCX.
//
// Orientation: a PCX file's first scanline is the top of the picture, so it is the north row
// (texture row height - 1) both ways; every other PCX reader and writer agrees.
//
// Run-length coding: a byte with both top bits set is a run header, its low six bits the count
// of the byte that follows; runs never cross the end of a plane line (a file whose run does is
// refused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fileio/file_io.h"
#include "platform/atomic_file.h"

namespace FileOperations {

class FileIOPCX : public FileIOWithInfo {
 public:
  FileIOPCX();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

inline constexpr int kPCXHeaderBytes = 128;

// Appends one encoded plane line; 0.
int EncodePCXLine(std::vector<uint8_t>& out, const uint8_t* line, size_t length);
// Opens `file` on the path and writes the 24-bit header; its stream, or null. The caller commits.
FILE* WritePCXHeader(platform::AtomicFile& file, const std::string& path, int width, int height);
// Decodes PCX bytes into the texture (and the surface's size). `palette` receives the 768-byte
// palette used (the grey ramp without one). 0 or -1.
int ReadPCX256(SurfMap& surface, const uint8_t* data, uint64_t size, const std::string& name, uint8_t palette[768]);
// The texture as a 24-bit PCX: 0 or -1 (cancelled included).
int WritePCX24(SurfMap& surface, const std::string& path);

}  // namespace FileOperations
