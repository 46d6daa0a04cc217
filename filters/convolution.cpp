// Applying a ConvolutionKernel to a surface: ConvolutionKernel::Apply on a window, and
// SurfMap::Convolve on the whole surface.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/row_loop.h"
#include "core/therm.h"
#include "filters/convolution_kernel.h"
#include "filters/scratch_memory.h"
#include "filters/weighted_rows.h"

namespace {

// The rows of one convolution. The weights of the window are laid out in tap order (kernel row
// 0 first, left to right). Each worker keeps the source rows its outputs read with the edge
// columns repeated m times on either side, so every tap of an output inside the grid reads a
// padded row where the clamped column would be, and the vector loop takes the whole row. A
// worker's rows come in order, so the padded rows slide down with it, one new row an output row.
class KernelRows {
 public:
  KernelRows(const ConvolutionKernel& kernel, const SurfMap& surface)
      : rows_(surface.GetRows()), width_(surface.GetWidth()), height_(surface.GetHeight()),
        size_(kernel.GetSize()), m_(kernel.GetSize() / 2), scale_(kernel.scale),
        padded_((surface.GetWidth() + 2 * (kernel.GetSize() / 2) + 15) / 16 * 16) {
    weights_.resize(size_t(size_) * size_t(size_));
    for (int k = 0; k < size_; ++k)
      for (int c = 0; c < size_; ++c) weights_[size_t(k * size_ + c)] = kernel.Weight(k, c);
    workers_.resize(size_t(core::RowWorkers()));
    for (Worker& w : workers_) {
      w.taps.resize(weights_.size());
      w.rows.resize(size_t(size_) * padded_);
    }
  }

  int Taps() const { return size_ * size_; }

  // Outputs x0 .. x0 + n - 1 of row y.
  void Row(int y, int x0, int n, float* out) {
    Worker& w = workers_[size_t(core::RowWorker())];
    Slide(w, y);
    const float* source[ConvolutionKernel::kMaxSize];
    for (int k = 0; k < size_; ++k) source[k] = PaddedRow(w, y - m_ + k) + m_;
    // Columns inside the grid read the padded rows; a window may reach beyond them.
    const int xa = std::clamp(0, x0, x0 + n), xb = std::clamp(width_, xa, x0 + n);
    for (int x = x0; x < xa; ++x) out[x - x0] = Clamped(source, x);
    if (xb > xa) {
      for (int k = 0; k < size_; ++k)
        for (int c = 0; c < size_; ++c) w.taps[size_t(k * size_ + c)] = source[k] + (xa - m_ + c);
      filters::WeightedRowSumWide(w.taps.data(), weights_.data(), Taps(), scale_, xb - xa, out + (xa - x0));
    }
    for (int x = xb; x < x0 + n; ++x) out[x - x0] = Clamped(source, x);
  }

 private:
  struct Worker {
    std::vector<const float*> taps;
    std::vector<float> rows;  // padded source rows; row r in slot r mod size
    int first = 0, count = 0;  // the rows held: first .. first + count - 1 (unclamped)
  };

  float* PaddedRow(Worker& w, int r) {
    return w.rows.data() + size_t(((r % size_) + size_) % size_) * padded_;
  }

  // Makes rows y - m .. y + m the ones held, reading only those not held yet.
  void Slide(Worker& w, int y) {
    const int first = y - m_;
    for (int r = first; r < first + size_; ++r) {
      if (r >= w.first && r < w.first + w.count) continue;
      const float* src = rows_[std::clamp(r, 0, height_ - 1)];
      float* dst = PaddedRow(w, r);
      std::fill(dst, dst + m_, src[0]);
      std::copy(src, src + width_, dst + m_);
      std::fill(dst + m_ + width_, dst + 2 * m_ + width_, src[width_ - 1]);
    }
    w.first = first;
    w.count = size_;
  }

  // A sample of a window beyond the grid's sides.
  float Clamped(const float* const* source, int x) const {
    double sum = 0.0;
    for (int k = 0; k < size_; ++k)
      for (int c = 0; c < size_; ++c)
        sum += static_cast<double>(weights_[size_t(k * size_ + c)] * source[k][std::clamp(x - m_ + c, -m_, width_ - 1 + m_)]);
    return static_cast<float>(scale_ * sum);
  }

  const float* const* rows_;
  int width_, height_, size_, m_;
  double scale_;
  size_t padded_;
  std::vector<float> weights_;
  std::vector<Worker> workers_;
};

// Rows y0 .. y1 - 1 handed out a few at a time as the workers come for them, so a worker the
// system holds back delays only the rows it holds, not a share fixed in advance. Each row is
// still computed alone, so the result is the same however they are handed out.
template <typename Body>
void RowsAsTheyCome(int y0, int y1, int64_t samplesPerRow, Body&& body) {
  constexpr int kChunk = 4;
  if (y1 <= y0) return;
  const int threads = core::RowTeamSize(y1 - y0, samplesPerRow);
  std::atomic<int> next{y0};
  core::ParallelRows(0, threads, samplesPerRow * ((y1 - y0) / threads + 1), [&](int) {
    for (int a; (a = next.fetch_add(kChunk, std::memory_order_relaxed)) < y1;)
      for (int y = a; y < std::min(a + kChunk, y1); ++y) body(y);
  });
}

}  // namespace

int ConvolutionKernel::Apply(const SurfMap& surface, int x0, int y0, int columns, int rows, float* const* output,
                             int outputColumn, int outputRow) const {
  if (surface.HasStorage() && columns > 0) {
    KernelRows kernel(*this, surface);
    const int end = int(std::min<int64_t>(int64_t(y0) + rows, surface.GetHeight()));
    core::ParallelRows(y0, end, int64_t(columns) * kernel.Taps(), [&](int y) {
      kernel.Row(y, x0, columns, output[outputRow + (y - y0)] + outputColumn);
    });
  }
  ThermInterface& therm = GetTherm();
  if (!therm.IsCancelled()) return 0;
  therm.ClearCancel();
  return -1;
}

int SurfMap::Convolve(const ConvolutionKernel& kernel) {
  if (!rows_) return 0;
  const int64_t w = width_;
  // Every value of the scratch grid is written before it is read.
  std::unique_ptr<float[]> scratch;
  if (!filters::RoomFor(uint64_t(w * height_) * sizeof(float))) return -2;
  try {
    scratch.reset(new float[size_t(w * height_)]);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  KernelRows rows(kernel, *this);
  core::RowLoop loop("Convolving surface", 10);
  // Progress and Cancel between stages of a few hundred rows.
  const int stage = std::max(core::kRowBlock, (height_ + 15) / 16);
  bool completed = true;
  for (int a = 0; a < height_ && completed; a += stage) {
    const int b = std::min(height_, a + stage);
    RowsAsTheyCome(a, b, w * rows.Taps(), [&](int y) { rows.Row(y, 0, width_, scratch.get() + y * w); });
    completed = loop.Step(b, height_);
  }
  if (loop.Finish(completed) != 0) return -1;
  core::ParallelRows(0, height_, w, [&](int y) {
    const float* s = scratch.get() + y * w;
    SetRowSamples(y, 0, width_, [s](int x, float) { return s[x]; });
  });
  UpdateMinMax(false);
  return 0;
}
