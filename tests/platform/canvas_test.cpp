#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Canvas;
using platform::CanvasPoint;
using platform::CanvasTarget;

// A top-down byte grid with a canvas on it, and a picture of it as rows of '#' and '.'.
struct Grid {
  int w, h;
  std::vector<uint8_t> bytes;
  Canvas canvas;
  Grid(int width, int height) : w(width), h(height), bytes(size_t(width * height), 0) {
    CanvasTarget t;
    t.bits = bytes.data();
    t.width = w;
    t.height = h;
    t.bytesPerPixel = 1;
    t.bottomUp = false;
    canvas = Canvas(t);
  }
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
      std::string r;
      for (int x = 0; x < w; ++x) r += bytes[y * w + x] ? '#' : '.';
      rows.push_back(r);
    }
    return rows;
  }
};

struct PolygonCase {
  const char* name;
  std::vector<CanvasPoint> points;
  std::vector<std::string> expected;
};

TEST(Canvas, FillPolygonCoverage) {
  const PolygonCase cases[] = {
      {"square: right and bottom edges excluded",
       {{1, 1}, {4, 1}, {4, 4}, {1, 4}},
       {"......", ".###..", ".###..", ".###..", "......"}},
      {"right triangle",
       {{0, 0}, {4, 0}, {0, 4}},
       {"####..", "###...", "##....", "#.....", "......"}},
      {"clipped at the grid's edges",
       {{-2, -2}, {3, -2}, {3, 2}, {-2, 2}},
       {"###...", "###...", "......", "......", "......"}},
      {"even-odd: the overlap of a self-crossing outline stays empty",
       {{0, 0}, {6, 0}, {6, 5}, {2, 5}, {2, 1}, {4, 1}, {4, 3}, {0, 3}},
       {"######", "##..##", "##..##", "..####", "..####"}},
      {"degenerate: all points on a line",
       {{0, 2}, {3, 2}, {5, 2}},
       {"......", "......", "......", "......", "......"}},
  };
  for (const PolygonCase& c : cases) {
    Grid g(6, 5);
    g.canvas.FillPolygon(c.points, 0xFF);
    EXPECT_EQ(g.Picture(), c.expected) << c.name;
  }
}

TEST(Canvas, BottomUpTargetsPutCanvasRowZeroAtTheTop) {
  std::vector<uint8_t> px(4 * 3 * 4, 0);
  CanvasTarget t;
  t.bits = px.data();
  t.width = 4;
  t.height = 3;
  Canvas c(t);
  c.FillRect(0, 0, 2, 1, 0x00112233u);  // canvas row 0
  // memory row 2 (the top of a bottom-up picture), pixels 0 and 1: B, G, R, A = 11 22 33 00
  const uint8_t* top = px.data() + 2 * 16;
  EXPECT_EQ(top[0], 0x11);
  EXPECT_EQ(top[1], 0x22);
  EXPECT_EQ(top[2], 0x33);
  EXPECT_EQ(top[3], 0x00);
  EXPECT_EQ(top[4 + 2], 0x33);
  EXPECT_EQ(top[8 + 2], 0x00);
  EXPECT_EQ(px[2], 0x00);  // memory row 0 untouched
  EXPECT_EQ(c.GetPixel(1, 0), 0x00112233u);
}

TEST(Canvas, LinesLeaveOutTheirLastPoint) {
  Grid g(6, 5);
  g.canvas.SetPen(1);
  g.canvas.MoveTo(0, 0);
  g.canvas.LineTo(5, 0);
  g.canvas.LineTo(5, 4);
  // The second segment starts at the point the first one left out.
  EXPECT_EQ(g.Picture(), (std::vector<std::string>{"######", ".....#", ".....#", ".....#", "......"}));
  Grid d(5, 5);
  d.canvas.SetPen(1);
  d.canvas.Polyline({{0, 0}, {4, 4}});
  EXPECT_EQ(d.Picture(), (std::vector<std::string>{"#....", ".#...", "..#..", "...#.", "....."}));
}

TEST(Canvas, WidePenDrawsARoundBand) {
  Grid g(7, 7);
  g.canvas.SetPen(1, 3);
  g.canvas.DrawLine(1, 3, 5, 3);
  EXPECT_EQ(g.Picture(),
            (std::vector<std::string>{".......", ".......", "#######", "#######", "#######", ".......", "......."}));
}

TEST(Canvas, RectAndPatternFills) {
  Grid g(10, 3);
  platform::CanvasPattern p;
  for (int i = 0; i < 64; ++i) p.colours[i] = ((i / 8 + i % 8) % 2) ? 1u : 0u;  // a checkerboard
  p.originX = 1;
  g.canvas.FillRectPattern(0, 0, 10, 2, p);
  EXPECT_EQ(g.Picture(), (std::vector<std::string>{"#.#.#.#.#.", ".#.#.#.#.#", ".........."}));
  Grid r(4, 3);
  r.canvas.FillRect(3, 2, 1, 0, 9);  // corners in any order, right and bottom excluded
  EXPECT_EQ(r.Picture(), (std::vector<std::string>{".##.", ".##.", "...."}));
}

TEST(Canvas, FloodFillSurfaceAndBorder) {
  Grid g(6, 4);
  // A wall at column 2 with a gap in row 3.
  for (int y = 0; y < 3; ++y) g.canvas.SetPixel(2, y, 5);
  ASSERT_TRUE(g.canvas.FloodFill(0, 0, 0, platform::FloodMode::Surface, 7));
  EXPECT_EQ(g.bytes[0 * 6 + 5], 7);  // reached through the gap
  EXPECT_EQ(g.bytes[0 * 6 + 2], 5);
  Grid b(6, 4);
  for (int y = 0; y < 4; ++y) b.canvas.SetPixel(2, y, 5);
  ASSERT_TRUE(b.canvas.FloodFill(0, 1, 5, platform::FloodMode::Border, 7));
  EXPECT_EQ(b.Picture(), (std::vector<std::string>{"###...", "###...", "###...", "###..."}));
  EXPECT_EQ(b.bytes[0], 7);
  EXPECT_FALSE(b.canvas.FloodFill(2, 0, 5, platform::FloodMode::Border, 7));  // seed on the border
  EXPECT_FALSE(b.canvas.FloodFill(9, 0, 0, platform::FloodMode::Surface, 7));
  // Filling a region with its own colour ends.
  EXPECT_TRUE(b.canvas.FloodFill(4, 0, 0, platform::FloodMode::Surface, 0));
}

}  // namespace
