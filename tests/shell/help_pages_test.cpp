// The help page set made at build time: menus with their commands and prompts, dialogs with their
// fields, and an index that sends every dialog's help context to its page.
#include "shell/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "shell/dialog_catalog.h"
#include "shell/help_mapper.h"
#include "shell/menu_resource.h"
#include "support/scripted_fixture.h"

namespace fs = std::filesystem;
using platform::Control;
using platform::ControlKind;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The page name comes from the menu's title without the ampersand and in lower case: "&Edit" gives
// menu_edit.html. The text after the tab becomes the shortcut column, and a menu inside another
// one becomes a heading on the same page.
TEST(HelpPages, MenusListTheirCommandsWithShortcutsAndPrompts) {
  MenuItem bar = MenuItem::Popup("");
  MenuItem edit = MenuItem::Popup("&Edit");
  edit.items.push_back(MenuItem::Command("&Undo\tCtrl+Z", 57643));
  MenuItem modify = MenuItem::Popup("&Modify");
  modify.items.push_back(MenuItem::Command("&Grow <1>...", 33001));
  edit.items.push_back(modify);
  bar.items.push_back(edit);
  // A prompt holds the status text and then, after a line break, the tooltip; only the first part
  // goes on the page.
  const std::map<unsigned, std::string> prompts = {{57643, "Undo the last action\nUndo"},
                                                   {33001, "Grow the selection"}};
  auto files = MakeHelpPages(bar, prompts, {});
  // Asserted first because operator[] below would add an empty page under a missing name.
  ASSERT_TRUE(files.count("menu_edit.html"));
  const std::string& page = files["menu_edit.html"];
  EXPECT_TRUE(Has(page, "<td>Undo</td><td>Ctrl+Z</td><td>Undo the last action</td>")) << page;
  EXPECT_FALSE(Has(page, "<td>Undo</td><td>Ctrl+Z</td><td>Undo the last action\n"));  // no tooltip part
  EXPECT_TRUE(Has(page, "<h2>Modify</h2>"));
  EXPECT_TRUE(Has(page, "Grow &lt;1&gt;...")) << "texts are escaped";
  EXPECT_TRUE(Has(files["index.html"], "href=\"menu_edit.html\""));
  // The finder links straight to a command's row through an anchor made of "cmd" and its id.
  EXPECT_TRUE(Has(files["helpfinder.html"], "menu_edit.html#cmd33001"));
}

TEST(HelpPages, DialogsListTheirFieldsByGroupWithUnitsAndChoices) {
  platform::DialogTemplate t;
  t.id = 463;
  t.caption = "Rectangular Grid Overlay";
  // The order of the controls carries the meaning. "pixels" follows an edit that has its own
  // label, so it is read as the unit, while "Units:" comes before a combo without text and becomes
  // its label. The group turns into a heading over the fields after it.
  t.controls = {Control(1, ControlKind::Group, "Spacing"), Control(2, ControlKind::Edit, "&X Interval:"),
                Control(3, ControlKind::Static, "pixels"), Control(4, ControlKind::Static, "Units:"),
                Control(5, ControlKind::Combo, "", {"Pixels", "Degrees"}), Control(6, ControlKind::Check, "Draw Overlay"),
                Control(platform::IDOK, ControlKind::Button, "OK")};
  auto files = MakeHelpPages(MenuItem::Popup(""), {}, {{"Rectangular grid", {t}}});
  ASSERT_TRUE(files.count("dialog_463.html"));
  const std::string& page = files["dialog_463.html"];
  EXPECT_TRUE(Has(page, "<h1>Rectangular Grid Overlay</h1>"));
  EXPECT_TRUE(Has(page, "<h3>Spacing</h3>"));
  EXPECT_TRUE(Has(page, "<td>X Interval:</td><td>a value you type</td><td> In pixels.</td>")) << page;
  EXPECT_TRUE(Has(page, "<td>Units:</td><td>a choice from a list</td><td>One of: Pixels, Degrees.</td>"));
  EXPECT_TRUE(Has(page, "<td>Draw Overlay</td><td>a check box</td>"));
  // OK is not listed as a field; it appears only in the sentence on how to leave the dialog.
  EXPECT_FALSE(Has(page, "<td>OK</td>"));
  EXPECT_TRUE(Has(page, "OK keeps the values (Enter)"));
  // 463 is 0x1CF, so with the context base 0x20000 the key reads 000201CF.
  EXPECT_TRUE(Has(files["helpindex.txt"], "W000201CF.html,dialog_463.html\n"));
  // A window that only closes says which button closes it.
  t.id = 464;
  // Only the id and the controls are replaced. The one button has the cancel id and is labelled
  // "&Close", so the closing sentence is built from that label and OK is not mentioned.
  t.controls = {Control(10, ControlKind::Edit, "Zoom:"), Control(platform::IDCANCEL, ControlKind::Button, "&Close")};
  // The page is copied out of the returned map, which is gone at the end of this statement.
  const std::string closing = MakeHelpPages(MenuItem::Popup(""), {}, {{"Window", {t}}})["dialog_464.html"];
  EXPECT_TRUE(Has(closing, "<p>Close closes the window (Escape).</p>")) << closing;
  EXPECT_FALSE(Has(closing, "OK keeps"));
  // Read from the first page set: help number 0 goes to the contents.
  EXPECT_TRUE(Has(files["helpindex.txt"], "W00000000.html,index.html\n"));
}

