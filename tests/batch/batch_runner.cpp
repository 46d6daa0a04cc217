/*
 * Runs a script of text lines against the program with no user present, printing what the program
 * shows and returning 0, or 1 at the first failure. ParseScript turns the text into Step records,
 * each a step line plus the answers indented under it, and Runner::Run installs a scripted host
 * and a profile, starts the program and hands the steps to RunStep in order. A step that drives
 * the program queues its answers in the host first, then calls the router, document, view or tool
 * code, and finally calls Check, which fails the step over mismatched answers. The host, the
 * loaded menus, the main frame and the state of the left button are shared by the steps, so later
 * steps depend on what earlier ones left behind.
 */
#include "batch/batch_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <functional>
#include <map>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "shell/command_router.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/main_frame.h"
#include "shell/menu_resource.h"
#include "shell/toolbar_resource.h"
#include "core/png_image.h"
#include "core/surf_map.h"
#include "fileio/file_io.h"
#include "shell/recent_files.h"
#include "platform/c_locale.h"
#include "platform/profile.h"
#include "support/scripted_host.h"
#include "shading/texture_shader.h"
#include "tools/tool_manager.h"
#include "tools/tool_options_bar.h"

namespace ferrow {

// The text repeats facts that are coded elsewhere: the verbs of RunStep, the answer forms of
// ParseScript, the brush sizes of SetToolOption and the 800 x 600 client of Runner. A change to
// one of those needs the same change here. It is one raw string literal, so line breaks and blanks
// print exactly as they stand.
const char* BatchUsage() {
  return R"(usage: ferrow-batch [--profile INI] SCRIPT
       ferrow-batch --help

Runs the program headless on a script, one step a line; the lines indented under a step answer
what that step asks. Blank lines and lines starting with '#' are skipped; a word holding blanks
goes in double quotes. Menu texts, tool names and field labels match ignoring '&', case and a
trailing ':'. With --profile the settings are read from INI at start and written back at exit.

Steps:
  start ARGS...                   (first step only) the program's command line
  new W H [LEFT RIGHT TOP BOTTOM] File > New, the wizard answered
  open PATH | save PATH           by the file name's extension (as the command line opens)
  dialog-open PATH [FILTER]       File > Open, the dialog answered with the path and the filter of
                                  that name ("PNG Texture"; "All Files" otherwise)
  saveas PATH [FILTER]            File > Save As, answered the same way
  recent N                        the N-th file of the recent-file list
  drop PATH                       a file dropped on the window
  close                           closing the window: prints "closing: yes|no"
  state                           prints the path, title, modified flag, undo count and the
                                  recent-file list
  undo | redo
  run "MENU TEXT" [shift] [ctrl]  the main menu's command of that text ("Gaussian Blur...", or
                                  qualified by popups: "Select>Flip Vertically"), with Shift or
                                  Ctrl held while it runs; refused when it is disabled
  menu ID "MENU TEXT"             the command of that text in menu resource ID (128 the main menu,
                                  221 the view's context menu, 507 and 508 the tesselation
                                  window's, 509 the profile editor's), run by the window that
                                  serves the menu; refused when it is disabled or when no window
                                  serves the menu
  tool NAME|ID                    makes a mouse tool current (nothing when it is): by its menu or
                                  toolbar name ("Pan", "Rectangle Selection Tool"), its own name
                                  ("Pan Tool"), its tool id or its command id
  option LABEL VALUE              sets an option of the current tool: a field of its option pane
                                  by label (as a dialog's), or the brush's "Size" (5, 11, 21, 31,
                                  41 or 51) and "Shape" (Square or Round) of the paint toolbar
  press X Y [shift] [ctrl]        presses the left button on the view at sample X, Y (X from the
                                  west edge, Y in rows from the south edge, through the view's zoom
                                  and scroll; the point must be in the window)
  drag X Y [X Y ...] [shift] [ctrl]  moves the mouse with the button held to each point in turn
  release X Y [shift] [ctrl]      releases the button there
  click X Y [shift] [ctrl]        presses and releases there
  context X Y                     the mouse moves there, the right button is pressed and released
                                  and the view's context menu is asked for there
  key KEY [shift] [ctrl]          a key pressed and released on the view: a letter or digit,
                                  Delete, Escape, Enter, Left, Up, Right, Down or a virtual-key
                                  number
  window ID                       the open modeless window of dialog template ID (1604 the
                                  tesselation window): its fields set and its buttons pressed by
                                  the answer lines (LABEL = VALUE; a button takes any value); a
                                  "next" group answers a dialog a button opens
  cancel-progress N               the next step's command is cancelled by the progress window's
                                  Cancel when the bar takes its N-th position (1: as soon as the
                                  window shows); the next step fails when it never gets there
  info                            prints "W H left right top bottom min max"
  view                            prints "zoom Z scroll X Y of LIMITX LIMITY" (the view's window
                                  has a client of 800 x 600)
  heights PATH                    raw little-endian float32, row 0 (south) first
  texture PATH                    PNG
  selection PATH                  8-bit PGM, north row first

Answer lines, indented under the step they answer:
  LABEL = VALUE                   a field of the step's dialog, by its label or control id
  preview                         presses the dialog's Preview with the values set so far
  cancel                          presses Cancel (OK otherwise)
  next                            the next dialog of the same step
  answer No|Cancel|Yes|OK         the step's next question
  file PATH [PATH...] | file cancel  the step's next file chooser (several paths where it allows
                                  several)
  folder PATH | folder cancel     the step's next folder chooser
  colour N | colour cancel        the step's next colour chooser (N: 0x00BBGGRR as a decimal)
  popup "TEXT" | popup cancel     the step's next popup menu: the entry of that text, or none

Every message box prints "message: TEXT", every question "question: TEXT -> ANSWER", every file
chooser left cancelled "file dialog: TITLE -> cancelled", every popup menu "popup: MENU -> TEXT"
(a line feed in a text prints as \n). A Custom control of a dialog (a picture) answers
"move X Y", "press X Y", "release X Y", "click X Y", "right X Y" or "key K", with "shift" after.
A failed step prints "line N: REASON" on the error stream and ends the script with status 1.
)";
}

namespace {

// Keeps each reported text on one output line, so a script's output can be compared line by line.
// A carriage return is dropped and a line feed becomes a backslash and an n, so "a\r\nb" prints as
// a\nb.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') continue;
    else out += c;
  }
  return out;
}

// The names follow the words an "answer" line accepts, plus Retry. Any other result, IDCANCEL
// included, prints as Cancel.
const char* AnswerName(int result) {
  switch (result) {
    case platform::IDOK: return "OK";
    case platform::IDYES: return "Yes";
    case platform::IDNO: return "No";
    case platform::IDRETRY: return "Retry";
    default: return "Cancel";
  }
}

