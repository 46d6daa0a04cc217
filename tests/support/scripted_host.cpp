/*
 * Plays the user for code under test: message boxes, choosers, popup menus, dialogs and the event
 * pump take their answers from queues filled beforehand, and what was shown is recorded for the
 * test to inspect. RunDialog hands each queued answer to Apply, which finds the controls through
 * Resolve, changes the DialogState and calls the dialog's handlers as input would. Answers are
 * used in the order they were queued, so a script must follow the order in which the code asks. A
 * script that does not fit the dialog or menu shown adds to errors_ instead of stopping the run.
 */
#include "support/scripted_host.h"

#include <algorithm>
#include <cctype>

#include "platform/c_locale.h"

namespace platform {

// ---- the progress window ----------------------------------------------------------------------

class ScriptedHost::Window final : public ProgressWindow {
 public:
  Window(ScriptedHost* host, std::function<void()> onCancel) : host_(host), onCancel_(std::move(onCancel)) {}
  // Without a host there is nothing left to record. The live pointer is cleared only when it still
  // names this window, since a newer window may have taken its place.
  ~Window() override {
    if (!host_) return;
    host_->progress_.destroyed++;
    if (host_->liveWindow_ == this) host_->liveWindow_ = nullptr;
  }

  void SetText(const std::string& text) override {
    // The window keeps its own copy, which works even after Detach; the host's list holds the
    // history of all texts.
    text_ = text;
    if (host_) host_->progress_.texts.push_back(text);
  }
  void SetPos(int position) override {
    pos_ = position;
    if (!host_) return;
    host_->progress_.positions.push_back(position);
    // The user's press on Cancel when the bar reaches the chosen position.
    if (host_->cancelAt_ > 0 && ++host_->positionsSinceArmed_ == host_->cancelAt_) {
      // Disarmed before the press, so the cancel fires once even if the callback moves the bar
      // again. With cancelAt_ at 3 and the count at 0, the third SetPos presses Cancel, after its
      // position has been recorded.
      host_->cancelAt_ = 0;
      PressCancel();
    }
  }
  void SetPercentText(const std::string& text) override {
    percent_ = text;
    if (host_) host_->progress_.percentTexts.push_back(text);
  }
  std::string PercentText() const override { return percent_; }
  WindowPlacement Placement() const override { return placement_; }
  void SetPlacement(const WindowPlacement& placement) override {
    placement_ = placement;
    if (host_) host_->progress_.placementsSet.push_back(placement);
  }

  void Detach() { host_ = nullptr; }
  void PressCancel() {
    // Calling an empty std::function throws, so a window made without a callback ignores the
    // press.
    if (onCancel_) onCancel_();
  }
  // Stands for the user dragging the window. Unlike SetPlacement it adds nothing to placementsSet,
  // which lists the program's own moves.
  void Move(const WindowPlacement& p) { placement_ = p; }
  const std::string& Text() const { return text_; }
  int Pos() const { return pos_; }

 private:
  ScriptedHost* host_;
  std::function<void()> onCancel_;
  std::string text_;
  int pos_ = 0;
  std::string percent_;
  WindowPlacement placement_ = kDefaultPlacement;
};

ScriptedHost::ScriptedHost() = default;

ScriptedHost::~ScriptedHost() {
  // The window belongs to the caller of CreateProgressWindow and can outlive the host; cutting the
  // link keeps its later calls and its destructor away from a dead object.
  if (liveWindow_) liveWindow_->Detach();
}

// ---- queues -----------------------------------------------------------------------------------

void ScriptedHost::QueueFile(std::string path, int filterIndex) {
  FileDialogResult r;
  r.ok = true;
  r.path = std::move(path);
  r.filterIndex = filterIndex;
  fileAnswers_.push_back(std::move(r));
}

void ScriptedHost::QueueEvent(PumpResult kind, std::function<void()> onDispatch) {
  events_.push_back(Event{kind, std::move(onDispatch)});
}

std::vector<std::string> ScriptedHost::MessageTexts() const {
  std::vector<std::string> out;
  for (const auto& m : messages_) out.push_back(m.text);
  return out;
}

// ---- message boxes and choosers ---------------------------------------------------------------

int ScriptedHost::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& caption) {
  int result = IDOK;
  // A box with just an OK button leaves the queue alone, so an unexpected notice does not shift
  // the answers. With IDNO queued, an OK box returns IDOK and the next Yes/No box still gets IDNO.
  if (buttons != MessageButtons::Ok) {
    if (!messageAnswers_.empty()) {
      result = messageAnswers_.front();
      messageAnswers_.pop_front();
    } else {
      // With nothing queued the host agrees: yes, retry or OK, depending on the buttons.
      switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: result = IDYES; break;
        case MessageButtons::RetryCancel: result = IDRETRY; break;
        default: result = IDOK; break;
      }
    }
  }
  messages_.push_back(MessageRecord{text, buttons, icon, caption, result});
  return result;
}

