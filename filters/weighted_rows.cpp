/*
 * Sums weighted taps for a whole row of outputs, in a float form that divides and a wide form that
 * adds in double and scales. The two public functions pick the widest vector routine that both the
 * processor and the gPath setting permit. That routine works from the row's start in shrinking
 * blocks and returns how many outputs it finished; the portable loop then takes over at that
 * index, or does the whole row when no vector routine ran. On each road an output's products are
 * formed in float and added in tap order, which keeps the results equal.
 */
#include "filters/weighted_rows.h"

#include <atomic>

#include "core/cpu_features.h"

namespace filters {
namespace {

// Shared by all threads. Relaxed order is enough because the value guards no other data: a thread
// that sees a change late only takes another road to the same sums.
std::atomic<RowPath> gPath{RowPath::kBest};

// kBest permits both vector roads, kAvx2 only its own and kPortable neither. This can narrow the
// choice, while the processor checks stay with the callers.
bool Allows(RowPath needed) {
  const RowPath p = gPath.load(std::memory_order_relaxed);
  return p == RowPath::kBest || (p == RowPath::kAvx2 && needed == RowPath::kAvx2);
}

// The portable loops work on eight outputs at a time, which the compiler may keep in vector
// registers; every output still adds its own taps one after another.
void SumPortable(const float* const* taps, const float* weights, int count, float divisor, int x, int n, float* out) {
  // A row of 21 from x = 0 takes blocks at 0 and 8 and leaves 16 to 20 to the single loop. After
  // the AVX2 routine fewer than eight outputs remain, so only the single loop runs; after AVX-512
  // neither does.
  for (; x + 8 <= n; x += 8) {
    float acc[8] = {};
    for (int i = 0; i < count; ++i) {
      const float w = weights[i];
      const float* s = taps[i] + x;
      for (int l = 0; l < 8; ++l) acc[l] += w * s[l];
    }
    // Outputs are stored before later blocks read their taps, so a tap row shifted against out
    // must not share its memory, or stored results would feed later sums.
    for (int l = 0; l < 8; ++l) out[x + l] = acc[l] / divisor;
  }
  for (; x < n; ++x) {
    float acc = 0.0f;
    for (int i = 0; i < count; ++i) acc += weights[i] * taps[i][x];
    out[x] = acc / divisor;
  }
}

void SumWidePortable(const float* const* taps, const float* weights, int count, double scale, int x, int n, float* out) {
  for (; x + 8 <= n; x += 8) {
    double acc[8] = {};
    for (int i = 0; i < count; ++i) {
      const float w = weights[i];
      const float* s = taps[i] + x;
      // The product is formed in float and widened afterwards; widening a factor first would keep
      // bits that the vector loops round away.
      for (int l = 0; l < 8; ++l) acc[l] += static_cast<double>(w * s[l]);
    }
    for (int l = 0; l < 8; ++l) out[x + l] = static_cast<float>(scale * acc[l]);
  }
  for (; x < n; ++x) {
    double acc = 0.0;
    for (int i = 0; i < count; ++i) acc += static_cast<double>(weights[i] * taps[i][x]);
    out[x] = static_cast<float>(scale * acc);
  }
}

}  // namespace
}  // namespace filters

#if FERROW_X86
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics pass an undefined vector as the unused source of their masked
// builtins, which its own uninitialised-value warnings then report.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The vector loops take V vectors of outputs at a time, V = 8 while the row lasts and fewer at
// its end: enough independent sums to keep the adders busy. The products are rounded to float
// before they are added (no fused multiply-add), as in the plain loop.
namespace filters {
namespace {

// Finishes 8 * V outputs from x on, reading and writing whole vectors, so the caller must have
// checked x + 8 * V <= n.
template <int V>
__attribute__((target("avx2"))) inline void SumBlockAvx2(const float* const* taps, const float* weights, int count,
                                                         __m256 d, int x, float* out) {
  __m256 a[V];
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) a[v] = _mm256_setzero_ps();
  for (int i = 0; i < count; ++i) {
    const __m256 w = _mm256_broadcast_ss(weights + i);
    const float* s = taps[i] + x;
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) a[v] = _mm256_add_ps(a[v], _mm256_mul_ps(w, _mm256_loadu_ps(s + 8 * v)));
  }
#pragma GCC unroll 8
  // A true division: multiplying by the reciprocal could round differently from the portable loop.
  for (int v = 0; v < V; ++v) _mm256_storeu_ps(out + x + 8 * v, _mm256_div_ps(a[v], d));
}

