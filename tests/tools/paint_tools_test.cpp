// The painting tools driven as the user drives them: mouse events at client pixels through the
// view (which makes the ToolEvents) to the frame's current tool, on a document with its undo list.
#include "tools/paint_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/surf_map.h"
#include "core/tokenizer.h"
#include "core/undo.h"
#include "shell/main_frame.h"
#include "support/document_fixture.h"
#include "support/scripted_view_window.h"
#include "tools/pan_zoom_null_tools.h"
#include "tools/paintbrush_pane.h"
#include "tools/tool_manager.h"
#include "tools/tool_options_bar.h"

namespace {

// Heights and texture bit for bit.
struct Snapshot {
  std::vector<uint32_t> heights, pixels;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const SurfMap& s) {
  Snapshot out;
  const size_t w = size_t(s.GetWidth()), h = size_t(s.GetHeight());
  out.heights.resize(w * h);
  for (size_t y = 0; y < h; ++y) std::memcpy(out.heights.data() + y * w, s.GetRows()[y], w * 4);
  out.pixels.resize(w * h);
  std::memcpy(out.pixels.data(), s.GetTexture()->GetBits(), w * h * 4);
  return out;
}

class PaintToolTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    SetCurrentBrush(nullptr);
    MouseTool::MouseToolManager::ResetInstance();
    OpenDocument(200, 150, &window_);
    view_->OnSize(200, 150);
    frame_ = std::make_unique<MainFrameWnd>(doc_.get(), view_.get());
    map_ = doc_->GetSurface();
  }
  void TearDown() override {
    frame_.reset();
    SetCurrentBrush(nullptr);
    DocumentViewTest::TearDown();
  }

  // Client pixel of sample (x, y) at zoom 1 without scrolling: rows from the bottom.
  int Px(double x) const { return int(x); }
  int Py(double y) const { return map_->GetHeight() - 1 - int(y); }
  void Press(double x, double y, uint32_t keys = 0) {
    view_->OnLButtonDown(MouseTool::kLeftButton | keys, Px(x), Py(y));
  }
  void Move(double x, double y, uint32_t keys = MouseTool::kLeftButton) { view_->OnMouseMove(keys, Px(x), Py(y)); }
  void Release(double x, double y) { view_->OnLButtonUp(0, Px(x), Py(y)); }
  void Key(bool down, int key) {
    if (down) view_->OnKeyDown(key, 1, 0);
    else view_->OnKeyUp(key, 1, 0xC0000000u);
  }
  float H(int x, int y) const { return map_->GetRows()[y][x]; }
  ToolOptionsBar& Bar() { return *frame_->GetToolOptionsBar(); }
  // Sets a field of the current tool's pane as the user does, through the bar.
  void SetOption(int id, const std::string& text) {
    Bar().PaneState()->SetText(id, text);
    Bar().ControlChanged(id);
  }
  void UseSquareBrush(int side, float value) {
    SurfBrush& b = GetCurrentBrush();
    b.width = b.height = side;
    b.Type &= ~(BrushParms::kRound | BrushParms::kSoftEdge);
    b.Value = value;
    b.Rebuild();
    frame_->NotifyToolOptions();
  }

  ScriptedViewWindow window_;
  std::unique_ptr<MainFrameWnd> frame_;
  SurfMap* map_ = nullptr;
};

TEST_F(PaintToolTest, AStrokeIsOneUndoStepThatRestoresTheSurfaceBitForBit) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  ASSERT_EQ(frame_->CurrentToolId(), uitool::ToolRaise::kToolId);
  map_->GetRows()[40][60] = std::nanf("");
  const Snapshot before = Take(*map_);
  const int entries = doc_->GetUndoList().GetCount();
  Press(50, 40);
  for (int x = 52; x <= 150; x += 3) Move(x, 40 + (x - 50) / 2);
  Release(150, 90);
  EXPECT_EQ(doc_->GetUndoList().GetCount(), entries + 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Painting");
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_GT(H(100, 65), 0.5f);
  EXPECT_EQ(H(10, 140), 0.0f);
  const Snapshot after = Take(*map_);
  EXPECT_FALSE(after == before);
  auto* entry = dynamic_cast<Undo::RegionUndoBuffer*>(doc_->GetUndoList().GetCurrent());
  ASSERT_NE(entry, nullptr) << "a stroke keeps the tiles it touched, not the whole surface";
  EXPECT_LT(entry->KeptBytes(), uint64_t(200) * 150 * 8);
  doc_->OnEditUndo();
  EXPECT_TRUE(Take(*map_) == before);
  doc_->OnEditRedo();
  EXPECT_TRUE(Take(*map_) == after);
  EXPECT_EQ(window_.captures, window_.releases);
}

