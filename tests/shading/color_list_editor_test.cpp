// The colour-list editor's window logic: the preview strip it draws, the position read-out, the
// Delete key in the list, and Load and Save, which say when they fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/canvas.h"
#include "shading/color_list.h"
#include "support/scripted_fixture.h"

namespace {

using ColorListEditorTest = ScriptedHostTest;

ColorListEditDlg BlackToWhite() {
  ColorListEditDlg dlg;
  dlg.list.SetDefault();  // black to white, linear
  return dlg;
}

TEST_F(ColorListEditorTest, StripRunsDownTheListInsideItsFrame) {
  ColorListEditDlg dlg = BlackToWhite();
  std::vector<uint8_t> pixels(size_t(8) * 12 * 4, 0x55);
  platform::CanvasTarget target;
  target.bits = pixels.data();
  target.width = 8;
  target.height = 12;
  target.bottomUp = false;
  platform::Canvas canvas(target);
  platform::DialogState state(dlg.Template());
  dlg.DrawControl(ColorListEditDlg::kPreview, canvas, state);
  EXPECT_EQ(canvas.GetPixel(0, 5), 0x000000u) << "the frame";
  EXPECT_EQ(canvas.GetPixel(4, 0), 0x000000u);
  EXPECT_EQ(canvas.GetPixel(4, 1), 0x000000u) << "t = 0 at the top";
  // Row y shows Lookup((y - 1) / (height - 1)): row 10 is t = 9 / 11.
  EXPECT_EQ(canvas.GetPixel(4, 10), dlg.list.Lookup(9.0f / 11.0f));
  EXPECT_GT(canvas.GetPixel(4, 10) & 0xFF, canvas.GetPixel(4, 5) & 0xFF) << "lighter downwards";

  dlg.OnControlMouse(ColorListEditDlg::kPreview, 4, 6, 8, 12, state);
  EXPECT_EQ(state.Text(ColorListEditDlg::kReadout), "0.50");
  dlg.OnControlMouse(ColorListEditDlg::kPreview, 0, 6, 8, 12, state);
  EXPECT_EQ(state.Text(ColorListEditDlg::kReadout), "") << "the frame is outside";
  dlg.OnControlMouse(ColorListEditDlg::kPreview, -1, -1, 8, 12, state);
  EXPECT_EQ(state.Text(ColorListEditDlg::kReadout), "");
}

TEST_F(ColorListEditorTest, DeleteKeyRemovesTheSelectedEntry) {
  ColorListEditDlg dlg = BlackToWhite();
  platform::DialogState state(dlg.Template());
  state.SetState(ColorListEditDlg::kList, 0);
  EXPECT_FALSE(dlg.OnControlKey(ColorListEditDlg::kList, 65, state)) << "other keys pass";
  ASSERT_TRUE(dlg.OnControlKey(ColorListEditDlg::kList, 46, state));
  ASSERT_EQ(dlg.list.GetSize(), 1);
  EXPECT_EQ(dlg.list.At(0), 0xFFFFFFu);
}

// "&Remove" with Shift, Ctrl or Alt held asks "Remove all entries?" and on Yes empties the list
// with row 0 selected; without a modifier it removes the selected entry and keeps that row.
TEST_F(ColorListEditorTest, RemoveWithAModifierHeldOffersToRemoveAll) {
  struct Case {
    const char* held;
    void (platform::ScriptedHost::*press)(bool);
  };
  const Case cases[] = {{"Shift", &platform::ScriptedHost::SetShift},
                        {"Ctrl", &platform::ScriptedHost::SetCtrl},
                        {"Alt", &platform::ScriptedHost::SetAlt}};
  // Black, white and red, the editor open with row 1 selected.
  auto open = [](ColorListEditDlg& dlg, platform::DialogState& state) {
    dlg.list.Append(0x0000FF);
    dlg.OnInitDialog(state);
    state.SetState(ColorListEditDlg::kList, 1);
  };
  for (const Case& c : cases) {
    ColorListEditDlg dlg = BlackToWhite();
    platform::DialogState state(dlg.Template());
    open(dlg, state);
    const size_t before = host().Messages().size();
    (host().*c.press)(true);
    host().QueueMessageAnswer(platform::IDYES);
    dlg.OnControlChanged(ColorListEditDlg::kRemove, state);
    (host().*c.press)(false);
    ASSERT_EQ(host().Messages().size(), before + 1) << c.held;
    EXPECT_EQ(host().Messages().back().text, "Remove all entries?");
    EXPECT_EQ(dlg.list.GetSize(), 0) << c.held;
    EXPECT_EQ(state.State(ColorListEditDlg::kList), 0) << c.held;
  }
  ColorListEditDlg dlg = BlackToWhite();
  platform::DialogState state(dlg.Template());
  open(dlg, state);
  const size_t before = host().Messages().size();
  dlg.OnControlChanged(ColorListEditDlg::kRemove, state);
  EXPECT_EQ(host().Messages().size(), before) << "no question without a modifier";
  ASSERT_EQ(dlg.list.GetSize(), 2);
  EXPECT_EQ(dlg.list.At(1), 0x0000FFu);
  EXPECT_EQ(state.Items(ColorListEditDlg::kList).size(), 2u);
  EXPECT_EQ(state.State(ColorListEditDlg::kList), 1) << "the row stays selected";
}

TEST_F(ColorListEditorTest, LoadAndSaveSayWhenTheyFail) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ferrow_colour_editor";
  std::filesystem::create_directories(dir);
  ColorListEditDlg dlg = BlackToWhite();
  EXPECT_EQ(dlg.Save((dir / "missing" / "list.txt").string()), -1);
  EXPECT_EQ(dlg.Load((dir / "absent.txt").string()), -1);
  ASSERT_EQ(host().Messages().size(), 2u);
  EXPECT_NE(host().Messages()[0].text.find("Unable to save"), std::string::npos);
  EXPECT_NE(host().Messages()[1].text.find("Unable to open"), std::string::npos);
  EXPECT_EQ(dlg.list.GetSize(), 2) << "a failed load keeps the entries";

  // A saved list loads back into another editor.
  const std::string path = (dir / "list.txt").string();
  dlg.list.Append(0x0000FF);
  ASSERT_EQ(dlg.Save(path), 0);
  ColorListEditDlg other;
  ASSERT_EQ(other.Load(path), 0);
  EXPECT_EQ(other.list.GetSize(), 3);
  EXPECT_EQ(other.list.At(2), 0x0000FFu);

  // Random bytes, or a list cut before its end, are not a colour list: a message, and the list
  // stays as it was.
  std::string noise;
  uint32_t state = 3;
  for (int i = 0; i < 2000; ++i) noise += char((state = state * 1664525u + 1013904223u) >> 24);
  std::ofstream((dir / "random.txt").string(), std::ios::binary) << noise;
  std::ofstream((dir / "cut.txt").string()) << "ColorList\nData\n 255, 0, 0,\n";
  for (const char* name : {"random.txt", "cut.txt"}) {
    const size_t before = host().Messages().size();
    EXPECT_EQ(other.Load((dir / name).string()), -1) << name;
    ASSERT_EQ(host().Messages().size(), before + 1) << name;
    EXPECT_NE(host().Messages().back().text.find("holds no colour list"), std::string::npos) << name;
    EXPECT_EQ(other.list.GetSize(), 3) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