FileDialogResult ScriptedHost::ChooseFile(const FileDialogRequest& request) {
  fileRequests_.push_back(request);
  // An empty queue hands back a result without a path, keeping the filter the request came with.
  if (fileAnswers_.empty()) {
    FileDialogResult r;
    r.filterIndex = request.filterIndex;
    return r;
  }
  FileDialogResult r = fileAnswers_.front();
  fileAnswers_.pop_front();
  return r;
}

std::optional<std::string> ScriptedHost::ChooseFolder(const std::string& title, const std::string&) {
  folderTitles_.push_back(title);
  if (folderAnswers_.empty()) return std::nullopt;
  auto r = folderAnswers_.front();
  folderAnswers_.pop_front();
  return r;
}

std::optional<uint32_t> ScriptedHost::ChooseColour(uint32_t) {
  if (colourAnswers_.empty()) return std::nullopt;
  auto r = colourAnswers_.front();
  colourAnswers_.pop_front();
  return r;
}

unsigned ScriptedHost::TrackPopupMenu(unsigned menuId, int screenX, int screenY) {
  PopupRecord record{menuId, screenX, screenY, 0};
  if (!popupAnswers_.empty()) {
    // A choice is a positive command id or an entry's text, which popupResolver_ turns into an id.
    // An empty choice closes the menu without picking, and so is no error.
    const std::string choice = popupAnswers_.front();
    popupAnswers_.pop_front();
    int id = 0;
    if (ParseIntC(choice, id) && id > 0) record.chosen = static_cast<unsigned>(id);
    else if (!choice.empty() && popupResolver_) record.chosen = popupResolver_(menuId, choice);
    if (!choice.empty() && !record.chosen) errors_.push_back(FormatC("menu %u: no entry \"", menuId) + choice + "\"");
  }
  popups_.push_back(record);
  return record.chosen;
}

// ---- dialogs ----------------------------------------------------------------------------------

namespace {

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool TakesInput(ControlKind k) { return k != ControlKind::Static && k != ControlKind::Group; }

}  // namespace

bool ScriptedHost::Matches(const DialogAnswer& answer, const DialogTemplate& tmpl) const {
  // Dialog id 0 in an answer fits whichever dialog comes up.
  return answer.dialogId == 0 || answer.dialogId == tmpl.id;
}

// Finds the control a key means, trying in turn an id, a label in the template and a label set at
// run time. A key such as "12" is therefore read as an id first, and as a label only if no control
// has that id. Returns null when nothing fits.
const ControlSpec* ScriptedHost::Resolve(const std::string& key, const DialogState& state) {
  const DialogTemplate& tmpl = state.Template();
  const ControlSpec* found = nullptr;
  int id = 0;
  if (ParseIntC(key, id)) found = tmpl.Find(id);
  if (found) return found;  // by id: the control itself, statics included
  found = tmpl.FindByLabel(key);
  if (!found) {
    // Labels set at run time live in the statics' texts.
    DialogTemplate current;
    for (const auto& c : tmpl.controls)
      if (c.kind == ControlKind::Static) {
        ControlSpec s = c;
        s.label = state.Text(c.id);
        current.controls.push_back(s);
      }
    // The match points into the temporary template, so it is traded for the control of the same id
    // in tmpl before the temporary goes away.
    if (const ControlSpec* s = current.FindByLabel(key)) found = tmpl.Find(s->id);
  }
  if (found && !TakesInput(found->kind)) {
    // A label stands for the control after it, as its mnemonic would.
    const ControlSpec* next = nullptr;
    bool after = false;
    for (const auto& c : tmpl.controls) {
      if (&c == found) {
        after = true;
        continue;
      }
      if (after && TakesInput(c.kind)) {
        next = &c;
        break;
      }
    }
    // When no input control follows, the label itself is returned and Apply decides what to do
    // with it.
    if (next) found = next;
  }
  return found;
}

