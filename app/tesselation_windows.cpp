/*
 * Puts Qt windows around three tesselation controllers: the tool window with its point list, the
 * modal profile editor and the OpenGL preview. The widgets hold little state of their own. User
 * input is handed to the controller as text, key codes or mouse positions, and the picture is then
 * redrawn from what the controller reports. QtTesselationWindows registers itself as the window
 * host, creates the tool and preview windows when their controller first reports a change, and
 * deletes both when the tool window closes. Controllers are held by reference, so each must
 * outlive its window.
 */
#include "app/tesselation_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <GL/gl.h>

#include "app/dialog_renderer.h"
#include "app/view_widget.h"
#include "core/command_ids.h"
#include "core/video_buffer.h"
#include "platform/host.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "shell/menu_resource.h"

namespace ferrow {

namespace {

using Tesselation::ToolTesselateDlg;
using Tesselation::ToolTesselateLoftDlg;
using Tesselation::ToolTesselateOpenGLPreviewDlg;

// The virtual-key codes the tesselation windows take.
int KeyCode(int key) {
  // Qt numbers Delete and the arrows differently from virtual-key codes, so these are mapped one
  // by one. Qt::Key_A to Qt::Key_Z already equal the codes 65 to 90 and pass through, so C gives
  // 67. Zero means the key is not taken.
  switch (key) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return key >= Qt::Key_A && key <= Qt::Key_Z ? key : 0;
  }
}

// The field starts with the text that state holds for the control, so state must be filled before
// this runs. The object name carries the control id, as in "ctl12" for id 12, which lets a widget
// be looked up by number.
QLineEdit* MakeEdit(int id, const platform::DialogState& state, QWidget* parent) {
  auto* e = new QLineEdit(QString::fromStdString(state.Text(id)), parent);
  e->setObjectName(QString("ctl%1").arg(id));
  return e;
}

// A column of the windows' buttons and fields at their right edge, 10 pixels in.
QVBoxLayout* RightColumn(QHBoxLayout* row) {
  // The column is appended to whatever the row already holds. Callers therefore add their picture
  // first, with stretch 1, so that it takes the spare width and the column ends up on the right.
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(10);
  auto* column = new QVBoxLayout;
  row->addLayout(column);
  return column;
}

}  // namespace

// ---- the tool window ----