// Fade to Prior after a stroke mixes with the surface before it, put together from the tiles the
// stroke kept.
TEST_F(PaintToolTest, FadeToPriorServesAStroke) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(5, 4.0f);
  Press(50, 50);
  Release(50, 50);
  ASSERT_EQ(H(50, 50), 4.0f);
  CmdUI ui;
  doc_->OnUpdateFadeToPrior(ui);
  EXPECT_TRUE(ui.enabled);
  EXPECT_EQ(ui.text, "&Fade to Prior (Painting)");
  host().QueueDialog(platform::DialogAnswer().Set("amount (0-1):", "0.25"));
  doc_->OnFadeToPrior();
  EXPECT_FLOAT_EQ(H(50, 50), 1.0f);
  EXPECT_EQ(H(60, 60), 0.0f);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Fade to Prior");
}

TEST_F(PaintToolTest, EachDabRedrawsOnlyTheRectangleItChanged) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(11, 1.0f);
  window_.rects.clear();
  const int whole = window_.wholeInvalidations;
  Press(100, 70);
  ASSERT_EQ(window_.rects.size(), 1u);
  const auto r = window_.rects[0];
  // The dab's 11 samples, a sample around them for the light, and the view's pixel of margin.
  EXPECT_LE(r.x1 - r.x0, 11 + 6);
  EXPECT_LE(r.y1 - r.y0, 11 + 6);
  EXPECT_LE(r.x0, 100 - 5);
  EXPECT_GE(r.x1, 100 + 6);
  Move(101, 70);
  EXPECT_EQ(window_.rects.size(), 2u);
  Release(101, 70);
  EXPECT_EQ(window_.wholeInvalidations, whole) << "a stroke never redraws the whole view";
}

TEST_F(PaintToolTest, BlurReadsTheSurfaceBeforeTheStrokeWhileRaiseCompounds) {
  // A spike under a square brush of full strength: Blur's second dab over the same place gives
  // the same heights as its first (the filter reads the heights before the stroke); Raise adds
  // its value at every dab.
  map_->GetRows()[70][100] = 9.0f;
  frame_->SetTool(uitool::ToolBlur::kToolId);
  UseSquareBrush(7, 1.0f);
  Press(100, 70);
  const float once = H(100, 70), beside = H(101, 70);
  EXPECT_FLOAT_EQ(once, 1.0f);
  EXPECT_FLOAT_EQ(beside, 1.0f);
  Move(101, 70);
  Move(100, 70);
  Release(100, 70);
  EXPECT_FLOAT_EQ(H(100, 70), once);
  EXPECT_FLOAT_EQ(H(101, 70), 1.0f);
  EXPECT_FLOAT_EQ(H(102, 70), 0.0f);

  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(7, 0.5f);
  const float start = H(20, 20);
  Press(20, 20);
  Move(21, 20);
  Move(20, 20);
  Release(20, 20);
  EXPECT_FLOAT_EQ(H(20, 20), start + 1.5f);
}

