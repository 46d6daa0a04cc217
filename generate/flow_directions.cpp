// Eight-direction (D8) steepest-descent flow codes and drainage counts by walking flow paths.
#include "generate/flow_directions.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"

namespace {

bool GridMatches(const SurfMap& surface, const void* grid, int elementSize) {
  if (!grid || !surface.GetRows() || surface.GetWidth() < 1 || surface.GetHeight() < 1) return false;
  int64_t w = 0, h = 0, e = 0;
  Get2DArrayDims(grid, &w, &h, &e);
  return w == surface.GetWidth() && h == surface.GetHeight() && e == elementSize;
}

// The flow code of sample x of row y; `rows` are the rows south of, at and north of y (clamped).
inline uint8_t FlowCode(const float* const rows[3], int width, int x) {
  const float centre = rows[1][x];
  float best = 0.0f;
  uint8_t code = kFlowPit;
  for (int k = 0; k < 8; ++k) {
    int nx = x + kFlowSteps[k].columnOffset;
    if (nx < 0) nx = width - 1;
    else if (nx >= width) nx = 0;
    const float drop = (centre - rows[kFlowSteps[k].rowOffset + 1][nx]) * kFlowSteps[k].weight;
    if (drop > best) {
      best = drop;
      code = static_cast<uint8_t>(k);
    }
  }
  return code;
}

void FindRowDirections(const float* const* z, int width, int height, int y, uint8_t* out) {
  const float* const rows[3] = {z[std::max(y - 1, 0)], z[y], z[std::min(y + 1, height - 1)]};
  const float* s = rows[0];
  const float* c = rows[1];
  const float* n = rows[2];
  out[0] = FlowCode(rows, width, 0);
  // Inside the row no column wraps: the same drops and comparisons as FlowCode, unrolled.
  for (int x = 1; x < width - 1; ++x) {
    const float centre = c[x];
    const float drops[8] = {(centre - s[x]) * 1.0f,     (centre - s[x + 1]) * kFlowDiagonalWeight,
                            (centre - c[x + 1]) * 1.0f, (centre - n[x + 1]) * kFlowDiagonalWeight,
                            (centre - n[x]) * 1.0f,     (centre - n[x - 1]) * kFlowDiagonalWeight,
                            (centre - c[x - 1]) * 1.0f, (centre - s[x - 1]) * kFlowDiagonalWeight};
    float best = 0.0f;
    uint8_t code = kFlowPit;
    for (int k = 0; k < 8; ++k)
      if (drops[k] > best) {
        best = drops[k];
        code = static_cast<uint8_t>(k);
      }
    out[x] = code;
  }
  if (width > 1) out[width - 1] = FlowCode(rows, width, width - 1);
}

// The walks follow one successor per sample: the neighbour a step leads to, or none where a walk
// ends (codes 9 and 10, a step off the grid). The successor links form a functional graph: trees
// that end in a last sample or hang on a loop (loops occur only uphill; downhill each step falls).
// A walk from s counts s and the samples after it, at most L - 2 of them, until it closes a loop;
// so a sample t of a tree is counted by every s below it at most L - 3 links away, and the samples
// of a loop by laps worked out from the walk's tail length. One depth-first pass per tree gives
// every count in O(N): entering s adds 1 at s and -1 at the sample L - 2 links above it, and
// leaving a sample adds its sum into its successor's.
constexpr uint8_t kNoStep = 255;
constexpr uint64_t kPollNodes = 1u << 16;

struct Forest {
  int width = 0, height = 0;
  int64_t limit = 0;        // L
  const uint8_t* step = nullptr;  // per sample: 0..7 or kNoStep
  uint8_t* mark = nullptr;        // 3 on a loop
  uint32_t* counts = nullptr;     // unsigned, so sums wrap as the reference's int increments
  bool mayLoop = false;           // uphill: loops are possible and marked
};

struct LoopRecord {
  int64_t first;  // index of its first sample in the loop sample list
  int64_t length;
};

// Index of the first step (1-based) at which a walk with `tail` samples before a loop of length c
// finds itself at the sample it visited half as many steps before.
int64_t LoopStopIndex(int64_t tail, int64_t c) {
  const int64_t h0 = tail + 1;
  const int64_t a = 2 * c * ((h0 + c - 1) / c);
  const int64_t b = 2 * c * ((h0 + 1 + c - 1) / c) - 1;
  return std::min(a, b);
}

// One per worker; aligned apart so that the workers' stacks do not share a cache line.
class alignas(128) TreeWalker {
 public:
  explicit TreeWalker(const Forest& f) : f_(f) {}

