// The tesselation tool driven through the view as the window gives it mouse and key events: on a
// 512 x 512 surface two degrees across at zoom 1 a cell is one client pixel.
#include "tools/tesselate_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/tool_overlay.h"
#include "shell/main_frame.h"
#include "support/document_fixture.h"
#include "support/scripted_view_window.h"
#include "tools/tesselate_window.h"

namespace {

using Tesselation::GetToolTesselateDlg;
using Tesselation::TessPoint;
constexpr uint32_t L = MouseTool::kLeftButton, S = MouseTool::kShift, C = MouseTool::kCtrl;

struct RecordingOverlay : ToolOverlay {
  int strips = 0, lines = 0, points = 0;
  std::vector<std::string> texts;
  void LineStrip(const std::vector<OverlayPoint>&, uint32_t) override { ++strips; }
  void Line(OverlayPoint, OverlayPoint, uint32_t) override { ++lines; }
  void Point(OverlayPoint, int, uint32_t) override { ++points; }
  void Text(OverlayPoint, const std::string& t, uint32_t) override { texts.push_back(t); }
};

class TesselateToolTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    Tesselation::ResetToolTesselateDlg();
    OpenDocument(512, 512, &window_);
    view_->OnSize(600, 600);
    frame_ = std::make_unique<MainFrameWnd>(doc_.get(), view_.get());
    frame_->SetTool(Tesselation::ToolTesselate::kToolId);
  }
  void TearDown() override {
    frame_.reset();
    Tesselation::ResetToolTesselateDlg();
    DocumentViewTest::TearDown();
  }
  Tesselation::ToolTesselateDlg& Window() { return GetToolTesselateDlg(); }
  const std::vector<TessPoint>& Points() { return Window().Tesselation().Points(); }
  // A drag with the left button from the first point through the others.
  void Stroke(std::vector<std::pair<int, int>> at, uint32_t keys = 0) {
    view_->OnLButtonDown(L | keys, at[0].first, at[0].second);
    for (size_t i = 1; i < at.size(); ++i) view_->OnMouseMove(L | keys, at[i].first, at[i].second);
    view_->OnLButtonUp(keys, at.back().first, at.back().second);
  }
  static double Longitude(int px) { return px / 256.0 - 1; }
  static double Latitude(int py) { return (511 - py) / 256.0 - 1; }

  ScriptedViewWindow window_;
  std::unique_ptr<MainFrameWnd> frame_;
};

TEST_F(TesselateToolTest, ActivationShowsTheWindowAndDescribesTheTool) {
  EXPECT_TRUE(Window().Visible());
  EXPECT_EQ(frame_->CurrentToolId(), 25);
  MouseTool::ToolInfo info;
  frame_->GetCurrentTool()->GetInfo(&info);
  EXPECT_EQ(info.name, "Tesselate Tool");
  EXPECT_EQ(info.flags, MouseTool::kTesselateTool);
  EXPECT_EQ(info.statusText, "Creates a surface from a tesselation");
  EXPECT_EQ(frame_->GetCurrentTool()->CurrentCursor(), 104);
  // Deactivating the tool leaves the window as it is.
  frame_->SetTool(Tesselation::ToolTesselate::kToolId);
  EXPECT_TRUE(Window().Visible());
}

TEST_F(TesselateToolTest, AStrokeAddsAPointOnlyBeyondTheSpacingFromEveryPoint) {
  std::vector<std::pair<int, int>> path;
  for (int x = 100; x <= 160; x += 3) path.push_back({x, 300});
  Stroke(path);
  // Ten cells of 1/256 degree: a point at 100, then the first of every 3 pixels 10 or more away.
  ASSERT_EQ(Points().size(), 6u);
  const int expected[] = {100, 112, 124, 136, 148, 160};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(Points()[i].x, Longitude(expected[i])) << i;
    EXPECT_DOUBLE_EQ(Points()[i].y, Latitude(300));
    EXPECT_EQ(Points()[i].stroke, 1);
    EXPECT_EQ(Points()[i].order, int(i) + 1);
  }
  EXPECT_EQ(Window().PointList().RowCount(), 6);
  EXPECT_EQ(window_.captures, 1);
  EXPECT_EQ(window_.releases, 1);
  // A second stroke is stroke 2 and is triangulated with the first.
  Stroke({{100, 340}, {130, 340}});
  EXPECT_EQ(Points().size(), 8u);
  EXPECT_FALSE(Window().Tesselation().Triangles().empty());
  EXPECT_EQ(Window().Tesselation().StrokeCounter(), 2);
}

