// The main frame's logic: tool switching, the brush commands and their states, the bars, the
// title and help.
#include "shell/main_frame.h"

#include <gtest/gtest.h>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "core/command_ids.h"
#include "shell/command_router.h"
#include "support/scripted_fixture.h"
#include "tools/surf_brush.h"
#include "tools/tool_manager.h"

namespace {

// Stand-ins for the painting and selection families, by their ids and flags.
template <int Id, int Flags>
struct FlaggedTool : MouseTool::MouseToolBase {
  static constexpr int kToolId = Id;
  bool GetInfo(MouseTool::ToolInfo* info) override {
    info->id = Id;
    info->flags = Flags;
    info->statusText = "Raises an area on the map according to the current brush settings";
    return true;
  }
};
using RaiseTool = FlaggedTool<32, 7>;
using RectangleTool = FlaggedTool<21, 8>;

// Keeps the last text and the last visibility it was given, so the frame's calls can be checked
// without a real window.
struct RecordingFrameWindow : FrameWindow {
  std::string message, title;
  std::map<unsigned, bool> bars;
  void SetMessageText(const std::string& t) override { message = t; }
  void SetTitle(const std::string& t) override { title = t; }
  void ShowBar(unsigned id, bool visible) override { bars[id] = visible; }
};

class MainFrameTest : public ScriptedHostTest {
 protected:
  // The order matters. The map size must be in the profile before the new document is made, and
  // the tools must be registered before the frame exists. The frame is given plain pointers to the
  // document and the view, so both come before it.
  void SetUp() override {
    FerrowDoc::ResetFirstDocument();
    profile().WriteInt("Map", "XSize", 16);
    profile().WriteInt("Map", "YSize", 16);
    doc_ = std::make_unique<FerrowDoc>();
    view_ = std::make_unique<FerrowView>(doc_.get());
    doc_->OnNewDocument();
    // Starts from a fresh manager, so tools registered by an earlier test are gone.
    MouseTool::MouseToolManager::ResetInstance();
    auto& m = MouseTool::MouseToolManager::Instance();
    m.RegisterFactory(&raise_);
    m.RegisterFactory(&rectangle_);
    SetCurrentBrush(nullptr);
    frame_ = std::make_unique<MainFrameWnd>(doc_.get(), view_.get());
    frame_->SetWindow(&window_);
  }
  // Takes things down in the reverse order, users before what they use. The manager was given
  // pointers to this fixture's factories, so it is reset before they go away with the fixture.
  void TearDown() override {
    frame_.reset();
    view_.reset();
    doc_.reset();
    MouseTool::MouseToolManager::ResetInstance();
    SetCurrentBrush(nullptr);
    ScriptedHostTest::TearDown();
  }
  // Asks the command table for a command's state as a menu would. The table must know the command
  // even when it is disabled; being disabled shows only in the returned enabled value.
  CmdUI Update(unsigned id) {
    CmdUI ui;
    ui.id = id;
    EXPECT_TRUE(CommandTable::Instance().Update(id, doc_->GetContext(), ui)) << id;
    return ui;
  }
  // The command as the user chooses it: through the router, which runs only enabled commands.
  bool Run(unsigned id) {
    // Route returns false for a disabled command and does not run it, which the tests use to tell
    // a refusal from a run.
    CommandRouter router;
    router.SetDocument(doc_.get());
    return router.Route(id);
  }

