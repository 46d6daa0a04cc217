// The Histogram window's model: bins over the graph's width, cumulative percentages, read-outs,
// bar lengths at a zoom, the refresh with edits that do not read as numbers.
#include "shell/histogram_dlg.h"

#include <gtest/gtest.h>

#include "core/surf_map.h"

namespace {

// 10 x 10 samples: heights 0..99, one each.
SurfMap Ramp() {
  // The sample in column x of row y has the height y * 10 + x, so row 3, column 4 holds 34.
  SurfMap s;
  s.SetSize(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) s.GetRows()[y][x] = float(y * 10 + x);
  // The heights were written straight into the rows, so the surface's range has to be worked out
  // again afterwards.
  s.UpdateMinMax();
  return s;
}

}  // namespace

// A bin's percentage leaves out its own samples. Bin 0 starts with the 20 below the range, and bin
// 2 adds two bins of 10 for 40 of 100 samples. The last bin therefore shows 60, not 70.
TEST(HistogramDlgTest, CumulativePercentagesCountTheSamplesBelowEachBin) {
  SurfMap s = Ramp();
  HistogramDlg m(&s);
  m.SetRange(20.0f, 70.0f);  // 20 samples below, 30 at or above 70
  ASSERT_TRUE(m.SetBins(5));
  m.Recompute();
  EXPECT_EQ(m.Below(), 20);
  EXPECT_EQ(m.Above(), 30);
  EXPECT_EQ(m.Counts(), (std::vector<int>{10, 10, 10, 10, 10}));
  EXPECT_EQ(m.Cumulative(), (std::vector<float>{20, 30, 40, 50, 60}));
  EXPECT_FLOAT_EQ(m.BinWidth(), 10.0f);
  EXPECT_FLOAT_EQ(m.Largest(), 10.0f);

  // Bin 2 begins at 20 + 2 * 10 = 40 and ends where bin 3 begins.
  const HistogramDlg::Readout r = m.ReadoutAt(2);
  EXPECT_EQ(r.binLow, "40.0000");
  EXPECT_EQ(r.binHigh, "50.0000");
  EXPECT_EQ(r.count, "10");
  EXPECT_EQ(r.percentile, "40.00");
  // A bin number outside 0 to 4 gives empty texts.
  for (int outside : {-1, 5}) EXPECT_TRUE(m.ReadoutAt(outside).binLow.empty()) << outside;

  const HistogramDlg::Labels l = m.GraphLabels();
  EXPECT_EQ(l.left, "20.0000");
  EXPECT_EQ(l.centre, "45.0000");
  EXPECT_EQ(l.right, "70.0000");
  EXPECT_EQ(l.below, "20");
  EXPECT_EQ(l.above, "30");
}

TEST(HistogramDlgTest, OneHeightFillsOneBarAndSplitsThePercentiles) {
  SurfMap s;
  s.SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) s.GetRows()[y][x] = 5.0f;
  HistogramDlg m(&s);
  m.SetRange(0.0f, 10.0f);
  m.SetBins(300);
  m.Recompute();
  // Height 5 in the range 0 to 10 falls into bin 5 * 300 / 10 = 150.
  EXPECT_EQ(m.Counts()[150], 64);
  // The longest bar gets the graph's height less 2 pixels, here 102 - 2 = 100.
  EXPECT_EQ(m.BarLength(150, 102), 100) << "full height at zoom 1";
  EXPECT_EQ(m.BarLength(149, 102), 0);
  EXPECT_FLOAT_EQ(m.Cumulative()[150], 0.0f);
  // All 64 samples lie in bin 150, so the percentage jumps from 0 to 100 from that bin to the
  // next.
  EXPECT_FLOAT_EQ(m.Cumulative()[151], 100.0f);
  // 300 bins: bin i reads low + i (high - low) / 300.
  EXPECT_EQ(m.ReadoutAt(30).binLow, "1.0000");
  EXPECT_EQ(m.ReadoutAt(30).binHigh, "1.0333");
}