// The scripted host, printing what the program shows as it happens.
class BatchHost : public platform::ScriptedHost {
 public:
  // The stream is held by reference and must outlive the host.
  explicit BatchHost(std::ostream& out) : out_(out) {}
  int MessageBox(const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon,
                 const std::string& caption) override {
    // The base class picks the answer from the queue first, because the printed line includes it.
    // A box with only an OK button has no choice to report, so it prints as a message; every other
    // button set prints as a question with its answer.
    int result = ScriptedHost::MessageBox(text, buttons, icon, caption);
    if (buttons == platform::MessageButtons::Ok)
      out_ << "message: " << OneLine(text) << "\n";
    else
      out_ << "question: " << OneLine(text) << " -> " << AnswerName(result) << "\n";
    return result;
  }
  platform::FileDialogResult ChooseFile(const platform::FileDialogRequest& request) override {
    platform::FileDialogResult result = ScriptedHost::ChooseFile(request);
    // Only a cancelled chooser is printed; a chosen path leaves no line of its own.
    if (!result.ok) out_ << "file dialog: " << request.title << " -> cancelled\n";
    return result;
  }
  unsigned TrackPopupMenu(unsigned menuId, int x, int y) override {
    const unsigned id = ScriptedHost::TrackPopupMenu(menuId, x, y);
    // An id of 0 means that the menu was dismissed and prints as "none". Without a namer the bare
    // command number is printed.
    out_ << "popup: " << menuId << " -> " << (id ? (namer_ ? namer_(menuId, id) : std::to_string(id)) : "none")
         << "\n";
    return id;
  }
  // Names a menu's command for the popup lines.
  void SetCommandNamer(std::function<std::string(unsigned menuId, unsigned id)> namer) { namer_ = std::move(namer); }

 private:
  std::ostream& out_;
  std::function<std::string(unsigned, unsigned)> namer_;
};

// One step line with its answers sorted by kind. Each list is in script order and is consumed in
// that order, but the order between kinds is lost: a question answer written before a dialog group
// is not tied to it. ParseScript fills the struct by position, so a new field has to be added to
// that initializer as well.
struct Step {
  int line = 0;
  std::string text;                                    // the step's own line
  std::vector<platform::DialogAnswer> dialogs;          // answer groups
  std::vector<int> answers;                             // question answers
  std::vector<platform::FileDialogResult> files;        // file chooser answers
  std::vector<std::optional<std::string>> folders;      // folder chooser answers
  std::vector<std::optional<uint32_t>> colours;         // colour chooser answers
  std::vector<std::string> popups;                      // popup menu answers ("" dismisses)
};

// The carriage return counts as a blank here. Text made only of blanks gives an empty string,
// which ParseScript uses to recognise blank lines.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits a step line into words; a double-quoted word may hold blanks.
bool Words(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unterminated quote";
        return false;
      }
      w = line.substr(i + 1, end - i - 1);
      // Scanning goes on right after the closing quote, with no blank required: "a b"c gives the
      // two words a b and c.
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

// Reads the whole script before anything runs, so a malformed answer line at the end stops the run
// before its first step. The words of the step lines themselves are checked only later, when
// RunStep reaches them. On failure, error and errorLine are set and steps holds what was read so
// far.
bool ParseScript(const std::string& script, std::vector<Step>& steps, std::string& error, int& errorLine) {
  std::istringstream in(script);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string t = Trim(raw);
    // The test is on the trimmed text, so an indented '#' line is a comment too and not an answer.
    if (t.empty() || t[0] == '#') continue;
    // The indentation is taken from the raw line, since trimming has removed it from t. The raw
    // line cannot be empty here because t is not.
    const bool indented = raw[0] == ' ' || raw[0] == '\t';
    if (!indented) {
      steps.push_back({lineNo, t, {}, {}, {}, {}, {}, {}});
      continue;
    }
    if (steps.empty()) {
      error = "an answer line before any step";
      errorLine = lineNo;
      return false;
    }
    Step& s = steps.back();
    // The chooser and popup forms are tested before the LABEL = VALUE form, so a line that starts
    // with one of these words and a blank is taken as that form even when it contains '='.
    if (t.rfind("file ", 0) == 0 || t.rfind("folder ", 0) == 0) {
      const bool folder = t.rfind("folder ", 0) == 0;
      std::vector<std::string> names;
      std::string why;
      if (!Words(t.substr(folder ? 7 : 5), names, why) || names.empty()) {
        error = why.empty() ? "file PATH... | file cancel" : why;
        errorLine = lineNo;
        return false;
      }
      // Only a single bare word cancel means dismissal; with further names after it, it counts as
      // a path like the others.
      const bool cancel = names.size() == 1 && names[0] == "cancel";
      if (folder) {
        // A folder chooser yields one folder, so only the first word is used. An empty optional
        // stands for a cancelled chooser.
        s.folders.push_back(cancel ? std::nullopt : std::optional<std::string>(names[0]));
      } else {
        platform::FileDialogResult r;
        r.ok = !cancel;
        if (!cancel) {
          // The path holds the first name for choosers that take one file, and paths holds them
          // all for those that take several.
          r.path = names[0];
          r.paths = names;
        }
        s.files.push_back(r);
      }
      continue;
    }
    if (t.rfind("popup ", 0) == 0) {
      std::vector<std::string> words;
      std::string why;
      // Exactly one word is accepted, so a menu text with blanks must be quoted. The empty string
      // is stored for cancel.
      if (!Words(t.substr(6), words, why) || words.size() != 1) {
        error = why.empty() ? "popup \"TEXT\" | popup cancel" : why;
        errorLine = lineNo;
        return false;
      }
      s.popups.push_back(words[0] == "cancel" ? std::string() : words[0]);
      continue;
    }
    if (t.rfind("colour ", 0) == 0) {
      const std::string c = Trim(t.substr(7));
      long long bgr = 0;
      // The value must fit in three bytes, 0 to 16777215. It is parsed as a 64-bit number so that
      // an oversized value is rejected by the range test and not cut down to one that passes.
      if (c != "cancel" && (!platform::ParseInt64C(c, bgr) || bgr < 0 || bgr > 0xFFFFFF)) {
        error = "colour 0x00BBGGRR-AS-DECIMAL | colour cancel";
        errorLine = lineNo;
        return false;
      }
      s.colours.push_back(c == "cancel" ? std::nullopt : std::optional<uint32_t>(uint32_t(bgr)));
      continue;
    }
    // The remaining forms write into the last dialog group, so the first of them creates it. An
    // "answer" line is left out because RouteCommand treats a step without groups in its own way:
    // a step with only question answers must still count as having no dialog answers.
    if (t.rfind("answer ", 0) != 0 && s.dialogs.empty()) s.dialogs.emplace_back();
    if (t == "cancel") {
      s.dialogs.back().ok = false;
      // Cancel ends its dialog, so the lines after it belong to the next one and a new group is
      // opened at once. If nothing follows, the group keeps its -1 mark and is dropped at the end,
      // so a step with the single line "cancel" ends with one group.
      s.dialogs.emplace_back();
      s.dialogs.back().values.clear();
      s.dialogs.back().dialogId = -1;  // marks an unused trailing group
      continue;
    }
    if (t == "next") {
      // When "next" is the first answer line, the group created above stays empty and accepts the
      // first dialog unchanged, while the lines after it fill the second.
      s.dialogs.emplace_back();
      s.dialogs.back().dialogId = -1;
      continue;
    }
    if (t == "preview") {
      // Clearing the mark keeps a group that holds only a preview from being dropped as unused.
      // The preview is recorded among the values, so its place between the field lines matters.
      s.dialogs.back().dialogId = 0;
      s.dialogs.back().Preview();
      continue;
    }
    if (t.rfind("answer ", 0) == 0) {
      std::string a = Trim(t.substr(7));
      int r;
      if (a == "No") r = platform::IDNO;
      else if (a == "Cancel") r = platform::IDCANCEL;
      else if (a == "Yes") r = platform::IDYES;
      else if (a == "OK") r = platform::IDOK;
      else {
        error = "unknown answer \"" + a + "\"";
        errorLine = lineNo;
        return false;
      }
      s.answers.push_back(r);
      continue;
    }
    // The line is split at its first '=', so a value may contain that sign but a label may not.
    // "Radius: = 2.5" gives the label "Radius:" and the value "2.5".
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      error = "malformed answer line \"" + t + "\"";
      errorLine = lineNo;
      return false;
    }
    auto& group = s.dialogs.back();
    // A filled group loses the -1 mark. It gets 0 because a script line does not say which dialog
    // template it is meant for.
    group.dialogId = 0;
    group.Set(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
  }
  // Groups opened by "cancel"/"next" and never filled are not dialogs of their own, unless
  // "next" asked for one explicitly with no answers; keep it simple: drop the empty trailing
  // marker groups.
  for (auto& s : steps) {
    while (!s.dialogs.empty() && s.dialogs.back().dialogId == -1) s.dialogs.pop_back();
    // An unfilled group that has a filled one after it must stay, because it answers a dialog in
    // between. For a step with two "next" lines in a row followed by a field, the middle group
    // remains and accepts its dialog unchanged.
    for (auto& g : s.dialogs)
      if (g.dialogId == -1) g.dialogId = 0;
  }
  return true;
}

