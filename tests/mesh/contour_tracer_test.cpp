/*
 * Runs a contour tracer over small height grids built from formulas and checks the polylines it
 * emits, then checks the list of levels computed from a range and an interval. A grid's row table
 * goes to a tracer subclass that stores each accepted line, and the tests compare those lines with
 * shapes known in advance. Most traces also go through one shared checker, which counts from the
 * samples alone how many line pieces must exist, so it finds missing and repeated pieces without
 * knowing the shape. Rectangles are given in inclusive sample indices.
 */
#include "mesh/contour_tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A height grid with a row table, as a surface hands it to the tracer (row 0 is south).
struct Grid {
  int width;
  int height;
  std::vector<float> data;
  // Each entry points into data, so data must keep its size and place for as long as the rows are
  // in use.
  std::vector<float*> rows;

  // The formula receives the column first and then the row, the same order as At. The data is
  // allocated at full size before any row address is taken.
  Grid(int w, int h, const std::function<float(int, int)>& f) : width(w), height(h), data(std::size_t(w) * h) {
    for (int r = 0; r < h; ++r) {
      rows.push_back(&data[std::size_t(r) * w]);
      for (int c = 0; c < w; ++c) rows.back()[c] = f(c, r);
    }
  }
  float At(int c, int r) const { return data[std::size_t(r) * width + c]; }
};

// Stores the lines the base class hands over during Trace. Lines accumulate over several traces
// until the caller clears them.
class RecordingTracer : public ContourTracer {
 public:
  explicit RecordingTracer(const Grid& g) : ContourTracer(g.rows.data(), g.width, g.height) {}

  std::vector<ContourPolyline> lines;
  // A negative value means that no line is ever refused.
  int refuseAfter = -1;  // emits this many lines, then refuses

 protected:
  // The refusal comes before the line is stored, so lines holds just the accepted ones. Storing a
  // copy keeps the results apart from the tracer's own polyline object.
  int EmitPolyline(ContourPolyline& polyline) override {
    if (refuseAfter >= 0 && static_cast<int>(lines.size()) >= refuseAfter) return -1;
    lines.push_back(polyline);
    return 0;
  }
};

// Uses a fresh tracer for each call, so nothing carries over between traces. The return code is
// passed on only when the caller supplies a place for it.
std::vector<ContourPolyline> TraceAll(const Grid& g, float level, ContourRect rect, int* result = nullptr) {
  RecordingTracer tracer(g);
  const int rc = tracer.Trace(level, rect);
  if (result) *result = rc;
  return tracer.lines;
}

// The right and bottom bounds are the last sample, not one past it: a 12 by 9 grid gives {0, 0,
// 11, 8}.
ContourRect Whole(const Grid& g) { return {0, 0, g.width - 1, g.height - 1}; }

