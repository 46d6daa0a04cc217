// Modal dialogs as data.
//
// A dialog class describes its controls (a DialogTemplate: id, caption, size, controls with their
// kinds, labels and positions in dialog units) and binds its fields to control ids. A
// FieldDialog declares each field once, as one row (id, label, bound value) from which both the
// template and the data exchange follow, and gets its OK, Cancel and Help buttons from
// AddStandardButtons. The same description is drawn by the Qt renderer in app/ and answered by
// the scripted host in tests, so no dialog carries widget code of its own.
//
// DoModal returns IDOK (1) or IDCANCEL (2), as the desktop convention has it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;

enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The Help push button of a dialog template: pressing it asks help for the dialog's HelpId()
// (Host::ShowDialogHelp) instead of calling OnControlChanged. Its id is the Help command's
// (cmd::kCmdHelp, F1), as the desktop convention has it; platform/ names it for itself.
inline constexpr int kHelpButtonId = 57670;
// The "&Preview" push button of a dialog that shows its result on the document while it stays
// open: pressing it calls Dialog::Preview instead of OnControlChanged.
inline constexpr int kPreviewButtonId = 57680;

enum class ControlKind {
  Static,    // a label or a read-only text
  Edit,      // one-line text entry (numbers are typed as text)
  Check,     // check box: state 0 or 1
  Radio,     // radio button; a group starts at a control with firstInGroup
  Combo,     // drop-down list: state is the selected index (-1 none), items are the entries
  ListBox,   // list: state is the selected index
  Button,    // push button: pressing it calls Dialog::OnControlChanged
  Group,     // group box (frame with a caption)
  Slider,    // track bar: state is the position in [min, max]
  Colour,    // colour button: text is the colour as a decimal 0x00BBGGRR value
  Custom,    // drawn by a bespoke widget (previews); the renderer leaves room for it
};

struct ControlSpec {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  std::string label;   // text on or beside the control ("&Width:"; '&' marks the mnemonic)
  int x = 0, y = 0, w = 0, h = 0;   // dialog units; all 0 lets the renderer use a form layout
  bool firstInGroup = false;        // radio buttons: starts a new group
  bool newColumn = false;           // a group box of a form layout: starts a column of its own
  bool okOnDoubleClick = false;     // radio buttons: a double click picks it and closes as OK
  double min = 0, max = 0;          // sliders; edits with min < max show the range as a hint
  std::vector<std::string> items;   // initial entries of a combo or list
  bool editable = false;            // combos: the user may also type a text that is no entry
};

// A control placed by the renderer's form layout (no position), with its label and, for combos
// and lists, its entries.
inline ControlSpec Control(int id, ControlKind kind, std::string label, std::vector<std::string> items = {}) {
  ControlSpec c;
  c.id = id;
  c.kind = kind;
  c.label = std::move(label);
  c.items = std::move(items);
  return c;
}

struct DialogTemplate {
  int id = 0;               // template id; also the help context unless the dialog says otherwise
  std::string caption;
  int width = 0, height = 0;  // dialog units; 0 for a form layout
  std::vector<ControlSpec> controls;

  const ControlSpec* Find(int controlId) const;
  // Matches the label without '&' and ignoring case and a trailing ':'.
  const ControlSpec* FindByLabel(std::string_view label) const;
};

// How a template without positions is read, by the renderer and the help pages alike.
// A field is a control with a value beside its label: an edit, a combo, a slider, a colour or a
// plain list (a list whose label holds tab-separated column titles shows its own titles).
bool IsLabelledField(const ControlSpec& c);
// A static text is the caption of the field after it when that field has no label of its own (or
// the same one), the unit of the field before it when it is a short lower-case word ("pixels",
// "degrees"), and otherwise a text of its own (a heading such as "Altitude", an explanation).
enum class StaticRole { Caption, Unit, Text };
StaticRole RoleOfStatic(const DialogTemplate& t, size_t index);

// The live values of a dialog's controls while it runs.
class DialogState {
 public:
  explicit DialogState(const DialogTemplate& tmpl);

  const DialogTemplate& Template() const { return tmpl_; }

  std::string Text(int id) const;
  void SetText(int id, std::string text);
  int State(int id) const;  // check 0/1, radio 0/1, combo/list index, slider position
  void SetState(int id, int state);
  const std::vector<std::string>& Items(int id) const;
  void SetItems(int id, std::vector<std::string> items);
  bool Enabled(int id) const;
  void Enable(int id, bool enabled);
  bool Visible(int id) const;
  void Show(int id, bool visible);
  // A slider's range: the template's until the dialog sets another.
  void SetRange(int id, int lo, int hi);
  void Range(int id, int& lo, int& hi) const;

  // Radio groups: the index of the checked button counted from firstId, or -1. A group is the
  // run of radio buttons in template order from firstId up to the next firstInGroup; the index
  // is the place in that run (the ids need not be consecutive nor in order).
  int RadioIndex(int firstId) const;
  void SetRadioIndex(int firstId, int index);
  std::vector<int> RadioGroup(int firstId) const;

