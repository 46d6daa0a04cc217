/*
 * Describes dialogs as data and carries values between a program's variables and the controls. A
 * FieldDialog lists its rows once, in Fields: run over a template the rows add controls, run over
 * a DataExchange they load or save the bound variables. DialogState, built from the template,
 * holds what each control currently shows, and DataExchange converts between that and typed values
 * in either direction. The first refused input stops the rest of an exchange, and OnOK hands its
 * message back. Modeless dialogs are found again through a table keyed by template id.
 */
#include "platform/dialog.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/c_locale.h"
#include "platform/host.h"

namespace platform {
namespace {

// "&Width:" -> "width": no mnemonic marks, no trailing colon or blanks, lower case.
std::string NormalisedLabel(std::string_view label) {
  // A doubled '&' stands for a real one and a single '&' is dropped. Blanks are trimmed on both
  // sides of the colon, so "R&&D : " becomes "r&d"; just one colon is removed.
  std::string out;
  out.reserve(label.size());
  for (size_t i = 0; i < label.size(); ++i) {
    char c = label[i];
    if (c == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  if (!out.empty() && out.back() == ':') out.pop_back();
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  size_t start = out.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : out.substr(start);
}

// Items returns a reference, so the empty list for an unknown id has to outlive the call.
const std::vector<std::string>& NoItems() {
  static const std::vector<std::string> empty;
  return empty;
}

// The desktop library's texts for refused input.
constexpr const char* kNotInteger = "Please enter an integer.";
constexpr const char* kNotPositiveInteger = "Please enter a positive integer.";
constexpr const char* kNotNumber = "Please enter a number.";

}  // namespace

// ---- DialogTemplate ---------------------------------------------------------------------------

const ControlSpec* DialogTemplate::Find(int controlId) const {
  // The first control with the id wins. The pointer goes into the controls vector, so adding a
  // control may invalidate it.
  for (const auto& c : controls)
    if (c.id == controlId) return &c;
  return nullptr;
}

const ControlSpec* DialogTemplate::FindByLabel(std::string_view label) const {
  std::string wanted = NormalisedLabel(label);
  // Without this test an empty label would match the first control that has no label.
  if (wanted.empty()) return nullptr;
  for (const auto& c : controls)
    if (NormalisedLabel(c.label) == wanted) return &c;
  return nullptr;
}

// Tells which controls can take a neighbouring static as caption or unit. A list box whose label
// holds a tab does not count.
bool IsLabelledField(const ControlSpec& c) {
  switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::Combo:
    case ControlKind::Slider:
    case ControlKind::Colour:
      return true;
    case ControlKind::ListBox:
      return c.label.find('\t') == std::string::npos;
    default:
      return false;
  }
}

// Guesses a static's part from its neighbours; index must be a valid position. Caption is tested
// before unit, so "mm" between two edits becomes the caption of the second if that one has no
// label, and the unit of the first if the second has a different label.
StaticRole RoleOfStatic(const DialogTemplate& t, size_t index) {
  const auto& cs = t.controls;
  const ControlSpec& c = cs[index];
  if (index + 1 < cs.size() && IsLabelledField(cs[index + 1]) && !c.label.empty() &&
      (cs[index + 1].label.empty() || NormalisedLabel(cs[index + 1].label) == NormalisedLabel(c.label)))
    return StaticRole::Caption;
  // A unit is a short text on one line that does not begin with a capital and does not end in a
  // colon, such as "mm" or "%".
  const bool word = !c.label.empty() && c.label.size() <= 20 && c.label.back() != ':' &&
                    !std::isupper(static_cast<unsigned char>(c.label[0])) && c.label.find('\n') == std::string::npos;
  if (word && index > 0 && IsLabelledField(cs[index - 1])) return StaticRole::Unit;
  return StaticRole::Text;
}

// ---- DialogState ------------------------------------------------------------------------------

DialogState::DialogState(const DialogTemplate& tmpl) : tmpl_(tmpl) {
  for (const auto& c : tmpl_.controls) {
    // Controls that share an id share one Value, and the later control's settings overwrite the
    // earlier one's.
    Value& v = values_[c.id];
    v.items = c.items;
    switch (c.kind) {
      case ControlKind::Static:
      case ControlKind::Group:
      case ControlKind::Button:
        v.text = c.label;
        break;
      case ControlKind::Combo:
      case ControlKind::ListBox:
        // -1 means nothing is selected; the default state would not say so, since 0 is the first
        // item.
        v.state = -1;
        break;
      case ControlKind::Slider:
        // A slider starts at its lower limit, because 0 may lie outside its range.
        v.state = static_cast<int>(c.min);
        v.lo = static_cast<int>(c.min);
        v.hi = static_cast<int>(c.max);
        break;
      default:
        break;
    }
  }
}

// Adds a default entry when the id is new, so the setters also work for ids the template lacks.
// The getters use Get, which adds nothing.
DialogState::Value& DialogState::At(int id) { return values_[id]; }

const DialogState::Value* DialogState::Get(int id) const {
  auto it = values_.find(id);
  return it == values_.end() ? nullptr : &it->second;
}

std::string DialogState::Text(int id) const {
  const Value* v = Get(id);
  return v ? v->text : std::string();
}

void DialogState::SetText(int id, std::string text) { At(id).text = std::move(text); }

int DialogState::State(int id) const {
  const Value* v = Get(id);
  return v ? v->state : 0;
}

void DialogState::SetState(int id, int state) { At(id).state = state; }

const std::vector<std::string>& DialogState::Items(int id) const {
  const Value* v = Get(id);
  return v ? v->items : NoItems();
}

void DialogState::SetItems(int id, std::vector<std::string> items) { At(id).items = std::move(items); }

bool DialogState::Enabled(int id) const {
  const Value* v = Get(id);
  // An unknown id counts as enabled, and likewise as visible in Visible.
  return v ? v->enabled : true;
}

void DialogState::Enable(int id, bool enabled) { At(id).enabled = enabled; }

bool DialogState::Visible(int id) const {
  const Value* v = Get(id);
  return v ? v->visible : true;
}

void DialogState::Show(int id, bool visible) { At(id).visible = visible; }

// Stores the limits only; a position already outside them is not moved.
void DialogState::SetRange(int id, int lo, int hi) {
  Value& v = At(id);
  v.lo = lo;
  v.hi = hi;
}

void DialogState::Range(int id, int& lo, int& hi) const {
  const Value* v = Get(id);
  lo = v ? v->lo : 0;
  hi = v ? v->hi : 0;
}

// Collects the run of radio buttons that begins at firstId, in template order. It ends at another
// kind of control or at the next button marked firstInGroup, so a group's buttons must stand
// together. An unknown firstId, or one that is no radio button, gives an empty list.
std::vector<int> DialogState::RadioGroup(int firstId) const {
  std::vector<int> ids;
  const auto& cs = tmpl_.controls;
  size_t i = 0;
  while (i < cs.size() && cs[i].id != firstId) ++i;
  for (; i < cs.size(); ++i) {
    if (cs[i].kind != ControlKind::Radio) break;
    // The starting button carries the mark itself, so the mark ends the run only once something
    // has been collected.
    if (!ids.empty() && cs[i].firstInGroup) break;
    ids.push_back(cs[i].id);
  }
  return ids;
}

int DialogState::RadioIndex(int firstId) const {
  std::vector<int> group = RadioGroup(firstId);
  for (size_t i = 0; i < group.size(); ++i)
    if (State(group[i]) != 0) return static_cast<int>(i);
  return -1;
}

// An index outside the group, such as -1, clears all its buttons, and RadioIndex then returns -1.
void DialogState::SetRadioIndex(int firstId, int index) {
  std::vector<int> group = RadioGroup(firstId);
  for (size_t i = 0; i < group.size(); ++i) SetState(group[i], static_cast<int>(i) == index ? 1 : 0);
}

// ---- DataExchange -----------------------------------------------------------------------------

void DataExchange::Fail(int id, std::string message) {
  // The first failure is kept, so the message and the control belong to the same, earliest field.
  if (failed_) return;
  failed_ = true;
  failedControl_ = id;
  message_ = std::move(message);
}

// Loading writes the variable as text and saving parses it back. Parsing goes into a local first,
// so refused input leaves the variable as it was; the other numeric overloads do the same.
void DataExchange::Text(int id, int& value) {
  if (failed_) return;
  if (!saving_) {
    state_.SetText(id, FormatC("%d", value));
    return;
  }
  int v = 0;
  if (!ParseIntC(state_.Text(id), v)) return Fail(id, kNotInteger);
  value = v;
}

void DataExchange::Text(int id, unsigned& value) {
  if (failed_) return;
  if (!saving_) {
    state_.SetText(id, FormatC("%u", value));
    return;
  }
  long long v = 0;
  // Parsed in 64 bits so that the range can be tested before narrowing: 4294967295 passes where
  // unsigned has 32 bits, while 4294967296 and -1 are refused.
  if (!ParseInt64C(state_.Text(id), v) || v < 0 || v > static_cast<long long>(UINT_MAX))
    return Fail(id, kNotPositiveInteger);
  value = static_cast<unsigned>(v);
}

void DataExchange::Text(int id, long long& value) {
  if (failed_) return;
  if (!saving_) {
    state_.SetText(id, FormatC("%lld", value));
    return;
  }
  long long v = 0;
  if (!ParseInt64C(state_.Text(id), v)) return Fail(id, kNotInteger);
  value = v;
}

void DataExchange::Text(int id, double& value) {
  if (failed_) return;
  if (!saving_) {
    // DBL_DIG is 15 significant digits, so 0.1 is shown as 0.1 and not as 0.10000000000000001.
    state_.SetText(id, FormatC("%.*g", DBL_DIG, value));
    return;
  }
  double v = 0;
  if (!ParseDoubleC(state_.Text(id), v)) return Fail(id, kNotNumber);
  value = v;
}

void DataExchange::Text(int id, float& value) {
  if (failed_) return;
  if (!saving_) {
    // Six digits hide the tail that widening to double brings out: 0.1f would otherwise show as
    // 0.100000001490116.
    state_.SetText(id, FormatC("%.*g", FLT_DIG, static_cast<double>(value)));
    return;
  }
  double v = 0;
  // The size is tested before the cast, since converting a double beyond float's range is
  // undefined.
  if (!ParseDoubleC(state_.Text(id), v) || std::fabs(v) > FLT_MAX) return Fail(id, kNotNumber);
  value = static_cast<float>(v);
}

void DataExchange::Text(int id, std::string& value) {
  if (failed_) return;
  if (!saving_) {
    // A text that is already shown is not set again.
    if (state_.Text(id) != value) state_.SetText(id, value);
    return;
  }
  value = state_.Text(id);
}

// Carries the raw state, so a third state survives the round trip; the bool overload folds every
// nonzero state into true.
void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  if (!saving_)
    state_.SetState(id, value);
  else
    value = state_.State(id);
}

void DataExchange::Check(int id, bool& value) {
  if (failed_) return;
  if (!saving_)
    state_.SetState(id, value ? 1 : 0);
  else
    value = state_.State(id) != 0;  // checked or indeterminate
}

void DataExchange::Radio(int firstId, int& index) {
  if (failed_) return;
  if (!saving_)
    state_.SetRadioIndex(firstId, index);
  else
    index = state_.RadioIndex(firstId);
}

void DataExchange::ComboIndex(int id, int& index) {
  if (failed_) return;
  if (!saving_) {
    int count = static_cast<int>(state_.Items(id).size());
    // With three items an index of 3 or -1 loads as no selection with empty text, so saving it
    // untouched gives -1.
    int selected = (index >= 0 && index < count) ? index : -1;
    state_.SetState(id, selected);
    state_.SetText(id, selected >= 0 ? state_.Items(id)[static_cast<size_t>(selected)] : std::string());
    return;
  }
  index = state_.State(id);
}

// For a combo that also takes typed text. A text that is among the items selects the first equal
// one; otherwise nothing is selected and the text stands alone.
void DataExchange::ComboText(int id, std::string& text) {
  if (failed_) return;
  const auto& items = state_.Items(id);
  if (!saving_) {
    int selected = -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == text) {
        selected = static_cast<int>(i);
        break;
      }
    state_.SetState(id, selected);
    state_.SetText(id, text);
    return;
  }
  int index = state_.State(id);
  // A valid selection wins over the text, so typed input counts only while the state is -1 or
  // otherwise outside the items.
  text = (index >= 0 && index < static_cast<int>(items.size())) ? items[static_cast<size_t>(index)] : state_.Text(id);
}

