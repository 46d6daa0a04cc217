#include "app/dialog_renderer.h"

#include "app/curve_graph_widget.h"
#include "app/kernel_grid_widget.h"
#include "filters/convolution_kernel_edit_dlg.h"
#include "filters/remap_curves.h"
#include "platform/canvas.h"
#include "platform/c_locale.h"
#include "platform/host.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWizard>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ferrow {
namespace {

using platform::ControlKind;
using platform::ControlSpec;

QString Mnemonic(const std::string& label) { return QString::fromStdString(label); }


bool IsReportList(const ControlSpec& c) { return c.kind == ControlKind::ListBox && c.label.find('\t') != std::string::npos; }

bool IsOkButton(const ControlSpec& c) { return c.kind == ControlKind::Button && c.id == platform::IDOK; }
bool IsCancelButton(const ControlSpec& c) { return c.kind == ControlKind::Button && c.id == platform::IDCANCEL; }

QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A Custom control: the dialog draws it on a canvas and follows the mouse over it.
class CustomControl : public QWidget {
 public:
  CustomControl(platform::Dialog& dialog, platform::DialogState& state, int id, std::function<void()> changed,
                QWidget* parent)
      : QWidget(parent), dialog_(dialog), state_(state), id_(id), changed_(std::move(changed)) {
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(width(), height(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    platform::CanvasTarget target;
    target.bits = image.bits();
    target.width = image.width();
    target.height = image.height();
    target.stride = image.bytesPerLine();
    target.bottomUp = false;
    platform::Canvas canvas(target);
    dialog_.DrawControl(id_, canvas, state_);
    // The canvas leaves alpha 0 where it draws; the picture is opaque.
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
    }
    QPainter(this).drawImage(0, 0, image);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    dialog_.OnControlMouse(id_, p.x(), p.y(), width(), height(), state_);
    changed_();
  }
  void leaveEvent(QEvent*) override {
    dialog_.OnControlMouse(id_, -1, -1, width(), height(), state_);
    changed_();
  }

 private:
  platform::Dialog& dialog_;
  platform::DialogState& state_;
  int id_;
  std::function<void()> changed_;
};

class RenderedDialog : public QDialog {
 public:
  // How a dialog is shown inside another window.
  struct Embedding {
    bool embedded = false;  // a plain child widget without OK and Cancel (a sheet's page)
    // A tool's option pane: the controls in one row, their values the bar's state (already
    // loaded), every change handed to `changed` rather than to the dialog, an edit's when it is
    // left or Enter is pressed.
    platform::DialogState* external = nullptr;
    std::function<void(int id)> changed;
    // A status window beside a loop of the program: a form on the `external` state (already
    // loaded), its buttons reaching the dialog; Cancel, Escape and closing reach it as IDCANCEL
    // and leave the window to the loop, which ends it.
    bool status = false;
  };

  // An embedded form is a page of a property sheet: a plain child widget without OK and Cancel.
  RenderedDialog(platform::Dialog& dialog, QWidget* parent, bool embedded = false)
      : RenderedDialog(dialog, parent, Embedding{embedded, nullptr, {}}) {}
  RenderedDialog(platform::Dialog& dialog, QWidget* parent, Embedding how)
      : QDialog(parent), dialog_(dialog), tmpl_(dialog.Template()), ownState_(tmpl_),
        state_(how.external ? *how.external : ownState_), embedded_(how.embedded || (how.external && !how.status)),
        row_(how.external != nullptr && !how.status), status_(how.status), changedHook_(std::move(how.changed)) {
    if (embedded_) {
      setWindowFlags(Qt::Widget);
      std::erase_if(tmpl_.controls, [](const ControlSpec& c) { return IsOkButton(c) || IsCancelButton(c); });
    }
    setWindowTitle(QString::fromStdString(tmpl_.caption));
    Build();
    if (!row_ && !status_) {
      platform::DataExchange load(state_, false);
      dialog_.DoDataExchange(load);
      dialog_.OnInitDialog(state_);
    }
    Refresh();
    if (layout()) SizeEdits();
    FitToContent();
  }

