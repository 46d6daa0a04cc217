// Small pieces every format handler of this folder shares: the whole file as bytes (mapped,
// never copied), the luminance of a colour, the extension test of the readers that choose by
// name, the creation of an output file with its header, and the progress pattern of the row loops.
//
// Readers decode from a byte span so that the same code serves files, tests and the fuzz
// targets; every field is checked against the span's size before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/atomic_file.h"

#include "platform/mapped_file.h"

namespace FileOperations {

// A read-only view of a whole file. Empty files give size 0 and a null data pointer.
class FileBytes {
 public:
  bool Open(const std::string& path) {
    if (!file_.Open(path)) return false;
    size_ = file_.Size();
    if (size_ == 0) return true;
    data_ = file_.MapAll();
    return data_ != nullptr;
  }
  const uint8_t* Data() const { return data_; }
  uint64_t Size() const { return size_; }
  // Lets go of the memory of bytes [from, from + length) of the view once they have been decoded
  // (they stay readable: a later read maps them in again).
  void Release(const uint8_t* from, uint64_t length) const {
    if (data_ && from >= data_) file_.Release(uint64_t(from - data_), length);
  }
  // Maps in the memory of bytes [from, from + length) ahead of their decoding.
  void Populate(const uint8_t* from, uint64_t length) const {
    if (data_ && from >= data_) file_.Populate(uint64_t(from - data_), length);
  }

 private:
  platform::MappedFile file_;
  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
};

// 0.3 R + 0.59 G + 0.11 B in single precision.
inline float Luminance(float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; }

// True when the path ends in the suffix (".png"), compared without regard to case.
bool EndsWithNoCase(const std::string& path, const std::string& suffix);

// Opens `file` on the path (the one atomic write) and writes the header bytes: its stream, or
// null when it cannot be opened or the header does not go out whole. The caller commits.
std::FILE* CreateWithHeader(platform::AtomicFile& file, const std::string& path, const uint8_t* header, size_t size);

}  // namespace FileOperations