// Checks the properties every trace must have over the rectangle's cells: every point lies on a
// cell edge where the edge's linear interpolation gives the level; consecutive points lie in one
// cell; no piece of line is emitted twice; and the pieces emitted are exactly as many as the cells
// hold (one per crossed cell, two per saddle).
void ExpectCompleteTrace(const Grid& g, float level, ContourRect rect, const std::vector<ContourPolyline>& lines) {
  std::size_t expected = 0;
  for (int j = rect.top; j < rect.bottom; ++j) {
    for (int i = rect.left; i < rect.right; ++i) {
      // The comparison is strict, so a sample equal to the level counts as low. The corners are
      // taken in order around the cell, which is what lets neighbouring ones be compared below.
      const bool a0 = g.At(i, j) > level, a1 = g.At(i + 1, j) > level;
      const bool a2 = g.At(i + 1, j + 1) > level, a3 = g.At(i, j + 1) > level;
      // Going once around the cell returns to the starting corner, so the number of changes is
      // even: 0 for no line, 2 for one piece, 4 for a saddle with two pieces.
      const int crossed = (a0 != a1) + (a1 != a2) + (a2 != a3) + (a3 != a0);
      expected += crossed == 4 ? 2 : crossed == 2 ? 1 : 0;
    }
  }
  std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> pieces;
  std::size_t emitted = 0;
  for (const ContourPolyline& line : lines) {
    // A fatal check leaves this function only; the calling test carries on after it.
    ASSERT_GE(line.Size(), 2u);
    for (const ContourPoint& p : line.points) {
      // A whole x puts the point on a grid column, a whole y on a row. A point with both is a
      // sample position and is handled as a row point below.
      const bool onColumn = p.x == std::floor(p.x);
      const bool onRow = p.y == std::floor(p.y);
      ASSERT_TRUE(onColumn || onRow) << p.x << "," << p.y;
      ASSERT_GE(p.x, rect.left);
      ASSERT_LE(p.x, rect.right);
      ASSERT_GE(p.y, rect.top);
      ASSERT_LE(p.y, rect.bottom);
      float value;
      if (onRow) {
        // The clamp keeps c + 1 inside the grid for a point on the last column. With width 12 and
        // x = 11, c becomes 10 and the weight 1, which gives exactly the sample at column 11.
        const int c = std::min(static_cast<int>(p.x), g.width - 2), r = static_cast<int>(p.y);
        value = g.At(c, r) + (p.x - c) * (g.At(c + 1, r) - g.At(c, r));
      } else {
        const int c = static_cast<int>(p.x), r = std::min(static_cast<int>(p.y), g.height - 2);
        value = g.At(c, r) + (p.y - r) * (g.At(c, r + 1) - g.At(c, r));
      }
      // The tolerance grows with the level because float rounding does: about 0.0001 near level 0,
      // but 0.0145 at level 144.
      EXPECT_NEAR(value, level, 1e-4f * (1.0f + std::fabs(level)));
    }
    for (std::size_t k = 1; k < line.Size(); ++k) {
      const ContourPoint a = line.points[k - 1], b = line.points[k];
      EXPECT_LE(std::fabs(a.x - b.x), 1.0f);
      EXPECT_LE(std::fabs(a.y - b.y), 1.0f);
      auto pa = std::make_pair(a.x, a.y), pb = std::make_pair(b.x, b.y);
      // Putting the smaller end first gives a piece the same key in both directions, so a line
      // retraced backwards is caught too.
      if (pb < pa) std::swap(pa, pb);
      EXPECT_TRUE(pieces.insert({pa, pb}).second) << "piece emitted twice at " << a.x << "," << a.y;
      ++emitted;
    }
  }
  // With repeats already ruled out above, a lower count means that a crossed cell was missed.
  EXPECT_EQ(emitted, expected);
}

// The comparison is exact, so an end point passes only if it carries the edge's whole-number
// coordinate without rounding.
bool OnRectEdge(const ContourPoint& p, ContourRect r) {
  return p.x == r.left || p.x == r.right || p.y == r.top || p.y == r.bottom;
}

TEST(ContourTracer, PlaneGivesOneOpenLineOnTheCrossing) {
  const Grid g(12, 9, [](int c, int r) { return 0.3f * c + 0.2f * r; });
  const float level = 2.05f;
  const auto lines = TraceAll(g, level, Whole(g));
  ASSERT_EQ(lines.size(), 1u);
  const ContourPolyline& line = lines[0];
  EXPECT_FALSE(line.closed);
  for (const ContourPoint& p : line.points) EXPECT_NEAR(0.3 * p.x + 0.2 * p.y, level, 1e-5);
  // From the south edge to the north edge, the last row included.
  EXPECT_TRUE(OnRectEdge(line.points.front(), Whole(g)));
  EXPECT_TRUE(OnRectEdge(line.points.back(), Whole(g)));
  const float ys[2] = {line.points.front().y, line.points.back().y};
  // The direction of the line is left open, so the ends are compared by their smaller and larger
  // y. On row 0 the plane meets the level at x = 6.83, on row 8 at x = 1.5.
  EXPECT_EQ(std::min(ys[0], ys[1]), 0.0f);
  EXPECT_EQ(std::max(ys[0], ys[1]), 8.0f);
  ExpectCompleteTrace(g, level, Whole(g), lines);
}

TEST(ContourTracer, LineFirstMetInsideIsEmittedOnceFromEdgeToEdge) {
  // A valley opening north: the scan meets the contour first at its lowest, interior point.
  const Grid g(15, 12, [](int c, int r) { return r - 0.15f * (c - 7.3f) * (c - 7.3f); });
  const float level = 2.5f;
  const auto lines = TraceAll(g, level, Whole(g));
  // The lowest point is near (7.3, 2.5) and the arms leave at about (0, 10.5) and (14, 9.2).
  // Following the contour one way only from the first crossing would leave an end inside the grid
  // or split the line in two.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].closed);
  EXPECT_TRUE(OnRectEdge(lines[0].points.front(), Whole(g)));
  EXPECT_TRUE(OnRectEdge(lines[0].points.back(), Whole(g)));
  ExpectCompleteTrace(g, level, Whole(g), lines);
}