 private:
  struct Value {
    std::string text;
    int state = 0;
    std::vector<std::string> items;
    bool enabled = true;
    bool visible = true;
    int lo = 0, hi = 0;  // a slider's range
  };
  Value& At(int id);
  const Value* Get(int id) const;
  DialogTemplate tmpl_;
  std::map<int, Value> values_;
};

// Binds fields to controls in both directions. Loading (saving == false) writes the fields into
// the state; saving reads and validates them. The first failed conversion or range check stops
// the exchange: Failed() is then true and Message() holds the text to show the user, and the
// fields not yet read keep their values.
class DataExchange {
 public:
  DataExchange(DialogState& state, bool saving) : state_(state), saving_(saving) {}
  bool Saving() const { return saving_; }
  bool Failed() const { return failed_; }
  const std::string& Message() const { return message_; }
  int FailedControl() const { return failedControl_; }
  DialogState& State() { return state_; }

  void Text(int id, int& value);
  void Text(int id, unsigned& value);
  void Text(int id, long long& value);
  void Text(int id, double& value);
  void Text(int id, float& value);
  void Text(int id, std::string& value);
  void Check(int id, int& value);
  void Check(int id, bool& value);
  void Radio(int firstId, int& index);
  void ComboIndex(int id, int& index);
  void ComboText(int id, std::string& text);
  void SliderPos(int id, int& pos);
  void Colour(int id, unsigned& bgr);

  // Range checks in the manner of the desktop library: only when saving; a failure shows
  // "Please enter an integer between LO and HI." or "Please enter a number between LO and HI."
  void MinMax(int id, int value, int lo, int hi);
  void MinMax(int id, unsigned value, unsigned lo, unsigned hi);
  void MinMax(int id, double value, double lo, double hi);
  void MinMax(int id, float value, float lo, float hi);
  void MaxChars(int id, const std::string& value, size_t n);

  void Fail(int id, std::string message);

 private:
  DialogState& state_;
  bool saving_;
  bool failed_ = false;
  int failedControl_ = 0;
  std::string message_;
};

class Dialog {
 public:
  virtual ~Dialog() = default;

  // The controls. Called once per DoModal.
  virtual DialogTemplate Template() const = 0;
  // Binds fields to controls. Called to fill the controls before the dialog shows, and to read
  // them back on OK.
  virtual void DoDataExchange(DataExchange& dx) {}
  // After the controls are filled: fill combos, enable or disable groups.
  virtual void OnInitDialog(DialogState& state) {}
  // A button was pressed or a check, radio, combo or edit changed.
  virtual void OnControlChanged(int id, DialogState& state) {}
  // OK pressed: reads the fields back through DoDataExchange. Returning false keeps the dialog
  // open (the host shows `message` when it is not empty).
  virtual bool OnOK(DialogState& state, std::string& message);
  // The Preview button (kPreviewButtonId), or the dialog itself from OnControlChanged for a live
  // preview: reads the fields back as OK does and, when they read, calls OnPreview. False, with
  // the refusal's text in `message`, when a field is refused; nothing is previewed then.
  bool Preview(DialogState& state, std::string& message);
  // Shows the values just read on the document while the dialog stays open. Dialogs that do
  // this go through the preview road (SurfacePreview, core/surface_command.h), which takes the
  // preview back on Cancel.
  virtual void OnPreview(DialogState& state) {}
  // Help context of the dialog (its template id unless it says otherwise).
  virtual int HelpId() const { return Template().id; }

  // Custom controls. Their picture on a canvas of the control's size (y down from the top),
  // drawn on every paint and after every change of the dialog's state.
  virtual void DrawControl(int id, Canvas& canvas, const DialogState& state) const {}
  // The mouse moved to pixel (x, y) of a Custom control of width x height pixels; x and y are -1
  // when it left the control.
  virtual void OnControlMouse(int id, int x, int y, int width, int height, DialogState& state) {}
  // A mouse button went down (down true) or up over a Custom control at pixel (x, y): button 1
  // the left one, 2 the right one. The keys held are the host's (IsShiftDown, IsCtrlDown).
  virtual void OnControlButton(int id, int button, bool down, int x, int y, int width, int height,
                               DialogState& state) {}
  // A key pressed in a control (virtual-key codes: 45 Insert, 46 Delete); true when the dialog
  // took it.
  virtual bool OnControlKey(int id, int key, DialogState& state) { return false; }

  // Runs the dialog through the current host; IDOK or IDCANCEL.
  int DoModal();
};

// The modeless windows that exist now, each a dialog description with its live state, by
// template id: what scripts type into and press in a window that is not run modally. A window
// registers itself for its life (one per template id; the last registration stands).
class ModelessDialogs {
 public:
  static void Register(Dialog& dialog, DialogState& state);
  // Removes the registration when it still names this dialog.
  static void Unregister(const Dialog& dialog);
  // False when no window of the template exists.
  static bool Find(int templateId, Dialog*& dialog, DialogState*& state);
};

// A template without controls: its id, caption and size (0 for a form layout).
DialogTemplate DialogFrame(int id, std::string caption, int width = 0, int height = 0);

