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
#include <type_traits>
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
  // Maps in file bytes about to be decoded (nothing for bytes of no file), on every core.
  void Populate(const uint8_t* from, uint64_t length) const;
  void SetEdges(double l, double r, double t, double b) {
    hasEdges = true;
    left = l, right = r, top = t, bottom = b;
  }

  // The range of each row's heights, as the serial scan of the row leaves it (see ScanSamples),
  // when the decoder found it while the rows were in the cache: DecodeRows and DecodeColumns
  // leave one for every row they wrote, and the read then does not scan the grid again. Empty
  // when the grid has not been scanned; a reader that changes samples after decoding clears it.
  struct RowRanges {
    std::vector<float> lo, hi;  // from 1e25 and -1e25
    std::vector<int> infinite;  // the column of the row's first infinite sample, -1 for none
    size_t size() const { return lo.size(); }
    void Reset(size_t rows) {
      lo.assign(rows, 1e25f);
      hi.assign(rows, -1e25f);
      infinite.assign(rows, -1);
    }
    void clear() { Reset(0); }
  } rowRanges;

 private:
  bool inSurface_ = false;
};

// What `if (v < lo) lo = v; if (v > hi) hi = v;` over the n samples in order leaves in lo and hi
// (a NaN is never taken; of equal zeros the first stays), found several samples at a time; the
// index of the first infinite sample, or -1 for none.
inline int ScanSamples(const float* p, int n, float& lo, float& hi) {
  typedef float F4 __attribute__((vector_size(16)));
  const float lo0 = lo, hi0 = hi;
  F4 l0 = {lo0, lo0, lo0, lo0}, l1 = l0, h0 = {hi0, hi0, hi0, hi0}, h1 = h0;
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    F4 a, b;
    __builtin_memcpy(&a, p + x, sizeof a);
    __builtin_memcpy(&b, p + x + 4, sizeof b);
    l0 = a < l0 ? a : l0;
    l1 = b < l1 ? b : l1;
    h0 = a > h0 ? a : h0;
    h1 = b > h1 ? b : h1;
  }
  // The lanes hold no NaN, so their order leaves the value alone: only a zero's sign depends on
  // the order, and is taken from the first sample equal to it.
  float m = lo0, M = hi0;
  for (int k = 0; k < 4; ++k) {
    if (l0[k] < m) m = l0[k];
    if (l1[k] < m) m = l1[k];
    if (h0[k] > M) M = h0[k];
    if (h1[k] > M) M = h1[k];
  }
  for (; x < n; ++x) {
    if (p[x] < m) m = p[x];
    if (p[x] > M) M = p[x];
  }
  if (m == 0.0f) {
    m = lo0;
    for (int i = 0; !(m == 0.0f) && i < n; ++i)
      if (p[i] == 0.0f) m = p[i];
  }
  if (M == 0.0f) {
    M = hi0;
    for (int i = 0; !(M == 0.0f) && i < n; ++i)
      if (p[i] == 0.0f) M = p[i];
  }
  lo = m, hi = M;
  // An infinite sample is the lowest or the highest there is.
  if (m == -__builtin_inff() || M == __builtin_inff())
    for (int i = 0; i < n; ++i)
      if (p[i] == __builtin_inff() || p[i] == -__builtin_inff()) return i;
  return -1;
}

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

// Whether the surface's cached range after the last read of this thread is already the range of
// all its heights, as SurfMap::UpdateMinMax would find it: a grid that filled the whole surface
// in place and held at least one height (a surface of NaN only keeps UpdateMinMax's answer), and
// the range was not set otherwise since. Cleared by the call.
bool TakeExactReadRange(const SurfMap& surface);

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