  // Counts the tree below `root`. For a root on a loop, `loop` receives one range of visits per
  // walk (start position `position`, as a difference list) and `laps` whole laps; the root's own
  // count comes from there. False when stopped.
  template <typename OnLoop>
  bool Run(int64_t root, bool onLoop, OnLoop&& toLoop, const std::atomic<bool>& stop, std::atomic<uint64_t>& done) {
    const int w = f_.width, h = f_.height;
    const int64_t cut = f_.limit - 2;  // samples a walk may count
    path_.clear();
    where_.clear();
    path_.push_back(root);
    where_.push_back({int(root % w), int(root / w), 0});
    Enter(root, 0, onLoop, cut, toLoop);
    uint64_t local = 1;
    const bool loops = f_.mayLoop;
    while (!path_.empty()) {
      const size_t d = path_.size() - 1;
      const int64_t v = path_[d];
      Place& at = where_[d];
      const int x = at.x, y = at.y;
      bool descended = false;
      while (at.next < 8) {
        const int k = at.next++;
        const int nx = x + kFlowSteps[k].columnOffset, ny = y + kFlowSteps[k].rowOffset;
        if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
        const int64_t u = v + int64_t(kFlowSteps[k].rowOffset) * w + kFlowSteps[k].columnOffset;
        if (f_.step[u] != ((k + 4) & 7) || (loops && f_.mark[u] == 3)) continue;
        path_.push_back(u);
        where_.push_back({nx, ny, 0});
        Enter(u, int64_t(d) + 1, onLoop, cut, toLoop);
        descended = true;
        if ((++local & (kPollNodes - 1)) == 0) {
          done.fetch_add(kPollNodes, std::memory_order_relaxed);
          if (stop.load(std::memory_order_relaxed)) return false;
        }
        break;
      }
      if (descended) continue;
      // Leaving v: its sum goes to its successor, except into a loop sample.
      if (d >= 1 && !(onLoop && d == 1)) f_.counts[path_[d - 1]] += f_.counts[v];
      path_.pop_back();
      where_.pop_back();
    }
    done.fetch_add(local & (kPollNodes - 1), std::memory_order_relaxed);
    return true;
  }

 private:
  template <typename OnLoop>
  void Enter(int64_t v, int64_t depth, bool onLoop, int64_t cut, OnLoop&& toLoop) {
    if (!onLoop) {
      f_.counts[v] += 1;
      if (depth >= cut) f_.counts[path_[size_t(depth - cut)]] -= 1;
      return;
    }
    if (depth >= 1) {
      f_.counts[v] += 1;
      if (depth - cut >= 1) f_.counts[path_[size_t(depth - cut)]] -= 1;
    }
    // The walk reaches the loop after `depth` samples and goes on around it until it stops.
    toLoop(depth);
  }

