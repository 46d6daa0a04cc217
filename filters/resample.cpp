// The resampling workers: the simple resample, row by row with the interpolation across each
// source row shared by every output row that reads it, and the quadrilateral resample.
#include "filters/resample.h"
#include "filters/row_turns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array2d.h"
#include "core/cpu_features.h"
#include "core/cubic.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/row_loop.h"
#include "core/therm.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

#if FERROW_X86
#include <immintrin.h>
#endif

namespace {

constexpr const char* kNoMemory = "Unable to allocate surface for resample";

// How SurfMap::Interpolate treats an output column (or row): outside the grid (0), on its last
// sample (the sample itself), or between samples (the mode's interpolation).
enum Reach : int { kOutside = 0, kLast = 1, kBetween = 2 };

struct Axis {
  int reach = kOutside;
  int index = 0;   // the floor of the position
  double t = 0;    // the position less the floor
  int taps[4] = {0, 0, 0, 0};  // the clamped neighbours index - 1 .. index + 2
};

Axis AxisAt(double position, int size) {
  Axis a;
  const double f = std::floor(position);
  if (!(f >= 0.0) || !(f < size)) return a;
  a.index = int(f);
  a.reach = a.index == size - 1 ? kLast : kBetween;
  a.t = position - a.index;
  for (int i = 0; i < 4; ++i) a.taps[i] = std::clamp(a.index - 1 + i, 0, size - 1);
  return a;
}

// EvalCubicBasis in two steps, the same operations in the same order: the four sums of the basis
// rows with the four control points, then the polynomial in t. Across a source row the sums belong
// to a source column (the same for every output column between its samples); down the source rows
// to an output column and a source row (the same for every output row between those rows).
inline void BasisSums(const CubicBasis& b, const float* row, int width, int ix, double r[4]) {
  const double p0 = row[std::max(ix - 1, 0)], p1 = row[ix], p2 = row[std::min(ix + 1, width - 1)],
               p3 = row[std::min(ix + 2, width - 1)];
  for (int k = 0; k < 4; ++k) r[k] = b.m[k][0] * p0 + b.m[k][1] * p1 + b.m[k][2] * p2 + b.m[k][3] * p3;
}

inline double Polynomial(const CubicBasis& b, double t, double r0, double r1, double r2, double r3) {
  return b.scale * (((r0 * t + r1) * t + r2) * t + r3);
}

#if FERROW_X86
// A basis broadcast for four lanes; AVX2 without fused multiply-add, so every lane rounds as the
// scalar code does.
struct Basis4 {
  __m256d m[4][4];
  __m256d scale;
};

__attribute__((target("avx2"), always_inline)) inline Basis4 Broadcast(const CubicBasis& b) {
  Basis4 v;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 4; ++i) v.m[k][i] = _mm256_set1_pd(b.m[k][i]);
  v.scale = _mm256_set1_pd(b.scale);
  return v;
}

__attribute__((target("avx2"), always_inline)) inline void Sums4(const Basis4& b, __m256d p0, __m256d p1, __m256d p2,
                                                               __m256d p3, __m256d r[4]) {
  for (int k = 0; k < 4; ++k) {
    r[k] = _mm256_mul_pd(b.m[k][0], p0);
    r[k] = _mm256_add_pd(r[k], _mm256_mul_pd(b.m[k][1], p1));
    r[k] = _mm256_add_pd(r[k], _mm256_mul_pd(b.m[k][2], p2));
    r[k] = _mm256_add_pd(r[k], _mm256_mul_pd(b.m[k][3], p3));
  }
}

__attribute__((target("avx2"), always_inline)) inline __m256d Polynomial4(const Basis4& b, __m256d t, const __m256d r[4]) {
  __m256d v = _mm256_add_pd(_mm256_mul_pd(r[0], t), r[1]);
  v = _mm256_add_pd(_mm256_mul_pd(v, t), r[2]);
  v = _mm256_add_pd(_mm256_mul_pd(v, t), r[3]);
  return _mm256_mul_pd(b.scale, v);
}