__attribute__((target("avx2"))) int SumAvx2(const float* const* taps, const float* weights, int count, float divisor,
                                            int n, float* out) {
  const __m256 d = _mm256_set1_ps(divisor);
  int x = 0;
  // Once this loop ends fewer than 64 outputs are left, so each smaller block is needed at most
  // once. For n = 119 the blocks end at 64, 96 and 112, and the returned 112 leaves seven for
  // SumPortable.
  for (; x + 64 <= n; x += 64) SumBlockAvx2<8>(taps, weights, count, d, x, out);
  if (x + 32 <= n) SumBlockAvx2<4>(taps, weights, count, d, x, out), x += 32;
  if (x + 16 <= n) SumBlockAvx2<2>(taps, weights, count, d, x, out), x += 16;
  if (x + 8 <= n) SumBlockAvx2<1>(taps, weights, count, d, x, out), x += 8;
  return x;
}

// Eight float products widen into two vectors of four doubles.
__attribute__((target("avx2"))) inline void AddWide(__m256d& lo, __m256d& hi, __m256 p) {
  lo = _mm256_add_pd(lo, _mm256_cvtps_pd(_mm256_castps256_ps128(p)));
  hi = _mm256_add_pd(hi, _mm256_cvtps_pd(_mm256_extractf128_ps(p, 1)));
}

// Eight outputs need two vectors of double sums, so V = 4 here keeps eight vector sums going, as V
// = 8 does in the float version.
template <int V>
__attribute__((target("avx2"))) inline void SumWideBlockAvx2(const float* const* taps, const float* weights, int count,
                                                             __m256d k, int x, float* out) {
  __m256d lo[V], hi[V];
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) lo[v] = hi[v] = _mm256_setzero_pd();
  for (int i = 0; i < count; ++i) {
    const __m256 w = _mm256_broadcast_ss(weights + i);
    const float* s = taps[i] + x;
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) AddWide(lo[v], hi[v], _mm256_mul_ps(w, _mm256_loadu_ps(s + 8 * v)));
  }
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) {
    // Scaling is done in double before the one narrowing to float; lo fills the first four places
    // and hi the next four.
    _mm_storeu_ps(out + x + 8 * v, _mm256_cvtpd_ps(_mm256_mul_pd(k, lo[v])));
    _mm_storeu_ps(out + x + 8 * v + 4, _mm256_cvtpd_ps(_mm256_mul_pd(k, hi[v])));
  }
}

__attribute__((target("avx2"))) int SumWideAvx2(const float* const* taps, const float* weights, int count,
                                                double scale, int n, float* out) {
  const __m256d k = _mm256_set1_pd(scale);
  int x = 0;
  for (; x + 32 <= n; x += 32) SumWideBlockAvx2<4>(taps, weights, count, k, x, out);
  if (x + 16 <= n) SumWideBlockAvx2<2>(taps, weights, count, k, x, out), x += 16;
  if (x + 8 <= n) SumWideBlockAvx2<1>(taps, weights, count, k, x, out), x += 8;
  return x;
}

// AVX-512: sixteen outputs a vector, the row's last few through a lane mask.
// A masked block (kTail) reads and writes only the lanes of `tail`; plain loads are quicker.
template <int V, bool kTail = false>
__attribute__((target("avx512f"))) inline void SumBlockAvx512(const float* const* taps, const float* weights,
                                                              int count, __m512 d, int x, float* out,
                                                              __mmask16 tail = 0xFFFF) {
  __m512 a[V];
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) a[v] = _mm512_setzero_ps();
  for (int i = 0; i < count; ++i) {
    const __m512 w = _mm512_set1_ps(weights[i]);
    const float* s = taps[i] + x;
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
      // Lanes outside the mask are not read and count as zero, so the vector may reach past the
      // end of the row. The same mask applies to each v, so a tail block fits only V = 1.
      const __m512 h = kTail ? _mm512_maskz_loadu_ps(tail, s + 16 * v) : _mm512_loadu_ps(s + 16 * v);
      a[v] = _mm512_add_ps(a[v], _mm512_mul_ps(w, h));
    }
  }
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) {
    if (kTail) _mm512_mask_storeu_ps(out + x + 16 * v, tail, _mm512_div_ps(a[v], d));
    else _mm512_storeu_ps(out + x + 16 * v, _mm512_div_ps(a[v], d));
  }
}

