/*
 * Shows a map projection in a frame beside a panel of fields, and passes user input to a
 * MapProjectionDlg that does the computing. Typed values go through ReadFields into the
 * controller, an action runs there, and ShowFields brings the results back; a refused value stops
 * the action. The frame copies the controller's preview to the screen and turns mouse drags into
 * controller calls. Rendering starts with Open on the first show, when the layout has settled the
 * frame's size.
 */
#include "app/map_projection_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_renderer.h"
#include "platform/host.h"
#include "texture/map_projections.h"

namespace ferrow {

// ---- the preview frame ------------------------------------------------------------------------

MapProjectionFrame::MapProjectionFrame(MapProjectionWindow& window, QWidget* parent)
    : QFrame(parent), window_(window) {
  // The control's id is put in the object name, as for the fields, the list and the status line,
  // so a widget can be found by its number.
  setObjectName(QString("ctl%1").arg(MapProjectionDlg::kPreview));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without tracking Qt reports moves only while a button is down, and the status line could not
  // follow a free pointer.
  setMouseTracking(true);
  setMinimumSize(64, 64);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MapProjectionFrame::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  ++paints_;
  const VideoBuffer& image = window_.Controller().Preview();
  const QRect inner = contentsRect();
  QPainter p(this);
  if (image.IsEmpty()) {
    p.fillRect(inner, Qt::black);
    return;
  }
  // The preview's rows run bottom-up and its pixels carry a free byte where the screen wants an
  // opaque one: the picture shown is made again only after a render.
  if (shownRender_ != window_.Controller().RenderCount() || display_.width() != image.GetWidth() ||
      display_.height() != image.GetHeight()) {
    const int w = image.GetWidth(), h = image.GetHeight();
    if (display_.width() != w || display_.height() != h) display_ = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      // Rows are read from the far end: in an image 100 rows high, screen row 0 comes from buffer
      // row 99.
      const auto* src = reinterpret_cast<const uint32_t*>(image.GetRow(h - 1 - y));
      auto* dst = reinterpret_cast<uint32_t*>(display_.scanLine(y));
      for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    shownRender_ = window_.Controller().RenderCount();
  }
  p.drawImage(inner.topLeft(), display_);
}

void MapProjectionFrame::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // Sizes that arrive before opening are ignored, because Open passes the settled size itself.
  if (!window_.Opened()) return;
  window_.Controller().SetPreviewSize(contentsRect().width(), contentsRect().height());
  update();
}

void MapProjectionFrame::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !window_.Opened()) return QFrame::mousePressEvent(e);
  // Values typed but not yet refreshed enter the controller first, so the drag starts from what
  // the fields show. A refused value prevents the drag.
  if (!window_.ReadFields()) return;
  const QPoint screen = e->globalPosition().toPoint();
  window_.SetStatus({});
  // The drag uses screen coordinates from start to end; DragTo must get the same kind of point as
  // BeginDrag.
  window_.Controller().BeginDrag(screen.x(), screen.y(), width(), height());
  repaint();
}

void MapProjectionFrame::mouseMoveEvent(QMouseEvent* e) {
  MapProjectionDlg& d = window_.Controller();
  if (d.Dragging()) {
    // A release the window never saw (taken while another window had the input) ends the drag.
    if (!(e->buttons() & Qt::LeftButton)) {
      d.EndDrag();
      window_.ShowFields();
      update();
      return;
    }
    const QPoint screen = e->globalPosition().toPoint();
    d.DragTo(screen.x(), screen.y());
    // The fields follow the drag as it changes the controller's values.
    window_.ShowFields();
    update();
    return;
  }
  // The picture starts inside the border, so the border is taken off: with one 2 pixels wide, a
  // pointer at (10, 10) asks about (8, 8).
  const QPoint at = e->position().toPoint() - contentsRect().topLeft();
  window_.SetStatus(d.StatusAt(at.x(), at.y()));
}

void MapProjectionFrame::mouseReleaseEvent(QMouseEvent* e) {
  MapProjectionDlg& d = window_.Controller();
  if (e->button() != Qt::LeftButton || !d.Dragging()) return QFrame::mouseReleaseEvent(e);
  d.EndDrag();
  window_.ShowFields();
  update();
}

void MapProjectionFrame::leaveEvent(QEvent*) { window_.SetStatus({}); }

// ---- the window -------------------------------------------------------------------------------

QLineEdit* MapProjectionWindow::Edit(int id, const QString& label, QWidget* parent, QFormLayout* form) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString("ctl%1").arg(id));
  e->setMaximumWidth(110);
  form->addRow(label, e);
  // Being in edits_ is what makes ReadFields and ShowFields include a field; one left out would be
  // shown but never exchanged.
  edits_[id] = e;
  return e;
}