TEST_F(TesselateToolTest, PointsTakeTheHeightTheJitterAndWithCtrlTheSurface) {
  SurfMap& surface = *doc_->GetSurface();
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) surface.GetRows()[y][x] = 7;
  Window().State().SetText(Tesselation::ToolTesselateDlg::kPointHeight, "3");
  Stroke({{100, 100}, {120, 100}});
  Stroke({{100, 200}, {120, 200}}, C);
  Window().State().SetText(Tesselation::ToolTesselateDlg::kHeightJitter, "1");
  Stroke({{100, 300}, {120, 300}, {140, 300}, {160, 300}});
  std::vector<double> heights;
  for (int stroke = 1; stroke <= 3; ++stroke)
    for (int i : Window().Tesselation().StrokePoints(stroke)) heights.push_back(Points()[size_t(i)].z);
  ASSERT_EQ(heights.size(), 8u);
  EXPECT_EQ(heights[0], 3);
  EXPECT_EQ(heights[1], 3);
  EXPECT_EQ(heights[2], 7);
  EXPECT_EQ(heights[3], 7);
  // The press takes no jitter; the stroke's later points do.
  EXPECT_EQ(heights[4], 3);
  EXPECT_TRUE(heights[5] != 3 || heights[6] != 3 || heights[7] != 3);
}

TEST_F(TesselateToolTest, APressThatAddsNoPointStillStartsAStrokeAndAsksOnce) {
  Window().State().SetText(Tesselation::ToolTesselateDlg::kPointSpacing, "ten");
  Stroke({{100, 100}, {130, 100}, {160, 100}});
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(Window().Tesselation().StrokeCounter(), 1);
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>{"Please enter a number."});
  Window().State().SetText(Tesselation::ToolTesselateDlg::kPointSpacing, "10");
  Stroke({{100, 100}});
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_EQ(Points()[0].stroke, 2);
}

TEST_F(TesselateToolTest, DraggingAPointChangesItsHeightByHorizontalMotionOnly) {
  struct Case {
    const char* height;
    uint32_t keys;
    int dx, dy;
    double expected;
  } cases[] = {
      {"0", 0, 5, 0, 0.05},    // flat surface and a point at 0: 0.01 a pixel
      {"0", S, 5, 0, 0.5},     // ten times with Shift
      {"0", 0, 0, 40, 0},      // vertical motion does nothing
      {"200", 0, 2, 0, 204},   // a hundredth of the height a pixel
      {"200", 0, -2, 0, 196},
      {"-50", 0, 2, 0, -49},   // moving right raises a point below 0 too
  };
  for (const Case& c : cases) {
    Window().Tesselation().Clear();
    Window().State().SetText(Tesselation::ToolTesselateDlg::kPointHeight, c.height);
    Stroke({{200, 200}});
    ASSERT_EQ(Points().size(), 1u);
    // The steps count from the last move (Shift at the press would move the point instead).
    view_->OnMouseMove(0, 201, 200);
    view_->OnLButtonDown(L, 201, 200);
    view_->OnMouseMove(L | c.keys, 201 + c.dx, 200 + c.dy);
    view_->OnLButtonUp(0, 201 + c.dx, 200 + c.dy);
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_NEAR(Points()[0].z, c.expected, 1e-9) << c.height << " " << c.dx << " " << c.dy;
    EXPECT_DOUBLE_EQ(Points()[0].x, Longitude(200));
  }
}

TEST_F(TesselateToolTest, ShiftDragMovesAPointAndShiftClickInsertsIntoTheSelectedStroke) {
  Stroke({{100, 100}, {130, 100}, {160, 100}});
  ASSERT_EQ(Points().size(), 3u);
  // Shift on empty ground with no selected row does nothing.
  Window().PointList().SetSelectedRows({});
  view_->OnLButtonDown(L | S, 300, 300);
  view_->OnLButtonUp(S, 300, 300);
  EXPECT_EQ(Points().size(), 3u);
  // A press on the middle point selects its row; Shift drags it.
  view_->OnLButtonDown(L | S, 130, 100);
  EXPECT_EQ(Window().PointList().SelectedRows(), std::vector<int>{1});
  view_->OnMouseMove(L | S, 130, 150);
  view_->OnLButtonUp(S, 130, 150);
  const int moved = Window().Tesselation().FindPoint(Longitude(130), Latitude(150), 1e-9);
  ASSERT_GE(moved, 0);
  EXPECT_EQ(Points()[size_t(moved)].order, 2);
  // Shift-clicking empty ground now puts a point into stroke 1 just before the selected one.
  view_->OnLButtonDown(L | S, 115, 120);
  view_->OnLButtonUp(S, 115, 120);
  ASSERT_EQ(Points().size(), 4u);
  std::vector<double> xs;
  for (int i : Window().Tesselation().StrokePoints(1)) xs.push_back(Points()[size_t(i)].x);
  EXPECT_EQ(xs, (std::vector<double>{Longitude(100), Longitude(115), Longitude(130), Longitude(160)}));
}

