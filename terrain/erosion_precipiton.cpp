// Precipiton erosion: the walks of the drops, the passes with their blend and noise, the command.
#include "terrain/erosion_precipiton.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/crt_random.h"

// ---- the dialog -------------------------------------------------------------------------------

platform::DialogTemplate ErosionPrecipitonDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Erosion (Precipiton) Setup");
}

void ErosionPrecipitonDlg::Fields(platform::FieldList& f) {
  PrecipitonValues& v = values;
  f.Group(kBasics, "Basics")
      .Edit(kDelta, "Delta:", v.delta, 0.0001f, 0.4999f)
      .Edit(kMaxLength, "Max Length:", v.maxLength)
      .Combo(kConnectivity, "Connectivity:", {"4 way", "8 way"}, v.connectivity)
      .Combo(kWrap, "Wrap:", {"None", "X Only", "Y Only", "Both X and Y"}, v.wrap)
      .Combo(kSea, "Sea:", {"Ignore", "Stop", "Harder"}, v.sea)
      .Edit(kHardness, "Hardness:", v.hardness, 0.0001f, 100.0f)
      .Group(kMultiPass, "Multi-Pass")
      .Edit(kPasses, "Passes:", v.passes, 1, 1000000)
      .Combo(kBlend, "Blend:", {"None", "Blend"}, v.blend)
      .Edit(kBlendAmount, "Amount %:", v.blendAmount)
      .Combo(kNoise, "Noise:", {"None", "Overall", "Per Sample"}, v.noise)
      .Edit(kNoiseAmount, "Amount %:", v.noiseAmount);
}

void ErosionPrecipitonDlg::OnInitDialog(platform::DialogState& state) {
  // The sea rules are not built: their values travel with the others but cannot be changed.
  for (int id : {kSea, kHardness}) state.Enable(id, false);
}

// ---- one pass ---------------------------------------------------------------------------------

