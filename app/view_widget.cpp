#include "app/view_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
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
#include "shell/menu_resource.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "tools/mouse_tool.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace ferrow {
namespace {

constexpr unsigned kGlyphListBase = 100000;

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
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  return 0;
}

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
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      model_.OnScroll();
      gl_->update();
    });
  model_.SetWindow(this);
}

ViewPane::~ViewPane() {
  if (model_.GetWindow() == this) model_.SetWindow(nullptr);
}

void ViewPane::SetScrollRanges(int limitX, int limitY, int pageX, int pageY) {
  const QSignalBlocker bh(h_), bv(v_);
  h_->setRange(0, limitX);
  v_->setRange(0, limitY);
  h_->setPageStep(pageX);
  v_->setPageStep(pageY);
  h_->setSingleStep(16);
  v_->setSingleStep(16);
}

void ViewPane::InvalidateRect(int, int, int, int) { gl_->update(); }
void ViewPane::InvalidateAll() { gl_->update(); }

void ViewPane::ZoomChanged(double) {
  if (zoomListener_) zoomListener_();
}

int ViewPane::ScrollX() const { return h_->value(); }
int ViewPane::ScrollY() const { return v_->value(); }
int ViewPane::ScrollLimitX() const { return h_->maximum(); }
int ViewPane::ScrollLimitY() const { return v_->maximum(); }

void ViewPane::SetScrollPosition(int x, int y) {
  const QSignalBlocker bh(h_), bv(v_);
  h_->setValue(x);
  v_->setValue(y);
}

uint32_t ViewPane::WindowColour() const {
  const QColor c = palette().color(QPalette::Base);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

void ViewPane::CaptureMouse() { gl_->grabMouse(); }
void ViewPane::ReleaseMouse() {
  if (QWidget::mouseGrabber() == gl_) gl_->releaseMouse();
}

void ViewPane::ShowContextMenu(unsigned menuId, int clientX, int clientY) {
  std::string error;
  auto menu = LoadMenuResource(menuId, error);
  if (!menu || menu->items.empty() || !menu->items.front().IsPopup()) return;
  QMenu popup(this);
  for (const MenuItem& item : menu->items.front().items) {
    if (item.kind == MenuItem::Kind::Separator) {
      popup.addSeparator();
      continue;
    }
    if (item.kind != MenuItem::Kind::Command) continue;
    QAction* a = popup.addAction(QString::fromStdString(item.text));
    const unsigned id = item.id;
    connect(a, &QAction::triggered, this, [this, id] {
      if (commandSink_) commandSink_(id);
    });
  }
  popup.exec(gl_->mapToGlobal(QPoint(clientX, clientY)));
}

// ---- the GL widget ----

ViewGLWidget::ViewGLWidget(ViewPane& pane, QWidget* parent) : QOpenGLWidget(parent), pane_(pane) {
  QSurfaceFormat f = format();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setDepthBufferSize(24);
  setFormat(f);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(64, 64);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] { update(); });
  timer_->start(FerrowView::kTimerPeriodMs);
}

void ViewGLWidget::initializeGL() { BuildGlyphLists(); }

void ViewGLWidget::BuildGlyphLists() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(12);
  QFontMetrics fm(font);
  const int h = fm.height();
  for (int code = 0; code < 256; ++code) {
    const QChar ch = QChar::fromLatin1(char(code));
    const int advance = code < 32 ? 0 : fm.horizontalAdvance(ch);
    const int w = std::max(advance, 1);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (code >= 32) {
      QPainter p(&img);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(0, fm.ascent(), QString(ch));
    }
    // glBitmap rows run bottom-up, most significant bit first.
    const int stride = (w + 7) / 8;
    std::vector<GLubyte> bits(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (qGray(img.pixel(x, y)) < 128) bits[size_t(h - 1 - y) * stride + x / 8] |= GLubyte(0x80 >> (x % 8));
    glNewList(kGlyphListBase + code, GL_COMPILE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(w, h, 0, GLfloat(fm.descent()), GLfloat(advance), 0, bits.data());
    glEndList();
  }
}

void ViewGLWidget::resizeGL(int w, int h) {
  pane_.Model().OnSize(w, h);
}

void ViewGLWidget::paintGL() {
  FerrowView& m = pane_.Model();
  int w, h;
  m.GetClientSize(w, h);
  const qreal dpr = devicePixelRatioF();
  glViewport(0, 0, GLsizei(width() * dpr), GLsizei(height() * dpr));
  const QColor base = palette().color(QPalette::Base);
  glClearColor(base.redF(), base.greenF(), base.blueF(), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ++paints_;
  if (w <= 0 || h <= 0) return;
  m.ComposeFrame(0, 0, w, h);
  const VideoBuffer& compose = m.ComposeLayer();
  if (compose.IsEmpty()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glRasterPos3i(0, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelZoom(GLfloat(dpr), GLfloat(dpr));
  // The layers' alpha bytes carry no opacity; the window stays opaque.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDrawPixels(compose.GetWidth(), compose.GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE, compose.GetBits());
  glPixelZoom(1, 1);
  m.DrawToolOverlay();
  if (GetPersistentSettings().showPosnAtMouse) DrawCursorText();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SetPixelProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glScalef(2.0f / width, -2.0f / height, 1.0f);
  glTranslatef(-width / 2.0f, -height / 2.0f, 0.0f);
  glViewport(0, 0, width, height);
}

void DrawGLText(const std::string& text, int x, int y) {
  glRasterPos3i(x, y, 0);
  glBitmap(0, 0, 0, 0, 0, 0, nullptr);
  glListBase(kGlyphListBase);
  glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
}

void ViewGLWidget::DrawCursorText() {
  FerrowView& m = pane_.Model();
  const std::string text = m.GetCursorText();
  if (text.empty()) return;
  int w, h;
  m.GetClientSize(w, h);
  SetPixelProjection(w, h);
  const MouseTool::ToolEvent& e = m.GetEvent();
  glColor3f(1, 1, 1);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) DrawGLText(text, e.point.x + dx, e.point.y + dy);
  glColor3f(0, 0, 0);
  DrawGLText(text, e.point.x, e.point.y);
}

void ViewGLWidget::ApplyToolCursor() {
  if (!pane_.Model().OnSetCursor()) setCursor(Qt::ArrowCursor);
}

void ViewGLWidget::mousePressEvent(QMouseEvent* e) {
  const uint32_t f = MouseFlags(e->buttons(), e->modifiers());
  const QPoint p = e->position().toPoint();
  FerrowView& m = pane_.Model();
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
  bool handled = vk && m.OnKeyDown(vk, repeat, uint32_t(e->nativeScanCode()) << 16);
  if (!e->text().isEmpty()) {
    const QChar c = e->text().at(0);
    handled = m.OnChar(c.unicode(), repeat, uint32_t(e->nativeScanCode()) << 16) || handled;
  }
  if (!handled) QOpenGLWidget::keyPressEvent(e);
}

void ViewGLWidget::keyReleaseEvent(QKeyEvent* e) {
  const int vk = VirtualKey(e->key());
  if (!(vk && pane_.Model().OnKeyUp(vk, 1, uint32_t(e->nativeScanCode()) << 16 | 0xC0000000u)))
    QOpenGLWidget::keyReleaseEvent(e);
}

void ViewGLWidget::contextMenuEvent(QContextMenuEvent* e) {
  const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
  pane_.Model().OnContextMenu(e->pos().x(), e->pos().y(), keyboard);
}

void ViewGLWidget::enterEvent(QEnterEvent*) { ApplyToolCursor(); }

}  // namespace ferrow
