/*
 * Counts a surface's heights into bins and turns the counts into texts and bar lengths for the
 * graph. SetBins must succeed first and Recompute must follow it; until then the read-outs are
 * empty and the bars have length 0. SetRange alone does not recount, whereas Refresh sets the
 * range and counts in one step.
 */
#include "shell/histogram_dlg.h"

#include <algorithm>
#include <new>

#include "core/surf_map.h"
#include "platform/c_locale.h"

HistogramDlg::HistogramDlg(const SurfMap* surface) : surface_(surface) {}

// The old state is dropped first, so a failed call leaves no graph rather than the previous one.
bool HistogramDlg::SetBins(int bins) {
  counts_.clear();
  cumulative_.clear();
  counted_ = false;
  bins_ = -1;
  if (bins <= 0) return false;
  try {
    counts_.assign(size_t(bins), 0);
    cumulative_.assign(size_t(bins), 0.0f);
  } catch (const std::bad_alloc&) {
    counts_.clear();
    cumulative_.clear();
    return false;
  }
  bins_ = bins;
  return true;
}

// With 10 samples below, bins of 30 and 60 and none above, the total is 100, the percentages are
// 10 and 40 and the largest count is 60.
int HistogramDlg::Recompute() {
  if (!HasGraph()) return 0;
  int rc = 0;
  below_ = above_ = 0;
  if (surface_) {
    rc = surface_->ComputeHistogram(counts_.data(), bins_, low_, high_, &below_, &above_);
  } else {
    std::fill(counts_.begin(), counts_.end(), 0);
  }
  double total = double(below_) + double(above_);
  for (int c : counts_) total += c;
  // Avoids a division by zero when nothing was counted.
  const float d = total > 0 ? static_cast<float>(total) : 1.0f;
  double running = below_;
  largest_ = 0;
  for (int i = 0; i < bins_; ++i) {
    // Stored before the bin's own count is added, so it is the share below the bin.
    cumulative_[i] = static_cast<float>(running) * (100.0f / d);
    running += counts_[i];
    largest_ = std::max(largest_, static_cast<float>(counts_[i]));
  }
  binWidth_ = (high_ - low_) / static_cast<float>(bins_);
  counted_ = true;
  return rc;
}

bool HistogramDlg::Refresh(const std::string& lowText, const std::string& highText, std::string& message) {
  double lo, hi;
  if (!platform::ParseDoubleC(lowText, lo)) {
    message = "Please enter a number for the lowest height.";
    return false;
  }
  if (!platform::ParseDoubleC(highText, hi)) {
    message = "Please enter a number for the highest height.";
    return false;
  }
  message.clear();
  SetRange(static_cast<float>(lo), static_cast<float>(hi));
  Recompute();
  return true;
}

HistogramDlg::Labels HistogramDlg::GraphLabels() const {
  Labels l;
  if (!HasGraph()) return l;
  l.left = platform::FormatC("%0.4f", double(low_));
  l.centre = platform::FormatC("%0.4f", (double(low_) + double(high_)) / 2);
  l.right = platform::FormatC("%0.4f", double(high_));
  l.below = platform::FormatC("%d", below_);
  l.above = platform::FormatC("%d", above_);
  return l;
}

HistogramDlg::Readout HistogramDlg::ReadoutAt(int column) const {
  Readout r;
  if (!HasGraph() || !counted_ || column < 0 || column >= bins_) return r;
  r.binLow = platform::FormatC("%0.4f", double(low_ + column * binWidth_));
  r.binHigh = platform::FormatC("%0.4f", double(low_ + (column + 1) * binWidth_));
  r.count = platform::FormatC("%d", counts_[column]);
  r.percentile = platform::FormatC("%0.2f", double(cumulative_[column]));
  return r;
}

// For a height of 102 the limit is 100. With a largest count of 50, a bin of 25 gives 50 at zoom 1
// and is cut to 100 at zoom 4.
int HistogramDlg::BarLength(int bin, int clientHeight) const {
  const int h = clientHeight - 2;
  if (!counted_ || bin < 0 || bin >= bins_ || h <= 0 || !(largest_ > 0) || counts_[bin] <= 0) return 0;
  const float d = (static_cast<float>(h) / largest_) * static_cast<float>(zoom_) * static_cast<float>(counts_[bin]);
  // Compared before converting: a zoom large enough to overflow the integer cuts at the top.
  if (!(d < static_cast<float>(h))) return h;
  return std::max(0, static_cast<int>(d));
}