void DataExchange::SliderPos(int id, int& pos) {
  if (failed_) return;
  if (!saving_)
    state_.SetState(id, pos);
  else
    pos = state_.State(id);
}

void DataExchange::Colour(int id, unsigned& bgr) {
  if (failed_) return;
  if (!saving_) {
    // The colour travels as a decimal number without its top byte: 0xFF0000 becomes "16711680".
    // Saving refuses anything above 0xFFFFFF.
    state_.SetText(id, FormatC("%u", bgr & 0x00FFFFFFu));
    return;
  }
  long long v = 0;
  if (!ParseInt64C(state_.Text(id), v) || v < 0 || v > 0xFFFFFF) return Fail(id, kNotPositiveInteger);
  bgr = static_cast<unsigned>(v);
}

// Checks a value just read, so it belongs after the Text call for the same field. Loading checks
// nothing, and after a failure the stale variable is not tested. Both limits are allowed values.
void DataExchange::MinMax(int id, int value, int lo, int hi) {
  if (failed_ || !saving_) return;
  if (value < lo || value > hi) Fail(id, FormatC("Please enter an integer between %d and %d.", lo, hi));
}

void DataExchange::MinMax(int id, unsigned value, unsigned lo, unsigned hi) {
  if (failed_ || !saving_) return;
  if (value < lo || value > hi) Fail(id, FormatC("Please enter an integer between %u and %u.", lo, hi));
}

