/*
 * Shows a histogram model and holds no counts of its own. The constructor builds the controls,
 * fills the edits from the model, sets one bin per graph column and writes the labels. After that,
 * Refresh passes the typed range to the model, the zoom buttons change the bar scale, and mouse
 * moves over the graph ask for one bin's values. The graph reads the model afresh at each paint,
 * so whatever changes the model must also call update() on the graph.
 */
#include "app/histogram_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_renderer.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "shell/histogram_dlg.h"

namespace ferrow {

// The paint and mouse half of the window. It is created while the window's constructor is still
// running, before the read-out labels exist, so its own constructor must not call back into the
// window.
class HistogramGraph : public QWidget {
 public:
  HistogramGraph(HistogramWindow& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName("ctl1547");
    setFixedSize(HistogramWindow::kGraphWidth, HistogramWindow::kGraphHeight);
    // Without tracking, moves would arrive only while a mouse button is held.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const HistogramDlg& m = window_.Model();
    // With no graph to show, the white area and its frame are all that is painted.
    if (!m.HasGraph()) return;
    const unsigned c = HistogramDlg::kBarColour;
    // The colour is packed with red in the lowest byte, then green, then blue.
    p.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    // The lowest row above the frame: at a height of 256 the frame's bottom is row 255 and bars
    // start at row 254. A bar of length 3 covers rows 254, 253 and 252.
    const int h = height() - 2;
    for (int i = 0; i < m.Bins(); ++i) {
      const int d = m.BarLength(i, height());
      // Pixels h down to h - d + 1: the line leaves out its end point.
      if (d > 0) p.drawLine(i, h, i, h - d + 1);
    }
  }
  // The x position is passed on unscaled, which works because each column is one bin.
  void mouseMoveEvent(QMouseEvent* e) override { window_.ShowReadout(e->position().toPoint().x()); }
  void leaveEvent(QEvent*) override { window_.ShowReadout(-1); }

 private:
  HistogramWindow& window_;
};

namespace {

QLabel* Readout(QWidget* parent, int id) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString("ctl%1").arg(id));
  // The minimum width keeps short or empty texts from shrinking the label as the mouse moves.
  l->setMinimumWidth(90);
  return l;
}

}  // namespace