  struct Place {
    int x, y;
    int next;  // the neighbour direction to look at next
  };
  const Forest& f_;
  std::vector<int64_t> path_;
  std::vector<Place> where_;
};

// 0, or -1 when cancelled (counts incomplete), -3 out of memory.
int CountForest(Forest& f, bool mayLoop, ThermInterface& therm) {
  const int w = f.width, h = f.height;
  const int64_t n = int64_t(w) * h;
  const int64_t cut = f.limit - 2;
  auto succ = [&](int64_t v) -> int64_t {
    const uint8_t k = f.step[v];
    if (k == kNoStep) return -1;
    return v + int64_t(kFlowSteps[k].rowOffset) * w + kFlowSteps[k].columnOffset;
  };

  // Loops (only uphill: downhill every step falls): follow each unseen sample's successors; a
  // trail that runs into itself has closed a loop.
  std::vector<int64_t> loopSamples, trail;
  std::vector<LoopRecord> loops;
  try {
    for (int64_t s = 0; mayLoop && s < n; ++s) {
      if (f.mark[s] != 0) continue;
      trail.clear();
      int64_t v = s;
      while (v >= 0 && f.mark[v] == 0) {
        f.mark[v] = 1;
        trail.push_back(v);
        v = succ(v);
      }
      if (v >= 0 && f.mark[v] == 1) {
        size_t at = trail.size();
        while (trail[at - 1] != v) --at;
        loops.push_back({int64_t(loopSamples.size()), int64_t(trail.size() - (at - 1))});
        for (size_t i = at - 1; i < trail.size(); ++i) {
          loopSamples.push_back(trail[i]);
          f.mark[trail[i]] = 3;
        }
      }
      for (int64_t t : trail)
        if (f.mark[t] == 1) f.mark[t] = 2;
    }
  } catch (const std::bad_alloc&) {
    return -3;
  }

  // The visits of the walks on each loop: a difference list per loop and whole laps.
  std::vector<uint32_t> diff;
  std::vector<uint64_t> laps;
  try {
    diff.assign(loopSamples.size() + loops.size(), 0);
    laps.assign(loops.size(), 0);
  } catch (const std::bad_alloc&) {
    return -3;
  }

  std::atomic<bool> stop{false};
  std::atomic<uint64_t> done{0};
  std::atomic<bool> failed{false};
  std::vector<TreeWalker> walkers;
  try {
    walkers.reserve(size_t(core::RowWorkers()));
    for (int i = 0; i < core::RowWorkers(); ++i) walkers.emplace_back(f);
  } catch (const std::bad_alloc&) {
    return -3;
  }
  // Trees that end in a last sample, taken up row by row of their last samples; the progress and
  // the cancel flag between blocks of rows.
  const core::RowProgress report{&therm, true, true};
  bool ok = core::ParallelRowBlocks(0, h, w, report, [&](int y) {
    TreeWalker& walker = walkers[size_t(core::RowWorker())];
    for (int x = 0; x < w; ++x) {
      const int64_t s = int64_t(y) * w + x;
      if (f.step[s] != kNoStep || stop.load(std::memory_order_relaxed)) continue;
      try {
        walker.Run(s, false, [](int64_t) {}, stop, done);
      } catch (const std::bad_alloc&) {
        failed.store(true);
        stop.store(true);
      }
    }
  });
  // Trees hanging on a loop, one loop at a time, a few loops to a row of the helper.
  constexpr int64_t kLoopsPerRow = 64;
  const int loopRows = int((int64_t(loops.size()) + kLoopsPerRow - 1) / kLoopsPerRow);
  if (ok && !failed.load() && loopRows > 0) {
    ok = core::ParallelRowBlocks(0, loopRows, kLoopsPerRow * 8, report, [&](int row) {
      TreeWalker& walker = walkers[size_t(core::RowWorker())];
      const int64_t end = std::min<int64_t>(int64_t(loops.size()), (int64_t(row) + 1) * kLoopsPerRow);
      for (int64_t li = int64_t(row) * kLoopsPerRow; li < end && !stop.load(std::memory_order_relaxed); ++li) {
        const LoopRecord& loop = loops[size_t(li)];
        uint32_t* d = diff.data() + loop.first + li;
        const int64_t c = loop.length;
        try {
          for (int64_t p = 0; p < c; ++p) {
            auto toLoop = [&](int64_t tail) {
              const int64_t visits = std::min(LoopStopIndex(tail, c) - 1, cut) - tail;
              if (visits <= 0) return;
              laps[size_t(li)] += uint64_t(visits / c);
              const int64_t rest = visits % c;
              if (rest == 0) return;
              d[p] += 1;
              if (p + rest <= c) {
                d[p + rest] -= 1;
              } else {
                d[c] -= 1;
                d[0] += 1;
                d[p + rest - c] -= 1;
              }
            };
            if (!walker.Run(loopSamples[size_t(loop.first + p)], true, toLoop, stop, done)) break;
          }
        } catch (const std::bad_alloc&) {
          failed.store(true);
          stop.store(true);
        }
      }
    });
  }
  if (failed.load()) return -3;
  if (!ok) return -1;


  for (size_t li = 0; li < loops.size(); ++li) {
    const LoopRecord& loop = loops[li];
    const uint32_t* d = diff.data() + loop.first + li;
    uint32_t run = 0;
    for (int64_t p = 0; p < loop.length; ++p) {
      run += d[p];
      f.counts[loopSamples[size_t(loop.first + p)]] += run + uint32_t(laps[li]);
    }
  }
  return 0;
}

// Downhill the walks never loop, so the successor links form trees, and when no chain of links is
// as long as a walk may count, every sample's count is simply the size of the tree above it. The
// counts then come from a parallel sweep from the leaves: a sample is finished once the last of
// the samples draining into it is, by the worker that finished that last one (an atomic count of
// the unfinished ones per sample), so each sample is finished exactly once and reads only finished
// neighbours. Each sample also records the longest chain of links above it (held at 65535); when
// one reaches the cut the caller falls back to the tree walks. 0, -1 when cancelled, 1 when a chain
// is too long for the sizes alone.
constexpr uint8_t kLeaf = 0x80;  // in `waiting`: nothing drains into the sample

int CountDownhillTrees(const Forest& f, uint8_t* waiting, uint16_t* longest, ThermInterface& therm) {
  const int w = f.width, h = f.height;
  const int64_t cut = f.limit - 2;  // a walk counts the samples at most cut - 1 links below its start
  if (cut - 1 >= 65535) return 1;   // beyond what the chain lengths hold
  const uint8_t* step = f.step;
  uint32_t* counts = f.counts;
  int64_t offset[8];  // from a sample to the neighbour that drains into it in direction k
  for (int k = 0; k < 8; ++k) offset[k] = -(int64_t(kFlowSteps[k].rowOffset) * w + kFlowSteps[k].columnOffset);
  // Calls f(k, u) for every neighbour u that drains into (x, y) in direction k.
  auto feeders = [&](int x, int y, auto&& f) {
    const int64_t v = int64_t(y) * w + x;
    if (x >= 1 && x < w - 1 && y >= 1 && y < h - 1) {
      for (int k = 0; k < 8; ++k)
        if (step[v + offset[k]] == k) f(v + offset[k]);
      return;
    }
    for (int k = 0; k < 8; ++k) {
      const int nx = x - kFlowSteps[k].columnOffset, ny = y - kFlowSteps[k].rowOffset;
      if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
      if (step[v + offset[k]] == k) f(v + offset[k]);
    }
  };
  // For each sample, how many neighbours drain into it.
  core::ParallelRows(0, h, w, [&](int y) {
    for (int x = 0; x < w; ++x) {
      int n = 0;
      feeders(x, y, [&](int64_t) { ++n; });
      waiting[int64_t(y) * w + x] = n == 0 ? kLeaf : uint8_t(n);
    }
  });
  // Bands of rows, so that each worker's share of a block is a wide stretch of the grid and few
  // flow paths cross from one worker's samples into another's.
  constexpr int kBand = 8;
  const int bands = (h + kBand - 1) / kBand;
  std::atomic<bool> tooLong{false};
  const core::RowProgress report{&therm, true, true};
  const bool ok = core::ParallelRowBlocks(0, bands, int64_t(w) * kBand, report, [&](int band) {
    for (int y = band * kBand; y < std::min(h, (band + 1) * kBand); ++y)
      for (int x = 0; x < w; ++x) {
        int64_t v = int64_t(y) * w + x;
        if (std::atomic_ref<uint8_t>(waiting[v]).load(std::memory_order_relaxed) != kLeaf) continue;
        int vx = x, vy = y;
        uint32_t count = 1, chain = 0;  // a leaf's
        for (;;) {
          counts[v] = count;
          longest[v] = uint16_t(std::min<uint32_t>(chain, 65535));
          if (int64_t(chain) >= cut) tooLong.store(true, std::memory_order_relaxed);
          const uint8_t k = step[v];
          if (k == kNoStep) break;
          vx += kFlowSteps[k].columnOffset;
          vy += kFlowSteps[k].rowOffset;
          v = int64_t(vy) * w + vx;
          // The last sample draining into v to finish goes on with v; the others stop here. Seeing
          // 1 left, this one is the last (most samples have a single feeder) and needs no update.
          std::atomic_ref<uint8_t> left(waiting[v]);
          if (left.load(std::memory_order_acquire) != 1 && left.fetch_sub(1, std::memory_order_acq_rel) != 1) break;
          count = 1;
          chain = 0;
          feeders(vx, vy, [&](int64_t u) {
            count += counts[u];
            chain = std::max<uint32_t>(chain, uint32_t(longest[u]) + 1);
          });
        }
      }
  });
  if (!ok) return -1;
  return tooLong.load() ? 1 : 0;
}

}  // namespace