void DataExchange::MinMax(int id, double value, double lo, double hi) {
  if (failed_ || !saving_) return;
  // Written as a negated "inside" test so that NaN, for which each comparison is false, is
  // refused.
  if (!(value >= lo && value <= hi))
    Fail(id, FormatC("Please enter a number between %.*g and %.*g.", DBL_DIG, lo, DBL_DIG, hi));
}

void DataExchange::MinMax(int id, float value, float lo, float hi) {
  if (failed_ || !saving_) return;
  if (!(value >= lo && value <= hi))
    Fail(id, FormatC("Please enter a number between %.*g and %.*g.", FLT_DIG, static_cast<double>(lo), FLT_DIG,
                     static_cast<double>(hi)));
}

void DataExchange::MaxChars(int id, const std::string& value, size_t n) {
  if (failed_ || !saving_) return;
  // The length is counted in bytes, and exactly n is still accepted.
  if (value.size() > n) Fail(id, FormatC("Please enter no more than %zu characters.", n));
}

// ---- Dialog -----------------------------------------------------------------------------------

bool Dialog::OnOK(DialogState& state, std::string& message) {
  DataExchange dx(state, true);
  DoDataExchange(dx);
  if (!dx.Failed()) return true;
  message = dx.Message();
  return false;
}

bool Dialog::Preview(DialogState& state, std::string& message) {
  // The plain read-back of OK, not a dialog's own OnOK, which may end more than the reading.
  if (!Dialog::OnOK(state, message)) return false;
  // Reached only when the whole read-back succeeded, so the variables hold what the controls show.
  // Nothing here puts the old values back afterwards.
  OnPreview(state);
  return true;
}

