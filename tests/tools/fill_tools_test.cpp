// The flood fill, gradient and paint line tools: their workers on small grids with values worked
// by hand, and the tools driven through the view with their panes, undo and Cancel.
#include "tools/fill_tools.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

#include "core/surf_map.h"
#include "core/tool_overlay.h"
#include "tool_view_fixture.h"

namespace {

SurfMap Flat(int w, int h, float v = 0) {
  SurfMap s;
  EXPECT_EQ(s.SetSize(w, h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = v;
  return s;
}

using Renderer = int (SurfMap::*)(float, float, float, float, const GradientParms&);

TEST(Gradients, EachShapeGivesTheValuesOfItsSegment) {
  GradientParms linear;  // Low 0, High 100
  linear.blending = 0;
  GradientParms cosine = linear;
  cosine.blending = 1;
  struct Case {
    const char* name;
    Renderer render;
    float x1, y1, x2, y2;
    GradientParms parms;
    int x, y;
    float expected;
  } cases[] = {
      {"linear middle", &SurfMap::GradientLinear, 0, 0, 100, 0, linear, 50, 3, 50},
      {"linear before the start", &SurfMap::GradientLinear, 0, 0, 100, 0, linear, 0, 1, 0},
      {"linear at the end", &SurfMap::GradientLinear, 0, 0, 100, 0, linear, 100, 0, 100},
      {"linear beyond the end", &SurfMap::GradientLinear, 0, 0, 100, 0, linear, 150, 2, 100},
      {"cosine quarter", &SurfMap::GradientLinear, 0, 0, 100, 0, cosine, 25, 0, 14.6447f},
      {"cosine half", &SurfMap::GradientLinear, 0, 0, 100, 0, cosine, 50, 0, 50},
      {"ramp middle", &SurfMap::GradientRamp, 0, 0, 100, 0, linear, 50, 0, 50},
      {"ramp beyond the end", &SurfMap::GradientRamp, 0, 0, 100, 0, linear, 150, 0, 0},
      {"double middle", &SurfMap::GradientDouble, 0, 0, 100, 0, linear, 50, 0, 100},
      {"double quarter", &SurfMap::GradientDouble, 0, 0, 100, 0, linear, 25, 0, 50},
      {"double three quarters", &SurfMap::GradientDouble, 0, 0, 100, 0, linear, 75, 0, 50},
      {"double beyond", &SurfMap::GradientDouble, 0, 0, 100, 0, linear, 150, 0, 0},
      {"radial centre", &SurfMap::GradientRadial, 50, 50, 60, 50, linear, 50, 50, 100},
      {"radial half way", &SurfMap::GradientRadial, 50, 50, 60, 50, linear, 55, 50, 50},
      {"radial outside", &SurfMap::GradientRadial, 50, 50, 60, 50, linear, 61, 50, 0},
      // A zero-length drag: the centre takes High, not 0 / 0.
      {"radial of no length, centre", &SurfMap::GradientRadial, 50, 50, 50, 50, linear, 50, 50, 100},
      {"radial of no length, beside", &SurfMap::GradientRadial, 50, 50, 50, 50, linear, 51, 50, 0},
      {"pyramid peak", &SurfMap::GradientPyramid, 20, 50, 120, 50, linear, 70, 50, 100},
      {"pyramid half way along", &SurfMap::GradientPyramid, 20, 50, 120, 50, linear, 45, 50, 50},
      {"pyramid half way across", &SurfMap::GradientPyramid, 20, 50, 120, 50, linear, 70, 75, 50},
      {"pyramid outside the square", &SurfMap::GradientPyramid, 20, 50, 120, 50, linear, 70, 101, 0},
      {"pyramid of no length", &SurfMap::GradientPyramid, 50, 50, 50, 50, linear, 50, 50, 0},
  };
  for (const Case& c : cases) {
    SurfMap s = Flat(160, 110, -7);
    EXPECT_EQ((s.*c.render)(c.x1, c.y1, c.x2, c.y2, c.parms), 0) << c.name;
    EXPECT_NEAR(s.GetRows()[c.y][c.x], c.expected, 1e-3) << c.name;
    bool finite = true;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 160; ++x) finite = finite && std::isfinite(s.GetRows()[y][x]);
    EXPECT_TRUE(finite) << c.name;
  }
}

TEST(Gradients, CombineByTheOperationThroughTheSelection) {
  GradientParms p;
  p.blending = 0;
  p.operation = 2;  // Subtract
  SurfMap s = Flat(101, 2, 10);
  s.GetSelection()->SetByte(60, 1, 0);  // active, with only this sample kept at 0 ...
  for (int x = 0; x < 101; ++x) s.GetSelection()->SetByte(x, 0, 255);
  ASSERT_EQ(s.GradientLinear(0, 0, 100, 0, p), 0);
  EXPECT_NEAR(s.GetRows()[0][40], 10 - 40, 1e-3);
  EXPECT_EQ(s.GetRows()[1][60], 10);  // weight 0 keeps the height
  p.operation = 4;                    // Divide: by 0 keeps the old value
  s.GetSelection()->Deactivate();
  ASSERT_EQ(s.GradientLinear(0, 0, 100, 0, p), 0);
  EXPECT_FLOAT_EQ(s.GetRows()[1][60], 10 / 60.0f);
  EXPECT_EQ(s.GetRows()[0][0], 10 - 0.0f) << "a gradient value of 0 leaves the sample";
}

TEST(PaintLine, TheBandAndItsCaps) {
  struct Case {
    int endcaps;
    float x2, y2;
    int x, y;
    float expected;  // -1: unchanged
  } cases[] = {
      {1, 30, 10, 20, 12, 60},
      {1, 30, 10, 20, 16, -1},
      {1, 30, 10, 33, 10, 40},
      {2, 30, 10, 33, 10, 40},
      {0, 30, 10, 33, 10, -1},
      {1, 30, 10, 33, 14, 0},
      {1, 30, 10, 34, 14, -1},
      {2, 30, 10, 34, 14, 20},
      // A click (both ends at one point): the disc of the radius with either cap, nothing without.
      {1, 10, 10, 13, 10, 40},
      {2, 10, 10, 13, 10, 40},
      {2, 10, 10, 10, 40, -1},
      {2, 10, 10, 13, 14, 0},
      {2, 10, 10, 14, 14, -1},
      {0, 10, 10, 10, 10, -1},
  };
  for (const Case& c : cases) {
    PaintLineParms p;
    p.radius = 5;
    p.blending = 0;
    p.endcaps = c.endcaps;
    SurfMap s = Flat(50, 50, -3);
    PaintLineIntoSurface(s, 10, 10, c.x2, c.y2, p);
    const float expected = c.expected < 0 ? -3 : c.expected;
    EXPECT_NEAR(s.GetRows()[c.y][c.x], expected, 1e-4) << c.endcaps << " to " << c.x2 << ": " << c.x << ", " << c.y;
  }
  PaintLineParms none;
  none.radius = 0;
  SurfMap s = Flat(50, 50, -3);
  PaintLineIntoSurface(s, 10, 10, 30, 10, none);
  EXPECT_EQ(s.GetRows()[10][20], -3);
}

TEST(FloodFill, FillsOnlyTheRegionJoinedByEdges) {
  // Two basins at height 1 apart by a ridge of 5, and a third touching the first only at a corner.
  const char* rows[] = {
      "11x1133",
      "11x11x3",
      "xxx11xx",
      "11xxxxx",
  };
  SurfMap s = Flat(7, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) s.GetRows()[y][x] = rows[y][x] == 'x' ? 5.0f : float(rows[y][x] - '0');
  EXPECT_EQ(s.FloodFill(0, 0, 0, 2, 9), 4);
  EXPECT_EQ(s.GetRows()[0][1], 9);
  EXPECT_EQ(s.GetRows()[0][3], 1) << "the other basin is not reached across the ridge";
  EXPECT_EQ(s.GetRows()[3][0], 1) << "nor through a corner";
  EXPECT_EQ(s.GetRows()[0][5], 3);
  // Out of the range at the click, and a range with Low above High: nothing.
  EXPECT_EQ(s.FloodFill(2, 0, 0, 2, 9), 0);
  EXPECT_EQ(s.FloodFill(3, 0, 2, 0, 9), 0);
  EXPECT_EQ(s.GetRows()[0][3], 1);
  s.GetRows()[1][3] = NAN;
  EXPECT_EQ(s.FloodFill(3, 0, -1e30f, 1e30f, 7), 7 * 4 - 1) << "a height that is not a number is outside";
  EXPECT_TRUE(std::isnan(s.GetRows()[1][3]));
}

TEST(FloodFill, AWindingRegionFillsWithoutRecursion) {
  // A serpentine one sample wide through a 1001 x 1001 grid: half a million samples in one path.
  const int n = 1001;
  SurfMap s = Flat(n, n, 5);
  for (int y = 0; y < n; y += 2) {
    for (int x = 0; x < n; ++x) s.GetRows()[y][x] = 0;
    if (y + 1 < n) s.GetRows()[y + 1][(y / 2) % 2 ? 0 : n - 1] = 0;
  }
  EXPECT_EQ(s.FloodFill(0, 0, -1, 1, 2), int64_t(501) * n + 500);
  EXPECT_EQ(s.GetRows()[n - 1][0], 2);
}

TEST(FloodFill, MatchesAQueueFillAtAnyThreadCount) {
  // Rough ground over 300 rows (several strips of rows joined at their seams), about 70 percent in
  // range; the region against a plain breadth-first fill.
  const int w = 257, h = 300;
  SurfMap ground = Flat(w, h);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 214013u + 2531011u;
      ground.GetRows()[y][x] = float((state >> 16) % 100);
    }
  std::vector<uint8_t> expected(size_t(w) * h, 0);
  std::vector<std::pair<int, int>> queue{{3, 150}};
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && ground.GetRows()[y][x] <= 70; };
  expected[150 * size_t(w) + 3] = 1;
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto [x, y] = queue[i];
    for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
      if (in(nx, ny) && !expected[size_t(ny) * w + nx]) {
        expected[size_t(ny) * w + nx] = 1;
        queue.push_back({nx, ny});
      }
  }
  ASSERT_GT(queue.size(), size_t(w) * h / 3);
  for (int threads : {1, 8}) {
    SurfMap s = ground;
    const int previous = omp_get_max_threads();
    omp_set_num_threads(threads);
    EXPECT_EQ(s.FloodFill(3, 150, 0, 70, -1), int64_t(queue.size())) << threads;
    omp_set_num_threads(previous);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += (s.GetRows()[y][x] == -1) != (expected[size_t(y) * w + x] == 1);
    EXPECT_EQ(wrong, 0) << threads;
  }
}

