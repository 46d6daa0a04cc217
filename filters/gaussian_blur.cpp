#include "filters/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/gaussian_kernel.h"
#include "core/parallel_rows.h"
#include "core/settings.h"
#include "filters/scratch_memory.h"
#include "filters/weighted_rows.h"

namespace {

constexpr double kByteWeight = 0.00392156862745098;
// Progress and Cancel come between stages of about this many products on one worker (a few tens
// of milliseconds): few enough that the workers seldom wait for each other, and a long blur still
// reports and stops often.
constexpr int64_t kStageProducts = int64_t(1) << 30;

// The rows of a stage when a row costs `products`.
int StageRows(int64_t products) { return int(std::clamp<int64_t>(kStageProducts / std::max<int64_t>(products, 1), 1, 1 << 20)); }

struct Taps {
  const float* w = nullptr;
  int count = 1;
  int half = 0;
  float full = 1.0f;  // the float sum of all weights, in tap order

  explicit Taps(const GaussianKernel& k) : w(k.weights.data()), count(k.size), half(k.half), full(k.Sum()) {}
};

// The renormalised sum of the taps of sample x that fall inside a row of n values.
float BorderSample(const Taps& k, const float* src, int n, int x) {
  float acc = 0.0f, ws = 0.0f;
  for (int i = 0; i < k.count; ++i) {
    const int xx = x + i - k.half;
    if (xx < 0 || xx >= n) continue;
    acc += k.w[i] * src[xx];
    ws += k.w[i];
  }
  return acc / ws;
}

// The horizontal pass of one row. `taps` has room for k.count pointers.
void HorizontalRow(const Taps& k, const float* src, int width, float* out, const float** taps) {
  const int inner = width - 2 * k.half;  // the samples whose taps all lie inside
  if (inner <= 0) {
    for (int x = 0; x < width; ++x) out[x] = BorderSample(k, src, width, x);
    return;
  }
  for (int x = 0; x < k.half; ++x) out[x] = BorderSample(k, src, width, x);
  for (int i = 0; i < k.count; ++i) taps[i] = src + i;
  filters::WeightedRowSum(taps, k.w, k.count, k.full, inner, out + k.half);
  for (int x = width - k.half; x < width; ++x) out[x] = BorderSample(k, src, width, x);
}

void BlendRow(float* data, const float* blurred, const unsigned char* weights, int width) {
  for (int x = 0; x < width; ++x) {
    const double d = data[x];
    data[x] = static_cast<float>(d + (static_cast<double>(blurred[x]) - d) * (static_cast<double>(weights[x]) * kByteWeight));
  }
}

// Both passes of one blur. The rows are cut into one band per worker. A band's vertical sums
// need the horizontal results of its rows and of up to `half` rows on either side; those of the
// neighbours' rows (whose heights the neighbours overwrite) are made first, from the unchanged
// grid, and its own rows are made into a ring as the band moves down, each from heights no
// output has replaced yet. When the bands' buffers would hold about as many rows as the grid, a
// grid-sized scratch holds every horizontal result instead.
class SeparableBlur {
 public:
  SeparableBlur(float* data, int width, int height, const GaussianKernel& kernel, const unsigned char* weights)
      : data_(data), width_(width), height_(height), k_(kernel), weights_(weights) {
    const int64_t w = width_, stride = stride_;
    bands_ = std::max(1, std::min(core::RowTeamSize(height_, w * k_.count), height_));
    full_ = int64_t(bands_) * (2 * int64_t(k_.count) + 1) >= height_;
    band_.resize(size_t(bands_));
    int64_t floats = full_ ? int64_t(height_) * stride : 0;
    for (int b = 0; b < bands_; ++b) {
      Band& band = band_[size_t(b)];
      band.y0 = int(int64_t(height_) * b / bands_);
      band.y1 = int(int64_t(height_) * (b + 1) / bands_);
      band.next = band.done = band.y0;
      if (!full_) {
        band.ringRows = std::min(k_.count, band.y1 - band.y0);
        band.topRows = std::min(k_.half, band.y0);
        band.bottomRows = std::min(k_.half, height_ - band.y1);
        floats += int64_t(band.ringRows + band.topRows + band.bottomRows) * stride;
      }
      if (weights_) floats += stride;
    }
    // std::bad_alloc before anything changes. Not zeroed: every row is written before it is read.
    if (!filters::RoomFor(uint64_t(floats + kAlign) * sizeof(float))) throw std::bad_alloc();
    pool_.reset(new float[size_t(floats + kAlign)]);
    taps_.resize(size_t(core::RowWorkers()) * size_t(k_.count));
    float* p = pool_.get() + (kAlign - (reinterpret_cast<uintptr_t>(pool_.get()) / sizeof(float)) % kAlign) % kAlign;
    if (full_) {
      scratch_ = p;
      p += int64_t(height_) * stride;
    }
    for (Band& band : band_) {
      if (!full_) {
        band.ring = p;
        band.top = band.ring + int64_t(band.ringRows) * stride;
        band.bottom = band.top + int64_t(band.topRows) * stride;
        p = band.bottom + int64_t(band.bottomRows) * stride;
      }
      if (weights_) {
        band.row = p;
        p += stride;
      }
    }
  }