// The view's window: a client of 800 x 600 pixels whose scroll bars take the ranges the view
// gives them.
class BatchViewWindow : public ViewWindow {
 public:
  // Nothing is painted, so requests to redraw have no effect.
  void InvalidateRect(int, int, int, int) override {}
  void InvalidateAll() override {}
  int ScrollX() const override { return x_; }
  int ScrollY() const override { return y_; }
  int ScrollLimitX() const override { return limitX_; }
  int ScrollLimitY() const override { return limitY_; }
  // The position is held between 0 and the limit, as a real scroll bar does. The limits must not
  // be negative, since std::clamp needs its lower bound to be no greater than its upper one.
  void SetScrollPosition(int x, int y) override {
    x_ = std::clamp(x, 0, limitX_);
    y_ = std::clamp(y, 0, limitY_);
  }
  void SetScrollRanges(int lx, int ly, int, int) override {
    limitX_ = lx;
    limitY_ = ly;
    // Setting the position again pulls it inside the new range. A view at x 300 whose limit
    // shrinks to 120 ends at 120.
    SetScrollPosition(x_, y_);
  }

 private:
  int x_ = 0, y_ = 0, limitX_ = 0, limitY_ = 0;
};

// Holds the state of one script run. The host's callbacks capture this object's address, so a
// Runner must stay where it was built and must not be copied or moved.
class Runner {
 public:
  static constexpr int kClientWidth = 800, kClientHeight = 600;

  Runner(std::ostream& out, std::ostream& err, std::string profilePath)
      : out_(out), err_(err), host_(out), profilePath_(std::move(profilePath)) {
    // Lets a script answer a popup by its entry's text: the host passes the menu and the text, and
    // FindCommand gives the command id. The reason for a failed search is dropped here, and 0 goes
    // back to the host.
    host_.SetPopupResolver([this](unsigned menuId, const std::string& text) {
      std::string why;
      return FindCommand(menuId, text, why);
    });
    host_.SetCommandNamer([this](unsigned menuId, unsigned id) {
      std::string why;
      if (const MenuItem* menu = Menu(menuId, why))
        for (const MenuCommandEntry& e : ListMenuCommands(*menu))
          if (e.item->id == id) return e.item->PlainText();
      // Only entries of the menu resource are searched. A command that is not among them, such as
      // a texture shader added at run time, prints as its number.
      return std::to_string(id);
    });
  }

  // Returns the exit status. The host and the profile are swapped in before the program object is
  // built, because its start already uses them, and the previous ones are put back after it has
  // been destroyed.
  int Run(const std::string& script) {
    std::vector<Step> steps;
    std::string error;
    int errorLine = 0;
    if (!ParseScript(script, steps, error, errorLine)) return Fail(errorLine, error);
    platform::Host* previousHost = platform::SetHost(&host_);
    // With a profile file the program's settings are read from it at start and written back at
    // exit, as the program does with its own.
    std::unique_ptr<platform::IniProfile> file;
    if (!profilePath_.empty()) {
      file = std::make_unique<platform::IniProfile>(profilePath_);
      file->Load();
    }
    platform::Profile* previousProfile =
        platform::SetProfile(file ? static_cast<platform::Profile*>(file.get()) : &profile_);
    FerrowDoc::ResetFirstDocument();
    // A first step "start ARGS..." gives the program its command line.
    std::vector<std::string> args;
    // The prefix test is loose on purpose of speed only in the sense that the words are split
    // afterwards: "started" gets this far and is then refused by the exact comparison.
    if (!steps.empty() && steps.front().text.rfind("start", 0) == 0) {
      std::vector<std::string> w;
      if (!Words(steps.front().text, w, error) || w[0] != "start") return Fail(steps.front().line, "start ARGS...");
      args.assign(w.begin() + 1, w.end());
      // The answers have to be queued before InitInstance, since dialogs or questions may come up
      // while the program starts. The step is then removed, because RunStep has no "start" verb
      // and refuses one later in the script.
      Queue(steps.front());
      steps.erase(steps.begin());
    }
    int status = 0;
    {
      // The inner block makes the program and its window end while the scripted host and profile
      // are still installed. Moving them out of it would run their destructors under the previous
      // host.
      FerrowApp app;
      BatchViewWindow window;
      if (!app.InitInstance(args)) {
        status = Fail(0, "the program did not start");
      } else {
        // The view needs its window and its size before any step runs: points are accepted or
        // refused by the client area, and the "view" step reads the window's scroll values.
        app.GetView()->SetWindow(&window);
        app.GetView()->OnSize(kClientWidth, kClientHeight);
        // The main frame holds the current mouse tool and serves the tool and brush commands.
        frame_ = std::make_unique<MainFrameWnd>(app.GetDocument(), app.GetView());
        for (const Step& s : steps) {
          // The state is read before the step because the "cancel-progress" step arms the host
          // itself and must not be judged by it. If "cancel-progress 3" is followed by a command
          // whose bar takes 2 positions, the cancel is pending both before and after that command,
          // and the command's line is reported as failed.
          const bool cancelArmed = host_.ProgressCancelPending();
          if (!RunStep(app, s)) {
            status = 1;
            break;
          }
          if (cancelArmed && host_.ProgressCancelPending()) {
            const int positions = host_.PositionsSinceArmed();
            // Disarms the cancel, so it cannot strike a progress window during shutdown. The call
            // after the loop does the same for a script that ends right after "cancel-progress" or
            // fails on the step in between.
            host_.CancelProgressAt(0);
            status = Fail(s.line, platform::FormatC("the progress bar took only %d positions before Cancel", positions));
            break;
          }
        }
        host_.CancelProgressAt(0);
        // The frame was built on the document and the view, so it goes before the program shuts
        // down. The view is detached afterwards because window is a local object that is destroyed
        // before app.
        frame_.reset();
        app.ExitInstance();
        app.GetView()->SetWindow(nullptr);
      }
    }
    platform::SetProfile(previousProfile);
    platform::SetHost(previousHost);
    return status;
  }

