// The Histogram window's behaviour: the heights of a surface counted into one bin per pixel
// column of its graph, the share of samples below each bin, the bars' lengths at a vertical
// zoom and the read-out of the bin under the mouse.
//
// The Qt window (app/histogram_window.*) only draws what this class holds and forwards its
// buttons, edits and mouse to it.
#pragma once

#include <string>
#include <vector>

class SurfMap;

class HistogramDlg {
 public:
  // The bar colour of the graph, 0x00BBGGRR.
  static constexpr unsigned kBarColour = 0xC00000;

  // Range 0..0, no bins, zoom 1; the command puts the surface's extremes into the range.
  explicit HistogramDlg(const SurfMap* surface);

  float Low() const { return low_; }
  float High() const { return high_; }
  void SetRange(float low, float high) {
    low_ = low;
    high_ = high;
  }

  // The number of bins: the width of the graph in pixels, fixed when the window opens. A width
  // below 1 or counts that cannot be made leave no graph (Bins() -1). False then.
  bool SetBins(int bins);
  int Bins() const { return bins_; }
  bool HasGraph() const { return bins_ > 0; }

  // Counts the surface over the range and derives the percentages, the largest count and the
  // bin width. The result of the count: 0, or -1 when the user cancelled it (the counts made so
  // far stay). Nothing without a graph.
  int Recompute();
  // "Refresh" with the texts of the two edits: when both read as numbers the range takes them
  // and the surface is counted again; otherwise nothing changes and `message` names the edit.
  bool Refresh(const std::string& lowText, const std::string& highText, std::string& message);

  const std::vector<int>& Counts() const { return counts_; }
  // For bin i the percentage of all counted samples below it (those below the range and bins
  // 0..i-1).
  const std::vector<float>& Cumulative() const { return cumulative_; }
  int Below() const { return below_; }
  int Above() const { return above_; }
  float Largest() const { return largest_; }
  float BinWidth() const { return binWidth_; }

  // The labels under the graph ("%0.4f" of low, the middle and high) and the two out-of-range
  // counts; all empty without a graph.
  struct Labels {
    std::string left, centre, right, below, above;
  };
  Labels GraphLabels() const;
  // The read-out of the bin in pixel column `column` of the graph; all empty outside the bins.
  struct Readout {
    std::string binLow, binHigh, count, percentile;
  };
  Readout ReadoutAt(int column) const;

  // The bar of bin i in a graph whose client area is `clientHeight` pixels high, from 0 up to
  // clientHeight - 2. No bars when every bin is empty.
  int BarLength(int bin, int clientHeight) const;

  double Zoom() const { return zoom_; }
  void ZoomIn() { zoom_ *= 2.0; }
  void ZoomReset() { zoom_ = 1.0; }
  void ZoomOut() { zoom_ *= 0.5; }

 private:
  const SurfMap* surface_;
  float low_ = 0, high_ = 0;
  int bins_ = -1;
  std::vector<int> counts_;
  std::vector<float> cumulative_;
  int below_ = 0, above_ = 0;
  float binWidth_ = 0;
  float largest_ = 0;
  double zoom_ = 1.0;
  bool counted_ = false;
};