namespace {

// The neighbours of the erosion step: the four edge neighbours first (all that "4 way" looks at),
// then the diagonals.
constexpr int kColumn[8] = {0, -1, +1, 0, -1, +1, -1, +1};
constexpr int kRow[8] = {-1, 0, 0, +1, -1, -1, +1, +1};
constexpr float kDiagonalWeight = 0.70710677f;  // 1 / sqrt(2) in single precision

// A start row or column: one draw below 32768, which keeps the result of every grid up to that
// size. Larger sides take 30 bits of two draws (the first the high bits), and a value from the
// incomplete top block of the 2^30 is drawn again, so that every row and column can start a drop
// and none is favoured.
inline int DrawIndex(platform::CrtRandom& random, int size) {
  if (size <= 32768) return random.Next() % size;
  const uint32_t span = uint32_t(1) << 30;
  const uint32_t limit = span - span % uint32_t(size);
  for (;;) {
    const uint32_t high = uint32_t(random.Next());
    const uint32_t v = (high << 15) | uint32_t(random.Next());
    if (v < limit) return int(v % uint32_t(size));
  }
}

// The neighbour of the largest weighted drop below `here` (only drops above 0; on equal drops the
// first in the table's order), through fixed offsets: -1 when there is none. Every neighbour is
// read before the comparisons, which then run in the table's order.
template <bool kEight>
inline int Steepest(const float* p, int64_t stride, float here, float& best) {
  float d[8];
  d[0] = here - p[-stride];
  d[1] = here - p[-1];
  d[2] = here - p[1];
  d[3] = here - p[stride];
  if constexpr (kEight) {
    d[4] = (here - p[-stride - 1]) * kDiagonalWeight;
    d[5] = (here - p[-stride + 1]) * kDiagonalWeight;
    d[6] = (here - p[stride - 1]) * kDiagonalWeight;
    d[7] = (here - p[stride + 1]) * kDiagonalWeight;
  }
  best = 0.0f;
  int k = -1;
  for (int n = 0; n < (kEight ? 8 : 4); ++n)
    if (d[n] > best) {
      best = d[n];
      k = n;
    }
  return k;
}

struct Walk {
  float* h;           // row 0 first, rows of `w` samples
  int w, height;
  int64_t maxMoves;   // max length - 1
  float delta, half, sea;
};

// The drops of one pass for one wrap mode (bit 0: columns wrap, bit 1: rows wrap) and
// connectivity. A drop inside the grid's inner samples, where no neighbour wraps, looks at its
// neighbours through fixed offsets; only on the rows and columns of a wrapping edge are the
// neighbours' places worked out. False when the cancel stopped the release.
template <int kWrap, bool kEight>
bool ReleaseDrops(const Walk& g, int64_t drops, platform::CrtRandom& random, ThermInterface& therm, bool show) {
  constexpr bool wrapColumns = (kWrap & 1) != 0, wrapRows = (kWrap & 2) != 0;
  constexpr int neighbours = kEight ? 8 : 4;
  const int w = g.w, height = g.height;
  const int64_t stride = w;
  const int64_t offset[8] = {-stride, -1, 1, stride, -stride - 1, -stride + 1, stride - 1, stride + 1};
  const unsigned innerColumns = unsigned(w - 2), innerRows = unsigned(height - 2);
  auto inner = [&](int r, int c) { return unsigned(r - 1) < innerRows && unsigned(c - 1) < innerColumns; };
  auto inArea = [&](int r, int c) {
    return (wrapRows || unsigned(r - 1) < innerRows) && (wrapColumns || unsigned(c - 1) < innerColumns);
  };

  using Clock = std::chrono::steady_clock;
  auto lastPump = Clock::now();
  const auto pumpEvery = std::chrono::milliseconds(20);

  for (int64_t i = 0; i < drops; ++i) {
    if (therm.IsCancelled()) return false;
    const int startRow = DrawIndex(random, height);
    int r = startRow;
    int c = DrawIndex(random, w);
    if (inArea(r, c)) {
      float* p = g.h + int64_t(r) * stride + c;
      for (int64_t moves = 0; moves < g.maxMoves; ++moves) {
        const float here = *p;
        float best = 0.0f;
        int k = -1;
        float* next = nullptr;
        if (inner(r, c)) {
          k = Steepest<kEight>(p, stride, here, best);
          if (k >= 0) {
            next = p + offset[k];
            r += kRow[k];
            c += kColumn[k];
          }
        } else {
          int nr = 0, nc = 0;
          for (int n = 0; n < neighbours; ++n) {
            int rr = r + kRow[n], cc = c + kColumn[n];
            if (wrapRows) rr = (rr + height) % height;
            if (wrapColumns) cc = (cc + w) % w;
            const float there = g.h[int64_t(rr) * stride + cc];
            const float d = n < 4 ? here - there : (here - there) * kDiagonalWeight;
            if (d > best) {
              best = d;
              k = n;
              nr = rr;
              nc = cc;
            }
          }
          if (k >= 0) {
            next = g.h + int64_t(nr) * stride + nc;
            r = nr;
            c = nc;
          }
        }
        if (!next) {
          *p = here + g.delta;  // a pit or a flat: the drop rests here
          break;
        }
        const float moved = best * (here < g.sea ? g.delta : g.half);
        *p = here - moved;
        *next += moved;
        p = next;
        if (!inArea(r, c)) break;
      }
    }
    if ((i & 15) == 0) {
      // The bar follows every 16th drop; events are pumped as often, but not more than fifty times a
      // second, since a pump costs as much as many drops.
      const auto now = Clock::now();
      if (now - lastPump >= pumpEvery) {
        therm.Pump();
        lastPump = now;
      }
      if (show) therm.Update(double(i), double(drops));
    }
  }
  return true;
}

using DropRelease = bool (*)(const Walk&, int64_t, platform::CrtRandom&, ThermInterface&, bool);

template <int kWrap>
DropRelease ReleaseFor(bool fourWay) {
  return fourWay ? &ReleaseDrops<kWrap, false> : &ReleaseDrops<kWrap, true>;
}

// The samples the walks of the wrap mode never reach take their inner neighbours' heights.
void FillUnreachedEdges(float** rows, int w, int height, int wrap) {
  auto columns = [&](int y) {
    rows[y][0] = rows[y][1];
    rows[y][w - 1] = rows[y][w - 2];
  };
  auto rowsFrom = [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      rows[0][x] = rows[1][x];
      rows[height - 1][x] = rows[height - 2][x];
    }
  };
  switch (wrap) {
    case 0:
      for (int y = 1; y < height - 1; ++y) columns(y);
      rowsFrom(1, w - 1);
      rows[0][0] = rows[1][1];
      rows[0][w - 1] = rows[1][w - 2];
      rows[height - 1][0] = rows[height - 2][1];
      rows[height - 1][w - 1] = rows[height - 2][w - 2];
      break;
    case 1: rowsFrom(0, w); break;
    case 2:
      for (int y = 0; y < height; ++y) columns(y);
      break;
    default: break;
  }
}

}  // namespace

