// HF2 and HFZ height files through the codec of hf2_codec.h: the same tiled, delta-coded byte
// stream, plain (.hf2) or inside a gzip file (.hfz). File row r is surface row r (row 0 south).
#pragma once

#include <string>

#include "fileio/file_io.h"
#include "fileio/hf2_codec.h"

namespace FileOperations {

class FileIOHF2 : public FileIOWithInfo {
 public:
  FileIOHF2();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;

  // The surface from a file of the stream kind: 0, or the codec reader's code (-1 cannot open,
  // -2 bad header, -3 bad tiles, -4 no memory, -10 cancelled); the surface is untouched on
  // failure.
  static int ReadHF2(SurfMap& surface, const std::string& path, int kind);
  static int WriteHF2(SurfMap& surface, const std::string& path, int kind);
  // Stores a decoded grid: resizes when the size differs, each sample through the selection
  // weighting. 0, or -4 when the surface cannot take the size.
  static int StoreGrid(SurfMap& surface, const Hf2Grid& grid);

 protected:
  FileIOHF2(std::string description, std::string filterName, std::string filter, int kind);

 private:
  int kind_;
};

class FileIOHFZ : public FileIOHF2 {
 public:
  FileIOHFZ();
  int Identify(const uint8_t*, size_t) const override { return 0; }
};

}  // namespace FileOperations
