// The view model: zoom steps, the cursor read-out, the layers it renders and the merges of a paint.
#include "shell/ferrow_view.h"

#include <gtest/gtest.h>

#include <utility>

#include <cmath>

#include "shell/ferrow_doc.h"
#include "shell/main_frame.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "support/scripted_fixture.h"
#include "support/scripted_view_window.h"
#include "tools/tool_manager.h"

namespace {

TEST(ZoomSteps, ReachWholeNumbersAndReciprocalsOneStepAtATime) {
  struct Case {
    double from, in, out;
  } cases[] = {
      {1, 2, 0.5},          {16, 16, 15},           {1.0 / 16, 1.0 / 15, 1.0 / 16}, {0.75, 1, 0.5},
      {2, 3, 1},            {1.5, 2, 1},            {0.25, 1.0 / 3, 0.2},           {0.5, 1, 1.0 / 3},
      {1.0 / 3, 0.5, 0.25},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in) << c.from;
    EXPECT_DOUBLE_EQ(ZoomOutStep(c.from), c.out) << c.from;
  }
}

// A document with a small surface, its view on a scripted window.
class ViewTest : public ScriptedHostTest {
 protected:
  void MakeDocument(int w, int h) {
    FerrowDoc::ResetFirstDocument();
    ResetPersistentSettings();
    profile().WriteInt("Map", "XSize", w);
    profile().WriteInt("Map", "YSize", h);
    doc_ = std::make_unique<FerrowDoc>();
    view_ = std::make_unique<FerrowView>(doc_.get());
    view_->SetWindow(&window_);
    doc_->OnNewDocument();
    // A texture whose every pixel tells its position.
    VideoBuffer& t = *surface().GetTexture();
    for (int y = 0; y < t.GetHeight(); ++y)
      for (int x = 0; x < t.GetWidth(); ++x) t.SetPixel(x, y, 0x00808000u + uint32_t(y * 16 + x));
  }
  void TearDown() override {
    view_.reset();
    doc_.reset();
    ResetPersistentSettings();
    ScriptedHostTest::TearDown();
  }
  SurfMap& surface() { return *doc_->GetSurface(); }
  // Pixel of a layer at a client point (y downwards).
  static uint32_t At(const VideoBuffer& b, int x, int y) {
    return reinterpret_cast<const uint32_t*>(b.GetRow(b.GetHeight() - 1 - y))[x];
  }
  static uint32_t Stored(uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }
  uint32_t TexturePixel(int c, int t) { return reinterpret_cast<const uint32_t*>(surface().GetTexture()->GetRow(t))[c]; }

  ScriptedViewWindow window_;
  std::unique_ptr<FerrowDoc> doc_;
  std::unique_ptr<FerrowView> view_;
};

TEST_F(ViewTest, ZoomCommandsClampAndArbitraryZoomTakesTheDialogValue) {
  MakeDocument(8, 8);
  for (int i = 0; i < 6; ++i) view_->OnZoomIn();
  EXPECT_EQ(view_->GetZoom(), 7);
  struct Case {
    const char* typed;
    double zoom;
  } cases[] = {{"100", 16}, {"0", 0.0625}, {"2.5", 2.5}};
  for (const auto& c : cases) {
    host().QueueDialog(platform::DialogAnswer(0, {{"Zoom Factor:", c.typed}}));
    view_->OnZoomArbitrary();
    EXPECT_EQ(view_->GetZoom(), c.zoom) << c.typed;
  }
  view_->SetZoom(std::nan(""));
  EXPECT_EQ(view_->GetZoom(), 0.0625);
  EXPECT_GT(window_.zoomChanges, 0);
}

TEST_F(ViewTest, CursorReadOutInEachFormat) {
  MakeDocument(4, 4);
  surface().SetEdges(151.0, 152.0, -33.0, -34.0);
  surface().GetRows()[2][1] = 7.25f;
  // Client (1, 1) at zoom 1 is sample x 1, row 4 - 1 - 1 = 2: longitude 151.25, latitude -33.5.
  view_->UpdateCursorPosition(1, 1);
  EXPECT_DOUBLE_EQ(view_->CursorLongitude(), 151.25);
  EXPECT_DOUBLE_EQ(view_->CursorLatitude(), -33.5);
  struct Case {
    int mode;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, "-33.5000, 151.2500 : 7.2500"},
      {2, "33 30 0S, 151 15 0E: 7.2500"},
      {3, "1.00 2.00 7"},
  };
  for (const auto& c : cases) {
    GetPersistentSettings().dispPosn = c.mode;
    EXPECT_EQ(view_->GetCursorText(), c.text) << c.mode;
  }
  GetPersistentSettings().dispPosn = 1;
  view_->UpdateCursorPosition(4, 1);  // right of the surface
  EXPECT_EQ(view_->GetCursorText(), "");
}

