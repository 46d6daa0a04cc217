#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <utility>

namespace platform {

Canvas::Canvas(const CanvasTarget& target) : target_(target) {
  if (target_.stride == 0) target_.stride = static_cast<int64_t>(target_.width) * target_.bytesPerPixel;
}

uint8_t* Canvas::Address(int x, int y) const {
  const int64_t memoryRow = target_.bottomUp ? (target_.height - 1 - y) : y;
  return target_.bits + memoryRow * target_.stride + static_cast<int64_t>(x) * target_.bytesPerPixel;
}

void Canvas::Plot(int x, int y, uint32_t colour) {
  if (!Inside(x, y)) return;
  uint8_t* p = Address(x, y);
  if (target_.bytesPerPixel == 4) {
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
    p[3] = 0;
  } else {
    p[0] = static_cast<uint8_t>(colour);
  }
}

void Canvas::SetPixel(int x, int y, uint32_t colour) {
  if (IsValid()) Plot(x, y, colour);
}

uint32_t Canvas::GetPixel(int x, int y) const {
  if (!IsValid() || !Inside(x, y)) return 0;
  const uint8_t* p = Address(x, y);
  if (target_.bytesPerPixel == 4) return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
  return p[0];
}

void Canvas::HorizontalSpan(int y, int x0, int x1, uint32_t colour) {
  if (y < 0 || y >= target_.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target_.width);
  if (x0 >= x1) return;
  uint8_t* p = Address(x0, y);
  if (target_.bytesPerPixel == 4) {
    const uint8_t b = uint8_t(colour >> 16), g = uint8_t(colour >> 8), r = uint8_t(colour);
    for (int x = x0; x < x1; ++x, p += 4) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = 0;
    }
  } else {
    std::fill(p, p + (x1 - x0), static_cast<uint8_t>(colour));
  }
}