// ---- through the view --------------------------------------------------------------------------

struct RecordingOverlay : ToolOverlay {
  std::vector<std::pair<OverlayPoint, OverlayPoint>> lines;
  void LineStrip(const std::vector<OverlayPoint>&, uint32_t) override {}
  void Line(OverlayPoint a, OverlayPoint b, uint32_t) override { lines.push_back({a, b}); }
  void Point(OverlayPoint, int, uint32_t) override {}
  void Text(OverlayPoint, const std::string&, uint32_t) override {}
};

class FillToolsTest : public ToolViewTest {
 protected:
  void SetUp() override {
    FloodFillParameters() = {};
    GradientParameters() = {};
    PaintLineParameters() = {};
  }
  void TearDown() override {
    ToolViewTest::TearDown();
    FloodFillParameters() = {};
    GradientParameters() = {};
    PaintLineParameters() = {};
  }
};

TEST_F(FillToolsTest, FloodFillFromItsPaneIsOneUndoStepAndRaisesTheRange) {
  Open(40, 30, uitool::ToolFloodFill::kToolId);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Floodfill Options");
  EXPECT_EQ(frame_->GetToolOptionsBar()->PaneState()->Text(uitool::ToolFloodFillDlg::kNewValue), "0.5");
  for (int y = 0; y < 30; ++y) H(20, y) = 3;  // a ridge down the middle
  Option(uitool::ToolFloodFillDlg::kNewValue, "12");
  Click(5, 5);
  EXPECT_EQ(H(0, 0), 12);
  EXPECT_EQ(H(19, 29), 12);
  EXPECT_EQ(H(21, 0), 0);
  EXPECT_EQ(UndoCount(), 1);
  float lo, hi;
  Surface().GetMinMax(lo, hi);
  EXPECT_EQ(hi, 12);
  EXPECT_EQ(FloodFillParameters().newValue, 12) << "kept for the next use";
  // Clicked on the ridge (out of 0..1): nothing changes, but the click is still an undo step.
  Click(20, 5);
  EXPECT_EQ(H(20, 5), 3);
  EXPECT_EQ(UndoCount(), 2);
  doc_->OnEditUndo();
  doc_->OnEditUndo();
  EXPECT_EQ(H(0, 0), 0);
  // A field that does not read: its message, and nothing done.
  Option(uitool::ToolFloodFillDlg::kHigh, "high");
  Click(5, 5);
  EXPECT_EQ(H(0, 0), 0);
  EXPECT_EQ(host().MessageTexts().size(), 1u);
  EXPECT_EQ(UndoCount(), 2);
}

