#include "fileio/height_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "core/ordered_work.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

thread_local std::string g_readProblem;

}  // namespace

bool HeightGrid::Allocate(int64_t w, int64_t h) {
  if (w < 1 || h < 1 || w > SurfMap::kMaxSide || h > SurfMap::kMaxSide) {
    SetReadProblem("a size of " + std::to_string(w) + " x " + std::to_string(h) +
                   " samples (each side must be 1 to " + std::to_string(SurfMap::kMaxSide) + ")");
    return false;
  }
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " samples";
  const bool sameSize = surface && surface->HasStorage() && surface->GetWidth() == w && surface->GetHeight() == h;
  const Selection* selection = surface ? surface->GetSelection() : nullptr;
  const bool blends = sameSize && selection && selection->IsActive();
  const bool into = surface && !blends;
  // The whole read is weighed before anything is asked for: the surface it becomes (unless the
  // surface already has that size), or the grid of its own.
  const uint64_t needed = into ? (sameSize ? 0 : SurfMap::StorageBytes(int(w), int(h))) : uint64_t(w) * uint64_t(h) * sizeof(float);
  std::string memory;
  if (!platform::CheckMemoryFor(needed, &memory)) {
    SetReadProblem(size + ": " + memory);
    return false;
  }
  if (into) {
    if (!sameSize) {
      surface->Free();
      if (surface->SetSize(int(w), int(h)) != 0) {
        SetReadProblem("not enough memory for a surface of " + size);
        return false;
      }
    }
    data = surface->GetRows()[0];
    inSurface_ = true;
  } else {
    try {
      samples.assign(size_t(w) * size_t(h), 0.0f);
    } catch (const std::bad_alloc&) {
      SetReadProblem("not enough memory for " + size);
      return false;
    }
    data = samples.data();
    inSurface_ = false;
  }
  width = int(w);
  height = int(h);
  rowRanges.clear();
  return true;
}

void HeightGrid::Fill(float v) {
  core::ParallelRows(0, height, width, [&](int y) { std::fill(Row(y), Row(y) + width, v); });
}

namespace {

// Runs f(from, length) over slices of the bytes on every core: slices of whole page tables' worth
// of pages (a page table maps 2 MB on x86-64), whose locks the cores then do not share.
template <typename F>
void InSlices(const uint8_t* from, uint64_t length, F&& f) {
  if (length == 0) return;
  constexpr uint64_t kSlice = uint64_t(1) << 20;
  const uintptr_t begin = uintptr_t(from) / kSlice * kSlice, end = uintptr_t(from) + length;
  const int slices = int((end - begin + kSlice - 1) / kSlice);
  core::ParallelRows(0, slices, int64_t(kSlice / 4), [&](int i) {
    const uintptr_t a = std::max(uintptr_t(from), begin + uintptr_t(i) * kSlice);
    const uintptr_t b = std::min(end, begin + uintptr_t(i + 1) * kSlice);
    f(reinterpret_cast<const uint8_t*>(a), uint64_t(b - a));
  });
}

}  // namespace

void HeightGrid::Release(const uint8_t* from, uint64_t length) const {
  if (bytes) InSlices(from, length, [&](const uint8_t* a, uint64_t n) { bytes->Release(a, n); });
}

void HeightGrid::Populate(const uint8_t* from, uint64_t length) const {
  if (bytes) InSlices(from, length, [&](const uint8_t* a, uint64_t n) { bytes->Populate(a, n); });
}