  MouseTool::MouseToolSimpleFactory<RaiseTool> raise_;
  MouseTool::MouseToolSimpleFactory<RectangleTool> rectangle_;
  RecordingFrameWindow window_;
  std::unique_ptr<FerrowDoc> doc_;
  std::unique_ptr<FerrowView> view_;
  std::unique_ptr<MainFrameWnd> frame_;
};

TEST_F(MainFrameTest, StartsWithTheNullTool) {
  // Id 1 is the null tool.
  EXPECT_EQ(frame_->CurrentToolId(), 1);
  EXPECT_EQ(frame_->StatusHint(), "Ready");
}

TEST_F(MainFrameTest, ChoosingTheCurrentToolAgainGivesTheNullToolAndThenTheToolAgain) {
  ASSERT_TRUE(Run(33104));  // Raise
  EXPECT_EQ(frame_->CurrentToolId(), 32);
  EXPECT_TRUE(Update(33104).checked);
  // Choosing the tool that is already current works as a switch: 32 goes back to 1, and the same
  // command then brings 32 again.
  Run(33104);
  EXPECT_EQ(frame_->CurrentToolId(), 1);
  EXPECT_FALSE(Update(33104).checked);
  EXPECT_EQ(window_.message, "No Action is performed when this tool is selected");
  // The idle text follows the current tool, so it now matches the message the window was just
  // given.
  EXPECT_EQ(frame_->GetMessageString(MainFrameWnd::kIdleMessage), window_.message);
  Run(33104);
  EXPECT_EQ(frame_->CurrentToolId(), 32);
}

TEST_F(MainFrameTest, AnUnknownToolIdGivesTheNullToolAndSaysSo) {
  frame_->SetTool(35);  // no factory
  EXPECT_EQ(frame_->CurrentToolId(), 1);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "No Tool Options Available");
  // Tool 15 can be chosen although the fixture registers only 32 and 21. It has options, so the
  // bar's caption changes too.
  frame_->SetTool(15);
  EXPECT_EQ(frame_->CurrentToolId(), 15);
  EXPECT_EQ(frame_->GetToolOptionsBar()->WindowText(), "Tool Options");
  EXPECT_EQ(window_.message, "Move the displayed center of the window on the map");
}

TEST_F(MainFrameTest, BrushCommandsAreEnabledByTheToolsFlags) {
  const unsigned brushCommands[] = {33140, 33139, 33138, 33137, 33136, 33135, 33123, 33125};
  // Tool 21 carries flags 8 and tool 32 carries 7, and all eight commands follow that difference.
  frame_->SetTool(21);  // a selection tool
  for (unsigned id : brushCommands) EXPECT_FALSE(Update(id).enabled) << id;
  frame_->SetTool(32);  // a brush tool
  for (unsigned id : brushCommands) EXPECT_TRUE(Update(id).enabled) << id;
  EXPECT_TRUE(frame_->BrushOptionFlag());
}

// A height checks the smallest size command that covers it: 5 still belongs to the first, 6 to 11
// to the next, and 12 already to the one for 21. From 42 up the largest stays checked, even at 99.
// The ids run downward as the sizes grow.
TEST_F(MainFrameTest, TheSizeCommandCheckedFollowsTheBrushHeight) {
  struct Case {
    int height;
    unsigned checked;
  } cases[] = {{1, 33140}, {5, 33140}, {6, 33139}, {9, 33139}, {11, 33139}, {12, 33138}, {21, 33138},
               {22, 33137}, {31, 33137}, {41, 33136}, {42, 33135}, {45, 33135}, {99, 33135}};
  for (const auto& c : cases) {
    GetCurrentBrush().height = c.height;
    // Goes through all six commands, so that exactly one is checked for each height.
    for (unsigned id = 33135; id <= 33140; ++id)
      EXPECT_EQ(Update(id).checked, id == c.checked) << "height " << c.height << " command " << id;
  }
  // The size commands set 5, 11, 21, 31, 41 and 51 samples whatever their texts say (with a brush
  // tool current: without one they are disabled).
  EXPECT_FALSE(Run(33139));
  // The null tool was current until now, which is why the command above was refused.
  frame_->SetTool(32);
  Run(33139);
  EXPECT_EQ(GetCurrentBrush().width, 11);
  Run(33135);
  EXPECT_EQ(GetCurrentBrush().height, 51);
}

TEST_F(MainFrameTest, RoundThenSquareClearsBothShapeBits) {
  // Both shape bits start cleared, so the bits found after the first command were set by it.
  GetCurrentBrush().Type = 0;
  frame_->SetTool(32);  // a tool with a brush shape
  Run(33125);
  // Round sets both bits of 0x3000 together, and square clears both, so neither may stay behind
  // when the shape changes.
  EXPECT_EQ(GetCurrentBrush().Type & 0x3000, 0x3000);
  EXPECT_TRUE(Update(33125).checked);
  Run(33123);
  EXPECT_EQ(GetCurrentBrush().Type & 0x3000, 0);
  EXPECT_TRUE(Update(33123).checked);
  EXPECT_FALSE(Update(33125).checked);
}