TesselationWindow::TesselationWindow(ToolTesselateDlg& window, FerrowDoc* document, QWidget* parent)
    : QDialog(parent), window_(window), document_(document) {
  setObjectName("dlg1604");
  setWindowTitle("Surface Tesselation");
  setModal(false);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  std::string error;
  // Only popups at the top level become menus on the bar. If the resource doesn't load, the bar
  // stays empty and the rest of the window still works.
  if (auto menu = LoadMenuResource(ToolTesselateDlg::kMenuBar, error))
    for (const MenuItem& popup : menu->items)
      if (popup.IsPopup()) BuildMenu(menuBar_->addMenu(QString::fromStdString(popup.text)), popup);

  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  auto* form = new QFormLayout;
  top->addLayout(form, 1);
  const std::pair<int, const char*> fields[] = {{ToolTesselateDlg::kPointSpacing, "Drag Tolerance"},
                                                {ToolTesselateDlg::kPointHeight, "Point Height"},
                                                {ToolTesselateDlg::kHeightJitter, "Drag Variance"}};
  for (const auto& [id, label] : fields) {
    QLineEdit* e = MakeEdit(id, window_.State(), this);
    // A plain copy for the lambda, because a structured binding can't be captured before C++20.
    const int control = id;
    // textEdited fires for typing but not for setText, so ShowController can refresh a field
    // without the text coming back here as a user's edit.
    connect(e, &QLineEdit::textEdited, this,
            [this, control](const QString& text) { window_.State().SetText(control, text.toStdString()); });
    form->addRow(label, e);
    edits_[id] = e;
  }
  auto* buttons = new QVBoxLayout;
  top->addLayout(buttons);
  QPushButton* generate = MakeControlButton("&Generate", ToolTesselateDlg::kGenerate, this);
  QPushButton* close = MakeControlButton("Close", ToolTesselateDlg::kClose, this);
  buttons->addWidget(generate);
  buttons->addWidget(close);
  buttons->addStretch(1);
  // The button routes the same command id as a menu item would, so both go through the command
  // table.
  connect(generate, &QPushButton::clicked, this, [this] { RunCommand(cmd::kCmdTessGenerate); });
  connect(close, &QPushButton::clicked, this, [this] { window_.Hide(); });

  list_ = new QTableWidget(this);
  list_->setObjectName(QString("ctl%1").arg(ToolTesselateDlg::kPointList));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  // Dragging a header changes only the visual order. Items and widths are addressed by logical
  // column, so column 1 remains X wherever the user puts it.
  list_->horizontalHeader()->setSectionsMovable(true);
  list_->setColumnCount(5);
  list_->setHorizontalHeaderLabels({"ID", "X", "Y", "Alt", "Stroke"});
  layout->addWidget(list_, 1);
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
    // Selection changes made by ShowController itself are ignored here; only the user's are copied
    // to the model.
    if (!showing_) TakeSelection();
  });
  resize(380, 420);
  // A hidden widget gets its resize event only when it is about to be shown, so the model is given
  // a first width now.
  window_.PointList().SetClientWidth(list_->viewport()->width(), style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// Returns null for an id that has no field in this window.
QLineEdit* TesselationWindow::Edit(int id) const {
  auto it = edits_.find(id);
  return it == edits_.end() ? nullptr : it->second;
}

void TesselationWindow::BuildMenu(QMenu* menu, const MenuItem& popup) {
  // States are asked for each time the menu opens, so they match the document and controller at
  // that moment. Separators and submenus carry no command and are skipped; a submenu has its own
  // handler from the recursive BuildMenu call.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    CommandRouter router(window_.Commands());
    router.SetDocument(document_);
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || a->menu()) continue;
      const CmdUI ui = router.Update(a->data().toUInt());
      a->setEnabled(ui.enabled);
      // An action must be checkable before it can be checked, so this comes before setChecked.
      // Once an action has become checkable it stays so, and a later unchecked state simply clears
      // the mark.
      a->setCheckable(ui.checked || a->isCheckable());
      a->setChecked(ui.checked);
    }
  });
  for (const MenuItem& item : popup.items) {
    if (item.kind == MenuItem::Kind::Separator) {
      menu->addSeparator();
    } else if (item.kind == MenuItem::Kind::Popup) {
      BuildMenu(menu->addMenu(QString::fromStdString(item.text)), item);
    } else {
      QAction* a = menu->addAction(QString::fromStdString(item.text));
      a->setData(item.id);
      // The id is copied because the loaded menu resource is gone once the constructor has
      // finished, while the action lives on with the window.
      const unsigned id = item.id;
      connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
  }
}

// A router is built for each call from the controller's command table and the document, so no
// routing state is kept between commands.
void TesselationWindow::RunCommand(unsigned id) {
  CommandRouter router(window_.Commands());
  router.SetDocument(document_);
  router.Route(id);
}

// Replaces the model's whole selection with the rows selected in the list. The focus row is -1
// when the list has no current cell.
void TesselationWindow::TakeSelection() {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  window_.PointList().SetSelectedRows(std::move(rows));
  window_.PointList().SetFocusRow(list_->currentRow());
}

