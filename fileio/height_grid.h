// What the height-format readers of this folder share: the grid a reader decodes the file's
// bytes into - the heights of the surface the file road reads into, whenever the file's samples
// can go there as they are - the one step that finishes a read (checks, range, edges), the reason
// a file was refused (for the message that names the file), the loop that decodes the rows or
// columns of a file on every core, and a row-by-row output file that replaces its target only
// when it is whole.
//
// Readers decode from a byte span (the mapped file, a test's bytes, a fuzz input) and check every
// size and count against the bytes present before they allocate: a grid is never larger than
// the file could hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "platform/atomic_file.h"

class SurfMap;

namespace FileOperations {

class FileBytes;

struct HeightGrid {
  std::string path;  // the file read (progress titles); empty for bytes of no file
  int width = 0;
  int height = 0;
  // The samples, row 0 (south) first, west to east: the heights of `surface` itself when the grid
  // was allocated into it, else `samples`.
  float* data = nullptr;
  std::vector<float> samples;  // the grid's own samples, when it has them
  bool hasEdges = false;       // the file states its edges (degrees)
  double left = 0, right = 0, top = 0, bottom = 0;
  // Set by the read before decoding. `surface`: the surface the file is read into; Allocate then
  // sizes it and hands out its own heights, unless a same-size surface blends the file's heights
  // in through its active selection (the grid then holds them until they are stored). `bytes`:
  // the mapped file the decoder reads, whose decoded pages Release gives back.
  SurfMap* surface = nullptr;
  const FileBytes* bytes = nullptr;

  float& At(int x, int y) { return data[size_t(y) * size_t(width) + size_t(x)]; }
  float At(int x, int y) const { return data[size_t(y) * size_t(width) + size_t(x)]; }
  float* Row(int y) { return data + size_t(y) * size_t(width); }
  // True when the samples are the surface's heights.
  bool InSurface() const { return inSurface_; }
  // Sizes the grid (zero heights when it holds them itself; a surface's heights hold whatever
  // they held, and the decoder writes every one). False, with the read problem set, for a side
  // outside the surface's limits or when the memory the whole read needs is not there.
  bool Allocate(int64_t width, int64_t height);
  // Every sample set to v (on every core).
  void Fill(float v);
  // Gives back the memory of file bytes that have been decoded (nothing for bytes of no file).
  void Release(const uint8_t* from, uint64_t length) const;
  void SetEdges(double l, double r, double t, double b) {
    hasEdges = true;
    left = l, right = r, top = t, bottom = b;
  }

