/*
 * Builds the main window from the menu, string, toolbar and accelerator resources and connects it
 * to the frame logic and the command router. One QAction stands for one command id, shared by
 * menus, toolbars, flyouts and keys; triggering it goes through RunCommand to the router, and the
 * states are then read back. The constructor loads prompts and icons first, because an action
 * takes them when it is made, and gives the frame its window after the bars exist. Window and bar
 * layout travel through the profile as Base64 text. An adapter class puts the current tool's
 * option controls on a toolbar.
 */
#include "app/main_window.h"

#include "app/drawing_windows.h"

#include "shell/ferrow_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QScreen>
#include <QUrl>

#include "app/cursors.h"
#include "app/dialog_renderer.h"
#include "app/flyout_button.h"
#include "app/tesselation_windows.h"
#include "app/view_widget.h"
#include "core/command_ids.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/menu_resource.h"
#include "shell/toolbar_resource.h"
#include "platform/profile.h"
#include "tools/tool_options_bar.h"

namespace ferrow {

// The tool options bar's texts on the Qt bar (the caption label, and the window title while it
// floats) and the current tool's option pane, drawn after the caption as a row of controls.
class QtOptionsBar : public ToolOptionsBar {
 public:
  QtOptionsBar(QToolBar* bar, QLabel* caption) : bar_(bar), caption_(caption) {}
  ~QtOptionsBar() override { DropPaneWidget(); }
  // The old row of controls goes before the base takes the new pane, and PaneState() is asked for
  // after it, so the row is built on the state that belongs to this pane. A null pane leaves the
  // caption alone on the bar.
  void SetPane(platform::Dialog* pane) override {
    DropPaneWidget();
    ToolOptionsBar::SetPane(pane);
    if (!pane) return;
    paneWidget_ = CreatePaneWidget(*pane, *PaneState(), [this](int id) { ControlChanged(id); }, bar_);
    paneAction_ = bar_->addWidget(paneWidget_);
  }
  void PaneChanged() override {
    if (paneWidget_) ShowPaneState(paneWidget_);
  }
  void SetWindowText(const std::string& text) override {
    ToolOptionsBar::SetWindowText(text);
    bar_->setWindowTitle(QString::fromStdString(text));
    caption_->setText(QString::fromStdString(text));
  }
  void SetCaption(const std::string& text) override {
    // Docking is read from the bar again on each call, since the user can drag the bar off at any
    // time. The text then goes to one place: the title bar while floating, the label while docked.
    floating_ = bar_->isFloating();
    ToolOptionsBar::SetCaption(text);
    if (floating_) bar_->setWindowTitle(QString::fromStdString(text));
    else caption_->setText(QString::fromStdString(text));
  }

 private:
  // The pane's widget goes with its pane; it is deleted once control returns to the event loop,
  // since the change that removes a pane may come from one of its own controls.
  void DropPaneWidget() {
    if (paneWidget_) paneWidget_->hide();
    if (paneAction_) {
      bar_->removeAction(paneAction_);
      paneAction_->deleteLater();  // and with it the widget it holds
    }
    // With both pointers cleared a second drop, such as the destructor's, does nothing, and
    // PaneChanged finds no widget to refresh.
    paneAction_ = nullptr;
    paneWidget_ = nullptr;
  }

