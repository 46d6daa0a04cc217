/*
 * Puts a FerrowView on screen and carries Qt's input back to it. Calls the model makes on its pane
 * reach ViewGLWidget, which only gathers a dirty area and asks for a repaint; the paint then
 * composes and uploads that area, draws the texture as one quad, lets the tools draw over it and
 * ends with the QPainter texts. The scroll bars hold the scroll position, so the setters block
 * their signals to keep the model from being called back for its own changes. Keys go to the model
 * first and scroll the pane only when it does not take them.
 */
#include "app/view_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <GL/gl.h>

#include <vector>

#include "app/cursors.h"
#include "shell/main_frame.h"
#include "core/settings.h"
#include "platform/host.h"
#include "core/surf_map.h"
#include "core/tool_overlay.h"
#include "tools/mouse_tool.h"

#ifndef GL_BGRA
// The token came with OpenGL 1.2, so a gl.h that stops at 1.1 lacks it.
#define GL_BGRA 0x80E1
#endif

namespace ferrow {
namespace {

// Packs the held buttons and Shift and Ctrl into the tools' flag word. Qt leaves the button being
// released out of buttons(), so a plain left release arrives without kLeftButton.
uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  uint32_t f = 0;
  if (buttons & Qt::LeftButton) f |= MouseTool::kLeftButton;
  if (buttons & Qt::RightButton) f |= MouseTool::kRightButton;
  if (buttons & Qt::MiddleButton) f |= MouseTool::kMiddleButton;
  if (mods & Qt::ShiftModifier) f |= MouseTool::kShift;
  if (mods & Qt::ControlModifier) f |= MouseTool::kCtrl;
  return f;
}

// The virtual-key code of a Qt key (the numbering the tools test).
int VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
  }
  // Qt numbers digits and capital letters by their ASCII codes, as the virtual keys do: Key_A is
  // 65 in both.
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  // The function keys run on from 112: F1 gives 112, F5 gives 116 and F24 gives 135.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  // Zero means no code; the key handlers then skip the key-down and key-up calls, though a typed
  // character still reaches OnChar.
  return 0;
}

// The tools' marks drawn with OpenGL in client pixels (y down) over the texture; the texts are
// kept and drawn afterwards with QPainter, as the cursor read-out is.
class GLToolOverlay : public ToolOverlay {
 public:
  struct Label {
    OverlayPoint at;
    std::string text;
    uint32_t colour;
  };

  // Needs the context current. The projection spans client pixels while the viewport set in
  // paintGL spans device pixels, so positions scale with the pixel ratio by themselves.
  GLToolOverlay(int width, int height, qreal pixelRatio) : ratio_(float(pixelRatio)) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLineWidth(1.0f);
  }
  void LineStrip(const std::vector<OverlayPoint>& points, uint32_t colour) override {
    Colour(colour);
    glBegin(GL_LINE_STRIP);
    // The half pixel moves each vertex to a pixel's centre: client pixel (10, 4) becomes (10.5,
    // 4.5), away from the border where rounding could pick either neighbour.
    for (const OverlayPoint& p : points) glVertex2f(p.x + 0.5f, p.y + 0.5f);
    glEnd();
  }
  void InvertingLineStrip(const std::vector<OverlayPoint>& points) override {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    LineStrip(points, 0xFFFFFF);
    glDisable(GL_BLEND);
  }
  void Line(OverlayPoint from, OverlayPoint to, uint32_t colour) override {
    Colour(colour);
    glBegin(GL_LINES);
    glVertex2f(from.x + 0.5f, from.y + 0.5f);
    glVertex2f(to.x + 0.5f, to.y + 0.5f);
    glEnd();
  }
  void Point(OverlayPoint at, int size, uint32_t colour) override {
    Colour(colour);
    // OpenGL measures points in device pixels, unlike the vertex positions, so the size is scaled
    // here: 5 at a ratio of 2 becomes 10.
    glPointSize(float(size) * ratio_);
    glBegin(GL_POINTS);
    glVertex2f(at.x + 0.5f, at.y + 0.5f);
    glEnd();
    glPointSize(1.0f);
  }
  void Text(OverlayPoint at, const std::string& text, uint32_t colour) override {
    labels_.push_back({at, text, colour});
  }
  const std::vector<Label>& Labels() const { return labels_; }

 private:
  // Colours carry red in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue.
  static void Colour(uint32_t c) { glColor3ub(GLubyte(c & 0xFF), GLubyte(c >> 8 & 0xFF), GLubyte(c >> 16 & 0xFF)); }
  float ratio_;
  std::vector<Label> labels_;
};

}  // namespace