 private:
  int Fail(int line, const std::string& why) {
    if (line > 0) err_ << "line " << line << ": ";
    err_ << why << "\n";
    return 1;
  }

  // The same report for step methods, which return false to end the script.
  bool StepFails(const Step& s, const std::string& why) {
    Fail(s.line, why);
    return false;
  }

  // Has to run before the action that shows the dialogs, because the host answers at the moment it
  // is asked. The answers are added behind those already queued, which "dialog-open" relies on to
  // put its own path first.
  void Queue(const Step& s) {
    for (const auto& g : s.dialogs) host_.QueueDialog(g);
    for (int a : s.answers) host_.QueueMessageAnswer(a);
    for (const auto& f : s.files) host_.QueueFile(f);
    for (const auto& f : s.folders) host_.QueueFolder(f);
    for (const auto& c : s.colours) host_.QueueColour(c);
    for (const auto& p : s.popups) host_.QueuePopup(p);
  }

  // After a step: answers that could not be used and dialogs nobody answered fail it.
  bool Check(const Step& s) {
    std::string problems;
    for (const auto& e : host_.Errors()) problems += (problems.empty() ? "" : "; ") + e;
    host_.ClearErrors();
    const auto& unanswered = host_.UnansweredDialogs();
    // The host's list grows over the whole run and is not cleared here. The counter remembers how
    // much has been looked at: with 2 entries seen and 3 in the list, only the entry at index 2 is
    // reported.
    for (size_t i = unansweredSeen_; i < unanswered.size(); ++i)
      problems += (problems.empty() ? "" : "; ") + std::string("unanswered dialog \"") + unanswered[i].second + "\"";
    unansweredSeen_ = unanswered.size();
    // More groups than dialogs means that the script and the program disagree about what was
    // shown, so the step fails. RouteCommand removes its own unused default group beforehand to
    // avoid this report.
    if (host_.PendingDialogAnswers() > 0) {
      problems += (problems.empty() ? "" : "; ") + std::string("answers left for a dialog that was not shown");
      while (host_.PendingDialogAnswers() > 0) host_.DropDialogAnswer();
    }
    if (host_.PendingPopups() > 0) {
      problems += (problems.empty() ? "" : "; ") + std::string("popup answers left for a menu that was not shown");
      host_.ClearPopups();
    }
    // An "answer" for a question the step did not ask is harmless; it must not reach the next step.
    host_.ClearMessageAnswers();
    if (!problems.empty()) return StepFails(s, problems);
    return true;
  }

  // The 1-based index of a filter of the Open or Save As list, named by its filter name or its
  // description ("PNG Texture").
  static bool FilterIndex(uint32_t mask, const std::string& name, int& index) {
    const auto filters = FileOperations::FileTypeManager::Instance().Filters(mask);
    for (size_t i = 0; i < filters.size(); ++i) {
      const std::string& f = filters[i].first;
      // A filter matches by its full name or by the part before " (", so "PNG Texture" finds an
      // entry that reads "PNG Texture (" and then its pattern. The comparison is exact in case,
      // unlike that of menu texts. When nothing matches, index keeps the caller's value.
      if (f == name || f.rfind(name + " (", 0) == 0) {
        index = int(i) + 1;
        return true;
      }
    }
    return false;
  }

  // A menu resource, loaded once; null with the reason when the resources have no such menu.
  const MenuItem* Menu(unsigned menuId, std::string& why) {
    // A std::map keeps its elements in place when others are added, so the pointers handed out
    // stay valid while further menus are loaded. A failed load is not remembered and is tried
    // again on the next call.
    auto it = menus_.find(menuId);
    if (it == menus_.end()) {
      std::string error;
      auto menu = LoadMenuResource(menuId, error);
      if (!menu) {
        why = error;
        return nullptr;
      }
      it = menus_.emplace(menuId, std::move(*menu)).first;
    }
    return &it->second;
  }

  // Returns the command id, or 0 with the reason in why. The menu resource is searched first, and
  // a text that fits several entries is refused with their full paths, which the script can use to
  // qualify it.
  unsigned FindCommand(unsigned menuId, const std::string& text, std::string& why) {
    const MenuItem* menu = Menu(menuId, why);
    if (!menu) return 0;
    MenuTextMatch match = FindCommandByMenuText(*menu, text);
    if (match.item) return match.item->id;
    if (match.paths.size() > 1) {
      why = "\"" + text + "\" names several commands:";
      for (const auto& p : match.paths) why += " \"" + p + "\"";
      return 0;
    }
    // The Texture menu's shader entries are made at run time from the shader registry.
    TextureShaderRegistry& shaders = TextureShaderRegistry::Instance();
    // Only the main menu has these entries, so for other menus the loop ends before its first
    // pass. The command id is the first shader id plus the registry index, and empty slots count:
    // the shader at index 3 has the first id plus 3 even when slot 1 is empty.
    for (int i = 0; menuId == 128 && i < shaders.Count(); ++i) {
      TextureShaderInfo info;
      if (!shaders.At(i)) continue;
      shaders.At(i)->GetInfo(&info);
      if (MenuMatchText(PlainMenuText(info.menuText)) == MenuMatchText(PlainMenuText(text)))
        return unsigned(TextureShaderRegistry::kFirstCommandId + i);
    }
    why = "no command \"" + text + "\"";
    if (menuId != 128) why += platform::FormatC(" in menu %u", menuId);
    return 0;
  }