TEST_F(MainFrameTest, CustomToolsKeepTheToolWhenTheBrushEditorIsCancelled) {
  frame_->SetTool(15);
  // No answer is queued for the brush editor, so it ends as a cancel. The tool may change only
  // after the editor is accepted, and tool 15 stays.
  frame_->OnToolCommand(cmd::kCmdCustomPaintTool);
  EXPECT_EQ(frame_->CurrentToolId(), 15);
}

TEST_F(MainFrameTest, CommandsOfToolsNotBuiltAreDisabledAndDoNotRun) {
  // Raise and Rectangle have factories here; Flood Fill and Paint Line have none.
  EXPECT_TRUE(Update(cmd::kCmdRaiseTool).enabled);
  EXPECT_TRUE(Update(cmd::kCmdRectangleSelectionTool).enabled);
  // Without a factory the tool cannot be made, so its command is disabled up front and the router
  // refuses it. The current tool stays the null tool.
  for (unsigned id : {cmd::kCmdFloodFillTool, cmd::kCmdPaintLineTool}) {
    EXPECT_FALSE(Update(id).enabled) << id;
    EXPECT_FALSE(Run(id)) << id;
  }
  EXPECT_EQ(frame_->CurrentToolId(), 1);
  EXPECT_TRUE(host().Dialogs().empty()) << "no dialog for a disabled command";
}

TEST_F(MainFrameTest, FrameCommandsAreDisabledWithoutAFrame) {
  // The commands remain in the table when the frame is gone, so their state can still be asked
  // for, and the answer must be disabled.
  frame_.reset();
  EXPECT_FALSE(Update(cmd::kCmdRaiseTool).enabled);
  EXPECT_FALSE(Update(MainFrameWnd::kToolBarCommand).enabled);
  EXPECT_FALSE(Run(MainFrameWnd::kToolBarCommand));
}

TEST_F(MainFrameTest, TitleShowsTheTruncatedZoomPercent) {
  // 0.125 is 12.5 percent and shows as 12, and a third shows as 33: the fraction is cut off, not
  // rounded.
  view_->SetZoom(0.125);
  EXPECT_EQ(frame_->FrameTitle(), doc_->GetTitle() + " @ 12% - Ferrow");
  view_->SetZoom(1.0 / 3);
  EXPECT_EQ(frame_->FrameTitle(), doc_->GetTitle() + " @ 33% - Ferrow");
  // FrameTitle only builds the text; this call hands it to the window.
  frame_->OnUpdateFrameTitle();
  EXPECT_EQ(window_.title, doc_->GetTitle() + " @ 33% - Ferrow");
}

TEST_F(MainFrameTest, TheToolBarCommandHidesAndShowsTheOptionsBarWithIt) {
  // One command drives both bars, hiding the options bar along with the main toolbar, and its
  // check mark follows. A second run brings both back.
  Run(MainFrameWnd::kToolBarCommand);
  EXPECT_FALSE(window_.bars[MainFrameWnd::kMainToolbar]);
  EXPECT_FALSE(window_.bars[MainFrameWnd::kOptionsBar]);
  EXPECT_FALSE(Update(MainFrameWnd::kToolBarCommand).checked);
  Run(MainFrameWnd::kToolBarCommand);
  EXPECT_TRUE(window_.bars[MainFrameWnd::kMainToolbar]);
  EXPECT_TRUE(window_.bars[MainFrameWnd::kOptionsBar]);
  Run(MainFrameWnd::kPaintToolbar);
  // The paint toolbar starts out visible, so a single run hides it and clears the mark.
  EXPECT_FALSE(Update(MainFrameWnd::kPaintToolbar).checked);
}

TEST_F(MainFrameTest, HelpCommandsMap) {
  EXPECT_EQ(MainFrameWnd::MapHelpCommand(1), 15);
  EXPECT_EQ(MainFrameWnd::MapHelpCommand(3), 1);
  EXPECT_EQ(MainFrameWnd::MapHelpCommand(11), 0);
  // A command without a mapping of its own comes back unchanged.
  EXPECT_EQ(MainFrameWnd::MapHelpCommand(7), 7);
}

TEST_F(MainFrameTest, PositionPaneShowsTheViewsReadOut) {
  view_->UpdateCursorPosition(2, 3);
  // The pane repeats the text the view made for the last cursor position, so the position has to
  // be set first.
  EXPECT_EQ(Update(MainFrameWnd::kPosnPane).text, view_->GetCursorText());
  EXPECT_FALSE(view_->GetCursorText().empty());
}

}  // namespace