HistogramWindow::HistogramWindow(HistogramDlg& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle("Histogram");
  auto* layout = new QVBoxLayout(this);

  auto* range = new QHBoxLayout;
  low_ = new QLineEdit(this);
  low_->setObjectName("ctl1316");
  high_ = new QLineEdit(this);
  high_->setObjectName("ctl1244");
  auto* lowLabel = new QLabel("&Lowest", this);
  lowLabel->setBuddy(low_);
  auto* highLabel = new QLabel("&Highest", this);
  highLabel->setBuddy(high_);
  QPushButton* refresh = MakeControlButton("&Refresh", 1409, this);
  QPushButton* plus = MakeControlButton("+", 1442, this);
  QPushButton* unit = MakeControlButton("u", 1441, this);
  QPushButton* minus = MakeControlButton("-", 1440, this);
  for (QPushButton* b : {plus, unit, minus}) b->setFixedWidth(28);
  range->addWidget(lowLabel);
  range->addWidget(low_);
  range->addWidget(highLabel);
  range->addWidget(high_);
  range->addWidget(refresh);
  range->addStretch();
  range->addWidget(plus);
  range->addWidget(unit);
  range->addWidget(minus);
  QPushButton* help = MakeControlButton("&Help", platform::kHelpButtonId, this);
  range->addWidget(help);
  connect(help, &QPushButton::clicked, this, [] { platform::GetHost().ShowDialogHelp(432); });
  layout->addLayout(range);

  graph_ = new HistogramGraph(*this, this);
  layout->addWidget(graph_, 0, Qt::AlignHCenter);
  auto* scale = new QHBoxLayout;
  left_ = Readout(this, 1000);
  centre_ = Readout(this, 1008);
  centre_->setAlignment(Qt::AlignHCenter);
  right_ = Readout(this, 1016);
  right_->setAlignment(Qt::AlignRight);
  scale->addWidget(left_);
  scale->addStretch();
  scale->addWidget(centre_);
  scale->addStretch();
  scale->addWidget(right_);
  layout->addLayout(scale);

  auto* readouts = new QGridLayout;
  binLow_ = Readout(this, 1086);
  binHigh_ = Readout(this, 1085);
  count_ = Readout(this, 1435);
  percentile_ = Readout(this, 1364);
  below_ = Readout(this, 1080);
  above_ = Readout(this, 1053);
  const std::pair<const char*, QLabel*> cells[] = {{"Bin Low:", binLow_},       {"Bin High:", binHigh_},
                                                   {"Sample Count:", count_},   {"Percentile:", percentile_},
                                                   {"Below Range:", below_},    {"Above Range:", above_}};
  // Two label and value pairs to a row: i = 3 gives row 1, with the label in column 2 and its
  // value in column 3.
  for (int i = 0; i < 6; ++i) {
    readouts->addWidget(new QLabel(cells[i].first, this), i / 2, (i % 2) * 2);
    readouts->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
  }
  layout->addLayout(readouts);

  connect(refresh, &QPushButton::clicked, this, [this] {
    std::string message;
    // A refused range ends here, leaving the labels and the drawn bars as they were and the typed
    // text in place for correcting.
    if (!model_.Refresh(low_->text().toStdString(), high_->text().toStdString(), message)) {
      ShowRefusal(*this, message);
      return;
    }
    UpdateLabels();
    graph_->update();
  });
  // Enter in either edit counts again, as "Refresh" does.
  for (QLineEdit* e : {low_, high_}) connect(e, &QLineEdit::returnPressed, refresh, &QPushButton::click);
  // The zoom buttons only repaint: the labels and the read-out are not written again.
  connect(plus, &QPushButton::clicked, this, [this] {
    model_.ZoomIn();
    graph_->update();
  });
  connect(unit, &QPushButton::clicked, this, [this] {
    model_.ZoomReset();
    graph_->update();
  });
  connect(minus, &QPushButton::clicked, this, [this] {
    model_.ZoomOut();
    graph_->update();
  });

  // Nine significant digits are enough for a single-precision value to be read back exactly.
  low_->setText(QString::fromStdString(platform::FormatC("%.9g", double(model_.Low()))));
  high_->setText(QString::fromStdString(platform::FormatC("%.9g", double(model_.High()))));
  // The graph's fixed size is already in force before the window is shown, so width() gives 512
  // here. This must come before UpdateLabels, which takes its texts from the model.
  if (model_.SetBins(graph_->width())) model_.Recompute();
  UpdateLabels();
}

void HistogramWindow::UpdateLabels() {
  const HistogramDlg::Labels l = model_.GraphLabels();
  left_->setText(QString::fromStdString(l.left));
  centre_->setText(QString::fromStdString(l.centre));
  right_->setText(QString::fromStdString(l.right));
  below_->setText(QString::fromStdString(l.below));
  above_->setText(QString::fromStdString(l.above));
  // A new range makes the last bin's values stale, so the read-out goes back to its state without
  // a mouse.
  ShowReadout(-1);
}

void HistogramWindow::ShowReadout(int x) {
  const HistogramDlg::Readout r = model_.ReadoutAt(x);
  binLow_->setText(QString::fromStdString(r.binLow));
  binHigh_->setText(QString::fromStdString(r.binHigh));
  count_->setText(QString::fromStdString(r.count));
  percentile_->setText(QString::fromStdString(r.percentile));
}

// Repaints from the model as it stands; unlike the Refresh button it neither reads the edits nor
// counts again.
void HistogramWindow::Refresh() { graph_->update(); }

}  // namespace ferrow
