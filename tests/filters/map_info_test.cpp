// Map Info and Find Min/Max: the dialog's values, new edges as an undoable change, edges that
// cannot place a surface refused, and the range found before the dialog.
#include "filters/map_info.h"

#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "filters/filter_command_fixture.h"

using MapInfoTest = FilterCommandTest;

TEST_F(MapInfoTest, ShowsEdgesResolutionAndRange) {
  Open(512, 512, [](int x, int y) { return float(x - y) / 4.0f; });
  const MapInfoDlg dlg = MapInfoFor(surface());
  EXPECT_EQ(dlg.left, -1.0);
  EXPECT_EQ(dlg.top, 1.0);
  EXPECT_EQ(dlg.horizontal, 2.0 / 512);
  EXPECT_EQ(dlg.vertical, 2.0 / 512);
  EXPECT_EQ(dlg.info, "Highest:\t127.7500\nLowest:\t-127.7500\nWidth: 512 pixels\nHeight: 512 pixels\n");
  host().QueueDialogCancel(MapInfoDlg::kTemplateId);
  Run(cmd::kCmdMapInfo);
  const auto& shown = host().Dialogs().back().finalState;
  EXPECT_FALSE(shown.Enabled(MapInfoDlg::kHorizontal));
  EXPECT_EQ(shown.Text(MapInfoDlg::kInfo), dlg.info);
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(MapInfoTest, NewEdgesAreOneUndoableChangeAndEqualOnesAreRefused) {
  Open(8, 8);
  Answer(MapInfoDlg::kTemplateId, {{"Left:", "5"}, {"Right:", "5"}});
  Answer(MapInfoDlg::kTemplateId, {{"Left:", "-3"}, {"Right:", "7"}});
  Run(cmd::kCmdMapInfo);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The left and right edges must be two different numbers."}));
  double l, r, t, b;
  surface().GetEdges(l, r, t, b);
  EXPECT_EQ(l, -3.0);
  EXPECT_EQ(r, 7.0);
  EXPECT_EQ(UndoLabel(), "Map Info");
  EXPECT_TRUE(doc_->IsModified());
  doc_->OnEditUndo();
  surface().GetEdges(l, r, t, b);
  EXPECT_EQ(l, -1.0);
  // OK with the edges as they were changes nothing and leaves no undo step.
  Answer(MapInfoDlg::kTemplateId, {});
  Run(cmd::kCmdMapInfo);
  EXPECT_EQ(doc_->GetUndoList().GetRedoCount(), 1);
}

TEST_F(MapInfoTest, FindMinMaxFindsTheRangeThenShowsIt) {
  Open(4, 3, [](int x, int y) { return float(x * y); });
  surface().SetMinMax(0, 0);
  host().QueueDialogCancel(MapInfoDlg::kTemplateId);
  Run(cmd::kCmdFindMinMax);
  float lo, hi;
  surface().GetMinMax(lo, hi);
  EXPECT_EQ(hi, 6.0f);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(MapInfoDlg::kInfo).rfind("Highest:\t6.0000\n", 0), 0u);
  // A cancelled search shows no dialog.
  const size_t dialogs = host().Dialogs().size();
  host().CancelProgressAt(1);
  Run(cmd::kCmdFindMinMax);
  EXPECT_EQ(host().Dialogs().size(), dialogs);
}