  QToolBar* bar_;
  QLabel* caption_;
  QWidget* paneWidget_ = nullptr;
  QAction* paneAction_ = nullptr;
};

namespace {

constexpr unsigned kRecentFirst = cmd::kCmdFileMruFirst;
// The recent files use the consecutive ids from kRecentFirst to kRecentFirst + 5; UpdateAction
// tests the same range.
constexpr int kRecentCount = 6;
constexpr unsigned kShaderBase = cmd::kCmdShaderFirst;
constexpr int kDefaultWidth = 1000, kDefaultHeight = 760;
const char kLayoutSection[] = "MainFrame";

// Undoes the Base64 that SaveLayout applies. An empty text gives an empty array, which the callers
// take as nothing kept.
QByteArray FromProfile(const char* key) {
  return QByteArray::fromBase64(QByteArray::fromStdString(platform::GetProfile().GetString(kLayoutSection, key)));
}

}  // namespace

MainWindow::MainWindow(FerrowApp& app) : app_(app) {
  setObjectName("MainFrameWnd");
  setAcceptDrops(true);
  setDockNestingEnabled(true);
  frame_ = std::make_unique<MainFrameWnd>(app.GetDocument(), app.GetView());
  drawing_ = std::make_unique<QtDrawingWindows>(this);
  tesselation_ = std::make_unique<QtTesselationWindows>(this, app.GetDocument());

  std::string error;
  // A table that fails to load leaves its map empty and the window is still built. Texts from the
  // string table win: a toolbar button's prompt is taken only for an id that has none yet.
  if (auto strings = LoadStringTable(error))
    for (const auto& [id, text] : *strings) prompts_[id] = text;
  if (auto bars = LoadToolbarResources(error))
    for (const auto& bar : *bars)
      for (const auto& b : bar.buttons)
        if (!b.IsSeparator() && !icons_.count(b.id)) {
          // The first bar that carries an id decides its icon; later buttons with the same id are
          // passed over.
          icons_[b.id] = QIcon(QString::fromStdString(ToolbarIconPath(b.icon)));
          if (!b.prompt.empty() && !prompts_.count(b.id)) prompts_[b.id] = b.prompt;
        }

  if (auto menu = LoadMenuResource(128, error)) {
    for (const MenuItem& popup : menu->items) {
      if (!popup.IsPopup()) continue;
      QMenu* m = menuBar()->addMenu(QString::fromStdString(popup.text));
      BuildMenu(m, popup);
    }
  }

  view_ = new ViewPane(*app.GetView(), this);
  view_->SetCommandSink([this](unsigned id) { RunCommand(id); });
  view_->SetZoomListener([this] { frame_->OnUpdateFrameTitle(); });
  // posnPane_ does not exist yet. The listener reads the member when it is called, and
  // BuildStatusBar below has set it before the event loop can deliver a mouse move.
  view_->SetMouseListener([this] { posnPane_->setText(QString::fromStdString(app_.GetView()->GetCursorText())); });
  setCentralWidget(view_);
  // The sink is set on the class, not on an object, so it could outlive this window with a
  // dangling widget in it; the destructor clears it.
  MouseTool::SetCursorSink([gl = view_->GL()](int id) { gl->setCursor(CursorForId(id)); });

  BuildToolbars();
  BuildStatusBar();
  LoadShortcuts();
  // From here the frame can call back into the window, so this follows the building of the
  // toolbars and the status bar.
  frame_->SetWindow(this);
  frame_->SetToolOptionsBar(optionsModel_.get());
  optionsModel_->SetWindowText("Tool Options");
  app.GetDocument()->SetTitleListener([this] { frame_->OnUpdateFrameTitle(); });
  frame_->OnUpdateFrameTitle();
  SetMessageText(frame_->StatusHint());

  // Four times a second the states are read again, which catches changes that did not come through
  // RunCommand, such as a document changed by a mouse drag.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateAll(); });
  idle->start(250);
  FitWindowToScreen(*this, QSize(kDefaultWidth, kDefaultHeight));
  UpdateAll();
}

MainWindow::~MainWindow() {
  // The order matters: the title listener calls frame_, so it is taken off before the frame is
  // destroyed. The frame in turn holds a pointer to optionsModel_, which goes later with the other
  // members, while the toolbars are still alive as children of the window.
  MouseTool::SetCursorSink(nullptr);
  tesselation_.reset();
  app_.GetDocument()->SetTitleListener(nullptr);
  frame_.reset();
}

QAction* MainWindow::ActionFor(unsigned id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* MainWindow::MakeAction(unsigned id, const QString& text) {
  // An id keeps its first action, and the text of later callers is dropped. Menus are built before
  // toolbars, so a button whose command is in a menu shares the menu's action and text; the bare
  // number the toolbar passes is used only for a command without a menu item.
  if (QAction* a = ActionFor(id)) return a;
  auto* a = new QAction(text, this);
  a->setData(id);
  auto icon = icons_.find(id);
  if (icon != icons_.end()) a->setIcon(icon->second);
  auto prompt = prompts_.find(id);
  if (prompt != prompts_.end()) {
    a->setStatusTip(QString::fromStdString(PromptStatusText(prompt->second)));
    const std::string tip = PromptTooltip(prompt->second);
    // Without a tip Qt derives the tooltip from the action's text.
    if (!tip.empty()) a->setToolTip(QString::fromStdString(tip));
  }
  // A user command's own tooltip comes before the resource's.
  std::string userTip;
  if (MainFrameWnd::GetUserToolTip(id, userTip)) a->setToolTip(QString::fromStdString(userTip));
  connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  // Registering the action here is what lets UpdateAll and LoadShortcuts find it.
  actions_[id] = a;
  return a;
}

void MainWindow::BuildMenu(QMenu* menu, const MenuItem& popup) {
  // Submenu titles and separators carry no command id, so they are passed over. The recent files
  // need their own pass because UpdateAction leaves their ids alone.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    for (QAction* a : menu->actions())
      if (!a->menu() && !a->isSeparator()) UpdateAction(a);
    UpdateRecentFiles();
  });
  for (const MenuItem& item : popup.items) {
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::Popup:
        BuildMenu(menu->addMenu(QString::fromStdString(item.text)), item);
        break;
      case MenuItem::Kind::Command:
        if (item.id == kRecentFirst) {
          // The recent-file list takes this item's place.
          for (int i = 0; i < kRecentCount; ++i) {
            // The slots start with the placeholder's text and get file names when the menu opens.
            QAction* a = MakeAction(kRecentFirst + i, QString::fromStdString(item.text));
            menu->addAction(a);
            // The position in recentActions_ has to equal the offset from kRecentFirst, because
            // UpdateRecentFiles computes the id from it.
            recentActions_.push_back(a);
          }
        } else if (item.id == kShaderBase) {
          // The shader entries of the registry take this item's place, checked by their update.
          if (FerrowView* view = app_.GetView()) {
            // The entries are read once, while the menu is built. Their ids come from the view,
            // and a choice is routed like any other command.
            for (const auto& entry : view->ShaderMenuEntries()) {
              QAction* a = MakeAction(entry.id, QString::fromStdString(entry.text));
              a->setCheckable(true);
              menu->addAction(a);
            }
          }
        } else {
          menu->addAction(MakeAction(item.id, QString::fromStdString(item.text)));
        }
        break;
    }
  }
}