void TesselationWindow::ShowController() {
  // Held until the end of the refresh. Without it, clearSelection below would report an empty
  // selection through TakeSelection and wipe the model's selected rows before they are read.
  showing_ = true;
  for (auto& [id, edit] : edits_) {
    const QString text = QString::fromStdString(window_.State().Text(id));
    // setText moves the caret to the end and drops the undo history, so a field that already shows
    // the right text is left alone while the user types in it.
    if (edit->text() != text) edit->setText(text);
  }
  const Tesselation::PointListModel& model = window_.PointList();
  const int rows = model.RowCount();
  // Shrinking deletes the items of the dropped rows. Growing adds cells without items, which the
  // null check below fills in; existing items are reused, and the table owns them.
  list_->setRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 5; ++c) {
      const QString text = QString::fromStdString(model.Text(r, c));
      QTableWidgetItem* item = list_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(r, c, item);
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  list_->clearSelection();
  // Each row is added to the selection, since Select without Clear keeps the rows chosen before
  // it. Rows 2 and 5 in the model thus both end up selected.
  for (int r : model.SelectedRows())
    list_->selectionModel()->select(list_->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // A value outside the current rows, such as -1 or an index past the end, causes no scrolling.
  const int scrollTo = window_.PointList().TakeScrollRequest();
  if (scrollTo >= 0 && scrollTo < rows) list_->scrollToItem(list_->item(scrollTo, 0));
  DocContext none;
  CmdUI ui;
  window_.Commands().Update(cmd::kCmdTessGenerate, none, ui);
  if (QWidget* generate = findChild<QWidget*>(QString("ctl%1").arg(ToolTesselateDlg::kGenerate)))
    generate->setEnabled(ui.enabled);
  // The controller's flag decides whether the window shows. Calling setVisible only on a
  // difference avoids needless show and hide work at each refresh.
  if (window_.Visible() != isVisible()) setVisible(window_.Visible());
  showing_ = false;
}

// The controller is told as well as the widget. Otherwise its flag would still say visible and the
// next ShowController would bring the window back.
void TesselationWindow::closeEvent(QCloseEvent* e) {
  window_.Hide();
  e->accept();
}

// Escape in a dialog ends here. The base version is not called; hiding goes through the
// controller, and ShowController applies its flag to the widget.
void TesselationWindow::reject() { window_.Hide(); }

void TesselationWindow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The columns share the list's width as the tesselation lays them out.
  window_.PointList().SetClientWidth(list_->viewport()->width(), style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The widths are read back from the model after this call, so the client width has to go in
  // before it and the copying has to follow it.
  window_.Tesselation().SetupPointList(window_.PointList());
  const auto& columns = window_.PointList().Columns();
  for (int c = 0; c < int(columns.size()) && c < list_->columnCount(); ++c) list_->setColumnWidth(c, columns[size_t(c)].width);
}

// ---- the profile editor ----

ProfilePicture::ProfilePicture(ToolTesselateLoftDlg& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setObjectName(QString("ctl%1").arg(ToolTesselateLoftDlg::kPicture));
  // Moves must arrive with no button held, or hovering over a point would not be noticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 80);
}

// The editor works in the picture's own pixels, the same coordinates that the mouse handlers pass
// and paintEvent draws in.
void ProfilePicture::resizeEvent(QResizeEvent*) { editor_.SetPictureSize(width(), height()); }

void ProfilePicture::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  const VideoBuffer& strip = editor_.Background();
  if (!strip.IsEmpty()) {
    // The strip's rows run from the bottom.
    const QImage image(strip.GetBits(), strip.GetWidth(), strip.GetHeight(), int(strip.GetStride()),
                       QImage::Format_RGB32);
    // The flip puts row 0 at the bottom: in a strip 100 rows high it is drawn at y = 99. The
    // QImage only wraps the strip's memory, so the buffer must stay unchanged until mirrored has
    // made its copy.
    p.drawImage(QPoint(0, 0), image.mirrored(false, true));
  } else {
    p.fillRect(rect(), Qt::black);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  const auto& points = editor_.ScreenPoints();
  // Starting at 1 joins each point to the one before it, so four points give three lines, and none
  // or one gives no line.
  for (size_t i = 1; i < points.size(); ++i)
    p.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  for (size_t i = 0; i < points.size(); ++i) {
    // The hovered point gets radius 4 and the others 2. An index that matches no point leaves them
    // all small.
    const int r = int(i) == editor_.Hovered() ? 4 : 2;
    p.drawEllipse(QPoint(points[i].x, points[i].y), r, r);
  }
  const std::string label = editor_.HoverLabel();
  if (!label.empty()) {
    // Indexing relies on the editor giving a label only while Hovered() is a valid point index.
    const auto& at = points[size_t(editor_.Hovered())];
    const QFontMetrics metrics(font());
    p.setPen(QColor(255, 63, 16));
    // drawText takes the baseline, so the offset centres the text on the point. With ascent 12 and
    // descent 4 the baseline lies 4 below the point and the text spans from 8 above it to 8 below.
    p.drawText(QPoint(at.x + 4, at.y + (metrics.ascent() - metrics.descent()) / 2), QString::fromStdString(label));
  }
}

void ProfilePicture::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    editor_.LButtonDown(at.x(), at.y());
  } else if (e->button() == Qt::RightButton) {
    const QPoint screen = e->globalPosition().toPoint();
    // The right button passes a screen position, while the left button and moves pass positions
    // within the picture.
    editor_.RButtonDown(screen.x(), screen.y());
  }
  if (auto* w = dynamic_cast<ProfileEditorWindow*>(window())) w->ShowController();
}

