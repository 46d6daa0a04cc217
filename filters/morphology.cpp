#include "filters/morphology.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/cpu_features.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/value_dialogs.h"
#include "filters/row_turns.h"

#if FERROW_X86
#include <immintrin.h>
#endif

namespace {

// The larger (smaller) of two heights, a height that is not a number never winning: so the
// extreme of a set is the same whatever order it is taken in, and the window pass equals the
// steps one by one.
struct Larger {
  static float Pick(float a, float b) { return (b > a || a != a) ? b : a; }
};
struct Smaller {
  static float Pick(float a, float b) { return (b < a || a != a) ? b : a; }
};

#if FERROW_X86
// The extreme of two lanes: max_ps answers its second operand when either is not a number, so
// where b is one, a is taken instead. Among heights that are all numbers (`kPlain`) max_ps alone.
template <bool kErode, bool kPlain>
__attribute__((target("avx2"), always_inline)) inline __m256 Pick8(__m256 a, __m256 b) {
  const __m256 m = kErode ? _mm256_min_ps(a, b) : _mm256_max_ps(a, b);
  if constexpr (kPlain) return m;
  return _mm256_blendv_ps(m, a, _mm256_cmp_ps(b, b, _CMP_UNORD_Q));
}

// out[i] = Pick(a[i], b[i]) eight at a time.
template <bool kErode, bool kPlain>
__attribute__((target("avx2"))) void PickRowsAvx2(float* out, const float* a, const float* b, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    _mm256_storeu_ps(out + i, Pick8<kErode, kPlain>(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i)));
  for (; i < n; ++i) out[i] = kErode ? Smaller::Pick(a[i], b[i]) : Larger::Pick(a[i], b[i]);
}
#endif

// `plain`: none of the heights is a NaN (then the vector road needs no test for one).
template <typename Op>
void PickRows(float* out, const float* a, const float* b, int n, bool plain = false) {
#if FERROW_X86
  constexpr bool kErode = std::is_same_v<Op, Smaller>;
  if (core::HaveAvx2())
    return plain ? PickRowsAvx2<kErode, true>(out, a, b, n) : PickRowsAvx2<kErode, false>(out, a, b, n);
#endif
  for (int i = 0; i < n; ++i) out[i] = Op::Pick(a[i], b[i]);
}

#if FERROW_X86
__attribute__((target("avx2"))) bool RowHasNaNAvx2(const float* row, int width) {
  __m256 any = _mm256_setzero_ps();
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256 v = _mm256_loadu_ps(row + x);
    any = _mm256_or_ps(any, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
  }
  bool nan = _mm256_movemask_ps(any) != 0;
  for (; x < width; ++x) nan |= row[x] != row[x];
  return nan;
}
#endif

// True when no height of the rows is a NaN.
bool NoNaN(const float* const* rows, int y0, int y1, int width) {
  for (int y = y0; y < y1; ++y) {
#if FERROW_X86
    if (core::HaveAvx2()) {
      if (RowHasNaNAvx2(rows[y], width)) return false;
      continue;
    }
#endif
    for (int x = 0; x < width; ++x)
      if (rows[y][x] != rows[y][x]) return false;
  }
  return true;
}

// One row's window: every sample the extreme of the wrapped window x - r .. x + r (2r + 1 < width).
// In the row extended by r wrapped samples at each end, the window of x is x .. x + 2r, which
// spans at most two blocks of 2r + 1: the extreme of the suffix of the first block and the prefix
// of the next. `e`, `g` and `h` hold width + 2r values.
template <typename Op>
void WindowRow(const float* row, float* out, int width, int r, float* e, float* g, float* h) {
  const int w = 2 * r + 1, n = width + 2 * r;
  std::copy(row + width - r, row + width, e);
  std::copy(row, row + width, e + r);
  std::copy(row, row + r, e + r + width);
  for (int b = 0; b < n; b += w) {
    const int end = std::min(b + w, n);
    g[b] = e[b];
    for (int i = b + 1; i < end; ++i) g[i] = Op::Pick(g[i - 1], e[i]);
    h[end - 1] = e[end - 1];
    for (int i = end - 2; i >= b; --i) h[i] = Op::Pick(h[i + 1], e[i]);
  }
  PickRows<Op>(out, h, g + 2 * r, width);
}

