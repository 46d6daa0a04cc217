// The stroke profile editor's model: profile coordinates, the picture's hit tests, inserting,
// dragging and deleting points, the height range and the way back to map coordinates.
#include "tools/stroke_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "support/scripted_fixture.h"

namespace {

using Tesselation::TessPoint;
using Tesselation::ToolTesselateLoftDlg;

TessPoint Point(double x, double y, double z, int order) {
  TessPoint p;
  p.x = x, p.y = y, p.z = z;
  p.stroke = 4;
  p.order = order;
  return p;
}

class StrokeProfileTest : public ScriptedHostTest {
 protected:
  // A stroke of `points` (given out of order) over a 64 x 64 surface with heights 0..10.
  void Open(std::vector<TessPoint> points) {
    surface_.SetSize(64, 64);
    surface_.SetMinMax(0, 10);
    editor_.SetSurface(&surface_);
    editor_.points = std::move(points);
    editor_.Initialise();
  }
  const ToolTesselateLoftDlg::ScreenPoint& At(size_t i) const { return editor_.ScreenPoints()[i]; }

  SurfMap surface_;
  ToolTesselateLoftDlg editor_;
};

TEST_F(StrokeProfileTest, AStrokeKeepsItsPlanThroughTheEditorAndComesBackNumberedFromZero) {
  // A diagonal stroke, given last point first.
  Open({Point(0.3, 0.4, 5, 3), Point(-0.6, -0.8, 1, 1), Point(-0.15, -0.2, 3, 2)});
  EXPECT_DOUBLE_EQ(editor_.ChordLength(), std::hypot(0.9, 1.2));
  // In profile coordinates the chord runs along x from its end (the last point).
  EXPECT_NEAR(editor_.points[2].x, 0, 1e-12);
  EXPECT_NEAR(editor_.points[0].x, editor_.ChordLength(), 1e-12);
  for (const TessPoint& p : editor_.points) EXPECT_NEAR(p.y, 0, 1e-12);
  // The chord start at the right edge, its end at the left.
  EXPECT_NEAR(At(0).x, ToolTesselateLoftDlg::kDefaultPictureWidth, 1);
  EXPECT_EQ(At(2).x, 0);
  editor_.Finish();
  const double x[] = {-0.6, -0.15, 0.3}, y[] = {-0.8, -0.2, 0.4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(editor_.points[size_t(i)].x, x[i], 1e-12);
    EXPECT_NEAR(editor_.points[size_t(i)].y, y[i], 1e-12);
    EXPECT_EQ(editor_.points[size_t(i)].order, i);
    EXPECT_EQ(editor_.points[size_t(i)].stroke, 4);
  }
}

TEST_F(StrokeProfileTest, TheHeightRangeReachesHalfAgainAboveEverything) {
  Open({Point(0, 0, 2, 1), Point(1, 0, 14, 2)});
  EXPECT_EQ(editor_.areaLow, 0);
  EXPECT_EQ(editor_.areaHigh, 21);
  // All at one height, the surface too: 1.5 height units from there.
  surface_.SetMinMax(3, 3);
  editor_.points = {Point(0, 0, 3, 1), Point(1, 0, 3, 2)};
  editor_.Initialise();
  EXPECT_EQ(editor_.areaLow, 3);
  EXPECT_EQ(editor_.areaHigh, 4.5);
  EXPECT_EQ(editor_.HeightAtRow(editor_.PictureHeight() - 1), 3);
}

TEST_F(StrokeProfileTest, AClickOnTheLineInsertsAPointAndOneBesideTheChordDoesNot) {
  Open({Point(-0.5, 0, 5, 1), Point(0, 0, 5, 2), Point(0.5, 0.2, 5, 3)});
  ASSERT_EQ(editor_.points.size(), 3u);
  // Right of the chord start or left of its end: no pair encloses the click.
  const int w = editor_.PictureWidth();
  editor_.LButtonDown(w - 1, 20);
  editor_.LButtonUp();
  editor_.LButtonDown(0, 20);
  editor_.LButtonUp();
  EXPECT_EQ(editor_.points.size(), 3u);
  // Half way between the first two points' columns, at a row's height.
  const int x = (At(0).x + At(1).x) / 2;
  editor_.LButtonDown(x, 50);
  editor_.LButtonUp();
  ASSERT_EQ(editor_.points.size(), 4u);
  const TessPoint& added = editor_.points[1];
  EXPECT_EQ(added.order, -1);
  EXPECT_EQ(added.stroke, 4);
  EXPECT_NEAR(added.z, editor_.HeightAtRow(50), 1e-12);
  const double m = double(x - At(0).x) / (At(2).x - At(0).x);
  EXPECT_NEAR(added.x, editor_.points[0].x + m * (editor_.points[2].x - editor_.points[0].x), 1e-12);
  // A click within two pixels of a point's column inserts nothing.
  editor_.LButtonDown(At(2).x + 2, 5);
  editor_.LButtonUp();
  EXPECT_EQ(editor_.points.size(), 4u);
}

TEST_F(StrokeProfileTest, DraggingMovesTheHeightAndWithShiftTheMiddlePointsAlongTheLine) {
  Open({Point(-0.5, 0, 5, 1), Point(0, 0, 5, 2), Point(0.5, 0, 5, 3)});
  const double x0 = editor_.points[0].x;
  // The first point only changes height, also with Shift.
  editor_.MouseMove(At(0).x - 1, At(0).y, false);
  editor_.LButtonDown(At(0).x - 1, At(0).y);
  ASSERT_EQ(editor_.Dragged(), 0);
  editor_.MouseMove(At(0).x - 60, 30, true);
  editor_.LButtonUp();
  EXPECT_EQ(editor_.points[0].x, x0);
  EXPECT_NEAR(editor_.points[0].z, editor_.HeightAtRow(30), 1e-12);
  // The middle one slides, held strictly between its neighbours' columns.
  editor_.LButtonDown(At(1).x, At(1).y);
  editor_.MouseMove(At(2).x - 40, At(1).y, true);
  editor_.LButtonUp();
  EXPECT_NEAR(At(1).x, At(2).x + 1, 1);
  EXPECT_GT(editor_.points[1].x, editor_.points[2].x);
  // Neighbours in one column leave no room to slide: nothing moves across (and nothing is NaN).
  editor_.points = {Point(0, 0, 5, 1), Point(-0.5, 0, 5, 2), Point(1e-9, 0, 5, 3), Point(-1, 0, 5, 4)};
  editor_.Initialise();
  ASSERT_EQ(At(0).x, At(2).x);
  editor_.MouseMove(At(1).x, At(1).y, false);
  editor_.LButtonDown(At(1).x, At(1).y);
  ASSERT_EQ(editor_.Dragged(), 1);
  const double before = editor_.points[1].x;
  editor_.MouseMove(At(1).x + 30, 10, true);
  editor_.LButtonUp();
  EXPECT_EQ(editor_.points[1].x, before);
  EXPECT_TRUE(std::isfinite(editor_.points[1].z));
}

TEST_F(StrokeProfileTest, AClosedStrokeSpreadsAlongItsFarthestPoint) {
  Open({Point(0, 0, 1, 1), Point(0.4, 0.3, 2, 2), Point(0.8, 0, 3, 3), Point(0, 0, 4, 4)});
  EXPECT_NEAR(editor_.ChordLength(), 0.8, 1e-12);
  EXPECT_TRUE(std::isfinite(editor_.HorizontalScale()));
  EXPECT_NEAR(At(2).x, editor_.PictureWidth(), 1);
  EXPECT_EQ(At(0).x, 0);
  EXPECT_FALSE(editor_.Background().IsEmpty());
  editor_.Finish();
  EXPECT_NEAR(editor_.points[1].x, 0.4, 1e-12);
  EXPECT_NEAR(editor_.points[1].y, 0.3, 1e-12);
  // All points in one place: still a finite picture.
  editor_.points = {Point(0.1, 0.1, 1, 1), Point(0.1, 0.1, 2, 2)};
  editor_.Initialise();
  EXPECT_TRUE(std::isfinite(editor_.HorizontalScale()));
}

TEST_F(StrokeProfileTest, DeletingKeepsTwoPoints) {
  Open({Point(-0.5, 0, 0, 1), Point(-0.2, 0, 0, 2), Point(0.2, 0, 5, 3), Point(0.5, 0, 0, 4)});
  editor_.DeleteZeroPoints();
  ASSERT_EQ(editor_.points.size(), 2u);
  EXPECT_EQ(editor_.points[0].z, 5);
  // D over a point: the last two stay.
  editor_.MouseMove(At(0).x - 1, At(0).y, false);
  EXPECT_EQ(editor_.Hovered(), 0);
  EXPECT_TRUE(editor_.KeyDown('D'));
  EXPECT_EQ(editor_.points.size(), 2u);
  EXPECT_FALSE(editor_.KeyDown('Q'));
}

TEST_F(StrokeProfileTest, ThePointMenuAndTheKeysEditTheHoveredPoint) {
  Open({Point(-0.5, 0, 1, 1), Point(0, 0, 2, 2), Point(0.5, 0, 3, 3)});
  // A right click away from every point shows no menu.
  editor_.MouseMove(5, 5, false);
  editor_.RButtonDown(5, 5);
  EXPECT_TRUE(host().Popups().empty());
  editor_.MouseMove(At(1).x, At(1).y, false);
  EXPECT_EQ(editor_.HoverLabel(), "2.0");
  host().QueuePopup(std::to_string(cmd::kCmdProfileSetHeight));
  host().QueueDialog(platform::DialogAnswer(500).Set("Up/Down (Z):", "8"));
  editor_.RButtonDown(300, 200);
  ASSERT_EQ(host().Popups().size(), 1u);
  EXPECT_EQ(host().Popups()[0].menuId, 509u);
  EXPECT_EQ(editor_.points[1].z, 8);
  editor_.MouseMove(At(1).x, At(1).y, false);
  host().QueueDialog(platform::DialogAnswer(479).Set("Height:", "6"));
  EXPECT_TRUE(editor_.KeyDown('S'));
  EXPECT_EQ(editor_.points[1].z, 6);
  editor_.MouseMove(At(1).x, At(1).y, false);
  host().QueuePopup(std::to_string(cmd::kCmdProfileDelete));
  editor_.RButtonDown(300, 200);
  EXPECT_EQ(editor_.points.size(), 2u);
}

TEST_F(StrokeProfileTest, TheDescriptionTakesTheAreaFieldsAndTheMouse) {
  SurfMap surface;
  surface.SetSize(64, 64);
  surface.SetMinMax(0, 0);
  ToolTesselateLoftDlg editor;
  editor.SetSurface(&surface);
  editor.points = {Point(-0.5, 0, 0, 1), Point(0.5, 0, 0, 2)};
  host().QueueDialog(platform::DialogAnswer(1607)
                         .Set("Area Low:", "0")
                         .Set("Area High:", "20")
                         .Set("1889", "move 200 100")
                         .Set("1889", "click 200 100"));
  EXPECT_EQ(editor.DoModal(), platform::IDOK);
  EXPECT_EQ(editor.areaHigh, 20);
  ASSERT_EQ(editor.points.size(), 3u);
  EXPECT_NEAR(editor.points[1].z, (200 - 100 - 1) * 20.0 / 200, 1e-6);
  EXPECT_NEAR(editor.points[1].x, 0, 1e-12);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ToolTesselateLoftDlg::kReadOut), "9.90");
}

}  // namespace