// (r0, r1, r2, r3) of four lanes as four lanes of (r0 .. r3) and back: a 4 x 4 transpose.
__attribute__((target("avx2"), always_inline)) inline void Transpose4(__m256d v[4]) {
  const __m256d t0 = _mm256_unpacklo_pd(v[0], v[1]), t1 = _mm256_unpackhi_pd(v[0], v[1]);
  const __m256d t2 = _mm256_unpacklo_pd(v[2], v[3]), t3 = _mm256_unpackhi_pd(v[2], v[3]);
  v[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  v[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  v[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  v[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The basis sums of source columns 1, 2, ... four at a time while their neighbours need no
// clamping, into sums[4 ix + k]; the first column not done.
__attribute__((target("avx2"))) int BasisSumsAvx2(const CubicBasis& basis, const float* row, int width, double* sums) {
  const Basis4 b = Broadcast(basis);
  int ix = 1;
  for (; ix + 3 + 2 < width; ix += 4) {
    __m256d r[4];
    Sums4(b, _mm256_cvtps_pd(_mm_loadu_ps(row + ix - 1)), _mm256_cvtps_pd(_mm_loadu_ps(row + ix)),
          _mm256_cvtps_pd(_mm_loadu_ps(row + ix + 1)), _mm256_cvtps_pd(_mm_loadu_ps(row + ix + 2)), r);
    Transpose4(r);
    for (int k = 0; k < 4; ++k) _mm256_storeu_pd(sums + 4 * (ix + k), r[k]);
  }
  return ix;
}

// Each output column's polynomial for the columns [j0, j1), four at a time; the first column not
// done.
__attribute__((target("avx2"))) int AcrossPolynomialAvx2(const CubicBasis& basis, const double* sums, const int* ix,
                                                         const double* t, int j0, int j1, double* out) {
  const Basis4 b = Broadcast(basis);
  int j = j0;
  for (; j + 4 <= j1; j += 4) {
    __m256d r[4];
    for (int k = 0; k < 4; ++k) r[k] = _mm256_loadu_pd(sums + 4 * ix[j + k]);
    Transpose4(r);
    _mm256_storeu_pd(out + j, Polynomial4(b, _mm256_loadu_pd(t + j), r));
  }
  return j;
}

// The basis sums down four cached rows for the columns [j0, j1), four at a time, into
// down[k][j]; the first column not done.
__attribute__((target("avx2"))) int DownSumsAvx2(const CubicBasis& basis, const double* const a[4], int j0, int j1,
                                                 double* const down[4]) {
  const Basis4 b = Broadcast(basis);
  int j = j0;
  for (; j + 4 <= j1; j += 4) {
    __m256d r[4];
    Sums4(b, _mm256_loadu_pd(a[0] + j), _mm256_loadu_pd(a[1] + j), _mm256_loadu_pd(a[2] + j), _mm256_loadu_pd(a[3] + j), r);
    for (int k = 0; k < 4; ++k) _mm256_storeu_pd(down[k] + j, r[k]);
  }
  return j;
}

// Each output sample's polynomial in the row's t from those sums, four at a time; the first
// column not done.
__attribute__((target("avx2"))) int DownPolynomialAvx2(const CubicBasis& basis, double t, const double* const down[4], int j0,
                                                       int j1, float* out) {
  const Basis4 b = Broadcast(basis);
  int j = j0;
  // The output is written past the caches (it is not read again soon), from an aligned column on.
  for (; j < j1 && reinterpret_cast<uintptr_t>(out + j) % 16 != 0; ++j) {
    const double r[4] = {down[0][j], down[1][j], down[2][j], down[3][j]};
    out[j] = float(Polynomial(basis, t, r[0], r[1], r[2], r[3]));
  }
  const __m256d tv = _mm256_set1_pd(t);
  for (; j + 4 <= j1; j += 4) {
    const __m256d r[4] = {_mm256_loadu_pd(down[0] + j), _mm256_loadu_pd(down[1] + j), _mm256_loadu_pd(down[2] + j),
                          _mm256_loadu_pd(down[3] + j)};
    _mm_stream_ps(out + j, _mm256_cvtpd_ps(Polynomial4(b, tv, r)));
  }
  // The streamed stores are seen by the other threads before the loop's end says they are done.
  _mm_sfence();
  return j;
}

// DownSumsAvx2 and DownPolynomialAvx2 at once for output rows that share their four source rows:
// the sums of four columns stay in registers while every row's polynomial (at its own t) is taken
// from them. The outputs are streamed when every row is on a 16-byte boundary at j0, else
// stored. The first column not done.
__attribute__((target("avx2"))) int DownRowsAvx2(const CubicBasis& basis, const double* const a[4], int j0, int j1,
                                                 const double* t, int rows, float* const* out) {
  const Basis4 b = Broadcast(basis);
  bool aligned = true;
  for (int q = 0; q < rows; ++q) aligned = aligned && reinterpret_cast<uintptr_t>(out[q] + j0) % 16 == 0;
  int j = j0;
  for (; j + 4 <= j1; j += 4) {
    __m256d r[4];
    Sums4(b, _mm256_loadu_pd(a[0] + j), _mm256_loadu_pd(a[1] + j), _mm256_loadu_pd(a[2] + j), _mm256_loadu_pd(a[3] + j), r);
    for (int q = 0; q < rows; ++q) {
      const __m128 v = _mm256_cvtpd_ps(Polynomial4(b, _mm256_set1_pd(t[q]), r));
      if (aligned) _mm_stream_ps(out[q] + j, v);
      else _mm_storeu_ps(out[q] + j, v);
    }
  }
  _mm_sfence();
  return j;
}

#endif

// The across-row values of up to four source rows, kept while the output rows that read them
// are made (a worker's output rows come in order, so most rows are found here).
struct RowCache {
  int key[4] = {-1, -1, -1, -1};
  std::vector<double> values[4];
  std::vector<double> sums;  // the four basis sums of each column of a source row
  // The basis sums down the four source rows around row downRow, by output column: the same for
  // every output row between those rows.
  int downRow = -1;
  std::vector<double> down[4];
};

class Resampler {
 public:
  Resampler(const SurfMap& source, std::vector<Axis> cols, int mode)
      : src_(source), cols_(std::move(cols)), mode_(mode) {
    switch (mode_) {
      case SurfMap::kCatmullRom: basis_ = &CatmullRomBasis; break;
      case SurfMap::kBSpline: basis_ = &BSplineBasis; break;
      case SurfMap::kBetaSpline: basis_ = &BetaSplineBasis; break;
      default: break;
    }
#if FERROW_X86
    vectors_ = core::HaveAvx2();
#endif
    for (const Axis& c : cols_) {
      if (c.reach != kBetween) others_.push_back(int(ix_.size()));
      ix_.push_back(c.index);
      t_.push_back(c.t);
    }
    // The runs of columns between samples, which the across-row values serve.
    const int n = int(cols_.size());
    for (int j = 0; j < n;) {
      if (cols_[size_t(j)].reach != kBetween) {
        ++j;
        continue;
      }
      int k = j;
      while (k < n && cols_[size_t(k)].reach == kBetween) ++k;
      runs_.push_back({j, k});
      j = k;
    }
  }

  int Width() const { return int(cols_.size()); }

  // Whether output rows at `a` and then `b` share their source rows and their basis sums down
  // them (Group makes them together).
  bool SameGroup(const Axis& a, const Axis& b) const {
    return basis_ && a.reach == kBetween && b.reach == kBetween && a.index == b.index;
  }

  // Output rows out[0 .. n-1] at the source row positions rows[0 .. n-1], which share their source
  // rows (SameGroup): as Row makes each, the basis sums down the source rows taken once for all.
  void Group(const Axis* rows, int n, float* const* out, RowCache& cache) const {
    if (n == 1) return Row(rows[0], out[0], cache);
    const float* nearest = src_.GetRows()[rows[0].index];
    for (int j : others_)
      for (int q = 0; q < n; ++q) out[q][j] = cols_[size_t(j)].reach == kOutside ? 0.0f : nearest[cols_[size_t(j)].index];
    const double* a[4];
    Across(rows[0].taps, 4, cache, a);
    const CubicBasis& b = *basis_;
    double t[8];
    for (int q0 = 0; q0 < n; q0 += 8) {
      const int m = std::min(8, n - q0);
      for (int q = 0; q < m; ++q) t[q] = rows[q0 + q].t;
      for (const auto& [j0, j1] : runs_) {
        int j = j0;
#if FERROW_X86
        if (vectors_) j = DownRowsAvx2(b, a, j0, j1, t, m, out + q0);
#endif
        for (; j < j1; ++j) {
          double r[4];
          for (int k = 0; k < 4; ++k)
            r[k] = b.m[k][0] * a[0][j] + b.m[k][1] * a[1][j] + b.m[k][2] * a[2][j] + b.m[k][3] * a[3][j];
          for (int q = 0; q < m; ++q) out[q0 + q][j] = float(Polynomial(b, t[q], r[0], r[1], r[2], r[3]));
        }
      }
    }
  }

  // Output row `out` at source row position y.
  void Row(const Axis& row, float* out, RowCache& cache) const {
    const int n = Width();
    const float* const* z = src_.GetRows();
    if (row.reach == kOutside) {
      std::fill(out, out + n, 0.0f);
      return;
    }
    const float* nearest = z[row.index];
    if (row.reach == kLast || (mode_ != SurfMap::kBilinear && !basis_)) {
      for (int j = 0; j < n; ++j) {
        const Axis& c = cols_[size_t(j)];
        out[j] = c.reach == kOutside ? 0.0f : nearest[c.index];
      }
      return;
    }
    for (int j : others_) out[j] = cols_[size_t(j)].reach == kOutside ? 0.0f : nearest[cols_[size_t(j)].index];
    const double* a[4];
    if (mode_ == SurfMap::kBilinear) {
      const int rows[2] = {row.index, row.index + 1};
      Across(rows, 2, cache, a);
      const double* b = a[1];
      for (const auto& [j0, j1] : runs_)
        for (int j = j0; j < j1; ++j) out[j] = static_cast<float>(a[0][j] + (b[j] - a[0][j]) * row.t);
      return;
    }
    const CubicBasis& b = *basis_;
    double* down[4];
    for (int k = 0; k < 4; ++k) {
      cache.down[k].resize(size_t(n));
      down[k] = cache.down[k].data();
    }
    if (cache.downRow != row.index) {
      Across(row.taps, 4, cache, a);
      cache.downRow = row.index;
      for (const auto& [j0, j1] : runs_) {
        int j = j0;
#if FERROW_X86
        if (vectors_) j = DownSumsAvx2(*basis_, a, j0, j1, down);
#endif
        for (; j < j1; ++j) {
          double r[4];
          for (int k = 0; k < 4; ++k)
            r[k] = b.m[k][0] * a[0][j] + b.m[k][1] * a[1][j] + b.m[k][2] * a[2][j] + b.m[k][3] * a[3][j];
          for (int k = 0; k < 4; ++k) down[k][j] = r[k];
        }
      }
    }
    for (const auto& [j0, j1] : runs_) {
      int j = j0;
#if FERROW_X86
      if (vectors_) j = DownPolynomialAvx2(*basis_, row.t, down, j0, j1, out);
#endif
      for (; j < j1; ++j) out[j] = float(Polynomial(b, row.t, down[0][j], down[1][j], down[2][j], down[3][j]));
    }
  }

 private:
  // The across-row values of source rows rows[0 .. n-1] into out[]: those cached as they are, the
  // others made in slots that none of the n rows holds.
  void Across(const int* rows, int n, RowCache& cache, const double** out) const {
    bool held[4] = {false, false, false, false};
    auto find = [&](int r) {
      for (int s = 0; s < 4; ++s)
        if (cache.key[s] == r) return s;
      return -1;
    };
    for (int i = 0; i < n; ++i)
      if (const int s = find(rows[i]); s >= 0) held[s] = true;
    for (int i = 0; i < n; ++i) {
      int s = find(rows[i]);
      if (s < 0) {
        s = 0;
        while (held[s]) ++s;
        held[s] = true;
        Make(rows[i], s, cache);
      }
      out[i] = cache.values[s].data();
    }
  }

  void Make(int r, int slot, RowCache& cache) const {
    std::vector<double>& v = cache.values[slot];
    v.resize(cols_.size());
    cache.key[slot] = r;
    const float* row = src_.GetRows()[r];
    if (mode_ == SurfMap::kBilinear) {
      for (const auto& [j0, j1] : runs_)
        for (int j = j0; j < j1; ++j) {
          const int i = ix_[size_t(j)];
          v[size_t(j)] = row[i] + (row[i + 1] - row[i]) * t_[size_t(j)];
        }
      return;
    }
    // The basis sums of every source column once, then each output column's polynomial.
    const CubicBasis& b = *basis_;
    const int w = src_.GetWidth();
    cache.sums.resize(4 * size_t(w));
    double* sums = cache.sums.data();
    int from = 0, upto = 0;  // the scalar sums: columns below upto and from `from` on
#if FERROW_X86
    if (vectors_) {
      upto = 1;
      from = BasisSumsAvx2(*basis_, row, w, sums);
    }
#endif
    for (int ix = 0; ix < w; ++ix)
      if (ix < upto || ix >= from) BasisSums(b, row, w, ix, sums + 4 * ix);
    for (const auto& [j0, j1] : runs_) {
      int j = j0;
#if FERROW_X86
      if (vectors_) j = AcrossPolynomialAvx2(*basis_, sums, ix_.data(), t_.data(), j0, j1, v.data());
#endif
      for (; j < j1; ++j) {
        const double* r = sums + 4 * ix_[size_t(j)];
        v[size_t(j)] = Polynomial(b, t_[size_t(j)], r[0], r[1], r[2], r[3]);
      }
    }
  }

  const SurfMap& src_;
  std::vector<Axis> cols_;
  int mode_;
  const CubicBasis* basis_ = nullptr;
  std::vector<std::pair<int, int>> runs_;
  std::vector<int> others_;  // the columns outside or on the last sample
  std::vector<int> ix_;     // the floor of each output column's position
  std::vector<double> t_;   // and the rest
  bool vectors_ = false;
};

// Runs body(row) over the rows in blocks, with progress and Cancel between them; within a block the
// rows go in runs of 32 to whichever worker is free (filters/row_turns.h).
template <typename Body>
bool RowsInRuns(core::RowLoop* loop, int height, int64_t samplesPerRow, double done, double total, Body&& body) {
  constexpr int kRun = 32;
  const int block = std::max(core::kRowBlock, 16 * kRun * core::RowTeamSize(height, samplesPerRow));
  for (int start = 0; start < height; start += block) {
    if (loop && loop->Cancelled()) return false;
    const int end = std::min(start + block, height);
    filters::RowsInTurns(start, end, kRun, samplesPerRow, body);
    if (loop && !loop->Step(done + end, total)) return false;
  }
  return true;
}

}  // namespace

bool ResampleHeights(const SurfMap& source, double left, double right, double top, double bottom, int width,
                     int height, float** out, core::RowLoop* loop, double total) {
  if (!source.HasStorage()) {
    for (int y = 0; y < height; ++y) std::fill(out[y], out[y] + width, 0.0f);
    return true;
  }
  double oldLeft, oldRight, oldTop, oldBottom;
  source.GetEdges(oldLeft, oldRight, oldTop, oldBottom);
  const int oldWidth = source.GetWidth(), oldHeight = source.GetHeight();
  const double dx = (right - left) / width, dy = (top - bottom) / height;
  const double columnStep = (oldRight - oldLeft) / oldWidth, rowStep = (oldTop - oldBottom) / oldHeight;
  std::vector<Axis> cols(static_cast<size_t>(width));
  double longitude = left;
  for (int j = 0; j < width; ++j) {
    cols[size_t(j)] = AxisAt((longitude - oldLeft) / columnStep, oldWidth);
    longitude += dx;
  }
  int mode;
  double bias, tension;
  source.GetInterpolation(mode, bias, tension);
  const Resampler resampler(source, std::move(cols), mode);
  std::vector<RowCache> caches(static_cast<size_t>(core::RowWorkers()));
  // The output rows in groups that share their source rows (one row each but for the cubic modes
  // when magnifying), made group by group.
  std::vector<Axis> rows(static_cast<size_t>(height));
  std::vector<int> first;  // the first row of each group, then the height
  for (int i = 0; i < height; ++i) {
    const double latitude = bottom + i * dy;
    rows[size_t(i)] = AxisAt((latitude - oldBottom) / rowStep, oldHeight);
    if (i == 0 || !resampler.SameGroup(rows[size_t(i) - 1], rows[size_t(i)])) first.push_back(i);
  }
  first.push_back(height);
  const int groups = int(first.size()) - 1;
  const int64_t rowsPerGroup = std::max<int64_t>(1, height / std::max(groups, 1));
  const int64_t perGroup = int64_t(width) * 8 * rowsPerGroup;
  // A worker makes the across-row values of a run's source rows and of the three beyond it: long
  // runs make fewer twice, short ones share the rows out more evenly.
  const int team = core::RowTeamSize(groups, perGroup);
  const int run = int(std::clamp<int64_t>(groups / (8 * int64_t(team)), 1, std::max<int64_t>(1, 64 / rowsPerGroup)));
  const int block = std::max<int>(int(core::kRowBlock / rowsPerGroup) + 1, 16 * run * team);
  const double bar = total > 0 ? total : height;
  for (int g0 = 0; g0 < groups; g0 += block) {
    if (loop && loop->Cancelled()) return false;
    const int g1 = std::min(g0 + block, groups);
    filters::RowsInTurns(g0, g1, run, perGroup, [&](int g) {
      const int i = first[size_t(g)];
      resampler.Group(rows.data() + i, first[size_t(g) + 1] - i, out + i, caches[size_t(core::RowWorker())]);
    });
    if (loop && !loop->Step(first[size_t(g1)], bar)) return false;
  }
  return true;
}

bool RoomForResample(const SurfMap& surface, int width, int height, std::string& reason) {
  // The undo entry's copy of the surface, then the new storage or, at the same size, the grid the
  // new heights are made in.
  uint64_t bytes = SurfMap::StorageBytes(surface.GetWidth(), surface.GetHeight());
  if (width == surface.GetWidth() && height == surface.GetHeight())
    bytes += uint64_t(width) * uint64_t(height) * sizeof(float);
  else
    bytes += SurfMap::StorageBytes(width, height);
  return platform::CheckMemoryFor(bytes, &reason);
}

namespace {

// Makes the new heights with `fill(rows, total)` (into the new storage, or into a scratch grid at
// the same size, then through the selection weighting; `total` is the rows the bar counts, those
// of both passes), then the range. 0, -1 after a
// cancel or without memory (after the message), -3 for a side outside 1..149999.
template <typename Fill>
int ResampleWith(SurfMap& surface, int width, int height, Fill&& fill) {
  if (width < 1 || height < 1 || width > SurfMap::kMaxSide || height > SurfMap::kMaxSide) return -3;
  GetTherm().ClearCancel();
  core::RowLoop loop(platform::FormatC("Resampling to %d x %d samples", width, height), 5);
  auto noMemory = [&] {
    loop.End();
    platform::AfxMessageBox(kNoMemory);
    return -1;
  };
  if (width != surface.GetWidth() || height != surface.GetHeight() || !surface.HasStorage()) {
    SurfMap fresh;
    if (fresh.SetSize(width, height) != 0) return noMemory();
    if (!fill(fresh.GetRows(), loop, height)) return loop.Finish(false);
    fresh.CopyGeoreference(surface);
    const Selection* old = surface.GetSelection();
    if (Selection* sel = fresh.GetSelection()) sel->SetFlags(false, old && old->IsActive());
    surface.Swap(fresh);
    if (SurfaceOwner* owner = surface.GetOwner()) owner->SurfaceStorageChanged(surface);
  } else {
    Array2D<float> scratch(width, height);
    if (!scratch) return noMemory();
    if (!fill(scratch.rows(), loop, 2 * height)) return loop.Finish(false);
    if (!RowsInRuns(&loop, height, width, height, 2 * height, [&](int y) {
          surface.SetRowSamples(y, 0, width, [&](int x, float) { return scratch[y][x]; });
        }))
      return loop.Finish(false);
  }
  surface.UpdateMinMax(false);
  return loop.Finish(true);
}

}  // namespace

int SurfMap::Resample(double left, double right, double top, double bottom, int width, int height) {
  const int rc = ResampleWith(*this, width, height, [&](float** out, core::RowLoop& loop, int total) {
    return ResampleHeights(*this, left, right, top, bottom, width, height, out, &loop, total);
  });
  if (rc == 0) SetEdges(left, right, top, bottom);
  return rc;
}

int ResampleQuadrilateral(SurfMap& surface, const QuadCorners& q, int width, int height) {
  return ResampleWith(surface, width, height, [&](float** out, core::RowLoop& loop, int total) {
    return RowsInRuns(&loop, height, int64_t(width) * 8, 0, total, [&](int i) {
      const double o = double(height - 1 - i) / height;
      const double leftRow = q.upperLeftRow + (q.lowerLeftRow - q.upperLeftRow) * o;
      const double leftColumn = q.upperLeftColumn + (q.lowerLeftColumn - q.upperLeftColumn) * o;
      const double rightRow = q.upperRightRow + (q.lowerRightRow - q.upperRightRow) * o;
      const double rightColumn = q.upperRightColumn + (q.lowerRightColumn - q.upperRightColumn) * o;
      for (int v = 0; v < width; ++v) {
        const double s = double(v) / width;
        out[i][v] = surface.Interpolate(leftColumn + (rightColumn - leftColumn) * s, leftRow + (rightRow - leftRow) * s);
      }
    });
  });
}
