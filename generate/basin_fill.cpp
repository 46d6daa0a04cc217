// Priority-flood basin filling, SurfMap::FillBasins and the Filter > Fill commands.
#include "generate/basin_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/value_dialogs.h"

namespace {

constexpr float kUnfilled = 1e20f;
constexpr uint64_t kReportPops = 1u << 16;
constexpr int64_t kParallelSamples = 1 << 15;  // smaller grids stay on the calling thread

// The fill's neighbour order: south-west, south, south-east, east, north-east, north, north-west,
// west (row offset, column offset).
constexpr int kFillRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kFillColumn[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

// Float keys as unsigned integers in the same order (negative floats reversed).
inline uint32_t OrderedBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// A monotone priority queue on the ordered key bits (a radix heap): every key pushed is at least
// the last one taken, as in Dijkstra's order. Bucket b > 0 holds keys whose highest bit differing
// from the last key taken is bit b - 1; taking from an empty bucket 0 moves the smallest key of
// the first non-empty bucket there and spreads that bucket over the lower ones.
template <typename Index>
class RadixHeap {
 public:
  struct Entry {
    uint32_t key;
    Index index;
  };
  bool Empty() const { return size_ == 0; }
  void Push(uint32_t key, Index index) {
    buckets_[Bucket(key)].push_back({key, index});
    ++size_;
  }
  Entry Pop() {
    if (buckets_[0].empty()) {
      int i = 1;
      while (buckets_[i].empty()) ++i;
      uint32_t smallest = buckets_[i][0].key;
      for (const Entry& e : buckets_[i]) smallest = std::min(smallest, e.key);
      last_ = smallest;
      for (const Entry& e : buckets_[i]) buckets_[Bucket(e.key)].push_back(e);
      buckets_[i].clear();
    }
    const Entry e = buckets_[0].back();
    buckets_[0].pop_back();
    --size_;
    return e;
  }

 private:
  int Bucket(uint32_t key) const { return key == last_ ? 0 : 32 - __builtin_clz(key ^ last_); }
  std::vector<Entry> buckets_[33];
  uint32_t last_ = 0;
  size_t size_ = 0;
};

enum : uint8_t { kOpen = 0, kSource = 1, kSettled = 2 };

// Dijkstra's order over the water levels, from the edge and the sea inwards: a sample's level is
// final once it is the smallest level left to settle. Two shortcuts keep most samples off the
// heap without changing any level: a level equal to the sample's own height cannot be lowered
// (W >= Z), and one no higher than the last level taken from the heap cannot either (no sample
// still open can be reached more cheaply); such samples are settled at once and spread from a
// plain stack.
template <typename Index>
int Flood(const float* const* z, float** w, int width, int height, const float eps[8], uint8_t* state, bool progress) {
  ThermInterface& therm = GetTherm();
  RadixHeap<Index> heap;
  std::vector<Index> ready;
  try {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Index i = Index(int64_t(y) * width + x);
        if (state[i] != kSource) continue;
        state[i] = kSettled;
        // NaN levels cannot lower anything: the sweeps leave them as they are too.
        if (!std::isnan(w[y][x])) ready.push_back(i);
      }
    const int64_t total = int64_t(width) * height;
    uint64_t settled = 0;
    uint32_t floor = 0;  // ordered bits of the last key taken from the heap
    for (;;) {
      Index c;
      if (!ready.empty()) {
        c = ready.back();
        ready.pop_back();
      } else if (!heap.Empty()) {
        const auto top = heap.Pop();
        // Even a stale entry is the smallest key left: nothing open can end below it.
        floor = top.key;
        c = top.index;
        if (state[c] == kSettled) continue;
        state[c] = kSettled;
      } else {
        break;
      }
      const Index rowIndex = c / Index(width);
      const int cy = int(rowIndex), cx = int(c - rowIndex * Index(width));
      const float wc = w[cy][cx];
      for (int k = 0; k < 8; ++k) {
        const int ny = cy + kFillRow[k], nx = cx + kFillColumn[k];
        if (ny < 1 || ny >= height - 1 || nx < 1 || nx >= width - 1) continue;
        const Index n = Index(c + Index(int64_t(kFillRow[k]) * width + kFillColumn[k]));
        if (state[n] != kOpen) continue;
        const float zn = z[ny][nx];
        if (std::isnan(zn)) continue;  // never wet, never changed
        // From n's side, c is its neighbour in the opposite direction, with the same epsilon.
        const float b = wc + eps[k];
        const float candidate = b <= zn ? zn : b;
        if (!(candidate < w[ny][nx])) continue;
        w[ny][nx] = candidate;
        const uint32_t key = OrderedBits(candidate);
        if (candidate == zn || key <= floor) {
          state[n] = kSettled;
          ready.push_back(n);
        } else {
          heap.Push(key, n);
        }
      }
      if (progress && (++settled & (kReportPops - 1)) == 0) {
        therm.Update(double(settled), double(total));
        therm.Pump();
        if (therm.IsCancelled()) return -1;
      }
    }
  } catch (const std::bad_alloc&) {
    return -2;
  }
  return 0;
}

}  // namespace

float BasinFillDiagonalEpsilon(float slope) { return float(double(slope) * std::sqrt(2.0)); }

