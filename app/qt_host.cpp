/*
 * Implements the program's platform services with Qt: message boxes, file, folder and colour
 * dialogs, popup menus, progress and status windows, the wait cursor, modifier keys and help.
 * While an operation is marked busy through SetBusy, an application-wide event filter holds back
 * user input, except to the progress and status windows, which register themselves with the host.
 * Escape and a close of the main window become pending flags in that filter. The running operation
 * must keep calling PumpOne, which delivers events and hands those flags back as its result.
 */
#include "app/qt_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/dialog_renderer.h"
#include "app/help_window.h"
#include "core/command_table.h"
#include "core/therm.h"
#include "shell/menu_resource.h"
#include "shell/help_mapper.h"

namespace ferrow {
namespace {

// The modeless progress window: message line, percent text, bar, Cancel.
class ProgressWidget : public QDialog {
 public:
  // The callback must hold a callable: the Cancel button, reject() and closeEvent() all call it
  // without a check.
  ProgressWidget(QWidget* owner, std::function<void()> onCancel) : QDialog(owner), onCancel_(std::move(onCancel)) {
    setWindowTitle(QObject::tr("Operation Progress"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setMinimumWidth(340);
    percent_ = new QLabel(QString::fromStdString(ThermDefault::PercentText(0)), this);
    percent_->setAlignment(Qt::AlignHCenter);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(QObject::tr("Cancel"), this);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel_(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addStretch();
    layout->addWidget(text_);
    layout->addWidget(percent_);
    layout->addWidget(bar_);
    layout->addLayout(row);
  }
  void SetText(const QString& t) { text_->setText(t); }
  // QProgressBar ignores values outside its 0 to 100 range, so the bar then stays where it was.
  void SetPos(int p) { bar_->setValue(p); }
  void SetPercent(const QString& t) { percent_->setText(t); }
  QString Percent() const { return percent_->text(); }

 protected:
  // The base reject() would hide the dialog, so it is not called. While the host is busy its event
  // filter takes Escape first, and the operation learns of it from PumpOne instead.
  void reject() override { onCancel_(); }  // Escape in the window cancels; the window stays
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;  // Enter never closes it
    QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    // Closing is only a request to cancel. The window goes when the StandingWindow that holds it
    // is destroyed.
    onCancel_();
    e->ignore();
  }

 private:
  std::function<void()> onCancel_;
  QLabel* text_;
  QLabel* percent_;
  QProgressBar* bar_;
};

// A window standing beside a running operation: on top, centred over the main window, which it
// disables while it shows, and not a child of it (disabling the owner would disable the window's
// Cancel too). Input to it passes while the program is busy (`slot` is the host's place for it).
class StandingWindow {
 public:
  // Takes over the widget and deletes it in the destructor, so the widget must have no other
  // owner.
  StandingWindow(QtHost& host, QWidget* widget, void (QtHost::*slot)(QWidget*))
      : host_(host), slot_(slot), owner_(host.MainWindow()), widget_(widget) {
    // Set before show(), because changing window flags hides a widget that is already visible.
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (owner_) {
      // Before the first show the widget has no laid-out size yet, and the centring below depends
      // on it. With the owner's centre at (500, 400) and a 360 x 120 widget, the corner lands at
      // (320, 340).
      widget_->adjustSize();
      QPoint centre = owner_->geometry().center();
      widget_->move(centre.x() - widget_->width() / 2, centre.y() - widget_->height() / 2);
    }
    // Only the window that did the disabling undoes it. A status window opened while a progress
    // window stands finds the owner already disabled, leaves the flag false, and does not enable
    // it when it closes.
    if (owner_ && owner_->isEnabled()) {
      owner_->setEnabled(false);
      disabledOwner_ = true;
    }
    (host_.*slot_)(widget_);
    widget_->show();
    widget_->raise();
  }
  ~StandingWindow() {
    (host_.*slot_)(nullptr);
    // The owner is enabled before the widget is deleted, so that it can take the activation when
    // the widget disappears. The QPointer reads as null if the main window has gone in the
    // meantime.
    if (disabledOwner_ && owner_) owner_->setEnabled(true);
    delete widget_;
  }
  // A copy would delete the same widget twice.
  StandingWindow(const StandingWindow&) = delete;
  StandingWindow& operator=(const StandingWindow&) = delete;

  platform::WindowPlacement Placement() const {
    // geometry() leaves out the window frame, as setGeometry() does, so a stored placement comes
    // back without drifting.
    QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height(), true};
  }
  void SetPlacement(const platform::WindowPlacement& p) {
    // An invalid placement leaves the window centred.
    if (p.valid) widget_->setGeometry(p.x, p.y, p.width, p.height);
  }

 private:
  QtHost& host_;
  void (QtHost::*slot_)(QWidget*);
  QPointer<QWidget> owner_;
  QWidget* widget_;
  bool disabledOwner_ = false;
};

class QtProgressWindow : public platform::ProgressWindow {
 public:
  QtProgressWindow(QtHost& host, std::function<void()> onCancel)
      : widget_(new ProgressWidget(nullptr, std::move(onCancel))),
        standing_(host, widget_, &QtHost::SetProgressWidget) {}
  void SetText(const std::string& text) override { widget_->SetText(QString::fromStdString(text)); }
  void SetPos(int position) override { widget_->SetPos(position); }
  void SetPercentText(const std::string& text) override { widget_->SetPercent(QString::fromStdString(text)); }
  std::string PercentText() const override { return widget_->Percent().toStdString(); }
  platform::WindowPlacement Placement() const override { return standing_.Placement(); }
  void SetPlacement(const platform::WindowPlacement& p) override { standing_.SetPlacement(p); }

