/*
 * Checks the toolbars the program loads from its text resource against fixed button lists, the
 * main menu, the string table and the icon files, and then feeds malformed text to the parser. The
 * tests on shipped data start from ProgramToolbars, which loads afresh on each call, so they share
 * no state and can run in any order. Lookups go through FindToolbar, and its result is asserted
 * non-null before use.
 */
#include "shell/toolbar_resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "core/command_ids.h"
#include "shell/menu_resource.h"

namespace {

// A failed load is recorded with EXPECT because ASSERT returns without a value and cannot be used
// in a function with a result. The empty vector then lets the caller go on: its loops run zero
// times and FindToolbar has nothing to find.
std::vector<Toolbar> ProgramToolbars() {
  std::string error;
  auto toolbars = LoadToolbarResources(error);
  EXPECT_TRUE(toolbars) << error;
  return toolbars ? *toolbars : std::vector<Toolbar>();
}

// Falls back to an empty popup on failure, so FindCommand can still be called on the result while
// the recorded failure explains why nothing is found.
MenuItem MainMenu() {
  std::string error;
  auto menu = LoadMenuResource(128, error);
  EXPECT_TRUE(menu) << error;
  return menu ? *menu : MenuItem::Popup("");
}

// Separators stay in the list, so comparing it also pins where the gaps between button groups
// fall.
std::vector<unsigned> ButtonIds(const Toolbar& bar) {
  std::vector<unsigned> ids;
  for (const auto& button : bar.buttons) ids.push_back(button.id);
  return ids;
}

// Commands that only a toolbar offers: the pan and zoom tools, the painting tools, the brush
// shape and the brush sizes.
const std::set<unsigned> kToolbarOnly = {
    cmd::kCmdPanTool,     cmd::kCmdZoomTool,    cmd::kCmdPaintTool,    cmd::kCmdLowerTool,   cmd::kCmdRaiseTool,
    cmd::kCmdBlurTool,    cmd::kCmdSharpenTool, cmd::kCmdNoiseTool,    cmd::kCmdBrushSquare, cmd::kCmdBrushRound,
    cmd::kCmdBrushSize5,  cmd::kCmdBrushSize11, cmd::kCmdBrushSize21,  cmd::kCmdBrushSize31, cmd::kCmdBrushSize41,
    cmd::kCmdBrushSize51,
};

}  // namespace

TEST(ToolbarResource, ButtonsInOrder) {
  const auto toolbars = ProgramToolbars();
  // 0 is a separator.
  const std::map<unsigned, std::vector<unsigned>> expected = {
      {128, {57600, 57601, 32813, 0, 57643, 57644, 0, 32783, 32784, 0, 32787, 32786, 33263, 33285, 0,
             33063, 33061, 33238, 33241, 33244, 0, 33310, 0, 33079, 0, 57664}},
      {200, {33009, 33103, 33104, 33101, 33102, 33144, 33398, 0, 33123, 33125, 0, 33135, 33136, 33137,
             33138, 33139, 33140}},
      {201, {32787, 33262, 33261, 33260}},
      {202, {32786, 33270}},
  };
  // The loop below walks the expected ids, so a toolbar missing from that table would go unnoticed
  // without this comparison of sizes.
  ASSERT_EQ(toolbars.size(), expected.size());
  for (const auto& [id, ids] : expected) {
    const Toolbar* bar = FindToolbar(toolbars, id);
    ASSERT_NE(bar, nullptr) << id;
    EXPECT_EQ(ButtonIds(*bar), ids) << id;
  }
}

TEST(ToolbarResource, FlyoutsHangOnTheSelectionButtons) {
  const auto toolbars = ProgramToolbars();
  const Toolbar* main = FindToolbar(toolbars, 128);
  ASSERT_NE(main, nullptr);
  std::map<unsigned, unsigned> flyouts;
  // Collects just the buttons that have a flyout. Comparing the whole map then catches a flyout on
  // a wrong button as well as a missing one.
  for (const auto& button : main->buttons)
    if (button.flyout) flyouts[button.id] = button.flyout;
  const std::map<unsigned, unsigned> expected = {{32787, 201}, {32786, 202}};
  EXPECT_EQ(flyouts, expected);
  // The flyout opens on the button's own command first, so choosing it again changes nothing.
  for (const auto& [command, flyout] : flyouts) {
    const Toolbar* bar = FindToolbar(toolbars, flyout);
    ASSERT_NE(bar, nullptr);
    // front() needs a bar with at least one button; the parser refuses a flyout to an empty
    // toolbar, which MalformedTextNamesTheLine covers. For example, button 32787 opens toolbar
    // 201, whose list starts with 32787.
    EXPECT_EQ(bar->buttons.front().id, command);
  }
}

TEST(ToolbarResource, EveryButtonIsAMenuCommandOrAToolbarCommand) {
  const MenuItem menu = MainMenu();
  for (const auto& bar : ProgramToolbars())
    for (const auto& button : bar.buttons) {
      if (button.IsSeparator()) continue;
      const bool inMenu = menu.FindCommand(button.id) != nullptr;
      // Comparing two bools for inequality demands that exactly one holds. It fails for a command
      // found in neither place, and also for one in kToolbarOnly that has since gained a menu
      // item, so that set must follow changes to the menu.
      EXPECT_NE(inMenu, kToolbarOnly.count(button.id) == 1) << bar.id << " " << button.id;
      // A button without a prompt of its own shows the menu text as its tooltip.
      EXPECT_TRUE(inMenu || !PromptTooltip(button.prompt).empty()) << button.id;
    }
}