 private:
  bool inSurface_ = false;
};

// Stores a decoded grid: a grid of its own is written into the surface (resized when its size
// differs) through the selection weighting; then the surface takes the grid's edges when it has
// them and the range of its heights. 0, or -4 when the surface cannot take the size.
int StoreHeightGrid(SurfMap& surface, const HeightGrid& grid);

// Maps the file and decodes it into a grid allocated in the surface (see HeightGrid), refuses a
// grid holding an infinite sample and stores it (StoreHeightGrid). The decoder's code, -2 when the
// file cannot be opened. After a failure the surface may hold part of the file: the file road
// reads into a scratch surface it adopts only on success.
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

// Decodes the items of a file - its rows or columns, items 0..count-1 - on every core, a block of
// them at a time. decode(first, end) decodes items first..end-1, writing only their samples, so
// the grid is the serial loop's at any thread count; `group` neighbouring items go to one call
// together (columns of a row-major grid share the cache lines of every row, and are best written
// a row of the group at a time). Between blocks the progress window
// moves (done, total) and polls the cancel; the file bytes of the block, bytesOf(first, end) as a
// {pointer, length} pair, are given back. False when the user cancelled.
template <typename Decode, typename BytesOf>
bool DecodeInParallel(HeightGrid& grid, core::RowLoop& progress, int64_t count, int64_t samplesPerItem,
                      int group, Decode&& decode, BytesOf&& bytesOf) {
  if (group < 1) group = 1;
  // Items that are columns write a little of every row: the rows' new pages are taken first, a
  // row at a time on every core, rather than by every column group at once.
  if (group > 1 && grid.InSurface()) grid.Fill(0.0f);
  // A block of about four million samples, and at least a block of rows as other loops take.
  int64_t block = std::max<int64_t>(core::kRowBlock, (int64_t(1) << 22) / std::max<int64_t>(samplesPerItem, 1));
  block = (block + group - 1) / group * group;
  for (int64_t first = 0; first < count; first += block) {
    if (!progress.Step(double(first), double(count))) return false;
    const int64_t end = std::min(count, first + block);
    const int groups = int((end - first + group - 1) / group);
    core::ParallelRows(0, groups, samplesPerItem * group, [&](int g) {
      const int64_t a = first + int64_t(g) * group;
      decode(a, std::min(end, a + group));
    });
    const std::pair<const uint8_t*, uint64_t> used = bytesOf(first, end);
    grid.Release(used.first, used.second);
  }
  return progress.Step(double(count), double(count));
}

// The two shapes of file the fixed-size formats have, decoded on every core with DecodeInParallel
// (the file bytes given back as they are decoded):
// DecodeRows: `count` rows of `rowBytes` bytes from `first`; file row i goes to grid row i, or to
// height - 1 - i when the file's first row is the north one, and sample x of it is
// sample(first + i rowBytes + x sampleBytes), x below the grid's width.
template <typename Sample>
bool DecodeRows(HeightGrid& grid, core::RowLoop& progress, const uint8_t* first, uint64_t rowBytes, int64_t count,
                bool northFirst, uint64_t sampleBytes, Sample&& sample) {
  return DecodeInParallel(
      grid, progress, count, grid.width, 1,
      [&](int64_t i0, int64_t i1) {
        for (int64_t i = i0; i < i1; ++i) {
          const uint8_t* p = first + uint64_t(i) * rowBytes;
          float* row = grid.Row(northFirst ? int(grid.height - 1 - i) : int(i));
          for (int x = 0; x < grid.width; ++x) row[x] = sample(p + uint64_t(x) * sampleBytes);
        }
      },
      [&](int64_t a, int64_t b) { return std::pair{first + uint64_t(a) * rowBytes, uint64_t(b - a) * rowBytes}; });
}
// DecodeColumns: the grid's columns one after another, `columnBytes` apart from `first`; sample y
// of column x (from the south) is sample(first + x columnBytes + y sampleBytes). A group of
// columns is written a row at a time, the rows' new pages taken first.
template <typename Sample>
bool DecodeColumns(HeightGrid& grid, core::RowLoop& progress, const uint8_t* first, uint64_t columnBytes,
                   uint64_t sampleBytes, Sample&& sample) {
  return DecodeInParallel(
      grid, progress, grid.width, grid.height, 16,
      [&](int64_t c0, int64_t c1) {
        for (int y = 0; y < grid.height; ++y) {
          float* row = grid.Row(y);
          const uint8_t* p = first + uint64_t(y) * sampleBytes;
          for (int64_t c = c0; c < c1; ++c) row[c] = sample(p + uint64_t(c) * columnBytes);
        }
      },
      [&](int64_t a, int64_t b) { return std::pair{first + uint64_t(a) * columnBytes, uint64_t(b - a) * columnBytes}; });
}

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

// What WriteInOrder did.
enum class Written { kWhole, kCancelled, kFailed };

// Writes the `count` items of a file - the rows or columns of a surface - through `out`: pieces
// of `itemsPerPiece` items are converted on every core, fill(first, end, bytes) putting the bytes
// of items first..end-1 into `bytes` (a buffer of its own per piece, kept from piece to piece),
// and the pieces are written in order, a few per thread held until their turn, so nothing the
// size of the map is ever held. Between pieces the progress window moves (items done, count) and
// polls the cancel. The file is not finished: the caller writes what follows and commits.
Written WriteInOrder(AtomicOutput& out, core::RowLoop& progress, int64_t count, int64_t itemsPerPiece,
                     const std::function<void(int64_t first, int64_t end, std::vector<uint8_t>& bytes)>& fill);
// The items of a piece of about half a megabyte, a multiple of `group` (at least one group).
int64_t ItemsPerPiece(uint64_t itemBytes, int group = 1);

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