// ---- the pane ----

ViewPane::ViewPane(FerrowView& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  gl_ = new ViewGLWidget(*this, this);
  h_ = new QScrollBar(Qt::Horizontal, this);
  v_ = new QScrollBar(Qt::Vertical, this);
  grid->addWidget(gl_, 0, 0);
  grid->addWidget(v_, 0, 1);
  grid->addWidget(h_, 1, 0);
  for (QScrollBar* bar : {h_, v_})
    connect(bar, &QScrollBar::valueChanged, this, [this] { model_.OnScroll(); });
  // Registered last, so that any call the model makes on its window finds the view and both bars
  // in place.
  model_.SetWindow(this);
}

ViewPane::~ViewPane() {
  // Another pane may have taken over the model since; its registration must survive this one's
  // end.
  if (model_.GetWindow() == this) model_.SetWindow(nullptr);
}

bool ViewPane::ScrollByKey(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl turns the vertical keys into horizontal ones.
  const bool across = modifiers & Qt::ControlModifier;
  // Only the page keys, Home and End follow Ctrl; the arrows below keep their own bar. The actions
  // change the bar's value with signals on, so the model hears of the scroll through OnScroll.
  QScrollBar* pageBar = across ? h_ : v_;
  switch (key) {
    case Qt::Key_PageDown: pageBar->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_PageUp: pageBar->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_Home: pageBar->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: pageBar->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    case Qt::Key_Down: v_->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Up: v_->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: h_->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Left: h_->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    default: return false;
  }
}

void ViewPane::SetScrollRanges(int limitX, int limitY, int pageX, int pageY) {
  // A smaller range clamps the current value, which would otherwise emit valueChanged and call
  // OnScroll in the middle of the update. The model is not told of such a clamp and has to read
  // the position back.
  const QSignalBlocker bh(h_), bv(v_);
  h_->setRange(0, limitX);
  v_->setRange(0, limitY);
  h_->setPageStep(pageX);
  v_->setPageStep(pageY);
  h_->setSingleStep(16);
  v_->setSingleStep(16);
}

void ViewPane::InvalidateRect(int x0, int y0, int x1, int y1) { gl_->Invalidate(x0, y0, x1, y1); }
void ViewPane::InvalidateAll() { gl_->InvalidateAll(); }
// Marks nothing dirty, so unless an area is already waiting the paint reuses the texture and
// redraws only the marks and texts.
void ViewPane::RepaintOverlays() { gl_->update(); }

void ViewPane::ZoomChanged(double) {
  if (zoomListener_) zoomListener_();
}

int ViewPane::ScrollX() const { return h_->value(); }
int ViewPane::ScrollY() const { return v_->value(); }
int ViewPane::ScrollLimitX() const { return h_->maximum(); }
int ViewPane::ScrollLimitY() const { return v_->maximum(); }

void ViewPane::SetScrollPosition(int x, int y) {
  // The bars clamp x and y to their ranges, and with the signals blocked the model gets no
  // OnScroll for a position it set itself.
  const QSignalBlocker bh(h_), bv(v_);
  h_->setValue(x);
  v_->setValue(y);
}

