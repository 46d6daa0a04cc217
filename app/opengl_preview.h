// The 3-D preview: OpenGLControl, a compatibility-profile OpenGL widget that draws a PreviewMesh
// with a PreviewCamera (orbit with the left button or the arrows, pan with the middle button, both
// buttons or Ctrl and the arrows, zoom with the right button or the wheel), and its window
// OpenGLPreviewDlg, "Heightfield 3D Preview", with Reset, Update, Perspective, Vertical Scale,
// Render Style, Background Color, "Save Depth..." and "Save Image...".
//
// The meshes are built when the window is made and on Reset and Update, and uploaded once to
// buffer objects; a frame only draws them. While a mouse button is held the coarse 128 x 128
// mesh is drawn. The depth export reads the depth buffer back from the widget's framebuffer,
// which has no multisampling for that reason.
#pragma once

#include <QDialog>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <string>
#include <vector>

#include "core/preview_camera.h"
#include "shell/preview_mesh.h"

class SurfMap;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ferrow {

class OpenGLControl : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  static constexpr int kCoarseSize = 128;

  explicit OpenGLControl(SurfMap* surface, QWidget* parent = nullptr);
  ~OpenGLControl() override;

  PreviewCamera& Camera() { return camera_; }
  void SetPerspective(bool on) { camera_.SetPerspective(on); }
  void SetVerticalScale(float k) { verticalScale_ = k; }
  // 0x00BBGGRR.
  void SetBackground(unsigned bgr) { background_ = bgr; }
  void ResetView();
  // Rebuilds both meshes from the surface (a message when the detailed one finds no memory).
  void BuildMesh();
  const PreviewMesh& DetailedMesh() const { return detailed_; }
  bool FullDetail() const { return fullDetail_; }
  void SetVertexBudget(int64_t vertices) { budget_ = vertices; }

  // Renders `frames` frames, spinning the camera a little before each, and waits for the
  // renderer to finish; the mean milliseconds per frame.
  double MeasureFrameTime(int frames, bool fullDetail);
  // The viewport's depth (floats) and colour (blue, green, red, alpha bytes), bottom row first,
  // read back from a fresh frame.
  bool ReadBack(std::vector<float>& depth, std::vector<uint8_t>* bgra, int& width, int& height);
  // The OpenGL renderer's name.
  std::string RendererName();
  // 0, or -1 with a message shown.
  int SaveDepthImage(const std::string& path, bool asInverse);
  int SaveColorImage(const std::string& path);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct Buffers {
    unsigned vertices = 0, indices = 0;
    int count = 0;
  };
  void Upload(const PreviewMesh& mesh, Buffers& buffers);
  void Draw(const Buffers& buffers);
  void ReleaseBuffers();
  int PixelWidth() const;
  int PixelHeight() const;

  SurfMap* surface_;
  PreviewCamera camera_;
  float verticalScale_ = 1.0f;
  unsigned background_ = 0;
  PreviewMesh detailed_, coarse_;
  Buffers detailedBuffers_, coarseBuffers_;
  bool uploadPending_ = true;
  bool fullDetail_ = true;
  int64_t budget_ = kPreviewMaxVertices;
  QPointF last_;
};

class OpenGLPreviewDlg : public QDialog {
 public:
  explicit OpenGLPreviewDlg(SurfMap* surface, QWidget* parent = nullptr);

  OpenGLControl* View() const { return view_; }
  // "&Reset": perspective on, vertical scale 1, the view reset and the mesh rebuilt.
  void OnReset();
  // "&Update", a click on "Perspective" and a new background: the settings into the view (when
  // the vertical scale reads as a number) and the mesh rebuilt.
  void ApplySettings();
  void OnSaveDepth();
  void OnSaveImage();

 private:
  // A static text of the window, named "ctlID" as the window's other controls.
  QLabel* MakeStatic(const char* text, int id);
  void ShowBackground();
  OpenGLControl* view_;
  QCheckBox* perspective_;
  QLineEdit* scale_;
  QComboBox* style_;
  QPushButton* colour_;
  unsigned background_ = 0;
};

}  // namespace ferrow