TEST(ToolbarResource, ACommandHasOneIconAndOnePrompt) {
  std::string error;
  const auto strings = LoadStringTable(error);
  ASSERT_TRUE(strings) << error;
  std::map<unsigned, std::string> icons;
  for (const auto& bar : ProgramToolbars())
    for (const auto& button : bar.buttons) {
      if (button.IsSeparator()) continue;
      // The menu item of a command takes the button's icon, so all buttons of a command agree.
      auto [it, added] = icons.emplace(button.id, button.icon);
      // emplace keeps the first icon stored for an id, so a later button of the same command is
      // compared with that one. Command 32787, on toolbars 128 and 201, is such a case.
      EXPECT_EQ(it->second, button.icon) << button.id;
      // A prompt may come from the button or from the string table, but not from both, or the two
      // texts could drift apart.
      EXPECT_FALSE(!button.prompt.empty() && strings->count(button.id)) << button.id;
    }
}

TEST(ToolbarResource, EveryIconIsA24PixelRgbaPng) {
  std::set<std::string> used;
  for (const auto& bar : ProgramToolbars())
    for (const auto& button : bar.buttons) {
      if (button.IsSeparator()) continue;
      used.insert(button.icon);
      const std::string path = ToolbarIconPath(button.icon);
      FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr) << path;
      // 26 bytes reach just far enough into a PNG: 8 of signature, 4 of chunk length, 4 of chunk
      // type, 4 of width, 4 of height, then the bit depth at 24 and the colour type at 25.
      unsigned char head[26] = {};
      const size_t got = std::fread(head, 1, sizeof head, f);
      // Closed before the count is checked, because a failing ASSERT leaves the test at once and
      // would leave the file open.
      std::fclose(f);
      ASSERT_EQ(got, sizeof head) << path;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 8), "\x89PNG\r\n\x1a\n") << path;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR") << path;
      // PNG stores its numbers with the high byte first, so the bytes 0, 0, 0, 24 make 24 whatever
      // the byte order of the machine.
      const unsigned width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
      const unsigned height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
      EXPECT_EQ(width, 24u) << path;
      EXPECT_EQ(height, 24u) << path;
      EXPECT_EQ(head[24], 8) << path;  // bits per channel
      EXPECT_EQ(head[25], 6) << path;  // RGBA
    }
  // Every icon drawn is one a button uses.
  for (const auto& entry : std::filesystem::directory_iterator(resource_text::ResourcePath("icons")))
    EXPECT_TRUE(used.count(entry.path().stem().string())) << entry.path();
}

TEST(ToolbarResource, PromptsAndNames) {
  const auto toolbars = ProgramToolbars();
  const Toolbar* paint = FindToolbar(toolbars, 200);
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->name, "Painting Tools");
  const ToolbarButton* five = paint->FindButton(cmd::kCmdBrushSize5);
  ASSERT_NE(five, nullptr);
  // The newline divides the prompt into a full sentence and a short name.
  EXPECT_EQ(five->prompt, "Set the tool size to 5x5 pixels\n5x5 tool");
  EXPECT_EQ(paint->FindButton(cmd::kCmdSharpenTool)->prompt, "Increase the appearance of sharpe edges\nSharpen");
  EXPECT_EQ(paint->FindButton(cmd::kCmdFileNew), nullptr);
}

TEST(ToolbarResourceErrors, MalformedTextNamesTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 ../up\n", "line 2:"},                               // icon name
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 Big\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\n  BUTTON 5\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\n  BUTTON five icon\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 icon \"p\" extra\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 icon FLYOUT\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 icon FLYOUT 9\n", "line 2:"},                      // no toolbar 9
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 icon FLYOUT 2\nTOOLBAR 2 \"B\"\n  BUTTON 5 icon\n  SEPARATOR\n",
       "line 2:"},                                                                        // separator in a flyout
      {"TOOLBAR 1 \"A\"\n  BUTTON 5 icon FLYOUT 2\nTOOLBAR 2 \"B\"\n", "line 2:"},        // empty flyout
      {"TOOLBAR 1 \"A\"\n  BUTTN 5 icon\n", "line 2:"},
      {"  BUTTON 5 icon\n", "line 1:"},
      {"TOOLBAR 1 \"A\"\n    BUTTON 5 icon\n", "line 2:"},
      {"TOOLBAR 1 \"A\"\nTOOLBAR 1 \"B\"\n", "line 2:"},
      {"TOOLBAR 1\n", "line 1:"},
      {"TOOLBAR 0 \"A\"\n", "line 1:"},
  };
  for (const auto& [text, line] : cases) {
    std::string error;
    EXPECT_FALSE(ParseToolbarResources(text, error)) << text;
    // Searches for the line prefix instead of comparing the whole message, so the rest of the
    // wording can change freely.
    EXPECT_NE(error.find(line), std::string::npos) << text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(LoadToolbarResources("/nonexistent/toolbars.txt", error));
  // With no line to point at, the error has to name the file that could not be read.
  EXPECT_NE(error.find("/nonexistent/toolbars.txt"), std::string::npos) << error;
}