uint32_t ViewPane::WindowColour() const {
  const QColor c = palette().color(QPalette::Base);
  // Red goes into the low byte, as in the overlay's colours: red 0x10, green 0x20, blue 0x30 give
  // 0x302010.
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

void ViewPane::CaptureMouse() { gl_->grabMouse(); }
void ViewPane::ClientToScreen(int& x, int& y) const {
  const QPoint g = gl_->mapToGlobal(QPoint(x, y));
  x = g.x();
  y = g.y();
}
void ViewPane::ReleaseMouse() {
  // The grab may already have ended or belong to another widget, which must keep it.
  if (QWidget::mouseGrabber() == gl_) gl_->releaseMouse();
}

void ViewPane::ShowContextMenu(unsigned menuId, int clientX, int clientY) {
  const QPoint at = gl_->mapToGlobal(QPoint(clientX, clientY));
  // The host wants a screen point. An id of 0 runs no command.
  const unsigned id = platform::GetHost().TrackPopupMenu(menuId, at.x(), at.y());
  if (id && commandSink_) commandSink_(id);
}

// ---- the GL widget ----

void UseCompatibilityContext(QOpenGLWidget& widget) {
  // The format counts only if it is set before the widget makes its context, hence the call at the
  // start of the constructor. glBegin and the matrix stack used here are absent from a core
  // profile.
  QSurfaceFormat f = widget.format();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setDepthBufferSize(24);
  widget.setFormat(f);
}

ViewGLWidget::ViewGLWidget(ViewPane& pane, QWidget* parent) : QOpenGLWidget(parent), pane_(pane) {
  UseCompatibilityContext(*this);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking Qt reports moves only while a button is held, and the tool cursor and the
  // read-out would stand still in between.
  setMouseTracking(true);
  setMinimumSize(64, 64);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (pane_.Model().OutlineCrawls()) InvalidateAll();
  });
  timer_->start(FerrowView::kTimerPeriodMs);
}

void ViewGLWidget::Invalidate(int x0, int y0, int x1, int y1) {
  // The corners may come in either order. An empty area adds nothing but still repaints. Areas are
  // joined into their bounding box, so two small distant ones also recompose what lies between
  // them.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x1 > x0 && y1 > y0) dirty_ |= QRect(x0, y0, x1 - x0, y1 - y0);
  update();
}

void ViewGLWidget::InvalidateAll() {
  allDirty_ = true;
  update();
}

void ViewGLWidget::initializeGL() {
  glGenTextures(1, &texture_);
  // Qt calls this again when the widget gets a new context, where the new texture has no storage
  // yet. A size of zero makes the next upload allocate it.
  texW_ = texH_ = 0;
  allDirty_ = true;
}

void ViewGLWidget::resizeGL(int w, int h) { pane_.Model().OnSize(w, h); }

