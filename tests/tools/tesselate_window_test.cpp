// The Surface Tesselation window's commands, run through its menus' table with scripted answers.
#include "tools/tesselate_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "support/document_fixture.h"
#include "tools/tesselation_preview.h"

namespace {

using Tesselation::TesselationData;
using Tesselation::TessPoint;
using Tesselation::ToolTesselateDlg;

// Builds a point in one expression, so the tests can append whole strokes as brace lists; stroke
// and order together identify a point even after it moves.
TessPoint Point(double x, double y, double z, int stroke, int order) {
  TessPoint p;
  p.x = x, p.y = y, p.z = z;
  p.stroke = stroke;
  p.order = order;
  return p;
}

class TesselateWindowTest : public DocumentFolderTest {
 protected:
  // The folder fixture and the document must exist before the window attaches to them. Refresh
  // comes last, because the points are appended directly to the data and the list has yet to take
  // them up.
  void SetUp() override {
    DocumentFolderTest::SetUp();
    OpenDocument(64, 64);
    window_ = std::make_unique<ToolTesselateDlg>();
    window_->Attach(doc_.get());
    window_->Show();
    // Two strokes across the surface: stroke 1 at y 0.5, stroke 2 at y -0.5.
    window_->Tesselation().AppendPoints({Point(-0.5, 0.5, 1, 1, 1), Point(0, 0.5, 2, 1, 2), Point(0.5, 0.5, 3, 1, 3),
                                         Point(-0.5, -0.5, 4, 2, 1), Point(0.5, -0.5, 5, 2, 2)});
    window_->Refresh();
  }
  // The window goes before the document it is attached to. The renderer is global and one test
  // installs a lambda that captures its own locals by reference, so it is cleared here before
  // another test could call it.
  void TearDown() override {
    window_.reset();
    Tesselation::SetTesselationRenderer(nullptr);
    DocumentFolderTest::TearDown();
  }
  // A reference to the window's live points, not a copy: it shows the state after each command,
  // and indexes taken from it are good only until the points change.
  const std::vector<TessPoint>& Points() const { return window_->Tesselation().Points(); }
  // The rows of the points with these heights selected.
  void SelectHeights(std::vector<double> heights) {
    // Heights serve as names for the points, since rows shift when points are added or moved. The
    // comparison is exact, so the tests use heights that doubles hold exactly; two points at the
    // same height are both selected.
    std::vector<int> rows;
    for (size_t i = 0; i < Points().size(); ++i)
      if (std::find(heights.begin(), heights.end(), Points()[i].z) != heights.end()) rows.push_back(int(i));
    // Point index and list row are taken to be the same number, which holds once the window has
    // been refreshed after a change to the points.
    window_->PointList().SetSelectedRows(rows);
  }
  // Sorted, because the points are kept by position rather than by height or by order of entry; a
  // test can then compare the whole set without knowing the rows.
  std::vector<double> Heights() const {
    std::vector<double> z;
    for (const TessPoint& p : Points()) z.push_back(p.z);
    std::sort(z.begin(), z.end());
    return z;
  }
  bool Run(unsigned id) { return window_->RunCommand(id); }

