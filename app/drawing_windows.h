// The Qt windows behind the Histogram, 3D Preview Window, Layers and Map Projection commands.
#pragma once

#include <QPointer>

#include <memory>

#include "app/map_projection_window.h"
#include "shell/drawing_windows.h"
#include "shell/layers.h"

class QDialog;
class QWidget;

namespace ferrow {

class OpenGLPreviewDlg;

class QtDrawingWindows : public DrawingWindows {
 public:
  // Windows over `parent` (the main window); installs itself and uninstalls on destruction.
  explicit QtDrawingWindows(QWidget* parent);
  ~QtDrawingWindows() override;

  void RunHistogram(HistogramDlg& model) override;
  void ShowPreview(SurfMap& surface) override;
  void ToggleLayers() override;
  bool LayersVisible() const override;

  OpenGLPreviewDlg* Preview() const;
  QDialog* Layers() const;

 private:
  QWidget* parent_;
  DrawingWindows* previous_;
  QtMapProjectionRunner projection_;
  MapProjectionWindowRunner* previousProjection_;
  QPointer<OpenGLPreviewDlg> preview_;
  LayerListEditDlg layersDialog_;
  QPointer<QDialog> layers_;
};

}  // namespace ferrow
