// The tesselation model: its operations on points and strokes, the selection across the
// re-sorting, the overlay it draws and the point list it fills.
#include "mesh/tesselation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/surf_map.h"
#include "core/tool_view.h"

namespace {

using Tesselation::TesselationData;
using Tesselation::TessPoint;

// Keeps the list order, so comparing the result with a literal checks which points are there and
// how they are sorted.
std::vector<double> Xs(const TesselationData& t) {
  std::vector<double> x;
  for (const TessPoint& p : t.Points()) x.push_back(p.x);
  return x;
}

// Points (x, x^2) at height 10 x, of stroke 1, orders 1, 2, ... in the order given.
TesselationData Stroke(const std::vector<double>& xs) {
  // The radius is 0.01, so the xs given must lie further apart than that. A refused point fails
  // the test here, since it would shift the orders that later checks count on.
  TesselationData t;
  t.NewStroke();
  for (double x : xs) EXPECT_TRUE(t.AddPoint(x, x * x, 0.01, 10 * x));
  return t;
}

TEST(TesselationModel, AddPointRefusesOnlyStrictlyWithinTheRadius) {
  TesselationData t;
  t.NewStroke();
  EXPECT_TRUE(t.AddPoint(0, 0, 1.0, 5));
  EXPECT_FALSE(t.AddPoint(0.6, 0.6, 1.0, 5));  // 0.72 < 1
  EXPECT_EQ(t.Points().size(), 1u);
  // The refused point used up no order, which is why the next accepted one gets order 2.
  EXPECT_EQ(t.PointCounter(), 1);
  EXPECT_TRUE(t.AddPoint(1.0, 0, 1.0, 7));  // exactly the radius away
  ASSERT_EQ(t.Points().size(), 2u);
  EXPECT_EQ(t.Points()[1].stroke, 1);
  EXPECT_EQ(t.Points()[1].order, 2);
  EXPECT_EQ(t.Points()[1].z, 7);
  t.NewStroke();
  EXPECT_TRUE(t.AddPoint(5, 5, 1.0, 0));
  // A new stroke counts its orders from 1 again. Index 2 is (5, 5) because the list is sorted by
  // x: 0, 1, 5.
  EXPECT_EQ(t.GetStrokeAndOrder(2).stroke, 2);
  EXPECT_EQ(t.GetStrokeAndOrder(2).order, 1);
  // An index outside the list, on either side, gives a pair of -1 rather than a failure.
  EXPECT_EQ(t.GetStrokeAndOrder(3).stroke, -1);
  EXPECT_EQ(t.GetStrokeAndOrder(-1).order, -1);
}

TEST(TesselationModel, EveryChangeOfThePointSetSortsByXAndTriangulates) {
  TesselationData t = Stroke({5, 1, 4, 2, 3});
  EXPECT_EQ(Xs(t), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(t.Triangles().empty());
  for (const Tesselation::TessTriangle& tri : t.Triangles())
    for (int v : {tri.a, tri.b, tri.c}) EXPECT_TRUE(v >= 0 && v < 5);
  // A named vector is needed because DeletePoints sorts the list it is given in place.
  std::vector<int> all{0, 1, 2};
  t.DeletePoints(all);
  EXPECT_TRUE(t.Triangles().empty());  // two points left
}

// The selected index names the same point after the list is re-sorted, and -1 once it is gone.
TEST(TesselationModel, TheSelectionFollowsItsPoint) {
  TesselationData t = Stroke({3, 5, 7});
  ASSERT_EQ(t.SelectPointAt(5, 25, 0.1), 1);
  t.NewStroke();
  t.AddPoint(1, 1, 0.1, 0);  // now point 0
  ASSERT_EQ(t.Selected(), 2);
  EXPECT_EQ(t.Points()[2].x, 5);
  // The pair (1, 2) is the point at x = 5, the second one added. At 0.5 it sorts before the point
  // at 1, so its index goes from 2 to 0.
  t.MovePointByStroke(1, 2, 0.5, 0);  // the selected point itself moves to the front
  EXPECT_EQ(t.Selected(), 0);
  EXPECT_EQ(t.Points()[0].x, 0.5);
  std::vector<int> gone{0};
  t.DeletePoints(gone);
  EXPECT_EQ(t.Selected(), -1);
  // The deletion must leave no working marks behind in the points that stay.
  for (const TessPoint& p : t.Points()) EXPECT_EQ(p.workIndex, 0);

  // A selection left over from before Clear names no point of the next stroke.
  t.SelectPointAt(7, 49, 0.1);
  // The points left are at 1, 3 and 7, so the selection is index 2. The next stroke has four
  // points, so an index kept through Clear would still be in range and would wrongly name the
  // point at x = 3.
  ASSERT_GE(t.Selected(), 0);
  t.Clear();
  t.NewStroke();
  for (double x : {1.0, 2.0, 3.0, 4.0}) t.AddPoint(x, x, 0.1, 0);
  EXPECT_EQ(t.Selected(), -1);
}

TEST(TesselationModel, InsertIntoStrokeGoesJustBeforeThePoint) {
  TesselationData t = Stroke({1, 2, 3});
  t.NewStroke();
  t.AddPoint(9, 9, 0.1, 0);  // stroke 2
  const int second = t.FindPoint(2, 4, 0.01);
  // The arguments after the index are the height, then x and y. The new point takes order 2, and
  // the old orders 2 and 3 become 3 and 4. Its x of 2.5 puts it after the point at 2 in the list,
  // so only the orders show that it comes before that point in the stroke.
  ASSERT_TRUE(t.InsertIntoStroke(second, 42, 2.5, 7));
  std::vector<double> byOrder;
  for (int i : t.StrokePoints(1)) byOrder.push_back(t.Points()[i].x);
  EXPECT_EQ(byOrder, (std::vector<double>{1, 2.5, 2, 3}));
  std::vector<int> orders;
  for (int i : t.StrokePoints(1)) orders.push_back(t.Points()[i].order);
  EXPECT_EQ(orders, (std::vector<int>{1, 2, 3, 4}));
  TessPoint inserted;
  ASSERT_TRUE(t.GetPointByStroke(1, 2, inserted));
  EXPECT_EQ(inserted.z, 42);
  EXPECT_EQ(inserted.y, 7);
  EXPECT_EQ(t.StrokePoints(2).size(), 1u);

  // The end of the list is no point: nothing happens.
  const std::vector<TessPoint> before = t.Points();
  EXPECT_FALSE(t.InsertIntoStroke(static_cast<int>(before.size()), 1, 0, 0));
  EXPECT_FALSE(t.InsertIntoStroke(-1, 1, 0, 0));
  EXPECT_EQ(t.Points().size(), before.size());
}

TEST(TesselationModel, DeletePointsRemovesExactlyTheListedOnes) {
  TesselationData t = Stroke({0, 1, 2, 3, 4, 5});
  // Out of order, with 4 twice and with 17 and -3 outside the list. The duplicate must not take a
  // second point, and the strays must be passed over. Each x equals its index here, so the
  // survivors 1, 3 and 5 show directly which indices were kept.
  std::vector<int> doomed{4, 0, 2, 4, 17, -3};
  t.DeletePoints(doomed);
  EXPECT_EQ(doomed, (std::vector<int>{-3, 0, 2, 4, 4, 17}));
  EXPECT_EQ(Xs(t), (std::vector<double>{1, 3, 5}));
}

TEST(TesselationModel, DeleteStrokesRemovesTheirPointsOnly) {
  TesselationData t = Stroke({0, 1, 2});
  t.NewStroke();
  t.AddPoint(10, 0, 0.1, 0);
  t.NewStroke();
  t.AddPoint(20, 0, 0.1, 0);
  t.DeleteStrokes({1, 3});
  EXPECT_EQ(Xs(t), (std::vector<double>{10}));
}

TEST(TesselationModel, PairOperationsActOnTheFirstPointWithThePair) {
  TesselationData t = Stroke({1, 2, 3});
  TessPoint twin;
  twin.x = 0.5, twin.y = 4, twin.stroke = 1, twin.order = 3;
  t.AppendPoints({twin});  // two points now carry (1, 3); the new one sorts first
  TessPoint p;
  ASSERT_TRUE(t.GetPointByStroke(1, 3, p));
  EXPECT_EQ(p.x, 0.5);
  EXPECT_FALSE(t.GetPointByStroke(1, 9, p));

  // A raise changes only a height, so neither the sorting nor the triangles need to be made again.
  const auto triangles = t.Triangles().size();
  ASSERT_TRUE(t.RaisePointByStroke(1, 3, 2.5));
  EXPECT_EQ(t.Points()[0].z, 2.5);
  EXPECT_EQ(t.Triangles().size(), triangles);

  // This copy was taken before the raise and still carries the pair (1, 3). Setting it replaces
  // the twin at 0.5, the first in the list with that pair, and leaves the point at x = 3 alone.
  p.x = 9;
  p.z = -1;
  ASSERT_TRUE(t.SetPointByStroke(1, 3, p));
  EXPECT_EQ(Xs(t), (std::vector<double>{1, 2, 3, 9}));  // re-sorted
  ASSERT_TRUE(t.MovePointByStroke(1, 1, 10, 0));
  EXPECT_EQ(Xs(t), (std::vector<double>{2, 3, 9, 10}));
  EXPECT_FALSE(t.MovePointByStroke(5, 1, 0, 0));
  EXPECT_FALSE(t.SetPointByStroke(5, 1, p));
}

TEST(TesselationModel, StrokePointsGoByOrderAndRenumberCountsFromOne) {
  TesselationData t;
  std::vector<TessPoint> points(4);
  // Sorted by order these are index 3 (0), index 1 (3), then indices 0 and 2 (both 7). Renumbered
  // 1 to 4 in that sequence, the list reads 3, 2, 4, 1.
  const int orders[4] = {7, 3, 7, 0};
  for (int i = 0; i < 4; ++i) points[i].x = i, points[i].stroke = 2, points[i].order = orders[i];
  t.AppendPoints(points);
  EXPECT_EQ(t.StrokePoints(2), (std::vector<int>{3, 1, 0, 2}));  // equal orders in list order
  t.RenumberStroke(2);
  std::vector<int> renumbered;
  for (const TessPoint& p : t.Points()) renumbered.push_back(p.order);
  EXPECT_EQ(renumbered, (std::vector<int>{3, 2, 4, 1}));
}

TEST(TesselationModel, SpanAltitudes) {
  TesselationData t = Stroke({1, 2, 3});  // heights 10, 20, 30
  // The heights are mapped linearly from their own range onto the one given: 20 is halfway from 10
  // to 30, so it lands halfway from -1 to 1, at 0.
  t.SpanAltitudes(-1, 1);
  EXPECT_EQ(t.Points()[0].z, -1);
  EXPECT_EQ(t.Points()[1].z, 0);
  EXPECT_EQ(t.Points()[2].z, 1);
  // All at one height h: h (high - low) + low.
  TesselationData flat;
  flat.NewStroke();
  flat.AddPoint(0, 0, 0.1, 4);
  flat.AddPoint(1, 0, 0.1, 4);
  // With no range of heights to divide by, the result is 4 (5 - 2) + 2 = 14, which lies outside 2
  // to 5.
  flat.SpanAltitudes(2, 5);
  EXPECT_EQ(flat.Points()[0].z, 14);
  EXPECT_EQ(flat.Points()[1].z, 14);
}

// ---- the overlay ----

class FakeView final : public ToolView {
 public:
  // A sample lands on the pixel zoom times sample less scroll, in each direction. The tests change
  // these fields to get other mappings.
  double zoom = 2.0;
  int scrollX = 5, scrollY = 3, width = 150, height = 80;
  void GetScrollPosition(int& x, int& y) const override { x = scrollX, y = scrollY; }
  void ScrollToPosition(int, int) override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  double GetZoom() const override { return zoom; }
  void SetZoom(double) override {}
  void RedrawAll() override {}
  void RedrawRect(int, int, int, int) override {}
  int RefreshMapArea(int, int, int, int) override { return 0; }
  // Both conversions fail, so the pixels the tests expect can come only from the surface's edges,
  // the zoom and the scroll position.
  bool SampleToClient(double, double, int&, int&) const override { return false; }
  bool LatLonToClient(double, double, int&, int&) const override { return false; }
  void GetClientSize(int& w, int& h) const override { w = width, h = height; }
};

// Turns each drawing call into one line of text, so a test can compare kind, colour, position and
// sequence of the calls as plain strings.
class RecordingSink final : public Tesselation::OverlaySink {
 public:
  std::vector<std::string> calls;
  void LineStrip(const std::vector<Tesselation::OverlayPoint>& points, uint32_t colour) override {
    std::string s = "strip " + Colour(colour);
    for (const auto& p : points) s += " " + At(p);
    calls.push_back(s);
  }
  void Line(Tesselation::OverlayPoint from, Tesselation::OverlayPoint to, uint32_t colour) override {
    calls.push_back("line " + Colour(colour) + " " + At(from) + " " + At(to));
  }
  void Point(Tesselation::OverlayPoint at, int size, uint32_t colour) override {
    calls.push_back("point " + Colour(colour) + " " + std::to_string(size) + " " + At(at));
  }
  void Text(Tesselation::OverlayPoint at, const std::string& text, uint32_t colour) override {
    calls.push_back("text " + Colour(colour) + " " + At(at) + " " + text);
  }

 private:
  static std::string At(Tesselation::OverlayPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  static std::string Colour(uint32_t c) {
    char text[16];
    // Padded to six digits, so 0xFFFF reads 00FFFF. Even eight digits and the terminator fit the
    // buffer.
    std::snprintf(text, sizeof text, "%06X", c);
    return text;
  }
};

// 100 x 50 samples over 10..20 east and 45..50 north: 0.1 degrees a sample.
SurfMap Surface() {
  SurfMap s;
  EXPECT_EQ(s.SetSize(100, 50), 0);
  // West, east, north, south. Rows count down from the north edge, so 48 north is row (50 - 48) /
  // 0.1 = 20.
  s.SetEdges(10, 20, 50, 45);
  return s;
}

std::vector<std::string> Drawn(const TesselationData& t, int flags, const FakeView& view = FakeView()) {
  RecordingSink sink;
  t.Draw(Surface(), view, flags, sink);
  return sink.calls;
}

TEST(TesselationOverlay, PointsLandOnTheirPixelsLimitedToTheClientArea) {
  TesselationData t;
  std::vector<TessPoint> points(3);
  points[0].x = 12, points[0].y = 48;      // 2 (20) - 5, 2 (20) - 3
  points[1].x = 19.9, points[1].y = 44.0;  // beyond the client's right and bottom
  points[2].x = 9.0, points[2].y = 51.0;   // before its left and top
  t.AppendPoints(points);
  // The calls come in list order, by x: 9, 12, 19.9. The first is at sample (-10, -10), so pixel
  // (-25, -23) is raised to 0,0. The last is at sample (99, 60), so pixel (193, 117) is lowered to
  // 150,80, the client size itself and not one less.
  EXPECT_EQ(Drawn(t, Tesselation::kShowPoints),
            (std::vector<std::string>{"point 00FFFF 2 0,0", "point 00FFFF 2 35,37", "point 00FFFF 2 150,80"}));
}

TEST(TesselationOverlay, TrianglesStrokesAndTheSelectedPoint) {
  TesselationData t;
  t.NewStroke();
  t.AddPoint(12, 48, 0.01, 0);
  t.AddPoint(13, 46, 0.01, 0);
  t.NewStroke();
  t.AddPoint(14, 49, 0.01, 0);
  TessPoint loose;  // stroke 0: never joined
  loose.x = 12.5, loose.y = 49, loose.z = 2.3;
  t.AppendPoints({loose});
  t.SelectPointAt(12.5, 49, 0.01);
  ASSERT_EQ(t.Triangles().size(), 2u);

  FakeView view;
  view.zoom = 1, view.scrollX = 0, view.scrollY = 0, view.width = 1000, view.height = 1000;
  const std::vector<std::string> all = Drawn(t, 1 | 2 | 4, view);
  // Two triangle strips, one stroke line, four points and one label, in that sequence.
  ASSERT_EQ(all.size(), 8u);
  // A strip through a, b, c (not back to a) per triangle, in white.
  const std::string pixel[4] = {"20,20", "25,10", "30,40", "40,10"};  // the points by x
  for (int k = 0; k < 2; ++k) {
    const auto& tri = t.Triangles()[k];
    EXPECT_EQ(all[k], "strip FFFFFF " + pixel[tri.a] + " " + pixel[tri.b] + " " + pixel[tri.c]);
  }
  EXPECT_EQ(all[2], "line FF4000 20,20 30,40");  // stroke 1, order 1 to 2; stroke 2 has one point
  EXPECT_EQ(all[3], "point 00FFFF 2 20,20");
  EXPECT_EQ(all[4], "point 00FFFF 2 30,40");
  EXPECT_EQ(all[5], "point 00FFFF 2 40,10");
  // The selected point is second in the list but is drawn after the others, larger, and followed
  // by its height as text.
  EXPECT_EQ(all[6], "point 00FFFF 4 25,10");
  EXPECT_EQ(all[7], "text 1040FF 29,10 2.3");  // 4 pixels right of the point

  // Hiding flat triangles leaves out those whose corners are all at 0.
  EXPECT_EQ(Drawn(t, 2 | 8, view).size(), 1u);
  EXPECT_TRUE(Drawn(t, 0, view).empty());
}

// ---- the point list ----

class FakeList final : public Tesselation::PointListControl {
 public:
  std::vector<Tesselation::PointListColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> data;
  int ClientWidth() const override { return 400; }
  int ScrollArrowWidth() const override { return 17; }
  void SetColumns(const std::vector<Tesselation::PointListColumn>& c) override { columns = c; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  // Rows and their data run in parallel, so both must shrink together. The list must not be empty.
  void RemoveLastRow() override { rows.pop_back(), data.pop_back(); }
  void AppendRow(const std::string& text, int d) override {
    // All five columns exist from the start, since SetText uses at() and would throw on a column
    // that is not there.
    rows.push_back({text, "", "", "", ""});
    data.push_back(d);
  }
  void SetText(int row, int column, const std::string& text) override { rows.at(row).at(column) = text; }
};

TEST(TesselationPointList, ColumnsShareTheWidthLessTheScrollArrow) {
  FakeList list;
  TesselationData().SetupPointList(list);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& c : list.columns) got.push_back({c.heading, c.width});
  // The width to share is 400 - 17 = 383. The columns add up to 65 + 3 x 84 + 65 = 382, so they
  // fit without a horizontal scroll.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"ID", 65}, {"X", 84}, {"Y", 84}, {"Alt", 84}, {"Stroke", 65}}));
}

TEST(TesselationPointList, RowsFollowThePoints) {
  FakeList list;
  // More rows than points, so filling must both remove the surplus and overwrite the text of the
  // rows it keeps.
  for (int k = 0; k < 5; ++k) list.AppendRow("old", 100 + k);
  TesselationData t = Stroke({1.005, 2});
  t.FillPointList(list);
  ASSERT_EQ(list.rows.size(), 2u);
  // The first column is the index in the list, not the order in the stroke, which would be 2 here.
  EXPECT_EQ(list.rows[1], (std::vector<std::string>{"1", "2.00", "4.00", "20.00", "1"}));
  EXPECT_EQ(list.rows[0][0], "0");
  t.AppendPoints(std::vector<TessPoint>(2));
  t.FillPointList(list);
  ASSERT_EQ(list.rows.size(), 4u);
  // An appended row carries its point's index as data.
  EXPECT_EQ(list.data[3], 3);
  EXPECT_EQ(list.rows[3][0], "3");
}

}  // namespace