TEST_F(PaintToolTest, ContinuousStrokesDabEverySampleFromThePress) {
  frame_->SetTool(uitool::ToolSet::kToolId);
  UseSquareBrush(1, 1.0f);
  GetCurrentBrush().Type |= BrushParms::kContinuous;
  Press(10, 10);
  EXPECT_EQ(H(10, 10), 0.0f) << "a press without movement paints nothing";
  Move(30, 10);
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(H(x, 10), 1.0f) << x;
  EXPECT_EQ(H(31, 10), 0.0f);
  // Without the bit a fast move leaves a gap: one dab a mouse message.
  Release(30, 10);
  GetCurrentBrush().Type &= ~BrushParms::kContinuous;
  Press(10, 50);
  Move(30, 50);
  Release(30, 50);
  EXPECT_EQ(H(10, 50), 1.0f);
  EXPECT_EQ(H(20, 50), 0.0f);
  EXPECT_EQ(H(30, 50), 1.0f);
}

TEST_F(PaintToolTest, AutoRotateTurnsTheStampAlongTheStroke) {
  frame_->SetTool(uitool::ToolSet::kToolId);
  SurfBrush& b = GetCurrentBrush();
  b.width = 21;
  b.height = 3;
  b.Type &= ~(BrushParms::kRound | BrushParms::kSoftEdge);
  b.AutoRotate = true;
  b.Rebuild();
  frame_->NotifyToolOptions();
  auto* tool = dynamic_cast<uitool::ToolPaintbrush*>(frame_->GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  // Moving north: the angle of the movement in the view is a quarter turn.
  Press(100, 40);
  for (int y = 41; y <= 60; ++y) Move(100, y);
  EXPECT_NEAR(tool->StrokeAngle(), M_PI / 2, 1e-9);
  Release(100, 60);
  // The 21 x 3 stamp stood upright: painted 9 rows above the last dab, not 9 columns beside it.
  EXPECT_EQ(H(100, 69), 1.0f);
  EXPECT_EQ(H(109, 60), 0.0f);
}

TEST_F(PaintToolTest, TheCloneToolPicksItsSourceWithCtrlAndCopiesFromThere) {
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) map_->GetRows()[y][x] = float(x + 1000 * y);
  frame_->SetTool(uitool::ToolClonebrush::kToolId);
  UseSquareBrush(3, 1.0f);
  const Snapshot before = Take(*map_);
  Press(100, 100);
  Release(100, 100);
  EXPECT_EQ(host().MessageTexts().back(), uitool::ToolClonebrush::kNoSourceMessage);
  EXPECT_TRUE(Take(*map_) == before);
  // Ctrl+click at (20, 30) picks the source; a stroke from (100, 100) copies from there on.
  Key(true, MouseTool::kKeyCtrl);
  Press(20, 30, MouseTool::kCtrl);
  Release(20, 30);
  Key(false, MouseTool::kKeyCtrl);
  Press(100, 100);
  Move(110, 100);
  Release(110, 100);
  EXPECT_EQ(H(100, 100), float(20 + 1000 * 30));
  EXPECT_EQ(H(111, 101), float(31 + 1000 * 31));
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Cloning");
  EXPECT_EQ(window_.captures, window_.releases);
}

TEST_F(PaintToolTest, CtrlPressedDuringACloneStrokeStillReleasesTheMouse) {
  frame_->SetTool(uitool::ToolClonebrush::kToolId);
  Press(20, 30, MouseTool::kCtrl);  // picks even when the Ctrl key's own press went elsewhere
  Release(20, 30);
  Key(false, MouseTool::kKeyCtrl);
  Press(100, 100);
  EXPECT_EQ(window_.captures, 1);
  Key(true, MouseTool::kKeyCtrl);
  Release(100, 100);
  EXPECT_EQ(window_.releases, 1);
  Key(false, MouseTool::kKeyCtrl);
}

