// The magic wand and the move selection tool through the view: the wand's connected region and
// its combine modes, its tolerance kept in the profile, undo of both; the move tool at zoom, with
// Escape and the arrow keys.
#include "tools/wand_move_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/profile.h"
#include "tool_view_fixture.h"

namespace {

class WandMoveTest : public ToolViewTest {
 protected:
  int Count() {
    int n = 0;
    for (int y = 0; y < Surface().GetHeight(); ++y)
      for (int x = 0; x < Surface().GetWidth(); ++x) n += Mask(x, y) != 0;
    return n;
  }
  void Shift(bool down) {
    host().SetShift(down);
    view_->OnKeyDown(16, 1, 0);
  }
};

TEST_F(WandMoveTest, TheWandSelectsTheJoinedRegionWithinTheToleranceAndAddsWithShift) {
  Open(30, 20, uitool::ToolSelectWand::kToolId);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Magic Wand Selection Options");
  EXPECT_EQ(frame_->GetToolOptionsBar()->PaneState()->Text(uitool::ToolbarSelectWand::kTolerance), "1");
  Fill(0);
  Surface().SetInterpolation(SurfMap::kNearest, 0, 0);
  // A ridge of 5 down column 10 and a second, lower plateau at 0.5 beyond column 20.
  for (int y = 0; y < 20; ++y) {
    H(10, y) = 5;
    for (int x = 21; x < 30; ++x) H(x, y) = 0.5f;
  }
  Option(uitool::ToolbarSelectWand::kTolerance, "0.25");
  Click(3, 4);
  EXPECT_EQ(Count(), 10 * 20);
  EXPECT_EQ(Mask(9, 19), 255);
  EXPECT_EQ(Mask(15, 0), 0) << "the same heights beyond the ridge are not joined";
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Magic Wand Selection");
  Shift(true);
  Click(15, 4);
  Shift(false);
  EXPECT_EQ(Count(), 20 * 20) << "Shift adds the region beyond the ridge, not the plateau at 0.5";
  EXPECT_EQ(Mask(25, 3), 0);
  // Replace with a click out of range of everything around it: only the ridge.
  Click(10, 10);
  EXPECT_EQ(Count(), 20);
  doc_->OnEditUndo();
  EXPECT_EQ(Count(), 400) << "the wand's change is undone, the selection before it comes back";
  // A feather softens the edge of the region.
  Option(uitool::ToolbarSelectWand::kFeather, "1.5");
  Click(3, 4);
  EXPECT_GT(Mask(10, 5), 0);
  EXPECT_LT(Mask(10, 5), 255);
}

TEST_F(WandMoveTest, TheWandKeepsItsToleranceInTheProfileInThousandths) {
  struct Case {
    const char* typed;
    int stored;
  } cases[] = {{"0.25", 250},
               {"3", 3000},
               {"1e30", std::numeric_limits<int>::max()},
               {"-1e30", std::numeric_limits<int>::min()}};
  for (const Case& c : cases) {
    Open(8, 8, uitool::ToolSelectWand::kToolId);
    Option(uitool::ToolbarSelectWand::kTolerance, c.typed);
    Click(1, 1);
    frame_->SetTool(1);
    EXPECT_EQ(profile().GetInt("Wand", "Tolerance", 0), c.stored) << c.typed;
  }
  // A finished edit reaches the tool without a click.
  Open(8, 8, uitool::ToolSelectWand::kToolId);
  Option(uitool::ToolbarSelectWand::kTolerance, "0.5");
  frame_->GetToolOptionsBar()->ControlChanged(uitool::ToolbarSelectWand::kTolerance);
  frame_->SetTool(1);
  EXPECT_EQ(profile().GetInt("Wand", "Tolerance", 0), 500);
  profile().WriteInt("Wand", "Tolerance", 250);
  uitool::ToolSelectWand wand;
  EXPECT_FLOAT_EQ(wand.tolerance, 0.25f);
}

TEST_F(WandMoveTest, DraggingMovesTheSelectionWithThePointerAtAnyZoom) {
  for (double zoom : {1.0, 2.0, 0.5}) {
    Open(40, 30, uitool::ToolSelectMove::kToolId);
    Selection& mask = *Surface().GetSelection();
    for (int y = 10; y < 14; ++y)
      for (int x = 10; x < 14; ++x) mask.SetByte(x, y, 255);
    view_->SetZoom(zoom);
    // Eight pixels right and four down on the screen.
    view_->OnLButtonDown(L, 20, 20);
    EXPECT_EQ(frame_->GetCurrentTool()->CurrentCursor(), uitool::ToolSelectMove::kDragCursor);
    view_->OnMouseMove(L, 24, 22);
    view_->OnMouseMove(L, 28, 24);
    view_->OnLButtonUp(0, 28, 24);
    const int dx = int(std::lround(8 / zoom)), dy = int(std::lround(4 / zoom));
    EXPECT_EQ(Mask(10 + dx, 10 - dy), 255) << zoom;
    EXPECT_EQ(Mask(13 + dx, 13 - dy), 255) << zoom;
    EXPECT_EQ(Mask(10 + dx - 1, 10 - dy), 0) << zoom;
    EXPECT_EQ(UndoCount(), 1) << zoom;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Select Move Selection");
    EXPECT_EQ(frame_->GetCurrentTool()->CurrentCursor(), uitool::ToolSelectMove::kIdleCursor);
    doc_->OnEditUndo();
    EXPECT_EQ(Mask(10, 10), 255) << zoom;
    EXPECT_EQ(Mask(10 + dx, 10 - dy), dx == 0 && dy == 0 ? 255 : 0) << zoom;
  }
}

TEST_F(WandMoveTest, EscapeRestoresTheMaskAndArrowsNudgeIt) {
  Open(40, 30, uitool::ToolSelectMove::kToolId);
  Selection& mask = *Surface().GetSelection();
  mask.SetByte(5, 5, 255);
  view_->OnLButtonDown(L, 20, 20);
  view_->OnMouseMove(L, 30, 20);
  EXPECT_EQ(Mask(15, 5), 255) << "the mask follows while dragging";
  EXPECT_TRUE(view_->OnKeyDown(27, 1, 0));
  EXPECT_EQ(Mask(5, 5), 255);
  EXPECT_EQ(Mask(15, 5), 0);
  view_->OnLButtonUp(0, 30, 20);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(window_.captures, window_.releases);
  host().SetShift(true);
  EXPECT_TRUE(view_->OnKeyDown(39, 1, 0));  // Right
  host().SetShift(false);
  EXPECT_EQ(Mask(15, 5), 255);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Select Nudge Selection");
  EXPECT_TRUE(view_->OnKeyDown(38, 1, 0));  // Up: one row up the screen
  EXPECT_EQ(Mask(15, 6), 255);
  EXPECT_EQ(UndoCount(), 2);
  // Moved off the map, the bytes are gone and the mask stays active.
  for (int i = 0; i < 3; ++i) {
    host().SetShift(true);
    view_->OnKeyDown(39, 1, 0);
  }
  host().SetShift(false);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(mask.IsActive());
}

}  // namespace
