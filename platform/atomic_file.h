// The one way Ferrow writes a file: whole or not at all.
//
// AtomicFile writes into a temporary file beside the target (same folder, so the final rename
// stays on one file system), flushes and syncs it, gives it the target's permissions and renames
// it over the target. Until Commit succeeds the target is untouched, byte for byte: a full disk, a
// cancelled export or a crash leaves the old file, and the destructor removes the temporary.
//
// The target is the file the path finally names: a symbolic link (also one whose target does not
// exist yet) is written through to its target and stays a link. A folder, a target the user may
// not write, or a folder where no file can be created is refused at Open with a message.
//
// Writers either use Stream() (a stdio stream on the temporary) or write TempPath() by name with
// their own library (the temporary keeps the target's extension, so such libraries see the kind
// of file they expect), then call Commit.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  AtomicFile();
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary beside `target` and opens Stream() on it. False, with Error() set,
  // when the target cannot be written.
  bool Open(const std::string& target);
  bool IsOpen() const { return !tempPath_.empty(); }

  // The temporary's stream (binary, write); null before Open or after Commit/Discard.
  FILE* Stream() const { return stream_; }
  // The temporary's path (empty before Open).
  const std::string& TempPath() const { return tempPath_; }
  // The file that Commit replaces (symbolic links followed).
  const std::string& FinalPath() const { return finalPath_; }

  // Has the system start writing to the disk what has reached the temporary since the last call,
  // once that is a few tens of megabytes, without waiting for it (a thread of the file's own hands
  // it over, so the writer goes on writing): the sync in Commit then finds most of a large file
  // written already. A writer of large files calls it as it goes (cheap between steps); the
  // durability and the errors are still Commit's.
  void WriteBehind();

  // Flushes and syncs the temporary, gives it the target's mode (a new file: 0666 less the umask)
  // and renames it over the target. False, with Error() set, after any failure; the temporary is
  // then removed and the target is as it was.
  bool Commit();
  // Removes the temporary; the target stays as it was. A stream that saw a write error records
  // that error (LastError).
  void Discard();

  // Why the last Open or Commit failed: "disk full", "permission denied", ...
  const std::string& Error() const { return error_; }

  // Why the last Open, Commit or write on this thread failed (empty after ClearLastError), so a
  // writer that reports only a result code still lets its caller say why.
  static const std::string& LastError();
  static void ClearLastError();
  // For a writer that writes TempPath() by name with a library of its own: keeps why its write
  // failed (the errno of the failing call) as LastError.
  static void RecordWriteError(int errorNumber);

  // Test seam: the next `count` commits fail as if writing had hit `errorNumber` (ENOSPC for a
  // full disk). 0 clears it.
  static void FailCommitsForTesting(int errorNumber, int count = 1);

 private:
  bool Fail(int errorNumber, const std::string& what);
  // Stops the write-behind thread (before the stream closes).
  void StopWritingBehind();

  FILE* stream_ = nullptr;
  std::string tempPath_;
  std::string finalPath_;
  std::string error_;
  bool targetExisted_ = false;
  unsigned targetMode_ = 0;
  long long writtenBehind_ = 0;  // the bytes WriteBehind has asked to be written
  struct Behind;
  std::unique_ptr<Behind> behind_;
};

// Writes `bytes` to `path` through an AtomicFile. False, with `error` set when given, on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The words for an errno of a failed write: "disk full", "permission denied", else strerror's.
std::string WriteErrorText(int errorNumber);

// A writer's failure message with the reason of this thread's last failed write on a line of its
// own when there is one ("Unable to save the image x.png\ndisk full"); clear the reason
// (AtomicFile::ClearLastError) before the write.
std::string WithWriteReason(const std::string& message);

}  // namespace platform