  std::unique_ptr<ToolTesselateDlg> window_;
};

// Covers the refresh after an insertion: the selection has to follow the points and not the row
// numbers, or the delete that comes next would take the wrong ones.
TEST_F(TesselateWindowTest, TheListShowsEveryPointAndItsSelectionStaysOnItsPoints) {
  const auto& list = window_->PointList();
  ASSERT_EQ(list.RowCount(), 5);
  ASSERT_EQ(list.Columns().size(), 5u);
  EXPECT_EQ(list.Columns()[4].heading, "Stroke");
  EXPECT_EQ(list.Text(0, 0), "0");
  EXPECT_EQ(list.Text(0, 1), "-0.50");
  // The points at x 0 and x 0.5 are picked; the west to east order of the list is also why the
  // heights are expected back as 2, then 5.
  SelectHeights({2, 5});
  // A point west of every other one comes first in the list: the rows below it move down, and
  // the selection moves with its points.
  window_->Tesselation().AppendPoints({Point(-0.9, 0, 9, 3, 1)});
  window_->Refresh();
  ASSERT_EQ(list.RowCount(), 6);
  std::vector<double> selected;
  for (int row : list.SelectedRows()) selected.push_back(Points()[size_t(row)].z);
  EXPECT_EQ(selected, (std::vector<double>{2, 5}));
  EXPECT_TRUE(Run(cmd::kCmdTessDeleteSelected));
  EXPECT_EQ(Heights(), (std::vector<double>{1, 3, 4, 9}));
  // The deleted rows must leave the selection too, otherwise the second delete would remove
  // whichever points moved into those rows.
  EXPECT_TRUE(list.SelectedRows().empty());
  // With nothing selected, nothing is deleted.
  EXPECT_TRUE(Run(cmd::kCmdTessDeleteSelected));
  EXPECT_EQ(Points().size(), 4u);
}

// The cases build on each other: each expected set starts from the heights the previous command
// left, so their order matters.
TEST_F(TesselateWindowTest, PointAndTesselationCommandsAskAndKeepTheirValues) {
  struct Case {
    unsigned command;
    int dialog;
    std::vector<std::pair<std::string, std::string>> answers;
    // Expected heights of both strokes, sorted. Spanning 2..10 onto 0..8 takes 2 off each height.
    // The last case turns stroke 1 from -2, 0, 2 into 2, 0, -2, so its sorted set equals the one
    // before.
    std::vector<double> heights;
  } cases[] = {
      {cmd::kCmdTessScaleAltitudes, 479, {{"Scale:", "2"}}, {2, 4, 6, 8, 10}},
      {cmd::kCmdTessSpanAltitudes, 411, {{"Low:", "0"}, {"High:", "8"}}, {0, 2, 4, 6, 8}},
      // Stroke 1 (0, 2, 4 by now) is the selected row's.
      {cmd::kCmdTessRaiseStroke, 479, {{"Offset:", "1"}}, {1, 3, 5, 6, 8}},
      {cmd::kCmdTessLowerStroke, 479, {{"Offset:", "3"}}, {-2, 0, 2, 6, 8}},
      {cmd::kCmdTessScaleStrokeAltitude, 479, {{"Scale:", "-1"}}, {-2, 0, 2, 6, 8}},
  };
  // Selected once for all cases: the middle point of stroke 1. The commands change heights but not
  // positions, so the row keeps naming stroke 1 although its height is no longer 2.
  SelectHeights({2});
  for (const Case& c : cases) {
    platform::DialogAnswer answer(c.dialog);
    for (const auto& [k, v] : c.answers) answer.Set(k, v);
    // The answer is queued before the command runs, because the dialog opens and closes inside
    // Run.
    host().QueueDialog(answer);
    EXPECT_TRUE(Run(c.command));
    EXPECT_EQ(Heights(), c.heights) << c.command;
  }
  // The second Raise Stroke shows the value of the first; Lower keeps its own.
  host().QueueDialogCancel(479);
  Run(cmd::kCmdTessRaiseStroke);
  // A cancelled dialog was given no answer, so its final state still shows the value it opened
  // with: 1 from the raise, although a lower by 3 and a scale by -1 came in between.
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "1");
  host().QueueDialogCancel(479);
  Run(cmd::kCmdTessLowerStroke);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "3");
  EXPECT_EQ(Heights(), (std::vector<double>{-2, 0, 2, 6, 8}));

  host().QueueDialog(platform::DialogAnswer(411).Set("X Scale:", "2").Set("Y Scale", "-1"));
  EXPECT_TRUE(Run(cmd::kCmdTessRescaleXY));
  host().QueueDialog(platform::DialogAnswer(411).Set("X Offset:", "1").Set("Y Offset", "0.25"));
  EXPECT_TRUE(Run(cmd::kCmdTessOffsetXY));
  // The seeds lie far outside the points, so the first point replaces both. X runs -0.5..0.5,
  // doubles to -1..1 and moves to 0..2; y is mirrored to the same -0.5..0.5 and moves up to
  // -0.25..0.75.
  double xmin = 1e9, ymax = -1e9;
  for (const TessPoint& p : Points()) {
    xmin = std::min(xmin, p.x);
    ymax = std::max(ymax, p.y);
  }
  EXPECT_DOUBLE_EQ(xmin, 0);
  EXPECT_DOUBLE_EQ(ymax, 0.75);
}

