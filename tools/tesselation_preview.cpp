/*
 * Turns the owner's points and triangles into a frame of vertices, colours and light that a window
 * layer can draw. Render sets the camera's edges first, because the vertical scale is taken from
 * their extent, then refills frame_ and hands it on through Redraw. Mouse, wheel and key input
 * moves only the camera and calls Redraw, so a drag does not rebuild the mesh.
 */
#include "tools/tesselation_preview.h"

#include <algorithm>
#include <cmath>

#include "core/doc_context.h"
#include "core/doc_host.h"
#include "core/surf_map.h"
#include "mesh/tesselation.h"
#include "shading/light_parms.h"
#include "tools/tesselate_window.h"

namespace Tesselation {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The relief of the points spans this share of the surface's larger extent.
constexpr double kReliefShare = 0.25;

const SurfMap* SurfaceOf(const ToolTesselateDlg& owner) {
  DocHost* doc = owner.Document();
  return doc ? doc->GetContext().surface : nullptr;
}

}  // namespace

ToolTesselateOpenGLPreviewDlg::ToolTesselateOpenGLPreviewDlg(ToolTesselateDlg& owner) : owner_(owner) {
  camera_.SetPerspective(true);
}

// Showing rebuilds the frame, since the points may have changed while it was hidden. Render ends
// in Redraw, so the window host hears of either change once.
void ToolTesselateOpenGLPreviewDlg::SetVisible(bool visible) {
  visible_ = visible;
  if (visible_) Render();
  else Redraw();
}

// The surface's edges win; without a usable surface the bounding box of the points serves, and
// with no points either the defaults of PreviewEdges stay.
void ToolTesselateOpenGLPreviewDlg::SetEdges() {
  PreviewEdges edges;
  if (const SurfMap* surface = SurfaceOf(owner_); surface && surface->GetWidth() > 0) {
    surface->GetEdges(edges.west, edges.east, edges.north, edges.south);
  } else if (const auto& points = owner_.Tesselation().Points(); !points.empty()) {
    edges.west = edges.south = 1e300;
    edges.east = edges.north = -1e300;
    for (const TessPoint& p : points) {
      edges.west = std::min(edges.west, p.x);
      edges.east = std::max(edges.east, p.x);
      edges.south = std::min(edges.south, p.y);
      edges.north = std::max(edges.north, p.y);
    }
  }
  camera_.SetEdges(edges);
}

void ToolTesselateOpenGLPreviewDlg::Reset() {
  SetEdges();
  // In perspective the camera starts at twice the larger extent: four times the largest distance
  // of an edge from the centre it orbits, and never at or behind the centre.
  camera_.Reset();
  Render();
}

// ColorAtHeight is given the range through the lighting's own AbsMin and AbsMax, so both are
// changed for the loop and put back before returning.
std::array<uint8_t, 4 * ToolTesselateOpenGLPreviewDlg::kColours> ToolTesselateOpenGLPreviewDlg::ColourTable(
    LightParms& lighting, double low, double high) {
  std::array<uint8_t, 4 * kColours> table{};
  const double keptMin = lighting.AbsMin, keptMax = lighting.AbsMax;
  lighting.AbsMin = low;
  lighting.AbsMax = high;
  for (int i = 0; i < kColours; ++i) {
    // Both ends are sampled: with low 0 and high 254, texel 1 takes height 2 and texel 127 takes
    // 254.
    const uint32_t c = lighting.ColorAtHeight(low + i / double(kColours - 1) * (high - low));
    table[size_t(i) * 4 + 0] = uint8_t(c & 0xFF);
    table[size_t(i) * 4 + 1] = uint8_t(c >> 8 & 0xFF);
    table[size_t(i) * 4 + 2] = uint8_t(c >> 16 & 0xFF);
    table[size_t(i) * 4 + 3] = 0;
  }
  lighting.AbsMin = keptMin;
  lighting.AbsMax = keptMax;
  return table;
}

