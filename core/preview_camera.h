// The camera of the 3-D preview: distance, tilt, spin and sideways pan around the centre of the
// surface, in perspective or orthographic projection, driven by the mouse, the wheel and the
// arrow keys; and the two matrices the window loads for a frame.
//
// World units are the surface's: x longitude and y latitude in degrees, z the height times the
// vertical scale. The camera looks at the centre of the surface's edges.
#pragma once

#include <array>

struct PreviewEdges {
  double west = -1, east = 1, north = 1, south = -1;
  // The larger of the two extents (never below a tiny positive value).
  double Extent() const;
  double CentreX() const { return (west + east) / 2; }
  double CentreY() const { return (north + south) / 2; }
};

class PreviewCamera {
 public:
  // A single wheel message or mouse move changes the distance by at most these factors, and the
  // distance stays inside the limits: however fast the user drags or spins the wheel, the camera
  // never reaches the surface's centre nor passes behind it.
  static constexpr double kMinStepFactor = 0.25;
  static constexpr double kMaxStepFactor = 4.0;
  // Perspective: the distance in multiples of the extent (inside the near and far planes).
  static constexpr double kMinPerspective = 0.02;
  static constexpr double kMaxPerspective = 32.0;
  // Orthographic: the distance is a zoom (s = distance x 0.1 of the surface's half extents).
  static constexpr double kMinOrtho = 0.01;
  static constexpr double kMaxOrtho = 10000.0;

  float panX = 0, panY = 0;
  float distance = 10.0f;
  float tilt = 0, spin = 0;  // degrees, 0..360

  void SetEdges(const PreviewEdges& edges) { edges_ = edges; }
  const PreviewEdges& Edges() const { return edges_; }
  bool Perspective() const { return perspective_; }
  void SetPerspective(bool on);

  // Pan, tilt and spin 0; the distance 10 in orthographic projection, twice the surface's larger
  // extent in perspective.
  void Reset();
  // Pixels of the client area.
  void Pan(float dx, float dy, int clientWidth, int clientHeight);
  void Rotate(float dx, float dy);
  // The distance shrinks by a tenth per notch (a negative count moves away).
  void ZoomBy(double notches);
  // A wheel message: delta 120 per notch, away from the user positive.
  void Wheel(double delta) { ZoomBy(delta / 120.0); }
  // A right-button drag of dy pixels (down positive): a tenth of a notch per whole pixel.
  void RightDrag(float dy);
  enum class Arrow { Left, Right, Up, Down };
  // An arrow key: rotates, or pans with Ctrl, by a tenth of the larger client side.
  void ArrowKey(Arrow key, bool ctrl, int clientWidth, int clientHeight);

  // Column-major 4 x 4 matrices for a client area of that size.
  using Matrix = std::array<float, 16>;
  Matrix Projection(int clientWidth, int clientHeight) const;
  Matrix ModelView() const;

  double MinDistance() const;
  double MaxDistance() const;

 private:
  void ClampDistance();
  PreviewEdges edges_;
  bool perspective_ = false;
};