// Checks how selected rows turn into strokes: none gives a message, rows of two strokes give both
// numbers, and one row stands for its whole stroke.
TEST_F(TesselateWindowTest, StrokeCommandsNeedASelectedRow) {
  window_->PointList().SetSelectedRows({});
  for (unsigned id : {cmd::kCmdTessRaiseStroke, cmd::kCmdTessLowerStroke, cmd::kCmdTessScaleStrokeAltitude,
                      cmd::kCmdTessDeleteSelectedStroke})
    EXPECT_TRUE(Run(id));
  // One message for each of the four commands; they still return true, since a refusal counts as a
  // command that was handled.
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>(4, "No strokes are selected"));
  SelectHeights({1, 5});
  EXPECT_EQ(window_->SelectedStrokes(), (std::vector<int>{1, 2}));
  // Height 4 belongs to stroke 2, so the point at height 5 goes with it though its row was not
  // selected.
  SelectHeights({4});
  EXPECT_TRUE(Run(cmd::kCmdTessDeleteSelectedStroke));
  EXPECT_EQ(Heights(), (std::vector<double>{1, 2, 3}));
  // Clear All asks first.
  host().QueueMessageAnswer(platform::IDNO);
  EXPECT_TRUE(Run(cmd::kCmdTessClearAll));
  EXPECT_EQ(Points().size(), 3u);
  host().QueueMessageAnswer(platform::IDYES);
  EXPECT_TRUE(Run(cmd::kCmdTessClearAll));
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(host().MessageTexts().back(), "Delete all points?");
}

// The number of selected rows chooses the dialog: one row opens 500 with all three coordinates,
// several open 479 with a height alone.
TEST_F(TesselateWindowTest, SetHeightAsksThePositionOfOnePointOrTheHeightOfSeveral) {
  SelectHeights({2});
  host().QueueDialog(platform::DialogAnswer(500)
                         .Set("Up/Down (Z):", "20")
                         .Set("East/West (X):", "0.25")
                         .Set("North/South (Y):", "0.75"));
  EXPECT_TRUE(Run(cmd::kCmdTessSetHeight));
  TessPoint p;
  // Looked up by stroke and order, as the new x may have given the point another row.
  ASSERT_TRUE(window_->Tesselation().GetPointByStroke(1, 2, p));
  EXPECT_EQ(p.z, 20);
  EXPECT_EQ(p.x, 0.25);
  EXPECT_EQ(p.y, 0.75);
  // Heights 1, 20 and 4 span both strokes and all become 7; the unselected 3 and 5 must stay.
  SelectHeights({1, 20, 4});
  host().QueueDialog(platform::DialogAnswer(479).Set("Height:", "7"));
  EXPECT_TRUE(Run(cmd::kCmdTessSetHeight));
  EXPECT_EQ(Heights(), (std::vector<double>{3, 5, 7, 7, 7}));
  host().QueueDialogCancel(479);
  Run(cmd::kCmdTessSetHeight);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "7");
}