TEST_F(TesselateToolTest, TheContextMenuShowsOnceAndOnlyNearAPoint) {
  Stroke({{100, 100}, {130, 100}});
  // Far from every point the view shows its own menu.
  view_->OnMouseMove(0, 300, 300);
  view_->OnRButtonDown(MouseTool::kRightButton, 300, 300);
  view_->OnRButtonUp(0, 300, 300);
  EXPECT_FALSE(view_->OnContextMenu(300, 300, false));
  EXPECT_TRUE(host().Popups().empty());
  ASSERT_EQ(window_.menus.size(), 1u);
  EXPECT_EQ(window_.menus[0].id, 221u);
  // Over a point: one popup of menu 508 for the click, whose choice runs as the window's command.
  view_->OnLButtonDown(L, 130, 100);
  view_->OnLButtonUp(0, 130, 100);
  host().QueuePopup(std::to_string(cmd::kCmdTessDeleteSelected));
  view_->OnMouseMove(0, 131, 100);
  view_->OnRButtonDown(MouseTool::kRightButton, 131, 100);
  view_->OnRButtonUp(0, 131, 100);
  EXPECT_TRUE(view_->OnContextMenu(131, 100, false));
  ASSERT_EQ(host().Popups().size(), 1u);
  EXPECT_EQ(host().Popups()[0].menuId, 508u);
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_DOUBLE_EQ(Points()[0].x, Longitude(100));
}

TEST_F(TesselateToolTest, KeysRunTheWindowsCommands) {
  Stroke({{100, 100}, {130, 100}, {160, 100}});
  view_->OnLButtonDown(L, 160, 100);
  view_->OnLButtonUp(0, 160, 100);
  // S: the one selected point's position.
  platform::DialogAnswer position(500);
  position.Set("Up/Down (Z):", "12");
  host().QueueDialog(position);
  EXPECT_TRUE(view_->OnKeyDown('S', 1, 0));
  EXPECT_EQ(Points()[2].z, 12);
  // L: the stroke in the profile editor (cancelled: nothing changes).
  host().QueueDialogCancel(1607);
  EXPECT_TRUE(view_->OnKeyDown('L', 1, 0));
  EXPECT_EQ(host().Dialogs().back().templateId, 1607);
  EXPECT_EQ(Points().size(), 3u);
  // G: nothing renders a tesselation yet; the key is still the tool's.
  EXPECT_TRUE(view_->OnKeyDown('G', 1, 0));
  // Delete and D: the selected rows' points.
  EXPECT_TRUE(view_->OnKeyDown(46, 1, 0));
  EXPECT_EQ(Points().size(), 2u);
  view_->OnLButtonDown(L, 100, 100);
  view_->OnLButtonUp(0, 100, 100);
  EXPECT_TRUE(view_->OnKeyDown('D', 1, 0));
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_FALSE(view_->OnKeyDown('Q', 1, 0));
}

TEST_F(TesselateToolTest, TheOverlayDrawsWhatTheDisplayFlagsShow) {
  Stroke({{100, 100}, {130, 100}, {160, 100}});
  Stroke({{100, 160}, {160, 160}});
  view_->OnMouseMove(0, 130, 100);  // the label of the point under the mouse
  RecordingOverlay overlay;
  view_->DrawToolOverlay(&overlay);
  EXPECT_GT(overlay.strips, 0);  // points and triangles by default
  EXPECT_EQ(overlay.lines, 0);
  EXPECT_EQ(overlay.points, 5);
  EXPECT_EQ(overlay.texts, std::vector<std::string>{"0.0"});
  EXPECT_TRUE(Window().RunCommand(cmd::kCmdTessShowStrokes));
  EXPECT_TRUE(Window().RunCommand(cmd::kCmdTessShowGrid));
  RecordingOverlay strokes;
  view_->DrawToolOverlay(&strokes);
  EXPECT_EQ(strokes.strips, 0);
  EXPECT_EQ(strokes.lines, 3);  // two segments of stroke 1, one of stroke 2
  EXPECT_EQ(view_->Overlay(), nullptr) << "the sink is the paint's only";
}

}  // namespace