template <typename Op>
float RowExtreme(const float* row, int width) {
  float m = row[0];
  for (int x = 1; x < width; ++x) m = Op::Pick(m, row[x]);
  return m;
}

#if FERROW_X86
__attribute__((target("avx2"))) inline void Transpose8(__m256 r[8]) {
  const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
  const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
  const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
  const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
  const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
  const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
  const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
  r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
  r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
  r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
  r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
  r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
  r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
  r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
  r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// WindowRow for eight rows at once, one row to a lane: the rows are transposed eight columns at a
// time into `t` (width + 2r vectors, wrapped at both ends), scanned as WindowRow scans one row, and
// transposed back. The same comparisons on the same values, so the same heights.
template <bool kErode, bool kPlain>
__attribute__((target("avx2"))) void WindowRows8(const float* const src[8], float* const dst[8], int width, int r,
                                                 __m256* t, __m256* h) {
  const int w = 2 * r + 1, n = width + 2 * r, whole = width / 8 * 8;
  for (int x0 = 0; x0 < whole; x0 += 8) {
    __m256 v[8];
    for (int k = 0; k < 8; ++k) v[k] = _mm256_loadu_ps(src[k] + x0);
    Transpose8(v);
    for (int k = 0; k < 8; ++k) t[r + x0 + k] = v[k];
  }
  for (int x = whole; x < width; ++x) {
    alignas(32) float lane[8];
    for (int k = 0; k < 8; ++k) lane[k] = src[k][x];
    t[r + x] = _mm256_load_ps(lane);
  }
  for (int i = 0; i < r; ++i) {
    t[i] = t[i + width];
    t[r + width + i] = t[r + i];
  }
  // The suffixes into h, then the prefixes in place of the samples.
  for (int b = 0; b < n; b += w) {
    const int end = std::min(b + w, n);
    h[end - 1] = t[end - 1];
    for (int i = end - 2; i >= b; --i) h[i] = Pick8<kErode, kPlain>(h[i + 1], t[i]);
    for (int i = b + 1; i < end; ++i) t[i] = Pick8<kErode, kPlain>(t[i - 1], t[i]);
  }
  for (int x0 = 0; x0 < whole; x0 += 8) {
    __m256 v[8];
    for (int k = 0; k < 8; ++k) v[k] = Pick8<kErode, kPlain>(h[x0 + k], t[x0 + k + 2 * r]);
    Transpose8(v);
    for (int k = 0; k < 8; ++k) _mm256_storeu_ps(dst[k] + x0, v[k]);
  }
  for (int x = whole; x < width; ++x) {
    alignas(32) float lane[8];
    _mm256_store_ps(lane, Pick8<kErode, kPlain>(h[x], t[x + 2 * r]));
    for (int k = 0; k < 8; ++k) dst[k][x] = lane[k];
  }
}
#endif

// The first address of the buffer on a 32-byte boundary (the buffer holds 8 floats to spare).
float* Aligned(std::vector<float>& v) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(v.data());
  return v.data() + ((32 - p % 32) % 32) / sizeof(float);
}

// The scratch of one worker of the window pass.
struct WindowScratch {
  std::vector<float> e, g, h;  // a row extended by its wrap (eight rows' worth for the vector road)
  std::vector<float> suffix;   // the column pass: the suffixes of a tile's rows
  std::vector<float> running;
};

// Rows y0 .. y0 + 7 (those below `height`) of `src` into `dst`.
template <typename Op>
void WindowRowGroup(const float* const* src, float* const* dst, int y0, int height, int width, int r,
                    bool plain, WindowScratch& s) {
  const int rows = std::min(8, height - y0);
  if (2 * r + 1 >= width) {
    for (int k = 0; k < rows; ++k) std::fill(dst[y0 + k], dst[y0 + k] + width, RowExtreme<Op>(src[y0 + k], width));
    return;
  }
#if FERROW_X86
  if (core::HaveAvx2()) {
    const float* in[8];
    float* out[8];
    float* spare = s.e.data();  // the rows beyond the grid write here
    for (int k = 0; k < 8; ++k) {
      in[k] = src[y0 + std::min(k, rows - 1)];
      out[k] = k < rows ? dst[y0 + k] : spare;
    }
    constexpr bool kErode = std::is_same_v<Op, Smaller>;
    __m256* g = reinterpret_cast<__m256*>(Aligned(s.g));
    __m256* h = reinterpret_cast<__m256*>(Aligned(s.h));
    if (plain) WindowRows8<kErode, true>(in, out, width, r, g, h);
    else WindowRows8<kErode, false>(in, out, width, r, g, h);
    return;
  }
#endif
  for (int k = 0; k < rows; ++k)
    WindowRow<Op>(src[y0 + k], dst[y0 + k], width, r, s.e.data(), s.g.data(), s.h.data());
}

