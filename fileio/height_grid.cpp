#include "fileio/height_grid.h"

#include <cmath>
#include <new>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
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
  // A grid beyond the machine's memory is refused before it is asked for.
  std::string memory;
  if (!platform::CheckMemoryFor(uint64_t(w) * uint64_t(h) * sizeof(float), &memory)) {
    SetReadProblem(std::to_string(w) + " x " + std::to_string(h) + " samples: " + memory);
    return false;
  }
  try {
    samples.assign(size_t(w) * size_t(h), 0.0f);
  } catch (const std::bad_alloc&) {
    SetReadProblem("not enough memory for " + std::to_string(w) + " x " + std::to_string(h) + " samples");
    return false;
  }
  width = int(w);
  height = int(h);
  return true;
}

int StoreHeightGrid(SurfMap& surface, const HeightGrid& grid) {
  if (grid.width != surface.GetWidth() || grid.height != surface.GetHeight() || !surface.HasStorage()) {
    surface.Free();
    if (surface.SetSize(grid.width, grid.height) != 0) return Refuse("not enough memory for the surface", -4);
  }
  const int w = grid.width, h = grid.height;
  core::ParallelRows(0, h, w, [&](int y) {
    const float* src = grid.samples.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) surface.SetSample(x, y, src[x]);
  });
  // The range of the heights there are (NaN compares false); none at all gives 0..0.
  float lo = 1e25f, hi = -1e25f;
  for (float v : grid.samples) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  if (lo > hi) lo = hi = 0.0f;
  surface.SetMinMax(lo, hi);
  if (grid.hasEdges) surface.SetEdges(grid.left, grid.right, grid.top, grid.bottom);
  return 0;
}

int ReadDecoded(SurfMap& surface, const std::string& path, const HeightDecoder& decode) {
  SetReadProblem({});
  FileBytes bytes;
  if (!bytes.Open(path)) return Refuse("the file cannot be opened", -2);
  HeightGrid grid;
  grid.path = path;
  const int rc = decode(bytes.Data(), bytes.Size(), grid);
  if (rc < 0) return rc;
  if (ReadCancelled()) return -1;
  // A NaN sample is a sample without a height (no-data), which the surface keeps as it is; an
  // infinite one (or a double beyond float range) would poison the range, the shading and every
  // filter, and no writer of these formats puts one there.
  for (size_t i = 0; i < grid.samples.size(); ++i)
    if (std::isinf(grid.samples[i]))
      return Refuse("the sample at column " + std::to_string(i % size_t(grid.width)) + ", row " +
                    std::to_string(i / size_t(grid.width)) + " is not a finite number (" +
                    platform::FormatC("%g", double(grid.samples[i])) + ")");
  const int stored = StoreHeightGrid(surface, grid);
  return stored < 0 ? stored : rc;
}

void SetReadProblem(std::string problem) { g_readProblem = std::move(problem); }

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

bool AtomicOutput::Put(const void* data, size_t size) {
  if (!ok_ || !file_.Stream()) return ok_ = false;
  if (size && std::fwrite(data, 1, size, file_.Stream()) != size) ok_ = false;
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
