// Canvas: software raster drawing on a block of pixels (lines, polylines, filled polygons,
// rectangle and pattern fills, flood fill), standing in for the desktop's memory drawing context.
//
// Target: a pixel block of width x height, 4 bytes per pixel (blue, green, red, alpha) or 1 byte
// per pixel, `stride` bytes from one memory row to the next. The canvas does not own the pixels.
//
// Coordinates: x grows to the right from column 0. y is the drawing's own top-down coordinate, as
// the desktop's drawing functions use it:
//   - bottom-up target (the default, as every VideoBuffer): canvas y = 0 is the TOP row of the
//     picture, i.e. memory row height - 1; canvas y lands in memory row height - 1 - y;
//   - top-down target (bottomUp = false): canvas y is memory row y.
// The selection's polygon fill draws mask positions (row 0 south) on a top-down byte grid, so
// there canvas y is the mask row itself and "top" in the coverage rules below means low rows.
//
// Colours are 0x00BBGGRR. On 4-byte targets a drawn pixel gets blue, green, red and alpha 0 (the
// desktop's drawing functions leave alpha 0); on 1-byte targets it gets the colour's low byte.
//
// Coverage rules (integer pixels, as the desktop's drawing functions):
//   - FillRect and FillRectPattern fill x0 <= x < x1, y0 <= y < y1 (right and bottom excluded).
//   - FillPolygon, even-odd (alternate) rule: pixel (x, y) is filled when the point (x, y) - its
//     top-left corner - lies inside the polygon; a point exactly on a left or top edge is inside,
//     on a right or bottom edge outside. A 4 x 4 square with corners (0,0) and (4,4) fills exactly
//     the 16 pixels 0..3 x 0..3.
//   - Lines of width 1 are Bresenham lines that leave out their last point; wider pens stamp a
//     round dot of the pen's diameter along the line, end point included.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct CanvasTarget {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;  // 4 (B, G, R, A) or 1
  int64_t stride = 0;     // bytes per memory row; 0 means width * bytesPerPixel
  bool bottomUp = true;
};

struct CanvasPoint {
  int x = 0;
  int y = 0;
};

// An 8 x 8 brush: colour of pattern pixel (px, py) at index py * 8 + px. A pixel (x, y) of the
// canvas takes entry ((y - originY) mod 8) * 8 + (x - originX) mod 8.
struct CanvasPattern {
  std::array<uint32_t, 64> colours{};
  int originX = 0;
  int originY = 0;
};

enum class FloodMode {
  Surface,  // fill the 4-connected region that has the given colour, starting at the seed
  Border,   // fill the 4-connected region around the seed up to pixels of the given colour
};

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(const CanvasTarget& target);

  const CanvasTarget& Target() const { return target_; }
  bool IsValid() const { return target_.bits && target_.width > 0 && target_.height > 0; }

  void SetPen(uint32_t colour, int width = 1) {
    penColour_ = colour;
    penWidth_ = width < 1 ? 1 : width;
  }
  uint32_t PenColour() const { return penColour_; }
  int PenWidth() const { return penWidth_; }

  // The current position for LineTo, as the desktop's MoveTo/LineTo pair.
  void MoveTo(int x, int y) { current_ = {x, y}; }
  void LineTo(int x, int y);
  void DrawLine(int x0, int y0, int x1, int y1);
  void Polyline(const std::vector<CanvasPoint>& points);

  void SetPixel(int x, int y, uint32_t colour);
  // The colour 0x00BBGGRR at (x, y) (the low byte for 1-byte targets); 0 outside.
  uint32_t GetPixel(int x, int y) const;

  void FillRect(int x0, int y0, int x1, int y1, uint32_t colour);
  void FillRectPattern(int x0, int y0, int x1, int y1, const CanvasPattern& pattern);
  // Even-odd fill of the polygon through the points (closed automatically); no outline.
  void FillPolygon(const std::vector<CanvasPoint>& points, uint32_t colour);
  // False when the seed lies outside, or (Surface) the seed does not have the colour, or
  // (Border) the seed already has the border colour.
  bool FloodFill(int x, int y, uint32_t colour, FloodMode mode, uint32_t fillColour);

 private:
  uint8_t* Address(int x, int y) const;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < target_.width && y < target_.height; }
  void Plot(int x, int y, uint32_t colour);
  void WideLine(int x0, int y0, int x1, int y1);
  void HorizontalSpan(int y, int x0, int x1, uint32_t colour);  // x0 <= x < x1, clipped

  CanvasTarget target_;
  uint32_t penColour_ = 0;
  int penWidth_ = 1;
  CanvasPoint current_;
};

}  // namespace platform
