/*
 * Opens files for reading only when they are regular ones, and weighs large allocations against
 * the machine's memory. Each refusal goes through Refuse, which stores the message for the calling
 * thread and copies it to the caller's string if one was given. The stream, whole-file and
 * file-type helpers all build on OpenForReading, so they share its checks and messages. The kept
 * message stays until it is taken, cleared or replaced; a later success does not erase it.
 */
#include "platform/read_guard.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/c_locale.h"

namespace platform {
namespace {

thread_local std::string t_refusal;
std::atomic<uint64_t> g_ceiling{0};  // replaces the physical memory when set

// Returning false lets a failing check end with a single return statement. The kept copy is made
// first, because the reason is moved away afterwards.
bool Refuse(std::string reason, std::string* error) {
  t_refusal = reason;
  if (error) *error = std::move(reason);
  return false;
}

std::string NotRegular(const std::string& path, mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : nullptr;
  return kind ? path + " is " + kind + ", not a regular file" : path + " is not a regular file";
}

}  // namespace

int OpenForReading(const std::string& path, std::string* error) {
  // O_NONBLOCK so that opening a FIFO with no writer (or a device that waits for a carrier)
  // returns at once; such files are then refused, and a regular file is made blocking again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    Refuse("cannot open " + path + ": " + std::strerror(e), error);
    return -1;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the one that will be read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    // Saved before close, which may overwrite errno.
    const int e = errno;
    ::close(fd);
    Refuse("cannot read " + path + ": " + std::strerror(e), error);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Refuse(NotRegular(path, st.st_mode), error);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int e = errno;
    ::close(fd);
    Refuse("cannot read " + path + ": " + std::strerror(e), error);
    return -1;
  }
  return fd;
}

std::FILE* OpenStreamForReading(const std::string& path, const char* mode, std::string* error) {
  const int fd = OpenForReading(path, error);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    const int e = errno;
    ::close(fd);
    // When fdopen fails the descriptor still belongs to this function, hence the close above; f is
    // null and is returned as the failure.
    Refuse("cannot read " + path + ": " + std::strerror(e), error);
  }
  return f;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string* error) {
  std::FILE* f = OpenStreamForReading(path, "rb", error);
  if (!f) return false;
  std::string bytes;
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  // fread returns 0 both at the end and on an error, so only ferror tells them apart, and it must
  // be asked before the stream is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return Refuse("cannot read " + path, error);
  // The caller's text is replaced only once the whole file has been read.
  text = std::move(bytes);
  return true;
}

bool IsRegularFile(const std::string& path, std::string* error) {
  const int fd = OpenForReading(path, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void ReturnFreedMemory() { ::malloc_trim(0); }

uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return 0;
  // Widened before multiplying, so the product does not overflow where long has 32 bits.
  return uint64_t(pages) * uint64_t(page);
}

uint64_t ResidentMemory() {
  // The second field of /proc/self/statm: resident pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  const int got = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (got != 2 || page <= 0) return 0;
  return uint64_t(resident) * uint64_t(page);
}

std::string FormatBytes(uint64_t bytes) {
  const double gb = double(bytes) / 1e9;
  if (gb >= 100.0) return FormatC("%.0f GB", gb);
  if (gb >= 1.0) {
    std::string s = FormatC("%.1f", gb);
    // Drops a zero decimal: 24.0 becomes "24 GB", while 17.18 is shown as "17.2 GB".
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + " GB";
  }
  return FormatC("%.0f MB", double(bytes) / 1e6);
}

void SetMemoryCeiling(uint64_t bytes) { g_ceiling = bytes; }

bool CheckMemoryFor(uint64_t bytes, std::string* error) {
  if (bytes < kLargeAllocation) return true;
  // The ceiling is loaded once, so the value tested for zero is also the one used.
  const uint64_t ceiling = g_ceiling.load(), physical = ceiling ? ceiling : PhysicalMemory();
  if (physical == 0) return true;  // unknown: leave it to the allocator
  const uint64_t held = ResidentMemory();
  // The first test keeps the subtraction from wrapping below zero. With 24 GB physical, a request
  // for 20 GB passes while the process holds at most 4 GB.
  if (bytes <= physical && held <= physical - bytes) return true;
  std::string reason = "needs " + FormatBytes(bytes);
  if (held >= kLargeAllocation) reason += " beside the " + FormatBytes(held) + " in use";
  reason += "; this machine has " + FormatBytes(physical);
  return Refuse(std::move(reason), error);
}

std::string TakeReadRefusal() {
  std::string reason = std::move(t_refusal);
  // A moved-from string has unspecified contents, so it is emptied explicitly; otherwise the next
  // call could report an old reason.
  t_refusal.clear();
  return reason;
}

void ClearReadRefusal() { t_refusal.clear(); }

void SetReadRefusal(std::string reason) { t_refusal = std::move(reason); }

}  // namespace platform
