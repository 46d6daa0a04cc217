// Priority-flood basin filling, SurfMap::FillBasins and the Filter > Fill commands.
#include "generate/basin_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/value_dialogs.h"

namespace {

constexpr float kUnfilled = 1e20f;
constexpr uint64_t kReportPops = 1u << 16;
constexpr size_t kCompactQueue = size_t(1) << 16;  // taken entries before the queue drops them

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

// Buckets of width delta over the levels, for a positive slope e with delta = 3 e / 4: every level
// offered from a sample at level v is at least v + e rounded to float, and with levels held below
// delta 2^21 the rounding loses at most delta / 8, so the level lands at least one bucket above
// v's; the samples of the lowest bucket can then no longer be lowered and are taken in any order.
// Levels so large that a float step nears the bucket width, or too many buckets, make the queue
// give up (Failed), and the flood starts again on the radix heap.
template <typename Index>
class BucketQueue {
 public:
  static constexpr int64_t kMaxBuckets = int64_t(1) << 22;
  static constexpr size_t kAhead = 8;
  // The cells whose entries are fetched ahead of their pops.
  void PrefetchFrom(const void* cells, size_t cellBytes) {
    prefetch_ = static_cast<const char*>(cells);
    cellBytes_ = cellBytes;
  }

  BucketQueue(float slope, float lowest)
      : delta_(double(slope) * 0.75), perBucket_(1.0 / delta_), limit_(delta_ * double(1 << 21)) {
    base_ = std::floor(double(lowest) * perBucket_);
  }
  bool Failed() const { return failed_; }
  bool Empty() const { return size_ == 0; }
  // Every level pushed is at least the lowest, so the difference is not negative (but for
  // rounding, which Push catches) and truncation floors it. Rounding moves the bucket bounds far
  // less than the margin that every step keeps. -1 or kMaxBuckets outside the buckets.
  int64_t BucketOf(float level) const {
    const double x = double(level) * perBucket_ - base_;
    if (!(x >= 0.0)) return -1;
    if (!(x < double(kMaxBuckets))) return kMaxBuckets;
    return int64_t(x);
  }
  // Queues the sample at `level`, lowered from `before` (kUnfilled when not queued yet): an
  // entry still waiting in the same bucket serves, as a bucket's samples are read when taken.
  void Push(float level, float before, Index index) {
    if (!(std::fabs(double(level)) <= limit_)) {
      failed_ = true;
      return;
    }
    const int64_t k = BucketOf(level);
    if (k < current_ || k >= kMaxBuckets) {
      failed_ = true;
      return;
    }
    if (before != kUnfilled && BucketOf(before) == k) return;
    if (k >= int64_t(buckets_.size())) buckets_.resize(size_t(std::max<int64_t>(k + 1, int64_t(buckets_.size()) * 2)));
    buckets_[size_t(k)].push_back(index);
    ++size_;
  }
  Index Pop() {
    while (buckets_[size_t(current_)].empty()) std::vector<Index>().swap(buckets_[size_t(current_++)]);
    std::vector<Index>& b = buckets_[size_t(current_)];
    const Index i = b.back();
    b.pop_back();
    // The samples of a bucket lie all over the grid: fetch the next ones' cells early.
    if (b.size() >= kAhead) __builtin_prefetch(prefetch_ + size_t(b[b.size() - kAhead]) * cellBytes_, 1);
    --size_;
    return i;
  }

 private:
  double delta_, perBucket_, limit_;
  double base_ = 0;
  int64_t current_ = 0;
  std::vector<std::vector<Index>> buckets_;
  size_t size_ = 0;
  bool failed_ = false;
  const char* prefetch_ = nullptr;
  size_t cellBytes_ = 0;
};

// A sample's height and water level side by side, so that looking at a neighbour touches one
// cache line. Once a sample is settled (and for a NaN height, never wet) the height is replaced by
// +inf: every level offered to it is then +inf, never below its level, and no test of a state is
// needed.
struct Cell {
  float z;
  float w;
};
constexpr float kSettled = std::numeric_limits<float>::infinity();

// Dijkstra's order over the water levels, from the edge and the sea inwards: a sample's level is
// final once it is the smallest level left to settle. Two shortcuts keep most samples off the
// heap without changing any level: a level equal to the sample's own height cannot be lowered
// (W >= Z), and one no higher than the last level taken from the heap cannot either (no sample
// still open can be reached more cheaply); such samples are settled at once and spread from a
// plain queue.
// The queue of levels still to settle: the radix heap (any slope) or the buckets (a positive one).
template <typename Index>
struct RadixQueue {
  static constexpr bool kBuckets = false;
  RadixHeap<Index> heap;
};
template <typename Index>
struct BucketsQueue {
  static constexpr bool kBuckets = true;
  explicit BucketsQueue(float slope, float lowest) : heap(slope, lowest) {}
  BucketQueue<Index> heap;
};

template <typename Index, typename Queue>
class Flood {
 public:
  Flood(Cell* cells, const float* const* z, const float* const* q, int width, int height, const float eps[8],
        Queue queue)
      : cells_(cells), z_(z), q_(q), width_(width), height_(height), queue_(std::move(queue)) {
    for (int k = 0; k < 8; ++k) {
      eps_[k] = eps[k];
    }
    if constexpr (Queue::kBuckets) queue_.heap.PrefetchFrom(cells, sizeof(Cell));
  }