void ProfilePicture::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  editor_.MouseMove(at.x(), at.y(), e->modifiers() & Qt::ShiftModifier);
  if (auto* w = dynamic_cast<ProfileEditorWindow*>(window())) w->ShowController();
}

void ProfilePicture::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  editor_.LButtonUp();
  if (auto* w = dynamic_cast<ProfileEditorWindow*>(window())) w->ShowController();
}

void ProfilePicture::leaveEvent(QEvent*) {
  // Only the picture is repainted here; the read-out keeps its last text until the next
  // ShowController.
  editor_.MouseLeft();
  update();
}

ProfileEditorWindow::ProfileEditorWindow(ToolTesselateLoftDlg& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), state_(editor.Template()) {
  setObjectName("dlg1607");
  setWindowTitle("Vertical Stroke Lofting");
  setSizeGripEnabled(true);
  // The editor's values go into state_ before the fields are built, because MakeEdit takes each
  // starting text from there.
  platform::DataExchange load(state_, false);
  editor_.DoDataExchange(load);
  editor_.OnInitDialog(state_);

  auto* row = new QHBoxLayout(this);
  picture_ = new ProfilePicture(editor_, this);
  picture_->resize(ToolTesselateLoftDlg::kDefaultPictureWidth, ToolTesselateLoftDlg::kDefaultPictureHeight);
  row->addWidget(picture_, 1);
  QVBoxLayout* column = RightColumn(row);
  QPushButton* ok = MakeControlButton("OK", platform::IDOK, this);
  QPushButton* cancel = MakeControlButton("Cancel", platform::IDCANCEL, this);
  QPushButton* help = MakeControlButton("&Help", platform::kHelpButtonId, this);
  for (QPushButton* b : {ok, cancel, help}) column->addWidget(b);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(help, &QPushButton::clicked, this, [this] { platform::GetHost().ShowDialogHelp(editor_.HelpId()); });
  const std::pair<int, const char*> fields[] = {{ToolTesselateLoftDlg::kGridSize, "Grid Size:"},
                                                {ToolTesselateLoftDlg::kAreaHigh, "Area High:"},
                                                {ToolTesselateLoftDlg::kAreaLow, "Area Low:"}};
  for (const auto& [id, label] : fields) {
    column->addWidget(new QLabel(label, this));
    QLineEdit* e = MakeEdit(id, state_, this);
    const int control = id;
    connect(e, &QLineEdit::textEdited, this, [this, control](const QString& text) {
      // The new text must be in state_ before OnControlChanged, which is handed that state to work
      // from.
      state_.SetText(control, text.toStdString());
      editor_.OnControlChanged(control, state_);
      ShowController();
    });
    column->addWidget(e);
    edits_[id] = e;
  }
  readOut_ = new QLabel(QString::fromStdString(editor_.ReadOut()), this);
  readOut_->setObjectName(QString("ctl%1").arg(ToolTesselateLoftDlg::kReadOut));
  column->addWidget(readOut_);
  column->addStretch(1);
  // The hint is raised to at least 560 by 260 in each direction separately, so a hint of 480 by
  // 300 gives 560 by 300.
  resize(sizeHint().expandedTo(QSize(560, 260)));
  // The first size is the smallest.
  setMinimumSize(size());
  // With the focus on the picture, key presses it doesn't handle travel up to keyPressEvent of the
  // window. A focused edit field would take letters and arrows for itself.
  picture_->setFocus();
}

QLineEdit* ProfileEditorWindow::Edit(int id) const {
  auto it = edits_.find(id);
  return it == edits_.end() ? nullptr : it->second;
}

void ProfileEditorWindow::ShowController() {
  readOut_->setText(QString::fromStdString(editor_.ReadOut()));
  picture_->update();
}

void ProfileEditorWindow::keyPressEvent(QKeyEvent* e) {
  // Keys that map to zero never reach the editor. These, and keys the editor declines, go to
  // QDialog, which keeps Escape and Enter working.
  if (const int key = KeyCode(e->key()); key && editor_.KeyDown(key)) {
    ShowController();
    return;
  }
  QDialog::keyPressEvent(e);
}

