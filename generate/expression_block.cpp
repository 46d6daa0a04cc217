// Block evaluation of a compiled expression: the program is walked once per block of samples and each
// operation loops over the block, so the cost of choosing the next operation is shared by the block.
// Every sample goes through the same operations in the same order as in Expression::Run, and the loops
// are element-wise, so the values are those of per-sample evaluation bit for bit.
#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/tokenizer.h"
#include "generate/expression.h"
#include "generate/expression_internal.h"

namespace Parser {
namespace {

// Samples per walk of the program: a few value blocks of this size stay in the first-level cache.
constexpr int kBlock = 256;

struct BlockScratch {
  std::vector<double> slots;  // the value stack, one block of kBlock values per level
  double x[kBlock], y[kBlock], z[kBlock];
  float ix[kBlock], iy[kBlock], curval[kBlock];
};

BlockScratch& LocalScratch() {
  thread_local BlockScratch scratch;
  return scratch;
}

template <typename T>
const T* SampleInput(const T* given, int64_t start, T* filler, T common) {
  if (given != nullptr) return given + start;
  std::fill(filler, filler + kBlock, common);
  return filler;
}

// detail::GuardedSqrt over a block. The library call keeps the compiler from vectorising (it may set
// errno); the argument reaching the square root is never below zero, where the instruction and the
// call agree, so two samples are taken at a time with the instruction.
void GuardedSqrtOverBlock(double* v, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd();
  const __m128d small = _mm_set1_pd(1e-7);
  const __m128d sign = _mm_set1_pd(-0.0);
  for (; i + 2 <= n; i += 2) {
    const __m128d a = _mm_loadu_pd(v + i);
    const __m128d negative = _mm_cmplt_pd(a, zero);
    const __m128d m = _mm_or_pd(_mm_and_pd(negative, _mm_xor_pd(a, sign)), _mm_andnot_pd(negative, a));
    const __m128d tiny = _mm_cmplt_pd(m, small);
    _mm_storeu_pd(v + i, _mm_andnot_pd(tiny, _mm_sqrt_pd(m)));
  }
#endif
  for (; i < n; ++i) v[i] = detail::GuardedSqrt(v[i]);
}

}  // namespace

void Expression::EvaluateMany(const EvalBlock& block, int64_t count, double* out) const {
  if (count <= 0) return;
  if (constant_) {
    std::fill(out, out + count, value_);
    return;
  }
  if (draws_in_sample_order_only_) {
    RunEachSample(block, count, out);
    return;
  }
  RunBlock(block, count, out);
}

void Expression::RunEachSample(const EvalBlock& block, int64_t count, double* out) const {
  EvalContext ctx = block.common;
  for (int64_t i = 0; i < count; ++i) {
    if (block.x != nullptr) ctx.x = block.x[i];
    if (block.y != nullptr) ctx.y = block.y[i];
    if (block.z != nullptr) ctx.z = block.z[i];
    if (block.ix != nullptr) ctx.ix = block.ix[i];
    if (block.iy != nullptr) ctx.iy = block.iy[i];
    if (block.curval != nullptr) ctx.curval = block.curval[i];
    out[i] = Run(ctx);
  }
}

// Slot d of the stack holds the block's values at depth d; the top slot plays the part of `acc` in
// Run. An operation that pushes writes the slot above the top; one that pops combines the two top
// slots into the lower.
void Expression::RunBlock(const EvalBlock& block, int64_t count, double* out) const {
  BlockScratch& s = LocalScratch();
  // Slot 0 lies below the first value, so that `below` always points into the stack.
  const size_t needed = (static_cast<size_t>(max_depth_) + 3) * kBlock;
  if (s.slots.size() < needed) s.slots.resize(needed);
  const EvalContext& c = block.common;
  // Inputs common to the block are spread over a filler block once per call.
  const bool moving[6] = {block.x != nullptr, block.y != nullptr, block.z != nullptr,
                          block.ix != nullptr, block.iy != nullptr, block.curval != nullptr};
  detail::BlockInputs in{c.surface,
                         c.random,
                         SampleInput(block.x, 0, s.x, c.x),
                         SampleInput(block.y, 0, s.y, c.y),
                         SampleInput(block.z, 0, s.z, c.z),
                         SampleInput(block.ix, 0, s.ix, c.ix),
                         SampleInput(block.iy, 0, s.iy, c.iy),
                         SampleInput(block.curval, 0, s.curval, c.curval)};
  double* const slots = s.slots.data();

  for (int64_t start = 0; start < count; start += kBlock) {
    const int n = static_cast<int>(std::min<int64_t>(kBlock, count - start));
    if (moving[0]) in.x = block.x + start;
    if (moving[1]) in.y = block.y + start;
    if (moving[2]) in.z = block.z + start;
    if (moving[3]) in.ix = block.ix + start;
    if (moving[4]) in.iy = block.iy + start;
    if (moving[5]) in.curval = block.curval + start;
    const double* const vars[3] = {in.x, in.y, in.z};

    int d = 0;
    for (const Instr* ip = code_.data();; ++ip) {
      double* __restrict acc = slots + static_cast<size_t>(d + 1) * kBlock;
      double* __restrict below = acc - kBlock;
      double* __restrict above = acc + kBlock;
      const double k = ip->value;
      switch (ip->op) {
        case detail::kOpConst:
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = k;
          ++d;
          break;
        case detail::kOpVar: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = v[i];
          ++d;
          break;
        }
        case detail::kOpVarMulConst: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = v[i] * k;
          ++d;
          break;
        }
        case detail::kOpVarAddVar: {
          const double* __restrict v = vars[ip->id];
          const double* __restrict w = vars[ip->argc];
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = v[i] + w[i];
          ++d;
          break;
        }
        case detail::kOpVarSubVar: {
          const double* __restrict v = vars[ip->id];
          const double* __restrict w = vars[ip->argc];
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = v[i] - w[i];
          ++d;
          break;
        }
        case detail::kOpVarMulVar: {
          const double* __restrict v = vars[ip->id];
          const double* __restrict w = vars[ip->argc];
#pragma omp simd
          for (int i = 0; i < n; ++i) above[i] = v[i] * w[i];
          ++d;
          break;
        }
        case detail::kOpAdd:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = below[i] + acc[i];
          --d;
          break;
        case detail::kOpSub:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = below[i] - acc[i];
          --d;
          break;
        case detail::kOpMul:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = below[i] * acc[i];
          --d;
          break;
        case detail::kOpDiv:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = detail::Divide(below[i], acc[i]);
          --d;
          break;
        case detail::kOpPow:
          for (int i = 0; i < n; ++i) below[i] = std::pow(below[i], acc[i]);
          --d;
          break;
        case detail::kOpNeg:
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = -acc[i];
          break;
        case detail::kOpAddVar: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] + v[i];
          break;
        }
        case detail::kOpSubVar: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] - v[i];
          break;
        }
        case detail::kOpMulVar: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] * v[i];
          break;
        }
        case detail::kOpAddVarMulConst: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] + v[i] * k;
          break;
        }
        case detail::kOpSubVarMulConst: {
          const double* __restrict v = vars[ip->id];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] - v[i] * k;
          break;
        }
        case detail::kOpAddVarMulVar: {
          const double* __restrict v = vars[ip->id];
          const double* __restrict w = vars[ip->argc];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] + v[i] * w[i];
          break;
        }
        case detail::kOpSubVarMulVar: {
          const double* __restrict v = vars[ip->id];
          const double* __restrict w = vars[ip->argc];
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] - v[i] * w[i];
          break;
        }
        case detail::kOpMulConstAdd:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = below[i] + acc[i] * k;
          --d;
          break;
        case detail::kOpMulConstSub:
#pragma omp simd
          for (int i = 0; i < n; ++i) below[i] = below[i] - acc[i] * k;
          --d;
          break;
        case detail::kOpAddConst:
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] + k;
          break;
        case detail::kOpSubConst:
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] - k;
          break;
        case detail::kOpMulConst:
#pragma omp simd
          for (int i = 0; i < n; ++i) acc[i] = acc[i] * k;
          break;
        case detail::kOpSin:
          for (int i = 0; i < n; ++i) acc[i] = std::sin(acc[i]);
          break;
        case detail::kOpCos:
          for (int i = 0; i < n; ++i) acc[i] = std::cos(acc[i]);
          break;
        case detail::kOpSqrt:
          GuardedSqrtOverBlock(acc, n);
          break;
        case detail::kOpCall: {
          const int argc = ip->argc;
          const int base = d - argc + 1;
          const double* args[kMaxCallArguments];
          for (int a = 0; a < argc; ++a) args[a] = slots + static_cast<size_t>(base + 1 + a) * kBlock;
          detail::ApplyFunctionMany(ip->id, argc, args, n, slots + static_cast<size_t>(base + 1) * kBlock, in);
          d = base;
          break;
        }
        default:  // kOpEnd
          std::copy(acc, acc + n, out + start);
          goto next_block;
      }
    }
  next_block:;
  }
}

}  // namespace Parser