  int Run(bool progress) {
    ThermInterface& therm = GetTherm();
    try {
      // The edge first, its neighbours checked against the grid; then the sea inside.
      for (int y = 0; y < height_; ++y) {
        const bool edgeRow = y == 0 || y == height_ - 1;
        for (int x = 0; x < width_; x += (edgeRow ? 1 : std::max(width_ - 1, 1))) {
          const Index c = Index(int64_t(y) * width_ + x);
          const float wc = cells_[c].w;
          if (std::isnan(wc)) continue;  // NaN levels cannot lower anything
          for (int k = 0; k < 8; ++k) {
            const int ny = y + kFillRow[k], nx = x + kFillColumn[k];
            if (ny < 1 || ny >= height_ - 1 || nx < 1 || nx >= width_ - 1) continue;
            Relax(wc + eps_[k], Index(int64_t(ny) * width_ + nx));
          }
        }
      }
      for (int y = 1; y < height_ - 1; ++y)
        for (int x = 1; x < width_ - 1; ++x)
          if (q_[y][x] > z_[y][x]) ready_.push_back(Index(int64_t(y) * width_ + x));
      const int64_t total = int64_t(width_) * height_;
      uint64_t settled = 0;
      const Index w = Index(width_);
      const float straight = eps_[1], diagonal = eps_[0];
      for (;;) {
        Index c;
        if (head_ < ready_.size()) {
          c = ready_[head_++];
          if (head_ == ready_.size()) {
            ready_.clear();
            head_ = 0;
          } else if (head_ >= kCompactQueue && head_ * 2 >= ready_.size()) {
            ready_.erase(ready_.begin(), ready_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
          }
        } else if (!queue_.heap.Empty()) {
          if constexpr (Queue::kBuckets) {
            if (queue_.heap.Failed()) return -3;
            c = queue_.heap.Pop();
          } else {
            const auto top = queue_.heap.Pop();
            // Even a stale entry is the smallest key left: nothing open can end below it.
            floor_ = top.key;
            c = top.index;
          }
          if (cells_[c].z == kSettled) continue;
          cells_[c].z = kSettled;
        } else {
          break;
        }
        // Every sample settled here lies inside, so all eight neighbours are on the grid.
        // The four edge neighbours and the four corners, each offered the same sum.
        const float wc = cells_[c].w;
        const float edge = wc + straight, corner = wc + diagonal;
        Relax(edge, c - w);
        Relax(edge, c + w);
        Relax(edge, c - 1);
        Relax(edge, c + 1);
        Relax(corner, c - w - 1);
        Relax(corner, c - w + 1);
        Relax(corner, c + w - 1);
        Relax(corner, c + w + 1);
        if (progress && (++settled & (kReportPops - 1)) == 0) {
          therm.Update(double(settled), double(total));
          therm.Pump();
          if (therm.IsCancelled()) return -1;
        }
      }
    } catch (const std::bad_alloc&) {
      return -2;
    }
    if constexpr (Queue::kBuckets) {
      if (queue_.heap.Failed()) return -3;
    }
    return 0;
  }

 private:
  // Offers n the level through a neighbour, b = the neighbour's level plus the step's epsilon
  // (opposite directions have the same epsilon).
  [[gnu::always_inline]] inline void Relax(float b, Index n) {
    Cell& cell = cells_[n];
    const float zn = cell.z;
    const float candidate = b <= zn ? zn : b;
    const float before = cell.w;
    if (!(candidate < before)) return;
    cell.w = candidate;
    if constexpr (Queue::kBuckets) {
      if (candidate == zn) {
        cell.z = kSettled;
        ready_.push_back(n);
      } else {
        queue_.heap.Push(candidate, before, n);
      }
    } else {
      const uint32_t key = OrderedBits(candidate);
      if (candidate == zn || key <= floor_) {
        cell.z = kSettled;
        ready_.push_back(n);
      } else {
        queue_.heap.Push(key, n);
      }
    }
  }

  Cell* cells_;
  const float* const* z_;
  const float* const* q_;
  int width_, height_;
  float eps_[8];
  Queue queue_;
  std::vector<Index> ready_;  // a first-in first-out queue from head_
  size_t head_ = 0;
  uint32_t floor_ = 0;  // ordered bits of the last key taken from the heap
};

}  // namespace

float BasinFillDiagonalEpsilon(float slope) { return float(double(slope) * std::sqrt(2.0)); }

int FillDepressions(const float* const* z, const float* const* q, float** w, int width, int height, float slope,
                    bool progress) {
  if (!z || !q || !w || width < 1 || height < 1) return -2;
  const float diagonal = BasinFillDiagonalEpsilon(slope);
  // Opposite directions have the same length, so the table serves both ways.
  const float eps[8] = {diagonal, slope, diagonal, slope, diagonal, slope, diagonal, slope};

  const int64_t total = int64_t(width) * height;
  // Left uninitialised: the start below writes every cell, in parallel.
  std::unique_ptr<Cell[]> cells(new (std::nothrow) Cell[size_t(total)]);
  if (!cells) return -2;
  std::vector<float> rowLowest;
  try {
    rowLowest.resize(size_t(height));
  } catch (const std::bad_alloc&) {
    return -2;
  }

  // The edge keeps its heights, everything inside starts unfilled; samples below the wall start
  // at the wall. The edge and the sea are where the flood starts, settled from the outset.
  // Returns the lowest level.
  auto start = [&]() {
    core::ParallelRows(0, height, width, [&](int y) {
      float lowest = std::numeric_limits<float>::infinity();
      const bool edgeRow = y == 0 || y == height - 1;
      Cell* row = cells.get() + int64_t(y) * width;
      for (int x = 0; x < width; ++x) {
        const bool edge = edgeRow || x == 0 || x == width - 1;
        const bool sea = q[y][x] > z[y][x];
        float v = edge ? z[y][x] : kUnfilled;
        if (sea) v = q[y][x];
        // Inside, a sea sample stays at the wall: every neighbour offers at least the wall (all
        // values start there or higher, and the slope is not negative).
        row[x] = {(edge || sea || std::isnan(z[y][x])) ? kSettled : z[y][x], v};
        if (z[y][x] < lowest) lowest = z[y][x];
        if (v < lowest) lowest = v;
      }
      rowLowest[size_t(y)] = lowest;
    });
    return *std::min_element(rowLowest.begin(), rowLowest.end());
  };

  ThermInterface& therm = GetTherm();
  if (progress) therm.Begin("Filling Basins", 1);
  const bool narrow = total <= int64_t(UINT32_MAX);
  int rc = -3;
  float lowest = start();
  if (slope > 0.0f && std::isfinite(lowest)) {
    rc = narrow ? Flood<uint32_t, BucketsQueue<uint32_t>>(cells.get(), z, q, width, height, eps,
                                                          BucketsQueue<uint32_t>(slope, lowest))
                      .Run(progress)
                : Flood<int64_t, BucketsQueue<int64_t>>(cells.get(), z, q, width, height, eps,
                                                        BucketsQueue<int64_t>(slope, lowest))
                      .Run(progress);
    if (rc == -3) lowest = start();
  }
  if (rc == -3)
    rc = narrow ? Flood<uint32_t, RadixQueue<uint32_t>>(cells.get(), z, q, width, height, eps, {}).Run(progress)
                : Flood<int64_t, RadixQueue<int64_t>>(cells.get(), z, q, width, height, eps, {}).Run(progress);
  if (progress) therm.End();
  if (rc != 0) return rc;

  // The levels out; samples below the sea keep their own heights.
  core::ParallelRows(0, height, width, [&](int y) {
    const Cell* row = cells.get() + int64_t(y) * width;
    for (int x = 0; x < width; ++x) w[y][x] = z[y][x] < q[y][x] ? z[y][x] : row[x].w;
  });
  return 0;
}

bool SurfMap::FillBasins(int mode, float slope) {
  if (!rows_ || width_ < 1 || height_ < 1) return false;
  if (!(slope >= 0.0f)) slope = (maximum_ - minimum_) / float(10 * (int64_t(width_) + height_));
  if (!(slope >= 0.0f)) slope = 0.0f;  // a NaN range
  const float sea = owner_ ? static_cast<float>(owner_->GetSeaLevel()) : 0.0f;

  Array2D<float> walls(width_, height_), water(width_, height_);
  if (!walls || !water) return false;
  core::ParallelRows(0, height_, width_, [&](int y) {
    std::fill(walls[y], walls[y] + width_, sea);
  });

  ThermInterface& therm = GetTherm();
  const int rc = FillDepressions(rows_, walls.rows(), water.rows(), width_, height_, slope, true);
  const bool cancelled = rc != 0 || therm.IsCancelled();
  therm.ClearCancel();
  if (cancelled) return false;

  const Selection* mask = selection_.get();
  const bool weighted = mask && mask->IsActive();
  const float tiny = 1e-10f;
  core::ParallelRows(0, height_, width_, [&](int y) {
    float* h = rows_[y];
    const float* wv = water[y];
    for (int x = 0; x < width_; ++x) {
      const float v = mode == 1 ? h[x] - wv[x] + tiny : wv[x];
      if (weighted) h[x] = h[x] + mask->GetWeight(x, y) * (v - h[x]);
      else h[x] = v;
    }
  });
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
