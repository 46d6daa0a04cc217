/*
 * Shows a surface as a 3-D mesh in an OpenGL widget, and wraps that widget in a modeless window
 * with its settings and PNG exports. The window copies its controls into the view's fields, then
 * calls BuildMesh, which makes a detailed and a coarse mesh in memory and marks them for upload.
 * The next paintGL, with the context current, moves them into buffer objects and draws one of the
 * two through the camera. Mouse, wheel and key handlers change only the camera and the choice of
 * mesh, then ask for a repaint. Timing and exports run outside Qt's painting, so they make the
 * context current themselves and call paintGL directly.
 */
#include "app/opengl_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <optional>

#include "core/surf_map.h"
#include "app/dialog_renderer.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_STATIC_DRAW 0x88E4
#endif

namespace ferrow {

namespace {

// A null surface leaves the edges as PreviewEdges constructs them, so the camera can be set up
// before there is anything to show.
PreviewEdges EdgesOf(const SurfMap* s) {
  PreviewEdges e;
  if (s) s->GetEdges(e.west, e.east, e.north, e.south);
  return e;
}

}  // namespace

OpenGLControl::OpenGLControl(SurfMap* surface, QWidget* parent) : QOpenGLWidget(parent), surface_(surface) {
  // The format must be in place before the widget gets its context. The compatibility profile is
  // required because paintGL loads matrices and Draw uses client-state arrays, which the core
  // profile has dropped.
  QSurfaceFormat f = format();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setSamples(0);  // the depth buffer is read back for the export
  f.setDepthBufferSize(24);
  setFormat(f);
  // Without a focus policy the widget would never receive the arrow keys that keyPressEvent
  // handles.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);
  camera_.SetEdges(EdgesOf(surface_));
  ResetView();
  BuildMesh();
}

OpenGLControl::~OpenGLControl() {
  // Buffer names can be deleted only with their context current. A widget that was never shown has
  // no valid context, and so nothing to release.
  if (isValid()) {
    makeCurrent();
    ReleaseBuffers();
    doneCurrent();
  }
}

// Sizes in device pixels, as the viewport and the read-back need them: a width of 300 at a ratio
// of 1.5 gives 450. The floor of 1 keeps both non-empty when the widget is collapsed.
int OpenGLControl::PixelWidth() const { return std::max(1, int(width() * devicePixelRatioF())); }
int OpenGLControl::PixelHeight() const { return std::max(1, int(height() * devicePixelRatioF())); }

void OpenGLControl::ResetView() {
  camera_.SetEdges(EdgesOf(surface_));
  camera_.Reset();
}

// Makes no OpenGL calls, because the constructor runs it before a context exists; the flag leaves
// the copying to paintGL. The vertical scale is built into the meshes, so a new scale shows only
// after another call. With no surface the meshes stay as they are.
void OpenGLControl::BuildMesh() {
  camera_.SetEdges(EdgesOf(surface_));
  if (!surface_) return;
  std::string error;
  // A failure here is reported but does not end the rebuild: the coarse mesh is still made, and
  // paintGL falls back to it when the detailed one has no indices.
  if (!BuildDetailedMesh(*surface_, verticalScale_, budget_, detailed_, &error)) platform::AfxMessageBox(error);
  BuildCoarseMesh(*surface_, verticalScale_, kCoarseSize, kCoarseSize, coarse_);
  uploadPending_ = true;
}

void OpenGLControl::initializeGL() {
  // Must come before any call made through QOpenGLFunctions, such as glGenBuffers in Upload, since
  // it resolves them for the current context.
  initializeOpenGLFunctions();
  glClearDepth(1.0);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a fragment at exactly the cleared depth of 1.0 still be drawn.
  glDepthFunc(GL_LEQUAL);
  uploadPending_ = true;
}

void OpenGLControl::ReleaseBuffers() {
  // Each entry is reset to zero names and a zero count, so Draw skips it and Upload would generate
  // new names.
  for (Buffers* b : {&detailedBuffers_, &coarseBuffers_}) {
    if (b->vertices) glDeleteBuffers(1, &b->vertices);
    if (b->indices) glDeleteBuffers(1, &b->indices);
    *b = Buffers();
  }
}

// The names are generated once and kept; glBufferData replaces the storage on each upload, so a
// rebuilt mesh may have any other size. Needs the context current.
void OpenGLControl::Upload(const PreviewMesh& mesh, Buffers& b) {
  if (!b.vertices) glGenBuffers(1, &b.vertices);
  if (!b.indices) glGenBuffers(1, &b.indices);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(PreviewVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // The count is of indices, as glDrawElements expects, not of triangles or vertices: two
  // triangles give 6.
  b.count = int(mesh.indices.size());
}

void OpenGLControl::Draw(const Buffers& b) {
  if (!b.count) return;
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // With a buffer bound, the pointer arguments are byte offsets into it. Null therefore means the
  // start of each PreviewVertex, which must begin with its three position floats; the colour is
  // three bytes in a row starting at red.
  glVertexPointer(3, GL_FLOAT, sizeof(PreviewVertex), nullptr);
  glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(PreviewVertex), reinterpret_cast<const void*>(offsetof(PreviewVertex, red)));
  glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void OpenGLControl::paintGL() {
  if (uploadPending_) {
    Upload(detailed_, detailedBuffers_);
    Upload(coarse_, coarseBuffers_);
    uploadPending_ = false;
  }
  const int w = PixelWidth(), h = PixelHeight();
  glViewport(0, 0, w, h);
  // This is 1/255, which turns a byte into the 0 to 1 range: 0x80 becomes about 0.502. The lowest
  // byte of the background is red, the next green, then blue, with alpha on top.
  const float k = 0.003921569f;
  glClearColor((background_ & 0xFF) * k, ((background_ >> 8) & 0xFF) * k, ((background_ >> 16) & 0xFF) * k,
               ((background_ >> 24) & 0xFF) * k);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!surface_) return;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(camera_.Projection(w, h).data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera_.ModelView().data());
  // The coarse mesh while a button is held, and in place of a detailed mesh that found no memory.
  const bool detailed = (fullDetail_ && detailedBuffers_.count) || !coarseBuffers_.count;
  // When both meshes are empty the detailed one is picked, and Draw returns at once on its zero
  // count.
  Draw(detailed ? detailedBuffers_ : coarseBuffers_);
}

double OpenGLControl::MeasureFrameTime(int frames, bool fullDetail) {
  // Without a context nothing can be timed, and the result is 0.
  if (frames < 1 || !isValid()) return 0;
  const bool kept = fullDetail_;
  fullDetail_ = fullDetail;
  makeCurrent();
  paintGL();  // the upload is no part of a frame
  // glFinish waits for the upload and the first frame to complete, so that their cost does not
  // spill into the timed loop.
  glFinish();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < frames; ++i) {
    camera_.Rotate(4.0f, 1.0f);
    paintGL();
    glFinish();
  }
  // Nanoseconds to milliseconds, then per frame: 500,000,000 ns over 10 frames is 500 ms, or 50 ms
  // each.
  const double ms = double(t.nsecsElapsed()) / 1e6 / frames;
  doneCurrent();
  fullDetail_ = kept;
  update();
  return ms;
}

