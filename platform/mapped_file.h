// A read-only memory-mapped file.
//
// Large height files are read through windows into the mapping rather than copied. Sizes and
// offsets are 64-bit. A window is mapped from the page boundary at or below its offset, so any
// offset may be asked for; the pointer returned addresses the byte at that offset and stays
// valid until the next MapWindow, MapAll or Close (or the object's end). The file is not locked:
// a file truncated by someone else while mapped makes its pages unreadable (SIGBUS), as with any
// mapping.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens a regular file for reading without blocking (platform/read_guard.h); false (with
  // Error()) when that fails or the path is not a regular file.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  const std::string& Error() const { return error_; }

  // The bytes [offset, offset + length). Null (with Error()) when the range passes the end of
  // the file or the mapping fails. A window of length 0 inside the file gives a non-null
  // pointer that must not be read.
  const uint8_t* MapWindow(uint64_t offset, uint64_t length);
  // The whole file (null for an empty file).
  const uint8_t* MapAll() { return size_ == 0 ? nullptr : MapWindow(0, size_); }
  // Gives back the memory of the whole pages of the current mapping inside the file's bytes
  // [offset, offset + length) once they have been read: the pointer stays valid and the bytes
  // are read again from the file should they be needed, but a file read once front to back no
  // longer stays resident in the process as a whole.
  void Release(uint64_t offset, uint64_t length) const;
  // Maps in the pages of the current mapping holding the file's bytes [offset, offset + length)
  // ahead of their reading, in one call rather than a fault at a time (where the system can; the
  // pages otherwise come in as they are read). For readers whose cores would all take the same
  // pages' faults at once.
  void Populate(uint64_t offset, uint64_t length) const;

  static uint64_t PageSize();

 private:
  void Unmap();

  int fd_ = -1;
  uint64_t size_ = 0;
  void* base_ = nullptr;    // start of the current mapping (page aligned)
  uint64_t mappedOffset_ = 0;  // the file offset at base_
  uint64_t mappedLength_ = 0;
  std::string error_;
};

}  // namespace platform