  // Runs a command through a router with the step's answers; refused when the router has it
  // disabled. A command that asks nothing leaves the default OK group unused.
  bool RouteCommand(CommandRouter& router, const Step& s, unsigned id, const std::string& text) {
    // The router is asked for the command's state first, as a menu does before it lets an entry be
    // chosen. Nothing has been queued at this point, so a refusal leaves no answers behind.
    CmdUI ui = router.Update(id);
    if (!ui.enabled) return StepFails(s, "\"" + text + "\" is not available");
    // A step without dialog lines still gets one group with no values, so a command with a single
    // dialog is accepted with the values it shows. A second dialog of the same command would find
    // no answer and fail the step.
    if (s.dialogs.empty()) host_.QueueDialog(platform::DialogAnswer(0));
    Queue(s);
    if (!router.Route(id)) return StepFails(s, "\"" + text + "\" did not run");
    // One group still pending means that the command showed no dialog. Removing it keeps Check
    // from reporting it as an answer to a dialog that was not shown.
    if (s.dialogs.empty() && host_.PendingDialogAnswers() == 1) host_.DropDialogAnswer();
    return Check(s);
  }

  // ---- mouse tools ----

  struct ToolChoice {
    int tool = 0;
    unsigned command = 0;  // the command that chooses it, 0 for none
  };

  // Every name of every tool: its own name and tooltip, the main menu's entries and the toolbar
  // buttons' tooltips of the tool commands.
  std::vector<std::pair<std::string, ToolChoice>> ToolNames() {
    std::vector<std::pair<std::string, ToolChoice>> names;
    for (const auto& [id, factory] : MouseTool::MouseToolManager::Instance().Factories()) {
      MouseTool::ToolInfo info;
      // Factories that are empty or give no information are passed over.
      if (!factory || !factory->GetInfo(&info)) continue;
      names.push_back({info.name, {id, 0}});
      names.push_back({PromptTooltip(info.tooltip), {id, 0}});
    }
    auto addCommand = [&](unsigned command, const std::string& text) {
      // Commands that select no tool give 0 and are left out, which is how the whole main menu and
      // all toolbars can be fed through here.
      if (const int tool = MainFrameWnd::ToolForCommand(command)) names.push_back({text, {tool, command}});
    };
    std::string why;
    if (const MenuItem* menu = Menu(128, why))
      for (const MenuCommandEntry& e : ListMenuCommands(*menu)) addCommand(e.item->id, e.item->PlainText());
    if (auto bars = LoadToolbarResources(why))
      for (const Toolbar& bar : *bars)
        for (const ToolbarButton& b : bar.buttons)
          if (!b.IsSeparator() && !b.prompt.empty()) addCommand(b.id, PromptTooltip(b.prompt));
    return names;
  }

  // A tool by its tool id, its command id or any of its names.
  bool FindTool(const std::string& name, ToolChoice& choice, std::string& why) {
    const auto names = ToolNames();
    int number = 0;
    // A positive number is tried as a command id first and becomes a tool id only when no tool
    // belongs to that command. Whether a tool with that id exists is not known yet; ChooseTool
    // asks the manager before using it.
    if (platform::ParseIntC(name, number) && number > 0) {
      choice.tool = MainFrameWnd::ToolForCommand(unsigned(number));
      choice.command = choice.tool ? unsigned(number) : 0;
      if (!choice.tool) choice.tool = number;
    } else {
      const std::string wanted = MenuMatchText(PlainMenuText(name));
      for (const auto& [text, c] : names) {
        if (wanted.empty() || MenuMatchText(text) != wanted) continue;
        // Several names may lead to the same tool, and that is no conflict. Only a second,
        // different tool makes the name ambiguous.
        if (choice.tool && choice.tool != c.tool) {
          why = "\"" + name + "\" names several tools";
          return false;
        }
        choice.tool = c.tool;
      }
      if (!choice.tool) {
        why = "no tool \"" + name + "\"";
        return false;
      }
    }
    // Finds a command for a tool that was named by its id or by its own name. The first one listed
    // wins, so a menu entry comes before a toolbar button. The command stays 0 when neither
    // selects the tool.
    for (const auto& [text, c] : names)
      if (c.tool == choice.tool && c.command && !choice.command) choice.command = c.command;
    return true;
  }

  std::string CurrentToolName() const {
    MouseTool::ToolInfo info;
    if (MouseTool::MouseToolBase* tool = frame_->GetCurrentTool()) tool->GetInfo(&info);
    return info.name;
  }

  bool ChooseTool(FerrowApp& app, const Step& s, const std::string& name) {
    ToolChoice choice;
    std::string why;
    if (!FindTool(name, choice, why)) return StepFails(s, why);
    // A tool that is already current is left alone: its command is not run again and no answers
    // are queued.
    if (frame_->CurrentToolId() == choice.tool) return true;
    if (choice.command) {
      // The tool's own command, as its button or menu entry runs it.
      if (!RouteCommand(app.Router(), s, choice.command, name)) return false;
    } else {
      // This path serves tools that no menu entry or button selects. The id may be any number from
      // the script, so it is checked against the manager before SetTool gets it.
      if (!MouseTool::MouseToolManager::Instance().FindFactory(choice.tool)) return StepFails(s, "no tool \"" + name + "\"");
      Queue(s);
      frame_->SetTool(choice.tool);
      if (!Check(s)) return false;
    }
    // A command can run without error and still leave another tool current, so the outcome is
    // checked and not assumed.
    if (frame_->CurrentToolId() != choice.tool) return StepFails(s, "the tool \"" + name + "\" was not chosen");
    return true;
  }

  // An option of the current tool: a field of its pane, else the brush settings of the paint
  // toolbar. Tools with panes of their own need nothing more here.
  bool SetToolOption(FerrowApp& app, const Step& s, const std::string& label, const std::string& value) {
    ToolOptionsBar* bar = frame_->GetToolOptionsBar();
    // The pane comes before the brush settings, so a pane field labelled "Size" hides the brush
    // size.
    if (platform::Dialog* pane = bar ? bar->Pane() : nullptr) {
      platform::DialogState& state = *bar->PaneState();
      int id = 0;
      // A numeric label counts as a control id only if the pane has such a control; otherwise it
      // is still tried as a label. The answer is applied to the live pane, in the same way as to a
      // dialog, with the step's answers queued in case the change shows something.
      const bool byId = platform::ParseIntC(label, id) && state.Template().Find(id);
      if (byId || state.Template().FindByLabel(label)) {
        Queue(s);
        host_.ApplyAnswer(platform::DialogAnswer(0).Set(label, value), *pane, state);
        return Check(s);
      }
    }
    const std::string key = MenuMatchText(PlainMenuText(label));
    unsigned command = 0;
    if (key == "size") {
      int size = 0;
      if (platform::ParseIntC(value, size)) command = MainFrameWnd::SizeCommandForHeight(size);
      // The size is converted to a command and back, so only an exact height is accepted. For 12,
      // whichever command comes back stands for some other height, and the step fails.
      if (!command || MainFrameWnd::SizeForCommand(command) != size)
        return StepFails(s, "the brush size is 5, 11, 21, 31, 41 or 51");
    } else if (key == "shape") {
      const std::string shape = MenuMatchText(value);
      if (shape == "square") command = MainFrameWnd::kSquareBrush;
      else if (shape == "round") command = MainFrameWnd::kRoundBrush;
      else return StepFails(s, "the brush shape is Square or Round");
    }
    // The command is still 0 when the label is neither a pane field nor a brush setting. A brush
    // command that the program has disabled for the current tool gets the same message.
    if (!command || !app.Router().Update(command).enabled)
      return StepFails(s, "the tool \"" + CurrentToolName() + "\" has no option \"" + label + "\"");
    return RouteCommand(app.Router(), s, command, label);
  }