  // An embedded form leaves Escape and Enter to the sheet around it, and never closes itself.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_F1) {  // F1 asks the same help as the Help button
      platform::GetHost().ShowDialogHelp(dialog_.HelpId());
      return;
    }
    if (embedded_) {
      QWidget::keyPressEvent(e);
      return;
    }
    QDialog::keyPressEvent(e);
  }
  void reject() override {
    if (status_) {
      Changed(platform::IDCANCEL);
      return;
    }
    if (!embedded_) QDialog::reject();
  }
  void closeEvent(QCloseEvent* e) override {
    if (!status_) {
      QDialog::closeEvent(e);
      return;
    }
    e->ignore();
    reject();
  }

  // Insert and Delete in a list go to the dialog first.
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The first click of the two has picked the button already.
    const auto picks = okOnDoubleClick_.find(watched);
    if (e->type() == QEvent::MouseButtonDblClick && picks != okOnDoubleClick_.end() &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !embedded_) {
      auto* b = static_cast<QRadioButton*>(watched);
      if (b->isEnabled()) {
        if (state_.State(picks->second) == 0) b->click();
        TryAccept();
      }
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      const int code = key == Qt::Key_Insert ? 45 : key == Qt::Key_Delete ? 46 : 0;
      for (const auto& [id, w] : widgets_)
        if (code && w == watched && dialog_.OnControlKey(id, code, state_)) {
          Refresh();
          return true;
        }
    }
    return QDialog::eventFilter(watched, e);
  }

  // Reads the fields back as OK would; shows the dialog's message when it refuses.
  bool Validate() {
    std::string message;
    if (dialog_.OnOK(state_, message)) return true;
    if (!message.empty()) ShowRefusal(*this, message);
    Refresh();
    return false;
  }

 private:
  void Build() {
    if (row_) {
      BuildRow();
      return;
    }
    bool positioned = tmpl_.width > 0 && tmpl_.height > 0;
    for (const auto& c : tmpl_.controls)
      if (c.w == 0 && c.h == 0 && c.kind != ControlKind::Button) positioned = false;
    if (positioned)
      BuildPositioned();
    else
      BuildForm();
  }

  QWidget* MakeWidget(const ControlSpec& c, QWidget* parent, bool withLabel) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::Static: {
        auto* l = new QLabel(Mnemonic(c.label), parent);
        l->setTextFormat(Qt::PlainText);
        // A paragraph of explanation wraps instead of widening the dialog.
        if (c.label.size() > 80) l->setWordWrap(true);
        w = l;
        break;
      }
      case ControlKind::Edit: {
        auto* e = new QLineEdit(parent);
        connect(e, &QLineEdit::textEdited, this, [this, id = c.id](const QString& t) {
          state_.SetText(id, t.toStdString());
          if (!row_) Changed(id);
        });
        if (row_)
          connect(e, &QLineEdit::editingFinished, this, [this, id = c.id] { Changed(id); });
        if (c.min < c.max)
          e->setToolTip(QString("%1 .. %2").arg(c.min).arg(c.max));
        w = e;
        break;
      }
      case ControlKind::Check: {
        auto* b = new QCheckBox(withLabel ? Mnemonic(c.label) : QString(), parent);
        connect(b, &QCheckBox::clicked, this, [this, id = c.id](bool on) {
          state_.SetState(id, on ? 1 : 0);
          Changed(id);
        });
        w = b;
        break;
      }
      case ControlKind::Radio: {
        auto* b = new QRadioButton(Mnemonic(c.label), parent);
        b->setAutoExclusive(false);  // groups are kept by the state, as the template defines them
        connect(b, &QRadioButton::clicked, this, [this, id = c.id](bool) {
          // The button's place in its group (a group's ids need not run in order: 4097x4097 is
          // 1396 before Custom's 1395).
          const int first = GroupStart(id);
          const std::vector<int> group = state_.RadioGroup(first);
          const auto at = std::find(group.begin(), group.end(), id);
          state_.SetRadioIndex(first, at == group.end() ? -1 : int(at - group.begin()));
          Changed(id);
        });
        if (c.okOnDoubleClick) {
          b->installEventFilter(this);
          okOnDoubleClick_[b] = c.id;
        }
        w = b;
        break;
      }
      case ControlKind::Combo: {
        auto* b = new QComboBox(parent);
        connect(b, qOverload<int>(&QComboBox::activated), this, [this, id = c.id](int index) {
          state_.SetState(id, index);
          const auto& items = state_.Items(id);
          if (index >= 0 && index < static_cast<int>(items.size())) state_.SetText(id, items[index]);
          Changed(id);
        });
        if (c.editable) {
          // A typed text: the entry of that text when there is one, else no entry.
          b->setEditable(true);
          b->setInsertPolicy(QComboBox::NoInsert);
          connect(b, &QComboBox::editTextChanged, this, [this, id = c.id](const QString& typed) {
            if (refreshing_) return;
            const std::string text = typed.toStdString();
            const auto& items = state_.Items(id);
            const auto at = std::find(items.begin(), items.end(), text);
            state_.SetState(id, at == items.end() ? -1 : int(at - items.begin()));
            state_.SetText(id, text);
            Changed(id);
          });
        }
        w = b;
        break;
      }
      case ControlKind::ListBox: {
        if (IsReportList(c)) {
          // A list whose label holds tab-separated column titles shows its rows as columns.
          auto* t = new QTreeWidget(parent);
          t->setRootIsDecorated(false);
          t->setHeaderLabels(QString::fromStdString(c.label).split('\t'));
          connect(t, &QTreeWidget::currentItemChanged, this, [this, t, id = c.id](QTreeWidgetItem* item) {
            if (refreshing_) return;
            state_.SetState(id, item ? t->indexOfTopLevelItem(item) : -1);
            Changed(id);
          });
          t->installEventFilter(this);
          w = t;
          break;
        }
        auto* l = new QListWidget(parent);
        l->installEventFilter(this);
        connect(l, &QListWidget::currentRowChanged, this, [this, id = c.id](int row) {
          if (refreshing_) return;
          state_.SetState(id, row);
          Changed(id);
        });
        w = l;
        break;
      }
      case ControlKind::Button: {
        auto* b = new QPushButton(Mnemonic(c.label), parent);
        if (IsOkButton(c)) {
          b->setDefault(true);
          connect(b, &QPushButton::clicked, this, [this] { TryAccept(); });
        } else if (IsCancelButton(c)) {
          connect(b, &QPushButton::clicked, this, [this] { reject(); });
        } else if (c.id == platform::kHelpButtonId) {
          connect(b, &QPushButton::clicked, this, [this] { platform::GetHost().ShowDialogHelp(dialog_.HelpId()); });
        } else if (c.id == platform::kPreviewButtonId) {
          connect(b, &QPushButton::clicked, this, [this] { PreviewPressed(); });
        } else {
          connect(b, &QPushButton::clicked, this, [this, id = c.id] { Changed(id); });
        }
        w = b;
        break;
      }
      case ControlKind::Group: {
        w = new QGroupBox(Mnemonic(c.label), parent);
        break;
      }
      case ControlKind::Slider: {
        // A track bar placed taller than wide stands upright, its minimum at the top.
        const bool upright = c.h > c.w;
        auto* s = new QSlider(upright ? Qt::Vertical : Qt::Horizontal, parent);
        s->setInvertedAppearance(upright);
        s->setRange(static_cast<int>(c.min), static_cast<int>(c.max));
        connect(s, &QSlider::valueChanged, this, [this, id = c.id](int v) {
          if (refreshing_) return;
          state_.SetState(id, v);
          Changed(id);
        });
        w = s;
        break;
      }
      case ControlKind::Colour: {
        auto* b = new QPushButton(parent);
        b->setMinimumWidth(48);
        connect(b, &QPushButton::clicked, this, [this, id = c.id] {
          long long bgr = 0;
          if (!platform::ParseInt64C(state_.Text(id), bgr) || bgr < 0) bgr = 0;
          const std::optional<uint32_t> chosen = platform::GetHost().ChooseColour(uint32_t(bgr & 0xFFFFFF));
          if (!chosen) return;
          state_.SetText(id, std::to_string(*chosen & 0xFFFFFFu));
          Changed(id);
        });
        w = b;
        break;
      }
      case ControlKind::Custom: {
        if ((w = MakeBespokeControl(c, parent))) break;
        w = new CustomControl(dialog_, state_, c.id, [this] { Refresh(); }, parent);
        w->setMinimumSize(64, 64);
        if (c.w > 0 && c.h > 0) {
          // A picture keeps the size its template gives it (dialog units).
          QFontMetrics fm(font());
          w->setFixedSize(c.w * fm.averageCharWidth() / 4, c.h * fm.height() / 8);
        }
        break;
      }
    }
    // Tests and accessibility tools find controls by their id.
    w->setObjectName(QString("ctl%1").arg(c.id));
    widgets_[c.id] = w;
    return w;
  }

  // The drawn controls that edit what they show have widgets of their own.
  QWidget* MakeBespokeControl(const ControlSpec& c, QWidget* parent) {
    if (tmpl_.id == ProcessCurvesDlg::kTemplateId && c.id == ProcessCurvesDlg::kGraph)
      return new CurveGraphWidget(state_, c.id, [this, id = c.id] { Changed(id); }, parent);
    if (tmpl_.id == ConvolutionKernelEditDlg::kTemplateId && c.id == ConvolutionKernelEditDlg::kGrid)
      return new KernelGridWidget(state_, c.id, [this, id = c.id] { Changed(id); }, parent);
    return nullptr;
  }

  // An option pane: the controls in one row, each field after its label.
  void BuildRow() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    for (const ControlSpec& c : tmpl_.controls) {
      if (c.kind == ControlKind::Group) continue;
      const bool field = IsField(c);
      QWidget* w = MakeWidget(c, this, !field);
      if (field && !c.label.empty()) {
        auto* label = new QLabel(Mnemonic(c.label), this);
        label->setBuddy(w);
        fieldLabels_[c.id] = label;
        row->addWidget(label);
      }
      row->addWidget(w);
    }
    row->addStretch(1);
  }

  void BuildPositioned() {
    QFontMetrics fm(font());
    const double ux = fm.averageCharWidth() / 4.0;
    const double uy = fm.height() / 8.0;
    for (const auto& c : tmpl_.controls) {
      QWidget* w = MakeWidget(c, this, true);
      w->setGeometry(static_cast<int>(c.x * ux), static_cast<int>(c.y * uy), static_cast<int>(c.w * ux),
                     static_cast<int>(c.h * uy));
      if (c.kind == ControlKind::Group) w->lower();
    }
    bool hasOk = false;
    for (const auto& c : tmpl_.controls) hasOk |= IsOkButton(c);
    setFixedSize(static_cast<int>(tmpl_.width * ux), static_cast<int>(tmpl_.height * uy));
    if (!hasOk && !embedded_) AddButtonBox();
  }

  // Positioned templates without their own OK: a button box at the bottom right.
  void AddButtonBox() {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { reject(); });
    box->adjustSize();
    box->move(width() - box->width() - 8, height() - box->height() - 8);
  }

  static bool IsDialogButton(const ControlSpec& c) {
    return IsOkButton(c) || IsCancelButton(c) ||
           (c.kind == ControlKind::Button && (c.id == platform::kHelpButtonId || c.id == platform::kPreviewButtonId));
  }
  static bool IsField(const ControlSpec& c) { return platform::IsLabelledField(c); }

  QFormLayout* NewForm() {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
  }

  // Controls without positions, laid out as the desktop's dialogs are: each label beside its field
  // and a unit after it, a push button after the edit it serves, group boxes holding the controls
  // that follow them (up to the next group, or a group without a caption), check boxes and long
  // texts on rows of their own, and the dialog's buttons in a row at the bottom right.
  void BuildForm() {
    auto* outer = new QVBoxLayout(this);
    // The form's columns side by side, each as high as its content, top aligned.
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto newColumn = [&] {
      auto* column = new QVBoxLayout;
      QFormLayout* f = NewForm();
      column->addLayout(f);
      column->addStretch(1);
      columns->addLayout(column);
      return f;
    };
    QFormLayout* top = newColumn();
    QFormLayout* form = top;
    bool hasOk = false;
    QHBoxLayout* buttons = nullptr;
    QHBoxLayout* row = nullptr;  // the row of the last field, where units and buttons go
    const ControlSpec* caption = nullptr;
    const auto& cs = tmpl_.controls;
    for (size_t i = 0; i < cs.size(); ++i) {
      const ControlSpec& c = cs[i];
      const ControlSpec* next = i + 1 < cs.size() ? &cs[i + 1] : nullptr;
      if (IsDialogButton(c)) {
        hasOk |= IsOkButton(c);
        if (!buttons) buttons = new QHBoxLayout;
        buttons->addWidget(MakeWidget(c, this, true));
        continue;
      }
      if (c.kind == ControlKind::Group) {
        row = nullptr;
        if (c.newColumn) top = newColumn();
        form = top;
        if (c.label.empty()) continue;
        auto* box = static_cast<QGroupBox*>(MakeWidget(c, this, true));
        form = NewForm();
        box->setLayout(form);
        top->addRow(box);
        continue;
      }
      if (c.kind == ControlKind::Static) {
        const platform::StaticRole role = platform::RoleOfStatic(tmpl_, i);
        if (role == platform::StaticRole::Caption) {
          caption = &c;
          continue;
        }
        if (row && role == platform::StaticRole::Unit) {
          row->insertWidget(row->count() - 1, MakeWidget(c, this, true));
          continue;
        }
        // A text on a row of its own wraps (it may be filled in later); a long one keeps a width
        // to read it at.
        auto* text = static_cast<QLabel*>(MakeWidget(c, this, true));
        text->setWordWrap(true);
        if (c.label.size() > 48) text->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 48);
        form->addRow(text);
        row = nullptr;
        continue;
      }
      const bool afterEdit = i > 0 && cs[i - 1].kind == ControlKind::Edit;
      const bool lone = !next || next->kind != ControlKind::Button || IsDialogButton(*next);
      if (row && !caption && ((c.kind == ControlKind::Button && afterEdit && lone) ||
                  (c.kind == ControlKind::Colour && (c.label.empty() || c.label.back() != ':')))) {
        // A browse or colour button after its edit, a colour swatch after its button.
        row->insertWidget(row->count() - 1, MakeWidget(c, this, true));
        continue;
      }
      if (c.kind == ControlKind::Button && !lone) {
        // A run of push buttons: a grid of three a row.
        auto* grid = new QGridLayout;
        int k = 0;
        for (; i < cs.size() && cs[i].kind == ControlKind::Button && !IsDialogButton(cs[i]); ++i, ++k)
          grid->addWidget(MakeWidget(cs[i], this, true), k / 3, k % 3);
        --i;
        form->addRow(grid);
        row = nullptr;
        continue;
      }
      QWidget* w = MakeWidget(c, this, !IsField(c));
      QLabel* label = nullptr;
      if (caption) {
        label = new QLabel(Mnemonic(caption->label), this);
        label->setObjectName(QString("ctl%1").arg(caption->id));
        widgets_[caption->id] = label;
        caption = nullptr;
      } else if (IsField(c) && !c.label.empty()) {
        label = new QLabel(Mnemonic(c.label), this);
        fieldLabels_[c.id] = label;
      }
      if (label) label->setBuddy(w);
      if (IsField(c) || c.kind == ControlKind::Button) {
        row = new QHBoxLayout;
        row->addWidget(w);
        row->addStretch(1);
        if (label) form->addRow(label, row);
        else form->addRow(row);
        if (!IsField(c) && c.kind != ControlKind::Button) row = nullptr;
      } else {
        form->addRow(w);
        row = nullptr;
      }
    }
    if (!hasOk && !embedded_) {
      // Templates without their own OK and Cancel get them beside their other buttons.
      if (!buttons) buttons = new QHBoxLayout;
      auto* ok = new QPushButton(tr("OK"), this);
      ok->setObjectName(QString("ctl%1").arg(platform::IDOK));
      ok->setDefault(true);
      connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
      auto* cancel = new QPushButton(tr("Cancel"), this);
      cancel->setObjectName(QString("ctl%1").arg(platform::IDCANCEL));
      connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
      buttons->insertWidget(0, cancel);
      buttons->insertWidget(0, ok);
    }
    if (buttons) {
      buttons->insertStretch(0);
      outer->addSpacing(6);
      outer->addLayout(buttons);
    }
    outer->addStretch(1);
  }

  // Edits as wide as what they hold: a number a dozen digits, a name or a path about forty
  // characters.
  void SizeEdits() {
    const QFontMetrics fm(font());
    for (const auto& c : tmpl_.controls) {
      auto* e = qobject_cast<QLineEdit*>(widgets_[c.id]);
      if (!e) continue;
      bool number = false;
      e->text().trimmed().toDouble(&number);
      const int chars = number ? 12 : 40;
      const int margin = 16;
      const int width = std::max(fm.horizontalAdvance(QString(chars, QChar('0'))),
                                 std::min(fm.horizontalAdvance(e->text()), fm.averageCharWidth() * 64));
      e->setFixedWidth(width + margin);
    }
  }

  // The dialog as wide as its content and its caption need, and never wider than the screen.
  void FitToContent() {
    if (embedded_) return;
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int titleWidth = QFontMetrics(font()).horizontalAdvance(windowTitle()) + 120;
    if (!layout()) return;
    setMaximumWidth(area.width());
    setMaximumHeight(area.height());
    layout()->activate();
    // A template that gives its size in dialog units opens at least that large.
    const QFontMetrics fm(font());
    const QSize own(tmpl_.width * fm.averageCharWidth() / 4, tmpl_.height * fm.height() / 8);
    const QSize hint = sizeHint().expandedTo(own);
    resize(std::min(std::max(hint.width(), titleWidth), area.width()), std::min(hint.height(), area.height()));
  }

 public:
  // The first edit takes the focus with its text selected, so typing replaces it.
  void FocusFirstEdit() {
    for (const auto& c : tmpl_.controls) {
      auto* e = qobject_cast<QLineEdit*>(widgets_[c.id]);
      if (e && e->isVisibleTo(this) && e->isEnabled()) {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        return;
      }
    }
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, [this] { FocusFirstEdit(); });
  }

 private:
  int GroupStart(int id) const {
    int start = id;
    const auto& cs = tmpl_.controls;
    for (size_t i = 0; i < cs.size(); ++i) {
      if (cs[i].kind == ControlKind::Radio && cs[i].firstInGroup) start = cs[i].id;
      if (cs[i].id == id) break;
    }
    return start;
  }

  // Runs a call into the dialog. An exception may not cross Qt's event loop: in a modal dialog it
  // ends the dialog, and RunDialogModal throws it again to the command that opened it (whose
  // preview road then takes any preview back).
  template <typename Fn>
  void Guarded(Fn call) {
    if (embedded_ || !isModal()) {
      call();
      return;
    }
    try {
      call();
    } catch (...) {
      if (!error_) error_ = std::current_exception();
      reject();
    }
  }

  void Changed(int id) {
    if (refreshing_) return;
    if (changedHook_) {
      changedHook_(id);
      return;
    }
    Guarded([&] {
      dialog_.OnControlChanged(id, state_);
      Refresh();
    });
  }

  void PreviewPressed() {
    Guarded([&] {
      std::string message;
      if (!dialog_.Preview(state_, message) && !message.empty()) ShowRefusal(*this, message);
      Refresh();
    });
  }

  void TryAccept() {
    Guarded([&] {
      std::string message;
      if (dialog_.OnOK(state_, message)) {
        accept();
        return;
      }
      if (!message.empty()) ShowRefusal(*this, message);
      Refresh();
    });
  }

 public:
  // The exception that ended the dialog, or null.
  std::exception_ptr Error() const { return error_; }
  // The widgets show the state again (it changed behind them).
  void ShowState() { Refresh(); }

 private:

  // Widgets from the state.
  void Refresh() {
    refreshing_ = true;
    for (const auto& c : tmpl_.controls) {
      QWidget* w = widgets_[c.id];
      if (!w) continue;
      w->setEnabled(state_.Enabled(c.id));
      w->setVisible(state_.Visible(c.id));
      // A field's own label goes and comes with it.
      if (auto label = fieldLabels_.find(c.id); label != fieldLabels_.end()) {
        label->second->setEnabled(state_.Enabled(c.id));
        label->second->setVisible(state_.Visible(c.id));
      }
      switch (c.kind) {
        case ControlKind::Custom:
          w->update();
          for (QWidget* part : w->findChildren<QWidget*>()) part->update();
          break;
        case ControlKind::Static:
          // A read-out (a static with an id of its own) may be emptied; shared-id labels keep theirs.
          if (c.id > 0 || !state_.Text(c.id).empty())
            static_cast<QLabel*>(w)->setText(QString::fromStdString(state_.Text(c.id)));
          break;
        case ControlKind::Edit: {
          auto* e = static_cast<QLineEdit*>(w);
          QString t = QString::fromStdString(state_.Text(c.id));
          if (e->text() != t) e->setText(t);
          break;
        }
        case ControlKind::Check:
          static_cast<QCheckBox*>(w)->setChecked(state_.State(c.id) != 0);
          break;
        case ControlKind::Radio:
          static_cast<QRadioButton*>(w)->setChecked(state_.State(c.id) != 0);
          break;
        case ControlKind::Combo: {
          auto* b = static_cast<QComboBox*>(w);
          const auto& items = state_.Items(c.id);
          bool same = b->count() == static_cast<int>(items.size());
          for (int i = 0; same && i < b->count(); ++i) same = b->itemText(i).toStdString() == items[i];
          if (!same) {
            b->clear();
            for (const auto& it : items) b->addItem(QString::fromStdString(it));
          }
          b->setCurrentIndex(state_.State(c.id));
          if (c.editable && b->currentText().toStdString() != state_.Text(c.id))
            b->setEditText(QString::fromStdString(state_.Text(c.id)));
          break;
        }
        case ControlKind::Group:
          // A caption the dialog changes while it runs (groups of a shared id keep theirs).
          if (auto* box = qobject_cast<QGroupBox*>(w); box && c.id > 0 && !state_.Text(c.id).empty())
            box->setTitle(Mnemonic(state_.Text(c.id)));
          break;
        case ControlKind::ListBox: {
          if (auto* t = qobject_cast<QTreeWidget*>(w)) {
            const auto& items = state_.Items(c.id);
            t->clear();
            for (const auto& it : items)
              t->addTopLevelItem(new QTreeWidgetItem(QString::fromStdString(it).split('\t')));
            for (int col = 0; col < t->columnCount(); ++col) t->resizeColumnToContents(col);
            if (state_.State(c.id) >= 0 && state_.State(c.id) < t->topLevelItemCount())
              t->setCurrentItem(t->topLevelItem(state_.State(c.id)));
            break;
          }
          auto* l = static_cast<QListWidget*>(w);
          const auto& items = state_.Items(c.id);
          if (l->count() != static_cast<int>(items.size())) {
            l->clear();
            for (const auto& it : items) l->addItem(QString::fromStdString(it));
          }
          l->setCurrentRow(state_.State(c.id));
          break;
        }
        case ControlKind::Slider: {
          auto* slider = static_cast<QSlider*>(w);
          int lo = 0, hi = 0;
          state_.Range(c.id, lo, hi);
          if (slider->minimum() != lo || slider->maximum() != hi) slider->setRange(lo, hi);
          slider->setValue(state_.State(c.id));
          break;
        }
        case ControlKind::Colour: {
          unsigned bgr = state_.Text(c.id).empty() ? 0u : static_cast<unsigned>(std::stoul(state_.Text(c.id)));
          static_cast<QPushButton*>(w)->setStyleSheet(
              QString("background-color: %1").arg(FromBgr(bgr).name()));
          break;
        }
        default:
          break;
      }
    }
    refreshing_ = false;
  }

  platform::Dialog& dialog_;
  platform::DialogTemplate tmpl_;
  platform::DialogState ownState_;
  platform::DialogState& state_;
  std::map<int, QWidget*> widgets_;
  std::map<QObject*, int> okOnDoubleClick_;  // radio buttons a double click closes as OK
  std::map<int, QLabel*> fieldLabels_;  // the labels beside fields, by the field's id
  bool refreshing_ = false;
  bool embedded_ = false;
  bool row_ = false;
  bool status_ = false;
  std::function<void(int)> changedHook_;
  std::exception_ptr error_;
};

