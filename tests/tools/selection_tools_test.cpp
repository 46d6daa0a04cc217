// The selection tools driven through the view: outlines filled into the mask with the combine
// mode of the keys held, drawn on the edge of what they fill at any zoom, and undone as one step.
#include "tools/selection_tools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/tool_overlay.h"
#include "tool_view_fixture.h"

namespace {

struct StripRecorder : ToolOverlay {
  std::vector<std::vector<OverlayPoint>> strips;
  void LineStrip(const std::vector<OverlayPoint>& points, uint32_t) override { strips.push_back(points); }
  void Line(OverlayPoint, OverlayPoint, uint32_t) override {}
  void Point(OverlayPoint, int, uint32_t) override {}
  void Text(OverlayPoint, const std::string&, uint32_t) override {}
};

class SelectionToolsTest : public ToolViewTest {
 protected:
  // The selected samples as a bounding box {x0, y0, x1, y1} (inclusive) and their count.
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
  };
  Box Selected() {
    Box b;
    for (int y = 0; y < Surface().GetHeight(); ++y)
      for (int x = 0; x < Surface().GetWidth(); ++x)
        if (Mask(x, y) >= 128) {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
  uitool::ToolSelectBase& Tool() { return *static_cast<uitool::ToolSelectBase*>(frame_->GetCurrentTool()); }
  void Keys(bool shift, bool ctrl) {
    host().SetShift(shift);
    host().SetCtrl(ctrl);
    view_->OnKeyDown(shift ? 16 : 17, 1, 0);
  }
};

TEST_F(SelectionToolsTest, ARectangleFillsTheSamplesBetweenItsCornersAndIsOneUndoStep) {
  Open(64, 48, uitool::ToolSelectRectangle::kToolId);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Selection Options");
  Drag({{10, 5}, {14, 9}, {20, 15}});
  // The corners are the top left corners of the pressed and released samples' pixels.
  const Box b = Selected();
  EXPECT_EQ(b.x0, 10);
  EXPECT_EQ(b.x1, 19);
  EXPECT_EQ(b.y0, 6);
  EXPECT_EQ(b.y1, 15);
  EXPECT_EQ(b.count, 100);
  EXPECT_TRUE(Surface().GetSelection()->IsActive());
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Rectangle Selection");
  EXPECT_EQ(window_.captures, 1);
  EXPECT_EQ(window_.releases, 1);
  doc_->OnEditUndo();
  EXPECT_EQ(Selected().count, 0);
}

TEST_F(SelectionToolsTest, TheOutlineSitsOnTheEdgeOfTheSamplesItSelectsAtEveryZoom) {
  for (double zoom : {1.0, 3.0, 0.5}) {
    Open(400, 300, uitool::ToolSelectRectangle::kToolId);
    view_->SetZoom(zoom);
    window_.scrollX = zoom > 1 ? 7 : 0;
    window_.scrollY = zoom > 1 ? 11 : 0;
    // Press and drag in client pixels, then draw while the outline is open.
    view_->OnLButtonDown(L, 40, 50);
    view_->OnMouseMove(L, 95, 20);
    StripRecorder overlay;
    view_->DrawToolOverlay(&overlay);
    const int sx = window_.scrollX, sy = window_.scrollY, H = 300;
    ASSERT_EQ(sx, zoom > 1 ? 7 : 0);
    view_->OnLButtonUp(0, 95, 20);
    ASSERT_EQ(overlay.strips.size(), 1u) << zoom;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (const OverlayPoint& p : overlay.strips[0]) {
      left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
      bottom = std::max(bottom, p.y);
    }
    // The pixels that show the selected samples span exactly the outline's box.
    const Box b = Selected();
    ASSERT_GT(b.count, 0) << zoom;
    EXPECT_EQ(left, int(b.x0 * zoom) - sx) << zoom;
    EXPECT_EQ(right, int((b.x1 + 1) * zoom) - sx) << zoom;
    EXPECT_EQ(top, int((H - 1 - b.y1) * zoom) - sy) << zoom;
    EXPECT_EQ(bottom, int((H - b.y0) * zoom) - sy) << zoom;
    EXPECT_EQ(overlay.strips[0].front(), overlay.strips[0].back()) << "closed";
  }
}

TEST_F(SelectionToolsTest, FixedSizeAndFixedAspectShapeTheRectangle) {
  Open(200, 100, uitool::ToolSelectRectangle::kToolId);
  ToolOptionsBar& bar = *frame_->GetToolOptionsBar();
  EXPECT_FALSE(bar.PaneState()->Enabled(uitool::ToolbarSelectBase::kWidth)) << "unused by the normal style";
  OptionIndex(uitool::ToolbarSelectBase::kStyle, 2);
  bar.ControlChanged(uitool::ToolbarSelectBase::kStyle);
  EXPECT_TRUE(bar.PaneState()->Enabled(uitool::ToolbarSelectBase::kWidth));
  EXPECT_EQ(Tool().style, 2) << "a new style is read at once";
  Option(uitool::ToolbarSelectBase::kWidth, "20");
  Option(uitool::ToolbarSelectBase::kHeight, "10");
  Click(100, 50);
  // 20 x 10 hanging right and down from the pointer's sample, which it includes.
  Box b = Selected();
  EXPECT_EQ(b.x0, 100);
  EXPECT_EQ(b.x1, 119);
  EXPECT_EQ(b.y0, 41);
  EXPECT_EQ(b.y1, 50);
  EXPECT_EQ(b.count, 200);

  auto& rect = static_cast<uitool::ToolSelectRectangle&>(Tool());
  OptionIndex(uitool::ToolbarSelectBase::kStyle, 1);
  Option(uitool::ToolbarSelectBase::kWidth, "2");
  Option(uitool::ToolbarSelectBase::kHeight, "1");
  Press(0, 0);
  Move(30, 50);
  EXPECT_EQ(rect.x2, 30);
  EXPECT_EQ(rect.y2, 15);
  host().SetAlt(true);
  Move(30, 50);
  EXPECT_EQ(rect.x2, 30);
  EXPECT_EQ(rect.y2, 30) << "Alt makes a square";
  host().SetAlt(false);
  Release(30, 50);
  // Width 0 is refused with the range message; the tool keeps its values.
  Option(uitool::ToolbarSelectBase::kWidth, "0");
  EXPECT_FALSE(Tool().ReadSelectionOptions());
  EXPECT_EQ(Tool().width, 2);
  EXPECT_EQ(host().MessageTexts().size(), 1u);
}

TEST_F(SelectionToolsTest, ShiftAndCtrlCombineTheNewShapeWithTheSelection) {
  struct Case {
    bool shift, ctrl;
    uint8_t onlyOld, both, onlyNew;
    const char* cursorMode;
    int cursor;
  } cases[] = {
      {false, false, 0, 255, 255, "replace", 1378},
      {true, false, 255, 255, 255, "add", 1379},
      {false, true, 255, 0, 0, "subtract", 1382},
      {true, true, 0, 255, 0, "intersect", 1381},
  };
  for (const Case& c : cases) {
    Open(40, 30, uitool::ToolSelectRectangle::kToolId);
    Drag({{0, 0}, {20, 10}});  // columns 0..19, rows 1..10
    Keys(c.shift, c.ctrl);
    EXPECT_EQ(Tool().CurrentCursor(), c.cursor) << c.cursorMode;
    Drag({{10, 5}, {30, 15}});  // columns 10..29, rows 6..15
    host().SetShift(false);
    host().SetCtrl(false);
    EXPECT_EQ(Mask(5, 3), c.onlyOld) << c.cursorMode;
    EXPECT_EQ(Mask(15, 8), c.both) << c.cursorMode;
    EXPECT_EQ(Mask(25, 12), c.onlyNew) << c.cursorMode;
    EXPECT_EQ(Mask(35, 25), 0) << c.cursorMode;
    EXPECT_EQ(UndoCount(), 2);
  }
}

TEST_F(SelectionToolsTest, AClickFillsNoAreaAndAFeatherSoftensTheEdge) {
  Open(40, 30, uitool::ToolSelectEllipse::kToolId);
  Drag({{5, 5}, {25, 25}});
  EXPECT_EQ(Mask(15, 15), 255);
  EXPECT_EQ(Mask(5, 6), 0) << "outside the ellipse, inside its box";
  host().SetShift(true);
  Click(2, 2);
  host().SetShift(false);
  EXPECT_EQ(Mask(15, 15), 255) << "adding no area changes nothing";
  Click(2, 2);
  EXPECT_EQ(Selected().count, 0) << "replacing by no area clears the mask";
  Option(uitool::ToolbarSelectBase::kFeather, "2");
  Drag({{5, 5}, {25, 25}});
  bool soft = false;
  for (int x = 0; x < 40; ++x) soft = soft || (Mask(x, 15) > 0 && Mask(x, 15) < 255);
  EXPECT_TRUE(soft);
}

TEST_F(SelectionToolsTest, TheLassoFollowsThePointerAndEndsByReleaseEnterOrEscape) {
  Open(40, 30, uitool::ToolSelectLasso::kToolId);
  // The freehand tools hide the style group.
  EXPECT_FALSE(frame_->GetToolOptionsBar()->PaneState()->Visible(uitool::ToolbarSelectBase::kStyle));
  EXPECT_TRUE(frame_->GetToolOptionsBar()->PaneState()->Visible(uitool::ToolbarSelectBase::kFeather));
  Drag({{5, 5}, {25, 5}, {25, 20}, {5, 20}});
  EXPECT_EQ(Mask(15, 10), 255);
  EXPECT_EQ(Mask(30, 10), 0);
  // A click without a move leaves the tool building until the next release.
  Click(1, 1);
  EXPECT_TRUE(Tool().IsBuilding());
  EXPECT_EQ(Mask(15, 10), 255);
  Move(30, 1);
  Move(30, 25);
  view_->OnLButtonUp(0, 30, Py(25));
  EXPECT_FALSE(Tool().IsBuilding());
  EXPECT_EQ(Mask(25, 10), 255);
  EXPECT_EQ(Mask(15, 20), 0) << "replaced";
  // Delete drops the last point, Enter fills what is left; Escape drops everything.
  Press(0, 0);
  Move(20, 0);
  Move(20, 20);
  Move(39, 29);
  EXPECT_TRUE(view_->OnKeyDown(46, 1, 0));
  EXPECT_TRUE(view_->OnKeyDown(13, 1, 0));
  EXPECT_FALSE(Tool().IsBuilding());
  EXPECT_EQ(Mask(15, 5), 255);
  EXPECT_EQ(Mask(30, 20), 0) << "the deleted point is not part of it";
  const int undo = UndoCount();
  Press(0, 0);
  Move(20, 0);
  Move(20, 20);
  EXPECT_TRUE(view_->OnKeyDown(27, 1, 0));
  Release(20, 20);
  EXPECT_EQ(UndoCount(), undo);
  EXPECT_EQ(window_.captures, window_.releases);
}

TEST_F(SelectionToolsTest, APolygonIsClickedPointByPointAndEndedByTheRightButton) {
  Open(40, 30, uitool::ToolSelectPolygon::kToolId);
  for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {30, 25}}) Click(x, y);
  Move(20, 28);
  EXPECT_TRUE(view_->OnRButtonDown(MouseTool::kRightButton, 20, Py(28)));
  EXPECT_EQ(Mask(25, 10), 255);
  EXPECT_EQ(Mask(6, 20), 0);
  EXPECT_EQ(UndoCount(), 1);
  // One click and the right button: no area, so replace clears the mask.
  Click(10, 10);
  view_->OnRButtonDown(MouseTool::kRightButton, 10, Py(10));
  EXPECT_EQ(Selected().count, 0);
  EXPECT_FALSE(view_->OnRButtonDown(MouseTool::kRightButton, 10, Py(10))) << "idle";
}

TEST_F(SelectionToolsTest, RowAndColumnActOnThePress) {
  Open(40, 30, uitool::ToolSelectRow::kToolId);
  Press(3, 7);
  EXPECT_EQ(Selected().count, 40);
  EXPECT_EQ(Selected().y0, 7);
  host().SetShift(true);
  Press(3, 9);
  EXPECT_EQ(Selected().count, 80);
  host().SetShift(false);
  frame_->SetTool(uitool::ToolSelectColumn::kToolId);
  Press(12, 3);
  EXPECT_EQ(Selected().count, 30) << "replace clears the rows first";
  EXPECT_EQ(Selected().x0, 12);
  EXPECT_EQ(UndoCount(), 3);
  doc_->OnEditUndo();
  EXPECT_EQ(Selected().count, 80);
  // Shift and Ctrl are the tool's; the arrows scroll the view.
  EXPECT_TRUE(view_->OnKeyDown(16, 1, 0));
  EXPECT_FALSE(view_->OnKeyDown(39, 1, 0));
  EXPECT_FALSE(view_->OnKeyUp(39, 1, 0));
}

}  // namespace