// The column pass works in place on tiles: bands of rows by strips of columns. A tile writes the
// rows of its band and reads s rows beyond it on each side, which belong to the neighbouring bands;
// those rows are kept aside before the pass (`kept`: for the start y of every band but the first,
// rows y - s .. y + s - 1), so every tile reads them as they were.
struct ColumnTiles {
  float* const* rows;
  int width, height, band, s;
  const float* kept;
  bool plain;  // no height is a NaN

  // Source row `row` (clamped into the grid) for the tile of band b.
  const float* Row(int b, int row) const {
    row = std::clamp(row, 0, height - 1);
    const int y0 = b * band, y1 = std::min(height, y0 + band);
    if (row < y0) return Kept(b, row - (y0 - s));
    if (row >= y1) return Kept(b + 1, s + row - y1);
    return rows[row];
  }
  const float* Kept(int boundary, int j) const {
    return kept + (size_t(boundary - 1) * 2 * size_t(s) + size_t(j)) * size_t(width);
  }
};

// Output rows y0 .. y1 - 1 of band b, columns c0 .. c0 + n - 1: the extreme of rows y - s .. y + s,
// clamped to the grid. The tile's input is rows y0 - s .. y1 - 1 + s, index i of it being row
// y0 - s + i; the window of output i is inputs i .. i + 2s, which spans at most two blocks of
// 2s + 1 counted from the first input: the suffix of the first block (kept for every output before
// any is written) and the prefix of the next, running 2s inputs ahead of the output it serves. The
// output row y0 + i is input i + s, which no later output reads.
template <typename Op>
void WindowColumnTile(const ColumnTiles& t, int b, int c0, int n, WindowScratch& ws) {
  const int s = t.s, w = 2 * s + 1, y0 = b * t.band, y1 = std::min(t.height, y0 + t.band);
  const int outputs = y1 - y0, inputs = outputs + 2 * s;
  auto in = [&](int i) { return t.Row(b, y0 - s + i) + c0; };
  float* suffix = ws.suffix.data();
  auto suf = [&](int i) { return suffix + size_t(i) * size_t(n); };
  for (int blk = 0; blk < outputs; blk += w) {
    const int end = std::min(blk + w, inputs);
    std::copy(in(end - 1), in(end - 1) + n, suf(end - 1));
    for (int i = end - 2; i >= blk; --i) PickRows<Op>(suf(i), suf(i + 1), in(i), n, t.plain);
  }
  float* run = ws.running.data();
  const int start = 2 * s / w * w;  // the block of the first window's last input
  std::copy(in(start), in(start) + n, run);
  for (int k = start + 1; k <= 2 * s; ++k) PickRows<Op>(run, run, in(k), n, t.plain);
  for (int i = 0; i < outputs; ++i) {
    const int last = i + 2 * s;
    if (i > 0) {
      if (last % w == 0) std::copy(in(last), in(last) + n, run);
      else PickRows<Op>(run, run, in(last), n, t.plain);
    }
    float* out = t.rows[y0 + i] + c0;
    if (i % w == 0) std::copy(run, run + n, out);
    else PickRows<Op>(out, suf(i), run, n, t.plain);
  }
}

// Runs body(i) for i in 0..count-1 in parallel blocks, the bar (when there is a loop) moving from
// `done0` of `total`; false after a cancel.
template <typename Body>
bool Blocks(core::RowLoop* loop, int count, int64_t samplesPerItem, int itemsPerBlock, double done0, double total,
            Body&& body) {
  for (int start = 0; start < count; start += itemsPerBlock) {
    if (loop && loop->Cancelled()) return false;
    const int end = std::min(start + itemsPerBlock, count);
    filters::RowsInTurns(start, end, 1, samplesPerItem, body);
    if (loop && !loop->Step(done0 + double(end) / count, total)) return false;
  }
  return true;
}