class SheetPage : public QWizardPage {
 public:
  SheetPage(platform::Dialog& page, QWidget* parent) : QWizardPage(parent) {
    form_ = new RenderedDialog(page, this, true);
    setTitle(form_->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
  }
  bool validatePage() override { return form_->Validate(); }
  RenderedDialog* Form() const { return form_; }

 private:
  RenderedDialog* form_;
};

}  // namespace

int RunPropertySheetModal(platform::PropertySheet& sheet, QWidget* parent) {
  if (sheet.IsWizard()) {
    QWizard wizard(parent);
    wizard.setWindowTitle(QString::fromStdString(sheet.Caption()));
    wizard.setWizardStyle(QWizard::ClassicStyle);
    for (platform::Dialog* page : sheet.Pages()) wizard.addPage(new SheetPage(*page, &wizard));
    return wizard.exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
  }
  QDialog dlg(parent);
  dlg.setWindowTitle(QString::fromStdString(sheet.Caption()));
  auto* layout = new QVBoxLayout(&dlg);
  auto* tabs = new QTabWidget(&dlg);
  tabs->setUsesScrollButtons(false);  // the sheet is as wide as all its tabs
  std::vector<RenderedDialog*> forms;
  for (platform::Dialog* page : sheet.Pages()) {
    auto* form = new RenderedDialog(*page, tabs, true);
    forms.push_back(form);
    tabs->addTab(form, form->windowTitle());
  }
  layout->addWidget(tabs);
  if (sheet.ActivePage() >= 0 && sheet.ActivePage() < tabs->count()) tabs->setCurrentIndex(sheet.ActivePage());
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(box, &QDialogButtonBox::accepted, &dlg, [&] {
    for (size_t i = 0; i < forms.size(); ++i) {
      if (!forms[i]->Validate()) {
        tabs->setCurrentIndex(static_cast<int>(i));
        return;
      }
    }
    dlg.accept();
  });
  QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(box);
  const int result = dlg.exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
  sheet.SetActivePage(tabs->currentIndex());
  return result;
}