// Composes the invalidated rectangle and brings the texture up to date with it (the whole layer
// after a change of size).
void ViewGLWidget::UploadCompose(int w, int h) {
  FerrowView& m = pane_.Model();
  const bool resized = texW_ != w || texH_ != h;
  const QRect rect = allDirty_ || resized ? QRect(0, 0, w, h) : dirty_ & QRect(0, 0, w, h);
  // Cleared before composing, so that an area invalidated during ComposeFrame is kept for the next
  // paint.
  allDirty_ = false;
  dirty_ = QRect();
  if (rect.isEmpty()) return;
  // QRect's right and bottom lie inside the rectangle while ComposeFrame takes excluded ends: left
  // 10 and width 20 give right 29, passed as 30.
  m.ComposeFrame(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
  ++composes_;
  const VideoBuffer& compose = m.ComposeLayer();
  // The upload reads rows of w pixels, h of them; a layer of another size would come out skewed or
  // be read past its end.
  if (compose.GetWidth() != w || compose.GetHeight() != h) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (resized) {
    // The default minifying filter expects mipmaps, and a texture without them counts as
    // incomplete and would not be drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This format and type read each pixel as a 32-bit word 0xAARRGGBB whatever the machine's byte
    // order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, compose.GetBits());
    texW_ = w;
    texH_ = h;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return;
  }
  // The layer's row 0 is the window's bottom row, as the texture's.
  const int row0 = h - 1 - rect.bottom();
  // The row length lets OpenGL step over whole layer rows while taking only the rectangle's part.
  // With h 100 and a rectangle from y 10 to 29, row0 is 70 and rows 70 to 89 are replaced.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.left());
  glPixelStorei(GL_UNPACK_SKIP_ROWS, row0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left(), row0, rect.width(), rect.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  compose.GetBits());
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // the default, which QPainter's glyph cache expects
}

void ViewGLWidget::paintGL() {
  FerrowView& m = pane_.Model();
  int w, h;
  m.GetClientSize(w, h);
  const qreal dpr = devicePixelRatioF();
  // QPainter's engine may have left a program bound after the last frame's text.
  if (QOpenGLContext* c = QOpenGLContext::currentContext()) c->functions()->glUseProgram(0);
  // width() and height() are logical pixels and the framebuffer has device pixels: 800 at a ratio
  // of 1.5 needs a viewport of 1200.
  glViewport(0, 0, GLsizei(width() * dpr), GLsizei(height() * dpr));
  const QColor base = palette().color(QPalette::Base);
  glClearColor(base.redF(), base.greenF(), base.blueF(), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ++paints_;
  // Leaves the bare background. The dirty area is not consumed here, so it is composed once there
  // is something to show.
  if (w <= 1 || h <= 0 || m.DisplayLayer().IsEmpty()) return;
  UploadCompose(w, h);
  // No upload for this size took place; the old texture would be stretched over the window.
  if (texW_ != w || texH_ != h) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Here y runs upward, so the texture's row 0 lands at the window's bottom without a flip. The
  // overlay sets its own projection with y downward afterwards.
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Takes the texel as it is; the default mode would multiply it by the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // The layers' alpha bytes carry no opacity; the window stays opaque.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(w, 0);
  glTexCoord2f(1, 1);
  glVertex2i(w, h);
  glTexCoord2f(0, 1);
  glVertex2i(0, h);
  glEnd();
  // Left on, texturing would colour the tools' lines and points from the picture instead of from
  // their own colour.
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLToolOverlay overlay(w, h, dpr);
  m.DrawToolOverlay(&overlay);
  glColor3ub(255, 255, 255);
  // glClear obeys the mask as well, so alpha must be writable again for the next frame's clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!overlay.Labels().empty()) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    // QPainter changes OpenGL state, so it starts only after the direct drawing. It ends with this
    // block, because DrawCursorText opens another painter on the same widget and only one may be
    // active.
    QPainter p(this);
    p.setFont(font);
    for (const GLToolOverlay::Label& l : overlay.Labels()) {
      p.setPen(QColor(int(l.colour & 0xFF), int(l.colour >> 8 & 0xFF), int(l.colour >> 16 & 0xFF)));
      p.drawText(QPoint(l.at.x, l.at.y), QString::fromStdString(l.text));
    }
  }
  if (GetPersistentSettings().showPosnAtMouse) DrawCursorText();
}

void SetPixelProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The translation below applies to a point first, then this scale: at width 800, x 0 goes to -1
  // and x 800 to 1, while y 0 goes to 1, the top. Both sizes must be above zero, since they
  // divide.
  glScalef(2.0f / width, -2.0f / height, 1.0f);
  glTranslatef(-width / 2.0f, -height / 2.0f, 0.0f);
  glViewport(0, 0, width, height);
}

// The read-out beside the cursor: black text ringed with white, its baseline at the cursor.
void ViewGLWidget::DrawCursorText() {
  FerrowView& m = pane_.Model();
  const QString text = QString::fromStdString(m.GetCursorText());
  if (text.isEmpty()) return;
  const MouseTool::ToolEvent& e = m.GetEvent();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(12);
  QPainter p(this);
  p.setFont(font);
  p.setPen(Qt::white);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) p.drawText(QPoint(e.point.x + dx, e.point.y + dy), text);
  p.setPen(Qt::black);
  p.drawText(QPoint(e.point.x, e.point.y), text);
}

