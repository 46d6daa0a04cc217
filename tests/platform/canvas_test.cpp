#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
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

// The wide pen's runs against its definition: a round dot of the pen's diameter stamped on every
// point of the line's Bresenham path, end point included, clipped to the canvas.
TEST(Canvas, WidePenRunsAreTheDotsOfThePath) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-12, 40), width(2, 11);
  for (int trial = 0; trial < 300; ++trial) {
    const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), pen = width(rng);
    Grid g(30, 24);
    g.canvas.SetPen(1, pen);
    g.canvas.DrawLine(x0, y0, x1, y1);
    std::vector<uint8_t> dots(size_t(30 * 24), 0);
    const double centre = pen % 2 == 0 ? -0.5 : 0.0, r2 = (pen / 2.0) * (pen / 2.0);
    auto stamp = [&](int cx, int cy) {
      for (int j = -(pen / 2); j <= (pen - 1) / 2; ++j)
        for (int i = -(pen / 2); i <= (pen - 1) / 2; ++i)
          if ((i - centre) * (i - centre) + (j - centre) * (j - centre) <= r2 && cx + i >= 0 && cx + i < 30 &&
              cy + j >= 0 && cy + j < 24)
            dots[size_t((cy + j) * 30 + cx + i)] = 1;
    };
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    for (;;) {
      stamp(x, y);
      if (x == x1 && y == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
    ASSERT_EQ(g.bytes, dots) << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") width " << pen;
  }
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