void MainWindow::UpdateRecentFiles() {
  // Slot 0 stays visible but greyed when there is no recent file, so the menu keeps a place for
  // the list; the other slots disappear when unused. With two files, slots 0 and 1 show their
  // names and slots 2 to 5 are hidden.
  for (int i = 0; i < int(recentActions_.size()); ++i) {
    QAction* a = recentActions_[i];
    const CmdUI ui = app_.Router().Update(kRecentFirst + i);
    if (i == 0 && !ui.enabled) {
      a->setText("Recent File");
      a->setEnabled(false);
      a->setVisible(true);
    } else {
      a->setVisible(ui.enabled);
      a->setEnabled(ui.enabled);
      if (ui.textSet) a->setText(QString::fromStdString(ui.text));
    }
  }
}

void MainWindow::UpdateAction(QAction* a) {
  const unsigned id = a->data().toUInt();
  if (id >= kRecentFirst && id < kRecentFirst + kRecentCount) return;
  const CmdUI ui = app_.Router().Update(id);
  a->setEnabled(ui.enabled);
  // QAction ignores setChecked while it is not checkable, so the first checked state turns that
  // on, and it stays on. A checkable action also flips itself when clicked; setting the router's
  // answer afterwards puts the mark back in line with the real state.
  if (ui.checked && !a->isCheckable()) a->setCheckable(true);
  if (a->isCheckable()) a->setChecked(ui.checked);
  if (ui.textSet) a->setText(QString::fromStdString(ui.text));
}