int Dialog::DoModal() { return GetHost().RunDialog(*this); }

namespace {

// Both pointers are borrowed: a dialog must be unregistered before it or its state is destroyed,
// or Find would hand out dangling pointers.
struct ModelessEntry {
  Dialog* dialog;
  DialogState* state;
};

std::map<int, ModelessEntry>& ModelessTable() {
  static std::map<int, ModelessEntry> table;
  return table;
}

}  // namespace

void ModelessDialogs::Register(Dialog& dialog, DialogState& state) {
  // A second dialog with the same template id replaces the first in the table.
  ModelessTable()[state.Template().id] = ModelessEntry{&dialog, &state};
}

void ModelessDialogs::Unregister(const Dialog& dialog) {
  auto& table = ModelessTable();
  for (auto it = table.begin(); it != table.end();) {
    // Matched by address and not by id, so a dialog whose entry was replaced does not remove its
    // successor. erase returns the next iterator, hence no increment in that branch.
    if (it->second.dialog == &dialog) it = table.erase(it);
    else ++it;
  }
}

bool ModelessDialogs::Find(int templateId, Dialog*& dialog, DialogState*& state) {
  auto it = ModelessTable().find(templateId);
  // The caller's pointers are left untouched when nothing is found.
  if (it == ModelessTable().end()) return false;
  dialog = it->second.dialog;
  state = it->second.state;
  return true;
}