void ToolTesselateOpenGLPreviewDlg::Render() {
  const TesselationData& tesselation = owner_.Tesselation();
  const auto& points = tesselation.Points();
  const SurfMap* surface = SurfaceOf(owner_);
  DocHost* doc = owner_.Document();
  LightParms* lighting = doc ? doc->GetLightParms() : nullptr;
  SetEdges();

  double zmin = 1e20, zmax = -1e20;
  for (const TessPoint& p : points) {
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  if (points.empty()) zmin = zmax = 0;

  double low = zmin, high = zmax;
  if (surface && !localColour) {
    float smin, smax;
    surface->GetMinMax(smin, smax);
    // A flat surface has no range to spread the colours over, so the points' own range stays.
    if (double(smax) - smin >= 1e-10) {
      low = smin;
      high = smax;
    }
  }
  frame_.low = low;
  frame_.high = high;
  if (lighting) {
    frame_.colours = ColourTable(*lighting, low, high);
  } else {
    for (int i = 0; i < kColours; ++i)
      for (int k = 0; k < 3; ++k) frame_.colours[size_t(i) * 4 + size_t(k)] = uint8_t(i * 255 / (kColours - 1));
  }

  const double az = lighting ? lighting->az : 315.0, el = lighting ? lighting->el : 45.0;
  // Turns a compass azimuth into an angle counterclockwise from east. Azimuth 315 and elevation 45
  // give about (-0.5, 0.5, 0.71), a sun in the north-west.
  const double a = (90.0 - az) * kPi / 180.0, e = el * kPi / 180.0;
  frame_.light = {float(std::cos(a) * std::cos(e)), float(std::sin(a) * std::cos(e)), float(std::sin(e)), 0.0f};
  frame_.lighted = lighted;

  const double zrange = zmax - zmin;
  // With an extent of 2 and heights spanning 1000, scale is 0.0005 and the relief 0.5. Points all
  // at one height get scale 1, which avoids dividing by zero.
  const double scale = zrange >= 1e-10 ? kReliefShare * camera_.Edges().Extent() / zrange : 1.0;
  const double zmid = (zmin + zmax) / 2;
  const double crange = high - low >= 1e-10 ? high - low : 1.0;
  frame_.vertices.clear();
  frame_.vertices.reserve(tesselation.Triangles().size() * 3);
  const size_t n = points.size();
  for (const TessTriangle& t : tesselation.Triangles()) {
    // Triangles naming a point outside the list are skipped, so there may be fewer vertices than
    // were reserved.
    if (t.a < 0 || t.b < 0 || t.c < 0 || size_t(t.a) >= n || size_t(t.b) >= n || size_t(t.c) >= n) continue;
    const TessPoint* corners[3] = {&points[size_t(t.a)], &points[size_t(t.b)], &points[size_t(t.c)]};
    double v[3][3];
    for (int k = 0; k < 3; ++k) {
      v[k][0] = corners[k]->x;
      v[k][1] = corners[k]->y;
      v[k][2] = (corners[k]->z - zmid) * scale;
    }
    // (C - A) x (B - A): upwards for the triangulation's clockwise corners.
    const double u[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    const double w[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float nx = float(u[1] * w[2] - u[2] * w[1]);
    const float ny = float(u[2] * w[0] - u[0] * w[2]);
    const float nz = float(u[0] * w[1] - u[1] * w[0]);
    // All three corners share the face normal. The texture coordinate is not clamped: over a range
    // of 0 to 100 a point at 150 gets 1.5.
    for (int k = 0; k < 3; ++k)
      frame_.vertices.push_back({float(v[k][0]), float(v[k][1]), float(v[k][2]), nx, ny, nz,
                                 float((corners[k]->z - low) / crange)});
  }
  ++renders_;
  Redraw();
}

void ToolTesselateOpenGLPreviewDlg::Redraw() { GetWindowHost().PreviewChanged(*this); }

void ToolTesselateOpenGLPreviewDlg::MouseDown(int x, int y) {
  lastX_ = float(x);
  lastY_ = float(y);
}

void ToolTesselateOpenGLPreviewDlg::MouseMove(int x, int y, int buttons, int clientWidth, int clientHeight) {
  const float dx = lastX_ - float(x), dy = lastY_ - float(y);
  // Updated before the buttons are tested, so movement without a button does not pile up into a
  // jump at the next drag.
  lastX_ = float(x);
  lastY_ = float(y);
  // The pan test comes first, because left and right together would also pass the test for left
  // alone.
  if ((buttons & kMiddle) || ((buttons & kLeft) && (buttons & kRight))) camera_.Pan(dx, dy, clientWidth, clientHeight);
  else if (buttons & kLeft) camera_.Rotate(dx, dy);
  else if (buttons & kRight) camera_.RightDrag(dy);
  else return;
  Redraw();
}

void ToolTesselateOpenGLPreviewDlg::Wheel(double delta) {
  camera_.Wheel(delta);
  Redraw();
}

bool ToolTesselateOpenGLPreviewDlg::Key(int key, bool ctrl, int clientWidth, int clientHeight) {
  PreviewCamera::Arrow arrow;
  switch (key) {
    case 37: arrow = PreviewCamera::Arrow::Left; break;
    case 38: arrow = PreviewCamera::Arrow::Up; break;
    case 39: arrow = PreviewCamera::Arrow::Right; break;
    case 40: arrow = PreviewCamera::Arrow::Down; break;
    default: return false;
  }
  camera_.ArrowKey(arrow, ctrl, clientWidth, clientHeight);
  Redraw();
  return true;
}

}  // namespace Tesselation