__attribute__((target("avx512f"))) int SumAvx512(const float* const* taps, const float* weights, int count,
                                                 float divisor, int n, float* out) {
  const __m512 d = _mm512_set1_ps(divisor);
  int x = 0;
  for (; x + 128 <= n; x += 128) SumBlockAvx512<8>(taps, weights, count, d, x, out);
  if (x + 64 <= n) SumBlockAvx512<4>(taps, weights, count, d, x, out), x += 64;
  if (x + 32 <= n) SumBlockAvx512<2>(taps, weights, count, d, x, out), x += 32;
  if (x + 16 <= n) SumBlockAvx512<1>(taps, weights, count, d, x, out), x += 16;
  // Between 1 and 15 outputs remain here. Five give (1 << 5) - 1 = 31, which is lanes 0 to 4.
  // Setting x to n tells the caller that nothing is left.
  if (x < n) SumBlockAvx512<1, true>(taps, weights, count, d, x, out, __mmask16((1u << (n - x)) - 1)), x = n;
  return x;
}

template <int V, bool kTail = false>
__attribute__((target("avx512f"))) inline void SumWideBlockAvx512(const float* const* taps, const float* weights,
                                                                  int count, __m512d k, int x, float* out,
                                                                  __mmask16 tail = 0xFF) {
  __m512d a[V];
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) a[v] = _mm512_setzero_pd();
  for (int i = 0; i < count; ++i) {
    const __m256 w = _mm256_broadcast_ss(weights + i);
    const float* s = taps[i] + x;
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
      // AVX-512F alone has no masked load of 256 bits, so the tail loads 512 bits under the mask
      // and keeps the lower half. The mask must therefore stay within its low eight bits.
      const __m256 h = kTail ? _mm512_castps512_ps256(_mm512_maskz_loadu_ps(tail, s + 8 * v)) : _mm256_loadu_ps(s + 8 * v);
      a[v] = _mm512_add_pd(a[v], _mm512_cvtps_pd(_mm256_mul_ps(w, h)));
    }
  }
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) {
    const __m256 r = _mm512_cvtpd_ps(_mm512_mul_pd(k, a[v]));
    // The cast leaves the upper eight lanes undefined; the mask keeps them from being stored.
    if (kTail) _mm512_mask_storeu_ps(out + x + 8 * v, tail, _mm512_castps256_ps512(r));
    else _mm256_storeu_ps(out + x + 8 * v, r);
  }
}

__attribute__((target("avx512f"))) int SumWideAvx512(const float* const* taps, const float* weights, int count,
                                                     double scale, int n, float* out) {
  const __m512d k = _mm512_set1_pd(scale);
  int x = 0;
  for (; x + 64 <= n; x += 64) SumWideBlockAvx512<8>(taps, weights, count, k, x, out);
  if (x + 32 <= n) SumWideBlockAvx512<4>(taps, weights, count, k, x, out), x += 32;
  if (x + 16 <= n) SumWideBlockAvx512<2>(taps, weights, count, k, x, out), x += 16;
  if (x + 8 <= n) SumWideBlockAvx512<1>(taps, weights, count, k, x, out), x += 8;
  if (x < n) SumWideBlockAvx512<1, true>(taps, weights, count, k, x, out, __mmask16((1u << (n - x)) - 1)), x = n;
  return x;
}

}  // namespace
}  // namespace filters
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif  // FERROW_X86

namespace filters {

void WeightedRowSum(const float* const* taps, const float* weights, int count, float divisor, int n, float* out) {
  int x = 0;
#if FERROW_X86
  // AVX-512 needs kBest, so kAvx2 falls through to the second test even on a processor that has
  // both. The processor must be asked before either call, since the routines use instructions it
  // may lack.
  if (core::HaveAvx512() && Allows(RowPath::kBest))
    x = SumAvx512(taps, weights, count, divisor, n, out);
  else if (core::HaveAvx2() && Allows(RowPath::kAvx2))
    x = SumAvx2(taps, weights, count, divisor, n, out);
#endif
  // Called in every case, with x telling how much is done. Weights 1, 2, 1 over taps 8, 4, 0 with
  // divisor 4 give (8 + 8 + 0) / 4 = 4.
  SumPortable(taps, weights, count, divisor, x, n, out);
}

void WeightedRowSumWide(const float* const* taps, const float* weights, int count, double scale, int n, float* out) {
  int x = 0;
#if FERROW_X86
  if (core::HaveAvx512() && Allows(RowPath::kBest))
    x = SumWideAvx512(taps, weights, count, scale, n, out);
  else if (core::HaveAvx2() && Allows(RowPath::kAvx2))
    x = SumWideAvx2(taps, weights, count, scale, n, out);
#endif
  SumWidePortable(taps, weights, count, scale, x, n, out);
}

// The setting is process-wide and covers both sums; a call already past its checks finishes on the
// road it took.
void UseRowPath(RowPath path) { gPath.store(path, std::memory_order_relaxed); }

}  // namespace filters
