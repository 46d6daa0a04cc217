// The hexagon and rectangular grid overlays, on a canvas and painted into the texture.
#include "shell/grid_overlay.h"

#include <gtest/gtest.h>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "core/surf_map.h"
#include "support/document_fixture.h"

namespace {

// A pixel counts as drawn when it differs from this grey, so a pen used in these tests must have
// another colour.
constexpr uint32_t kBackground = 0x00404040;

struct Drawing {
  VideoBuffer image;
  Drawing(int w, int h) : image(w, h) { image.Fill(kBackground); }
  // The target draws through this image's device context, so it may be used only while the Drawing
  // lives. With an offset of (ox, oy), pixel (0, 0) of the image shows point (ox, oy) of the whole
  // drawing.
  GridTarget Target(int ox = 0, int oy = 0) { return {image.GetMemDC(), ox, oy}; }
  // Colour at drawing point (x, y downward from the top).
  uint32_t At(int x, int y) const { return image.GetPixel(x, image.GetHeight() - 1 - y) & 0xFFFFFF; }
  bool Drawn(int x, int y) const { return At(x, y) != kBackground; }
  // Looks at the whole image, not just the width handed to the drawing call, so a stray pixel
  // anywhere counts.
  bool Blank() const {
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (Drawn(x, y)) return false;
    return true;
  }
};

// In the order west, east, north, south. With units 0 the spacing is counted in pixels and these
// edges do not scale it; with units 1 they give a span of 2 degrees each way.
const GridEdges kEdges{-1, 1, 1, -1};

TEST(RectGridOverlay, DefaultGridHasLinesEveryTwentyPixelsFromTheTopLeft) {
  Drawing d(64, 48);
  GridTarget t = d.Target();
  DrawRectGridOverlay(t, 64, 48, 0, 0, 0, 20, 20, kEdges, GridPens{});
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      // Lines start at 0 on both axes, so across 64 x 48 pixels they lie at x = 0, 20, 40, 60 and
      // y = 0, 20, 40.
      const bool line = x % 20 == 0 || y % 20 == 0;
      EXPECT_EQ(d.Drawn(x, y), line) << x << "," << y;
    }
}

TEST(RectGridOverlay, EdgeLinesAreDrawnOverTheWiderContrastLines) {
  Drawing d(64, 48);
  GridTarget t = d.Target();
  // Each colour is followed by its width. The contrast line at x = 20 is 3 wide and covers 19 to
  // 21, and the edge line covers 20 alone, so the contrast has to go down first or it would hide
  // the edge colour. Row 10 is read because it lies clear of the horizontal lines at 0 and 20.
  GridPens pens{0x0000FF, 1, 0xFF0000, 3};
  DrawRectGridOverlay(t, 64, 48, 0, 0, 0, 20, 20, kEdges, pens);
  EXPECT_EQ(d.At(20, 10), 0x0000FFu);  // edge colour on top
  EXPECT_EQ(d.At(21, 10), 0xFF0000u);  // contrast beside it
}

TEST(RectGridOverlay, DegreeUnitsPutLinesOnWholeDegreesFromTheWestAndNorthEdges) {
  // West 10.5 .. east 14.5 over 400 pixels; north 1.5 .. south -1 over 250 pixels.
  Drawing d(400, 250);
  GridTarget t = d.Target();
  // Four degrees over 400 pixels and 2.5 degrees over 250 both give 100 pixels per degree.
  // Longitude 11 therefore falls at (11 - 10.5) * 100 = 50, and the next whole degrees follow 100
  // pixels apart.
  DrawRectGridOverlay(t, 400, 250, 1, 0, 0, 1, 1, GridEdges{10.5f, 14.5f, 1.5f, -1.0f}, GridPens{0xFFFFFF, 1, 0xFFFFFF, 1});
  for (int x : {50, 150, 250, 350}) EXPECT_TRUE(d.Drawn(x, 10)) << x;
  // These columns are longitudes 10.5, 11.5 and 12.5: lines belong to whole degrees and are not
  // counted from the west edge.
  for (int x : {0, 100, 200}) EXPECT_FALSE(d.Drawn(x, 10)) << x;
  // Latitudes 1 and 0 lie 50 and 150 pixels below the north edge.
  for (int y : {50, 150}) EXPECT_TRUE(d.Drawn(10, y)) << y;
  for (int y : {0, 100, 200}) EXPECT_FALSE(d.Drawn(10, y)) << y;
}

