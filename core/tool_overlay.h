// The marks a mouse tool draws over the view after the surface image (outlines, points, a label):
// primitives in client pixels, y downwards, lines one pixel wide, colours 0x00BBGGRR.
//
// The view hands its window's sink to the tool for the length of one paint (ToolView::Overlay);
// the Qt view draws the primitives with OpenGL, tests record them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OverlayPoint {
  int x = 0;
  int y = 0;
  bool operator==(const OverlayPoint&) const = default;
};

class ToolOverlay {
 public:
  virtual ~ToolOverlay() = default;
  // Consecutive points joined; the last is not joined back to the first.
  virtual void LineStrip(const std::vector<OverlayPoint>& points, uint32_t colour) = 0;
  virtual void Line(OverlayPoint from, OverlayPoint to, uint32_t colour) = 0;
  // A square dot of `size` pixels centred on the point.
  virtual void Point(OverlayPoint at, int size, uint32_t colour) = 0;
  // Text whose baseline starts at the point.
  virtual void Text(OverlayPoint at, const std::string& text, uint32_t colour) = 0;
  // A strip that inverts what lies under it, so that it shows on light and dark ground alike
  // (white where the sink cannot invert).
  virtual void InvertingLineStrip(const std::vector<OverlayPoint>& points) { LineStrip(points, 0xFFFFFF); }
};