  // The client pixel of a sample (y in rows from the south edge) through the view's zoom and
  // scroll; false when it lies outside the window.
  static bool ClientPoint(FerrowView& view, double x, double y, int& px, int& py) {
    const SurfMap* map = view.GetMap();
    const int height = map ? map->GetHeight() : 0;
    // Script rows count up from the south edge, while the view's rows count down from the north,
    // hence the flip. On a map 256 rows high, y 0 becomes row 255 and y 255 becomes row 0.
    // Fractions pass through unrounded.
    return view.SampleToClient(x, height - 1 - y, px, py);
  }

  // press, drag, release and click: the events the view's window gives the view, which hands
  // them to the current tool.
  bool Mouse(FerrowApp& app, const Step& s, const std::vector<std::string>& w) {
    // All four verbs share the parsing and the checks, then pick the events they send. A click
    // runs both the press and the release part. Nothing reaches the view until the words, the
    // button state and the first point have been accepted.
    const std::string& verb = w[0];
    uint32_t keys = 0;
    std::vector<double> numbers;
    bool malformed = false;
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string word = MenuMatchText(w[i]);
      double v = 0;
      if (word == "shift") keys |= MouseTool::kShift;
      else if (word == "ctrl") keys |= MouseTool::kCtrl;
      else if (platform::ParseDoubleC(w[i], v) && std::isfinite(v)) numbers.push_back(v);
      else malformed = true;
    }
    const bool many = verb == "drag";
    if (malformed || numbers.empty() || numbers.size() % 2 != 0 || (!many && numbers.size() != 2))
      return StepFails(s, verb + (many ? " X Y [X Y ...]" : " X Y") + " [shift] [ctrl]");
    // The view must see presses and releases in pairs, as from a real mouse. buttonDown_ lives on
    // between steps, so "press", "drag" and "release" on separate lines form one gesture.
    if ((verb == "press" || verb == "click") && buttonDown_) return StepFails(s, "the button is already down");
    if ((verb == "drag" || verb == "release") && !buttonDown_) return StepFails(s, verb + " without a press");
    FerrowView& view = *app.GetView();
    // Each point goes through the view's mapping as it is when its event comes (a pan moves it).
    int px = 0, py = 0;
    auto at = [&](size_t i) {
      if (ClientPoint(view, numbers[i], numbers[i + 1], px, py)) return true;
      StepFails(s, platform::FormatC("sample %g, %g is outside the window", numbers[i], numbers[i + 1]));
      return false;
    };
    // For press, release and click this also sets px and py, which the events below use.
    if (!at(0)) return false;
    Queue(s);
    // The modifiers are given twice, as flags of the mouse event and as the host's key state, so
    // code that reads either of them sees the same keys.
    host_.SetShift((keys & MouseTool::kShift) != 0);
    host_.SetCtrl((keys & MouseTool::kCtrl) != 0);
    const uint32_t held = keys | MouseTool::kLeftButton;
    bool inside = true;
    if (verb == "press" || verb == "click") {
      view.OnLButtonDown(held, px, py);
      buttonDown_ = true;
    }
    // Each point is mapped just before its event, because the move before it may have scrolled the
    // view. The first point outside the window ends the drag; the points before it have already
    // been sent.
    for (size_t i = 0; verb == "drag" && inside && i < numbers.size(); i += 2)
      if ((inside = at(i))) view.OnMouseMove(held, px, py);
    if (verb == "release" || verb == "click") {
      // The button is up by the time this event comes, so its flags carry the modifiers without
      // the left button.
      view.OnLButtonUp(keys, px, py);
      buttonDown_ = false;
    }
    host_.SetShift(false);
    host_.SetCtrl(false);
    // Check runs even when a point was outside, so the host's queues are tidied up, and the step
    // still fails through inside.
    return Check(s) && inside;
  }

  // The right button at a sample, as the user's click asks the view for its context menu.
  bool ContextMenu(FerrowApp& app, const Step& s, const std::vector<std::string>& w) {
    double x = 0, y = 0;
    if (w.size() != 3 || !platform::ParseDoubleC(w[1], x) || !platform::ParseDoubleC(w[2], y))
      return StepFails(s, "context X Y");
    if (buttonDown_) return StepFails(s, "the button is down");
    FerrowView& view = *app.GetView();
    int px = 0, py = 0;
    if (!ClientPoint(view, x, y, px, py)) return StepFails(s, platform::FormatC("sample %g, %g is outside the window", x, y));
    // The popup answer has to be in place before the events, since the menu is shown and answered
    // during one of the calls below. The move comes first so that the view has the pointer at this
    // place when the button goes down.
    Queue(s);
    view.OnMouseMove(0, px, py);
    view.OnRButtonDown(MouseTool::kRightButton, px, py);
    view.OnRButtonUp(0, px, py);
    view.OnContextMenu(px, py, false);
    return Check(s);
  }

  static int VirtualKeyOf(const std::string& name) {
    const std::string n = MenuMatchText(name);
    // A single letter or digit stands for the key itself, whose virtual-key code is its upper-case
    // character code: "a" gives 65 and "7" gives 55. A one-digit number is therefore not read as a
    // key code, while "13" is, and gives Enter.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return std::toupper(static_cast<unsigned char>(n[0]));
    static const std::pair<const char*, int> named[] = {{"delete", 46}, {"escape", 27}, {"enter", 13}, {"left", 37},
                                                         {"up", 38},     {"right", 39},  {"down", 40}};
    for (const auto& [text, key] : named)
      if (n == text) return key;
    int key = 0;
    // Codes from 1 to 255 are accepted; 0 tells the caller that the name is no key.
    return platform::ParseIntC(name, key) && key > 0 && key < 256 ? key : 0;
  }

  bool Key(FerrowApp& app, const Step& s, const std::vector<std::string>& w) {
    bool shift = false, ctrl = false;
    for (size_t i = 2; i < w.size(); ++i) {
      if (MenuMatchText(w[i]) == "shift") shift = true;
      else if (MenuMatchText(w[i]) == "ctrl") ctrl = true;
      else return StepFails(s, "key KEY [shift] [ctrl]");
    }
    // A missing key word is handled here as well: it gives 0 and the same usage message as an
    // unknown key.
    const int key = w.size() >= 2 ? VirtualKeyOf(w[1]) : 0;
    if (!key) return StepFails(s, "key KEY [shift] [ctrl]");
    FerrowView& view = *app.GetView();
    Queue(s);
    host_.SetShift(shift);
    host_.SetCtrl(ctrl);
    // A repeat count of 1 describes one plain keystroke. Shift and Ctrl are only set as held in
    // the host; no key events are sent for them.
    view.OnKeyDown(key, 1, 0);
    view.OnKeyUp(key, 1, 0);
    host_.SetShift(false);
    host_.SetCtrl(false);
    return Check(s);
  }

  // The answer lines of a modeless window: the first group is typed into the window, the others
  // answer the dialogs its buttons open.
  bool Window(const Step& s, const std::vector<std::string>& w) {
    int id = 0;
    if (w.size() != 2 || !platform::ParseIntC(w[1], id)) return StepFails(s, "window ID");
    platform::Dialog* dialog = nullptr;
    platform::DialogState* state = nullptr;
    // The window must have been opened by an earlier step; this one does not open it.
    if (!platform::ModelessDialogs::Find(id, dialog, state))
      return StepFails(s, platform::FormatC("no window of dialog %d is open", id));
    // Works on a copy, because the step is const and its first group must not be queued: that
    // group goes straight into the window. The others are queued before it is applied, since
    // pressing a button in it may open a dialog at once. Without any group an empty answer is
    // applied.
    Step rest = s;
    platform::DialogAnswer typed;
    if (!rest.dialogs.empty()) {
      typed = rest.dialogs.front();
      rest.dialogs.erase(rest.dialogs.begin());
    }
    Queue(rest);
    host_.ApplyAnswer(typed, *dialog, *state);
    return Check(s);
  }

  // Returns false after reporting the reason, which ends the script. The surface is fetched anew
  // for each step, so no reference is carried over a step that may have replaced it. The text of a
  // step is not blank, so w has at least one word.
  bool RunStep(FerrowApp& app, const Step& s) {
    std::vector<std::string> w;
    std::string error;
    if (!Words(s.text, w, error)) return StepFails(s, error);
    FerrowDoc& doc = *app.GetDocument();
    SurfMap& surface = *doc.GetSurface();
    const std::string& verb = w[0];
    if (verb == "new") {
      if (w.size() != 3 && w.size() != 7) return StepFails(s, "new W H [LEFT RIGHT TOP BOTTOM]");
      platform::DialogAnswer size(421);
      size.Set("Width:", w[1]).Set("Height:", w[2]);
      // The two groups answer the wizard's pages in the order they appear, size and then edges.
      // They are built from the step's own words, so of the indented lines only the question
      // answers are used. With three words the edges group is empty and that page is accepted as
      // it stands.
      platform::DialogAnswer edges(420);
      if (w.size() == 7) edges.Set("Left:", w[3]).Set("Right:", w[4]).Set("Top:", w[5]).Set("Bottom:", w[6]);
      host_.QueueDialog(size);
      host_.QueueDialog(edges);
      for (int a : s.answers) host_.QueueMessageAnswer(a);
      app.Router().Route(FerrowApp::kNew);
      return Check(s);
    }
    if (verb == "open" || verb == "save") {
      if (w.size() != 2) return StepFails(s, verb + " PATH");
      Queue(s);
      bool ok = verb == "open" ? doc.OnOpenDocument(w[1]) : doc.OnSaveDocument(w[1]);
      // Check comes before the result, so a dialog that got no answer is reported as the cause and
      // not just as a file that could not be opened or saved.
      if (!Check(s)) return false;
      if (!ok) return StepFails(s, "could not " + verb + " " + w[1]);
      return true;
    }
    if (verb == "dialog-open" || verb == "saveas") {
      if (w.size() != 2 && w.size() != 3) return StepFails(s, verb + " PATH [FILTER]");
      const bool open = verb == "dialog-open";
      const uint32_t mask = open ? OpenMask : SaveMask;
      // Without a filter name the last filter of the list is used; indexes are 1-based, so the
      // last index equals the size.
      int index = int(FileOperations::FileTypeManager::Instance().Filters(mask).size());
      if (w.size() == 3 && !FilterIndex(mask, w[2], index))
        return StepFails(s, "no filter \"" + w[2] + "\"");
      // The step's own path is queued before its indented lines, so it answers the first chooser
      // and any "file" lines serve later ones.
      host_.QueueFile(w[1], index);
      Queue(s);
      app.Router().Route(open ? 57601 : 32813);
      return Check(s);
    }
    if (verb == "recent") {
      if (w.size() != 2) return StepFails(s, "recent N");
      Queue(s);
      // N counts from 1 and the commands from kFirstRecent, so "recent 1" runs kFirstRecent
      // itself. A number below 1 is treated as 1.
      app.Router().Route(FerrowApp::kFirstRecent + unsigned(std::max(1, std::atoi(w[1].c_str())) - 1));
      return Check(s);
    }
    if (verb == "drop") {
      if (w.size() != 2) return StepFails(s, "drop PATH");
      Queue(s);
      // As with a window, the user is first asked about unsaved changes. Answering Cancel leaves
      // the document as it is, and the step itself still succeeds.
      if (doc.SaveModified()) doc.OnOpenDocument(w[1]);
      return Check(s);
    }
    if (verb == "close") {
      Queue(s);
      // Only asks the question that closing would ask. The program stays open and the script goes
      // on, whatever the answer.
      const bool closes = doc.SaveModified();
      out_ << "closing: " << (closes ? "yes" : "no") << "\n";
      return Check(s);
    }
    if (verb == "state") {
      out_ << "path: " << doc.GetPathName() << "\ntitle: " << doc.GetTitle() << "\nmodified: " << doc.IsModified()
           << " undo: " << doc.GetUndoList().GetUndoCount() << "\nrecent:";
      for (const std::string& r : GetRecentFileList().Entries()) out_ << " " << r;
      out_ << "\n";
      return true;
    }
    if (verb == "undo" || verb == "redo") {
      unsigned id = verb == "undo" ? cmd::kCmdEditUndo : cmd::kCmdEditRedo;
      CmdUI ui = app.Router().Update(id);
      if (!ui.enabled) return StepFails(s, "nothing to " + verb);
      app.Router().Route(id);
      return Check(s);
    }
    if (verb == "run") {
      bool shift = false, ctrl = false;
      for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "shift") shift = true;
        else if (w[i] == "ctrl") ctrl = true;
        else return StepFails(s, "run \"MENU TEXT\" [shift] [ctrl]");
      }
      if (w.size() < 2) return StepFails(s, "run \"MENU TEXT\" [shift] [ctrl]");
      std::string why;
      unsigned id = FindCommand(128, w[1], why);
      if (!id) return StepFails(s, why);
      // The keys are held while the command runs.
      host_.SetShift(shift);
      host_.SetCtrl(ctrl);
      // The result is kept so that both keys can be released before returning, also when the
      // command fails; otherwise they would stay held for later steps.
      const bool ran = RouteCommand(app.Router(), s, id, w[1]);
      host_.SetShift(false);
      host_.SetCtrl(false);
      return ran;
    }
    if (verb == "menu") {
      int menuId = 0;
      if (w.size() != 3 || !platform::ParseIntC(w[1], menuId) || menuId <= 0) return StepFails(s, "menu ID \"MENU TEXT\"");
      std::string why;
      unsigned id = FindCommand(unsigned(menuId), w[2], why);
      if (!id) return StepFails(s, why);
      // The main window's menus run on the program's table, the others on their window's.
      if (menuId == 128 || menuId == 221) return RouteCommand(app.Router(), s, id, w[2]);
      const CommandTable* table = MenuCommandTables::Find(unsigned(menuId));
      if (!table) return StepFails(s, platform::FormatC("no window serves menu %d", menuId));
      // The router lives only for this command. It works on the table that the window registered
      // for its menu and needs the document set, because the program's own router is not involved.
      CommandRouter router(*table);
      router.SetDocument(&doc);
      return RouteCommand(router, s, id, w[2]);
    }
    if (verb == "tool") {
      if (w.size() != 2) return StepFails(s, "tool NAME|ID");
      return ChooseTool(app, s, w[1]);
    }
    if (verb == "option") {
      if (w.size() != 3) return StepFails(s, "option LABEL VALUE");
      return SetToolOption(app, s, w[1], w[2]);
    }
    if (verb == "press" || verb == "drag" || verb == "release" || verb == "click") return Mouse(app, s, w);
    if (verb == "context") return ContextMenu(app, s, w);
    if (verb == "key") return Key(app, s, w);
    if (verb == "window") return Window(s, w);
    if (verb == "cancel-progress") {
      int n = 0;
      if (w.size() != 2 || !platform::ParseIntC(w[1], n) || n < 1) return StepFails(s, "cancel-progress N (N from 1)");
      // Only arms the host. Run checks after the next step whether the cancel took place.
      host_.CancelProgressAt(n);
      return true;
    }
    if (verb == "view") {
      FerrowView& view = *app.GetView();
      ViewWindow* win = view.GetWindow();
      out_ << platform::FormatC("zoom %g scroll %d %d of %d %d\n", view.GetZoom(), win->ScrollX(), win->ScrollY(),
                                win->ScrollLimitX(), win->ScrollLimitY());
      return true;
    }
    if (verb == "info") {
      int width = surface.GetWidth(), height = surface.GetHeight();
      double l, r, t, b;
      surface.GetEdges(l, r, t, b);
      float lo, hi;
      surface.GetMinMax(lo, hi);
      // Nine significant digits are enough to read a float back exactly, so the minimum and
      // maximum can be compared without loss.
      out_ << platform::FormatC("%d %d %.10g %.10g %.10g %.10g %.9g %.9g\n", width, height, l, r, t, b, lo, hi);
      return true;
    }
    if (verb == "heights") {
      if (w.size() != 2) return StepFails(s, "heights PATH");
      std::ofstream f(w[1], std::ios::binary);
      const int width = surface.GetWidth(), height = surface.GetHeight();
      float** rows = surface.GetRows();
      std::vector<uint8_t> bytes(static_cast<size_t>(width) * 4);
      for (int y = 0; rows && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          uint32_t u;
          std::memcpy(&u, &rows[y][x], 4);
          // The bytes are taken out by shifting, so the file is little-endian on any machine. The
          // height 1.0 has the bits 0x3F800000 and is written as 00 00 80 3F.
          for (int k = 0; k < 4; ++k) bytes[static_cast<size_t>(x) * 4 + k] = static_cast<uint8_t>(u >> (8 * k));
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
      if (!f) return StepFails(s, "could not write " + w[1]);
      return true;
    }
    if (verb == "texture") {
      if (w.size() != 2) return StepFails(s, "texture PATH");
      VideoBuffer* tex = surface.GetTexture();
      // WritePngImage returns 0 on success. A surface without a texture fails the step, so no
      // empty picture is written.
      if (!tex || tex->IsEmpty() || WritePngImage(w[1], *tex) != 0) return StepFails(s, "could not write " + w[1]);
      return true;
    }
    if (verb == "selection") {
      if (w.size() != 2) return StepFails(s, "selection PATH");
      const Selection* sel = surface.GetSelection();
      const int width = surface.GetWidth(), height = surface.GetHeight();
      std::ofstream f(w[1], std::ios::binary);
      f << "P5\n" << width << " " << height << "\n255\n";
      std::vector<char> row(static_cast<size_t>(width));
      // Row 0 is the south edge and the picture has north on top, so the rows are written from the
      // last to the first. Without a selection every pixel is 0, which gives a black picture of
      // the map's size.
      for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<char>(sel ? sel->GetByteChecked(x, y) : 0);
        f.write(row.data(), static_cast<std::streamsize>(row.size()));
      }
      if (!f) return StepFails(s, "could not write " + w[1]);
      return true;
    }
    return StepFails(s, "unknown step \"" + verb + "\"");
  }

  // Both streams belong to the caller and must outlive the run.
  std::ostream& out_;
  std::ostream& err_;
  BatchHost host_;
  platform::MemoryProfile profile_;
  std::string profilePath_;
  // Menus that have been loaded, by resource id. FindCommand and the popup namer use pointers into
  // this map.
  std::map<unsigned, MenuItem> menus_;
  // Exists only while Run executes its steps; the tool methods use it without a test for null.
  std::unique_ptr<MainFrameWnd> frame_;
  bool buttonDown_ = false;
  size_t unansweredSeen_ = 0;
};

}  // namespace

// Each call gets a new Runner, so menus, the button state and the in-memory profile do not carry
// over from one script to the next.
int RunBatchScript(const std::string& script, std::ostream& out, std::ostream& err, const std::string& profile) {
  Runner runner(out, err, profile);
  return runner.Run(script);
}

int RunBatchFile(const std::string& path, std::ostream& out, std::ostream& err, const std::string& profile) {
  // The file is read in binary mode, so its bytes arrive unchanged on every platform; ParseScript
  // removes the carriage returns of Windows line ends itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "cannot read " << path << "\n";
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return RunBatchScript(ss.str(), out, err, profile);
}

}  // namespace ferrow