// The OK, Cancel and Help buttons of a dialog, added to a template in this one place.
void AddStandardButtons(DialogTemplate& tmpl);

// A dialog's fields, declared once: each row names the control's id, its label and the value it
// binds (statics, buttons and groups bind nothing). Run over a template, the rows add their
// controls in order; run over a data exchange, they exchange their values in the same order.
class FieldList {
 public:
  explicit FieldList(DialogTemplate& tmpl) : tmpl_(&tmpl) {}
  explicit FieldList(DataExchange& dx) : dx_(&dx) {}

  // A static text; the bound form exchanges the text as well (labels the caller sets).
  FieldList& Static(int id, std::string text);
  FieldList& BoundStatic(int id, std::string& text);
  // A one-line entry for an int, unsigned, long long, double, float or text value.
  template <typename T>
  FieldList& Edit(int id, std::string label, T& value) {
    Add(id, ControlKind::Edit, std::move(label));
    if (dx_) dx_->Text(id, value);
    return *this;
  }
  // The same, refusing on OK a number outside lo..hi with the desktop's range message.
  template <typename T>
  FieldList& Edit(int id, std::string label, T& value, T lo, T hi) {
    Edit(id, std::move(label), value);
    if (dx_ && !dx_->Failed()) dx_->MinMax(id, value, lo, hi);
    return *this;
  }
  FieldList& Check(int id, std::string label, int& value);
  FieldList& Check(int id, std::string label, bool& value);
  // A drop-down list exchanging the selected index.
  FieldList& Combo(int id, std::string label, std::vector<std::string> items, int& index);
  // An editable drop-down list exchanging its text: an entry picked or a text typed.
  FieldList& EditCombo(int id, std::string label, std::vector<std::string> items, std::string& text);
  // A colour swatch exchanging 0x00BBGGRR.
  FieldList& Colour(int id, std::string label, unsigned& bgr);
  // A drawn control (ControlKind::Custom) whose state is a text, of w x h dialog units (0: the
  // renderer's choice).
  FieldList& Custom(int id, std::string label, std::string& text, int w = 0, int h = 0);
  FieldList& Button(int id, std::string label);
  FieldList& Group(int id, std::string label);
  // A group box that starts a new column of the form, beside the groups before it.
  FieldList& ColumnGroup(int id, std::string label);
  // A track bar over lo..hi exchanging its position; `upright` stands it taller than wide.
  FieldList& Slider(int id, std::string label, int lo, int hi, int& pos, bool upright = false);
  // A picture the dialog draws (Dialog::DrawControl), w x h dialog units (0: the renderer's size).
  FieldList& Custom(int id, std::string label, int w = 0, int h = 0);
  // A group of radio buttons (id and label each) exchanging the index of the checked one; with
  // okOnDoubleClick a double click on a button picks it and closes the dialog as OK would.
  FieldList& Radio(const std::vector<std::pair<int, std::string>>& buttons, int& index, bool okOnDoubleClick = false);

 private:
  void Add(int id, ControlKind kind, std::string label, std::vector<std::string> items = {});

  DialogTemplate* tmpl_ = nullptr;
  DataExchange* dx_ = nullptr;
};

// A dialog whose controls are its field rows: the template is the frame (id, caption, size),
// the rows of Fields and, unless the dialog is a wizard page, the standard buttons; the data
// exchange runs the same rows.
class FieldDialog : public Dialog {
 public:
  DialogTemplate Template() const override;
  void DoDataExchange(DataExchange& dx) override;

 protected:
  // The template without controls: its id, caption and size.
  virtual DialogTemplate Frame() const = 0;
  // The rows, in the order of the controls. Called with a template (the values are only read)
  // and with a data exchange.
  virtual void Fields(FieldList& fields) = 0;
  // False for wizard pages and other dialogs whose buttons the host provides.
  virtual bool HasStandardButtons() const { return true; }
  // True adds the "&Preview" button (kPreviewButtonId) after the standard buttons.
  virtual bool HasPreviewButton() const { return false; }
};

// A property sheet or wizard: pages shown one at a time (wizard) or as tabs. In a wizard the
// pages offer Back and Next, the last one Finish; DoModal answers IDOK for Finish (or OK) and
// IDCANCEL otherwise. Every page's data exchange runs when the sheet ends with IDOK; pages not
// owned.
class PropertySheet {
 public:
  PropertySheet(std::string caption, bool wizard) : caption_(std::move(caption)), wizard_(wizard) {}
  void AddPage(Dialog* page) { pages_.push_back(page); }
  const std::vector<Dialog*>& Pages() const { return pages_; }
  const std::string& Caption() const { return caption_; }
  bool IsWizard() const { return wizard_; }
  // The tab shown first; after DoModal the tab that was active when the sheet closed.
  int ActivePage() const { return activePage_; }
  void SetActivePage(int page) { activePage_ = page; }
  int DoModal();

 private:
  std::string caption_;
  bool wizard_;
  int activePage_ = 0;
  std::vector<Dialog*> pages_;
};

}  // namespace platform
