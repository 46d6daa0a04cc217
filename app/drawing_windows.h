// The Qt windows behind the Histogram, 3D Preview Window and Layers commands.
#pragma once

#include <QPointer>

#include <memory>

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
  QPointer<OpenGLPreviewDlg> preview_;
  LayerListEditDlg layersDialog_;
  QPointer<QDialog> layers_;
};

}  // namespace ferrow