 private:
  // Must stay declared before standing_: members are built in this order, and standing_ is handed
  // this pointer. It is not deleted here, since standing_ owns the widget.
  ProgressWidget* widget_;
  StandingWindow standing_;
};

// A frame loop's status window, standing as the progress window does.
class QtStatusWindow : public platform::StatusWindow {
 public:
  QtStatusWindow(QtHost& host, platform::Dialog& dialog, platform::DialogState& state)
      : widget_(CreateStatusDialog(dialog, state, nullptr)), standing_(host, widget_, &QtHost::SetStatusWidget) {}
  void Refresh() override {
    ShowPaneState(widget_);
    // Only schedules the repaint; it happens when the operation next pumps events.
    widget_->update();
  }
  platform::WindowPlacement Placement() const override { return standing_.Placement(); }
  void SetPlacement(const platform::WindowPlacement& p) override { standing_.SetPlacement(p); }

 private:
  // Must stay declared before standing_, which receives this pointer on construction and deletes
  // the widget.
  QDialog* widget_;
  StandingWindow standing_;
};

}  // namespace

QString FileDialogFilter(const platform::FileFilter& f) {
  // A bare extension ("obj", as the mesh writers name theirs) stands for the files that end in it.
  QStringList list;
  // Patterns arrive separated by semicolons and leave separated by spaces, as Qt wants them:
  // "obj;*.ply" becomes "*.obj *.ply". An entry with a dot or a wildcard is kept as written.
  for (const QString& p : QString::fromStdString(f.patterns).split(';', Qt::SkipEmptyParts))
    list << (p.contains('*') || p.contains('?') || p.contains('.') ? p : "*." + p);
  const QString patterns = list.join(' ');
  QString desc = QString::fromStdString(f.description);
  // Qt reads the patterns from the parentheses, so a list already in the description is replaced,
  // not repeated: "Bitmaps (*.bmp)" with "*.bmp;*.dib" gives "Bitmaps (*.bmp *.dib)".
  if (desc.contains('(')) return desc.left(desc.indexOf('(')).trimmed() + " (" + patterns + ")";
  return desc + " (" + patterns + ")";
}

namespace {

// Paint, timer, resize and other events are not listed, so windows go on redrawing while input is
// held back.
bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Installed on the application object, the filter sees events before the objects they are meant
// for, whichever window those belong to.
QtHost::QtHost(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

QtHost::~QtHost() {
  // The application object may already be gone when the host is destroyed.
  if (qApp) qApp->removeEventFilter(this);
  // A help window opened without a window to own it is the host's.
  if (help_ && !help_->parentWidget()) delete help_;
}

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops an event here; false lets it through. Escape is tested before the
  // standing windows, so it cancels the operation even when one of them has the focus.
  if (busyDepth_ > 0 && IsUserInput(event->type())) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      escapePending_ = true;  // consumed: it cancels, and reaches no window
      return true;
    }
    // Input to the progress window (its Cancel button) passes; the rest of the program waits.
    // Mouse input reaches the top-level QWindow before the widget under the pointer, so the
    // progress window's own QWindow must pass as well.
    for (QWidget* open : {progressWidget_.data(), statusWidget_.data()}) {
      if (!open) continue;
      if (auto* w = qobject_cast<QWidget*>(watched))
        if (w == open || open->isAncestorOf(w)) return false;
      if (auto* win = qobject_cast<QWindow*>(watched))
        if (win == open->windowHandle()) return false;
    }
    return true;
  }
  // Only the main window's close is caught. A close of the progress window goes on to its own
  // closeEvent, which cancels.
  if (busyDepth_ > 0 && event->type() == QEvent::Close && watched == mainWindow_) {
    quitPending_ = true;  // closing during an operation cancels it; the close is asked again after
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

int QtHost::MessageBox(const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon,
                       const std::string& caption) {
  QMessageBox box(Owner());
  box.setWindowTitle(caption.empty() ? QStringLiteral("Ferrow") : QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case platform::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case platform::MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case platform::MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case platform::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    // With no icon given, the buttons decide: a lone OK is a warning, and a choice is a question.
    default: box.setIcon(buttons == platform::MessageButtons::Ok ? QMessageBox::Warning : QMessageBox::Question);
  }
  using B = QMessageBox::StandardButton;
  switch (buttons) {
    case platform::MessageButtons::Ok: box.setStandardButtons(B::Ok); break;
    case platform::MessageButtons::OkCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
    case platform::MessageButtons::YesNo: box.setStandardButtons(B::Yes | B::No); break;
    case platform::MessageButtons::YesNoCancel: box.setStandardButtons(B::Yes | B::No | B::Cancel); break;
    case platform::MessageButtons::RetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
  }
  // Escape and the close box report the button Qt treats as the escape one, which is Cancel where
  // there is one.
  switch (box.exec()) {
    case B::Ok: return platform::IDOK;
    case B::Yes: return platform::IDYES;
    case B::No: return platform::IDNO;
    case B::Retry: return platform::IDRETRY;
    default: return platform::IDCANCEL;
  }
}

QWidget* QtHost::Owner() const {
  // A box opened while a modal dialog is up must belong to that dialog, or it could end up behind
  // it. With no modal dialog and no main window the owner is null, and the box stands alone.
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : mainWindow_.data();
}

int QtHost::RunDialog(platform::Dialog& dialog) { return RunDialogModal(dialog, mainWindow_); }

// Returns the chosen command's id, or 0 when the menu cannot be loaded, does not start with a
// popup, or is dismissed. The items shown are those inside the resource's first popup.
unsigned QtHost::TrackPopupMenu(unsigned menuId, int screenX, int screenY) {
  std::string error;
  auto menu = LoadMenuResource(menuId, error);
  if (!menu || menu->items.empty() || !menu->items.front().IsPopup()) return 0;
  const CommandTable* table = MenuCommandTables::Find(menuId);
  QMenu popup(Owner());
  for (const MenuItem& item : menu->items.front().items) {
    if (item.kind == MenuItem::Kind::Separator) {
      popup.addSeparator();
      continue;
    }
    // Nested popups are left out; only separators and commands appear.
    if (item.kind != MenuItem::Kind::Command) continue;
    QAction* a = popup.addAction(QString::fromStdString(item.text));
    a->setData(item.id);
    if (table) {
      // The update runs with a default-constructed context, not with a document. If the table does
      // not handle the id, the action stays enabled and unchecked.
      DocContext none;
      CmdUI ui;
      ui.id = item.id;
      if (table->Update(item.id, none, ui)) {
        a->setEnabled(ui.enabled);
        // Checkable must be set first, because setChecked() has no effect on an action that is not
        // checkable. Unchecked items are left uncheckable.
        a->setCheckable(ui.checked);
        a->setChecked(ui.checked);
      }
    }
  }
  QAction* chosen = popup.exec(QPoint(screenX, screenY));
  return chosen ? chosen->data().toUInt() : 0;
}

int QtHost::RunPropertySheet(platform::PropertySheet& sheet) { return RunPropertySheetModal(sheet, mainWindow_); }

platform::FileDialogResult QtHost::ChooseFile(const platform::FileDialogRequest& request) {
  QFileDialog dlg(Owner(), QString::fromStdString(request.title), QString::fromStdString(request.initialPath));
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening insists on existing files.
  dlg.setFileMode(request.save ? QFileDialog::AnyFile
                               : request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!request.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const auto& f : request.filters) filters << FileDialogFilter(f);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // The request counts filters from 1. With three filters, 0 is taken as 1 and 7 as 3, which
    // selects entry 2 of the list. The list must not be empty here, or the clamp's bounds would
    // cross.
    int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
    dlg.selectNameFilter(filters[index - 1]);
  }
  if (!request.defaultExtension.empty()) dlg.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (request.save) {
    // A name typed without an extension gets the chosen filter's, so the overwrite question is
    // asked about the file that will be written.
    auto follow = [&dlg](const QString& filter) {
      // Takes the first plain extension in the filter: "Images (*.png *.bmp)" gives "png". A
      // filter such as "*.*" does not match, and clears the suffix so that the name stays as
      // typed.
      const QRegularExpressionMatch m = QRegularExpression("\\*\\.([A-Za-z0-9_]+)").match(filter);
      dlg.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QString());
    };
    QObject::connect(&dlg, &QFileDialog::filterSelected, follow);
    // The signal reports only later changes, so the filter selected at the start is applied by
    // hand.
    follow(dlg.selectedNameFilter());
  }
  // An extra choice ("Action:") below the file name: only the dialog drawn by Qt can take it.
  QComboBox* extra = nullptr;
  if (!request.extraChoices.empty()) {
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // If the layout is not a grid, the dialog runs without the extra choice, and the requested one
    // is returned.
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
      extra = new QComboBox(&dlg);
      for (const auto& choice : request.extraChoices) extra->addItem(QString::fromStdString(choice));
      extra->setCurrentIndex(std::clamp(request.extraChoice, 0, static_cast<int>(request.extraChoices.size()) - 1));
      // Read once, before anything is added, so the label and the box share the same new row.
      const int row = grid->rowCount();
      grid->addWidget(new QLabel(QString::fromStdString(request.extraLabel), &dlg), row, 0);
      grid->addWidget(extra, row, 1);
    }
  }
  platform::FileDialogResult result;
  // Filled in before the dialog runs, so a cancelled dialog returns the requested filter and extra
  // choice unchanged.
  result.filterIndex = request.filterIndex;
  result.extraChoice = request.extraChoice;
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return result;
  result.ok = true;
  if (extra) result.extraChoice = extra->currentIndex();
  // path is the first selected file and paths holds them all, so a caller that wants a single file
  // need not look at the list.
  result.path = dlg.selectedFiles().front().toStdString();
  for (const QString& f : dlg.selectedFiles()) result.paths.push_back(f.toStdString());
  int chosen = filters.indexOf(dlg.selectedNameFilter());
  // Back to counting from 1. When the selected filter is not in the list, as when the request had
  // none, the requested index stays.
  if (chosen >= 0) result.filterIndex = chosen + 1;
  return result;
}

