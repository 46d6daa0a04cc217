// The pan, zoom and no-action tools on a view with a scripted window.
#include "tools/pan_zoom_null_tools.h"

#include <gtest/gtest.h>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "support/document_fixture.h"
#include "support/scripted_view_window.h"
#include "tools/tool_manager.h"

namespace {

// Drives the pan, zoom and no-action tools by calling their mouse and key handlers directly with
// events built by hand. The effects are read back from the view's zoom, from the scripted window's
// scroll positions and capture counts, and from the cursor ids collected in a list. The fixture
// opens a 64 x 64 document on a 32 x 32 client before each test and installs the sink that fills
// that list. The manager test at the end needs no document and resets the shared manager before
// and after its checks.
class ToolTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(64, 64, &window_);
    view_->OnSize(32, 32);
    MouseTool::SetCursorSink([this](int id) { cursors_.push_back(id); });
  }
  void TearDown() override {
    // The sink holds this fixture's address, so it must be gone before the fixture is; a later
    // cursor change would write into a destroyed list.
    MouseTool::SetCursorSink(nullptr);
    DocumentViewTest::TearDown();
  }
  MouseTool::ToolEvent Event(uint32_t flags = 0, int px = 0, int py = 0) {
    MouseTool::ToolEvent e;
    e.flags = flags;
    e.point = {px, py};
    e.view = view_.get();
    e.map = doc_->GetSurface();
    return e;
  }

  ScriptedViewWindow window_;
  std::vector<int> cursors_;
};

TEST_F(ToolTest, ZoomClicksDoubleOrHalveWithinTheRange) {
  uitool::ToolZoom zoom;
  struct Case {
    double start;
    uint32_t flags;
    std::vector<double> zooms;
  } cases[] = {
      {1, 0, {2, 4, 8, 16, 16}},
      {1, MouseTool::kShift, {0.5, 0.25, 0.125, 0.0625, 0.0625}},
      {0.75, 0, {1.5}},
      {0.75, MouseTool::kShift, {0.375}},
  };
  // Within a case each click starts from the zoom the last one left: four doublings take 1 to 16
  // and the fifth stays there.
  for (const auto& c : cases) {
    view_->SetZoom(c.start);
    for (double expected : c.zooms) {
      auto down = Event(c.flags), up = Event(c.flags);
      EXPECT_TRUE(zoom.OnLButtonDown(&down));
      EXPECT_TRUE(zoom.OnLButtonUp(&up));
      // Exact comparison works because doubling and halving these values is exact in binary
      // floating point.
      EXPECT_EQ(view_->GetZoom(), expected);
    }
  }
  EXPECT_EQ(window_.scrollX, 0);  // the zoom never re-centres
}

TEST_F(ToolTest, ZoomCursorFollowsShift) {
  uitool::ToolZoom zoom;
  EXPECT_EQ(zoom.CurrentCursor(), uitool::ToolZoom::kZoomInCursor);
  MouseTool::ToolEvent shift = Event();
  shift.key = MouseTool::kKeyShift;
  EXPECT_TRUE(zoom.OnKeyDown(&shift));
  EXPECT_EQ(cursors_.back(), uitool::ToolZoom::kZoomOutCursor);
  EXPECT_TRUE(zoom.OnKeyUp(&shift));
  EXPECT_EQ(cursors_.back(), uitool::ToolZoom::kZoomInCursor);
  MouseTool::ToolEvent other = Event();
  other.key = 65;
  EXPECT_FALSE(zoom.OnKeyDown(&other));
}

TEST_F(ToolTest, PanDragScrollsTheMapWithThePointerAndStopsAtTheRange) {
  uitool::ToolPan pan;
  view_->SetZoom(4);  // 64 samples at 4 on a client of 32: ranges of 224
  window_.scrollX = 100;
  window_.scrollY = 50;
  auto down = Event(MouseTool::kLeftButton, 10, 10);
  EXPECT_TRUE(pan.OnLButtonDown(&down));
  EXPECT_EQ(window_.captures, 1);
  // The pointer goes 30 right, so the scroll position falls from 100 to 70 and the map follows the
  // pointer.
  auto move = Event(MouseTool::kLeftButton, 40, 10);
  EXPECT_TRUE(pan.OnMouseMove(&move));
  EXPECT_EQ(window_.scrollX, 70);
  EXPECT_EQ(window_.scrollY, 50);
  // Unclamped, this would give 100 - 490 = -390 across and 50 + 510 = 560 down, so both ends of
  // the range are tested.
  auto far = Event(MouseTool::kLeftButton, 500, -500);
  pan.OnMouseMove(&far);
  EXPECT_EQ(window_.scrollX, 0);
  EXPECT_EQ(window_.scrollY, 224);
  auto up = Event(0, 500, -500);
  EXPECT_TRUE(pan.OnLButtonUp(&up));
  EXPECT_EQ(window_.releases, 1);
  // The event still carries the left button flag, so the refusal comes from the drag state the
  // tool keeps.
  EXPECT_FALSE(pan.OnMouseMove(&move));  // no longer dragging
}

TEST_F(ToolTest, PanReleaseWithoutAPressChangesNothingElse) {
  uitool::ToolPan pan;
  window_.scrollX = 7;
  auto up = Event();
  // A stray release is still handled: it releases the capture and restores the idle cursor.
  EXPECT_TRUE(pan.OnLButtonUp(&up));
  EXPECT_EQ(window_.releases, 1);
  EXPECT_EQ(window_.scrollX, 7);
  EXPECT_EQ(cursors_.back(), uitool::ToolPan::kIdleCursor);
}

TEST_F(ToolTest, TheToolsDescribeThemselves) {
  struct Case {
    MouseTool::MouseToolBase* tool;
    int id;
    const char* name;
    const char* tooltip;
  };
  uitool::ToolNull null;
  uitool::ToolPan pan;
  uitool::ToolZoom zoom;
  for (const auto& c : {Case{&null, 1, "No-Action Tool", "No Action\nNo Action"},
                        Case{&pan, 15, "Pan Tool", "Pan\nPan"}, Case{&zoom, 24, "Zoom Tool", "Zoom\nZoom"}}) {
    MouseTool::ToolInfo info;
    EXPECT_TRUE(c.tool->GetInfo(&info));
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.tooltip, c.tooltip);
  }
  auto e = Event(MouseTool::kLeftButton);
  EXPECT_FALSE(null.OnLButtonDown(&e));
}

TEST(MouseToolManager, RefusesNullAndDuplicateFactoriesAndCreatesByRegisteredId) {
  MouseTool::MouseToolManager::ResetInstance();
  auto& m = MouseTool::MouseToolManager::Instance();
  static MouseTool::MouseToolSimpleFactory<uitool::ToolPan> second;
  EXPECT_FALSE(m.RegisterFactory(nullptr));
  // The pan tool's id 15 is already taken, so the second factory is refused and the first stays in
  // place.
  EXPECT_FALSE(m.RegisterFactory(&second));
  EXPECT_NE(m.FindFactory(15), &second);
  // The caller owns the tool that CreateTool returns.
  std::unique_ptr<MouseTool::MouseToolBase> tool(m.CreateTool(24, nullptr));
  MouseTool::ToolInfo info;
  ASSERT_TRUE(tool);
  tool->GetInfo(&info);
  EXPECT_EQ(info.id, 24);
  EXPECT_EQ(m.CreateTool(35, nullptr), nullptr);
  MouseTool::MouseToolManager::ResetInstance();
}

}  // namespace