namespace {

// The range of the heights there are (NaN compares false; none at all gives 0..0) and the first
// infinite sample in row order (index -1 for none): from the rows' ranges the decoder found, else
// scanned on every core.
void ScanHeights(const HeightGrid& grid, float& lo, float& hi, int64_t& firstInfinite) {
  const int w = grid.width, h = grid.height;
  HeightGrid::RowRanges scanned;
  const HeightGrid::RowRanges* ranges = &grid.rowRanges;
  if (grid.rowRanges.size() != size_t(h)) {
    scanned.Reset(size_t(h));
    core::ParallelRows(0, h, w, [&](int y) {
      const size_t i = size_t(y);
      scanned.infinite[i] = ScanSamples(grid.data + i * size_t(w), w, scanned.lo[i], scanned.hi[i]);
    });
    ranges = &scanned;
  }
  lo = 1e25f, hi = -1e25f;
  firstInfinite = -1;
  for (int y = 0; y < h; ++y) {
    lo = std::min(lo, ranges->lo[size_t(y)]);
    hi = std::max(hi, ranges->hi[size_t(y)]);
    if (firstInfinite < 0 && ranges->infinite[size_t(y)] >= 0) firstInfinite = int64_t(y) * w + ranges->infinite[size_t(y)];
  }
  if (lo > hi) lo = hi = 0.0f;
}

// StoreHeightGrid with the range of the grid's heights already found.
// The range StoreScanned last set from a grid that filled its surface in place.
struct ExactRange {
  const float* data = nullptr;
  float lo = 0, hi = 0;
};
thread_local ExactRange tExactRange;

// Whether the range scan met a height: with none it gives 0..0, where the surface's own scan keeps
// its empty range.
bool HasHeights(const HeightGrid& grid) {
  const size_t h = size_t(grid.height);
  if (grid.rowRanges.size() == h) {
    for (size_t y = 0; y < h; ++y)
      if (grid.rowRanges.lo[y] <= grid.rowRanges.hi[y]) return true;
    return false;
  }
  const size_t n = size_t(grid.width) * h;
  for (size_t i = 0; i < n; ++i)
    if (grid.data[i] == grid.data[i]) return true;
  return false;
}

int StoreScanned(SurfMap& surface, const HeightGrid& grid, float lo, float hi) {
  const int w = grid.width, h = grid.height;
  const bool inSurface = grid.InSurface() && surface.HasStorage() && grid.data == surface.GetRows()[0];
  if (!inSurface) {
    if (w != surface.GetWidth() || h != surface.GetHeight() || !surface.HasStorage()) {
      surface.Free();
      if (surface.SetSize(w, h) != 0) return Refuse("not enough memory for the surface", -4);
    }
    core::ParallelRows(0, h, w, [&](int y) {
      const float* src = grid.data + size_t(y) * size_t(w);
      for (int x = 0; x < w; ++x) surface.SetSample(x, y, src[x]);
    });
  }
  surface.SetMinMax(lo, hi);
  tExactRange = {};
  if (inSurface && w == surface.GetWidth() && h == surface.GetHeight() && HasHeights(grid))
    tExactRange = {grid.data, lo, hi};
  if (grid.hasEdges) surface.SetEdges(grid.left, grid.right, grid.top, grid.bottom);
  return 0;
}

}  // namespace

int StoreHeightGrid(SurfMap& surface, const HeightGrid& grid) {
  float lo, hi;
  int64_t infinite;
  ScanHeights(grid, lo, hi, infinite);
  return StoreScanned(surface, grid, lo, hi);
}

int ReadDecoded(SurfMap& surface, const std::string& path, const HeightDecoder& decode) {
  SetReadProblem({});
  FileBytes bytes;
  if (!bytes.Open(path)) return Refuse("the file cannot be opened", -2);
  HeightGrid grid;
  grid.path = path;
  grid.surface = &surface;
  grid.bytes = &bytes;
  const int rc = decode(bytes.Data(), bytes.Size(), grid);
  if (rc < 0) return rc;
  if (ReadCancelled()) return -1;
  // A NaN sample is a sample without a height (no-data), which the surface keeps as it is; an
  // infinite one (or a double beyond float range) would poison the range, the shading and every
  // filter, and no writer of these formats puts one there.
  float lo, hi;
  int64_t infinite;
  ScanHeights(grid, lo, hi, infinite);
  if (infinite >= 0)
    return Refuse("the sample at column " + std::to_string(infinite % grid.width) + ", row " +
                  std::to_string(infinite / grid.width) + " is not a finite number (" +
                  platform::FormatC("%g", double(grid.data[infinite])) + ")");
  const int stored = StoreScanned(surface, grid, lo, hi);
  return stored < 0 ? stored : rc;
}