TEST_F(ViewTest, RenderRegionPlacesASmallSurfaceTopLeftInALargerClient) {
  MakeDocument(4, 3);
  view_->OnSize(7, 5);
  for (double z : {1.0, 2.0}) {
    view_->SetZoom(z);
    view_->RedrawAll();
    const VideoBuffer& d = view_->DisplayLayer();
    const VideoBuffer& s = view_->SelectionLayer();
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const int c = int(x / z), t = 3 - 1 - int(y / z);
        if (c < 4 && t >= 0) {
          EXPECT_EQ(At(d, x, y), TexturePixel(c, t)) << x << "," << y << " zoom " << z;
          EXPECT_EQ(At(s, x, y), 255u) << x << "," << y;
        } else {
          EXPECT_EQ(At(d, x, y), Stored(window_.windowColour)) << x << "," << y << " zoom " << z;
          EXPECT_EQ(At(s, x, y), 0u);
        }
      }
  }
}

TEST_F(ViewTest, ScrolledRenderShowsTheScrolledPart) {
  MakeDocument(8, 8);
  view_->OnSize(4, 4);
  window_.scrollX = 2;
  window_.scrollY = 3;
  view_->RedrawAll();
  // Client (0, 0) is sample column 2, row from the top 3, i.e. texture row 8 - 1 - 3.
  EXPECT_EQ(At(view_->DisplayLayer(), 0, 0), TexturePixel(2, 4));
  EXPECT_EQ(At(view_->DisplayLayer(), 3, 3), TexturePixel(5, 1));
}

TEST_F(ViewTest, AnEmptyMaskOfAWideSurfaceReadsAsNothingSelected) {
  MakeDocument(4, 4);
  ASSERT_EQ(surface().SetSize(25000, 2), 0);
  ASSERT_TRUE(surface().GetSelection()->IsEmpty());
  view_->OnSize(16, 2);
  view_->RedrawAll();
  for (int x = 0; x < 16; ++x) EXPECT_EQ(At(view_->SelectionLayer(), x, 0), 255u);
}

TEST_F(ViewTest, OutlineRunsOnTheUnselectedSideAndCrawlsWithThePattern) {
  MakeDocument(12, 12);
  Selection& sel = *surface().GetSelection();
  // A 4 x 4 block selected: columns 4..7, rows (from the top) 4..7.
  for (int t = 4; t < 8; ++t)
    for (int c = 4; c < 8; ++c) sel.SetByte(c, 11 - t, 255);
  sel.SetActive(true);
  view_->OnSize(12, 12);
  view_->RedrawAll();
  const VideoBuffer& o = view_->OutlineMask();
  auto selected = [](int x, int y) { return x >= 4 && x < 8 && y >= 4 && y < 8; };
  for (int y = 1; y < 11; ++y)
    for (int x = 1; x < 11; ++x) {
      const bool edge = !selected(x, y) && (selected(x - 1, y) || selected(x + 1, y) || selected(x, y - 1) ||
                                            selected(x, y + 1));
      EXPECT_EQ(At(o, x, y), edge ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }

  auto patternAt = [](int x, int y, int ox, int oy) {
    const int px = ((x - ox) % 8 + 8) % 8, py = ((y - oy) % 8 + 8) % 8;
    return (kSelectionStripeRows[py] >> (7 - px)) & 1 ? 0u : 0x00FFFFFFu;
  };
  for (int paint = 0; paint < 3; ++paint) {
    view_->ComposeFrame(0, 0, 12, 12);
    EXPECT_EQ(view_->CrawlCounter(), paint + 1);
    const VideoBuffer& c = view_->ComposeLayer();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        if (At(o, x, y)) EXPECT_EQ(At(c, x, y), patternAt(x, y, paint, 0)) << x << "," << y << " paint " << paint;
        else EXPECT_EQ(At(c, x, y), At(view_->DisplayLayer(), x, y));
      }
  }
}

// In a window wider and taller than the surface the outline stays on the selection's border:
// nothing along the surface's east or south edge, nothing beyond it; a selection that reaches the
// edge has no outline there either.
TEST_F(ViewTest, NoOutlineRunsAlongTheSurfacesEdgesInALargerWindow) {
  MakeDocument(10, 6);
  Selection& sel = *surface().GetSelection();
  // Columns 2..4 of rows (from the top) 1..3, and the east column 9 of row 4.
  for (int t = 1; t < 4; ++t)
    for (int c = 2; c < 5; ++c) sel.SetByte(c, 5 - t, 255);
  sel.SetByte(9, 5 - 4, 255);
  sel.SetActive(true);
  view_->OnSize(31, 23);
  for (int z : {1, 2}) {
    view_->SetZoom(z);
    view_->RedrawAll();
    const VideoBuffer& o = view_->OutlineMask();
    auto selected = [&](int x, int y) {
      const int c = x / z, r = y / z;
      return (c >= 2 && c < 5 && r >= 1 && r < 4) || (c == 9 && r == 4);
    };
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < 10 * z && y < 6 * z; };
    for (int y = 1; y < 22; ++y)
      for (int x = 1; x < 30; ++x) {
        bool edge = inside(x, y) && !selected(x, y);
        if (edge) {
          edge = false;
          for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            edge = edge || (inside(x + dx, y + dy) && selected(x + dx, y + dy));
        }
        EXPECT_EQ(At(o, x, y), edge ? 0xFFFFFFFFu : 0u) << x << "," << y << " zoom " << z;
      }
  }
}