void ViewGLWidget::ApplyToolCursor() {
  if (!pane_.Model().OnSetCursor()) setCursor(Qt::ArrowCursor);
}

void ViewGLWidget::mousePressEvent(QMouseEvent* e) {
  const uint32_t f = MouseFlags(e->buttons(), e->modifiers());
  const QPoint p = e->position().toPoint();
  FerrowView& m = pane_.Model();
  // button() is the one that changed and the flags hold all that are down: a right press during a
  // left drag calls OnRButtonDown with both set. The second press of a double click arrives here
  // too, through QWidget's default handler.
  if (e->button() == Qt::LeftButton) m.OnLButtonDown(f, p.x(), p.y());
  else if (e->button() == Qt::RightButton) m.OnRButtonDown(f, p.x(), p.y());
  else if (e->button() == Qt::MiddleButton) m.OnMButtonDown(f, p.x(), p.y());
}

void ViewGLWidget::mouseReleaseEvent(QMouseEvent* e) {
  const uint32_t f = MouseFlags(e->buttons(), e->modifiers());
  const QPoint p = e->position().toPoint();
  FerrowView& m = pane_.Model();
  if (e->button() == Qt::LeftButton) m.OnLButtonUp(f, p.x(), p.y());
  else if (e->button() == Qt::RightButton) m.OnRButtonUp(f, p.x(), p.y());
  else if (e->button() == Qt::MiddleButton) m.OnMButtonUp(f, p.x(), p.y());
}

void ViewGLWidget::mouseMoveEvent(QMouseEvent* e) {
  ApplyToolCursor();
  const QPoint p = e->position().toPoint();
  pane_.Model().OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), p.x(), p.y());
  // Comes after the model's own handling, so the listener sees the state this move left.
  pane_.MouseMoved();
}

void ViewGLWidget::wheelEvent(QWheelEvent* e) {
  // The wheel message's point is a screen point; the view keeps the read-out of the last move.
  const QPoint g = e->globalPosition().toPoint();
  pane_.Model().OnMouseWheel(MouseFlags(e->buttons(), e->modifiers()), g.x(), g.y());
  e->accept();
}

void ViewGLWidget::keyPressEvent(QKeyEvent* e) {
  FerrowView& m = pane_.Model();
  const int vk = VirtualKey(e->key());
  const int repeat = 1;
  // The scan code goes from bit 16 up, where a Windows key message carries it.
  bool handled = vk && m.OnKeyDown(vk, repeat, uint32_t(e->nativeScanCode()) << 16);
  if (!e->text().isEmpty()) {
    const QChar c = e->text().at(0);
    // OnChar stands before the test of handled so that it runs even when OnKeyDown took the key;
    // the other way round the || would skip it.
    handled = m.OnChar(c.unicode(), repeat, uint32_t(e->nativeScanCode()) << 16) || handled;
  }
  if (!handled && !pane_.ScrollByKey(e->key(), e->modifiers())) QOpenGLWidget::keyPressEvent(e);
}

void ViewGLWidget::keyReleaseEvent(QKeyEvent* e) {
  const int vk = VirtualKey(e->key());
  // Bits 30 and 31 are set as Windows sets them in a key-up message.
  if (!(vk && pane_.Model().OnKeyUp(vk, 1, uint32_t(e->nativeScanCode()) << 16 | 0xC0000000u)))
    QOpenGLWidget::keyReleaseEvent(e);
}

void ViewGLWidget::contextMenuEvent(QContextMenuEvent* e) {
  const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
  pane_.Model().OnContextMenu(e->pos().x(), e->pos().y(), keyboard);
}

// Sets the cursor on entry, before the first move arrives.
void ViewGLWidget::enterEvent(QEnterEvent*) { ApplyToolCursor(); }

}  // namespace ferrow
