/*
 * Drives the program through batch scripts and compares the exit status, the printed lines and the
 * error text word for word. A script is a list of steps, and the indented lines under a step
 * answer the dialogs, menus or questions it opens; a step that fails ends the script with status 1
 * and its line number. Later tests add a recording mouse tool and a command table of their own, so
 * that clicks, option panes, previews and the progress bar's Cancel can be followed. Brush, tool
 * manager and tool log are shared by the whole process, so tests that touch them reset them.
 */
#include "batch/batch_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/dialog.h"
#include "platform/host.h"
#include "tools/mouse_tool.h"
#include "tools/surf_brush.h"
#include "tools/tool_manager.h"
#include "tools/tool_options_bar.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs without a profile file. The settings test calls RunBatchScript directly because it has to
// pass one.
Result RunScript(const std::string& script) {
  std::ostringstream out, err;
  int status = ferrow::RunBatchScript(script, out, err);
  return {status, out.str(), err.str()};
}

TEST(BatchRunner, RunsAShortScript) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_test";
  std::filesystem::create_directories(dir);
  std::string heights = (dir / "h.raw").string();
  Result r = RunScript("info\n"
                 "new 64 32 -10 10 5 -5\n"
                 "info\n"
                 "run \"Find Min/Max...\"\n"
                 "heights " + heights + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The first line describes the surface a script starts with, before any new step. The columns
  // are width, height, left, right, top, bottom and the height range, which is 0 0 for a new
  // surface.
  EXPECT_EQ(r.out, "512 512 -1 1 1 -1 0 0\n64 32 -10 10 5 -5 0 0\n");
  // The file holds bare samples without a header: 64 * 32 samples of 4 bytes make 8192 bytes.
  EXPECT_EQ(std::filesystem::file_size(heights), 64u * 32u * 4u);
  std::filesystem::remove_all(dir);
}