// Decodes the rows of a file, items 0..count-1, on every core, a block of them at a time.
// decode(first, end) decodes items first..end-1, writing only their samples, so the grid is the
// serial loop's at any thread count. Between blocks the progress window moves (done, total) and
// polls the cancel; the file bytes of the block, bytesOf(first, end) as a {pointer, length} pair,
// are given back. False when the user cancelled.
template <typename Decode, typename BytesOf>
bool DecodeInParallel(HeightGrid& grid, core::RowLoop& progress, int64_t count, int64_t samplesPerItem,
                      Decode&& decode, BytesOf&& bytesOf) {
  // A block of about sixteen million samples (the cores wait for the slowest of them once a
  // block; the file bytes held stay a few tens of megabytes), and at least a block of rows as
  // other loops take.
  const int64_t block = std::max<int64_t>(core::kRowBlock, (int64_t(1) << 24) / std::max<int64_t>(samplesPerItem, 1));
  for (int64_t first = 0; first < count; first += block) {
    if (!progress.Step(double(first), double(count))) return false;
    const int64_t end = std::min(count, first + block);
    core::ParallelRows(0, int(end - first), samplesPerItem, [&](int i) { decode(first + i, first + i + 1); });
    const std::pair<const uint8_t*, uint64_t> used = bytesOf(first, end);
    grid.Release(used.first, used.second);
  }
  return progress.Step(double(count), double(count));
}

namespace detail {
// Calls f with the sample stride as a constant for the strides the formats have (so the loops
// over a run of samples are compiled for it), else as the number given.
template <typename F>
decltype(auto) WithStride(uint64_t sampleBytes, F&& f) {
  switch (sampleBytes) {
    case 1: return f(std::integral_constant<uint64_t, 1>());
    case 2: return f(std::integral_constant<uint64_t, 2>());
    case 3: return f(std::integral_constant<uint64_t, 3>());
    case 4: return f(std::integral_constant<uint64_t, 4>());
    case 8: return f(std::integral_constant<uint64_t, 8>());
    default: return f(sampleBytes);
  }
}
}  // namespace detail