// Reads a value as an input action on a custom control: "key K", or move, press, release, click or
// right followed by x and y, each with an optional "shift" at the end. Returns false for anything
// else, without calling the dialog, so that Apply can store the value as text.
bool ScriptedHost::ApplyControlAction(const ControlSpec& c, const std::string& value, Dialog& dialog,
                                      DialogState& state) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, so no separate step is needed after the loop.
  for (char ch : value + " ") {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  if (words.empty()) return false;
  const std::string& verb = words[0];
  const bool shift = words.size() > 1 && words.back() == "shift";
  // Taken off before the words are counted, so the checks below see the same number with or
  // without it.
  if (shift) words.pop_back();
  if (verb == "key" && words.size() == 2) {
    // A single letter stands for its upper-case code and anything else must be a number: "key a"
    // sends 65, while "key 5" sends 5 and not the code of the digit.
    int key = 0;
    if (words[1].size() == 1 && std::isalpha(static_cast<unsigned char>(words[1][0])))
      key = std::toupper(static_cast<unsigned char>(words[1][0]));
    else if (!ParseIntC(words[1], key))
      return false;
    // The word "shift" holds the key for this one action; the earlier state comes back afterwards,
    // so a shift the test already holds stays down.
    const bool held = shift_;
    shift_ = shift_ || shift;
    dialog.OnControlKey(c.id, key, state);
    shift_ = held;
    return true;
  }
  int x = 0, y = 0;
  if (words.size() != 3 || !ParseIntC(words[1], x) || !ParseIntC(words[2], y)) return false;
  if (verb != "move" && verb != "press" && verb != "release" && verb != "click" && verb != "right") return false;
  const bool held = shift_;
  shift_ = shift_ || shift;
  // "click 4 7" sends button 1 down and up at 4, 7 with no move before it, while "right 4 7" sends
  // a move and then button 2 down and up.
  if (verb == "move" || verb == "right") dialog.OnControlMouse(c.id, x, y, c.w, c.h, state);
  if (verb == "press" || verb == "click") dialog.OnControlButton(c.id, 1, true, x, y, c.w, c.h, state);
  if (verb == "release" || verb == "click") dialog.OnControlButton(c.id, 1, false, x, y, c.w, c.h, state);
  if (verb == "right") {
    dialog.OnControlButton(c.id, 2, true, x, y, c.w, c.h, state);
    dialog.OnControlButton(c.id, 2, false, x, y, c.w, c.h, state);
  }
  shift_ = held;
  return true;
}