template <typename Op>
bool Window(float* const* rows, int width, int height, int columnRadius, int rowRadius, core::RowLoop* loop) {
  if (width < 1 || height < 1) return true;
  const int r = std::clamp(columnRadius, 0, width / 2);
  const int s = std::clamp(rowRadius, 0, height - 1);
  if (r == 0 && s == 0) return true;
  // Bands eight times the radius at least, so the rows kept aside are a quarter of the grid at
  // most; strips narrow enough that a tile's suffixes stay near the cache.
  const int band = int(std::min<int64_t>(height, std::max<int64_t>(128, int64_t(8) * s)));
  const int64_t inputs = int64_t(band) + 2 * s;
  const int strip = int(std::clamp<int64_t>((int64_t(1) << 17) / inputs / 8 * 8, 8, 1024));
  const int bands = (height + band - 1) / band, strips = (width + strip - 1) / strip;
  std::vector<float> kept;
  std::vector<WindowScratch> scratch;
  try {
    if (s > 0) kept.resize(size_t(bands - 1) * 2 * size_t(s) * size_t(width));
    scratch.resize(size_t(core::RowWorkers()));
    for (WindowScratch& ws : scratch) {
      if (r > 0) {
        const size_t n = (size_t(width) + 2 * size_t(r)) * 8;
        ws.e.resize(std::max(n, size_t(width)));
        ws.g.resize(n + 8);
        ws.h.resize(n + 8);
      }
      if (s > 0) {
        ws.suffix.resize(size_t(inputs) * size_t(strip));
        ws.running.resize(size_t(strip));
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int groups = (height + 7) / 8;
  const double total = (r > 0) + (s > 0);
  // Blocks of about 16M samples: the workers are woken a few times for a large grid.
  const int groupsPerBlock = int(std::clamp<int64_t>((int64_t(1) << 21) / width, 16, 1 << 20));
  // Row y is kept for the band boundary b when b band - s <= y < b band + s (rows past the grid
  // are never read: the tiles clamp first).
  auto keep = [&](int y) {
    if (s == 0) return;
    const int b = (y + s) / band;
    if (b < 1 || b >= bands || y >= b * band + s) return;
    std::copy(rows[y], rows[y] + width, kept.data() + (size_t(b - 1) * 2 * size_t(s) + size_t(y - (b * band - s))) * size_t(width));
  };
  // Whether any height is a NaN is found on the way (the row pass keeps NaNs where they were, or
  // where a whole window holds nothing else).
  std::atomic<bool> nan{false};
  if (r > 0 && !Blocks(loop, groups, int64_t(width) * 8, groupsPerBlock, 0.0, total, [&](int g) {
        const int y0 = g * 8, y1 = std::min(y0 + 8, height);
        const bool plain = NoNaN(rows, y0, y1, width);
        if (!plain) nan.store(true, std::memory_order_relaxed);
        WindowRowGroup<Op>(rows, rows, y0, height, width, r, plain, scratch[size_t(core::RowWorker())]);
        for (int y = y0; y < y1; ++y) keep(y);
      }))
    return false;
  if (s == 0) return true;
  if (r == 0)
    core::ParallelRows(0, height, width, [&](int y) {
      if (!NoNaN(rows, y, y + 1, width)) nan.store(true, std::memory_order_relaxed);
      keep(y);
    });
  const ColumnTiles tiles{rows, width, height, band, s, kept.data(), !nan.load()};
  const int count = bands * strips;
  // Blocks of about 16M samples too, four at least for the progress.
  const int tilesPerBlock = int(std::max<int64_t>(count / 4, (int64_t(1) << 24) / (int64_t(band) * strip)));
  return Blocks(loop, count, int64_t(band) * strip, std::max(1, tilesPerBlock), total - 1, total, [&](int k) {
    const int c0 = (k % strips) * strip;
    WindowColumnTile<Op>(tiles, k / strips, c0, std::min(strip, width - c0), scratch[size_t(core::RowWorker())]);
  });
}

// `count` steps of the 3 x 3 neighbourhood one by one, each written through the selection
// weighting: the road while a selection is active. A step that changes nothing ends the steps
// (the next would change nothing either). 0, -1 after a cancel, -2 without memory.
template <typename Op>
int Steps(SurfMap& surface, int count, const char* text) {
  const int width = surface.GetWidth(), height = surface.GetHeight();
  float** rows = surface.GetRows();
  Array2D<float> copy(width, height);
  if (!copy) return -2;
  std::vector<std::vector<float>> columns;
  std::vector<char> changed(static_cast<size_t>(height));
  try {
    columns.assign(size_t(core::RowWorkers()), std::vector<float>(size_t(width)));
  } catch (const std::bad_alloc&) {
    return -2;
  }
  core::RowLoop loop(text, 1);
  bool completed = true;
  for (int step = 0; step < count && completed; ++step) {
    if (loop.Cancelled()) {
      completed = false;
      break;
    }
    Copy2DArray(copy.rows(), rows);
    core::ParallelRows(0, height, int64_t(width) * 4, [&](int y) {
      const float* south = copy[std::max(y - 1, 0)];
      const float* middle = copy[y];
      const float* north = copy[std::min(y + 1, height - 1)];
      float* c = columns[size_t(core::RowWorker())].data();
      PickRows<Op>(c, south, middle, width);
      PickRows<Op>(c, c, north, width);
      surface.SetRowSamples(y, 0, width, [&](int x, float) {
        const int west = x == 0 ? width - 1 : x - 1, east = x == width - 1 ? 0 : x + 1;
        return Op::Pick(Op::Pick(c[west], c[x]), c[east]);
      });
      changed[size_t(y)] = std::memcmp(rows[y], middle, size_t(width) * sizeof(float)) != 0;
    });
    completed = loop.Step(step + 1, count);
    if (std::none_of(changed.begin(), changed.end(), [](char c) { return c != 0; })) break;
  }
  return loop.Finish(completed);
}

template <typename Op>
int Run(SurfMap& surface, int count, const char* text) {
  if (count < 1 || !surface.HasStorage()) return 0;
  const Selection* selection = surface.GetSelection();
  if (selection && selection->IsActive()) return Steps<Op>(surface, count, text);
  core::RowLoop loop(text, 5);
  const bool done = Window<Op>(surface.GetRows(), surface.GetWidth(), surface.GetHeight(), count, count, &loop);
  if (!done && !loop.Cancelled()) return -2;
  return loop.Finish(done);
}

}  // namespace

bool MorphologyWindow(float* const* rows, int width, int height, int columnRadius, int rowRadius, bool erode,
                      core::RowLoop* loop) {
  return erode ? Window<Smaller>(rows, width, height, columnRadius, rowRadius, loop)
               : Window<Larger>(rows, width, height, columnRadius, rowRadius, loop);
}

int SurfMap::Dilate(int count) { return Run<Larger>(*this, count, "Dilating surface"); }

int SurfMap::Erode(int count) { return Run<Smaller>(*this, count, "Eroding surface"); }

// ---- the commands ----------------------------------------------------------------------------

namespace {

core::KeptDialog<SingleValEntryDlg>& KeptCount(bool erode) {
  static core::KeptDialog<SingleValEntryDlg> dilate("Morphological Dilate", "Samples:", 1.0, 449);
  static core::KeptDialog<SingleValEntryDlg> erosion("Morphological Erode", "Samples:", 1.0, 450);
  return erode ? erosion : dilate;
}

void RunMorphology(DocContext& context, bool erode) {
  if (!context.surface) return;
  const auto dlg = KeptCount(erode).Ask();
  if (!dlg) return;
  // Below 1 nothing changes (the undo step is still taken); a count is held inside an int, and
  // beyond the larger side a window covers the whole grid anyway.
  const double value = dlg->value;
  RunSurfaceChange(context, dlg->title, [value, erode](SurfMap& surface) {
    if (!(value >= 1)) return 0;
    const int count = value >= 1e9 ? 1000000000 : int(value);
    return erode ? surface.Erode(count) : surface.Dilate(count);
  });
}

}  // namespace

SingleValEntryDlg MorphologyDialog(bool erode) { return KeptCount(erode).Fill(); }

void RunDilate(DocContext& context) { RunMorphology(context, false); }
void RunErode(DocContext& context) { RunMorphology(context, true); }

void ResetMorphologyValues() {
  KeptCount(false).Values().value = 1;
  KeptCount(true).Values().value = 1;
}

void RegisterMorphologyCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdDilate, RunDilate);
  table.SetOperation(cmd::kCmdErode, RunErode);
}
