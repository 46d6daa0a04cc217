// TextureContourTracer: contour lines drawn into a picture instead of a file.
//
// Each traced line becomes integer canvas points (trunc(x), trunc(bottom row - y)), so the row
// count from the south edge turns into the canvas's top-down y; with `filled` the line is drawn as
// an even-odd filled polygon in the brush colour with its outline in the pen colour, otherwise as
// a polyline in the pen colour. The canvas is not owned.
#pragma once

#include <vector>

#include "mesh/contour_tracer.h"
#include "platform/canvas.h"

class TextureContourTracer : public ContourTracer {
 public:
  using ContourTracer::ContourTracer;

  platform::Canvas* canvas = nullptr;
  int bottomRow = 0;
  bool filled = false;
  uint32_t brushColour = 0;

 protected:
  int EmitPolyline(ContourPolyline& polyline) override;

 private:
  std::vector<platform::CanvasPoint> points_;
};

// The contour levels of a drawing: every multiple of the interval that lies inside
// minimum..maximum (both ends included), lowest first, each computed from its index. None for an
// interval that is not positive and finite, or a range that holds no multiple.
std::vector<float> ContourMultiples(float minimum, float maximum, float interval);