TEST_F(ViewTest, WithoutAnActiveSelectionTheComposeIsTheDisplay) {
  MakeDocument(12, 12);
  surface().GetSelection()->SetByte(5, 5, 255);
  surface().GetSelection()->SetActive(false);  // a byte, but the mask is not active
  view_->OnSize(12, 12);
  view_->RedrawAll();
  view_->ComposeFrame(0, 0, 12, 12);
  EXPECT_EQ(view_->CrawlCounter(), 0);
  const VideoBuffer& c = view_->ComposeLayer();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(At(c, x, y), At(view_->DisplayLayer(), x, y));
}

TEST_F(ViewTest, GridOverlayMergesOnlyItsDrawnPixelsAndFollowsTheScroll) {
  MakeDocument(48, 48);
  doc_->RectGrid().shown = true;  // black lines every 20 pixels
  view_->OnSize(30, 30);
  for (int scroll : {0, 5}) {
    window_.scrollX = window_.scrollY = scroll;
    view_->RedrawAll();
    view_->ComposeFrame(0, 0, 30, 30);
    ASSERT_TRUE(view_->OverlayDrawn());
    const VideoBuffer& c = view_->ComposeLayer();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool line = (x + scroll) % 20 == 0 || (y + scroll) % 20 == 0;
        EXPECT_EQ(At(view_->OverlayMask(), x, y), line ? 0x00FFFFFFu : 0u) << x << "," << y;
        EXPECT_EQ(At(c, x, y), line ? 0u : At(view_->DisplayLayer(), x, y)) << x << "," << y;
      }
  }
}

TEST_F(ViewTest, RefreshMapAreaRedrawsTheClientRectangleOfTheSamples) {
  MakeDocument(16, 16);
  view_->OnSize(16, 16);
  view_->RedrawAll();
  // Change the texture behind the view's back, then refresh a small area of it.
  surface().GetTexture()->Fill(0x000000FF);
  EXPECT_EQ(view_->RefreshMapArea(100, 100, 2, 2), 0);
  EXPECT_EQ(view_->RefreshMapArea(8, 8, 2, 2), 1);
  // Samples 6..10 re-shaded, client columns 5..11 and rows (16 - 11)..(16 - 5) redrawn.
  const VideoBuffer& d = view_->DisplayLayer();
  EXPECT_EQ(At(d, 8, 8), TexturePixel(8, 7));
  EXPECT_NE(At(d, 1, 1), TexturePixel(1, 14));  // outside: the old red-filled texture is not shown
}

// A tool that records what reaches it and declines keys.
struct RecordingTool : MouseTool::MouseToolBase {
  static constexpr int kToolId = 99;
  static inline int wheels = 0, keys = 0, menus = 0;
  static inline MouseTool::ToolEvent last;
  bool OnMouseWheel(MouseTool::ToolEvent* e) override { ++wheels; last = *e; return false; }
  bool OnKeyDown(MouseTool::ToolEvent* e) override { ++keys; last = *e; return false; }
  bool OnLButtonDown(MouseTool::ToolEvent* e) override { last = *e; return true; }
  bool OnContextMenu(MouseTool::ToolEvent* e, void*) override { ++menus; last = *e; return false; }
  bool GetInfo(MouseTool::ToolInfo* info) override { info->id = kToolId; return true; }
};

