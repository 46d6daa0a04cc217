// Priority-flood basin filling, SurfMap::FillBasins and the Filter > Fill commands.
#include "generate/basin_fill.h"

#include <algorithm>
#include <atomic>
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
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "core/video_buffer.h"
#include "platform/read_guard.h"

namespace {

constexpr float kUnfilled = 1e20f;
constexpr double kBands = 8;

// The fill's neighbour order: south-west, south, south-east, east, north-east, north, north-west,
// west (row offset, column offset). Odd entries are the four edge neighbours.
constexpr int kFillRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kFillColumn[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

// Float keys as unsigned integers in the same order (negative floats reversed).
inline uint32_t OrderedBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

inline float FromOrderedBits(uint32_t u) {
  u = (u & 0x80000000u) ? (u & 0x7fffffffu) : ~u;
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// A priority queue on the ordered key bits (a radix heap). Bucket b > 0 holds keys whose highest
// bit differing from `last` is bit b - 1, bucket 0 keys equal to it, and every key is at least
// `last`; finding the smallest key when bucket 0 is empty moves `last` up to the smallest key of
// the first non-empty bucket and spreads that bucket over the lower ones. Keys mostly come in
// rising, as in Dijkstra's order; one below `last` moves `last` down to it and spreads every
// entry again.
class RadixHeap {
 public:
  struct Entry {
    uint32_t key;
    uint32_t index;
  };
  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  void Push(uint32_t key, uint32_t index) {
    if (key < last_) Lower(key);
    buckets_[Bucket(key)].push_back({key, index});
    ++size_;
  }
  // The smallest key; only when not empty.
  uint32_t Top() {
    if (buckets_[0].empty()) {
      int i = 1;
      while (buckets_[i].empty()) ++i;
      uint32_t smallest = buckets_[i][0].key;
      for (const Entry& e : buckets_[i]) smallest = std::min(smallest, e.key);
      last_ = smallest;
      for (const Entry& e : buckets_[i]) buckets_[Bucket(e.key)].push_back(e);
      Release(buckets_[i]);
    }
    return last_;
  }
  Entry Pop() {
    Top();
    const Entry e = buckets_[0].back();
    buckets_[0].pop_back();
    if (buckets_[0].empty()) Release(buckets_[0]);
    --size_;
    return e;
  }

 private:
  int Bucket(uint32_t key) const { return key == last_ ? 0 : 32 - __builtin_clz(key ^ last_); }
  void Lower(uint32_t key) {
    spread_.clear();
    for (std::vector<Entry>& b : buckets_) {
      spread_.insert(spread_.end(), b.begin(), b.end());
      b.clear();
    }
    last_ = key;
    for (const Entry& e : spread_) buckets_[Bucket(e.key)].push_back(e);
    Release(spread_);
  }
  // An emptied bucket gives its memory back once it is large: the heaps of a big flood hold
  // many levels for a while, but seldom in the same buckets for long.
  static void Release(std::vector<Entry>& bucket) {
    if (bucket.capacity() > kKeptEntries) std::vector<Entry>().swap(bucket);
    else bucket.clear();
  }
  static constexpr size_t kKeptEntries = 64;
  std::vector<Entry> buckets_[33];
  std::vector<Entry> spread_;
  uint32_t last_ = UINT32_MAX;
  size_t size_ = 0;
};

// The flood keeps nothing per sample but its water level W, beside the heights Z it reads. A
// sample that can no longer be lowered needs no mark: every level offered anywhere is at least the
// sea level (levels start at the sea, the edge's heights or above, and rise along every step), so
// a level equal to the height (W = Z), the sea's (W = sea > Z) and the edge's can only be offered
// more; a sample without a height (NaN) has the level NaN, which nothing is below.
constexpr float kNoBound = std::numeric_limits<float>::infinity();

// The flood, in tiles so that every core takes part and each works in its own cache. Each tile
// keeps its own heap of levels and floods, in level order, from what reaches it: the edge and the
// sea inside it, and the levels its neighbours offer across its sides. The work goes in rounds,
// each up to a bound a band above the lowest level still waiting anywhere: a round floods, all at
// once, every tile that was offered something or holds levels up to the bound, taking its levels
// up to the bound; the offers across the sides are handed over between rounds. So the flood
// follows the levels upwards much as one flood over the whole grid would, and a lake reached
// first over a high ridge (or a channel winding through many tiles) is seldom flooded from there
// before its own outlet's lower levels arrive.
//
// A level set in a round may still be lowered later, when a cheaper way round reaches the tile;
// only a level equal to the sample's height is final at once (W >= Z), and those samples are
// spread at once, whatever the bound, from a plain queue. When no tile holds or is offered
// anything, no level can be lowered through any neighbour, and every level is the height or one
// offered through a neighbour: the surface is a fixed point of the fill's rule. Levels only ever
// fall, from above the greatest such fixed point below the unfilled start (the float sums and
// comparisons are monotone), so it is that one - the surface the classic sweeps reach - bit for
// bit, whatever the tiles, the bounds and the order.
class TiledFlood {
 public:
  // Levels rise by `band` from one round's bound to the next (+inf: no bound). `z` and `w` are the
  // heights and levels, rows of `width` one after another.
  TiledFlood(const float* z, float* w, int width, int height, float sea, float straight, float diagonal, int tileShift,
             double band)
      : z_(z), w_(w), width_(width), height_(height), sea_(sea), straight_(straight), diagonal_(diagonal),
        shift_(tileShift), side_(1 << tileShift), band_(band) {
    columns_ = (width + side_ - 1) / side_;
    rows_ = (height + side_ - 1) / side_;
    tiles_.resize(size_t(columns_) * size_t(rows_));
    for (int ty = 0; ty < rows_; ++ty)
      for (int tx = 0; tx < columns_; ++tx) {
        Tile& t = tiles_[size_t(ty) * columns_ + tx];
        t.x0 = tx * side_;
        t.y0 = ty * side_;
        t.w = std::min(side_, width - t.x0);
        t.h = std::min(side_, height - t.y0);
      }
  }

  // From the lowest level of the grid: 0, -1 after a cancel, -2 without memory.
  // With a progress loop, the samples reached are reported after every round.
  int Run(float lowest, core::RowLoop* progress) {
    const int64_t total = int64_t(width_) * height_;
    std::vector<Scratch> scratch(static_cast<size_t>(core::RowWorkers()));
    std::vector<int> active(tiles_.size());
    for (size_t i = 0; i < active.size(); ++i) active[i] = int(i);
    bool seed = true;
    uint32_t bound = Raise(OrderedBits(lowest));
    while (!active.empty()) {
      // Tiles differ in work: the team takes them one at a time. A round's work is mostly what
      // its tiles were offered and hold (the first round seeds every tile), so small rounds stay
      // on this thread.
      std::atomic<size_t> next{0};
      const int team = int(std::min(active.size(), scratch.size()));
      int64_t work = 0;
      for (int i : active) work += seed ? int64_t(tiles_[size_t(i)].w) * tiles_[size_t(i)].h
                                        : int64_t(tiles_[size_t(i)].inbox.size() + tiles_[size_t(i)].heap.Size()) * 8;
      core::ParallelRows(0, team, work / team + 1, [&](int) {
        Scratch& s = scratch[size_t(core::RowWorker())];
        try {
          for (size_t i; (i = next.fetch_add(1)) < active.size();)
            TileRun(*this, tiles_[size_t(active[i])], s).Run(seed, bound);
        } catch (const std::bad_alloc&) {
          failed_.store(true);
        }
      });
      if (failed_.load()) return -2;
      seed = false;
      // Hand the offers over; the next bound lies a band above the lowest level still waiting.
      for (int i : active) Deliver(i);
      uint32_t waiting = UINT32_MAX;
      int64_t reached = 0;
      for (const Tile& t : tiles_) {
        waiting = std::min(waiting, std::min(t.top, t.inboxLowest));
        reached += t.reached;
      }
      active.clear();
      if (waiting != UINT32_MAX) {
        bound = Raise(waiting);
        for (size_t i = 0; i < tiles_.size(); ++i)
          if (!tiles_[i].inbox.empty() || tiles_[i].top <= bound) active.push_back(int(i));
      }
      if (progress && !progress->Step(std::min(reached, total), total)) return -1;
    }
    return 0;
  }

 private:
  struct Offer {
    int32_t x, y;  // on the grid
    float level;   // the neighbour's level plus the step
  };
  struct alignas(128) Tile {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    RadixHeap heap;              // levels (ordered bits) of samples in the tile
    uint32_t top = UINT32_MAX;   // the heap's lowest level (ordered bits), UINT32_MAX when empty
    std::vector<Offer> inbox;
    uint32_t inboxLowest = UINT32_MAX;
    std::vector<Offer> outbox[9];  // by neighbour: (dy + 1) * 3 + dx + 1 (4, the tile itself, unused)
    int64_t reached = 0;           // samples given a level, for the progress
  };
  // A worker's queue of settled samples still to spread from, first in first out; samples are
  // numbered in their tile (row << shift | column).
  struct alignas(128) Scratch {
    std::vector<uint32_t> ready;
    size_t head = 0;
  };

  // Emptied offers give their memory back once they are large (a round's offers across a long
  // tile side can run to thousands).
  static void ReleaseOffers(std::vector<Offer>& offers) {
    if (offers.capacity() > 64) std::vector<Offer>().swap(offers);
    else offers.clear();
  }

  // The level a band above `bound` (ordered bits), and at least the next one.
  uint32_t Raise(uint32_t bound) const {
    const double next = double(FromOrderedBits(bound)) + band_;
    const uint32_t raised = next < double(std::numeric_limits<float>::max()) ? OrderedBits(float(next))
                                                                            : OrderedBits(kNoBound);
    return std::max(raised, bound + (bound < UINT32_MAX ? 1u : 0u));
  }

  // Moves what tile i offered its neighbours into their inboxes.
  void Deliver(int i) {
    Tile& from = tiles_[size_t(i)];
    const int tx = i % columns_, ty = i / columns_;
    for (int d = 0; d < 9; ++d) {
      std::vector<Offer>& box = from.outbox[d];
      if (box.empty()) continue;
      Tile& to = tiles_[size_t(ty + d / 3 - 1) * columns_ + (tx + d % 3 - 1)];
      for (const Offer& o : box) to.inboxLowest = std::min(to.inboxLowest, OrderedBits(o.level));
      to.inbox.insert(to.inbox.end(), box.begin(), box.end());
      ReleaseOffers(box);
    }
  }

  // One tile's round on a worker's scratch; it writes only the tile's levels, heap and boxes.
  struct TileRun {
    const TiledFlood& f;
    Tile& t;
    Scratch& s;
    const float* const zb;  // the tile's first height and level
    float* const wb;
    const int64_t w;
    const int shift;
    const uint32_t side, mask;
    int64_t reached = 0;

    TileRun(const TiledFlood& flood, Tile& tile, Scratch& scratch)
        : f(flood), t(tile), s(scratch), zb(flood.z_ + int64_t(tile.y0) * flood.width_ + tile.x0),
          wb(flood.w_ + int64_t(tile.y0) * flood.width_ + tile.x0), w(flood.width_), shift(flood.shift_),
          side(uint32_t(flood.side_)), mask(uint32_t(flood.side_) - 1) {}

    int64_t Offset(uint32_t l) const { return int64_t(l >> shift) * w + (l & mask); }
    uint32_t Local(int lx, int ly) const { return (uint32_t(ly) << shift) | uint32_t(lx); }

    // Offers the sample at offset o (local number l) the level b through a neighbour.
    [[gnu::always_inline]] inline void Relax(float b, int64_t o, uint32_t l) {
      const float zn = zb[o];
      const float candidate = b <= zn ? zn : b;
      const float before = wb[o];
      if (!(candidate < before)) return;
      if (before == kUnfilled) ++reached;
      wb[o] = candidate;
      if (candidate == zn) s.ready.push_back(l);
      else t.heap.Push(OrderedBits(candidate), l);
    }

    // Offers the sample (lx, ly) of the tile's frame the level b: inside the tile at once, else
    // to the neighbour that holds it.
    void Offer(float b, int lx, int ly) {
      if (lx >= 0 && ly >= 0 && lx < t.w && ly < t.h) {
        Relax(b, int64_t(ly) * w + lx, Local(lx, ly));
        return;
      }
      const int gx = t.x0 + lx, gy = t.y0 + ly;
      if (gx <= 0 || gy <= 0 || gx >= f.width_ - 1 || gy >= f.height_ - 1) return;  // the edge keeps its heights
      const int dx = lx < 0 ? -1 : (lx >= t.w ? 1 : 0), dy = ly < 0 ? -1 : (ly >= t.h ? 1 : 0);
      t.outbox[(dy + 1) * 3 + dx + 1].push_back({gx, gy, b});
    }

    // Where the flood starts: the edge offers its levels to the samples inside, and the sea
    // inside, at the sea level from the outset, spreads like any settled sample.
    void Seed() {
      for (int ly = 0; ly < t.h; ++ly)
        for (int lx = 0; lx < t.w; ++lx) {
          const int gx = t.x0 + lx, gy = t.y0 + ly;
          const int64_t o = int64_t(ly) * w + lx;
          if (gx == 0 || gy == 0 || gx == f.width_ - 1 || gy == f.height_ - 1) {
            ++reached;
            if (std::isnan(wb[o])) continue;  // NaN levels cannot lower anything
            for (int k = 0; k < 8; ++k)
              Offer(wb[o] + (k & 1 ? f.straight_ : f.diagonal_), lx + kFillColumn[k], ly + kFillRow[k]);
          } else if (f.sea_ > zb[o] && wb[o] != kUnfilled) {
            ++reached;
            s.ready.push_back(Local(lx, ly));
          }
        }
    }

    void Run(bool seed, uint32_t bound) {
      s.ready.clear();
      s.head = 0;
      if (seed) Seed();
      for (const TiledFlood::Offer& o : t.inbox) {
        const int lx = o.x - t.x0, ly = o.y - t.y0;
        Relax(o.level, int64_t(ly) * w + lx, Local(lx, ly));
      }
      ReleaseOffers(t.inbox);
      t.inboxLowest = UINT32_MAX;
      // Every sample spread from lies inside the grid (the edge is settled from the outset), so
      // its eight neighbours are on the grid; inside the tile's border they are in the tile too.
      const float straight = f.straight_, diagonal = f.diagonal_;
      for (;;) {
        uint32_t l;
        if (s.head < s.ready.size()) {
          l = s.ready[s.head++];
          if (s.head == s.ready.size()) {
            s.ready.clear();
            s.head = 0;
          }
        } else if (!t.heap.Empty() && t.heap.Top() <= bound) {
          const RadixHeap::Entry e = t.heap.Pop();
          l = e.index;
          if (OrderedBits(wb[Offset(l)]) != e.key) continue;  // lowered since
        } else {
          break;
        }
        const int64_t o = Offset(l);
        const float wc = wb[o];
        const float edge = wc + straight, corner = wc + diagonal;
        const int lx = int(l & mask), ly = int(l >> shift);
        if (lx > 0 && ly > 0 && lx + 1 < t.w && ly + 1 < t.h) {
          Relax(edge, o - w, l - side);
          Relax(edge, o + w, l + side);
          Relax(edge, o - 1, l - 1);
          Relax(edge, o + 1, l + 1);
          Relax(corner, o - w - 1, l - side - 1);
          Relax(corner, o - w + 1, l - side + 1);
          Relax(corner, o + w - 1, l + side - 1);
          Relax(corner, o + w + 1, l + side + 1);
        } else {
          for (int k = 0; k < 8; ++k) Offer(k & 1 ? edge : corner, lx + kFillColumn[k], ly + kFillRow[k]);
        }
      }
      t.top = t.heap.Empty() ? UINT32_MAX : t.heap.Top();
      t.reached += reached;
    }
  };

  const float* z_;
  float* w_;
  int width_, height_;
  float sea_;
  float straight_, diagonal_;
  int shift_, side_;
  double band_;
  int columns_ = 0, rows_ = 0;
  std::vector<Tile> tiles_;
  std::atomic<bool> failed_{false};
};

}  // namespace

float BasinFillDiagonalEpsilon(float slope) { return float(double(slope) * std::sqrt(2.0)); }

int BasinFillTileShift(int width, int height) {
  // Tiles of 256 x 256 (a cell pair each: half a megabyte, in a core's own cache), smaller while
  // there would be fewer than four per worker.
  const int64_t wanted = int64_t(4) * core::RowWorkers();
  int shift = 8;
  while (shift > 5) {
    const int64_t side = int64_t(1) << shift;
    if (((width + side - 1) / side) * ((height + side - 1) / side) >= wanted) break;
    --shift;
  }
  return shift;
}

namespace {

// True when the rows follow each other in one block, `width` apart.
bool OneBlock(const float* const* rows, int width, int height) {
  for (int y = 1; y < height; ++y)
    if (rows[y] != rows[0] + int64_t(y) * width) return false;
  return true;
}

}  // namespace

int FillDepressionsInTiles(const float* const* z, float sea, float** w, int width, int height, float slope,
                           int tileShift, bool progress) {
  if (!z || !w || width < 1 || height < 1 || tileShift < 1 || tileShift > 15) return -2;
  if (!OneBlock(z, width, height) || !OneBlock(w, width, height) || z[0] == w[0]) return -2;
  if (!(slope >= 0.0f)) slope = 0.0f;  // levels must rise along every step
  const float diagonal = BasinFillDiagonalEpsilon(slope);

  std::vector<float> rowLowest, rowHighest;
  try {
    rowLowest.resize(size_t(height));
    rowHighest.resize(size_t(height));
  } catch (const std::bad_alloc&) {
    return -2;
  }

  // The edge keeps its heights, everything inside starts unfilled; samples below the sea start
  // at the sea, samples without a height without a level. The edge and the sea are where the
  // flood starts.
  core::ParallelRows(0, height, width, [&](int y) {
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    const bool edgeRow = y == 0 || y == height - 1;
    const float* zr = z[y];
    float* wr = w[y];
    for (int x = 0; x < width; ++x) {
      const bool edge = edgeRow || x == 0 || x == width - 1;
      float v = edge ? zr[x] : kUnfilled;
      if (sea > zr[x]) v = sea;
      lowest = std::min({lowest, zr[x], v});
      if (zr[x] < kUnfilled) highest = std::max(highest, zr[x]);
      wr[x] = !edge && std::isnan(zr[x]) ? zr[x] : v;
    }
    rowLowest[size_t(y)] = lowest;
    rowHighest[size_t(y)] = highest;
  });
  const float lowest = *std::min_element(rowLowest.begin(), rowLowest.end());
  const float highest = *std::max_element(rowHighest.begin(), rowHighest.end());
  // The band is a kBands-th of the heights' range: few rounds, and few lakes flooded from the
  // wrong side first.
  double band = (double(highest) - double(lowest)) / kBands;
  if (!(band > 0.0) || !std::isfinite(band)) band = std::numeric_limits<double>::infinity();

  core::RowLoop loop("Filling Basins", 1, progress);
  int rc;
  try {
    rc = TiledFlood(z[0], w[0], width, height, sea, slope, diagonal, tileShift, band).Run(lowest, progress ? &loop : nullptr);
  } catch (const std::bad_alloc&) {
    rc = -2;
  }
  loop.End();
  if (rc != 0) return rc;

  // The levels out. Samples below the sea keep their own heights, and so do samples the water
  // never reached (walled in by samples without a height, which stay without one).
  core::ParallelRows(0, height, width, [&](int y) {
    const float* zr = z[y];
    float* wr = w[y];
    for (int x = 0; x < width; ++x) {
      const float level = wr[x];
      wr[x] = (zr[x] < sea || std::isnan(zr[x]) || level == kUnfilled) ? zr[x] : level;
    }
  });
  return 0;
}

int FillDepressions(const float* const* z, float sea, float** w, int width, int height, float slope, bool progress) {
  return FillDepressionsInTiles(z, sea, w, width, height, slope, BasinFillTileShift(width, height), progress);
}

float BasinFillSlope(const SurfMap& surface, float slope) {
  if (slope >= 0.0f) return slope;
  float lo, hi;
  surface.GetMinMax(lo, hi);
  slope = (hi - lo) / float(10 * (int64_t(surface.GetWidth()) + surface.GetHeight()));
  return slope >= 0.0f ? slope : 0.0f;  // a NaN range
}

bool FillBasinsFrom(SurfMap& surface, const float* const* heights, int mode, float slope) {
  const int width = surface.GetWidth(), height = surface.GetHeight();
  float** rows = surface.GetRows();
  if (!rows || width < 1 || height < 1) return false;
  slope = BasinFillSlope(surface, slope);
  SurfaceOwner* owner = surface.GetOwner();
  const float sea = owner ? static_cast<float>(owner->GetSeaLevel()) : 0.0f;

  // The levels grow in the surface's own heights; `heights` keeps the heights they rise from.
  ThermInterface& therm = GetTherm();
  const int rc = FillDepressions(heights, sea, rows, width, height, slope, true);
  const bool cancelled = rc != 0 || therm.IsCancelled();
  therm.ClearCancel();
  if (cancelled) return false;

  const Selection* mask = surface.GetSelection();
  const bool weighted = mask && mask->IsActive();
  const float tiny = 1e-10f;
  core::ParallelRows(0, height, width, [&](int y) {
    float* h = rows[y];
    const float* z = heights[y];
    const uint8_t* m = weighted ? mask->GetRows()[y] : nullptr;
    for (int x = 0; x < width; ++x) {
      const float v = mode == 1 ? z[x] - h[x] + tiny : h[x];
      h[x] = m ? Selection::Weighted(z[x], v, m[x]) : v;
    }
  });
  return true;
}

bool SurfMap::FillBasins(int mode, float slope) {
  if (!rows_ || width_ < 1 || height_ < 1) return false;
  // The heights are kept aside while the levels grow in the surface's own rows; after a cancel
  // or a failure they are put back.
  Array2D<float> heights(width_, height_);
  if (!heights) return false;
  core::ParallelRows(0, height_, width_, [&](int y) { std::memcpy(heights[y], rows_[y], size_t(width_) * sizeof(float)); });
  if (FillBasinsFrom(*this, heights.rows(), mode, slope)) return true;
  core::ParallelRows(0, height_, width_, [&](int y) { std::memcpy(rows_[y], heights[y], size_t(width_) * sizeof(float)); });
  return false;
}

// ---- commands ---------------------------------------------------------------------------------

namespace {

struct FillCommand {
  int mode;
  core::KeptDialog<SingleValEntryDlg> slope;
};

FillCommand& FillBasinsCommand() {
  static FillCommand c{0, core::KeptDialog<SingleValEntryDlg>("Fill Basins", "Slope (m, < 0 use default):", -1.0, 423)};
  return c;
}
FillCommand& BasinDeltasCommand() {
  static FillCommand c{
      1, core::KeptDialog<SingleValEntryDlg>("Find Basin Deltas", "Slope (m, < 0 use default):", -1.0, 424)};
  return c;
}

void RunFill(DocContext& context, FillCommand& command) {
  if (!context.surface) return;
  const auto dlg = command.slope.Ask();
  if (!dlg) return;
  const float slope = static_cast<float>(dlg->value);
  const int mode = command.mode;
  // The heights before the fill are the undo snapshot's: the flood reads them there and grows
  // its levels in the surface's own rows (a cancel puts the snapshot back), so no other copy of
  // the surface is made. The texture is shaded again from the filled heights once the fill is
  // done (and comes back from the snapshot after a cancel): while the flood runs, its memory is
  // the flood's. Without a view nothing would shade it again, and it stays.
  const bool shadedAgain = context.view != nullptr;
  RunSurfaceChangeFrom(context, dlg->title, [slope, mode, shadedAgain](SurfMap& s, const SurfMap& before) {
    VideoBuffer* texture = s.GetTexture();
    const bool freeTexture = shadedAgain && texture && !texture->IsEmpty();
    const int width = freeTexture ? texture->GetWidth() : 0, height = freeTexture ? texture->GetHeight() : 0;
    if (freeTexture) texture->Free();
    const bool filled = FillBasinsFrom(s, before.GetRows(), mode, slope);
    // The flood's heaps and offers were many small pieces on every thread: their memory goes
    // back before the texture's comes again.
    platform::ReturnFreedMemory();
    if (freeTexture && texture->Create(width, height) != 0) throw std::bad_alloc();
    return filled ? 0 : -1;
  });
}

}  // namespace

void RunFillBasins(DocContext& context) { RunFill(context, FillBasinsCommand()); }
void RunFindBasinDeltas(DocContext& context) { RunFill(context, BasinDeltasCommand()); }

void RegisterHydrologyCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdFillBasins, RunFillBasins);
  table.SetOperation(cmd::kCmdComputeBasinDeltas, RunFindBasinDeltas);
}