  int Run(const BlurSteps& steps) {
    const int64_t w = width_;
    const int64_t total = full_ ? 2 * int64_t(height_) : height_;
    if (full_) {
      const int chunk = StageRows(w * k_.count) * bands_;
      for (int a = 0; a < height_; a += chunk) {
        const int b = std::min(height_, a + chunk);
        core::ParallelRows(a, b, w * k_.count, [&](int r) {
          HorizontalRow(k_, data_ + r * w, width_, scratch_ + r * int64_t(stride_), WorkerTaps());
        });
        if (steps && !steps(b, total)) return -1;
      }
    } else {
      // The neighbours' rows, from the grid as it is before any band writes.
      core::ParallelRows(0, bands_, w * k_.count * (2 * int64_t(k_.half) + 1), [&](int b) {
        const Band& band = band_[size_t(b)];
        for (int r = band.y0 - band.topRows; r < band.y0; ++r)
          HorizontalRow(k_, data_ + r * w, width_, Row(band, r), WorkerTaps());
        for (int r = band.y1; r < band.y1 + band.bottomRows; ++r)
          HorizontalRow(k_, data_ + r * w, width_, Row(band, r), WorkerTaps());
      });
    }
    int longest = 0;
    for (const Band& band : band_) longest = std::max(longest, band.y1 - band.y0);
    const int chunk = StageRows(w * k_.count * (full_ ? 1 : 2));
    for (int until = chunk;; until += chunk) {
      core::ParallelRows(0, bands_, w * k_.count * chunk, [&](int b) {
        Band& band = band_[size_t(b)];
        Advance(band, std::min(band.y1, band.y0 + until));
      });
      int64_t done = full_ ? height_ : 0;
      for (const Band& band : band_) done += band.done - band.y0;
      if (steps && !steps(done, total)) return -1;
      if (until >= longest) return 0;
    }
  }

 private:
  struct Band {
    int y0 = 0, y1 = 0;  // the output rows
    int next = 0;        // the next own row whose horizontal result is due (ring)
    int done = 0;        // the next output row
    int ringRows = 0, topRows = 0, bottomRows = 0;
    float* ring = nullptr;    // own rows, row r at (r - y0) % ringRows
    float* top = nullptr;     // rows y0 - topRows .. y0 - 1
    float* bottom = nullptr;  // rows y1 .. y1 + bottomRows - 1
    float* row = nullptr;     // the blurred row before the weights blend it in
  };

  const float** WorkerTaps() { return taps_.data() + size_t(core::RowWorker()) * size_t(k_.count); }

  // The horizontal result of row r as band `band` sees it.
  float* Row(const Band& band, int r) const {
    const int64_t w = stride_;
    if (full_) return scratch_ + r * w;
    if (r < band.y0) return band.top + int64_t(r - (band.y0 - band.topRows)) * w;
    if (r >= band.y1) return band.bottom + int64_t(r - band.y1) * w;
    return band.ring + int64_t((r - band.y0) % band.ringRows) * w;
  }

  void Advance(Band& band, int until) {
    const int64_t w = width_;
    const float** taps = WorkerTaps();
    for (; band.done < until; ++band.done) {
      const int y = band.done;
      if (!full_) {
        for (const int need = std::min(y + k_.half, band.y1 - 1); band.next <= need; ++band.next)
          HorizontalRow(k_, data_ + band.next * w, width_, Row(band, band.next), taps);
      }
      // The taps inside the grid: i0 .. i1.
      const int i0 = std::max(0, k_.half - y);
      const int i1 = std::min(k_.count - 1, k_.half + (height_ - 1 - y));
      float divisor = 0.0f;
      for (int i = i0; i <= i1; ++i) {
        taps[i - i0] = Row(band, y - k_.half + i);
        divisor += k_.w[i];
      }
      float* dataRow = data_ + y * w;
      float* out = weights_ ? band.row : dataRow;
      filters::WeightedRowSum(taps, k_.w + i0, i1 - i0 + 1, divisor, width_, out);
      if (weights_) BlendRow(dataRow, band.row, weights_ + y * w, width_);
    }
  }