void MainWindow::UpdateAll() {
  for (auto& [id, a] : actions_) UpdateAction(a);
  for (FlyoutButton* b : flyoutButtons_) {
    // The button is asked for its command on each pass instead of being tied to one action, so its
    // state belongs to the command it carries now.
    const CmdUI ui = app_.Router().Update(b->Command());
    b->setEnabled(ui.enabled);
    b->setCheckable(true);
    b->setChecked(ui.checked);
  }
  CmdUI posn = app_.Router().Update(MainFrameWnd::kPosnPane);
  posnPane_->setText(QString::fromStdString(posn.text));
}

void MainWindow::RunCommand(unsigned id) {
  app_.Router().Route(id);
  // Updating at once spares the user the wait for the timer before marks and greyed items follow
  // the command.
  UpdateAll();
}

void MainWindow::BuildToolbars() {
  std::string error;
  auto bars = LoadToolbarResources(error);
  if (!bars) return;
  const Toolbar* main = FindToolbar(*bars, 128);
  const Toolbar* paint = FindToolbar(*bars, 200);

  mainBar_ = new QToolBar(main ? QString::fromStdString(main->name) : QString("Tool Bar"), this);
  // saveState and restoreState recognise a bar by its object name; with another name its saved
  // place would no longer be found.
  mainBar_->setObjectName("toolbar128");
  mainBar_->setIconSize(QSize(24, 24));
  addToolBar(Qt::TopToolBarArea, mainBar_);
  if (main) {
    std::vector<unsigned> ids;
    // Separators are passed to the model too, so that index i means the same button there and in
    // the resource. Leaving them out would shift the later buttons, and FlyoutButton is given i.
    for (const auto& b : main->buttons) ids.push_back(b.id);
    flyoutModel_ = std::make_unique<CFOToolBar>(ids);
    for (const auto& b : main->buttons)
      if (b.flyout) flyoutModel_->AddFlyout(b.id, b.flyout);
    for (int i = 0; i < int(main->buttons.size()); ++i) {
      const auto& b = main->buttons[i];
      if (b.IsSeparator()) {
        mainBar_->addSeparator();
        continue;
      }
      QAction* a = MakeAction(b.id, QString::number(b.id));
      // A flyout number with no matching toolbar falls through to a plain button.
      if (const Toolbar* fly = b.flyout ? FindToolbar(*bars, b.flyout) : nullptr) {
        std::vector<FlyoutItem> items;
        for (const auto& fb : fly->buttons) {
          // Flyout commands get actions although no bar shows them directly: the action supplies
          // the tooltip and lets a shortcut reach the command.
          QAction* fa = MakeAction(fb.id, QString::number(fb.id));
          items.push_back({fb.id, icons_[fb.id], fa->toolTip()});
        }
        auto* button = new FlyoutButton(*flyoutModel_, i, std::move(items), [this](unsigned id) { RunCommand(id); },
                                        mainBar_);
        button->setIconSize(mainBar_->iconSize());
        button->setObjectName(QString("flyout%1").arg(b.id));
        // The toolbar takes ownership of the button; flyoutButtons_ keeps plain pointers for
        // UpdateAll.
        mainBar_->addWidget(button);
        flyoutButtons_.push_back(button);
      } else {
        mainBar_->addAction(a);
      }
    }
  }

  paintBar_ = new QToolBar(paint ? QString::fromStdString(paint->name) : QString("Painting Tools"), this);
  paintBar_->setObjectName("toolbar200");
  paintBar_->setIconSize(QSize(24, 24));
  addToolBar(Qt::LeftToolBarArea, paintBar_);
  if (paint)
    for (const auto& b : paint->buttons) {
      if (b.IsSeparator()) paintBar_->addSeparator();
      else paintBar_->addAction(MakeAction(b.id, QString::number(b.id)));
    }

  // The break starts a new row, so the options bar sits below the main toolbar.
  addToolBarBreak(Qt::TopToolBarArea);
  optionsBar_ = new QToolBar("Tool Options", this);
  optionsBar_->setObjectName("toolOptionsBar");
  // With the side areas excluded, the row of controls stays horizontal when docked.
  optionsBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  optionsCaption_ = new QLabel("Tool Options", optionsBar_);
  optionsCaption_->setContentsMargins(6, 0, 6, 0);
  optionsBar_->addWidget(optionsCaption_);
  addToolBar(Qt::TopToolBarArea, optionsBar_);
  // The adapter keeps both pointers without owning them, so it is made once the bar and the label
  // exist.
  optionsModel_ = std::make_unique<QtOptionsBar>(optionsBar_, optionsCaption_);
}