void ProfileEditorWindow::accept() {
  std::string message;
  // A refusal leaves the dialog open with the user's entries intact, and the message, if there is
  // one, is shown. Only a successful OnOK lets exec return Accepted.
  if (editor_.OnOK(state_, message)) {
    QDialog::accept();
    return;
  }
  if (!message.empty()) platform::AfxMessageBox(message, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

// ---- the 3-D preview ----

TesselationPreviewWidget::TesselationPreviewWidget(ToolTesselateOpenGLPreviewDlg& preview, QWidget* parent)
    : QOpenGLWidget(parent), preview_(preview) {
  // paintGL uses fixed-function calls such as glBegin and the matrix stack, which a core profile
  // lacks. The format has to be chosen before the context exists, so it is done in the
  // constructor.
  UseCompatibilityContext(*this);
  setObjectName(QString("ctl%1").arg(ToolTesselateOpenGLPreviewDlg::kPicture));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);
}

void TesselationPreviewWidget::initializeGL() {
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  glClearDepth(1.0);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_1D, texture_);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them the
  // texture would be incomplete and not applied.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_LIGHT0);
  // Normals are brought back to unit length after the model-view transform, so scaling in the
  // camera matrix doesn't change the brightness.
  glEnable(GL_NORMALIZE);
  // The new texture has no image yet. A count that no render is expected to have makes the next
  // paintGL upload the colours.
  uploaded_ = -1;
}