// Applies the values in order, so a later one sees what the handlers of an earlier one did. A
// value that cannot be applied is noted in errors_ and the rest still run.
void ScriptedHost::Apply(const DialogAnswer& answer, Dialog& dialog, DialogState& state, int* previews) {
  const std::string where = FormatC("dialog %d: ", state.Template().id);
  for (const auto& [key, value] : answer.values) {
    const ControlSpec* c = Resolve(key, state);
    if (!c) {
      errors_.push_back(where + (key == std::to_string(kPreviewButtonId) ? std::string("no Preview button")
                                                                         : "no control \"" + key + "\""));
      continue;
    }
    // Checked for each value in turn, because an earlier one may have enabled or shown this
    // control.
    if (!state.Enabled(c->id) || !state.Visible(c->id)) {
      errors_.push_back(where + "control \"" + key + "\" is disabled or hidden");
      continue;
    }
    // In the switch, break goes on to OnControlChanged if the value differs from what was there,
    // while continue skips that call because the value failed or was already dealt with. The
    // comparison must come before the new value is stored.
    bool changed = false;
    switch (c->kind) {
      case ControlKind::Custom:
        // An action has already reached the dialog through its mouse or key handlers, so no change
        // notice follows.
        if (ApplyControlAction(*c, value, dialog, state)) continue;
        [[fallthrough]];
      case ControlKind::Edit:
      case ControlKind::Static:  // only reachable by id
      case ControlKind::Colour:
        changed = state.Text(c->id) != value;
        state.SetText(c->id, value);
        break;
      case ControlKind::Check:
      case ControlKind::Slider: {
        int v = 0;
        if (!ParseIntC(value, v)) {
          errors_.push_back(where + "\"" + value + "\" is no state for \"" + key + "\"");
          continue;
        }
        changed = state.State(c->id) != v;
        state.SetState(c->id, v);
        break;
      }
      case ControlKind::Combo:
      case ControlKind::ListBox: {
        const auto& items = state.Items(c->id);
        int index = -1;
        if (c->editable) {
          // What is typed: the entry of that text when there is one, else the text itself.
          for (size_t i = 0; i < items.size() && index < 0; ++i)
            if (items[i] == value) index = static_cast<int>(i);
          // Typed text that matches no entry is kept with index -1, so either the text or the
          // index can mark a change.
          changed = state.Text(c->id) != value || state.State(c->id) != index;
          state.SetState(c->id, index);
          state.SetText(c->id, value);
          break;
        }
        // Exact text wins, so entries that differ only in case can both be reached; then case is
        // ignored, and last the value is read as an index. With the items "10" and "20", "20"
        // picks the second by text, "0" picks the first by index, and "2" is refused.
        for (size_t i = 0; i < items.size() && index < 0; ++i)
          if (items[i] == value) index = static_cast<int>(i);
        for (size_t i = 0; i < items.size() && index < 0; ++i)
          if (SameText(items[i], value)) index = static_cast<int>(i);
        if (index < 0 && (!ParseIntC(value, index) || index < 0 || index >= static_cast<int>(items.size()))) {
          errors_.push_back(where + "no item \"" + value + "\" in \"" + key + "\"");
          continue;
        }
        changed = state.State(c->id) != index;
        state.SetState(c->id, index);
        state.SetText(c->id, items[static_cast<size_t>(index)]);
        break;
      }
      case ControlKind::Radio: {
        int v = 0;
        if (!ParseIntC(value, v)) {
          errors_.push_back(where + "\"" + value + "\" is no state for \"" + key + "\"");
          continue;
        }
        changed = state.State(c->id) != (v != 0 ? 1 : 0);
        if (v != 0) {
          // Check it and clear the rest of its group.
          int first = c->id;
          bool previousRadio = false;
          // Finds the start of the control's group: a radio button that is marked as first or
          // follows some other kind of control. With radios 10 to 13, where 10 and 12 are marked,
          // an answer for 13 ends with first at 12, so 10 and 11 keep their states.
          for (const auto& s : state.Template().controls) {
            bool radio = s.kind == ControlKind::Radio;
            if (radio && (s.firstInGroup || !previousRadio)) first = s.id;
            previousRadio = radio;
            if (&s == c) break;
          }
          std::vector<int> group = state.RadioGroup(first);
          for (int id : group) state.SetState(id, id == c->id ? 1 : 0);
        } else {
          // Clearing a button leaves the others alone, so the group can end up with none checked.
          state.SetState(c->id, 0);
        }
        break;
      }
      case ControlKind::Button:
        if (c->id == kHelpButtonId) {
          ShowDialogHelp(dialog.HelpId());
          continue;
        }
        if (c->id == kPreviewButtonId) {
          std::string message;
          // A successful preview is counted when the caller passed a counter; a refused one shows
          // its message, if there is one, as a warning.
          if (dialog.Preview(state, message)) {
            if (previews) ++*previews;
          } else if (!message.empty())
            MessageBox(message, MessageButtons::Ok, MessageIcon::Warning, state.Template().caption);
          continue;
        }
        // A press has no earlier state to compare with, so the dialog is told every time.
        changed = true;
        break;
      default:
        errors_.push_back(where + "control \"" + key + "\" takes no answer");
        continue;
    }
    if (changed) dialog.OnControlChanged(c->id, state);
  }
}

