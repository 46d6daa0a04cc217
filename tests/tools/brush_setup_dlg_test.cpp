// "Edit Paintbrush Settings" and the brush presets, run through the scripted host: the Type word
// shown and packed back, the form groups, the kernel button, and presets listed, loaded, saved
// and refused.
#include "tools/brush_setup_dlg.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/settings.h"
#include "platform/atomic_file.h"
#include "support/document_fixture.h"
#include "tools/brush_presets.h"
#include "tools/paint_tools.h"
#include "tools/paintbrush_pane.h"
#include "tools/tool_options_bar.h"

namespace {

// Runs the brush dialog, the preset functions and the painting pane against preset files in a
// temporary folder. A test queues its answers, runs the dialog on a set of parameters, then looks
// at the result, the parameters and the last state of the controls. The current brush and the
// preset folder and name are shared by the whole program, so the fixture sets them anew for each
// test. Presets are written through a SurfBrush, in the same text form that the loader reads.
class BrushDialogTest : public DocumentFolderTest {
 protected:
  void SetUp() override {
    DocumentFolderTest::SetUp();
    SetCurrentBrush(nullptr);
    WriteSettingsString("PresetDir", Dir());
    WriteSettingsString("PresetName", "");
  }
  void TearDown() override {
    SetCurrentBrush(nullptr);
    DocumentFolderTest::TearDown();
  }
  // Runs the dialog on `parms` with the answers given; the dialog's result.
  int Run(BrushParms& parms, platform::DialogAnswer answer) {
    // The template id is filled in here, so tests can leave it out or pass 0.
    answer.dialogId = BrushSetupDlg::kTemplateId;
    host().QueueDialog(std::move(answer));
    return EditBrushParms(parms);
  }
  const platform::DialogState& LastState() { return host().Dialogs().back().finalState; }
  void WritePreset(const std::string& name, const BrushParms& parms) {
    // The comment line at the top also checks that the loader passes over such lines.
    std::ofstream(Dir(name)) << "# a preset\n" << SurfBrush(parms).BlockText();
  }
};

TEST_F(BrushDialogTest, TheTypeWordOpensAsItsControlsAndPacksBack) {
  // A row gives the word put in, the list positions and check marks it must show, and the word
  // packed again by OK. In 0x10213 the lowest digit 3 is the type, the next digit 1 the operation,
  // 0x200 the feedback mark and 0x10000 form 1. A position of -1 means that no entry fits, and
  // those bits must then survive unchanged.
  struct Case {
    int word;
    int type, operation, form;
    int feedback, soft, round;
    int packed;
  };
  const Case cases[] = {
      {0x3000, 0, 0, 0, 0, 1, 1, 0x3000},
      {0x10213, 3, 1, 1, 1, 0, 0, 0x10213},
      // Bit 0x800 and bits above 17 mean nothing and are dropped.
      {0x60C12, 2, 1, 2, 0, 0, 0, 0x20412},
      // A smudge or Replace brush stays one; a source or operation without an entry stays as it was.
      {0x3085, 5, 8, 0, 0, 1, 1, 0x3085},
      {0x30F7, -1, -1, 0, 0, 1, 1, 0x30F7},
      {0x30000, 0, 0, -1, 0, 0, 0, 0x30000},
  };
  for (const Case& c : cases) {
    BrushParms parms;
    parms.Type = c.word;
    // These three are given values of their own so that a dialog which rebuilt the parameters from
    // its controls alone would be caught.
    parms.Flow = 0.3f;
    parms.FadeSteps = 7;
    parms.AllPoints = true;
    ASSERT_EQ(Run(parms, platform::DialogAnswer()), platform::IDOK) << c.word;
    const platform::DialogState& s = LastState();
    EXPECT_EQ(s.State(BrushSetupDlg::kType), c.type) << c.word;
    EXPECT_EQ(s.State(BrushSetupDlg::kOperation), c.operation) << c.word;
    EXPECT_EQ(s.State(BrushSetupDlg::kForm), c.form) << c.word;
    EXPECT_EQ(s.State(BrushSetupDlg::kFeedback), c.feedback) << c.word;
    EXPECT_EQ(s.State(BrushSetupDlg::kSoftEdge), c.soft) << c.word;
    EXPECT_EQ(s.State(BrushSetupDlg::kRound), c.round) << c.word;
    EXPECT_EQ(parms.Type, c.packed) << std::hex << c.word;
    EXPECT_EQ(parms.Flow, 0.3f);
    EXPECT_EQ(parms.FadeSteps, 7);
    EXPECT_TRUE(parms.AllPoints) << "fields the dialog does not show pass through";
  }
}

TEST_F(BrushDialogTest, TheFormEnablesItsGroupAndKeepsTheOthersTexts) {
  BrushParms parms;
  parms.DataExpr = "x*y";
  parms.MaskExpr = "1-r*r";
  parms.Bias = 0.25f;
  // Choosing the Image form enables the file name and disables the formula controls.
  ASSERT_EQ(Run(parms, platform::DialogAnswer().Set("&Form:", "Image").Set("File:", "stone.png")),
            platform::IDOK);
  const platform::DialogState& s = LastState();
  EXPECT_FALSE(s.Enabled(BrushSetupDlg::kBias));
  EXPECT_FALSE(s.Enabled(BrushSetupDlg::kMask));
  EXPECT_TRUE(s.Enabled(BrushSetupDlg::kFile));
  EXPECT_EQ(parms.Type & 0x30000, BrushParms::kImageForm);
  EXPECT_EQ(parms.FileName, "stone.png");
  // The disabled controls still hold their texts, so a brush switched to Image and back does not
  // lose its expressions.
  EXPECT_EQ(parms.DataExpr, "x*y");
  EXPECT_EQ(parms.MaskExpr, "1-r*r");
  EXPECT_EQ(parms.Bias, 0.25f);
}

TEST_F(BrushDialogTest, TheKernelButtonServesTheConvolveSourceOnly) {
  BrushParms parms;
  // The first run changes nothing and shows the button for the default source. The second starts
  // from the same parameters and switches to Convolve.
  ASSERT_EQ(Run(parms, platform::DialogAnswer()), platform::IDOK);
  EXPECT_FALSE(LastState().Enabled(BrushSetupDlg::kEditKernel));
  ASSERT_EQ(Run(parms, platform::DialogAnswer().Set("&Type:", "Convolve")), platform::IDOK);
  EXPECT_TRUE(LastState().Enabled(BrushSetupDlg::kEditKernel));
  EXPECT_EQ(parms.SourceKind(), BrushParms::kConvolve);
}

TEST_F(BrushDialogTest, AValueThatDoesNotReadKeepsTheDialogOpen) {
  BrushParms parms;
  const BrushParms before = parms;
  // OK is refused once because the width is no number. The dialog stays open with no answers left,
  // and the run then ends as a cancel.
  EXPECT_EQ(Run(parms, platform::DialogAnswer().Set("&Width:", "wide")), platform::IDCANCEL);
  EXPECT_EQ(host().Dialogs().back().refusals, 1);
  EXPECT_TRUE(parms == before);
}

TEST_F(BrushDialogTest, APresetFillsTheControlsAndOnlyOkKeepsIt) {
  // An empty folder lists one placeholder instead of nothing.
  EXPECT_EQ(brushpreset::List(Dir()), std::vector<std::string>{brushpreset::kNoPresets});
  BrushParms preset;
  preset.width = 31;
  preset.Value = 4.0f;
  preset.Type = 0x10225;
  preset.MaskExpr = "1";
  preset.Flow = 0.5f;
  WritePreset("Rocks.BRS", preset);
  WritePreset("grass.brs", BrushParms());
  std::ofstream(Dir("notes.txt")) << "not a preset\n";
  // The extension matches in either case, and notes.txt is left out. Rocks.BRS comes first, which
  // the check of position 0 at the end relies on.
  EXPECT_EQ(brushpreset::List(Dir()), (std::vector<std::string>{"Rocks.BRS", "grass.brs"}));

  BrushParms parms;
  const BrushParms before = parms;
  // The final false closes the dialog by Cancel. The width control shows the preset's 31, while
  // the caller's parameters stay as they were.
  ASSERT_EQ(Run(parms, platform::DialogAnswer(0, {}, false).Set("Presets:", "Rocks.BRS")), platform::IDCANCEL);
  EXPECT_EQ(LastState().Text(BrushSetupDlg::kWidth), "31");
  EXPECT_TRUE(parms == before) << "Cancel after loading a preset leaves the parameters";
  ASSERT_EQ(Run(parms, platform::DialogAnswer().Set("Presets:", "Rocks.BRS")), platform::IDOK);
  EXPECT_EQ(parms.width, 31);
  EXPECT_EQ(parms.Type, 0x10225);
  EXPECT_EQ(parms.MaskExpr, "1");
  // Flow keeps the value the parameters had before, 1.0, although the file was written from a
  // brush with 0.5.
  EXPECT_EQ(parms.Flow, 1.0f) << "the preset's Flow is not taken";
  EXPECT_EQ(GetSettingsString("PresetName"), "Rocks.BRS");
  // The next opening selects the last preset chosen.
  ASSERT_EQ(Run(parms, platform::DialogAnswer()), platform::IDOK);
  EXPECT_EQ(LastState().State(BrushSetupDlg::kPresets), 0);
}

TEST_F(BrushDialogTest, PresetsThatCannotBeReadSayWhy) {
  // This file opens but holds only a kernel block and no brush block, so it gives the reading
  // error. The missing gone.brs gives the opening error instead.
  std::ofstream(Dir("empty.brs")) << "Kernel\nSize 3\nKernelEnd\n";
  BrushParms parms;
  Run(parms, platform::DialogAnswer().Set("Presets:", "empty.brs"));
  EXPECT_EQ(host().MessageTexts().back(), "Error reading brush definition " + Dir("empty.brs"));
  BrushParms loaded;
  EXPECT_FALSE(brushpreset::Load(Dir(), "gone.brs", loaded));
  EXPECT_EQ(host().MessageTexts().back(), "Error opening brush definition " + Dir("gone.brs"));
  // The placeholder of an empty folder does nothing.
  WriteSettingsString("PresetDir", Dir("none"));
  // Counted before the run, so that picking the placeholder is seen to add no message.
  const size_t messages = host().Messages().size();
  Run(parms, platform::DialogAnswer().Set("Presets:", brushpreset::kNoPresets));
  EXPECT_EQ(host().Messages().size(), messages);
}

TEST_F(BrushDialogTest, SavingProposesTheNextUntitledNameAndReportsAFailedWrite) {
  // With numbers 1 and 2 taken, the proposal is number 3. A preset name that is already known is
  // proposed as it stands.
  std::ofstream(Dir("Untitled-1.brs")) << "Brush\nBrushEnd\n";
  std::ofstream(Dir("Untitled-2.brs")) << "Brush\nBrushEnd\n";
  EXPECT_EQ(brushpreset::Proposal(Dir(), ""), Dir("Untitled-3.brs"));
  EXPECT_EQ(brushpreset::Proposal(Dir(), "Rocks.brs"), Dir("Rocks.brs"));
  host().QueueFile(Dir("saved.brs"));
  BrushParms parms;
  // The width is changed before the button is pressed. The saved file must hold 41, so saving
  // takes what the controls show and does not wait for OK.
  ASSERT_EQ(Run(parms, platform::DialogAnswer().Set("&Width:", "41").Set("&Save Preset...", "")), platform::IDOK);
  ASSERT_FALSE(host().FileRequests().empty());
  EXPECT_EQ(host().FileRequests().back().title, "Save brush settings file");
  EXPECT_EQ(host().FileRequests().back().initialPath, Dir("Untitled-3.brs"));
  EXPECT_EQ(LastState().Text(BrushSetupDlg::kPresets), "saved.brs");
  BrushParms back;
  ASSERT_TRUE(brushpreset::Load(Dir(), "saved.brs", back));
  EXPECT_EQ(back.width, 41);
  // A file that cannot be written is reported, and nothing is left of it.
  platform::AtomicFile::FailCommitsForTesting(ENOSPC);
  host().QueueFile(Dir("full.brs"));
  Run(parms, platform::DialogAnswer().Set("&Save Preset...", ""));
  platform::AtomicFile::FailCommitsForTesting(0);
  // Searched for within the message rather than compared whole, so the text may go on after the
  // path.
  EXPECT_NE(host().MessageTexts().back().find("Unable to save brush settings to " + Dir("full.brs")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Dir("full.brs")));
}

TEST_F(BrushDialogTest, ACancelledFolderChooserKeepsThePresetFolder) {
  WriteSettingsString("PresetName", "Rocks.brs");
  // An empty answer stands for a cancelled chooser, after which both the folder and the preset
  // name must be unchanged.
  host().QueueFolder(std::nullopt);
  BrushParms parms;
  // The button is addressed by its control id written as text instead of by a label.
  Run(parms, platform::DialogAnswer(0, {}, false).Set(std::to_string(BrushSetupDlg::kPresetFolder), ""));
  EXPECT_EQ(GetSettingsString("PresetDir"), Dir());
  EXPECT_EQ(GetSettingsString("PresetName"), "Rocks.brs");
  EXPECT_EQ(host().FolderTitles().back(), "Select Brush Presets Directory");
  std::filesystem::create_directories(Dir("other"));
  host().QueueFolder(Dir("other"));
  Run(parms, platform::DialogAnswer(0, {}, false).Set(std::to_string(BrushSetupDlg::kPresetFolder), ""));
  EXPECT_EQ(GetSettingsString("PresetDir"), Dir("other")) << "a chosen folder is kept at once, Cancel or not";
  // The remembered name belonged to the old folder, so changing the folder clears it.
  EXPECT_EQ(GetSettingsString("PresetName"), "");
}

TEST_F(BrushDialogTest, TheCurrentBrushEditsThroughTheDialog) {
  SurfBrush& b = GetCurrentBrush();
  host().QueueDialog(platform::DialogAnswer(BrushSetupDlg::kTemplateId).Set("&Height:", "20"));
  EXPECT_EQ(b.Edit(), platform::IDOK);
  // The dialog was given 20, and the rebuilt brush rounds it up to the next odd size. The
  // reference taken above stays usable because the brush is changed in place.
  EXPECT_EQ(b.height, 21) << "rebuilt: sizes odd";
  host().QueueDialogCancel(BrushSetupDlg::kTemplateId);
  EXPECT_EQ(b.Edit(), platform::IDCANCEL);
}

// The painting pane's presets: a preset chosen there becomes the current brush whole.
TEST_F(BrushDialogTest, APresetChosenInThePaneBecomesTheCurrentBrush) {
  BrushParms smudge;
  smudge.Type = 0x10005;
  smudge.width = 9;
  smudge.MaskExpr = "1";
  WritePreset("smudge.brs", smudge);
  ToolOptionsBar bar;
  uitool::ToolSet paint;
  MouseTool::ToolEvent e;
  // The bar has to be in the event before the tool set is activated, since the pane is put up
  // there.
  e.optionsBar = &bar;
  paint.Activate(&e);
  // This state belongs to the pane, so it is used only until Deactivate takes the pane down.
  platform::DialogState& s = *bar.PaneState();
  EXPECT_EQ(s.Items(uitool::ToolbarPaintbrush::kPresets), std::vector<std::string>{"smudge.brs"});
  s.SetState(uitool::ToolbarPaintbrush::kPresets, 0);
  // Setting the list position alone tells nobody. This call reports the change as a user's click
  // would, and the pane then loads the preset.
  bar.ControlChanged(uitool::ToolbarPaintbrush::kPresets);
  EXPECT_EQ(GetCurrentBrush().Type, 0x10005);
  EXPECT_EQ(s.Text(uitool::ToolbarPaintbrush::kWidth), "9");
  EXPECT_EQ(GetSettingsString("PresetName"), "smudge.brs");
  paint.Deactivate(&e);
  EXPECT_EQ(bar.Pane(), nullptr);
}

}  // namespace