bool OpenGLControl::ReadBack(std::vector<float>& depth, std::vector<uint8_t>* bgra, int& width, int& height) {
  if (!isValid()) return false;
  makeCurrent();
  // Draws at once rather than through update(), so the picture read back has the present camera,
  // settings and any mesh still waiting for upload.
  paintGL();
  width = PixelWidth();
  height = PixelHeight();
  depth.assign(size_t(width) * height, 1.0f);
  // Rows are packed without padding, matching the vectors' width times height layout.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  if (bgra) {
    bgra->assign(size_t(width) * height * 4, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra->data());
  }
  // An error recorded while drawing counts as a failure too, not only one from the reads.
  const bool ok = glGetError() == GL_NO_ERROR;
  doneCurrent();
  return ok;
}

std::string OpenGLControl::RendererName() {
  if (!isValid()) return {};
  makeCurrent();
  const GLubyte* name = glGetString(GL_RENDERER);
  std::string r = name ? reinterpret_cast<const char*>(name) : "";
  doneCurrent();
  return r;
}

int OpenGLControl::SaveDepthImage(const std::string& path, bool asInverse) {
  std::vector<float> depth;
  int w = 0, h = 0;
  // Cleared before the attempt, so an error left by an earlier write is not still standing when
  // the message below is built. If the read-back fails, the || skips the write and no file is
  // made.
  platform::AtomicFile::ClearLastError();
  if (!ReadBack(depth, nullptr, w, h) || SavePreviewDepthPng(path, depth.data(), w, h, asInverse) != 0) {
    platform::AfxMessageBox(platform::WithWriteReason("Unable to save the depth image " + path),
                            platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return -1;
  }
  return 0;
}

int OpenGLControl::SaveColorImage(const std::string& path) {
  // The depth is read along with the colours because the colour writer takes both.
  std::vector<float> depth;
  std::vector<uint8_t> bgra;
  int w = 0, h = 0;
  platform::AtomicFile::ClearLastError();
  if (!ReadBack(depth, &bgra, w, h) || SavePreviewColourPng(path, bgra.data(), depth.data(), w, h) != 0) {
    platform::AfxMessageBox(platform::WithWriteReason("Unable to save the image " + path),
                            platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return -1;
  }
  return 0;
}

void OpenGLControl::mousePressEvent(QMouseEvent* e) {
  // The coarse mesh takes over until the last button is up. The position stored here is the
  // starting point for the first move's distance.
  fullDetail_ = false;
  last_ = e->position();
  grabMouse();
}

void OpenGLControl::mouseReleaseEvent(QMouseEvent* e) {
  // buttons() holds those still down after this release. Letting go of the right button while the
  // left is held keeps the coarse mesh and the grab, and the drag turns from a pan into a
  // rotation.
  if (e->buttons() != Qt::NoButton) return;
  fullDetail_ = true;
  releaseMouse();
  update();
}

void OpenGLControl::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  // Distances are in logical pixels, so Pan is given width() and height() rather than the
  // device-pixel sizes.
  const float dx = float(p.x() - last_.x()), dy = float(p.y() - last_.y());
  last_ = p;
  const Qt::MouseButtons b = e->buttons();
  // The two-button case is tested first; otherwise the left-button branch below would take it as a
  // rotation.
  if ((b & Qt::MiddleButton) || ((b & Qt::LeftButton) && (b & Qt::RightButton))) {
    camera_.Pan(dx, dy, width(), height());
  } else if (b & Qt::LeftButton) {
    camera_.Rotate(dx, dy);
  } else if (b & Qt::RightButton) {
    camera_.RightDrag(dy);
  }
  update();
}

void OpenGLControl::wheelEvent(QWheelEvent* e) {
  camera_.Wheel(e->angleDelta().y());
  e->accept();
  update();
}

void OpenGLControl::keyPressEvent(QKeyEvent* e) {
  fullDetail_ = true;
  PreviewCamera::Arrow arrow;
  switch (e->key()) {
    case Qt::Key_Left: arrow = PreviewCamera::Arrow::Left; break;
    case Qt::Key_Right: arrow = PreviewCamera::Arrow::Right; break;
    case Qt::Key_Up: arrow = PreviewCamera::Arrow::Up; break;
    case Qt::Key_Down: arrow = PreviewCamera::Arrow::Down; break;
    // Other keys go to the base class, which leaves them unaccepted, so Escape still reaches the
    // dialog.
    default: QOpenGLWidget::keyPressEvent(e); return;
  }
  camera_.ArrowKey(arrow, e->modifiers() & Qt::ControlModifier, width(), height());
  update();
}

// ---- the window ----

OpenGLPreviewDlg::OpenGLPreviewDlg(SurfMap* surface, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Heightfield 3D Preview");
  setModal(false);
  setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(this);
  view_ = new OpenGLControl(surface, this);
  view_->setObjectName("ctl1883");
  layout->addWidget(view_, 1);

  auto* side = new QVBoxLayout;
  QPushButton* ok = MakeControlButton("OK", 1, this);
  QPushButton* reset = MakeControlButton("&Reset", 1411, this);
  QPushButton* update = MakeControlButton("&Update", 1412, this);
  perspective_ = new QCheckBox("Perspective", this);
  perspective_->setObjectName("ctl1104");
  perspective_->setChecked(true);
  scale_ = new QLineEdit("1", this);
  scale_->setObjectName("ctl1934");
  style_ = new QComboBox(this);
  style_->setObjectName("ctl1940");
  style_->addItem("Texture");
  colour_ = MakeControlButton("BackColor", 1098, this);
  QPushButton* depth = MakeControlButton("Save &Depth...", 1873, this);
  QPushButton* image = MakeControlButton("Save &Image...", 1874, this);
  side->addWidget(ok);
  side->addWidget(reset);
  side->addWidget(update);
  side->addWidget(perspective_);
  side->addWidget(MakeStatic("Vertical Scale", 1935));
  side->addWidget(scale_);
  side->addWidget(MakeStatic("Render Style", 1939));
  side->addWidget(style_);
  side->addWidget(MakeStatic("Background Color", 1941));
  side->addWidget(colour_);
  side->addSpacing(12);
  side->addWidget(depth);
  side->addWidget(image);
  side->addStretch();
  layout->addLayout(side);

  // OK only hides the window; the view keeps its camera, meshes and settings for the next showing.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
  connect(update, &QPushButton::clicked, this, [this] { ApplySettings(); });
  connect(scale_, &QLineEdit::returnPressed, this, [this] { ApplySettings(); });
  // clicked() comes from the user's clicks and not from setChecked(), so the setChecked() in
  // OnReset does not start a second rebuild.
  connect(perspective_, &QCheckBox::clicked, this, [this] { ApplySettings(); });
  connect(colour_, &QPushButton::clicked, this, [this] {
    if (auto c = platform::GetHost().ChooseColour(background_)) {
      background_ = *c & 0xFFFFFFu;
      ShowBackground();
      ApplySettings();
    }
  });
  connect(depth, &QPushButton::clicked, this, [this] { OnSaveDepth(); });
  connect(image, &QPushButton::clicked, this, [this] { OnSaveImage(); });
  ShowBackground();
  view_->SetPerspective(true);
  view_->ResetView();
  resize(720, 520);
}

QLabel* OpenGLPreviewDlg::MakeStatic(const char* text, int id) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString("ctl%1").arg(id));
  return label;
}