void MainWindow::BuildStatusBar() {
  messagePane_ = new QLabel(this);
  posnPane_ = new QLabel(this);
  posnPane_->setObjectName("POSN");
  posnPane_->setMinimumWidth(MainFrameWnd::kPosnPaneWidth);
  posnPane_->setFrameShape(QFrame::Panel);
  posnPane_->setFrameShadow(QFrame::Sunken);
  capsPane_ = new QLabel("CAP", this);
  numPane_ = new QLabel("NUM", this);
  for (QLabel* l : {capsPane_, numPane_}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setEnabled(false);
  }
  // The stretch of 1 gives the message the free width. A status tip hides this label while it
  // shows; the permanent panes at the right stay visible.
  statusBar()->addWidget(messagePane_, 1);
  statusBar()->addPermanentWidget(posnPane_);
  statusBar()->addPermanentWidget(capsPane_);
  statusBar()->addPermanentWidget(numPane_);
}

void MainWindow::LoadShortcuts() {
  std::string error;
  auto keys = LoadAccelerators(128, error);
  if (!keys) return;
  // Keys are collected by id first because setShortcuts replaces the whole list. For a command
  // with two keys, setting them one at a time would leave the second alone.
  std::map<unsigned, QList<QKeySequence>> byId;
  for (const auto& k : *keys) byId[k.id].append(QKeySequence(QString::fromStdString(NormalizeKeyText(k.key))));
  for (auto& [id, seqs] : byId) {
    QAction* a = ActionFor(id);
    if (!a) {
      a = MakeAction(id, QString::number(id));
      addAction(a);  // a key without a menu item still works in the window
    }
    a->setShortcuts(seqs);
    a->setShortcutContext(Qt::WindowShortcut);
  }
}

void MainWindow::SetMessageText(const std::string& text) {
  // The label is null until BuildStatusBar has run; a text sent earlier is dropped.
  if (messagePane_) messagePane_->setText(QString::fromStdString(text));
}

void MainWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void MainWindow::ShowBar(unsigned barId, bool visible) {
  switch (barId) {
    case MainFrameWnd::kMainToolbar: if (mainBar_) mainBar_->setVisible(visible); break;
    case MainFrameWnd::kPaintToolbar: if (paintBar_) paintBar_->setVisible(visible); break;
    case MainFrameWnd::kOptionsBar: if (optionsBar_) optionsBar_->setVisible(visible); break;
    // No null test is needed here, as QMainWindow creates its status bar on first use.
    case MainFrameWnd::kStatusBar: statusBar()->setVisible(visible); break;
    default: break;
  }
}

// Going through QWidget::close() brings closeEvent with it, so a close by command also asks about
// unsaved changes.
void MainWindow::Close() { close(); }

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
  // The first local file is opened and the rest are ignored: of a web address and two files, the
  // first file is taken. When SaveModified() returns false the current document stays.
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) {
      if (app_.GetDocument()->SaveModified()) app_.GetDocument()->OnOpenDocument(url.toLocalFile().toStdString());
      break;
    }
  e->acceptProposedAction();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Unsaved changes are offered for saving; Cancel (or a save that did not happen) keeps the
  // program open.
  if (!app_.GetDocument()->SaveModified()) {
    e->ignore();
    return;
  }
  // Written after the save question is settled, so a cancelled close leaves the kept layout as it
  // was.
  SaveLayout();
  QMainWindow::closeEvent(e);
}