TEST(ContourTracer, ParaboloidGivesOneClosedCircle) {
  const float cx = 20.3f, cy = 19.6f, radius = 12.0f;
  const Grid g(41, 40, [&](int c, int r) { return (c - cx) * (c - cx) + (r - cy) * (r - cy); });
  const auto lines = TraceAll(g, radius * radius, Whole(g));
  ASSERT_EQ(lines.size(), 1u);
  const ContourPolyline& line = lines[0];
  EXPECT_TRUE(line.closed);
  // A closed line repeats its first point at the end, with exactly equal coordinates.
  EXPECT_EQ(line.points.front().x, line.points.back().x);
  EXPECT_EQ(line.points.front().y, line.points.back().y);
  // The circle crosses 24 columns and 24 rows twice each, 96 grid edges in all, so 60 is a loose
  // lower bound.
  EXPECT_GT(line.Size(), 60u);
  // Linear interpolation of the square along a unit edge is off by at most 1/4 in height.
  for (const ContourPoint& p : line.points)
    EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), radius, 0.25 / (2 * radius) + 1e-4);
  ExpectCompleteTrace(g, radius * radius, Whole(g), lines);
}

TEST(ContourTracer, TwoHillsGiveTwoClosedLines) {
  const Grid g(30, 16, [](int c, int r) {
    // The peaks are just over 14 apart, so where both hills are above zero their sum is below 10 +
    // 8 - 14 = 4. That stays under level 5 and keeps the two contours separate.
    const float d1 = std::hypot(c - 7.5f, r - 8.0f), d2 = std::hypot(c - 21.5f, r - 7.5f);
    return std::max(10.0f - d1, 0.0f) + std::max(8.0f - d2, 0.0f);
  });
  const auto lines = TraceAll(g, 5.0f, Whole(g));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].closed);
  EXPECT_TRUE(lines[1].closed);
  // Scan order: the western hill's line reaches a lower row first.
  EXPECT_LT(lines[0].points[0].x, 15.0f);
  EXPECT_GT(lines[1].points[0].x, 15.0f);
  ExpectCompleteTrace(g, 5.0f, Whole(g), lines);
}

// Two diagonal peaks meeting in one saddle cell (2, 2): corners (2, 2) and (3, 3) are high.
TEST(ContourTracer, SaddleIsDecidedByTheCellMean) {
  struct Case {
    float high;
    float level;
    std::size_t lines;
  };
  // Mean of the saddle cell: high / 2. Above the level, the two peaks join into one line.
  const Case cases[] = {{1.0f, 0.4f, 1}, {1.0f, 0.6f, 2}, {3.0f, 1.4f, 1}, {3.0f, 1.6f, 2}};
  // Each pair of levels lies just either side of the mean, 0.5 and then 1.5. The second pair rules
  // out a fixed threshold: comparing the level with 0.5 would separate the peaks at 1.4 as well.
  for (const Case& k : cases) {
    const Grid g(6, 6, [&](int c, int r) { return (c == 2 && r == 2) || (c == 3 && r == 3) ? k.high : 0.0f; });
    const auto lines = TraceAll(g, k.level, Whole(g));
    ASSERT_EQ(lines.size(), k.lines) << "high " << k.high << " level " << k.level;
    for (const ContourPolyline& line : lines) EXPECT_TRUE(line.closed);
    ExpectCompleteTrace(g, k.level, Whole(g), lines);
  }
}

TEST(ContourTracer, SaddleWithOpenLinesTracesBothPieces) {
  // A checkerboard: every cell is a saddle and every piece must come out exactly once.
  const Grid g(9, 8, [](int c, int r) { return ((c + r) % 2) ? 1.0f : 0.0f + 0.01f * c; });
  // The small slope applies to the low samples only, so cell means run from 0.5025 to 0.5375.
  // Level 0.3 is below all of them and 0.55 above all of them, which exercises both ways of
  // joining a saddle.
  for (float level : {0.3f, 0.55f}) ExpectCompleteTrace(g, level, Whole(g), TraceAll(g, level, Whole(g)));
}