void SetReadProblem(std::string problem) { g_readProblem = std::move(problem); }

bool TakeExactReadRange(const SurfMap& surface) {
  const ExactRange kept = std::exchange(tExactRange, {});
  if (!kept.data || !surface.HasStorage() || surface.GetRows()[0] != kept.data) return false;
  float lo, hi;
  surface.GetMinMax(lo, hi);
  return lo == kept.lo && hi == kept.hi;
}

std::string TakeReadProblem() {
  std::string p = std::move(g_readProblem);
  g_readProblem.clear();
  return p;
}

int RefuseShortData(uint64_t offset, uint64_t needed, uint64_t size) {
  return Refuse("the header asks for " + std::to_string(needed) + " bytes of samples from offset " +
                std::to_string(offset) + " but the file holds " + std::to_string(size) + " bytes");
}

bool AllFinite(std::initializer_list<NamedValue> values) {
  for (const NamedValue& v : values)
    if (!std::isfinite(v.value)) {
      SetReadProblem(std::string("the header's ") + v.name + " is not a finite number (" +
                     platform::FormatC("%g", v.value) + ")");
      return false;
    }
  return true;
}

bool InOrder(const char* what, double minimum, double maximum) {
  if (minimum <= maximum) return true;
  SetReadProblem(std::string("the header's ") + what + " minimum " + platform::FormatC("%g", minimum) +
                 " lies above its maximum " + platform::FormatC("%g", maximum));
  return false;
}

std::string ReadingTitle(const std::string& text, const HeightGrid& grid) {
  return grid.path.empty() ? text : text + " " + grid.path;
}

int Refuse(const std::string& problem, int code) {
  SetReadProblem(problem);
  return code;
}

bool ReadCancelled() { return GetTherm().IsCancelled(); }

namespace {

// What a writer hands the file at a time, half a megabyte whatever its pieces: the system takes a
// larger write into larger blocks of memory, which it is slower to find and clear.
constexpr size_t kWriteBytes = size_t(1) << 19;

}  // namespace

int64_t ItemsPerPiece(uint64_t itemBytes, int group) {
  if (group < 1) group = 1;
  const uint64_t items = (uint64_t(1) << 19) / std::max<uint64_t>(itemBytes, 1);
  return std::max<int64_t>(group, int64_t(items) / group * group);
}

Written WriteInOrder(AtomicOutput& out, core::RowLoop& progress, int64_t count, int64_t itemsPerPiece,
                     const std::function<void(int64_t first, int64_t end, std::vector<uint8_t>& bytes)>& fill) {
  if (itemsPerPiece < 1) itemsPerPiece = 1;
  const int64_t pieces64 = (count + itemsPerPiece - 1) / itemsPerPiece;
  if (pieces64 > int64_t(INT32_MAX)) return Written::kFailed;
  const int pieces = int(pieces64);
  const int threads = core::RowWorkers();
  const int window = 2 * threads;
  std::vector<std::vector<uint8_t>> slots;
  try {
    slots.resize(size_t(window));
  } catch (const std::bad_alloc&) {
    return Written::kFailed;
  }
  bool cancelled = false;
  if (!progress.Step(0, double(count))) return Written::kCancelled;
  const bool whole = core::RunInOrder(
      pieces, threads, window,
      [&](int piece, int) {
        const int64_t first = int64_t(piece) * itemsPerPiece;
        std::vector<uint8_t>& bytes = slots[size_t(piece % window)];
        bytes.clear();
        fill(first, std::min(count, first + itemsPerPiece), bytes);
        return true;
      },
      [&](int piece) {
        const std::vector<uint8_t>& bytes = slots[size_t(piece % window)];
        for (size_t at = 0; at < bytes.size(); at += kWriteBytes)
          if (!out.Put(bytes.data() + at, std::min(kWriteBytes, bytes.size() - at))) return false;
        const int64_t done = std::min(count, (int64_t(piece) + 1) * itemsPerPiece);
        if (!progress.Step(double(done), double(count))) cancelled = true;
        return !cancelled;
      });
  if (cancelled) return Written::kCancelled;
  return whole && out.Ok() ? Written::kWhole : Written::kFailed;
}