DialogTemplate DialogFrame(int id, std::string caption, int width, int height) {
  DialogTemplate t;
  t.id = id;
  t.caption = std::move(caption);
  t.width = width;
  t.height = height;
  return t;
}

void AddStandardButtons(DialogTemplate& t) {
  t.controls.push_back(Control(IDOK, ControlKind::Button, "OK"));
  t.controls.push_back(Control(IDCANCEL, ControlKind::Button, "Cancel"));
  t.controls.push_back(Control(kHelpButtonId, ControlKind::Button, "&Help"));
}

// Adds a control only when the list runs over a template; over an exchange it does nothing, and
// the row's dx_ call does the work instead.
void FieldList::Add(int id, ControlKind kind, std::string label, std::vector<std::string> items) {
  if (tmpl_) tmpl_->controls.push_back(Control(id, kind, std::move(label), std::move(items)));
}

FieldList& FieldList::Static(int id, std::string text) {
  Add(id, ControlKind::Static, std::move(text));
  return *this;
}

// The text serves as the label in the template and is exchanged as well, so loading refreshes what
// is shown.
FieldList& FieldList::BoundStatic(int id, std::string& text) {
  Add(id, ControlKind::Static, text);
  if (dx_) dx_->Text(id, text);
  return *this;
}

FieldList& FieldList::Radio(const std::vector<std::pair<int, std::string>>& buttons, int& index,
                            bool okOnDoubleClick) {
  // front() below needs at least one button.
  if (buttons.empty()) return *this;
  if (tmpl_)
    for (size_t k = 0; k < buttons.size(); ++k) {
      ControlSpec c = Control(buttons[k].first, ControlKind::Radio, buttons[k].second);
      // Marks where the group begins, so that RadioGroup, starting from the first id, does not run
      // on into a following group.
      c.firstInGroup = k == 0;
      c.okOnDoubleClick = okOnDoubleClick;
      tmpl_->controls.push_back(std::move(c));
    }
  if (dx_) dx_->Radio(buttons.front().first, index);
  return *this;
}

