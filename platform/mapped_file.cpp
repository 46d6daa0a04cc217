/*
 * Reads a file through one read-only memory window at a time. Open takes the descriptor and size,
 * MapWindow replaces the former window and returns a pointer to the requested byte, and Populate
 * and Release advise the kernel about pages inside it. Pointers into a window end with the next
 * MapWindow, Open or Close.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/read_guard.h"

namespace platform {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    // Emptying the source keeps its destructor from closing or unmapping what now belongs here.
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
    base_ = std::exchange(other.base_, nullptr);
    mappedOffset_ = std::exchange(other.mappedOffset_, 0);
    mappedLength_ = std::exchange(other.mappedLength_, 0);
    error_ = std::move(other.error_);
  }
  return *this;
}

uint64_t MappedFile::PageSize() {
  static const uint64_t page = [] {
    long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<uint64_t>(p) : 4096u;
  }();
  return page;
}

bool MappedFile::Open(const std::string& path) {
  Close();
  error_.clear();
  const int fd = OpenForReading(path, &error_);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The text is built before the close, which may change errno.
    error_ = "cannot read " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void MappedFile::Unmap() {
  if (base_) ::munmap(base_, mappedLength_);
  base_ = nullptr;
  mappedLength_ = 0;
}

void MappedFile::Close() {
  Unmap();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

const uint8_t* MappedFile::MapWindow(uint64_t offset, uint64_t length) {
  Unmap();
  if (fd_ < 0) {
    error_ = "no file is open";
    return nullptr;
  }
  // Subtracting avoids the wrap that offset + length could have. With size 100, offset 90 and
  // length 20, 20 > 10 is refused.
  if (offset > size_ || length > size_ - offset) {
    error_ = "the window passes the end of the file";
    return nullptr;
  }
  if (length == 0) {
    // mmap rejects a zero length, so an empty window gets a non-null pointer that still differs
    // from failure.
    static const uint8_t nothing = 0;
    return &nothing;
  }
  const uint64_t page = PageSize();
  // mmap needs a page-aligned offset. With 4096-byte pages, offset 5000 and length 100 give start
  // 4096 and span 1004, and the result points 904 bytes in.
  const uint64_t start = offset - offset % page;
  const uint64_t span = offset - start + length;
  if (span > static_cast<uint64_t>(SIZE_MAX)) {
    error_ = "the window is too large to map";
    return nullptr;
  }
  void* p = ::mmap(nullptr, static_cast<size_t>(span), PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(start));
  if (p == MAP_FAILED) {
    error_ = std::string("cannot map the file: ") + std::strerror(errno);
    return nullptr;
  }
  base_ = p;
  mappedOffset_ = start;
  mappedLength_ = span;
  return static_cast<const uint8_t*>(p) + (offset - start);
}

void MappedFile::Release(uint64_t offset, uint64_t length) const {
  if (!base_ || length == 0) return;
  const uint64_t page = PageSize();
  const uint64_t mappedEnd = mappedOffset_ + mappedLength_;
  uint64_t from = std::max(offset, mappedOffset_);
  // Clamps to the window's end without overflow; an offset past the end yields an empty range.
  uint64_t to = length > mappedEnd - std::min(offset, mappedEnd) ? mappedEnd : offset + length;
  // Only pages wholly inside: a page shared with bytes still to be read stays.
  from = (from + page - 1) / page * page;
  // With 4096-byte pages, 5000..13000 shrinks to 8192..12288, a single page.
  to = to / page * page;
  if (to <= from) return;
  ::madvise(static_cast<uint8_t*>(base_) + (from - mappedOffset_), static_cast<size_t>(to - from), MADV_DONTNEED);
}

void MappedFile::Populate(uint64_t offset, uint64_t length) const {
#ifdef MADV_POPULATE_READ
  if (!base_ || length == 0) return;
  const uint64_t page = PageSize();
  const uint64_t mappedEnd = mappedOffset_ + mappedLength_;
  uint64_t from = std::max(offset, mappedOffset_);
  uint64_t to = length > mappedEnd - std::min(offset, mappedEnd) ? mappedEnd : offset + length;
  // Rounds outward, unlike Release, since loading extra bytes loses nothing; the window starts on
  // a page boundary, so this stays inside it.
  from = from / page * page;
  if (to <= from) return;
  // A failure (an older system, a file cut short) leaves the pages to come in as they are read.
  ::madvise(static_cast<uint8_t*>(base_) + (from - mappedOffset_), static_cast<size_t>(to - from), MADV_POPULATE_READ);
#else
  (void)offset;
  (void)length;
#endif
}

}  // namespace platform