TEST_F(PaintToolTest, ThePaneShowsTheBrushAndSetsIt) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  ASSERT_NE(Bar().Pane(), nullptr);
  EXPECT_EQ(Bar().WindowText(), "Paintbrush Options");
  EXPECT_EQ(Bar().PaneState()->Text(uitool::ToolbarPaintbrush::kWidth), "11");
  SetOption(uitool::ToolbarPaintbrush::kWidth, "21");
  EXPECT_EQ(GetCurrentBrush().width, 21);
  // Replace is offered; an operation the pane has no entry for is kept, not turned into 15.
  Bar().PaneState()->SetState(uitool::ToolbarPaintbrush::kOperation, BrushParms::kReplace);
  Bar().ControlChanged(uitool::ToolbarPaintbrush::kOperation);
  EXPECT_EQ(GetCurrentBrush().OperationOf(), BrushParms::kReplace);
  GetCurrentBrush().SetOperation(9);
  frame_->NotifyToolOptions();
  EXPECT_EQ(Bar().PaneState()->State(uitool::ToolbarPaintbrush::kOperation), -1);
  SetOption(uitool::ToolbarPaintbrush::kValue, "2");
  EXPECT_EQ(GetCurrentBrush().OperationOf(), 9);
  EXPECT_EQ(GetCurrentBrush().Value, 2.0f);
  // The frame's size command reaches the pane.
  frame_->OnBrushSize(31);
  EXPECT_EQ(Bar().PaneState()->Text(uitool::ToolbarPaintbrush::kWidth), "31");
  frame_->SetTool(uitool::ToolNull::kToolId);
  EXPECT_EQ(Bar().Pane(), nullptr);
}

TEST_F(PaintToolTest, ABrushChangedBehindThePanePaintsAsChanged) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(3, 1.0f);
  // A brush file read while the tool is current: the pane still shows 3 x 3 and value 1.
  Parser::Tokenizer t;
  t.OpenText("Brush\nxsize 7\nysize 7\nValue 2\nType 528\nBrushEnd\n");
  GetCurrentBrush().ReadBlock(t);
  Press(50, 50);
  Release(50, 50);
  EXPECT_EQ(GetCurrentBrush().width, 7);
  EXPECT_EQ(H(53, 53), 2.0f);
  EXPECT_EQ(Bar().PaneState()->Text(uitool::ToolbarPaintbrush::kWidth), "7");
}

TEST_F(PaintToolTest, APaneThatDoesNotReadStartsTheStrokeWithoutADab) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(5, 1.0f);
  Bar().PaneState()->SetText(uitool::ToolbarPaintbrush::kWidth, "wide");
  const int entries = doc_->GetUndoList().GetCount();
  Press(50, 50);
  EXPECT_EQ(doc_->GetUndoList().GetCount(), entries + 1);
  EXPECT_EQ(H(50, 50), 0.0f);
  auto* tool = dynamic_cast<uitool::ToolPaintbrush*>(frame_->GetCurrentTool());
  EXPECT_EQ(tool->StrokeState(), 1);
  Release(50, 50);
}

TEST_F(PaintToolTest, TheSelectionWeightsEveryDab) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(5, 2.0f);
  Selection& sel = *map_->GetSelection();
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) sel.SetByte(x, y, x < 50 ? 255 : 51);
  sel.SetActive(true);
  Press(50, 50);
  Release(50, 50);
  EXPECT_FLOAT_EQ(H(49, 50), 2.0f);
  EXPECT_FLOAT_EQ(H(50, 50), Selection::Weighted(0.0f, 2.0f, 51));
}

TEST_F(PaintToolTest, AnUndoDuringAStrokeStopsIt) {
  frame_->SetTool(uitool::ToolRaise::kToolId);
  UseSquareBrush(5, 1.0f);
  const Snapshot before = Take(*map_);
  Press(50, 50);
  doc_->OnEditUndo();
  EXPECT_TRUE(Take(*map_) == before);
  Move(60, 50);
  Release(60, 50);
  EXPECT_TRUE(Take(*map_) == before) << "the undone stroke paints no more";
  EXPECT_TRUE(host().Messages().empty());
}

