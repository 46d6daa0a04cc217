// The "Tesselation 3D Preview" window: the tool window's triangulation as a solid mesh, coloured
// by height through a one-dimensional texture of 128 colours from the document's lighting, and
// optionally lit from the lighting's sun. The user turns, pans and zooms it with the mouse, the
// wheel and the arrow keys.
//
// ToolTesselateOpenGLPreviewDlg holds what the window does, without OpenGL: the view state (a
// PreviewCamera in perspective, orbiting the centre of the surface's edges), the two check boxes,
// and the frame to draw, which Render builds from the tesselation: the colour table, the light's
// direction and one vertex triple per triangle. The program's window layer draws the frame and
// feeds the mouse and keys in (WindowHost::PreviewChanged); without one the frame is still built.
//
// Scene coordinates: x the longitude and y the latitude in degrees, z the height times a vertical
// scale that makes the points' height range a quarter of the surface's larger extent, measured
// from the middle of that range; so the mesh is seen unmirrored, north up, at any map position and
// height unit. The light's direction and the normals are in the same coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/preview_camera.h"

class DocHost;
class LightParms;
class SurfMap;

namespace Tesselation {

class TesselationData;
class ToolTesselateDlg;

class ToolTesselateOpenGLPreviewDlg {
 public:
  static constexpr int kWindowId = 1606;
  static constexpr int kPicture = 1883;
  static constexpr int kColours = 128;

  // One corner of a drawn triangle.
  struct Vertex {
    float x, y, z;     // scene coordinates
    float nx, ny, nz;  // the triangle's normal (not unit length)
    float s;           // texture coordinate, 0..1 over the colour range
  };
  struct Frame {
    // The texels: red, green, blue, then a 0 byte.
    std::array<uint8_t, 4 * kColours> colours{};
    double low = 0, high = 0;          // the colour range
    std::array<float, 4> light{};      // the sun's direction (w = 0)
    bool lighted = false;
    std::vector<Vertex> vertices;      // three per triangle
  };

  explicit ToolTesselateOpenGLPreviewDlg(ToolTesselateDlg& owner);

  ToolTesselateDlg& Owner() const { return owner_; }
  PreviewCamera& Camera() { return camera_; }
  const PreviewCamera& Camera() const { return camera_; }
  bool localColour = false;
  bool lighted = false;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // "&Reset" and the window's first showing: pan, tilt and spin 0, and the distance four times
  // the largest distance of an edge from the surface's centre; then render.
  void Reset();
  // Builds the frame from the owner's tesselation and the document's surface and lighting, and
  // has it drawn ("&Update", the check boxes, every change of the tesselation while shown).
  void Render();
  const Frame& GetFrame() const { return frame_; }
  int RenderCount() const { return renders_; }

  // ---- input (client pixels, y down) ----
  enum Buttons : int { kLeft = 1, kRight = 2, kMiddle = 4 };
  void MouseDown(int x, int y);
  // Middle, or left and right together, pan; left turns; right zooms.
  void MouseMove(int x, int y, int buttons, int clientWidth, int clientHeight);
  void Wheel(double delta);
  // False for keys other than the arrows (37 left .. 40 down).
  bool Key(int key, bool ctrl, int clientWidth, int clientHeight);

  // The colour table of the range from the lighting's altitude colours, which are put back after.
  static std::array<uint8_t, 4 * kColours> ColourTable(LightParms& lighting, double low, double high);

 private:
  void SetEdges();
  void Redraw();

  ToolTesselateDlg& owner_;
  PreviewCamera camera_;
  float lastX_ = 0, lastY_ = 0;
  bool visible_ = false;
  Frame frame_;
  int renders_ = 0;
};

}  // namespace Tesselation
