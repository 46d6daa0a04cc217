// The change road of the one-action tools, and the sample and corner under the pointer.
#include "tools/tool_support.h"

#include <gtest/gtest.h>

#include <new>

#include "core/surf_map.h"
#include "support/document_fixture.h"

namespace {

class ToolChangeTest : public DocumentViewTest {};

TEST_F(ToolChangeTest, AThrowingChangeIsPutBackAndTold) {
  OpenDocument(8, 8);
  SurfMap& s = *doc_->GetSurface();
  MouseTool::ToolEvent e;
  e.map = &s;
  for (bool outOfMemory : {true, false}) {
    const int rc = uitool::RunToolChange(&e, "Thing", [&](SurfMap& m) -> int {
      m.GetRows()[2][3] = 9;
      if (outOfMemory) throw std::bad_alloc();
      throw 1;
    });
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(s.GetRows()[2][3], 0);
  }
  EXPECT_EQ(host().MessageTexts(), (std::vector<std::string>{"There is not enough memory to complete this command.",
                                                             "The command could not be completed."}));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(doc_->IsModified());
}

TEST(PointerSample, IsTheSampleTheViewShowsUnderThePixel) {
  // A map of 10 rows: at zoom z and scroll 0 client row cy shows row 9 - floor(cy / z) and the
  // event's y is 9 - cy / z.
  struct Case {
    double zoom;
    int cx, cy;
    int column, row;
  } cases[] = {
      {1, 3, 0, 3, 9}, {1, 3, 9, 3, 0}, {4, 5, 1, 1, 9}, {4, 5, 3, 1, 9}, {4, 5, 4, 1, 8}, {0.5, 3, 3, 6, 3},
  };
  for (const Case& c : cases) {
    MouseTool::ToolEvent e;
    e.x = c.cx / c.zoom;
    e.y = 9 - c.cy / c.zoom;
    const SelectionPoint p = uitool::PointerSample(e, 10);
    EXPECT_EQ(p.x, c.column) << c.zoom << " " << c.cy;
    EXPECT_EQ(p.y, c.row) << c.zoom << " " << c.cy;
  }
}

TEST(OutlineCorner, IsTheNearestCornerOfTheGridInsideTheMap) {
  struct Case {
    double x, y;
    int cx, cy;
  } cases[] = {
      {3, 4, 3, 5},       // a pixel's top left corner at zoom 1: the top of row 4
      {3.4, 4.6, 3, 6},   // nearest corner
      {-5, -9, 0, 0},     // clamped to the map
      {50, 50, 20, 10},   // up to the width and height themselves
  };
  for (const Case& c : cases) {
    const SelectionPoint p = uitool::OutlineCorner(c.x, c.y, 20, 10);
    EXPECT_EQ(p.x, c.cx) << c.x << ", " << c.y;
    EXPECT_EQ(p.y, c.cy) << c.x << ", " << c.y;
  }
}

}  // namespace