void OpenGLPreviewDlg::ShowBackground() {
  // The lowest byte is red: 0x00FF8000 gives rgb(0, 128, 255).
  colour_->setStyleSheet(QString("background-color: rgb(%1, %2, %3)")
                             .arg(background_ & 0xFF)
                             .arg((background_ >> 8) & 0xFF)
                             .arg((background_ >> 16) & 0xFF));
}

void OpenGLPreviewDlg::OnReset() {
  perspective_->setChecked(true);
  scale_->setText("1");
  view_->SetPerspective(true);
  // The scale has to be in the view before BuildMesh, which works it into the vertices. The
  // background is passed on unchanged: a reset keeps the chosen colour.
  view_->SetVerticalScale(1.0f);
  view_->SetBackground(background_);
  view_->ResetView();
  view_->BuildMesh();
  view_->update();
}

void OpenGLPreviewDlg::ApplySettings() {
  double k;
  // When the text does not parse, none of the three settings reaches the view, and the meshes are
  // rebuilt at the last accepted scale: typing "abc" after 2 leaves it at 2. The rebuild happens
  // either way, so it also picks up changes in the surface.
  if (platform::ParseDoubleC(scale_->text().toStdString(), k)) {
    view_->SetPerspective(perspective_->isChecked());
    view_->SetVerticalScale(float(k));
    view_->SetBackground(background_);
  }
  view_->BuildMesh();
  view_->update();
}

namespace {

// The save-file dialog of the two picture exports; the chosen path, or nothing.
std::optional<std::string> ChoosePngFile(const char* title, const char* filter) {
  platform::FileDialogRequest req;
  req.save = true;
  req.title = title;
  req.filters = {{filter, "*.png"}};
  req.defaultExtension = "png";
  const auto res = platform::GetHost().ChooseFile(req);
  if (!res.ok) return std::nullopt;
  return res.path;
}

}  // namespace

void OpenGLPreviewDlg::OnSaveDepth() {
  const auto path = ChoosePngFile("Save depth image to PNG file", "16-bit PNG file (*.png)");
  // Cancelling the file dialog ends the export before the 1/Z question is asked.
  if (!path) return;
  const bool inverse =
      platform::AfxMessageBox("Save as 1/Z image?", platform::MessageButtons::YesNo) == platform::IDYES;
  // The result needs no check here, since SaveDepthImage shows its own message on failure.
  view_->SaveDepthImage(*path, inverse);
}

void OpenGLPreviewDlg::OnSaveImage() {
  if (const auto path = ChoosePngFile("Save image to PNG file", "PNG Image file (*.png)")) view_->SaveColorImage(*path);
}

}  // namespace ferrow