MapProjectionWindow::MapProjectionWindow(MapProjectionDlg& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog), state_(dialog.Template()) {
  setWindowTitle("Map Projection");
  setSizeGripEnabled(true);
  using D = MapProjectionDlg;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);

  auto* panel = new QVBoxLayout;
  auto* centre = new QFormLayout;
  Edit(D::kLatitude, "Latitude:", this, centre);
  Edit(D::kLongitude, "Longitude", this, centre);
  Edit(D::kResolution, "Res&olution", this, centre);
  Edit(D::kZoom, "&Zoom", this, centre);
  panel->addLayout(centre);
  auto* parallels = new QGroupBox("&Standard Parallels", this);
  auto* parallelsForm = new QFormLayout(parallels);
  Edit(D::kBottom, "Bottom:", parallels, parallelsForm);
  Edit(D::kTop, "Top:", parallels, parallelsForm);
  panel->addWidget(parallels);

  list_ = new QComboBox(this);
  list_->setObjectName(QString("ctl%1").arg(D::kList));
  // Row numbers serve as list indexes: ChooseListEntry gets the row and ListIndex() selects one,
  // so the rows must keep the order of ProjectionList().
  for (const auto& entry : MapProjections::ProjectionList()) list_->addItem(entry.name, entry.typeId);
  panel->addWidget(list_);

  QPushButton* refresh = MakeControlButton("&Refresh", D::kRefresh, this);
  QPushButton* exportBmp = MakeControlButton("&Export BMP", D::kExport, this);
  QPushButton* close = MakeControlButton("&Close", D::kClose, this);
  QPushButton* help = MakeControlButton("&Help", platform::kHelpButtonId, this);
  for (QPushButton* b : {refresh, exportBmp, close, help}) panel->addWidget(b);
  status_ = new QLabel(this);
  status_->setObjectName(QString("ctl%1").arg(D::kStatus));
  status_->setMinimumWidth(190);
  panel->addWidget(status_);
  panel->addStretch();
  layout->addLayout(panel);

  frame_ = new MapProjectionFrame(*this, this);
  layout->addWidget(frame_, 1);

  connect(refresh, &QPushButton::clicked, this, [this] {
    if (!ReadFields()) return;
    dialog_.Refresh();
    ShowFields();
    frame_->update();
  });
  connect(exportBmp, &QPushButton::clicked, this, [this] {
    if (!ReadFields()) return;
    dialog_.ExportBMP();
    ShowFields();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { platform::GetHost().ShowDialogHelp(MapProjectionDlg::kTemplateId); });
  // activated comes from a user's choice and not from setCurrentIndex, so ShowFields can select a
  // row without starting another change.
  connect(list_, &QComboBox::activated, this, [this](int index) {
    if (!ReadFields()) return;
    dialog_.ChooseListEntry(index);
    ShowFields();
    frame_->update();
  });
  ShowFields();
  resize(720, 500);
}

bool MapProjectionWindow::ReadFields() {
  for (const auto& [id, edit] : edits_) state_.SetText(id, edit->text().toStdString());
  // The list's state comes from the controller, not from the box, so a new choice takes effect
  // through ChooseListEntry after the fields have been read.
  state_.SetState(MapProjectionDlg::kList, dialog_.ListIndex());
  platform::DataExchange read(state_, true);
  dialog_.DoDataExchange(read);
  if (!read.Failed()) return true;
  ShowRefusal(*this, read.Message());
  // The refused field gets the focus with its text selected, ready to be overtyped. A failure that
  // names no known field just shows the message.
  if (auto it = edits_.find(read.FailedControl()); it != edits_.end()) {
    it->second->setFocus();
    it->second->selectAll();
  }
  return false;
}

void MapProjectionWindow::ShowFields() {
  platform::DataExchange show(state_, false);
  dialog_.DoDataExchange(show);
  for (const auto& [id, edit] : edits_) {
    const QString text = QString::fromStdString(state_.Text(id));
    // Equal text is left alone, since setText would move the cursor and clear the undo history.
    if (edit->text() != text) edit->setText(text);
  }
  list_->setCurrentIndex(dialog_.ListIndex());
}

void MapProjectionWindow::SetStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

void MapProjectionWindow::Open() {
  if (opened_) return;
  // The layout is applied while opened_ is still false, so the controller opens with the frame's
  // final size.
  layout()->activate();
  opened_ = true;
  dialog_.Open(frame_->contentsRect().width(), frame_->contentsRect().height());
  ShowFields();
  frame_->update();
}

void MapProjectionWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window shown again after being hidden keeps its state instead of opening a second time.
  if (opened_) return;
  // The first size is the smallest the window takes.
  setMinimumSize(size());
  Open();
}

void MapProjectionWindow::keyPressEvent(QKeyEvent* e) {
  // Enter refreshes from the fields and never closes the window.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!ReadFields()) return;
    dialog_.Refresh();
    ShowFields();
    frame_->update();
    // The key stops here because QDialog would press its default button on Enter. Other keys reach
    // QDialog, where Escape closes the window.
    return;
  }
  QDialog::keyPressEvent(e);
}

void QtMapProjectionRunner::Run(MapProjectionDlg& dialog) {
  MapProjectionWindow window(dialog, parent_);
  // exec() returns when the window is closed, so the controller must live only as long as this
  // call.
  window.exec();
}

}  // namespace ferrow
