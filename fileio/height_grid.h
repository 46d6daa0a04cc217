// What the height-format readers of this folder share: a decoded grid that a reader fills from
// the file's bytes before the surface is touched, the one step that stores it into the surface,
// the reason a file was refused (for the message that names the file), and a row-by-row output
// file that replaces its target only when it is whole.
//
// Readers decode from a byte span (the mapped file, a test's bytes, a fuzz input) and check every
// size and count against the bytes present before they allocate: a grid is never larger than
// the file could hold.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

class SurfMap;

namespace FileOperations {

struct HeightGrid {
  std::string path;  // the file read (progress titles); empty for bytes of no file
  int width = 0;
  int height = 0;
  std::vector<float> samples;  // row 0 (south) first, west to east
  bool hasEdges = false;       // the file states its edges (degrees)
  double left = 0, right = 0, top = 0, bottom = 0;

  float& At(int x, int y) { return samples[size_t(y) * size_t(width) + size_t(x)]; }
  float At(int x, int y) const { return samples[size_t(y) * size_t(width) + size_t(x)]; }
  // Sizes the grid (zero heights). False, with the read problem set, for a side outside the
  // surface's limits or when the memory is not there.
  bool Allocate(int64_t width, int64_t height);
  void SetEdges(double l, double r, double t, double b) {
    hasEdges = true;
    left = l, right = r, top = t, bottom = b;
  }
};

// Stores a decoded grid: resizes the surface when its size differs, writes each sample through
// the selection weighting, takes the grid's edges when it has them and the range of its heights.
// 0, or -4 when the surface cannot take the size.
int StoreHeightGrid(SurfMap& surface, const HeightGrid& grid);

// Maps the file and decodes it into a grid, which is then stored (StoreHeightGrid). The
// decoder's code, -2 when the file cannot be opened; the surface changes only on success.
using HeightDecoder = std::function<int(const uint8_t* data, uint64_t size, HeightGrid& grid)>;
int ReadDecoded(SurfMap& surface, const std::string& path, const HeightDecoder& decode);

// Why the last read of this thread refused its file ("the header says 5000 x 5000 samples but
// the file holds 1024 bytes"); the file road adds it to the message that names the file.
void SetReadProblem(std::string problem);
// The reason, cleared.
std::string TakeReadProblem();
// Sets the read problem and returns `code`.
int Refuse(const std::string& problem, int code = -1);

// True when `count` items of `itemSize` bytes from `offset` lie inside `size` bytes (no overflow
// for counts below 2^63 / itemSize).
inline bool FitsIn(uint64_t offset, uint64_t count, uint64_t itemSize, uint64_t size) {
  return offset <= size && count <= (size - offset) / itemSize;
}
// Refuses a file whose samples would run past its end.
int RefuseShortData(uint64_t offset, uint64_t needed, uint64_t size);
// True when every value is a finite number; otherwise false with the read problem set:
// "the header's left edge is not a finite number (nan)", naming the first field that is not.
struct NamedValue {
  const char* name;
  double value;
};
bool AllFinite(std::initializer_list<NamedValue> values);
// A minimum above its maximum is refused the same way.
bool InOrder(const char* what, double minimum, double maximum);
// "Reading MAT File " + the grid's path: the title of a reader's progress window.
std::string ReadingTitle(const std::string& text, const HeightGrid& grid);

// True when the user asked to stop (the progress window's Cancel); readers then stop and fail.
bool ReadCancelled();

// An output file written front to back through the one atomic write: the target keeps its old
// contents unless Finish succeeds.
class AtomicOutput {
 public:
  bool Open(const std::string& path) { return ok_ = file_.Open(path); }
  bool Put(const void* data, size_t size);
  bool Put(const std::string& text) { return Put(text.data(), text.size()); }
  bool Ok() const { return ok_; }
  // Commits the file after everything was written: 0, else -1 (the target is as it was).
  int Finish();
  FILE* Stream() const { return file_.Stream(); }
  const std::string& Error() const { return file_.Error(); }

 private:
  platform::AtomicFile file_;
  bool ok_ = false;
};

}  // namespace FileOperations

namespace FileOperations {

// Eight-byte little-endian doubles and big-endian 32-bit fields of the height formats' headers.
inline double GetLEDouble(const uint8_t* p) {
  uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | p[k];
  double d;
  static_assert(sizeof d == 8);
  __builtin_memcpy(&d, &u, 8);
  return d;
}
inline void PutLEDouble(uint8_t* p, double d) {
  uint64_t u;
  __builtin_memcpy(&u, &d, 8);
  for (int k = 0; k < 8; ++k) p[k] = uint8_t(u >> (8 * k));
}

}  // namespace FileOperations
