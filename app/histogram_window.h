// The "Histogram" window: draws a HistogramDlg - one bar per pixel column of its graph, the
// range's labels, the out-of-range counts and the read-out of the bin under the mouse - and
// forwards its edits and buttons (Refresh, +, u, -) to it. No OK or Cancel: Escape and the
// close box end it.
#pragma once

#include <QDialog>

class HistogramDlg;
class QLabel;
class QLineEdit;

namespace ferrow {

class HistogramGraph;

class HistogramWindow : public QDialog {
 public:
  // The graph's size in pixels: its width is the number of bins.
  static constexpr int kGraphWidth = 512;
  static constexpr int kGraphHeight = 256;

  HistogramWindow(HistogramDlg& model, QWidget* parent);

  HistogramDlg& Model() { return model_; }
  // The read-out of graph column x (-1: the mouse left the graph).
  void ShowReadout(int x);
  void Refresh();
  void UpdateLabels();

 private:
  HistogramDlg& model_;
  HistogramGraph* graph_;
  QLineEdit* low_;
  QLineEdit* high_;
  QLabel* left_;
  QLabel* centre_;
  QLabel* right_;
  QLabel* binLow_;
  QLabel* binHigh_;
  QLabel* count_;
  QLabel* percentile_;
  QLabel* below_;
  QLabel* above_;
};

}  // namespace ferrow