TEST(HistogramDlgTest, ZoomScalesBarsAndCutsThemAtTheTop) {
  SurfMap s = Ramp();
  HistogramDlg m(&s);
  m.SetRange(0.0f, 100.0f);
  m.SetBins(4);  // 25 samples each
  m.Recompute();
  // Each step starts from the zoom the step before left, so the order counts: the factor runs 0.5,
  // 1, 0.5, 0.25, 0.5, 1, 2. At 2 the bar would be 80 pixels and is cut to 40.
  struct Step {
    void (HistogramDlg::*op)();
    int bar;  // of a 42-pixel graph: h = 40
  } steps[] = {{&HistogramDlg::ZoomOut, 20}, {&HistogramDlg::ZoomReset, 40}, {&HistogramDlg::ZoomOut, 20},
               {&HistogramDlg::ZoomOut, 10}, {&HistogramDlg::ZoomIn, 20},    {&HistogramDlg::ZoomIn, 40},
               {&HistogramDlg::ZoomIn, 40}};
  for (const Step& st : steps) {
    (m.*st.op)();
    EXPECT_EQ(m.BarLength(1, 42), st.bar) << m.Zoom();
  }
  for (int i = 0; i < 200; ++i) m.ZoomIn();  // the zoom overflows to infinity
  EXPECT_EQ(m.BarLength(1, 42), 40);
}

TEST(HistogramDlgTest, EmptyBinsDrawNoBars) {
  SurfMap s = Ramp();
  HistogramDlg m(&s);
  m.SetRange(1000.0f, 2000.0f);  // everything below
  m.SetBins(16);
  m.Recompute();
  EXPECT_EQ(m.Below(), 100);
  // With no sample in any bin the largest count is 0, and BarLength has to give 0 without dividing
  // by it.
  EXPECT_FLOAT_EQ(m.Largest(), 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.BarLength(i, 50), 0);
  EXPECT_FLOAT_EQ(m.Cumulative()[0], 100.0f);
}

TEST(HistogramDlgTest, RefreshRecountsOnlyWhenBothEditsAreNumbers) {
  SurfMap s = Ramp();
  HistogramDlg m(&s);
  m.SetRange(0.0f, 100.0f);
  m.SetBins(10);
  m.Recompute();
  struct Case {
    const char* low;
    const char* high;
    bool ok;
    float expectLow, expectHigh;
  } cases[] = {
      {"10", "abc", false, 0, 100},
      {"x", "50", false, 0, 100},
      {"", "50", false, 0, 100},
      {"10", "60", true, 10, 60},
  };
  for (const Case& c : cases) {
    std::string message;
    // Both texts must read as numbers before either is used: "10" with "abc" leaves the low end at
    // 0. A message is set only on a refusal.
    EXPECT_EQ(m.Refresh(c.low, c.high, message), c.ok) << c.low << " " << c.high;
    EXPECT_EQ(message.empty(), c.ok);
    EXPECT_FLOAT_EQ(m.Low(), c.expectLow);
    EXPECT_FLOAT_EQ(m.High(), c.expectHigh);
  }
  // The last case was accepted, so the range is now 10 to 60 in 10 bins of 5. Heights 0 to 9 lie
  // below it and 10 to 14 fill the first bin.
  EXPECT_EQ(m.Below(), 10);
  EXPECT_EQ(m.Counts()[0], 5);
}

TEST(HistogramDlgTest, NoGraphWithoutWidth) {
  SurfMap s = Ramp();
  HistogramDlg m(&s);
  EXPECT_FALSE(m.SetBins(0));
  // Refusing a width of 0 leaves -1 as the bin count, and the calls below then give zero or empty
  // results instead of failing.
  EXPECT_EQ(m.Bins(), -1);
  EXPECT_EQ(m.Recompute(), 0);
  EXPECT_TRUE(m.GraphLabels().left.empty());
  EXPECT_EQ(m.BarLength(0, 100), 0);
}