void ShowRefusal(const QWidget& window, const std::string& message) {
  platform::GetHost().MessageBox(message, platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                                 window.windowTitle().toStdString());
}

QPushButton* MakeControlButton(const QString& text, int id, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString("ctl%1").arg(id));
  b->setAutoDefault(false);
  return b;
}

QWidget* CreatePaneWidget(platform::Dialog& pane, platform::DialogState& state, std::function<void(int)> changed,
                          QWidget* parent) {
  return new RenderedDialog(pane, parent, RenderedDialog::Embedding{true, &state, std::move(changed)});
}

void ShowPaneState(QWidget* paneWidget) {
  if (auto* d = dynamic_cast<RenderedDialog*>(paneWidget)) d->ShowState();
}

QDialog* CreateStatusDialog(platform::Dialog& dialog, platform::DialogState& state, QWidget* parent) {
  RenderedDialog::Embedding how;
  how.external = &state;
  how.status = true;
  auto* d = new RenderedDialog(dialog, parent, how);
  d->setModal(false);
  return d;
}

QDialog* CreateModelessDialog(platform::Dialog& dialog, QWidget* parent) {
  auto* d = new RenderedDialog(dialog, parent);
  d->setModal(false);
  return d;
}

int RunDialogModal(platform::Dialog& dialog, QWidget* parent) {
  RenderedDialog d(dialog, parent);
  const int result = d.exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
  if (d.Error()) std::rethrow_exception(d.Error());
  return result;
}

}  // namespace ferrow
