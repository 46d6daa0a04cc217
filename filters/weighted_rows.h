// The inner loops of the filters that sum weighted taps: the separable Gaussian passes and the
// direct convolution.
//
// Each call produces n consecutive outputs; tap i of output x reads taps[i][x], so a caller points
// the taps at the rows (a vertical pass) or at shifted places of one row (a horizontal pass or a
// convolution's row of weights). Every output sums its own taps in tap order, exactly as a plain
// loop over that one sample would: outputs are computed several at a time across the row (with
// AVX-512 or AVX2 where the processor has it), never by reassociating one sample's sum, so the results are
// the same bit for bit on every road and at any thread count.
#pragma once

namespace filters {

// out[x] = (sum over i of weights[i] * taps[i][x]) / divisor, products and sum in float.
void WeightedRowSum(const float* const* taps, const float* weights, int count, float divisor, int n, float* out);

// out[x] = float(scale * sum over i of double(weights[i] * taps[i][x])): each product formed in
// float, the sum and the scaling in double.
void WeightedRowSumWide(const float* const* taps, const float* weights, int count, double scale, int n, float* out);

// Tests: the widest vectors the processor has (the default), at most AVX2, or the portable loops.
enum class RowPath { kBest, kAvx2, kPortable };
void UseRowPath(RowPath path);

}  // namespace filters