// Runs a dialog to its end without showing it. The record is stored when the dialog closes, so a
// dialog opened from within this one appears before it in dialogs_.
int ScriptedHost::RunDialog(Dialog& dialog) {
  DialogTemplate tmpl = dialog.Template();
  DialogState state(tmpl);
  DialogRecord record(tmpl);

  // An answer meant for another dialog stays in the queue. This dialog is then cancelled before
  // its data is exchanged or OnInitDialog is called.
  if (dialogAnswers_.empty() || !Matches(dialogAnswers_.front(), tmpl)) {
    if (!dialogAnswers_.empty())
      errors_.push_back(FormatC("dialog %d shown while an answer for dialog %d was queued", tmpl.id,
                                dialogAnswers_.front().dialogId));
    unanswered_.emplace_back(tmpl.id, tmpl.caption);
    dialogs_.push_back(record);
    return IDCANCEL;
  }

  DataExchange load(state, false);
  dialog.DoDataExchange(load);
  dialog.OnInitDialog(state);

  record.answered = true;
  int result = IDCANCEL;
  try {
    for (;;) {
      DialogAnswer answer = std::move(dialogAnswers_.front());
      // Removed before it is applied, because a handler may open another dialog, which looks for
      // its own answer at the front of the queue.
      dialogAnswers_.pop_front();
      Apply(answer, dialog, state, &record.previews);
      // A cancelling answer still has its values applied first, so the final state shows them
      // while the result stays IDCANCEL.
      if (!answer.ok) break;
      std::string message;
      if (dialog.OnOK(state, message)) {
        result = IDOK;
        break;
      }
      record.refusals++;
      if (!message.empty()) MessageBox(message, MessageButtons::Ok, MessageIcon::Warning, tmpl.caption);
      // After a refusal the next answer is a second try, provided it fits this dialog. Two
      // answers, the first refused and the second accepted, give one refusal and IDOK; with no
      // second answer the dialog is cancelled. An answer with id 0 meant for a later dialog would
      // be used up here.
      if (dialogAnswers_.empty() || !Matches(dialogAnswers_.front(), tmpl)) break;
    }
  } catch (...) {
    // The dialog closes and the exception goes on to the command that opened it.
    record.thrown = true;
    record.finalState = state;
    dialogs_.push_back(record);
    throw;
  }
  record.result = result;
  record.finalState = state;
  dialogs_.push_back(record);
  return result;
}

// ---- progress and events ----------------------------------------------------------------------

std::unique_ptr<ProgressWindow> ScriptedHost::CreateProgressWindow(std::function<void()> onCancel) {
  if (progressFails_) return nullptr;
  auto w = std::make_unique<Window>(this, std::move(onCancel));
  progress_.created++;
  // A plain pointer for the test's use; the window clears it when destroyed.
  liveWindow_ = w.get();
  return w;
}

bool ScriptedHost::PressProgressCancel() {
  if (!liveWindow_) return false;
  liveWindow_->PressCancel();
  return true;
}

bool ScriptedHost::MoveProgressWindow(const WindowPlacement& placement) {
  if (!liveWindow_) return false;
  liveWindow_->Move(placement);
  return true;
}

std::string ScriptedHost::ProgressText() const { return liveWindow_ ? liveWindow_->Text() : std::string(); }
int ScriptedHost::ProgressPos() const { return liveWindow_ ? liveWindow_->Pos() : 0; }
std::string ScriptedHost::ProgressPercentText() const {
  return liveWindow_ ? liveWindow_->PercentText() : std::string();
}

PumpResult ScriptedHost::PumpOne() {
  pumpCalls_++;
  if (!busy_) pumpsNotBusy_++;
  // Quit lasts: once it has been delivered, each later call returns it again and events still
  // queued stay there.
  if (quitRequested_) return PumpResult::Quit;
  if (events_.empty()) return PumpResult::Idle;
  // Taken out of the queue before its callback runs, so the callback can queue further events or
  // pump again.
  Event e = std::move(events_.front());
  events_.pop_front();
  switch (e.kind) {
    case PumpResult::Dispatched:
      if (e.onDispatch) e.onDispatch();
      return PumpResult::Dispatched;
    case PumpResult::Quit:
      quitRequested_ = true;
      return PumpResult::Quit;
    case PumpResult::Escape:
      return PumpResult::Escape;
    case PumpResult::Idle:
      break;
  }
  return PumpResult::Idle;
}

void ScriptedHost::SetBusy(bool busy) {
  busy_ = busy;
  busyCalls_.push_back(busy);
}

void ScriptedHost::BeginWaitCursor() {
  waitDepth_++;
  // Counts each request and never goes down, while waitDepth_ follows the nesting.
  waitShows_++;
}

void ScriptedHost::EndWaitCursor() {
  // An extra call has no effect, so the depth cannot fall below zero and hide a later wait cursor.
  if (waitDepth_ > 0) waitDepth_--;
}

bool ScriptedHost::OpenHelpPage(const std::string& location) {
  helpPages_.push_back(location);
  return helpResult_;
}

}  // namespace platform
