// The height histogram of a surface.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "platform/c_locale.h"

namespace {

// The counts of one band of rows: its own bins and out-of-range counts, added up afterwards (the
// sums do not depend on the order, so they equal the serial count).
struct BandCounts {
  int* bins = nullptr;
  int under = 0, over = 0;
};

void CountRow(const float* row, int width, float low, float range, float scale, BandCounts& out) {
  for (int x = 0; x < width; ++x) {
    const float h = row[x];
    if (std::isnan(h)) continue;
    float q = (h - low) * scale / range;
    // A zero range leaves 0 / 0 for the heights on it: they belong to the first bin.
    if (std::isnan(q)) q = 0;
    // A height under low is below the range, also within one bin width of it (truncating toward
    // zero would put those in bin 0). Comparing before converting keeps infinities and huge
    // quotients out of the integer conversion.
    if (q < 0.0f) {
      ++out.under;
    } else if (q >= scale) {
      ++out.over;
    } else {
      ++out.bins[static_cast<int>(q)];
    }
  }
}

}  // namespace

int SurfMap::ComputeHistogram(int* counts, int bins, float low, float high, int* below, int* above) const {
  if (!counts || bins <= 0) return 0;
  std::fill(counts, counts + bins, 0);
  int under = 0, over = 0;
  GetTherm().ClearCancel();
  core::RowLoop loop(platform::FormatC("Calculating histogram with %d bins", bins), 9);
  const float range = high - low;
  const float scale = static_cast<float>(bins);
  const int rows = rows_ ? height_ : 0;
  // Each block of rows is split into bands counted side by side, each into bins of its own; with
  // very many bins the rows are counted one after the other straight into the result.
  const int bands = int64_t(bins) * 16 <= (int64_t(1) << 24) ? 16 : 1;
  std::vector<int> bandBins(bands > 1 ? size_t(bands) * size_t(bins) : 0);
  std::vector<BandCounts> band(static_cast<size_t>(bands));
  for (int start = 0; start < rows; start += core::kRowBlock) {
    if (loop.Cancelled() || !loop.Step(start, rows)) break;
    const int end = std::min(start + core::kRowBlock, rows);
    if (bands == 1) {
      BandCounts c{counts};
      for (int y = start; y < end; ++y) CountRow(rows_[y], width_, low, range, scale, c);
      under += c.under;
      over += c.over;
      continue;
    }
    const int n = std::min(bands, end - start);
    std::fill(bandBins.begin(), bandBins.begin() + size_t(n) * bins, 0);
    core::ParallelRows(0, n, int64_t(width_) * ((end - start) / n), [&](int b) {
      BandCounts& c = band[size_t(b)];
      c = BandCounts{bandBins.data() + size_t(b) * bins};
      const int y0 = start + (end - start) * b / n, y1 = start + (end - start) * (b + 1) / n;
      for (int y = y0; y < y1; ++y) CountRow(rows_[y], width_, low, range, scale, c);
    });
    for (int b = 0; b < n; ++b) {
      const int* from = bandBins.data() + size_t(b) * bins;
      for (int i = 0; i < bins; ++i) counts[i] += from[i];
      under += band[size_t(b)].under;
      over += band[size_t(b)].over;
    }
  }
  const int result = loop.Finish(!loop.Cancelled());
  if (below) *below = under;
  if (above) *above = over;
  return result;
}