int PrecipitonErode(SurfMap& surface, float delta, int maxLength, bool fourWay, int wrap) {
  const int w = surface.GetWidth(), height = surface.GetHeight();
  float** rows = surface.GetRows();
  if (!rows || w < 3 || height < 3) return 0;
  float lo = 0, hi = 0;
  surface.GetMinMax(lo, hi);
  if (!(std::fabs(double(hi - lo)) >= 1e-10)) return 0;
  const double limit = 0.001 * double(hi - lo);
  if (delta > limit) delta = static_cast<float>(limit);
  SurfaceOwner* owner = surface.GetOwner();
  Walk g{rows[0], w, height, 0, delta, delta * 0.5f, owner ? static_cast<float>(owner->GetSeaLevel()) : 0.0f};

  ProgressScope progress("Eroding surface", 3);
  if (maxLength < 1) maxLength = w + height;
  g.maxMoves = int64_t(maxLength) - 1;
  const int64_t drops = int64_t(w - 1) * (height - 1);
  wrap = std::clamp(wrap, 0, 3);
  const DropRelease release = wrap == 0   ? ReleaseFor<0>(fourWay)
                              : wrap == 1 ? ReleaseFor<1>(fourWay)
                              : wrap == 2 ? ReleaseFor<2>(fourWay)
                                          : ReleaseFor<3>(fourWay);
  // The drops draw from a copy of the process-wide generator, which takes the state back after.
  platform::CrtRandom random = platform::CrtRandomState();
  ThermInterface& therm = progress.Therm();
  const bool completed = release(g, drops, random, therm, progress.Shown());
  platform::SetCrtRandomState(random);
  FillUnreachedEdges(rows, w, height, wrap);
  return completed ? 0 : -1;
}

// ---- the passes -------------------------------------------------------------------------------

namespace {

constexpr float kNoiseScale = 6.1038882e-05f;  // 1 / 16383 in single precision

// One draw per sample, row by row, from the process-wide generator: each row's generator is the
// sequence moved on to the row's first draw, so the rows run in parallel and draw the serial
// sequence. The offset lies in -16384 .. 16383, centred on zero, so noise raises as much as it
// lowers.
template <typename AddNoise>
void NoiseRows(SurfMap& s, AddNoise&& add) {
  const int w = s.GetWidth(), height = s.GetHeight();
  const platform::CrtRandom start = platform::CrtRandomState();
  core::ParallelRows(0, height, w, [&](int y) {
    platform::CrtRandom random = start;
    random.Discard(uint64_t(y) * uint64_t(w));
    std::vector<float> offsets(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) offsets[size_t(x)] = float(random.Next() - 16384);
    s.SetRowSamples(y, 0, w, [&](int x, float h) { return add(h, offsets[size_t(x)]); });
  });
  platform::CrtRandom end = start;
  end.Discard(uint64_t(w) * uint64_t(height));
  platform::SetCrtRandomState(end);
}

}  // namespace

int SurfMap::ErodePrecipiton(const PrecipitonValues& v) {
  if (!rows_) return -2;
  // The heights before each pass, which its blend starts from.
  Array2D<float> before(width_, height_);
  if (!before) return -2;
  ThermInterface& therm = GetTherm();
  const bool blend = v.blend == 1;
  const float kept = v.blendAmount / 100.0f;
  const float noise = v.noiseAmount / 100.0f;
  for (int pass = 0; pass < v.passes; ++pass) {
    if (therm.IsCancelled()) return -1;
    core::ParallelRows(0, height_, width_, [&](int y) {
      std::memcpy(before[y], rows_[y], sizeof(float) * size_t(width_));
    });
    float lo = minimum_, hi = maximum_;
    if (PrecipitonErode(*this, v.delta, v.maxLength, v.connectivity == 0, v.wrap) != 0 || therm.IsCancelled())
      return -1;
    // The pass through the selection, weighted from the heights before it: the pass's heights go
    // to the copy and the copy's back to the surface, then each sample is stored as the weighting
    // stores a new value over the old one.
    core::ParallelRows(0, height_, width_, [&](int y) {
      std::swap_ranges(rows_[y], rows_[y] + width_, before[y]);
      const float* eroded = before[y];
      SetRowSamples(y, 0, width_, [&](int x, float b) { return blend ? b + (eroded[x] - b) * kept : eroded[x]; });
    });
    if (v.noise == 1) {
      const float amplitude = (hi - lo) * noise * kNoiseScale;
      NoiseRows(*this, [amplitude](float h, float o) { return h + o * amplitude; });
    } else if (v.noise == 2) {
      NoiseRows(*this, [noise](float h, float o) { return h + o * h * noise * kNoiseScale; });
    }
    UpdateMinMax(false);
    if (pass + 1 < v.passes) {
      if (RecomputeTexture(true) < 0 || therm.IsCancelled()) return -1;
      RedrawRect(-1, -1, -1, -1);
    }
  }
  return 0;
}

// ---- the command ------------------------------------------------------------------------------

namespace {

core::KeptDialog<ErosionPrecipitonDlg>& KeptPrecipiton() {
  static core::KeptDialog<ErosionPrecipitonDlg> kept;
  return kept;
}

}  // namespace

void RunPrecipitonErosion(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptPrecipiton().Ask();
  if (!dlg) return;
  const PrecipitonValues v = dlg->values;
  RunSurfaceChange(context, "Erosion Precipiton", [v](SurfMap& s) { return s.ErodePrecipiton(v); });
}

void RegisterPrecipitonCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdPrecipitonErosion, RunPrecipitonErosion);
}