TEST_F(PaintToolTest, EveryPaintingToolIsRegisteredWithItsBrush) {
  struct Case {
    int id;
    int source, operation;
    bool feedback;
  };
  const Case cases[] = {{31, 0, 0, false}, {32, 0, 1, true},  {34, 0, 2, true},  {33, 3, 1, false},
                        {37, 1, 0, false}, {30, 1, 0, false}, {38, 5, 0, false}, {10, 4, 0, false}};
  for (const Case& c : cases) {
    GetCurrentBrush().Type = 0x3100;  // continuous and the shape bits stay
    frame_->SetTool(c.id);
    ASSERT_EQ(frame_->CurrentToolId(), c.id);
    const SurfBrush& b = GetCurrentBrush();
    EXPECT_EQ(b.SourceKind(), c.source) << c.id;
    if (c.id != 10) EXPECT_EQ(b.OperationOf(), c.operation) << c.id;
    EXPECT_EQ((b.Type & BrushParms::kFeedback) != 0, c.feedback) << c.id;
    EXPECT_EQ(b.Type & 0x3100, 0x3100) << c.id;
    EXPECT_TRUE(frame_->BrushSizeFlag() && frame_->BrushShapeFlag());
  }
  frame_->SetTool(uitool::ToolSharpen::kToolId);
  EXPECT_EQ(GetCurrentBrush().GetSize(), 3);
  EXPECT_EQ(GetCurrentBrush().Weight(1, 1), 9.0f);
}

}  // namespace

// The outline the view paints over the surface, as the tool hands it to the view's overlay.
struct OutlineRecorder : ToolOverlay {
  std::vector<std::vector<OverlayPoint>> strips;
  void LineStrip(const std::vector<OverlayPoint>&, uint32_t) override { ADD_FAILURE() << "outline not inverting"; }
  void Line(OverlayPoint, OverlayPoint, uint32_t) override {}
  void Point(OverlayPoint, int, uint32_t) override {}
  void Text(OverlayPoint, const std::string&, uint32_t) override {}
  void InvertingLineStrip(const std::vector<OverlayPoint>& points) override { strips.push_back(points); }
  // The strip's bounding box in client pixels: x0, y0, x1, y1.
  std::array<int, 4> Box() const {
    std::array<int, 4> box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const OverlayPoint& p : strips.at(0)) {
      box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
    }
    return box;
  }
};

TEST_F(PaintToolTest, TheOutlineFollowsTheMouseTurnsWithTheStampAndStaysOnTheSurface) {
  frame_->SetTool(uitool::ToolSet::kToolId);
  // The default round brush: an ellipse of 129 points about the cursor, closed, not turned.
  Move(100, 75, 0);
  OutlineRecorder round;
  view_->DrawToolOverlay(&round);
  ASSERT_EQ(round.strips.size(), 1u);
  ASSERT_EQ(round.strips[0].size(), 129u);
  EXPECT_EQ(round.strips[0].front(), round.strips[0].back());
  const int cx = Px(100), cy = Py(75);
  EXPECT_EQ(round.Box(), (std::array<int, 4>{cx - 5, cy - 5, cx + 6, cy + 5}));  // the points truncated

  // A square brush 21 x 3 with auto-rotate, moved north: the rectangle stands upright.
  SurfBrush& b = GetCurrentBrush();
  b.width = 21;
  b.height = 3;
  b.Type &= ~BrushParms::kRound;
  b.AutoRotate = true;
  b.Rebuild();
  for (int y = 60; y <= 75; ++y) Move(100, y, 0);
  OutlineRecorder turned;
  view_->DrawToolOverlay(&turned);
  ASSERT_EQ(turned.strips.at(0).size(), 5u);
  const std::array<int, 4> box = turned.Box();
  EXPECT_NEAR(box[2] - box[0], 3, 1);
  EXPECT_NEAR(box[3] - box[1], 21, 1);

  // At the surface's corner the outline is held to the surface; a key press leaves it in place.
  b.AutoRotate = false;
  Move(0, 0, 0);
  Key(true, MouseTool::kKeyCtrl);
  OutlineRecorder corner;
  view_->DrawToolOverlay(&corner);
  Key(false, MouseTool::kKeyCtrl);
  // Corners 10.5 and 1.5 samples from sample (0, 0), whose pixel row is the bottom one.
  EXPECT_EQ(corner.Box(), (std::array<int, 4>{0, Py(0) - 2, 10, map_->GetHeight()}));
}