TEST_F(TesselateWindowTest, SavedTesselationsLoadBackAndFailuresAreReported) {
  const std::string path = Dir("strokes.obj");
  host().QueueFile(path);
  EXPECT_TRUE(Run(cmd::kCmdTessSave));
  EXPECT_EQ(host().FileRequests().back().title, "Save Tesselation");
  EXPECT_EQ(host().FileRequests().back().defaultExtension, "obj");
  // A copy, not a reference, so it survives the Clear All below. Clearing first proves that the
  // points compared later come from the file.
  const TesselationData before = window_->Tesselation();
  host().QueueMessageAnswer(platform::IDYES);
  Run(cmd::kCmdTessClearAll);
  host().QueueFile(path);
  EXPECT_TRUE(Run(cmd::kCmdTessLoad));
  EXPECT_EQ(host().FileRequests().back().title, "Load Tesselation");
  // Fatal on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(Points().size(), before.Points().size());
  for (size_t i = 0; i < Points().size(); ++i) {
    EXPECT_EQ(Points()[i].stroke, before.Points()[i].stroke);
    EXPECT_EQ(Points()[i].order, before.Points()[i].order);
    // Stroke and order must return exactly, while the coordinates may differ by up to 1e-4 after
    // passing through the file.
    EXPECT_NEAR(Points()[i].x, before.Points()[i].x, 1e-4);
  }
  EXPECT_EQ(window_->Tesselation().Triangles().size(), before.Triangles().size());
  EXPECT_EQ(window_->PointList().RowCount(), 5);

  host().QueueFile(Dir("missing.obj"));
  Run(cmd::kCmdTessLoad);
  host().QueueFile(Dir("no/such/folder/strokes.obj"));
  Run(cmd::kCmdTessSave);
  EXPECT_EQ(host().MessageTexts(), (std::vector<std::string>{"Delete all points?", "Error opening file " + Dir("missing.obj"),
                                                             "Error opening file " + Dir("no/such/folder/strokes.obj")}));
  // Neither failure touches the points: a load that cannot open its file must not empty the
  // tesselation first.
  EXPECT_EQ(Points().size(), 5u);
}

TEST_F(TesselateWindowTest, GenerateWaitsForARendererAndLeavesOutWhatTheOverlayHides) {
  Tesselation::SetTesselationRenderer(nullptr);  // the program's own, once the commands are registered
  CmdUI ui;
  DocContext none;
  window_->Commands().Update(cmd::kCmdTessGenerate, none, ui);
  EXPECT_FALSE(ui.enabled);
  // A disabled command is refused with false, unlike one that ran and only showed a message.
  EXPECT_FALSE(Run(cmd::kCmdTessGenerate));
  window_->Commands().Update(cmd::kCmdTessCreateSelection, none, ui);
  EXPECT_FALSE(ui.enabled);

  std::vector<bool> skipped;
  Tesselation::SetTesselationRenderer([&](DocContext& c, TesselationData& t, bool skipFlat) {
    EXPECT_EQ(c.surface, doc_->GetSurface());
    EXPECT_EQ(&t, &window_->Tesselation());
    skipped.push_back(skipFlat);
    return 0;
  });
  EXPECT_TRUE(Run(cmd::kCmdTessGenerate));
  EXPECT_TRUE(Run(cmd::kCmdTessHideFlatTriangles));
  window_->Commands().Update(cmd::kCmdTessHideFlatTriangles, none, ui);
  EXPECT_TRUE(ui.checked);
  // The button takes the same road as the menu command. Two entries in total also show that
  // toggling the flag does not generate by itself.
  window_->OnControlChanged(ToolTesselateDlg::kGenerate, window_->State());
  EXPECT_EQ(skipped, (std::vector<bool>{false, true}));
  // An edit that holds no number stops the command after the standard message.
  window_->State().SetText(ToolTesselateDlg::kPointHeight, "x");
  EXPECT_TRUE(Run(cmd::kCmdTessGenerate));
  EXPECT_TRUE(Run(cmd::kCmdTess3DView));
  EXPECT_EQ(skipped.size(), 2u);
  // The 3-D command stopped before it created a preview, so there is none, not merely a hidden
  // one.
  EXPECT_EQ(window_->Preview(), nullptr);
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>(2, "Please enter a number."));
}