Written WriteFloatColumns(AtomicOutput& out, core::RowLoop& progress, const SurfMap& surface) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  const float* const* rows = surface.GetRows();
  // A transposition. A piece of the file small enough to be held a few times over would take a
  // cache line of every row, and meet each row's pages again and again (which costs more than the
  // samples): the file goes instead in blocks of columns (about 16 MB) that every core converts
  // together, a band of rows each, in tiles whose rows are read into a small buffer and leave it
  // as runs of the columns. Two blocks are held: the cores convert one while the other is written.
  constexpr int kTile = 64, kBandRows = 4 * kTile;
  // At least eight blocks where there are columns for them, so that the writing of one block
  // overlaps the converting of the next for most of the file.
  const int64_t wide = std::max<int64_t>(kTile, ((int64_t(1) << 22) / h) / kTile * kTile);
  const int64_t blockColumns = std::min<int64_t>(w, std::min(wide, std::max<int64_t>(kTile, (w / 8 + kTile - 1) / kTile * kTile)));
  const int64_t blocks = (w + blockColumns - 1) / blockColumns;
  const int bands = (h + kBandRows - 1) / kBandRows;
  if (blocks * bands > int64_t(INT32_MAX)) return Written::kFailed;
  std::vector<uint8_t> held[2];
  try {
    for (std::vector<uint8_t>& b : held) b.resize(size_t(blockColumns) * size_t(h) * 4);
  } catch (const std::bad_alloc&) {
    return Written::kFailed;
  }
  bool cancelled = false;
  if (!progress.Step(0, double(w))) return Written::kCancelled;
  const bool whole = core::RunInOrder(
      int(blocks * bands), core::RowWorkers(), bands,
      [&](int item, int) {
        const int64_t block = item / bands, c0 = block * blockColumns, c1 = std::min<int64_t>(w, c0 + blockColumns);
        const int y0 = (item % bands) * kBandRows, y1 = std::min(h, y0 + kBandRows);
        uint8_t* bytes = held[block % 2].data();
        float tile[kTile][kTile + 4];
        for (int64_t t0 = c0; t0 < c1; t0 += kTile) {
          const int n = int(std::min<int64_t>(kTile, c1 - t0));
          for (int r0 = y0; r0 < y1; r0 += kTile) {
            const int m = std::min(kTile, y1 - r0);
            for (int y = 0; y < m; ++y) {
              const float* row = rows[r0 + y] + t0;
              for (int c = 0; c < n; ++c) tile[c][y] = row[c];
            }
            for (int c = 0; c < n; ++c) {
              uint8_t* p = bytes + (size_t(t0 - c0 + c) * size_t(h) + size_t(r0)) * 4;
              for (int y = 0; y < m; ++y) PutLEFloat(p + size_t(y) * 4, tile[c][y]);
            }
          }
        }
        return true;
      },
      [&](int item) {
        if (item % bands != bands - 1) return true;
        const int64_t block = item / bands, c0 = block * blockColumns, c1 = std::min<int64_t>(w, c0 + blockColumns);
        const uint8_t* bytes = held[block % 2].data();
        const size_t size = size_t(c1 - c0) * size_t(h) * 4;
        for (size_t at = 0; at < size; at += kWriteBytes)
          if (!out.Put(bytes + at, std::min(kWriteBytes, size - at))) return false;
        if (!progress.Step(double(c1), double(w))) cancelled = true;
        return !cancelled;
      });
  if (cancelled) return Written::kCancelled;
  return whole && out.Ok() ? Written::kWhole : Written::kFailed;
}

bool AtomicOutput::Put(const void* data, size_t size) {
  if (!ok_ || !file_.Stream()) return ok_ = false;
  if (size && std::fwrite(data, 1, size, file_.Stream()) != size) ok_ = false;
  if (ok_) file_.WriteBehind();
  return ok_;
}

int AtomicOutput::Finish() {
  if (!ok_) {
    file_.Discard();
    return -1;
  }
  return file_.Commit() ? 0 : -1;
}

}  // namespace FileOperations