void TesselationPreviewWidget::paintGL() {
  ++paints_;
  const qreal ratio = devicePixelRatioF();
  // The viewport is in device pixels: a 400 by 300 widget at ratio 1.5 needs 600 by 450. The
  // camera gets the logical size, which has the same proportions.
  const int w = int(width() * ratio), h = int(height() * ratio);
  glViewport(0, 0, w, h);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const ToolTesselateOpenGLPreviewDlg::Frame& frame = preview_.GetFrame();
  if (frame.vertices.empty()) return;
  const PreviewCamera& camera = preview_.Camera();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(camera.Projection(width(), height()).data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera.ModelView().data());
  glEnable(GL_TEXTURE_1D);
  glBindTexture(GL_TEXTURE_1D, texture_);
  // The colours are uploaded once per render, so repaints that only follow a camera move reuse the
  // texture.
  if (uploaded_ != preview_.RenderCount()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, ToolTesselateOpenGLPreviewDlg::kColours, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 frame.colours.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploaded_ = preview_.RenderCount();
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const GLfloat ambient[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  // Set under the view, so the sun stays where it is on the ground as the view turns.
  glLightfv(GL_LIGHT0, GL_POSITION, frame.light.data());
  if (frame.lighted) glEnable(GL_LIGHTING);
  else glDisable(GL_LIGHTING);
  // The texture is multiplied by the current colour. When lighting is off, white leaves the
  // texture's colours as they are.
  glColor3f(1, 1, 1);
  glBegin(GL_TRIANGLES);
  for (const auto& v : frame.vertices) {
    glNormal3f(v.nx, v.ny, v.nz);
    glTexCoord1f(v.s);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
}

// Coordinates count framebuffer pixels, which differ from widget pixels on a scaled display. The
// mask drops alpha, so 0xFF204060 gives 0x204060. A position outside the image gives 0, the same
// as a black pixel.
unsigned TesselationPreviewWidget::PixelAt(int x, int y) {
  const QImage image = grabFramebuffer();
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return image.pixel(x, y) & 0xFFFFFF;
}

void TesselationPreviewWidget::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  preview_.MouseDown(at.x(), at.y());
}

void TesselationPreviewWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // Held buttons are combined as bits, so dragging with left and right together passes both flags.
  // Mouse tracking is not switched on for this widget, so moves arrive only while a button is
  // down.
  int buttons = 0;
  if (e->buttons() & Qt::LeftButton) buttons |= ToolTesselateOpenGLPreviewDlg::kLeft;
  if (e->buttons() & Qt::RightButton) buttons |= ToolTesselateOpenGLPreviewDlg::kRight;
  if (e->buttons() & Qt::MiddleButton) buttons |= ToolTesselateOpenGLPreviewDlg::kMiddle;
  preview_.MouseMove(at.x(), at.y(), buttons, width(), height());
}

void TesselationPreviewWidget::wheelEvent(QWheelEvent* e) {
  // Qt reports the turn in eighths of a degree, so a usual 15-degree notch arrives as 120, or -120
  // the other way.
  preview_.Wheel(e->angleDelta().y());
  e->accept();
}

void TesselationPreviewWidget::keyPressEvent(QKeyEvent* e) {
  // Unlike in the profile editor, a key that maps to 0 is passed on too. What the preview declines
  // goes to the base class and from there up to the dialog, so Escape can still reach reject.
  if (!preview_.Key(KeyCode(e->key()), e->modifiers() & Qt::ControlModifier, width(), height()))
    QOpenGLWidget::keyPressEvent(e);
}

TesselationPreviewWindow::TesselationPreviewWindow(ToolTesselateOpenGLPreviewDlg& preview, QWidget* parent)
    : QDialog(parent), preview_(preview) {
  setObjectName("dlg1606");
  setWindowTitle("Tesselation 3D Preview");
  setModal(false);
  setSizeGripEnabled(true);
  auto* row = new QHBoxLayout(this);
  view_ = new TesselationPreviewWidget(preview_, this);
  row->addWidget(view_, 1);
  QVBoxLayout* column = RightColumn(row);
  QPushButton* ok = MakeControlButton("OK", platform::IDOK, this);
  QPushButton* reset = MakeControlButton("&Reset", 1884, this);
  QPushButton* update = MakeControlButton("&Update", 1885, this);
  local_ = new QCheckBox("Local Color", this);
  local_->setObjectName("ctl1886");
  lighted_ = new QCheckBox("Lighted", this);
  lighted_->setObjectName("ctl1887");
  for (QWidget* w : std::initializer_list<QWidget*>{ok, reset, update, local_, lighted_}) column->addWidget(w);
  column->addStretch(1);
  // Both boxes are set before their toggled signals are connected, so opening the window doesn't
  // start a render.
  local_->setChecked(preview_.localColour);
  lighted_->setChecked(preview_.lighted);
  connect(ok, &QPushButton::clicked, this, [this] { preview_.SetVisible(false); });
  connect(reset, &QPushButton::clicked, this, [this] { preview_.Reset(); });
  connect(update, &QPushButton::clicked, this, [this] { preview_.Render(); });
  connect(local_, &QCheckBox::toggled, this, [this](bool on) {
    // The flag is stored first because Render takes no arguments and can learn of the change only
    // from the preview object.
    preview_.localColour = on;
    preview_.Render();
  });
  connect(lighted_, &QCheckBox::toggled, this, [this](bool on) {
    preview_.lighted = on;
    preview_.Render();
  });
  resize(560, 420);
  setMinimumSize(size());
}

void TesselationPreviewWindow::closeEvent(QCloseEvent* e) {
  preview_.SetVisible(false);
  e->accept();
}

void TesselationPreviewWindow::reject() { preview_.SetVisible(false); }

// ---- the window layer ----

QtTesselationWindows::QtTesselationWindows(QWidget* parent, FerrowDoc* document)
    : parent_(parent), document_(document), previous_(Tesselation::SetWindowHost(this)) {}

// The earlier host is put back first, so nothing can call into this object while its windows are
// deleted. If the parent widget has already destroyed a window, its QPointer is null and the
// delete does nothing.
QtTesselationWindows::~QtTesselationWindows() {
  Tesselation::SetWindowHost(previous_);
  delete preview_.data();
  delete window_.data();
}

void QtTesselationWindows::ToolWindowChanged(ToolTesselateDlg& window) {
  // The first report creates the window and later ones reuse it. Once it has been deleted the
  // QPointer is null, so the next report builds a new one around the controller passed then.
  if (!window_) window_ = new TesselationWindow(window, document_, parent_);
  window_->ShowController();
}

// The windows go at once rather than being hidden, since they refer to controllers that may not
// outlast this call.
void QtTesselationWindows::ToolWindowClosing(ToolTesselateDlg&) {
  delete preview_.data();
  delete window_.data();
}

// Blocks until the dialog ends. Every way out other than an accepted OK, including Escape and the
// title bar's close button, returns IDCANCEL.
int QtTesselationWindows::RunProfileEditor(ToolTesselateLoftDlg& editor) {
  ProfileEditorWindow window(editor, parent_);
  return window.exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void QtTesselationWindows::PreviewChanged(ToolTesselateOpenGLPreviewDlg& preview) {
  if (!preview_) preview_ = new TesselationPreviewWindow(preview, parent_);
  if (preview.Visible() != preview_->isVisible()) preview_->setVisible(preview.Visible());
  // update only schedules a paint, so several changes in a row can share one redraw. This is also
  // how the view comes to follow camera moves, as its mouse handlers don't repaint it themselves.
  preview_->View()->update();
}

}  // namespace ferrow