TEST(HexGridOverlay, DefaultCentresSitOnTheCornerAndTheEdge) {
  Drawing d(60, 40);
  GridTarget t = d.Target();
  // With radius 10 the columns are 1.5 * 10 = 15 apart, and a hexagon is 10 * sqrt(3) = 17.32
  // high, so half a height is 8.66. Corner positions lose their fraction when they become pixels.
  DrawHexGridOverlay(t, 60, 40, 0, 0, 0, 10, kEdges, GridPens{0xFFFFFF, 1, 0, 1});
  // First column's first centre (0, 8.66): its right corner (10, 8). Second column's first centre
  // (15, 0): its right corner (25, 0) and its lower-left corner (10, 8) shared.
  EXPECT_EQ(d.At(10, 8), 0xFFFFFFu);
  EXPECT_EQ(d.At(25, 0), 0xFFFFFFu);
  // The lower right corner of the first hexagon: x = 0 + 10 / 2 = 5, y = 8.66 + 8.66 = 17.32,
  // which becomes 17.
  EXPECT_EQ(d.At(5, 17), 0xFFFFFFu);
  EXPECT_FALSE(d.Drawn(2, 8));  // inside the first hexagon
}

// Settings that give no usable step must end before any line is drawn. A spacing of 0 never
// advances, equal west and east edges leave no degrees to divide the width by, and 1e-6 degrees at
// 40 pixels per 2 degrees is a step of only 0.00002 pixels.
TEST(GridOverlay, DegenerateSettingsDrawNothing) {
  struct Case {
    const char* what;
    int units;
    float spacing;
    GridEdges edges;
    int width;
  } cases[] = {
      {"zero spacing", 0, 0, kEdges, 40},
      {"negative spacing", 0, -5, kEdges, 40},
      {"spacing below a pixel", 0, 0.001f, kEdges, 40},
      {"no width", 0, 10, kEdges, 0},
      {"zero span in degrees", 1, 1, GridEdges{3, 3, 1, -1}, 40},
      {"tiny spacing in degrees", 1, 1e-6f, kEdges, 40},
  };
  for (const auto& c : cases) {
    // Both images stay 40 x 40 even in the case without width, so Blank() has real pixels to look
    // at.
    Drawing rect(40, 40), hex(40, 40);
    GridTarget tr = rect.Target(), th = hex.Target();
    DrawRectGridOverlay(tr, c.width, 40, c.units, 0, 0, c.spacing, c.spacing, c.edges, GridPens{0xFFFFFF, 1, 0, 1});
    DrawHexGridOverlay(th, c.width, 40, c.units, 0, 0, c.spacing, c.edges, GridPens{0xFFFFFF, 1, 0, 1});
    EXPECT_TRUE(rect.Blank()) << c.what;
    EXPECT_TRUE(hex.Blank()) << c.what;
  }
}