// Points the profile's HelpPath at the folder the pages are written to, so that the mapper reads
// the very index the test has just made.
class InstalledHelp : public ScriptedHostTest {
 protected:
  InstalledHelp() {
    folder_ = (fs::temp_directory_path() / "ferrow-help-pages").string() + "/";
    // The folder name is fixed, so pages left from an earlier run have to go first; otherwise a
    // stale page could stand in for one that was not written.
    fs::remove_all(folder_);
    profile().WriteString("Settings", "HelpPath", folder_);
  }
  ~InstalledHelp() override { fs::remove_all(folder_); }
  std::string folder_;
};

// The program's own page set: every link leads to a page, every menu command of the main menu
// is described, and every dialog's help opens its own page.
TEST_F(InstalledHelp, EveryDialogAndCommandHasItsPage) {
  std::string error;
  ASSERT_TRUE(WriteHelpPages(folder_, error)) << error;
  std::ifstream in(folder_ + "index.html");
  std::stringstream contents;
  contents << in.rdbuf();
  const std::string text = contents.str();
  // The match stops at a quote or a '#', so a link with an anchor is checked by its file name
  // alone.
  std::regex link("href=\"([^\"#]+)");
  int links = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it, ++links)
    EXPECT_TRUE(fs::exists(folder_ + (*it)[1].str())) << (*it)[1].str();
  // Without a single match the loop above would have checked nothing.
  EXPECT_GT(links, 0);

  auto menu = LoadMenuResource(128, error);
  ASSERT_TRUE(menu) << error;
  // The pages are joined into one text because a command may be described on any of them.
  std::string all;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    std::ifstream f(entry.path());
    std::stringstream s;
    s << f.rdbuf();
    all += s.str();
  }
  for (const auto& c : ListMenuCommands(*menu))
    EXPECT_TRUE(Has(all, "id=\"cmd" + std::to_string(c.item->id) + "\"")) << c.path;

  // Made after the pages are written, since the index is read at the first lookup and not again.
  HelpMapper mapper;
  for (const DialogCatalogEntry& d : DialogCatalog())
    for (const auto& t : d.templates()) {
      // An entry with a help id of its own sends all its templates to one shared "help_" page.
      // With a help id of 0 each template goes by its own id to a "dialog_" page.
      const int context = d.helpId ? d.helpId : t.id;
      const std::string page = mapper.PageFor(HelpMapper::kContextBase + context, HelpMapper::kContext);
      // For a number missing from the index PageFor answers with the key, such as W000201CF.html,
      // so a match here shows that the index really lists the dialog.
      EXPECT_EQ(page, folder_ + (d.helpId ? "help_" : "dialog_") + std::to_string(context) + ".html") << d.name;
      EXPECT_TRUE(fs::exists(page)) << page;
    }
  // Context 9 belongs to no page, and the installed contents page opens instead.
  EXPECT_TRUE(mapper.ShowTopic(HelpMapper::kContextBase + 9, HelpMapper::kContext));  // no page
  EXPECT_EQ(host().HelpPages().back(), folder_ + "index.html");
}

}  // namespace