TEST(ContourTracer, LevelOutsideTheDataGivesNoLine) {
  const Grid g(10, 10, [](int c, int r) { return 5.0f + c + r; });
  // The samples run from 5 to 23. Level 23 equals the highest one, and since no sample is strictly
  // above it there is nothing to trace.
  for (float level : {4.0f, 23.0f, 30.0f}) {
    int rc = 99;
    EXPECT_TRUE(TraceAll(g, level, Whole(g), &rc).empty()) << level;
    EXPECT_EQ(rc, ContourTracer::kOk);
  }
  const Grid flat(10, 10, [](int, int) { return 7.0f; });
  EXPECT_TRUE(TraceAll(flat, 7.0f, Whole(flat)).empty());
}

TEST(ContourTracer, RectangleIsOrderedAndClipped) {
  const Grid g(20, 18, [](int c, int r) { return std::hypot(c - 9.5f, r - 8.7f); });
  const auto whole = TraceAll(g, 5.0f, Whole(g));
  ASSERT_EQ(whole.size(), 1u);
  // Once ordered and clipped, each of these is the whole grid {0, 0, 19, 17}, so the points must
  // match exactly and in the same sequence.
  const ContourRect variants[] = {{19, 17, 0, 0}, {-5, 40, 300, -2}, {0, 17, 19, 0}};
  for (const ContourRect& r : variants) {
    const auto lines = TraceAll(g, 5.0f, r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.size(), whole[0].points.size());
    for (std::size_t k = 0; k < lines[0].Size(); ++k) {
      EXPECT_EQ(lines[0].points[k].x, whole[0].points[k].x);
      EXPECT_EQ(lines[0].points[k].y, whole[0].points[k].y);
    }
  }
  // A part of the circle: the window cuts it into open lines that end on the window's edges.
  const ContourRect window{12, 11, 6, 3};
  // The same window with its corners in order. The checker needs this form, because its cell loops
  // would count nothing if left were greater than right.
  const ContourRect ordered{6, 3, 12, 11};
  const auto part = TraceAll(g, 5.0f, window);
  ASSERT_FALSE(part.empty());
  for (const ContourPolyline& line : part) {
    EXPECT_FALSE(line.closed);
    EXPECT_TRUE(OnRectEdge(line.points.front(), ordered));
    EXPECT_TRUE(OnRectEdge(line.points.back(), ordered));
  }
  ExpectCompleteTrace(g, 5.0f, ordered, part);
}

TEST(ContourTracer, TooSmallRectangleIsRefused) {
  const Grid g(20, 20, [](int c, int r) { return float(c + r); });
  struct Case {
    ContourRect rect;
    int result;
  };
  // Bounds are inclusive, so 2 to 5 is 5 - 2 + 1 = 4 samples, and five are needed each way.
  // Columns 17 to 30 would be 14 samples, so that case is refused only if the size is taken after
  // clipping.
  const Case cases[] = {
      {{2, 2, 5, 10}, ContourTracer::kTooSmall},     // 4 samples across
      {{2, 2, 6, 5}, ContourTracer::kTooSmall},      // 4 samples up
      {{2, 2, 6, 6}, ContourTracer::kOk},            // 5 by 5
      {{17, 0, 30, 19}, ContourTracer::kTooSmall},   // clipped to 3 samples across
      {{25, 25, 40, 40}, ContourTracer::kTooSmall},  // outside the grid
  };
  for (const Case& k : cases) {
    int rc = 99;
    TraceAll(g, 10.5f, k.rect, &rc);
    EXPECT_EQ(rc, k.result) << k.rect.left << "," << k.rect.top << "," << k.rect.right << "," << k.rect.bottom;
  }
  const Grid tiny(4, 4, [](int c, int r) { return float(c + r); });
  int rc = 99;
  // The samples run from 0 to 6, so level 2.5 does cross this grid; the result is empty because of
  // the size alone.
  EXPECT_TRUE(TraceAll(tiny, 2.5f, Whole(tiny), &rc).empty());
  EXPECT_EQ(rc, ContourTracer::kTooSmall);
}