namespace {

// The points of the Bresenham line from (x0, y0) to (x1, y1), the end point only when asked for;
// 64-bit steps, so that the end points' differences cannot overflow.
template <typename Point>
void BresenhamPath(int x0, int y0, int x1, int y1, bool withEnd, Point&& point) {
  const int64_t dx = std::llabs(int64_t(x1) - x0), dy = -std::llabs(int64_t(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  int x = x0, y = y0;
  while (!(x == x1 && y == y1)) {
    point(x, y);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (withEnd) point(x1, y1);
}

}  // namespace

void Canvas::DrawLine(int x0, int y0, int x1, int y1) {
  if (!IsValid()) return;
  if (penWidth_ > 1) {
    WideLine(x0, y0, x1, y1);
    return;
  }
  // A one-pixel pen leaves out the end point, so that joined segments do not draw it twice.
  BresenhamPath(x0, y0, x1, y1, false, [&](int x, int y) { Plot(x, y, penColour_); });
}

void Canvas::WideLine(int x0, int y0, int x1, int y1) {
  // The pixels are those of a round dot of the pen's diameter stamped on every point of the
  // line's Bresenham path, end point included (Dot). The path is monotone in y and every row of a
  // dot holds its centre column, so on each canvas row the dots of the path cover one run of
  // pixels: the rows' runs are gathered from the path, then filled once each.
  const int lo = -(penWidth_ / 2), hi = (penWidth_ - 1) / 2;
  const double centre = (penWidth_ % 2 == 0) ? -0.5 : 0.0;
  const double r2 = (penWidth_ / 2.0) * (penWidth_ / 2.0);
  const int64_t pathTop = std::min(y0, y1), pathBottom = std::max(y0, y1);
  const int64_t rowFirst = std::max<int64_t>(0, pathTop + lo);
  const int64_t rowLast = std::min<int64_t>(target_.height - 1, pathBottom + hi);
  if (rowFirst > rowLast) return;
  // The dot's rows that can reach the canvas, with the columns each covers (offsets from the
  // dot's centre column; empty when first > last).
  const int64_t jFirst = std::max<int64_t>(lo, rowFirst - pathBottom);
  const int64_t jLast = std::min<int64_t>(hi, rowLast - pathTop);
  std::vector<std::pair<int, int>> dotRow(size_t(jLast - jFirst + 1));
  for (int64_t j = jFirst; j <= jLast; ++j) {
    const double dyc = double(j) - centre;
    const double rest = r2 - dyc * dyc;
    auto inside = [&](int64_t i) { return (double(i) - centre) * (double(i) - centre) <= rest; };
    std::pair<int, int>& span = dotRow[size_t(j - jFirst)];
    span = {1, 0};
    if (rest < 0) continue;
    const double half = std::sqrt(rest);
    int64_t first = std::max<int64_t>(lo, int64_t(std::ceil(centre - half)));
    int64_t last = std::min<int64_t>(hi, int64_t(std::floor(centre + half)));
    // The square root may miss a column at either end by its rounding.
    while (first <= last && !inside(first)) ++first;
    while (first > lo && inside(first - 1)) --first;
    while (last >= first && !inside(last)) --last;
    while (last < hi && inside(last + 1)) ++last;
    if (first <= last) span = {int(first), int(last)};
  }
  const size_t rows = size_t(rowLast - rowFirst + 1);
  std::vector<int64_t> runFirst(rows, INT64_MAX), runLast(rows, INT64_MIN);
  auto stamp = [&](int x, int y) {
    const int64_t from = std::max<int64_t>(jFirst, rowFirst - y), to = std::min<int64_t>(jLast, rowLast - y);
    for (int64_t j = from; j <= to; ++j) {
      const std::pair<int, int>& span = dotRow[size_t(j - jFirst)];
      if (span.first > span.second) continue;
      const size_t r = size_t(y + j - rowFirst);
      runFirst[r] = std::min<int64_t>(runFirst[r], int64_t(x) + span.first);
      runLast[r] = std::max<int64_t>(runLast[r], int64_t(x) + span.second);
    }
  };
  BresenhamPath(x0, y0, x1, y1, true, stamp);
  for (size_t r = 0; r < rows; ++r) {
    if (runFirst[r] > runLast[r]) continue;
    const int64_t from = std::max<int64_t>(runFirst[r], -1), to = std::min<int64_t>(runLast[r], target_.width);
    HorizontalSpan(int(rowFirst + int64_t(r)), int(from), int(to) + 1, penColour_);
  }
}

void Canvas::LineTo(int x, int y) {
  DrawLine(current_.x, current_.y, x, y);
  current_ = {x, y};
}

void Canvas::Polyline(const std::vector<CanvasPoint>& points) {
  if (points.size() < 2) return;
  for (size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, uint32_t colour) {
  if (!IsValid()) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = std::max(y0, 0); y < std::min(y1, target_.height); ++y) HorizontalSpan(y, x0, x1, colour);
}

void Canvas::FillRectPattern(int x0, int y0, int x1, int y1, const CanvasPattern& pattern) {
  if (!IsValid()) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target_.width);
  for (int y = std::max(y0, 0); y < std::min(y1, target_.height); ++y) {
    const int py = ((y - pattern.originY) % 8 + 8) % 8;
    for (int x = x0; x < x1; ++x) {
      const int px = ((x - pattern.originX) % 8 + 8) % 8;
      Plot(x, y, pattern.colours[py * 8 + px]);
    }
  }
}

namespace {
// Smallest integer >= num / den for den > 0.
int64_t CeilDiv(int64_t num, int64_t den) {
  const int64_t q = num / den;
  return (num % den != 0 && num > 0) ? q + 1 : q;
}
}  // namespace

void Canvas::FillPolygon(const std::vector<CanvasPoint>& points, uint32_t colour) {
  if (!IsValid() || points.size() < 3) return;
  int ymin = points[0].y, ymax = points[0].y;
  for (const CanvasPoint& p : points) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  ymin = std::max(ymin, 0);
  ymax = std::min(ymax, target_.height);  // scanlines ymin <= y < ymax
  std::vector<int64_t> crossings;
  const size_t n = points.size();
  for (int y = ymin; y < ymax; ++y) {
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      CanvasPoint a = points[i], b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      // Half-open in y: an edge covers the scanlines a.y <= y < b.y, so a vertex is counted once
      // and a bottom edge is outside.
      if (y < a.y || y >= b.y) continue;
      // First pixel column at or right of the crossing: exact, in integers.
      const int64_t num = int64_t(y - a.y) * (b.x - a.x);
      const int64_t den = b.y - a.y;
      crossings.push_back(a.x + CeilDiv(num, den));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int64_t x0 = std::max<int64_t>(crossings[k], 0);
      const int64_t x1 = std::min<int64_t>(crossings[k + 1], target_.width);
      if (x0 < x1) HorizontalSpan(y, int(x0), int(x1), colour);
    }
  }
}

bool Canvas::FloodFill(int x, int y, uint32_t colour, FloodMode mode, uint32_t fillColour) {
  if (!IsValid() || !Inside(x, y)) return false;
  const uint32_t mask = target_.bytesPerPixel == 4 ? 0x00FFFFFFu : 0xFFu;
  colour &= mask;
  auto belongs = [&](int px, int py) {
    const uint32_t c = GetPixel(px, py) & mask;
    return mode == FloodMode::Surface ? c == colour : c != colour;
  };
  if (!belongs(x, y)) return false;

  const int64_t w = target_.width;
  std::vector<uint8_t> visited(static_cast<size_t>(w * target_.height), 0);
  std::vector<CanvasPoint> stack;
  stack.push_back({x, y});
  // Scanline flood: fill the whole run containing the seed, then seed the rows above and below.
  while (!stack.empty()) {
    const CanvasPoint s = stack.back();
    stack.pop_back();
    if (visited[s.y * w + s.x] || !belongs(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && !visited[s.y * w + left - 1] && belongs(left - 1, s.y)) --left;
    while (right + 1 < target_.width && !visited[s.y * w + right + 1] && belongs(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) visited[s.y * w + px] = 1;
    HorizontalSpan(s.y, left, right + 1, fillColour);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= target_.height) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool open = !visited[ny * w + px] && belongs(px, ny);
        if (open && !inRun) stack.push_back({px, ny});
        inRun = open;
      }
    }
  }
  return true;
}

}  // namespace platform
