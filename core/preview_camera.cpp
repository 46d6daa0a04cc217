/*
 * Keeps the view as a pan, two angles and one distance, which input changes and the two matrix
 * methods read without checking. The distance is in world units in perspective but a zoom in
 * orthographic projection, so its limits and the pan speed depend on the current mode and edges.
 * Zooming, resetting and switching modes end in the same clamp, which keeps the projection's depth
 * range valid.
 */
#include "core/preview_camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

float WrapDegrees(float a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -1e-6 plus 360 rounds to 360 in float; it becomes 0 so that the
  // result stays below 360.
  return a >= 360.0f ? 0.0f : a;
}

using Matrix = PreviewCamera::Matrix;

Matrix Identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

// Element (row, c) sits at c * 4 + row; the product applies b to a vertex first, then a.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += double(a[k * 4 + row]) * b[c * 4 + k];
      r[c * 4 + row] = float(s);
    }
  return r;
}

Matrix Translate(double x, double y, double z) {
  Matrix m = Identity();
  m[12] = float(x);
  m[13] = float(y);
  m[14] = float(z);
  return m;
}

// Rotation by `degrees` about the x axis (axis 0) or the z axis (axis 2), as glRotate makes it.
Matrix RotateAbout(double degrees, int axis) {
  Matrix m = Identity();
  const float c = float(std::cos(degrees * kDegrees)), s = float(std::sin(degrees * kDegrees));
  if (axis == 0) {
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
  } else {
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
  }
  return m;
}

}  // namespace

double PreviewEdges::Extent() const {
  const double e = std::max(std::fabs(east - west), std::fabs(north - south));
  return std::isfinite(e) && e > 1e-9 ? e : 1e-9;
}

// The number carries over and is only clamped: with an extent of 2, an orthographic distance of
// 100 becomes 64 in perspective.
void PreviewCamera::SetPerspective(bool on) {
  perspective_ = on;
  ClampDistance();
}

double PreviewCamera::MinDistance() const {
  return perspective_ ? kMinPerspective * edges_.Extent() : kMinOrtho;
}

double PreviewCamera::MaxDistance() const {
  return perspective_ ? kMaxPerspective * edges_.Extent() : kMaxOrtho;
}

void PreviewCamera::ClampDistance() {
  // Clamping would let a NaN through, and it would then spread into both matrices.
  if (!std::isfinite(distance)) distance = float(MinDistance());
  distance = float(std::clamp(double(distance), MinDistance(), MaxDistance()));
}

void PreviewCamera::Reset() {
  panX = panY = 0;
  tilt = spin = 0;
  distance = perspective_ ? float(2.0 * edges_.Extent()) : 10.0f;
  ClampDistance();
}

void PreviewCamera::Pan(float dx, float dy, int clientWidth, int clientHeight) {
  if (clientWidth < 1 || clientHeight < 1) return;
  // In orthographic projection a pixel covers s = distance / 10 of the edges' width.
  const double unit = perspective_ ? distance : distance * 0.1 * edges_.Extent();
  // Orthographic, extent 2, distance 10: dragging 400 of 800 pixels moves the pan by 1. Pixel y
  // grows downwards, hence the minus below.
  panX += float(dx * unit / clientWidth);
  panY -= float(dy * unit / clientHeight);
}

void PreviewCamera::Rotate(float dx, float dy) {
  tilt = WrapDegrees(tilt + dy * 0.5f);
  spin = WrapDegrees(spin + dx * 0.5f);
}

void PreviewCamera::ZoomBy(double notches) {
  if (!std::isfinite(notches)) return;
  // Linear in the notches, not compounded: 3 at once give 0.7. From 10 notches on the factor would
  // be zero or negative without the lower bound.
  const double factor = std::clamp(1.0 - 0.1 * notches, kMinStepFactor, kMaxStepFactor);
  distance = float(distance * factor);
  ClampDistance();
}

void PreviewCamera::RightDrag(float dy) { ZoomBy(std::trunc(double(dy)) * 0.1); }

void PreviewCamera::ArrowKey(Arrow key, bool ctrl, int clientWidth, int clientHeight) {
  const float step = std::trunc(0.1f * float(std::max(clientWidth, clientHeight)));
  float dx = 0, dy = 0;
  switch (key) {
    case Arrow::Left: dx = -step; break;
    case Arrow::Right: dx = step; break;
    case Arrow::Up: dy = step; break;
    case Arrow::Down: dy = -step; break;
  }
  if (ctrl) {
    Pan(dx, dy, clientWidth, clientHeight);
  } else {
    Rotate(dx, dy);
  }
}

PreviewCamera::Matrix PreviewCamera::Projection(int clientWidth, int clientHeight) const {
  const double e = edges_.Extent();
  // The small term avoids a division by zero for a client area of height 0.
  const double aspect = clientWidth / (clientHeight + 0.000001);
  Matrix m{};
  if (perspective_) {
    const double f = 1.0 / std::tan(17.5 * kDegrees);
    const double n = e * 0.01, far = e * 64;
    m[0] = float(f / aspect);
    m[5] = float(f);
    m[10] = float((far + n) / (n - far));
    m[11] = -1;
    m[14] = float(2 * far * n / (n - far));
    return m;
  }
  // The surface's own extents around its centre, scaled by s; the depth range reaches past the
  // camera's distance so that zooming out never clips the surface away.
  const double s = distance * 0.1;
  const double hw = (edges_.east - edges_.west) / 2, hh = (edges_.north - edges_.south) / 2;
  const double l = -s * hw, r = s * hw, b = -s / aspect * hh, t = s / aspect * hh;
  // The model-view matrix puts the centre at depth `distance`, so 16 extents remain beyond it; the
  // negative near plane also keeps parts behind the eye.
  const double n = -16 * e - distance, far = 16 * e + distance;
  m[0] = float(2 / (r - l));
  m[5] = float(2 / (t - b));
  m[10] = float(-2 / (far - n));
  m[12] = float(-(r + l) / (r - l));
  m[13] = float(-(t + b) / (t - b));
  m[14] = float(-(far + n) / (far - n));
  m[15] = 1;
  return m;
}

// The last factor acts first: centre the surface, spin, tilt, pan, push back. Panning after the
// rotations keeps it along the screen's axes at any angle.
PreviewCamera::Matrix PreviewCamera::ModelView() const {
  Matrix m = Translate(0, 0, -distance);
  m = Multiply(m, Translate(panX, panY, 0));
  m = Multiply(m, RotateAbout(tilt, 0));
  m = Multiply(m, RotateAbout(spin, 2));
  return Multiply(m, Translate(-edges_.CentreX(), -edges_.CentreY(), 0));
}
