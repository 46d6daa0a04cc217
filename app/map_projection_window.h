// The "Map Projection" window: a resizable window that draws a MapProjectionDlg's preview in a
// frame that fills it, and forwards the fields, the projection list, Refresh, Export BMP, the
// pointer's read-out and the drag with the left button to the controller. Enter in a field
// refreshes; Close and Escape end it. The window's first size is its smallest.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QImage>

#include <map>

#include "platform/dialog.h"
#include "texture/map_projection_dlg.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace ferrow {

class MapProjectionWindow;

// The preview frame: the controller's picture, made at the frame's inner size.
class MapProjectionFrame : public QFrame {
 public:
  MapProjectionFrame(MapProjectionWindow& window, QWidget* parent);
  int Paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  MapProjectionWindow& window_;
  QImage display_;
  int shownRender_ = -1;
  int paints_ = 0;
};

class MapProjectionWindow : public QDialog {
 public:
  MapProjectionWindow(MapProjectionDlg& dialog, QWidget* parent);

  MapProjectionDlg& Controller() { return dialog_; }
  MapProjectionFrame* Frame() const { return frame_; }
  // The edits' texts into the controller; false, with the message shown, when one is no number.
  bool ReadFields();
  // The controller's values into the edits, the list and the read-out.
  void ShowFields();
  void SetStatus(const std::string& text);
  // The controller's first showing, at the frame's size, once the window is laid out.
  void Open();
  bool Opened() const { return opened_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* Edit(int id, const QString& label, QWidget* parent, QFormLayout* form);

  MapProjectionDlg& dialog_;
  platform::DialogState state_;
  std::map<int, QLineEdit*> edits_;
  QComboBox* list_;
  QLabel* status_;
  MapProjectionFrame* frame_;
  bool opened_ = false;
};

// Runs the window modally over the main window.
class QtMapProjectionRunner : public MapProjectionWindowRunner {
 public:
  explicit QtMapProjectionRunner(QWidget* parent) : parent_(parent) {}
  void Run(MapProjectionDlg& dialog) override;

 private:
  QWidget* parent_;
};

}  // namespace ferrow