TEST_F(FillToolsTest, AFinishedEditIsKeptWithoutAStroke) {
  Open(20, 20, uitool::ToolGradient::kToolId);
  ToolOptionsBar& bar = *frame_->GetToolOptionsBar();
  Option(uitool::ToolGradientDlg::kHighValue, "7");
  bar.ControlChanged(uitool::ToolGradientDlg::kHighValue);
  Option(uitool::ToolGradientDlg::kLowValue, "low");  // does not read: nothing is taken
  bar.ControlChanged(uitool::ToolGradientDlg::kLowValue);
  frame_->SetTool(uitool::ToolGradient::kToolId);  // off, to the no-action tool, and back
  frame_->SetTool(uitool::ToolGradient::kToolId);
  EXPECT_EQ(bar.PaneState()->Text(uitool::ToolGradientDlg::kHighValue), "7");
  EXPECT_EQ(bar.PaneState()->Text(uitool::ToolGradientDlg::kLowValue), "0");
}

TEST_F(FillToolsTest, FloodFillTakesTheSampleShownUnderThePointerAtAnyZoom) {
  Open(40, 30, uitool::ToolFloodFill::kToolId);
  for (int x = 0; x < 40; ++x) H(x, 28) = 3;  // the second row from the top is a ridge
  view_->SetZoom(4);
  // Client rows 0..3 show the top row (29); the event's y there is 29 - 0.25k.
  view_->OnLButtonDown(L, 10, 3);
  view_->OnLButtonUp(0, 10, 3);
  EXPECT_EQ(H(0, 29), 0.5f);
  EXPECT_EQ(H(0, 0), 0) << "the row below the ridge is not the one clicked";
}