TEST(ContourTracer, RefusingEmitterStopsTheTrace) {
  const Grid g(30, 16, [](int c, int r) {
    return std::max(6.0f - std::hypot(c - 7.5f, r - 8.0f), 0.0f) + std::max(6.0f - std::hypot(c - 21.5f, r - 7.5f), 0.0f);
  });
  RecordingTracer tracer(g);
  // Level 3 gives two separate circles. The first is accepted and the second refused, so one line
  // remains recorded and the refusal must show in the return code.
  tracer.refuseAfter = 1;
  EXPECT_EQ(tracer.Trace(3.0f, Whole(g)), ContourTracer::kEmitFailed);
  EXPECT_EQ(tracer.lines.size(), 1u);
}

TEST(ContourTracer, TracingAgainGivesTheSameLines) {
  const Grid g(64, 48, [](int c, int r) { return std::sin(c * 0.31f) * std::cos(r * 0.23f) + 0.01f * c; });
  RecordingTracer tracer(g);
  ASSERT_EQ(tracer.Trace(0.2f, Whole(g)), ContourTracer::kOk);
  const std::vector<ContourPolyline> first = tracer.lines;
  ASSERT_GT(first.size(), 3u);
  ExpectCompleteTrace(g, 0.2f, Whole(g), first);
  // The recorder only appends, so without this the second trace would be added to the first. The
  // same tracer is used on purpose: state left over from the first run would show as missing or
  // different lines.
  tracer.lines.clear();
  ASSERT_EQ(tracer.Trace(0.2f, Whole(g)), ContourTracer::kOk);
  ASSERT_EQ(tracer.lines.size(), first.size());
  for (std::size_t n = 0; n < first.size(); ++n) {
    EXPECT_EQ(tracer.lines[n].closed, first[n].closed);
    ASSERT_EQ(tracer.lines[n].Size(), first[n].Size());
    for (std::size_t k = 0; k < first[n].Size(); ++k) {
      EXPECT_EQ(tracer.lines[n].points[k].x, first[n].points[k].x);
      EXPECT_EQ(tracer.lines[n].points[k].y, first[n].points[k].y);
    }
  }
}

TEST(ContourLevels, FromMinimumToMaximumByInterval) {
  struct Case {
    float minimum, maximum, interval;
    std::vector<float> levels;
  };
  // Levels start at the minimum itself, not at a multiple of the interval, hence -23, -13, -3. A
  // maximum that falls on a step is included, even for 0.1, which has no exact binary form. NaN
  // needs its own case because a test such as interval <= 0 is false for it.
  const Case cases[] = {
      {20, 95, 10, {20, 30, 40, 50, 60, 70, 80, 90}},
      {20, 90, 10, {20, 30, 40, 50, 60, 70, 80, 90}},
      {-23, 5, 10, {-23, -13, -3}},
      {0.0f, 0.3f, 0.1f, {0.0f, 0.1f, 0.2f, 0.3f}},
      {20, 95, 500, {20}},  // an interval wider than the range: the minimum only
      {7, 7, 1, {7}},
      {20, 95, 0, {}},
      {20, 95, -10, {}},
      {95, 20, 10, {}},
      {20, 95, NAN, {}},
  };
  for (const Case& k : cases) {
    const std::vector<float> got = ContourLevels(k.minimum, k.maximum, k.interval);
    ASSERT_EQ(got.size(), k.levels.size()) << k.minimum << ".." << k.maximum << " by " << k.interval;
    for (std::size_t n = 0; n < got.size(); ++n) EXPECT_FLOAT_EQ(got[n], k.levels[n]);
  }
}

TEST(ContourLevels, ManyLevelsAreComputedWithoutDriftAndCapped) {
  const std::vector<float> levels = ContourLevels(1000.0f, 1999.0f, 0.01f);
  // 999 / 0.01 is 99900 steps, plus the minimum itself. Repeated float addition would fail here:
  // above 1024 floats are 1/8192 apart, so each step would round to 82/8192, about 0.01001, and
  // the sum would be off by nearly 1 at the end.
  ASSERT_EQ(levels.size(), 99901u);
  EXPECT_FLOAT_EQ(levels[50000], 1500.0f);
  EXPECT_FLOAT_EQ(levels.back(), 1999.0f);
  // The step count would be about 1e40, beyond the range of float and of any 64-bit integer, so
  // the limit has to apply before the count is used as a size.
  EXPECT_EQ(ContourLevels(0.0f, 1e30f, 1e-10f).size(), kMaxContourLevels);
}

}  // namespace
