// The view on screen: an OpenGL widget (compatibility profile) inside a pane with two scroll
// bars. The pane is the model's ViewWindow; the widget forwards mouse, key, wheel and
// context-menu events to the model. It keeps the model's compose layer in a texture and, on a
// paint, composes and uploads only the rectangle the model invalidated since the last one; the
// tools' marks and the cursor read-out (text drawn with QPainter, so it follows the device pixel
// ratio) are drawn over the texture on every paint. Only while a selection is active does a
// 200 ms timer recompose the frame, so that its outline crawls.
#pragma once

#include <QOpenGLWidget>
#include <QRect>
#include <QWidget>

#include <functional>

#include "shell/ferrow_view.h"

class QScrollBar;
class QTimer;

namespace ferrow {

class ViewGLWidget;

class ViewPane : public QWidget, public ViewWindow {
 public:
  ViewPane(FerrowView& model, QWidget* parent = nullptr);
  ~ViewPane() override;

  FerrowView& Model() { return model_; }
  ViewGLWidget* GL() const { return gl_; }
  // Runs a command of a context menu (the application's router).
  void SetCommandSink(std::function<void(unsigned)> sink) { commandSink_ = std::move(sink); }
  void SetZoomListener(std::function<void()> listener) { zoomListener_ = std::move(listener); }
  void SetMouseListener(std::function<void()> listener) { mouseListener_ = std::move(listener); }
  void MouseMoved() {
    if (mouseListener_) mouseListener_();
  }
  // The scrolling keys no tool took: Page Up and Down, Home and End, the arrows. True when the
  // key scrolls.
  bool ScrollByKey(int key, Qt::KeyboardModifiers modifiers);

  // ViewWindow
  void InvalidateRect(int x0, int y0, int x1, int y1) override;
  void InvalidateAll() override;
  void RepaintOverlays() override;
  void ZoomChanged(double zoom) override;
  int ScrollX() const override;
  int ScrollY() const override;
  int ScrollLimitX() const override;
  int ScrollLimitY() const override;
  void SetScrollPosition(int x, int y) override;
  void SetScrollRanges(int limitX, int limitY, int pageX, int pageY) override;
  uint32_t WindowColour() const override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void ShowContextMenu(unsigned menuId, int clientX, int clientY) override;
  void ClientToScreen(int& x, int& y) const override;

 private:
  FerrowView& model_;
  ViewGLWidget* gl_;
  QScrollBar* h_;
  QScrollBar* v_;
  std::function<void(unsigned)> commandSink_;
  std::function<void()> zoomListener_;
  std::function<void()> mouseListener_;
};

class ViewGLWidget : public QOpenGLWidget {
 public:
  ViewGLWidget(ViewPane& pane, QWidget* parent);
  // How often it painted, and how often a paint composed and uploaded layer pixels (tests).
  int Paints() const { return paints_; }
  int Composes() const { return composes_; }
  // The layers changed in a client rectangle (x1, y1 excluded), or everywhere.
  void Invalidate(int x0, int y0, int x1, int y1);
  void InvalidateAll();

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void enterEvent(QEnterEvent* e) override;

 private:
  void UploadCompose(int width, int height);
  void DrawCursorText();
  void ApplyToolCursor();

  ViewPane& pane_;
  QTimer* timer_;
  int paints_ = 0;
  int composes_ = 0;
  QRect dirty_;            // client pixels to compose at the next paint
  bool allDirty_ = true;
  unsigned texture_ = 0;   // the compose layer, texW_ x texH_
  int texW_ = 0, texH_ = 0;
};

// Client pixels with y downward for OpenGL drawing (the tools' overlays).
void SetPixelProjection(int width, int height);
// Asks the fixed-function OpenGL the program's views draw with: a compatibility context of
// version 2.1 with a 24-bit depth buffer.
void UseCompatibilityContext(QOpenGLWidget& widget);

}  // namespace ferrow