  float* data_;
  int width_, height_;
  Taps k_;
  const unsigned char* weights_;
  int bands_ = 1;
  bool full_ = false;
  std::vector<Band> band_;
  // The rows of the horizontal results start on 64-byte lines, so the vertical pass reads whole
  // lines.
  static constexpr int kAlign = 16;
  int stride_ = (width_ + kAlign - 1) / kAlign * kAlign;
  std::unique_ptr<float[]> pool_;
  std::vector<const float*> taps_;
  float* scratch_ = nullptr;
};

int Blur(float* data, int width, int height, float sigma, const unsigned char* weights, const BlurSteps& steps) {
  if (!(sigma >= 1e-10f) || !data || width <= 0 || height <= 0) return 0;
  GaussianKernel kernel;
  kernel.Build(sigma, std::max(width, height));
  SeparableBlur blur(data, width, height, kernel, weights);
  return blur.Run(steps);
}

}  // namespace

int BlurGaussian(float* data, int width, int height, float sigma, const BlurSteps& steps) {
  return Blur(data, width, height, sigma, nullptr, steps);
}

int BlurGaussianMasked(float* data, int width, int height, float sigma, const unsigned char* weights,
                       const BlurSteps& steps) {
  if (!weights) return 0;
  return Blur(data, width, height, sigma, weights, steps);
}

int BlurGaussianVariable(float* data, int width, int height, const float* sigmas, const BlurSteps& steps) {
  if (!data || !sigmas || width <= 0 || height <= 0) return 0;
  const int64_t w = width;
  const int64_t count = w * height;
  // A sigma below 0 or not a number blurs as 0; an infinite one as a huge one, which spans the grid.
  auto sigmaAt = [sigmas](int64_t i) { return sigmas[i] >= 0.0f ? std::min(sigmas[i], 1e30f) : 0.0f; };
  float smallest = 1e20f, largest = -1e20f;
  for (int64_t i = 0; i < count; ++i) {
    smallest = std::min(smallest, sigmaAt(i));
    largest = std::max(largest, sigmaAt(i));
  }
  if (std::fabs(largest - smallest) < 1e-5f) return largest > 1e-10f ? BlurGaussian(data, width, height, largest, steps) : 0;

  unsigned n = static_cast<unsigned>(GetProfileIntValue("Settings", "VariableSmoothingKernels", 1000));
  n = std::clamp(n, 4u, 10000u);
  const float e = static_cast<float>(n - 1) / (largest - smallest);
  const float step = 1.0f / e;
  const int longest = std::max(width, height);
  std::vector<GaussianKernel> kernels(n);
  std::vector<Taps> taps;
  taps.reserve(n);
  for (unsigned k = 0; k < n; ++k) {
    kernels[k].Build(static_cast<float>(k) * step + smallest, longest);
    taps.emplace_back(kernels[k]);
  }
  if (!filters::RoomFor(uint64_t(count) * sizeof(float))) throw std::bad_alloc();
  std::vector<float> scratch(static_cast<size_t>(count));
  auto kernelAt = [&](int64_t i) -> const Taps& {
    const float t = (sigmaAt(i) - smallest) * e;
    return taps[size_t(std::clamp(static_cast<int>(t), 0, static_cast<int>(n) - 1))];
  };

  const int64_t total = 2 * int64_t(height);
  const int chunk = StageRows(w * 64) * core::RowWorkers();
  for (int a = 0; a < height; a += chunk) {
    const int b = std::min(height, a + chunk);
    core::ParallelRows(a, b, w * 64, [&](int y) {
      const float* src = data + y * w;
      for (int x = 0; x < width; ++x) scratch[size_t(y * w + x)] = BorderSample(kernelAt(y * w + x), src, width, x);
    });
    if (steps && !steps(b, total)) return -1;
  }
  for (int a = 0; a < height; a += chunk) {
    const int b = std::min(height, a + chunk);
    core::ParallelRows(a, b, w * 64, [&](int y) {
      for (int x = 0; x < width; ++x) {
        const Taps& k = kernelAt(y * w + x);
        float acc = 0.0f, ws = 0.0f;
        for (int i = 0; i < k.count; ++i) {
          const int yy = y + i - k.half;
          if (yy < 0 || yy >= height) continue;
          acc += k.w[i] * scratch[size_t(yy * w + x)];
          ws += k.w[i];
        }
        data[y * w + x] = acc / ws;
      }
    });
    if (steps && !steps(int64_t(height) + b, total)) return -1;
  }
  return 0;
}