TEST(GridOverlay, AWindowOntoTheDrawingShowsWhatTheWholeDrawingHasThere) {
  // The view draws only what its window shows; the pixels must be those of the whole drawing.
  const GridPens pens{0x00FF00, 3, 0x0000FF, 5};
  Drawing whole(300, 200);
  GridTarget tw = whole.Target();
  DrawHexGridOverlay(tw, 300, 200, 0, 3, 4, 13, kEdges, pens);
  DrawRectGridOverlay(tw, 300, 200, 0, 2, 5, 17, 23, kEdges, pens);
  Drawing window(70, 50);
  // Window pixel (10, 5) must equal pixel (160, 95) of the whole drawing. The calls below still
  // pass the full 300 x 200 size, since the grid is laid out over the whole drawing and only the
  // target is shifted.
  GridTarget tv = window.Target(150, 90);
  // The hexagons come first here as they did above; where the two grids cross, the later one
  // covers the earlier, so another order would change pixels.
  DrawHexGridOverlay(tv, 300, 200, 0, 3, 4, 13, kEdges, pens);
  DrawRectGridOverlay(tv, 300, 200, 0, 2, 5, 17, 23, kEdges, pens);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x) ASSERT_EQ(window.At(x, y), whole.At(x + 150, y + 90)) << x << "," << y;
}

class GridCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override { OpenDocument(64, 64); }
};

TEST_F(GridCommandTest, PaintingIntoTheTextureIsAnUndoableTextureChange) {
  SurfMap& s = *doc_->GetSurface();
  // A copy by value, since the command paints into the surface's own texture.
  const VideoBuffer before = *s.GetTexture();
  const float height = s.GetRows()[10][10];
  // The paint box starts ticked, since the grid is not shown on screen.
  host().QueueDialog(platform::DialogAnswer(RectGridOverlayDlg::kTemplateId, {{"&X Interval:", "16"}}));
  // The command returns 0 once its dialog is accepted and -1 when it is cancelled. The answer has
  // to be queued before the call, because the dialog runs inside it.
  ASSERT_EQ(RunRectGridOverlay(doc_->GetContext()), 0);
  EXPECT_EQ(doc_->RectGrid().xInterval, 16.0f);
  EXPECT_FALSE(doc_->RectGrid().shown);
  // Column 16 from the west carries a black line; the heights are untouched.
  EXPECT_EQ(s.GetTexture()->GetPixel(16, 30) & 0xFFFFFF, 0u);
  // The pixel was not black before, so the black found above comes from the grid.
  EXPECT_NE(before.GetPixel(16, 30) & 0xFFFFFF, 0u);
  EXPECT_EQ(s.GetRows()[10][10], height);
  EXPECT_TRUE(doc_->IsModified());
  // The whole grid is one undo entry, so the single undo below is enough to bring the texture
  // back.
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  doc_->OnEditUndo();
  EXPECT_EQ(s.GetTexture()->GetPixel(16, 30), before.GetPixel(16, 30));
}

TEST_F(GridCommandTest, ShowingOnScreenPaintsNothingAndCancelKeepsTheSettings) {
  const VideoBuffer before = *doc_->GetSurface()->GetTexture();
  host().QueueDialog(platform::DialogAnswer(HexDataDlg::kTemplateId,
                                            {{"Hex Radius:", "7"}, {"Draw Overlay Onscreen", "1"},
                                             {"Paint Into Texture Map", "0"}, {"Units:", "Degrees"}}));
  ASSERT_EQ(RunHexGridOverlay(doc_->GetContext()), 0);
  EXPECT_TRUE(doc_->HexGrid().shown);
  EXPECT_EQ(doc_->HexGrid().radius, 7.0f);
  // "Degrees" is stored as its place in the list, 1, the same number the drawing functions take as
  // their units.
  EXPECT_EQ(doc_->HexGrid().unit, 1);
  // With painting unticked no undo entry is made, as the texture did not change.
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_EQ(doc_->GetSurface()->GetTexture()->GetPixel(0, 0), before.GetPixel(0, 0));
  ASSERT_FALSE(host().Dialogs().empty());
  // The unit label beside the field follows the choice made in the list while the dialog is open.
  EXPECT_EQ(host().Dialogs().back().finalState.Text(HexDataDlg::kXUnitLabel), "degrees");

  host().QueueDialogCancel();
  EXPECT_EQ(RunHexGridOverlay(doc_->GetContext()), -1);
  // The radius is still the 7 from the accepted dialog.
  EXPECT_EQ(doc_->HexGrid().radius, 7.0f);
}

}  // namespace