void FitWindowToScreen(QWidget& window, QSize wanted) {
  QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!s) {
    window.resize(wanted);
    return;
  }
  const QRect area = s->availableGeometry();
  // Room for the window manager's frame, which is not known before the window shows.
  const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.geometry().size() : QSize(8, 32);
  const QSize room = area.size() - frame;
  // The minimum size hint overrides a smaller wish, but neither may exceed the room. On an
  // available area of 1024 x 728, a hidden window has 1016 x 696 of room, and a wish of 1000 x 760
  // becomes 1000 x 696 if the hint is smaller.
  const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room));
  window.resize(size);
  // geometry() is the client's place and move() takes the frame's: the window is moved only when
  // it must be, and then by its frame. Moving it to its own client position would push it down by
  // the title bar's height on every start.
  const QPoint client = window.geometry().topLeft();
  // The assumed 8 x 32 frame means 4 pixels at each side and at the bottom and 28 above the
  // client. A hidden window with its client at (0, 0) thus has its frame at (-4, -28).
  const QPoint frameAt = window.isVisible() ? window.frameGeometry().topLeft()
                                            : client - QPoint(frame.width() / 2, frame.height() - frame.width() / 2);
  // The whole outer frame has to lie inside the area, or the window is centred. For 1000 x 760 on
  // an area of 1920 x 1040 at the origin, the frame goes to (456, 124).
  if (!area.contains(QRect(frameAt, size + frame)))
    window.move(area.topLeft() + QPoint((area.width() - size.width() - frame.width()) / 2,
                                        (area.height() - size.height() - frame.height()) / 2));
}

void RestoreWindowGeometry(QWidget& window, const QByteArray& saved, QSize fallback) {
  if (saved.isEmpty() || !window.restoreGeometry(saved)) FitWindowToScreen(window, fallback);
  else FitWindowToScreen(window, window.size());  // a layout kept on a larger screen, or at another scale
}

void MainWindow::RestoreLayout() {
  RestoreWindowGeometry(*this, FromProfile("Geometry"), QSize(kDefaultWidth, kDefaultHeight));
  const QByteArray bars = FromProfile("Bars");
  // The bars must already exist under their object names, since restoreState arranges existing
  // ones and creates none.
  if (!bars.isEmpty()) restoreState(bars);
  // The frame's View menu checks follow the bars as restored.
  const bool status = platform::GetProfile().GetInt(kLayoutSection, "StatusBar", 1) != 0;
  // isHidden() is used because isVisible() is false for children of a window not yet shown. The
  // status bar has its own profile entry, as saveState covers toolbars and dock windows but not
  // it.
  for (auto [id, shown] : {std::pair{MainFrameWnd::kMainToolbar, mainBar_ && !mainBar_->isHidden()},
                           std::pair{MainFrameWnd::kPaintToolbar, paintBar_ && !paintBar_->isHidden()},
                           std::pair{MainFrameWnd::kOptionsBar, optionsBar_ && !optionsBar_->isHidden()},
                           std::pair{MainFrameWnd::kStatusBar, status}})
    frame_->SetBarVisible(id, shown);
}

void MainWindow::SaveLayout() const {
  platform::Profile& p = platform::GetProfile();
  // The geometry and state are binary, so they are stored as Base64 text under the keys
  // RestoreLayout reads.
  p.WriteString(kLayoutSection, "Geometry", saveGeometry().toBase64().toStdString());
  p.WriteString(kLayoutSection, "Bars", saveState().toBase64().toStdString());
  p.WriteInt(kLayoutSection, "StatusBar", statusBar()->isHidden() ? 0 : 1);
}

bool MainWindow::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_CapsLock) capsPane_->setEnabled(capsOn_ = !capsOn_);
    if (k->key() == Qt::Key_NumLock) numPane_->setEnabled(numOn_ = !numOn_);
  }
  // Key events are passed on as well, so shortcuts and ordinary key handling still get them.
  return QMainWindow::event(e);
}

}  // namespace ferrow