TEST(BatchRunner, FailedStepsEndTheScript) {
  struct Case {
    const char* script;
    // Null means that just the status is checked, because the wording is not fixed by this test.
    const char* error;
  };
  const Case cases[] = {
      {"frobnicate\ninfo\n", "line 1: unknown step \"frobnicate\"\n"},
      {"run \"No Such Command...\"\n", "line 1: no command \"No Such Command...\"\n"},
      {"  sigma: = 2\n", "line 1: an answer line before any step\n"},
      {"undo\n", "line 1: nothing to undo\n"},
      {"new 10\n", "line 1: new W H [LEFT RIGHT TOP BOTTOM]\n"},
      {"run \"Preferences...\"\n  No Such Field = 3\n", nullptr},
  };
  for (const Case& c : cases) {
    Result r = RunScript(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    if (c.error) {
      EXPECT_EQ(r.err, c.error) << c.script;
    }
    // An info step that still ran after the failure would print the starting 512 x 512 surface, so
    // its absence shows that the script stopped.
    EXPECT_EQ(r.out.find("512 512"), std::string::npos) << "nothing runs after a failed step";
  }
}

TEST(BatchRunner, CancelAndUndoThroughTheCommandTable) {
  Result r = RunScript("new 8 8\n"
                 "run \"Preferences...\"\n"
                 "  cancel\n"
                 "info\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Cancelling a dialog is an ordinary answer, not a failed step, so the script goes on to info
  // and ends with status 0.
  EXPECT_EQ(r.out, "8 8 -1 1 1 -1 0 0\n");
}

}  // namespace

namespace {

TEST(BatchRunner, QuestionAnswersOnAStepWithoutADialog) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_answer";
  std::filesystem::create_directories(dir);
  std::string png = (dir / "a.png").string();
  std::ostringstream out, err;
  // The answer line belongs to the save step and is meant for a question box instead of a dialog.
  // The script has to accept it there and carry on to info.
  int rc = ferrow::RunBatchScript("new 16 16\nsave " + png + "\n  answer Yes\ninfo\n", out, err);
  EXPECT_EQ(rc, 0) << err.str();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Every change of surface size gives the view's scroll bars the surface's range at the zoom, not
// only a zoom command (the client is 800 x 600).
TEST(BatchRunner, ScrollRangeFollowsEveryChangeOfSurfaceSize) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_scroll";
  std::filesystem::create_directories(dir);
  const std::string big = (dir / "big.hf2").string();
  Result r = RunScript("new 1024 1024\n"
                       "view\n"
                       "save " + big + "\n"
                       "new 64 64\n"
                       "view\n"
                       "open " + big + "\n"
                       "view\n"
                       "run \"Zoom In 2X\"\n"
                       "view\n"
                       "new 100 900\n"
                       "view\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Each range is size * zoom less the client size, but not below 0. At zoom 1, 1024 gives 1024 -
  // 800 = 224 and 1024 - 600 = 424; at zoom 2 it gives 1248 and 1448. The zoom of 2 stays for the
  // last surface, so 100 x 900 gives 0 across and 1800 - 600 = 1200 down.
  EXPECT_EQ(r.out,
            "zoom 1 scroll 0 0 of 224 424\n"
            "zoom 1 scroll 0 0 of 0 0\n"
            "zoom 1 scroll 0 0 of 224 424\n"
            "zoom 2 scroll 0 0 of 1248 1448\n"
            "zoom 2 scroll 0 0 of 0 1200\n");
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The settings table and the recent files are read at start from the profile file and written
// back at exit: a second start keeps what the first one chose (before, the second start wrote
// the defaults over them).
TEST(BatchRunner, SettingsAndRecentFilesSurviveTwoStarts) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_profile";
  // A profile left by an earlier run would supply the very values the first start is supposed to
  // write, so the directory is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "ferrow.ini").string(), file = (dir / "hills.hf2").string();
  std::ostringstream out1, err1;
  ASSERT_EQ(ferrow::RunBatchScript("new 32 32\nsave " + file + "\nopen " + file +
                                       "\nrun \"Preferences...\"\n  Display Mouse: = Deg, Min, Sec\n",
                                   out1, err1, ini),
            0)
      << err1.str();
  // Reads the whole profile file again on each call, so the two starts can be compared as text.
  auto read = [&] {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string first = read();
  ASSERT_NE(first.find(file), std::string::npos) << first;
  // The choice "Deg, Min, Sec" in the preferences is stored as the number 2.
  ASSERT_NE(first.find("DispPosn=2"), std::string::npos) << first;
  std::ostringstream out2, err2;
  ASSERT_EQ(ferrow::RunBatchScript("info\n", out2, err2, ini), 0) << err2.str();
  const std::string second = read();
  EXPECT_NE(second.find(file), std::string::npos) << "the recent files were lost:\n" << second;
  // The second script changes nothing, so the file it writes at exit must equal the first one in
  // full, not just in the two entries looked for above.
  EXPECT_EQ(second, first);
  std::filesystem::remove_all(dir);
}

}  // namespace

// ---- mouse tools, window menus, previews and the progress window's Cancel ----

namespace {

// A tool that records the events it receives and lays an option pane with one field over the
// options bar; it takes the brush size and shape, so the paint toolbar's buttons serve it.
class RecordingTool : public MouseTool::MouseToolBase {
 public:
  // The script can choose the tool by this number as well as by name, as in "tool 90".
  static constexpr int kToolId = 90;
  struct Event {
    char kind;  // 'd' press, 'm' move, 'u' release
    uint32_t flags;
    double x, y;
    bool shiftDown, ctrlDown;  // as the desktop tells them during the event
    bool operator==(const Event&) const = default;
  };
  // Kept static because the tool manager creates the tool through the factory, which leaves the
  // test without the object to ask. The log can thus be read after the script has ended;
  // RecordingToolScope empties it for the next test.
  static std::vector<Event>& Log() {
    static std::vector<Event> log;
    return log;
  }
  static double& Strength() {
    static double strength = 1;
    return strength;
  }

  // The bar is remembered for Deactivate and may be null, in which case the tool works without a
  // pane.
  bool Activate(MouseTool::ToolEvent* e) override {
    bar_ = e->optionsBar;
    if (bar_) bar_->SetPane(&pane_);
    return true;
  }
  // Takes the pane off the bar again. The pane is a member of the tool, so a bar that still
  // pointed to it would be left with a dead pointer once the tool is gone.
  bool Deactivate(MouseTool::ToolEvent*) override {
    if (bar_) bar_->SetPane(nullptr);
    return true;
  }
  bool OnLButtonDown(MouseTool::ToolEvent* e) override { return Record('d', *e); }
  bool OnMouseMove(MouseTool::ToolEvent* e) override { return Record('m', *e); }
  bool OnLButtonUp(MouseTool::ToolEvent* e) override { return Record('u', *e); }
  // The two flags let the script's Size and shape options work on this tool. The second line of
  // the tooltip is the short name that "tool Recorder" finds.
  bool GetInfo(MouseTool::ToolInfo* info) override {
    info->id = kToolId;
    info->flags = MouseTool::kBrushSize | MouseTool::kBrushShape;
    info->name = "Recording Tool";
    info->tooltip = "Records\nRecorder";
    return true;
  }

 private:
  class Pane : public platform::FieldDialog {
   public:
    // Starts from the shared setting, so a new pane shows the strength chosen last.
    double strength = Strength();
    // The pane reads its field back into the tool's settings as each control changes.
    void OnControlChanged(int, platform::DialogState& state) override {
      std::string message;
      // The base OnOK moves the control texts into the members and fails on text that does not
      // read. In that case the shared strength keeps its old value.
      if (Dialog::OnOK(state, message)) Strength() = strength;
    }

   protected:
    platform::DialogTemplate Frame() const override { return platform::DialogFrame(9703, "Recorder Options"); }
    void Fields(platform::FieldList& f) override { f.Edit(1001, "Strength:", strength); }
    bool HasStandardButtons() const override { return false; }
  };

  // Stores the keys twice, from the event's flags and from the host, because a tool may ask either
  // one. The test expects the two to agree for each event.
  bool Record(char kind, const MouseTool::ToolEvent& e) {
    const platform::Host& host = platform::GetHost();
    Log().push_back({kind, e.flags, e.x, e.y, host.IsShiftDown(), host.IsCtrlDown()});
    return true;
  }

  ToolOptionsBar* bar_ = nullptr;
  Pane pane_;
};

// Registers the recording tool for a test; the program's own tools come back afterwards.
class RecordingToolScope {
 public:
  // Clears what an earlier test left in the static log and strength before the factory is
  // registered.
  RecordingToolScope() {
    RecordingTool::Log().clear();
    RecordingTool::Strength() = 1;
    MouseTool::MouseToolManager::Instance().RegisterFactory(&factory_);
  }
  // The manager is reset in the destructor body, before the member factory_ is destroyed, so it
  // does not keep a pointer to a factory that is gone.
  ~RecordingToolScope() { MouseTool::MouseToolManager::ResetInstance(); }

 private:
  MouseTool::MouseToolSimpleFactory<RecordingTool> factory_;
};

TEST(BatchRunner, MouseStepsReachTheToolAtSampleCoordinatesWithTheirKeys) {
  RecordingToolScope scope;
  // The current brush belongs to the whole process. A new one is set before and after the test, so
  // the size and shape chosen here do not reach other tests.
  SetCurrentBrush(std::make_unique<SurfBrush>());
  // The last press comes after a zoom and a pan: the tool still receives the sample asked for.
  Result r = RunScript("new 512 512\n"
                       "tool Recorder\n"
                       "option Strength: 2.5\n"
                       "option Size 21\n"
                       "option shape round\n"
                       "press 10 20 shift\n"
                       "drag 11 21 12.5 22\n"
                       "release 12 22 ctrl\n"
                       "click 5 6 shift ctrl\n"
                       "run \"Zoom In 2X\"\n"
                       "tool Pan\n"
                       "press 300 300\n"
                       "drag 250 325\n"
                       "release 250 325\n"
                       "view\n"
                       "tool \"Recording Tool\"\n"
                       "tool 90\n"
                       "click 400 200\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The pan drags by 50 and 25 samples, which at zoom 2 makes 100 and 50 pixels of scroll. The
  // range is 512 * 2 less the client: 224 and 424.
  EXPECT_EQ(r.out, "zoom 2 scroll 100 50 of 224 424\n");
  using E = RecordingTool::Event;
  const uint32_t L = MouseTool::kLeftButton, S = MouseTool::kShift, C = MouseTool::kCtrl;
  // One drag step with two points gives two moves, and 12.5 arrives as sample 12. Keys belong to
  // the step that names them, so the moves after a press with shift carry none. The release no
  // longer has the left button in its flags.
  const std::vector<E> expected = {
      {'d', L | S, 10, 20, true, false}, {'m', L, 11, 21, false, false}, {'m', L, 12, 22, false, false},
      {'u', C, 12, 22, false, true},     {'d', L | S | C, 5, 6, true, true}, {'u', S | C, 5, 6, true, true},
      {'d', L, 400, 200, false, false},  {'u', 0, 400, 200, false, false},
  };
  EXPECT_EQ(RecordingTool::Log(), expected);
  EXPECT_DOUBLE_EQ(RecordingTool::Strength(), 2.5) << "the pane's field reached the tool";
  EXPECT_EQ(GetCurrentBrush().width, 21);
  EXPECT_NE(GetCurrentBrush().Type & SurfBrush::kRound, 0);
  SetCurrentBrush(std::make_unique<SurfBrush>());
}

TEST(BatchRunner, ToolAndMouseStepsRefuseWhatTheUserCouldNotDo) {
  // Needed for the cases that choose the Recorder. It accepts a Size, so 20 is refused for its
  // value, whereas the Pan tool has no such option at all.
  RecordingToolScope scope;
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"tool \"No Such Tool\"\n", "line 1: no tool \"No Such Tool\"\n"},
      {"tool \"Flood Fill Tool...\"\n", "line 1: \"Flood Fill Tool...\" is not available\n"},
      {"tool Pan\noption Strength: 2\n", "line 2: the tool \"Pan Tool\" has no option \"Strength:\"\n"},
      {"tool Pan\noption Size 21\n", "line 2: the tool \"Pan Tool\" has no option \"Size\"\n"},
      {"tool Recorder\noption Size 20\n", "line 2: the brush size is 5, 11, 21, 31, 41 or 51\n"},
      {"tool Recorder\noption Strength: = 2\n", "line 2: option LABEL VALUE\n"},
      {"drag 1 1\n", "line 1: drag without a press\n"},
      {"press 1 1\npress 2 2\n", "line 2: the button is already down\n"},
      {"press 1\n", "line 1: press X Y [shift] [ctrl]\n"},
      {"press 1 1 alt\n", "line 1: press X Y [shift] [ctrl]\n"},
      {"click 1 -200\n", "line 1: sample 1, -200 is outside the window\n"},
      {"cancel-progress 0\n", "line 1: cancel-progress N (N from 1)\n"},
  };
  for (const Case& c : cases) {
    Result r = RunScript(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.err, c.error) << c.script;
  }
}

// The Generate command of the tesselation window's menus, served by a table that a window would
// register: a dialog that previews a lift of the whole surface by its amount on the document.
class GenerateDialog : public platform::FieldDialog {
 public:
  // Both arguments are kept as references, so the preview and the list must outlive the dialog.
  explicit GenerateDialog(SurfacePreview& preview, std::vector<float>& seen) : preview_(preview), seen_(seen) {}
  double amount = 0;
  static int Lift(SurfMap& s, double amount) {
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) s.SetSample(x, y, s.GetRows()[y][x] + float(amount));
    return 0;
  }
  // The pointer to the surface is taken inside the callback. It stays null if the preview does not
  // run it, and then nothing is recorded. The height is read after Preview returns, so it shows
  // what the user would see.
  void OnPreview(platform::DialogState&) override {
    SurfMap* surface = nullptr;
    preview_.Preview([&](SurfMap& s) {
      surface = &s;
      return Lift(s, amount);
    });
    if (surface) seen_.push_back(surface->GetRows()[0][0]);
  }

 protected:
  platform::DialogTemplate Frame() const override { return platform::DialogFrame(9704, "Generate"); }
  void Fields(platform::FieldList& f) override { f.Edit(1001, "Amount:", amount); }
  bool HasPreviewButton() const override { return true; }

 private:
  SurfacePreview& preview_;
  std::vector<float>& seen_;
};

TEST(BatchRunner, MenuStepRunsTheCommandsOfTheWindowThatServesTheMenu) {
  int saves = 0;
  std::vector<float> seen;
  CommandTable table;
  table.SetOperation(cmd::kCmdTessSave, [&](DocContext&) { ++saves; });
  // A row without an operation is known to the table but cannot run, which is why "Load..." is
  // answered with "is not available" and not with "no command".
  table.DeclareRow(cmd::kCmdTessLoad);  // known, not built: disabled
  table.SetOperation(cmd::kCmdTessGenerate, [&](DocContext& context) {
    // Made before the dialog, which refers to it, and still there afterwards for Commit.
    SurfacePreview preview(context, "Generate");
    GenerateDialog dlg(preview, seen);
    // Leaving without a Commit drops the last preview: after the cancelled run the script's info
    // shows heights of 0 0 again.
    if (dlg.DoModal() != platform::IDOK) return;
    // The lift is done anew with the final amount, starting from the surface before the dialog.
    // After a preview of 5 and an OK with 4 the heights are 4, not 9.
    preview.Commit([&](SurfMap& s) { return GenerateDialog::Lift(s, dlg.amount); });
  });
  // A command that reports progress row by row through the surface-command road.
  table.SetOperation(cmd::kCmdTessClearAll, [](DocContext& context) {
    RunSurfaceChange(context, "Clear", [](SurfMap& s) {
      ThermInterface& therm = GetTherm();
      therm.Begin("Clearing", 1);
      for (int y = 0; y < s.GetHeight(); ++y) {
        for (int x = 0; x < s.GetWidth(); ++x) s.GetRows()[y][x] = 7;
        // Reports a row after it has been written, then looks at the cancel flag. A Cancel
        // therefore leaves a half-filled surface behind, and the callback still returns 0.
        therm.Update(y + 1, s.GetHeight());
        if (therm.IsCancelled()) break;
      }
      therm.End();
      return 0;
    });
  });
  {
    // The window serves menus 507 and 508 for as long as this object lives, which is the inner
    // block. The check after the block relies on its end.
    MenuCommandScope window(table, {507, 508});
    Result r = RunScript("new 32 32\n"
                         "menu 507 \"File>Save...\"\n"
                         "menu 507 \"&file > SAVE...:\"\n"
                         "menu 128 \"Find Min/Max...\"\n"
                         "menu 508 \"Generate\"\n"
                         "  Amount: = 1\n"
                         "  preview\n"
                         "  Amount: = 2\n"
                         "  preview\n"
                         "  Amount: = 3\n"
                         "  preview\n"
                         "  cancel\n"
                         "state\n"
                         "info\n"
                         "menu 507 \"Surface>Generate...\"\n"
                         "  Amount: = 5\n"
                         "  preview\n"
                         "  Amount: = 4\n"
                         "info\n"
                         "undo\n"
                         "info\n"
                         "cancel-progress 3\n"
                         "menu 507 \"Clear All\"\n"
                         "state\n"
                         "info\n"
                         "menu 507 \"Clear All\"\n"
                         "info\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Save ran twice because the menu text is matched without regard to case, the ampersand,
    // spaces around the separator and the trailing colon.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 5})) << "each preview starts from the surface before the dialog";
    // The height ranges follow the script: 0 after the cancelled dialog, 4 after the commit, 0
    // after the undo, still 0 after the Clear All stopped at the third progress position, and 7
    // after the one that ran to its end. The stopped run wrote some rows, so the 0 shows that they
    // were taken back.
    EXPECT_EQ(r.out,
              "path: \ntitle: Untitled\nmodified: 0 undo: 0\nrecent:\n"
              "32 32 -1 1 1 -1 0 0\n"
              "32 32 -1 1 1 -1 4 4\n"
              "32 32 -1 1 1 -1 0 0\n"
              "path: \ntitle: Untitled\nmodified: 1 undo: 0\nrecent:\n"
              "32 32 -1 1 1 -1 0 0\n"
              "32 32 -1 1 1 -1 7 7\n");

    struct Case {
      const char* script;
      const char* error;
    };
    // A value that does not read is refused at the Preview as at OK, and nothing is previewed.
    Result refused = RunScript("new 8 8\nmenu 508 Generate\n  Amount: = abc\n  preview\n  cancel\ninfo\n");
    // Text that does not read is the user's mistake and not a failed step: the message goes to the
    // output, the dialog stays open for its cancel line and the script ends with status 0.
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_EQ(refused.out, "message: Please enter a number.\n8 8 -1 1 1 -1 0 0\n");

    const Case refusals[] = {
        {"menu 507 \"Load...\"\n", "line 1: \"Load...\" is not available\n"},
        {"menu 507 \"No Such Thing\"\n", "line 1: no command \"No Such Thing\" in menu 507\n"},
        {"menu 509 \"Delete\"\n", "line 1: no window serves menu 509\n"},
        {"menu \"File>Save...\"\n", "line 1: menu ID \"MENU TEXT\"\n"},
        {"run \"Preferences...\"\n  preview\n", "line 1: dialog 448: no Preview button\n"},
        {"new 32 32\ncancel-progress 40\nmenu 507 \"Clear All\"\n",
         "line 3: the progress bar took only 33 positions before Cancel\n"},
    };
    // In the last case Clear All on 32 rows calls Update 32 times and the bar counts 33 positions,
    // so a Cancel at the 40th is never reached. That counts as a failure, so a script cannot
    // believe it cancelled something.
    for (const Case& c : refusals) {
      Result f = RunScript(c.script);
      EXPECT_EQ(f.status, 1) << c.script;
      EXPECT_EQ(f.err, c.error) << c.script;
    }
  }
  Result gone = RunScript("menu 507 \"File>Save...\"\n");
  EXPECT_EQ(gone.err, "line 1: no window serves menu 507\n") << "the window's scope ended";
}

// The tesselation tool's road: strokes through the mouse steps, a point's menu through the
// context step, the tool's keys, the window's fields, the profile editor's picture, the file.
TEST(BatchRunner, TesselationStepsDrawEditSaveAndLoad) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_tesselation";
  std::filesystem::create_directories(dir);
  const std::string saved = (dir / "t.obj").string();
  // The drag leaves three points, at x 4, 16 and 28. The click selects the middle one, and the
  // lines under its context step answer the popup and then the editor, where 1889 takes mouse
  // actions. The second context step hits no point and opens no menu. Key S changes the point
  // chosen by the last click, and the file is saved before key D, so what D does cannot show in
  // it.
  Result r = RunScript("new 64 64\n"
                       "tool \"Tesselate Tool\"\n"
                       "window 1604\n"
                       "  Point Height = 2\n"
                       "press 4 10\n"
                       "drag 16 10 28 10\n"
                       "release 28 10\n"
                       "click 16 10\n"
                       "context 16 10\n"
                       "  popup \"Loft Stroke\"\n"
                       "  1889 = move 200 100\n"
                       "  1889 = press 200 100\n"
                       "  1889 = move 200 20\n"
                       "  1889 = release 200 20\n"
                       "context 40 40\n"
                       "click 16 10\n"
                       "key S\n"
                       "  Up/Down (Z): = 4\n"
                       "menu 507 \"Save...\"\n"
                       "  file " + saved + "\n"
                       "key D\n"
                       "window 1604\n"
                       "  Close = 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // A single popup line shows that the context step at 40, 40, away from the points, opened no
  // menu.
  EXPECT_EQ(r.out, "popup: 508 -> Loft Stroke\n");
  // Opened in binary because the expected text has carriage returns, which a text-mode read could
  // change. The 64 samples span -1 to 1, so x = 4 becomes 4 * 2 / 64 - 1 = -0.875 and y = 10
  // becomes -0.6875.
  std::ifstream in(saved, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The middle point: dragged in the editor, then set to 4; the other two at the point height;
  // the editor numbered the stroke from 0.
  EXPECT_EQ(text.str(),
            "v -0.8750 -0.6875 2.0000\r\n#stroke 0 1 0\r\n"
            "v -0.5000 -0.6875 4.0000\r\n#stroke 1 1 1\r\n"
            "v -0.1250 -0.6875 2.0000\r\n#stroke 2 1 2\r\n");

  struct Case {
    const char* script;
    const char* error;
  };
  const Case refusals[] = {
      {"window 1604\n", "line 1: no window of dialog 1604 is open\n"},
      {"tool 25\nkey\n", "line 2: key KEY [shift] [ctrl]\n"},
      {"tool 25\nkey F13\n", "line 2: key KEY [shift] [ctrl]\n"},
      {"context 5\n", "line 1: context X Y\n"},
      {"tool 25\nclick 5 5\ncontext 5 5\n  popup \"No Such Entry\"\n", "line 3: menu 508: no entry \"No Such Entry\"\n"},
      {"tool 25\ncontext 40 40\n  popup Delete\n", "line 2: popup answers left for a menu that was not shown\n"},
  };
  // The last two cases differ in whether a menu appears: at the point 5, 5 it does, but lacks the
  // entry, while at 40, 40 none is shown and the popup answer is left unused. Both end the script.
  for (const Case& c : refusals) {
    Result f = RunScript(c.script);
    EXPECT_EQ(f.status, 1) << c.script;
    EXPECT_EQ(f.err, c.error) << c.script;
  }
  Result invalid = RunScript("tool 25\nwindow 1604\n  Point Height = x\npress 5 5\ndrag 30 5\nrelease 30 5\n");
  // A window's field with unreadable text is reported to the user when the stroke needs it, and
  // the script goes on, as with the refused dialog value in the menu test.
  EXPECT_EQ(invalid.status, 0) << invalid.err;
  EXPECT_EQ(invalid.out, "message: Please enter a number.\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