FieldList& FieldList::Check(int id, std::string label, int& value) {
  Add(id, ControlKind::Check, std::move(label));
  if (dx_) dx_->Check(id, value);
  return *this;
}

FieldList& FieldList::Check(int id, std::string label, bool& value) {
  Add(id, ControlKind::Check, std::move(label));
  if (dx_) dx_->Check(id, value);
  return *this;
}

FieldList& FieldList::Combo(int id, std::string label, std::vector<std::string> items, int& index) {
  Add(id, ControlKind::Combo, std::move(label), std::move(items));
  if (dx_) dx_->ComboIndex(id, index);
  return *this;
}

FieldList& FieldList::EditCombo(int id, std::string label, std::vector<std::string> items, std::string& text) {
  Add(id, ControlKind::Combo, std::move(label), std::move(items));
  // back() is the control that Add has just appended, so nothing may be added between the two
  // lines.
  if (tmpl_) tmpl_->controls.back().editable = true;
  if (dx_) dx_->ComboText(id, text);
  return *this;
}

FieldList& FieldList::Colour(int id, std::string label, unsigned& bgr) {
  Add(id, ControlKind::Colour, std::move(label));
  if (dx_) dx_->Colour(id, bgr);
  return *this;
}

FieldList& FieldList::Custom(int id, std::string label, std::string& text, int w, int h) {
  if (tmpl_) {
    ControlSpec c = Control(id, ControlKind::Custom, std::move(label));
    c.w = w;
    c.h = h;
    tmpl_->controls.push_back(std::move(c));
  }
  if (dx_) dx_->Text(id, text);
  return *this;
}

FieldList& FieldList::Button(int id, std::string label) {
  Add(id, ControlKind::Button, std::move(label));
  return *this;
}

FieldList& FieldList::Group(int id, std::string label) {
  Add(id, ControlKind::Group, std::move(label));
  return *this;
}

FieldList& FieldList::ColumnGroup(int id, std::string label) {
  if (tmpl_) {
    ControlSpec c = Control(id, ControlKind::Group, std::move(label));
    c.newColumn = true;
    tmpl_->controls.push_back(std::move(c));
  }
  return *this;
}

// The limits go into the template, from which DialogState takes its range and starting position.
// The position itself is exchanged without being clamped. An upright slider gets a fixed size,
// taller than wide.
FieldList& FieldList::Slider(int id, std::string label, int lo, int hi, int& pos, bool upright) {
  if (tmpl_) {
    ControlSpec c = Control(id, ControlKind::Slider, std::move(label));
    c.min = lo;
    c.max = hi;
    if (upright) {
      c.w = 12;
      c.h = 60;
    }
    tmpl_->controls.push_back(std::move(c));
  }
  if (dx_) dx_->SliderPos(id, pos);
  return *this;
}

FieldList& FieldList::Custom(int id, std::string label, int w, int h) {
  if (tmpl_) {
    ControlSpec c = Control(id, ControlKind::Custom, std::move(label));
    c.w = w;
    c.h = h;
    tmpl_->controls.push_back(std::move(c));
  }
  return *this;
}

// Builds a new template on each call: the frame, then the rows in the order of Fields, then the
// standard buttons, and Preview last.
DialogTemplate FieldDialog::Template() const {
  DialogTemplate t = Frame();
  FieldList rows(t);
  // Over a template the rows only read the fields.
  const_cast<FieldDialog*>(this)->Fields(rows);
  if (HasStandardButtons()) AddStandardButtons(t);
  if (HasPreviewButton()) t.controls.push_back(Control(kPreviewButtonId, ControlKind::Button, "&Preview"));
  return t;
}

// Uses the same Fields as Template, so the exchanged ids match the controls. The order of the rows
// also decides which bad input is reported first.
void FieldDialog::DoDataExchange(DataExchange& dx) {
  FieldList rows(dx);
  Fields(rows);
}

}  // namespace platform
