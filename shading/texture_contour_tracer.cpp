/*
 * Converts traced contour lines to integer canvas points, draws them as outlines or filled
 * polygons, and computes the levels to trace.
 */
#include "shading/texture_contour_tracer.h"

#include <cmath>

#include "shading/shade_math.h"

int TextureContourTracer::EmitPolyline(ContourPolyline& polyline) {
  if (!canvas) return -1;
  points_.clear();
  for (const ContourPoint& p : polyline.points)
    points_.push_back({shading::TruncSat(p.x), shading::TruncSat(static_cast<float>(bottomRow) - p.y)});
  if (filled) {
    canvas->FillPolygon(points_, brushColour);
    if (points_.size() > 1) {
      std::vector<platform::CanvasPoint> ring = points_;
      ring.push_back(points_.front());
      canvas->Polyline(ring);
    }
  } else {
    canvas->Polyline(points_);
  }
  return 0;
}

std::vector<float> ContourMultiples(float minimum, float maximum, float interval) {
  std::vector<float> levels;
  if (!(interval > 0.0f) || !std::isfinite(interval) || !std::isfinite(minimum) || !std::isfinite(maximum))
    return levels;
  // Range 12..35 with interval 10 gives first 2 and last 3, so levels 20 and 30. Multiplying the
  // index each time avoids the rounding drift of repeated addition.
  const double first = std::ceil(double(minimum) / interval);
  const double last = std::floor(double(maximum) / interval);
  if (!(last >= first) || last - first >= double(kMaxContourLevels)) return levels;
  for (double k = first; k <= last; k += 1.0) levels.push_back(static_cast<float>(k * interval));
  return levels;
}