int SurfFindFlowDirections(const SurfMap& surface, uint8_t** directions) {
  if (!GridMatches(surface, directions, 1)) return -2;
  ThermInterface& therm = GetTherm();
  therm.ClearCancel();
  const int width = surface.GetWidth(), height = surface.GetHeight();
  const float* const* z = surface.GetRows();
  core::ParallelRows(0, height, width, [&](int y) { FindRowDirections(z, width, height, y, directions[y]); });
  if (therm.IsCancelled()) {
    therm.ClearCancel();
    return -1;
  }
  return 0;
}

int SurfFindDrainageArea(const SurfMap& surface, int32_t** counts, int maxLength, bool uphill) {
  if (!GridMatches(surface, counts, 4)) return -2;
  return SurfFindDrainageArea(surface, static_cast<uint32_t*>(Get2DArrayData(counts)), maxLength, uphill);
}

int SurfFindDrainageArea(const SurfMap& surface, uint32_t* counts, int maxLength, bool uphill) {
  if (!counts || !surface.HasStorage()) return -2;
  const int width = surface.GetWidth(), height = surface.GetHeight();
  auto countRow = [&](int y) { return counts + int64_t(y) * width; };
  Array2D<uint8_t> dirs(width, height);
  if (!dirs) return -1;
  ThermInterface& therm = GetTherm();
  therm.ClearCancel();
  const int64_t limit = std::min<int64_t>(maxLength, 2 * (int64_t(width) + height));
  const bool walks = limit > 2;

  // One pass: the flow codes, code 10 below height 0, and in place of the codes the steps the walks
  // take (off the grid and codes 8 and up end them). Without walks every count is 0.
  const float* const* z = surface.GetRows();
  core::ParallelRows(0, height, width, [&](int y) {
    uint8_t* row = dirs[y];
    FindRowDirections(z, width, height, y, row);
    if (!walks) {
      std::fill(countRow(y), countRow(y) + width, 0u);
      return;
    }
    for (int x = 0; x < width; ++x) {
      const uint8_t code = z[y][x] < 0.0f ? kFlowBelowZero : row[x];
      if (code >= 8) {
        row[x] = kNoStep;
        continue;
      }
      const int k = uphill ? (code + 4) & 7 : code;
      const int nx = x + kFlowSteps[k].columnOffset, ny = y + kFlowSteps[k].rowOffset;
      row[x] = (nx < 0 || nx >= width || ny < 0 || ny >= height) ? kNoStep : uint8_t(k);
    }
  });
  bool completed = !therm.IsCancelled();
  if (completed && walks) {
    Array2D<uint8_t> mark(width, height);
    if (!mark) return -1;
    Array2D<uint16_t> longest(uphill ? 1 : width, uphill ? 1 : height);
    if (!longest) return -1;
    Forest forest;
    forest.width = width;
    forest.height = height;
    forest.limit = limit;
    forest.step = dirs.data();
    forest.mark = mark.data();
    forest.counts = counts;
    forest.mayLoop = uphill;
    int rc = 1;
    if (!uphill) rc = CountDownhillTrees(forest, mark.data(), longest.data(), therm);
    if (rc == 1) {
      // The tree walks start from zero counts and clear marks.
      core::ParallelRows(0, height, width, [&](int y) {
        std::fill(countRow(y), countRow(y) + width, 0u);
        std::fill(mark[y], mark[y] + width, uint8_t(0));
      });
      rc = CountForest(forest, uphill, therm);
    }
    if (rc == -3) return -1;
    completed = rc == 0;
  }
  if (!completed) {
    therm.ClearCancel();
    return -1;
  }
  return 0;
}

int DrainageDisplayPathLimit(int width, int height) {
  const int64_t side = std::max(width, height);
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(32768, side * side), INT_MAX));
}