std::optional<std::string> QtHost::ChooseFolder(const std::string& title, const std::string& initial) {
  QString dir = QFileDialog::getExistingDirectory(Owner(), QString::fromStdString(title),
                                                  QString::fromStdString(initial));
  if (dir.isEmpty()) return std::nullopt;
  return dir.toStdString();
}

std::optional<uint32_t> QtHost::ChooseColour(uint32_t initial) {
  // Colours are packed with red in the lowest byte, both ways: 0x000080FF is red 255, green 128,
  // blue 0. An invalid colour means the dialog was cancelled; a returned value has its top byte
  // zero.
  QColor c = QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                                    Owner());
  if (!c.isValid()) return std::nullopt;
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

std::unique_ptr<platform::ProgressWindow> QtHost::CreateProgressWindow(std::function<void()> onCancel) {
  // The caller owns the window. Destroying it removes the widget and enables the main window again
  // if this window had disabled it.
  return std::make_unique<QtProgressWindow>(*this, std::move(onCancel));
}

std::unique_ptr<platform::StatusWindow> QtHost::CreateStatusWindow(platform::Dialog& dialog,
                                                                   platform::DialogState& state) {
  return std::make_unique<QtStatusWindow>(*this, dialog, state);
}

platform::PumpResult QtHost::PumpOne() {
  // Each call reports one pending request, Escape before Quit; if both are set, the second is
  // returned by the next call.
  if (escapePending_) {
    escapePending_ = false;
    return platform::PumpResult::Escape;
  }
  if (quitPending_) {
    // The close below is queued, so it runs from a later event loop pass and not inside this call.
    // Should the host still be busy then, the filter catches it and sets this flag again.
    quitPending_ = false;
    // Ask for the close again once the operation has stopped.
    if (mainWindow_) QMetaObject::invokeMethod(mainWindow_, "close", Qt::QueuedConnection);
    return platform::PumpResult::Quit;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // The events just delivered may have set a flag in eventFilter. The nested call finds it and
  // returns before processing more events, so the recursion goes one level deep, and the request
  // is reported now and not one pump later.
  if (escapePending_ || quitPending_) return PumpOne();
  return platform::PumpResult::Idle;
}

void QtHost::SetBusy(bool busy) {
  // A count, not a flag, so operations can nest: after true, true, false it is 1 and input is
  // still held back. Each true needs its false; a surplus false is clamped to 0.
  busyDepth_ += busy ? 1 : -1;
  if (busyDepth_ < 0) busyDepth_ = 0;
}

// Asks the window system for the keys' present state, where keyboardModifiers() would give the
// state at the last event delivered. The answer is therefore current even when a long operation
// has not pumped events.
bool QtHost::IsShiftDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

bool QtHost::IsCtrlDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool QtHost::IsAltDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

// Qt stacks override cursors, so waits may nest, but each call must be matched by an
// EndWaitCursor.
void QtHost::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtHost::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void QtHost::ShowDialogHelp(int helpId) {
  // One mapper is made on the first call and kept for the rest of the run.
  static HelpMapper mapper;
  mapper.ShowTopic(HelpMapper::kContextBase + helpId, HelpMapper::kContext);
}

HelpWindow* QtHost::Help() const { return help_; }

bool QtHost::OpenHelpPage(const std::string& location) {
  const QString loc = QString::fromStdString(location);
  // A location with a scheme goes to the desktop's own handler; anything else is a page for the
  // help window.
  if (loc.contains("://")) return QDesktopServices::openUrl(QUrl(loc));
  // The page shows in the program's own help window, over the window that asks (a modal dialog's
  // help stays usable while the dialog is up), so help needs no browser on the desktop.
  QWidget* owner = Owner();
  // An existing window is moved to the new owner, not replaced. Qt::Window has to be passed along,
  // or setParent() would turn it into a child embedded in that owner.
  if (!help_) help_ = new HelpWindow(owner);
  else if (help_->parentWidget() != owner) help_->setParent(owner, Qt::Window);
  if (!help_->ShowPage(loc)) return false;
  // setParent() hides a widget, so the window must be shown again after a change of owner. A page
  // that fails to load returns before this point.
  help_->show();
  help_->raise();
  help_->activateWindow();
  return true;
}

}  // namespace ferrow