TEST_F(ViewTest, InputReachesTheCurrentToolAsToolEvents) {
  MakeDocument(8, 8);
  view_->OnSize(8, 8);
  static MouseTool::MouseToolSimpleFactory<RecordingTool> factory;
  MouseTool::MouseToolManager::ResetInstance();
  MouseTool::MouseToolManager::Instance().RegisterFactory(&factory);
  {
    MainFrameWnd frame(doc_.get(), view_.get());
    frame.SetTool(RecordingTool::kToolId);
    view_->SetZoom(2);
    EXPECT_TRUE(view_->OnLButtonDown(MouseTool::kLeftButton | MouseTool::kShift, 6, 2));
    EXPECT_EQ(RecordingTool::last.flags, 5u);
    EXPECT_DOUBLE_EQ(RecordingTool::last.x, 3.0);
    EXPECT_DOUBLE_EQ(RecordingTool::last.y, 6.0);  // 8 - 1 - 2 / 2
    EXPECT_EQ(RecordingTool::last.point.x, 6);
    EXPECT_EQ(RecordingTool::last.view, view_.get());
    EXPECT_EQ(RecordingTool::last.map, &surface());
    EXPECT_EQ(RecordingTool::last.optionsBar, frame.GetToolOptionsBar());

    // The wheel is handled whatever the tool answers; a declined key goes to default handling.
    EXPECT_TRUE(view_->OnMouseWheel(0, 1, 1));
    EXPECT_EQ(RecordingTool::wheels, 1);
    EXPECT_FALSE(view_->OnKeyDown(65, 1, 0));
    EXPECT_EQ(RecordingTool::last.key, 65);
    EXPECT_EQ(RecordingTool::last.x, 0.0);

    // A context menu the tool declines opens menu 221, at (5, 5) for a keyboard request.
    EXPECT_FALSE(view_->OnContextMenu(3, 4, false));
    EXPECT_FALSE(view_->OnContextMenu(0, 0, true));
    EXPECT_EQ(RecordingTool::last.point.x, -1);
    ASSERT_EQ(window_.menus.size(), 2u);
    EXPECT_EQ(window_.menus[0].id, 221u);
    EXPECT_EQ(window_.menus[0].x, 3);
    EXPECT_EQ(window_.menus[1].x, 5);
    EXPECT_EQ(window_.menus[1].y, 5);
  }
  MouseTool::MouseToolManager::ResetInstance();
}

// The wheel message carries a screen point: the tool gets it, but the cursor position and the
// read-out stay those of the last move in the window.
TEST_F(ViewTest, TheWheelLeavesTheCursorReadOutWhereThePointerIs) {
  MakeDocument(16, 16);
  view_->OnSize(16, 16);
  GetPersistentSettings().dispPosn = 3;
  static MouseTool::MouseToolSimpleFactory<RecordingTool> factory;
  MouseTool::MouseToolManager::ResetInstance();
  MouseTool::MouseToolManager::Instance().RegisterFactory(&factory);
  {
    MainFrameWnd frame(doc_.get(), view_.get());
    frame.SetTool(RecordingTool::kToolId);
    view_->OnMouseMove(0, 5, 3);
    const std::string before = view_->GetCursorText();
    ASSERT_FALSE(before.empty());
    const int wheels = RecordingTool::wheels;
    EXPECT_TRUE(view_->OnMouseWheel(0, 900, 700));
    EXPECT_EQ(RecordingTool::wheels, wheels + 1);
    EXPECT_EQ(RecordingTool::last.point.x, 900);  // the message's point reaches the tool
    EXPECT_DOUBLE_EQ(RecordingTool::last.x, 5.0);  // with the pointer's sample
    EXPECT_DOUBLE_EQ(view_->CursorSampleX(), 5.0);
    EXPECT_DOUBLE_EQ(view_->CursorSampleY(), 12.0);
    EXPECT_EQ(view_->GetCursorText(), before);
    EXPECT_EQ(view_->GetEvent().point.x, 5);  // the read-out drawn at the cursor stays there
  }
  MouseTool::MouseToolManager::ResetInstance();
}

// The scroll range is the surface's at the zoom after every change of surface size or zoom.
TEST_F(ViewTest, ScrollRangesFollowTheSurfaceTheZoomAndTheClient) {
  MakeDocument(40, 30);
  view_->OnSize(16, 10);
  EXPECT_EQ(window_.limitX, 24);
  EXPECT_EQ(window_.limitY, 20);
  EXPECT_EQ(window_.pageY, 10);
  window_.scrollX = 20;
  surface().SetSize(20, 12);
  doc_->UpdateAllViews(FerrowView::kHintRefresh);
  EXPECT_EQ(window_.limitX, 4);
  EXPECT_EQ(window_.limitY, 2);
  EXPECT_EQ(window_.scrollX, 4);  // clamped to the new range
  view_->SetZoom(0.5);
  EXPECT_EQ(window_.limitX, 0);
  EXPECT_EQ(window_.limitY, 0);
}

TEST_F(ViewTest, SampleAndLatLonToClient) {
  MakeDocument(10, 10);
  view_->OnSize(10, 10);
  surface().SetEdges(0.0, 10.0, 10.0, 0.0);
  view_->SetZoom(2);
  window_.scrollX = 4;
  int x, y;
  EXPECT_TRUE(view_->SampleToClient(3, 1, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_FALSE(view_->SampleToClient(1, 1, x, y));  // left of the scrolled window
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(view_->LatLonToClient(3.0, 9.0, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
}

}  // namespace
