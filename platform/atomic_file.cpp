/*
 * Replaces a file by filling a temporary beside it and renaming that over the target. Open follows
 * links, vets the target and creates the temporary. The caller then writes through the stream or
 * by name, and Commit closes the stream, syncs, sets the mode and renames, in that order. A
 * non-empty tempPath_ marks a file in progress, and Discard unwinds that state for a repeated Open
 * and for the destructor. Failures pass through Fail, which keeps the text in the object and in a
 * per-thread string that outlives it.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::atomic<int> gFailErrno{0};
std::atomic<int> gFailCount{0};
// One string per thread, so a failure elsewhere is not reported here. A later success does not
// clear it; that takes ClearLastError.
thread_local std::string gLastError;

// "/a/b.txt" gives "/a", "/b" gives "/" and "b" gives ".", so the result can be opened as a
// folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they finally name (which need not exist yet).
bool ResolveLinks(const std::string& path, std::string& resolved, int& errorNumber) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A name that lstat cannot read ends the walk as a success, because a new file has no entry
    // yet. Other causes come up again at the stat in Open.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = current;
      return true;
    }
    // The size of a link is the length of its text; 255 serves when none is reported. readlink
    // adds no terminator, so n sets the length below.
    std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (n < 0) {
      errorNumber = errno;
      return false;
    }
    std::string link(buffer.data(), static_cast<size_t>(n));
    if (link.empty()) {
      errorNumber = ENOENT;
      return false;
    }
    // A relative link counts from the folder of the link itself: "/a/l" holding "../b" becomes
    // "/a/../b".
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
  errorNumber = ELOOP;
  return false;
}

unsigned CurrentUmask() {
  // umask has no form that only reads, so a mask is set to learn the old one, which the next call
  // puts back.
  const mode_t old = ::umask(022);
  ::umask(old);
  return static_cast<unsigned>(old);
}

}  // namespace

std::string WriteErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC: return "disk full";
#ifdef EDQUOT
    case EDQUOT: return "disk quota exceeded";
#endif
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case EISDIR: return "is a folder";
    case ENOENT: return "folder does not exist";
    case ENOTDIR: return "a part of the path is not a folder";
    case ENAMETOOLONG: return "name too long";
    case ELOOP: return "too many symbolic links";
    case EIO: return "input/output error";
    default: return std::strerror(errorNumber);
  }
}

void AtomicFile::FailCommitsForTesting(int errorNumber, int count) {
  // The number is stored before the count, so a Commit that sees the new count also sees its
  // error.
  gFailErrno = errorNumber;
  gFailCount = errorNumber == 0 ? 0 : count;
}

const std::string& AtomicFile::LastError() { return gLastError; }

void AtomicFile::ClearLastError() { gLastError.clear(); }

void AtomicFile::RecordWriteError(int errorNumber) { gLastError = WriteErrorText(errorNumber); }

std::string WithWriteReason(const std::string& message) {
  return gLastError.empty() ? message : message + "\n" + gLastError;
}

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(int errorNumber, const std::string& what) {
  error_ = what.empty() ? WriteErrorText(errorNumber) : what;
  gLastError = error_;
  return false;
}

bool AtomicFile::Open(const std::string& target) {
  Discard();
  // Cleared after Discard, which may itself record an error of the previous stream.
  error_.clear();
  targetExisted_ = false;
  targetMode_ = 0;
  if (target.empty()) return Fail(ENOENT, "no file name");

  int err = 0;
  if (!ResolveLinks(target, finalPath_, err)) return Fail(err, "");

  struct stat st;
  if (::stat(finalPath_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR, "");
    if (!S_ISREG(st.st_mode)) return Fail(0, "not a regular file");
    // The owner's superuser may write anything; a file nobody may write is still refused.
    if (::access(finalPath_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
      return Fail(EACCES, "");
    targetExisted_ = true;
    // Kept for Commit, since mkostemps creates the temporary with mode 0600.
    targetMode_ = static_cast<unsigned>(st.st_mode & 07777);
  } else if (errno != ENOENT) {
    return Fail(errno, "");
  }

  // ".name.XXXXXX.ext": hidden, and keeping the extension for writers that look at it.
  const std::string name = NameOf(finalPath_);
  // "scene.bmp" gives ".scene.bmp.XXXXXX.bmp". A leading dot alone, as in ".profile", starts no
  // extension.
  const size_t dot = name.find_last_of('.');
  const std::string ext = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
  std::string temp = FolderOf(finalPath_) + "/." + name + ".XXXXXX" + ext;
  const int fd = ::mkostemps(temp.data(), static_cast<int>(ext.size()), O_CLOEXEC);
  if (fd < 0) return Fail(errno, "");
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    // Saved first, because close and unlink may overwrite errno. The descriptor is closed by hand
    // here, as only a successful fdopen takes it over.
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(e, "");
  }
  tempPath_ = temp;
  writtenBehind_ = 0;
  return true;
}

// The thread that starts the writeback of what the writer has written: the start itself takes
// the pages through the file system's allocation, work the writer's thread then need not do.
struct AtomicFile::Behind {
  explicit Behind(int file) : fd(file), thread([this] { Run(); }) {}
  ~Behind() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Set under the mutex, so the thread cannot miss it between testing its condition and going
      // to sleep.
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }
  void Ask(long long end) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // An absolute offset, not a length: a newer request replaces an older one, and a thread that
      // fell behind covers both in one range.
      asked = end;
    }
    wake.notify_one();
  }
  void Run() {
#if defined(__linux__)
    long long started = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || asked > started; });
      // Reached only on a stop with nothing outstanding; a range asked for before the stop is
      // still started.
      if (asked <= started) return;
      const long long end = asked;
      // Released during the system call, so that Ask does not hold up the writer.
      lock.unlock();
      // Only a start: a failure to start shows again, and is reported, at the sync in Commit.
      ::sync_file_range(fd, off_t(started), off_t(end - started), SYNC_FILE_RANGE_WRITE);
      started = end;
      lock.lock();
      if (stop) return;
    }
#endif
  }

  // Borrowed from the stream and not closed here.
  const int fd;
  std::mutex mutex;
  std::condition_variable wake;
  long long asked = 0;
  bool stop = false;
  std::thread thread;  // last: it starts once the rest is made
};

void AtomicFile::WriteBehind() {
#if defined(__linux__)
  constexpr off_t kWriteBehind = off_t(32) << 20;
  if (!stream_) return;
  const int fd = ::fileno(stream_);
  // What the stream has passed to the file (not what it still buffers).
  const off_t end = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_CUR);
  // With a step of 32 MiB, a first call at 40 MiB asks for bytes 0 to 40 MiB, and the next request
  // waits until 72 MiB.
  if (end < 0 || end - off_t(writtenBehind_) < kWriteBehind) return;
  try {
    if (!behind_) behind_ = std::make_unique<Behind>(fd);
  } catch (...) {
    // writtenBehind_ stays as it was, so a later call tries again.
    return;  // no thread to be had: Commit's sync writes it all
  }
  behind_->Ask((long long)end);
  writtenBehind_ = (long long)end;
#endif
}

void AtomicFile::StopWritingBehind() { behind_.reset(); }

bool AtomicFile::Commit() {
  if (tempPath_.empty()) return Fail(0, "the file was not opened");
  int err = 0;
  // The thread uses the stream's descriptor, whose number could belong to another file once fclose
  // has run.
  StopWritingBehind();
  if (stream_) {
    // ferror also catches an earlier failed write that the caller did not check, even if this
    // flush succeeds.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) err = errno ? errno : EIO;
    if (std::fclose(stream_) != 0 && err == 0) err = errno ? errno : EIO;
    stream_ = nullptr;
  }
  // The second test settles races: with a count of 1, two commits may both pass the load, but only
  // one gets 1 back from fetch_sub and fails.
  if (err == 0 && gFailCount.load() > 0) {
    if (gFailCount.fetch_sub(1) > 0) err = gFailErrno.load();
  }
  if (err == 0) {
    // The temporary may have been rewritten by name; sync what is there now.
    const int fd = ::open(tempPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      err = errno;
    } else {
      // EINVAL comes from files that do not support syncing, and does not fail the commit.
      if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
      // A new file under umask 022 gets 0666 & ~022 = 0644. The mode is set before the rename, so
      // the target does not appear with the temporary's private mode.
      const unsigned mode = targetExisted_ ? targetMode_ : (0666u & ~CurrentUmask());
      if (err == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) err = errno;
      ::close(fd);
    }
  }
  // Comes after the sync, so that a crash cannot leave the target's name on contents that never
  // reached the disk.
  if (err == 0 && ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return Fail(err, "");
  }
  tempPath_.clear();
  // Make the rename itself durable.
  const int dir = ::open(FolderOf(finalPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target is already replaced by now, so these results do not alter the return value.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void AtomicFile::Discard() {
  StopWritingBehind();
  if (stream_) {
    if (std::ferror(stream_)) Fail(errno ? errno : EIO, "");
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  AtomicFile file;
  bool ok = file.Open(path);
  if (ok && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
    // Read before Discard, whose calls may change errno. The reason is stored after Discard, which
    // may have recorded one of its own.
    const int e = errno ? errno : EIO;
    file.Discard();
    if (error) *error = WriteErrorText(e);
    gLastError = WriteErrorText(e);
    return false;
  }
  if (ok) ok = file.Commit();
  if (!ok && error) *error = file.Error();
  return ok;
}

}  // namespace platform
