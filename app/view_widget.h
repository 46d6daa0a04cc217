// The view on screen: an OpenGL widget (compatibility profile, drawing the view model's compose
// layer with glDrawPixels in BGRA) inside a pane with two scroll bars. The pane is the model's
// ViewWindow; the widget forwards mouse, key, wheel and context-menu events to the model and
// repaints every 200 ms so that the selection outline crawls.
#pragma once

#include <QOpenGLWidget>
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

  // ViewWindow
  void InvalidateRect(int x0, int y0, int x1, int y1) override;
  void InvalidateAll() override;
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
  // The pixels last drawn, as the compose layer holds them (tests).
  int Paints() const { return paints_; }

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
  void BuildGlyphLists();
  void DrawCursorText();
  void ApplyToolCursor();

  ViewPane& pane_;
  QTimer* timer_;
  int paints_ = 0;
};

// Client pixels with y downward for OpenGL drawing (the tools' overlays, the cursor read-out).
void SetPixelProjection(int width, int height);
// Bitmap text from the view's glyph lists at client point (x, y).
void DrawGLText(const std::string& text, int x, int y);

}  // namespace ferrow