TEST_F(TesselateWindowTest, DisplayFlagsComeFromTheProfileAndGoBackOnClose) {
  profile().WriteInt("Settings", "TessDisplay", 5);
  // A window of its own, since the fixture's was already shown before the profile value was
  // written. The flags are 3 until Show reads the profile.
  ToolTesselateDlg window;
  EXPECT_EQ(window.DisplayFlags(), 3);
  window.Show();
  EXPECT_EQ(window.DisplayFlags(), 5);
  // 5 is binary 101 and becomes 7, binary 111: the toggle sets the middle bit and leaves the
  // others. Only closing is checked to write the result back.
  window.ToggleDisplayFlag(Tesselation::kShowTriangles);
  EXPECT_EQ(window.DisplayFlags(), 7);
  window.OnControlChanged(ToolTesselateDlg::kClose, window.State());
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(profile().GetInt("Settings", "TessDisplay", 0), 7);
}

// Stroke 3 has one point and is refused; stroke 1 has three and gains a fourth, which takes the
// total from 6 to 7.
TEST_F(TesselateWindowTest, LoftReplacesTheStrokeByTheEditedPoints) {
  // A single point's stroke cannot be lofted.
  window_->Tesselation().AppendPoints({Point(0.9, 0.9, 6, 3, 1)});
  window_->Refresh();
  SelectHeights({6});
  EXPECT_TRUE(Run(cmd::kCmdTessLoftStroke));
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>{"A stroke must have at least existing two points to loft it"});
  // Cancel changes nothing; OK with a point at 9 in the middle of the picture adds it.
  SelectHeights({2});
  host().QueueDialogCancel(1607);
  EXPECT_TRUE(Run(cmd::kCmdTessLoftStroke));
  EXPECT_EQ(Points().size(), 6u);
  SelectHeights({2});
  host().QueueDialog(platform::DialogAnswer(1607).Set("1889", "click 100 10"));
  EXPECT_TRUE(Run(cmd::kCmdTessLoftStroke));
  ASSERT_EQ(Points().size(), 7u);
  // These are indexes into Points in stroke order, so the new point at x 0.25, between 0 and 0.5,
  // stands at index 2.
  const std::vector<int> stroke = window_->Tesselation().StrokePoints(1);
  ASSERT_EQ(stroke.size(), 4u);
  for (size_t k = 0; k < stroke.size(); ++k) {
    EXPECT_EQ(Points()[size_t(stroke[k])].order, int(k)) << "orders from 0";
    EXPECT_NEAR(Points()[size_t(stroke[k])].y, 0.5, 1e-12);
  }
  EXPECT_NEAR(Points()[size_t(stroke[2])].x, 0.25, 1e-12);
  // Higher than 3, the top of the old stroke, so the height comes from the click and not from
  // interpolating between 2 and 3.
  EXPECT_GT(Points()[size_t(stroke[2])].z, 3);
}

TEST_F(TesselateWindowTest, ThePreviewTogglesAndRendersAfterEveryChangeWhileShown) {
  EXPECT_TRUE(Run(cmd::kCmdTess3DView));
  ASSERT_NE(window_->Preview(), nullptr);
  EXPECT_TRUE(window_->Preview()->Visible());
  // A baseline, because opening the preview may itself render; only the difference after each
  // Refresh matters.
  const int renders = window_->Preview()->RenderCount();
  window_->Refresh();
  EXPECT_EQ(window_->Preview()->RenderCount(), renders + 1);
  EXPECT_TRUE(Run(cmd::kCmdTess3DView));
  // The second command hides the preview but keeps the object, so its count can still be read and
  // must stay put while hidden.
  EXPECT_FALSE(window_->Preview()->Visible());
  window_->Refresh();
  EXPECT_EQ(window_->Preview()->RenderCount(), renders + 1);
}

}  // namespace
