// The Qt windows of the tesselation tool: the modeless "Surface Tesselation" window with its
// menu bar (menu 507), edits and point list; the modal "Vertical Stroke Lofting" profile editor;
// and the modeless "Tesselation 3D Preview", an OpenGL view of the triangulation (compatibility
// profile: a one-dimensional texture and one light). Each draws its controller of tools/ and
// feeds the user's input back to it; QtTesselationWindows installs itself as their window layer.
#pragma once

#include <QDialog>
#include <QOpenGLWidget>
#include <QPointer>

#include <map>
#include <memory>

#include "platform/dialog.h"
#include "shell/menu.h"
#include "tools/stroke_profile.h"
#include "tools/tesselate_window.h"
#include "tools/tesselation_preview.h"

class FerrowDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableWidget;

namespace ferrow {

// The "Surface Tesselation" window over the program's ToolTesselateDlg.
class TesselationWindow : public QDialog {
 public:
  TesselationWindow(Tesselation::ToolTesselateDlg& window, FerrowDoc* document, QWidget* parent);

  Tesselation::ToolTesselateDlg& Controller() { return window_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QTableWidget* PointList() const { return list_; }
  QLineEdit* Edit(int id) const;
  // The controller's state into the widgets: the edits, the rows and their selection.
  void ShowController();
  // A command of the window's menus through the command road (disabled ones do not run).
  void RunCommand(unsigned id);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenu(QMenu* menu, const MenuItem& popup);
  void TakeSelection();

  Tesselation::ToolTesselateDlg& window_;
  FerrowDoc* document_;
  QMenuBar* menuBar_;
  std::map<int, QLineEdit*> edits_;
  QTableWidget* list_;
  bool showing_ = false;
};

// The profile editor's picture: the strip of texture, the profile and its points.
class ProfilePicture : public QWidget {
 public:
  ProfilePicture(Tesselation::ToolTesselateLoftDlg& editor, QWidget* parent);
  int Paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  Tesselation::ToolTesselateLoftDlg& editor_;
  int paints_ = 0;
};

class ProfileEditorWindow : public QDialog {
 public:
  ProfileEditorWindow(Tesselation::ToolTesselateLoftDlg& editor, QWidget* parent);
  ProfilePicture* Picture() const { return picture_; }
  QLineEdit* Edit(int id) const;
  QLabel* ReadOut() const { return readOut_; }
  // The controller's values into the edits and the read-out, and the picture repainted.
  void ShowController();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void accept() override;

 private:
  Tesselation::ToolTesselateLoftDlg& editor_;
  platform::DialogState state_;
  ProfilePicture* picture_;
  std::map<int, QLineEdit*> edits_;
  QLabel* readOut_;
};

class TesselationPreviewWidget : public QOpenGLWidget {
 public:
  TesselationPreviewWidget(Tesselation::ToolTesselateOpenGLPreviewDlg& preview, QWidget* parent);
  int Paints() const { return paints_; }
  // The colour of the frame's pixel at (x, y) (y down), read back from a fresh frame; 0x00RRGGBB.
  unsigned PixelAt(int x, int y);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Tesselation::ToolTesselateOpenGLPreviewDlg& preview_;
  unsigned texture_ = 0;
  int uploaded_ = -1;  // the render count of the colours in the texture
  int paints_ = 0;
};

class TesselationPreviewWindow : public QDialog {
 public:
  TesselationPreviewWindow(Tesselation::ToolTesselateOpenGLPreviewDlg& preview, QWidget* parent);
  TesselationPreviewWidget* View() const { return view_; }
  QCheckBox* LocalColour() const { return local_; }
  QCheckBox* Lighted() const { return lighted_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  Tesselation::ToolTesselateOpenGLPreviewDlg& preview_;
  TesselationPreviewWidget* view_;
  QCheckBox* local_;
  QCheckBox* lighted_;
};

class QtTesselationWindows : public Tesselation::WindowHost {
 public:
  // Windows over `parent` (the main window) for the document; installs itself and uninstalls on
  // destruction.
  QtTesselationWindows(QWidget* parent, FerrowDoc* document);
  ~QtTesselationWindows() override;

  void ToolWindowChanged(Tesselation::ToolTesselateDlg& window) override;
  void ToolWindowClosing(Tesselation::ToolTesselateDlg& window) override;
  int RunProfileEditor(Tesselation::ToolTesselateLoftDlg& editor) override;
  void PreviewChanged(Tesselation::ToolTesselateOpenGLPreviewDlg& preview) override;

  TesselationWindow* Window() const { return window_; }
  TesselationPreviewWindow* Preview() const { return preview_; }

 private:
  QWidget* parent_;
  FerrowDoc* document_;
  Tesselation::WindowHost* previous_;
  QPointer<TesselationWindow> window_;
  QPointer<TesselationPreviewWindow> preview_;
};

}  // namespace ferrow
