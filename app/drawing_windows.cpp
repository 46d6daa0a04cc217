/*
 * Installs one object as the drawing windows and the map projection runner, keeping what each
 * replaces so that the destructor can put it back. The histogram window lasts for one modal call,
 * while the preview and layers windows are made on first use and then kept for reuse.
 */
#include "app/drawing_windows.h"

#include <QApplication>
#include <QDialog>

#include "app/dialog_renderer.h"
#include "app/histogram_window.h"
#include "app/opengl_preview.h"

namespace ferrow {

QtDrawingWindows::QtDrawingWindows(QWidget* parent)
    : parent_(parent),
      previous_(SetDrawingWindows(this)),
      projection_(parent),
      previousProjection_(SetMapProjectionWindowRunner(&projection_)) {}

// The windows are deleted here in the body because the layers window uses layersDialog_, a member
// destroyed only afterwards. A QPointer is null if the parent has already deleted its window.
QtDrawingWindows::~QtDrawingWindows() {
  SetMapProjectionWindowRunner(previousProjection_);
  SetDrawingWindows(previous_);
  delete preview_;
  delete layers_;
}

void QtDrawingWindows::RunHistogram(HistogramDlg& model) {
  HistogramWindow window(model, parent_);
  window.exec();
}

void QtDrawingWindows::ShowPreview(SurfMap& surface) {
  if (!preview_) preview_ = new OpenGLPreviewDlg(&surface, parent_);
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}

void QtDrawingWindows::ToggleLayers() {
  if (!layers_) layers_ = CreateModelessDialog(layersDialog_, parent_);
  // Read before the toggle, as showing the window can take the activation.
  QWidget* active = QApplication::activeWindow();
  layers_->setVisible(!layers_->isVisible());
  // The activation goes back to the window that had it.
  if (active && active != layers_) active->activateWindow();
}

OpenGLPreviewDlg* QtDrawingWindows::Preview() const { return preview_; }
QDialog* QtDrawingWindows::Layers() const { return layers_; }

bool QtDrawingWindows::LayersVisible() const { return layers_ && layers_->isVisible(); }

}  // namespace ferrow