// The two shapes of file the fixed-size formats have, decoded on every core (the file bytes given
// back as they are decoded), each row's range found on the way (HeightGrid::rowRanges):
// DecodeRows: `count` rows of `rowBytes` bytes from `first`; file row i goes to grid row i, or to
// height - 1 - i when the file's first row is the north one, and sample x of it is
// sample(first + i rowBytes + x sampleBytes), x below the grid's width.
template <typename Sample>
bool DecodeRows(HeightGrid& grid, core::RowLoop& progress, const uint8_t* first, uint64_t rowBytes, int64_t count,
                bool northFirst, uint64_t sampleBytes, Sample&& sample) {
  // Only a decode that writes every row leaves the rows' ranges.
  const bool scan = count == grid.height;
  grid.rowRanges.Reset(scan ? size_t(grid.height) : 0);
  return detail::WithStride(sampleBytes, [&](auto stride) {
    return DecodeInParallel(
        grid, progress, count, grid.width,
        [&](int64_t i0, int64_t i1) {
          for (int64_t i = i0; i < i1; ++i) {
            const uint8_t* p = first + uint64_t(i) * rowBytes;
            const int y = northFirst ? int(grid.height - 1 - i) : int(i);
            float* row = grid.Row(y);
            for (int x = 0; x < grid.width; ++x) row[x] = sample(p + uint64_t(x) * stride);
            if (scan) {
              HeightGrid::RowRanges& r = grid.rowRanges;
              r.infinite[size_t(y)] = ScanSamples(row, grid.width, r.lo[size_t(y)], r.hi[size_t(y)]);
            }
          }
        },
        [&](int64_t a, int64_t b) { return std::pair{first + uint64_t(a) * rowBytes, uint64_t(b - a) * rowBytes}; });
  });
}
// DecodeColumns: the grid's columns one after another, `columnBytes` apart from `first`; sample y
// of column x (from the south) is sample(first + x columnBytes + y sampleBytes).
//
// A transposition, in blocks of columns that cover whole pages of the grid's rows (a page a row
// is the least that keeps the grid's pages from being met again and again, which costs more than
// the samples), the file bytes of a block mapped in before and given back after it. A block is cut
// into bands of rows for the cores, a band into tiles: a tile's columns are decoded into a small
// buffer, which gives the tile's rows their ranges - a lane a row, the columns in order, as the
// serial scan of each row meets them - and is then written out as pieces of rows. The file and
// the grid are both met in runs a cache line or more long (a column of the grid, whose samples
// lie a power of two apart, would fall on a few cache sets and evict itself). A band's new pages
// of the surface are taken by the core that writes them.
inline constexpr int kTransposeTile = 64, kTransposeTileRows = 64;
template <typename Sample>
bool DecodeColumns(HeightGrid& grid, core::RowLoop& progress, const uint8_t* first, uint64_t columnBytes,
                   uint64_t sampleBytes, Sample&& sample) {
  typedef float F4 __attribute__((vector_size(16)));
  const int w = grid.width, h = grid.height;
  constexpr int kTile = kTransposeTile, kTileRows = kTransposeTileRows, kStride = kTileRows + 4;
  constexpr int64_t kPageColumns = 1024;  // the floats of a page of 4 KB
  HeightGrid::RowRanges& ranges = grid.rowRanges;
  ranges.Reset(size_t(h));
  const int64_t blockColumns =
      std::max<int64_t>(kPageColumns, ((int64_t(1) << 22) / int64_t(h) + kTile - 1) / kTile * kTile);
  const int bands = (h + kTileRows - 1) / kTileRows;
  return detail::WithStride(sampleBytes, [&](auto stride) {
    for (int64_t c0 = 0; c0 < w; c0 += blockColumns) {
      if (!progress.Step(double(c0), double(w))) return false;
      const int64_t c1 = std::min<int64_t>(w, c0 + blockColumns);
      grid.Populate(first + uint64_t(c0) * columnBytes, uint64_t(c1 - c0) * columnBytes);
      core::ParallelRows(0, bands, (c1 - c0) * kTileRows, [&](int band) {
        const int y0 = band * kTileRows, rows = std::min(h - y0, kTileRows);
        float* lo = ranges.lo.data() + y0;
        float* hi = ranges.hi.data() + y0;
        alignas(16) float tile[kTile][kStride];
        for (int64_t t0 = c0; t0 < c1; t0 += kTile) {
          const int columns = int(std::min<int64_t>(c1 - t0, kTile));
          for (int c = 0; c < columns; ++c) {
            const uint8_t* p = first + uint64_t(t0 + c) * columnBytes + uint64_t(y0) * stride;
            for (int y = 0; y < rows; ++y) tile[c][y] = sample(p + uint64_t(y) * stride);
          }
          int y = 0;
          for (; y + 4 <= rows; y += 4) {
            F4 l, u;
            __builtin_memcpy(&l, lo + y, sizeof l);
            __builtin_memcpy(&u, hi + y, sizeof u);
            for (int c = 0; c < columns; ++c) {
              F4 v;
              __builtin_memcpy(&v, &tile[c][y], sizeof v);
              l = v < l ? v : l;
              u = v > u ? v : u;
            }
            __builtin_memcpy(lo + y, &l, sizeof l);
            __builtin_memcpy(hi + y, &u, sizeof u);
          }
          for (; y < rows; ++y)
            for (int c = 0; c < columns; ++c) {
              const float v = tile[c][y];
              if (v < lo[y]) lo[y] = v;
              if (v > hi[y]) hi[y] = v;
            }
          for (y = 0; y < rows; ++y) {
            float* out = grid.Row(y0 + y) + t0;
            for (int c = 0; c < columns; ++c) out[c] = tile[c][y];
            // An infinite sample is the lowest or the highest there is; the row's first one lies
            // in this tile when no earlier tile had one.
            int& infinite = ranges.infinite[size_t(y0 + y)];
            if (infinite < 0 && (lo[y] == -__builtin_inff() || hi[y] == __builtin_inff()))
              for (int c = 0; c < columns && infinite < 0; ++c)
                if (out[c] == __builtin_inff() || out[c] == -__builtin_inff()) infinite = int(t0) + c;
          }
        }
      });
      grid.Release(first + uint64_t(c0) * columnBytes, uint64_t(c1 - c0) * columnBytes);
    }
    return progress.Step(double(w), double(w));
  });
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
// Writes the surface's columns one after another, each from its south sample up, as
// little-endian floats, converted on every core; otherwise as WriteInOrder.
Written WriteFloatColumns(AtomicOutput& out, core::RowLoop& progress, const SurfMap& surface);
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