TEST_F(FillToolsTest, GradientDragRendersFromItsPaneAndEscapeDropsIt) {
  Open(120, 20, uitool::ToolGradient::kToolId);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Gradient Options");
  OptionIndex(uitool::ToolGradientDlg::kBlending, 0);
  OptionIndex(uitool::ToolGradientDlg::kType, 4);  // ramp
  Drag({{0, 5}, {50, 5}, {100, 5}});
  EXPECT_NEAR(H(50, 10), 50, 1e-3);
  EXPECT_EQ(H(110, 0), 0);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(GradientParameters().type, 4);
  EXPECT_EQ(window_.captures, 1);
  EXPECT_EQ(window_.releases, 1);
  // The end is the last move, not the release.
  Fill(0);
  OptionIndex(uitool::ToolGradientDlg::kType, 0);
  Press(0, 5);
  Move(100, 5);
  Release(60, 5);
  EXPECT_NEAR(H(50, 0), 50, 1e-3);
  // The arrow while dragging; Escape drops the drag, the release renders nothing, and keys other
  // than Escape are left to the view.
  Fill(0);
  Press(10, 10);
  Move(40, 10);
  RecordingOverlay overlay;
  view_->DrawToolOverlay(&overlay);
  ASSERT_EQ(overlay.lines.size(), 3u);
  EXPECT_EQ(overlay.lines[0].first, (OverlayPoint{10, Py(10)}));
  EXPECT_EQ(overlay.lines[0].second, (OverlayPoint{40, Py(10)}));
  EXPECT_EQ(overlay.lines[1].second.x, 40 + int(14 * std::cos(M_PI + M_PI / 8)));
  EXPECT_FALSE(view_->OnKeyDown('A', 1, 0));
  EXPECT_TRUE(view_->OnKeyDown(27, 1, 0));
  Release(40, 10);
  EXPECT_EQ(H(30, 10), 0);
  EXPECT_EQ(UndoCount(), 2);
  EXPECT_EQ(window_.captures, window_.releases);
  EXPECT_FALSE(view_->OnKeyDown(27, 1, 0)) << "Escape without a drag";
}

TEST_F(FillToolsTest, ACancelledGradientLeavesTheSurfaceAndNoUndoStep) {
  Open(64, 512, uitool::ToolGradient::kToolId);
  Fill(3);
  host().CancelProgressAt(2);
  Drag({{0, 5}, {60, 5}});
  EXPECT_FALSE(host().ProgressCancelPending());
  for (int y : {0, 200, 511}) EXPECT_EQ(H(30, y), 3) << y;
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(FillToolsTest, PaintLineThroughTheSelectionAndBackByUndo) {
  Open(50, 40, uitool::ToolPaintLine::kToolId);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Paint Line Options");
  Option(uitool::ToolPaintLineDlg::kRadius, "5");
  OptionIndex(uitool::ToolPaintLineDlg::kBlending, 0);
  Selection& mask = *Surface().GetSelection();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 25; ++x) mask.SetByte(x, y, 255);
  Drag({{10, 10}, {20, 10}, {40, 10}});
  EXPECT_NEAR(H(20, 12), 60, 1e-3);
  EXPECT_EQ(H(30, 10), 0) << "outside the selection";
  EXPECT_EQ(PaintLineParameters().radius, 5);
  EXPECT_EQ(UndoCount(), 1);
  doc_->OnEditUndo();
  EXPECT_EQ(H(20, 12), 0);
}

}  // namespace