int FillDepressions(const float* const* z, const float* const* q, float** w, int width, int height, float slope,
                    bool progress) {
  if (!z || !q || !w || width < 1 || height < 1) return -2;
  const float diagonal = BasinFillDiagonalEpsilon(slope);
  // Opposite directions have the same length, so the table serves both ways.
  const float eps[8] = {diagonal, slope, diagonal, slope, diagonal, slope, diagonal, slope};

  std::vector<uint8_t> state;
  try {
    state.assign(size_t(int64_t(width) * height), kOpen);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  // The edge keeps its heights, everything inside starts unfilled; samples below the wall start
  // at the wall. The edge and the sea are where the flood starts.
#pragma omp parallel for schedule(static) if (int64_t(width) * height >= kParallelSamples)
  for (int y = 0; y < height; ++y) {
    const bool edgeRow = y == 0 || y == height - 1;
    uint8_t* st = state.data() + int64_t(y) * width;
    for (int x = 0; x < width; ++x) {
      const bool edge = edgeRow || x == 0 || x == width - 1;
      float v = edge ? z[y][x] : kUnfilled;
      if (q[y][x] > z[y][x]) v = q[y][x];
      w[y][x] = v;
      // Inside, a sea sample stays at the wall: every neighbour offers at least the wall (all
      // values start there or higher, and the slope is not negative).
      st[x] = (edge || q[y][x] > z[y][x]) ? kSource : kOpen;
    }
  }

  ThermInterface& therm = GetTherm();
  if (progress) therm.Begin("Filling Basins", 1);
  const int rc = int64_t(width) * height <= int64_t(UINT32_MAX)
                     ? Flood<uint32_t>(z, w, width, height, eps, state.data(), progress)
                     : Flood<int64_t>(z, w, width, height, eps, state.data(), progress);
  if (progress) therm.End();
  if (rc != 0) return rc;

  // Samples below the sea keep their own heights.
#pragma omp parallel for schedule(static) if (int64_t(width) * height >= kParallelSamples)
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (z[y][x] < q[y][x]) w[y][x] = z[y][x];
  return 0;
}

bool SurfMap::FillBasins(int mode, float slope) {
  if (!rows_ || width_ < 1 || height_ < 1) return false;
  if (!(slope >= 0.0f)) slope = (maximum_ - minimum_) / float(10 * (int64_t(width_) + height_));
  if (!(slope >= 0.0f)) slope = 0.0f;  // a NaN range
  const float sea = owner_ ? static_cast<float>(owner_->GetSeaLevel()) : 0.0f;

  Array2D<float> walls(width_, height_), water(width_, height_);
  if (!walls || !water) return false;
#pragma omp parallel for schedule(static) if (int64_t(width_) * height_ >= kParallelSamples)
  for (int y = 0; y < height_; ++y) std::fill(walls[y], walls[y] + width_, sea);

  ThermInterface& therm = GetTherm();
  const int rc = FillDepressions(rows_, walls.rows(), water.rows(), width_, height_, slope, true);
  const bool cancelled = rc != 0 || therm.IsCancelled();
  therm.ClearCancel();
  if (cancelled) return false;

  const Selection* mask = selection_.get();
  const bool weighted = mask && mask->IsActive();
  const float tiny = 1e-10f;
#pragma omp parallel for schedule(static) if (int64_t(width_) * height_ >= kParallelSamples)
  for (int y = 0; y < height_; ++y) {
    float* h = rows_[y];
    const float* wv = water[y];
    for (int x = 0; x < width_; ++x) {
      const float v = mode == 1 ? h[x] - wv[x] + tiny : wv[x];
      if (weighted) h[x] = h[x] + mask->GetWeight(x, y) * (v - h[x]);
      else h[x] = v;
    }
  }
  return true;
}

// ---- commands ---------------------------------------------------------------------------------

namespace {

struct FillCommand {
  const char* title;
  int helpId;
  int mode;
  double slope;
};

FillCommand& FillBasinsCommand() {
  static FillCommand c{"Fill Basins", 423, 0, -1.0};
  return c;
}
FillCommand& BasinDeltasCommand() {
  static FillCommand c{"Find Basin Deltas", 424, 1, -1.0};
  return c;
}

void RunFill(DocContext& context, FillCommand& command) {
  if (!context.surface) return;
  SingleValEntryDlg dlg(command.title, "Slope (m, < 0 use default):", command.slope, command.helpId);
  if (dlg.DoModal() != platform::IDOK) return;
  command.slope = dlg.value;
  const float slope = static_cast<float>(command.slope);
  const int mode = command.mode;
  RunSurfaceChange(context, command.title,
                   [slope, mode](SurfMap& s) { return s.FillBasins(mode, slope) ? 0 : -1; });
}

}  // namespace

void RunFillBasins(DocContext& context) { RunFill(context, FillBasinsCommand()); }
void RunFindBasinDeltas(DocContext& context) { RunFill(context, BasinDeltasCommand()); }

void RegisterHydrologyCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdFillBasins, RunFillBasins);
  table.SetOperation(cmd::kCmdComputeBasinDeltas, RunFindBasinDeltas);
}
