/*
 * Runs the parsers for the menu, accelerator and string-table texts in two ways: on the program's
 * own resources, and on short inline texts that are mostly malformed. The program menus come in
 * through LoadProgramMenu and are then flattened or searched, so their ids, texts and order can be
 * compared with literals here and with the command constants. Items are handed around as pointers
 * into the loaded tree, so each test keeps its MenuItem alive while it uses them. The malformed
 * cases check that parsing fails and that the error names the line at fault.
 */
#include "shell/menu_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/command_ids.h"

namespace {

// A failed load is reported with EXPECT_TRUE, since gtest's ASSERT macros need a function
// returning void. The caller then gets an empty popup instead of a dereferenced empty optional,
// and its own checks go on to fail on the missing items.
MenuItem LoadProgramMenu(unsigned id) {
  std::string error;
  std::optional<MenuItem> menu = LoadMenuResource(id, error);
  EXPECT_TRUE(menu) << error;
  return menu ? *menu : MenuItem::Popup("");
}

// Walks the tree depth first, so commands come out in the order the menus show them. Popups are
// entered but not listed, and separators are dropped. The pointers lead into the caller's tree,
// which must outlive the vector and stay unchanged. Results are appended; nothing already in the
// vector is cleared.
void CollectItems(const MenuItem& menu, std::vector<const MenuItem*>& out) {
  for (const auto& item : menu.items) {
    if (item.kind == MenuItem::Kind::Command) out.push_back(&item);
    if (item.IsPopup()) CollectItems(item, out);
  }
}

// Gives back every match instead of the first, so that a caller can tell a missing command (size
// 0) from one listed twice (size 2).
std::vector<const MenuItem*> CommandsWithId(const MenuItem& menu, unsigned id) {
  std::vector<const MenuItem*> all, found;
  CollectItems(menu, all);
  for (const MenuItem* item : all)
    if (item->id == id) found.push_back(item);
  return found;
}

// The document's command table: every id with its menu text, exactly as the menus show it.
const std::pair<unsigned, const char*> kDocumentCommands[] = {
    {32779, "&Size..."}, {32797, "&Preferences..."}, {32801, "&Height Clip..."},
    {32802, "&Exponent..."}, {32806, "C&lear Edges"}, {32807, "&Fluff Edges"},
    {32813, "Save &As...\tCtrl+S"}, {32816, "&Map Info..."}, {32820, "Calculate &Height Field..."},
    {32862, "&Offset (Add)..."}, {32863, "&Ferrow Scale (Multiply)..."}, {32867, "&Height Map"},
    {32881, "&Some (3x3 Box Filter)"}, {32882, "&More (5x5 Box Filter)"},
    {32883, "&Lots (7x7 Box Filter)"}, {32884, "&Some (3x3)"}, {32885, "&More (5x5)"},
    {32886, "&Lots (7x7)"}, {32887, "Flip &Vertically"}, {32888, "Flip &Horizontally"},
    {32889, "&180°"}, {32890, "&General Convolution..."},
    {32898, "&Multi-File Image (DTED and SRTM)..."}, {32944, "&Simple..."},
    {32945, "&Find Min/Max..."}, {33002, "TARPEX Textures..."}, {33003, "&World Flood..."},
    {33004, "&Replace..."}, {33005, "Threshol&d..."}, {33007, "&Ferrow Add Noise..."},
    {33010, "&Image Subsection..."}, {33015, "&Hex Grid..."}, {33018, "&Sea Mask..."},
    {33019, "&Toroidal Rotation..."}, {33020, "&Cosine Distortion..."},
    {33022, "&Rectangular Grid..."}, {33027, "&Elevation (Slope) Map"}, {33030, "&Histogram"},
    {33036, "&Journey Through Texture Space..."}, {33039, "&Azimuth (Phase) Map"},
    {33040, "&Quilt Map..."}, {33041, "T&errainBase Backfill..."},
    {33044, "&Icosahedral Projection..."}, {33045, "&Vector File..."}, {33046, "&Quadrilateral..."},
    {33048, "&Map Projection"}, {33049, "&Fit Geoid..."}, {33050, "&Line Of Sight Mask..."},
    {33051, "&Geoid Parameters..."}, {33052, "L&ight Map"}, {33060, "90° &Counterclockwise"},
    {33064, "&Deselect\tCtrl+D"}, {33065, "&All\tCtrl+A"}, {33066, "&Inverse\tShift+Ctrl+I"},
    {33067, "&Height Range..."}, {33068, "&Feather...\tAlt+Ctrl+D"}, {33069, "&Load Selection..."},
    {33070, "&Save Selection..."}, {33147, "&World Builder Map..."}, {33148, "&8-way Neighbors"},
    {33149, "&Drainage Areas"}, {33153, "&Normal Map..."}, {33155, "Lookwell Terrain MIFs..."},
    {33156, "Process HKT Tile File"}, {33157, "&Color Shift..."}, {33158, "&Adjust HSV..."},
    {33159, "&Flatten Block..."}, {33160, "DTED &Backfill"}, {33173, "&Expand..."},
    {33180, "&Reselect\tShift+Ctrl+D"}, {33181, "&Border..."}, {33183, "&Contract..."},
    {33185, "&Gaussian Blur..."}, {33203, "&Set Value..."}, {33204, "&Distance"},
    {33205, "&Deterrace..."}, {33206, "&Facing Direction..."}, {33212, "Texture to &Height..."},
    {33213, "A&dd to RGB with Wrap..."}, {33214, "Fill &Basins...\tCtrl+B"},
    {33219, "&Transfer Components..."}, {33220, "&Set RGB Components..."},
    {33223, "Re&verse Drainage Areas"}, {33224, "&Compute Basin Deltas..."},
    {33225, "&Incise Flow..."}, {33226, "&Erosion Cycle..."}, {33232, "Dilate"}, {33233, "Erode"},
    {33236, "&16-bit POV RG Height"}, {33243, "&Fade to Prior"}, {33247, "&90° Clockwise"},
    {33249, "&Unsharp Mask..."}, {33250, "&24-bit RGB Height"}, {33252, "&Differential"},
    {33253, "C&0 Discontinuities"}, {33254, "C&1 Discontinuities"}, {33257, "&Apply Image..."},
    {33258, "&Place Brushes in Pattern..."}, {33265, "B&inarize..."}, {33279, "&Hexagon Grid..."},
    {33282, "&Rectangular Grid..."}, {33287, "&Crop to Selection"}, {33288, "&Mound...\tCtrl+M"},
    {33302, "&Remap Altitudes..."}, {33303, "&Precipiton-Based...\tCtrl+E"},
    {33350, "Flip &Vertically"}, {33351, "Flip &Horizontally"}, {33353, "&Percentage Noise..."},
    {33354, "&Fractal Noise..."}, {33356, "&Layered Fractal Noise..."},
    {33357, "&Absolute Magnitude Noise..."}, {33359, "Texture to &Selection..."},
    {33360, "&Selection to Texture"}, {33361, "S&pan..."}, {33362, "&Scale..."}, {33363, "&Grayscale"},
    {33364, "&Full-Scale Grayscale"}, {33397, "&Contour Map..."}, {33405, "Flat &Areas..."},
    {33408, "&Inverse"}, {33410, "&Basins"}, {33411, "&Relative Elevation..."},
    {33412, "&River Flow..."}, {33414, "&Spread from Selection"}, {33415, "&Calculate Function..."},
    {33416, "&Spherical Fractal Noise..."}, {33418, "&Stripes..."}, {33420, "&Noise..."},
    {33423, "A&mbient Occlusion..."}, {33425, "Sha&dow Mask..."}, {33427, "Solid &Gray..."},
    {33429, "&PF Angle Map..."}, {57601, "&Open...\tCtrl+O"}, {57643, "&Undo\tCtrl+Z"},
    {57644, "&Redo\tCtrl+Y"},
};

}  // namespace

// Reads and parses the file in separate steps, so a file that cannot be read and a text that does
// not parse fail at different assertions. The ids in the loop are the menus that must exist; the
// tests below load 128, 221, 507 and 508 by number.
TEST(MenuResource, ProgramMenusParse) {
  std::string text, error;
  ASSERT_TRUE(resource_text::ReadFile(resource_text::ResourcePath("menus.txt"), text, error)) << error;
  std::optional<MenuTable> menus = ParseMenuResources(text, error);
  ASSERT_TRUE(menus) << error;
  for (unsigned id : {128u, 221u, 507u, 508u, 509u}) EXPECT_TRUE(menus->count(id)) << id;
}

// Looks up by id, because text is not unique: 33022 and 33282 both read "&Rectangular Grid...".
// The text is compared raw, so a moved ampersand or a changed shortcut after the tab fails as
// well.
TEST(MenuResource, EveryDocumentCommandIsInTheMainMenuOnceWithItsText) {
  const MenuItem menu = LoadProgramMenu(128);
  // Guards the table itself: a row lost in an edit would otherwise just mean one command fewer is
  // checked. Change this count together with the table.
  EXPECT_EQ(std::size(kDocumentCommands), 135u);
  for (const auto& [id, text] : kDocumentCommands) {
    const auto found = CommandsWithId(menu, id);
    // Must be an ASSERT, as the next line indexes the first element.
    ASSERT_EQ(found.size(), 1u) << id;
    EXPECT_EQ(found[0]->text, text) << id;
  }
}

// Covers every command in the tree, also those that kDocumentCommands does not list. Inserting
// into the set yields false in second when the id is already there, so the message names the later
// of the two items.
TEST(MenuResource, MainMenuIdsAreDistinct) {
  const MenuItem menu = LoadProgramMenu(128);
  std::vector<const MenuItem*> all;
  CollectItems(menu, all);
  std::set<unsigned> ids;
  for (const MenuItem* item : all) EXPECT_TRUE(ids.insert(item->id).second) << item->id << " " << item->text;
}

// The search starts at the Mathematical popup and not at the menu's root, so the test fails if
// either command moves to another popup. The constants are looked up first, then the literal ids
// with their exact texts.
TEST(MenuResource, ScaleEntryServesTwoIdsInOnePopup) {
  const MenuItem menu = LoadProgramMenu(128);
  const MenuItem* maths = FindItemByPlainPath(menu, "Filter>Mathematical");
  ASSERT_NE(maths, nullptr);
  ASSERT_NE(maths->FindCommand(cmd::kCmdScale), nullptr);
  ASSERT_NE(maths->FindCommand(cmd::kCmdFerrowScale), nullptr);
  EXPECT_EQ(maths->FindCommand(33362)->text, "&Scale...");
  EXPECT_EQ(maths->FindCommand(32863)->text, "&Ferrow Scale (Multiply)...");
}

// Looks only at the direct children of the menu. Comparing whole vectors checks the order and the
// number of entries at once, and PlainText keeps the mnemonic ampersands out of the comparison.
TEST(MenuResource, TopLevelOrder) {
  const MenuItem menu = LoadProgramMenu(128);
  std::vector<std::string> names;
  for (const auto& item : menu.items) names.push_back(item.PlainText());
  const std::vector<std::string> expected = {"File",   "Edit",    "View",  "Surface", "Filter",
                                             "Select", "Texture", "Layer", "Window",  "Help"};
  EXPECT_EQ(names, expected);
}

// The two commands do not sit directly in menu 221 but in a single popup inside it. Both sizes are
// asserted before the entries are indexed.
TEST(MenuResource, ContextMenuHasLightingAndProperties) {
  const MenuItem menu = LoadProgramMenu(221);
  ASSERT_EQ(menu.items.size(), 1u);
  const MenuItem& popup = menu.items[0];
  ASSERT_TRUE(popup.IsPopup());
  ASSERT_EQ(popup.items.size(), 2u);
  EXPECT_EQ(popup.items[0].text, "&Lighting...");
  EXPECT_EQ(popup.items[0].id, cmd::kCmdShaderSetup);
  EXPECT_EQ(popup.items[1].text, "&Properties...");
  EXPECT_EQ(popup.items[1].id, cmd::kCmdMapInfo);
}

// The placeholders must carry the first id of their ranges, and both lookups have to succeed
// before the loop, which compares items with these two pointers.
TEST(MenuResource, PlaceholdersTheShellFills) {
  const MenuItem menu = LoadProgramMenu(128);
  const MenuItem* shaders = FindItemByPlainPath(menu, "Texture>ShaderBase");
  ASSERT_NE(shaders, nullptr);
  EXPECT_EQ(shaders->id, cmd::kCmdShaderFirst);
  const MenuItem* recent = FindItemByPlainPath(menu, "File>Recent File");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->id, cmd::kCmdFileMruFirst);
  // Nothing else may sit in the ranges the shell rewrites.
  std::vector<const MenuItem*> all;
  CollectItems(menu, all);
  for (const MenuItem* item : all) {
    const bool inShaders = item->id >= cmd::kCmdShaderFirst && item->id <= cmd::kCmdShaderLast;
    const bool inRecent = item->id >= cmd::kCmdFileMruFirst && item->id <= cmd::kCmdFileMruLast;
    // Each equality works in both directions: the placeholder has to lie inside its range, and
    // every other command outside it. Items are compared by address, which works because the path
    // lookup and CollectItems both point into the same tree.
    EXPECT_EQ(inShaders, item == shaders) << item->id;
    EXPECT_EQ(inRecent, item == recent) << item->id;
  }
}

// Each command of menu 508 must also be found in menu 507, so a point-menu entry cannot carry an
// id that the window's menu lacks. The count of four keeps the loop from passing on an empty list.
TEST(MenuResource, TesselationPointMenuRunsTheWindowsCommands) {
  const MenuItem window = LoadProgramMenu(507);
  const MenuItem points = LoadProgramMenu(508);
  std::vector<const MenuItem*> items;
  CollectItems(points, items);
  ASSERT_EQ(items.size(), 4u);
  for (const MenuItem* item : items) EXPECT_NE(window.FindCommand(item->id), nullptr) << item->text;
}

// The tab divides an item's text: what precedes it, less the mnemonic ampersand, is the plain
// text, and what follows is the shortcut. A doubled ampersand stands for a literal one, so "Fish
// && &Chips" gives "Fish & Chips". Without a tab the shortcut is empty.
TEST(MenuText, PlainTextAndShortcut) {
  const MenuItem item = MenuItem::Command("Zoom &Full Size\tAlt+Ctrl+0", 1);
  EXPECT_EQ(item.PlainText(), "Zoom Full Size");
  EXPECT_EQ(item.Shortcut(), "Alt+Ctrl+0");
  EXPECT_EQ(PlainMenuText("Fish && &Chips"), "Fish & Chips");
  EXPECT_EQ(MenuItem::Command("&Histogram", 1).Shortcut(), "");
}

TEST(MenuText, FindsCommandsByPlainText) {
  const MenuItem menu = LoadProgramMenu(128);
  // A query may be written plainly or with its ampersand and shortcut, and may have spaces around
  // ">". Popups narrow the search and levels can be skipped: "Select>Flip Vertically" finds 33350,
  // whose full path is "Select>Modify>Flip Vertically". The same texts under Surface lead to 32887
  // and 32888, so these rows show that the popup decides.
  const std::pair<const char*, unsigned> cases[] = {
      {"Gaussian Blur...", 33185},
      {"&Gaussian Blur...", 33185},
      {"Open...", 57601},
      {"&Open...\tCtrl+O", 57601},
      {"Scale...", 33362},
      {"Ferrow Scale (Multiply)...", 32863},
      {"180°", 32889},
      {"Select>Flip Vertically", 33350},
      {"Modify > Flip Horizontally", 33351},
      {"Surface>Rotate>Flip Vertically", 32887},
      {"Surface>Flip Horizontally", 32888},
      {"Select>Inverse", 33066},
      {"Filter>Inverse", 33408},
      {"View>Rectangular Grid...", 33022},
      {"Select>Render>Rectangular Grid...", 33282},
      // Case and a trailing colon do not count, in the command and its popups.
      {"gaussian blur...", 33185},
      {"SELECT > flip vertically", 33350},
      {"Surface:>Rotate:>Flip Vertically:", 32887},
  };
  for (const auto& [text, id] : cases) {
    const MenuTextMatch match = FindCommandByMenuText(menu, text);
    ASSERT_NE(match.item, nullptr) << text;
    EXPECT_EQ(match.item->id, id) << text;
  }
}

// An ambiguous text gives no item, but lists the full paths of all candidates. The vector
// comparison also fixes their order, which is menu order: Surface comes before Select.
TEST(MenuText, SharedTextNeedsItsPopup) {
  const MenuItem menu = LoadProgramMenu(128);
  const MenuTextMatch match = FindCommandByMenuText(menu, "Flip Vertically");
  EXPECT_EQ(match.item, nullptr);
  const std::vector<std::string> expected = {"Surface>Rotate>Flip Vertically", "Select>Modify>Flip Vertically"};
  EXPECT_EQ(match.paths, expected);
}

// Empty paths set a miss apart from an ambiguous text, which also has a null item. The cases cover
// part of a command's text ("Blur"), popups named in the wrong order, a popup that does not hold
// the command, and an empty query.
TEST(MenuText, MissesGiveNoCommand) {
  const MenuItem menu = LoadProgramMenu(128);
  for (const char* text : {"No Such Command...", "Blur", "Rotate>Surface>Flip Vertically", "Texture>Flip Vertically", ""}) {
    const MenuTextMatch match = FindCommandByMenuText(menu, text);
    EXPECT_EQ(match.item, nullptr) << text;
    EXPECT_TRUE(match.paths.empty()) << text;
  }
}

// A round trip over every listed command: its full path must lead back to the same item, compared
// by address, through both the lenient search and the exact path lookup. Two commands with the
// same full path would fail here.
TEST(MenuText, EveryCommandIsFoundByItsFullPath) {
  const MenuItem menu = LoadProgramMenu(128);
  for (const MenuCommandEntry& entry : ListMenuCommands(menu)) {
    const MenuTextMatch match = FindCommandByMenuText(menu, entry.path);
    EXPECT_EQ(match.item, entry.item) << entry.path;
    EXPECT_EQ(FindItemByPlainPath(menu, entry.path), entry.item) << entry.path;
  }
}

TEST(MenuResourceErrors, MalformedTextNamesTheLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\"\n", "line 3:"},                    // no command id
      {"MENU 1\n  POPUP \"A\"\n     ITEM \"x\" 5\n", "line 3:"},                 // odd indentation
      {"MENU 1\n  POPUP \"A\"\n\t\tITEM \"x\" 5\n", "line 3:"},                  // tabs
      {"MENU 1\n  POPUP \"A\n    ITEM \"x\" 5\n", "line 2:"},                    // unterminated text
      {"MENU 1\n  POPUP \"A\"\n    ITME \"x\" 5\n", "line 3:"},                  // unknown entry
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 5\n      ITEM \"y\" 6\n", "line 4:"},  // under an item
      {"MENU 1\n  POPUP \"A\"\n  POPUP \"B\"\n    ITEM \"x\" 5\n", "line 2:"},   // empty popup
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 5\nMENU 2\n", "line 4:"},          // empty menu
      {"  ITEM \"x\" 5\n", "line 1:"},                                           // before any MENU
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 5\nMENU 1\n  ITEM \"y\" 6\n", "line 4:"},  // menu twice
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 0\n", "line 3:"},                  // id 0
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 70000\n", "line 3:"},              // id too large
      {"MENU 1\n  POPUP \"A\"\n    ITEM \"x\" 99999999999999999999\n", "line 3:"},
      {"MENU 1\n  POPUP \"A\\q\"\n    ITEM \"x\" 5\n", "line 2:"},               // unknown escape
      {"MENU 1\n  POPUP \"A\"x\n    ITEM \"x\" 5\n", "line 2:"},                 // text run into a word
      {"MENU 1\n  POPUP \"A\"\n    SEPARATOR 5\n", "line 3:"},
      {"MENU 1\n  POPUP \"\"\n    ITEM \"x\" 5\n", "line 2:"},                   // empty popup text
      {"MENU\n", "line 1:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMenuResources(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
  }
}

// Here the text is well formed and only the requested id is absent, so the error names the menu
// instead of a line. For a file that cannot be read it must contain the path.
TEST(MenuResourceErrors, MissingMenuOrFile) {
  std::string error;
  EXPECT_FALSE(ParseMenuResource("MENU 1\n  ITEM \"x\" 5\n", 2, error));
  EXPECT_NE(error.find("no menu 2"), std::string::npos) << error;
  EXPECT_FALSE(LoadMenuResource("/nonexistent/menus.txt", 128, error));
  EXPECT_NE(error.find("/nonexistent/menus.txt"), std::string::npos) << error;
}

TEST(MenuResourceErrors, FileErrorsCarryTheFileName) {
  // Closing the file inside the block flushes the text to disk before the loader opens it. Binary
  // mode keeps the line ends as written.
  const std::string path = testing::TempDir() + "broken_menus.txt";
  {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("MENU 1\n  POPUP \"A\"\n    ITEM \"x\" five\n", f);
    fclose(f);
  }
  std::string error;
  EXPECT_FALSE(LoadMenuResource(path, 1, error));
  // Searching backwards from position 0 can match only at the start, so this requires the error to
  // begin with the file name and then the line, not merely to contain them.
  EXPECT_EQ(error.rfind(path + ": line 3:", 0), 0u) << error;
  remove(path.c_str());
}

// The text has Windows line ends, which must not end up in the item texts. A # starts a comment
// only outside quotes. In the file the first item reads \"hi\"\t, which becomes real quotes and a
// tab. The separator counts as an entry, hence three items.
TEST(MenuResource, CommentsBlankLinesAndEscapes) {
  std::string error;
  const auto menu = ParseMenuResource(
      "# a comment\r\n\r\nMENU 7  # trailing\r\n  POPUP \"A # not a comment\"\r\n"
      "    ITEM \"Say \\\"hi\\\"\\tCtrl+H\" 9\r\n    SEPARATOR\r\n    ITEM \"Back\\\\slash\" 10\r\n",
      7, error);
  ASSERT_TRUE(menu) << error;
  ASSERT_EQ(menu->items.size(), 1u);
  const MenuItem& popup = menu->items[0];
  EXPECT_EQ(popup.text, "A # not a comment");
  ASSERT_EQ(popup.items.size(), 3u);
  EXPECT_EQ(popup.items[0].text, "Say \"hi\"\tCtrl+H");
  EXPECT_EQ(popup.items[1].kind, MenuItem::Kind::Separator);
  EXPECT_EQ(popup.items[2].text, "Back\\slash");
}

// ---- accelerators ----

TEST(Accelerators, KeyTextIsNormalised) {
  // An empty result means the text is no valid key. Modifiers get a fixed order and spelling, so
  // "Shift+Ctrl+I" becomes "Ctrl+Shift+I". The plus sign can itself be the key, which makes
  // "Ctrl++" valid while "Ctrl+" has no key. Function keys 0 and 25 lie outside the accepted
  // range.
  const std::pair<const char*, const char*> cases[] = {
      {"Shift+Ctrl+I", "Ctrl+Shift+I"}, {"alt+ctrl+0", "Ctrl+Alt+0"}, {"Ctrl+=", "Ctrl+="},
      {"Ctrl++", "Ctrl++"},             {"Ctrl+-", "Ctrl+-"},         {"f7", "F7"},
      {"Shift+F1", "Shift+F1"},         {"Ctrl+Delete", "Ctrl+Del"},  {"d", "D"},
      {"", ""},                         {"Ctrl+", ""},                {"Ctrl+Ctrl+A", ""},
      {"F0", ""},                       {"F25", ""},                  {"Hyper+X", ""},
      {"Ctrl+AB", ""},                  {"Ctrl+ ", ""},
  };
  for (const auto& [key, normal] : cases) EXPECT_EQ(NormalizeKeyText(key), normal) << key;
}

TEST(Accelerators, MenuShortcutsAreBoundToTheirCommands) {
  const MenuItem menu = LoadProgramMenu(128);
  std::string error;
  const auto table = LoadAccelerators(128, error);
  ASSERT_TRUE(table) << error;
  std::map<std::string, unsigned> byKey;
  // Both sides are normalised before they are compared, because the menu writes "Shift+Ctrl+I" and
  // the order of modifiers must not matter.
  for (const Accelerator& a : *table) byKey[NormalizeKeyText(a.key)] = a.id;

  std::vector<const MenuItem*> items;
  CollectItems(menu, items);
  for (const MenuItem* item : items) {
    if (item->Shortcut().empty()) continue;
    const std::string key = NormalizeKeyText(item->Shortcut());
    ASSERT_FALSE(key.empty()) << item->text;
    // The count has to be taken before the next line, as operator[] adds a missing key with id 0
    // and would make it look bound.
    EXPECT_EQ(byKey.count(key), 1u) << item->text;
    EXPECT_EQ(byKey[key], item->id) << item->text;
  }
  // Every key runs a command of the menu, or one of the help commands that has no item.
  for (const Accelerator& a : *table) {
    const bool help = a.id == cmd::kCmdHelp || a.id == cmd::kCmdContextHelp;
    EXPECT_TRUE(help || menu.FindCommand(a.id)) << a.key;
  }
  EXPECT_EQ(byKey["F1"], cmd::kCmdHelp);
  EXPECT_EQ(byKey["Shift+F1"], cmd::kCmdContextHelp);
}

TEST(Accelerators, MalformedTablesNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"ACCELERATORS 1\n  KEY \"Ctrl+Z\" 5\n  KEY \"ctrl+z\" 6\n", "line 3:"},  // bound twice
      {"ACCELERATORS 1\n  KEY \"Ctrl+Hyper\" 5\n", "line 2:"},
      {"ACCELERATORS 1\n  KEY Ctrl+Z 5\n", "line 2:"},
      {"ACCELERATORS 1\n    KEY \"Ctrl+Z\" 5\n", "line 2:"},
      {"  KEY \"Ctrl+Z\" 5\n", "line 1:"},
      {"ACCELERATORS 1\nACCELERATORS 1\n", "line 2:"},
  };
  for (const auto& [text, line] : cases) {
    std::string error;
    EXPECT_FALSE(ParseAccelerators(text, 1, error)) << text;
    EXPECT_NE(error.find(line), std::string::npos) << text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(ParseAccelerators("ACCELERATORS 1\n  KEY \"F2\" 5\n", 2, error));
  EXPECT_NE(error.find("no accelerator table 2"), std::string::npos) << error;
}

// ---- string table ----

TEST(StringTable, ProgramStrings) {
  std::string error;
  const auto strings = LoadStringTable(error);
  ASSERT_TRUE(strings) << error;
  EXPECT_EQ(strings->at(130), "Operation Progress");
  EXPECT_EQ(strings->at(57345), "Ready");
  // Every other string is the prompt of a command of the main menu.
  const MenuItem menu = LoadProgramMenu(128);
  for (const auto& [id, text] : *strings) {
    // These three ids are the only strings allowed without a menu command. A new string of that
    // sort has to be added here.
    const bool plain = id == 130 || id == 57345 || id == cmd::kCmdStatusPosition;
    EXPECT_TRUE(plain || menu.FindCommand(id)) << id;
  }
}

// A line break splits a prompt into status text and tooltip. Without one the whole prompt is the
// status text and the tooltip is empty.
TEST(StringTable, PromptParts) {
  EXPECT_EQ(PromptStatusText("Set the tool size\n5x5 tool"), "Set the tool size");
  EXPECT_EQ(PromptTooltip("Set the tool size\n5x5 tool"), "5x5 tool");
  EXPECT_EQ(PromptStatusText("Fill basins in surface"), "Fill basins in surface");
  EXPECT_EQ(PromptTooltip("Fill basins in surface"), "");
}

TEST(StringTable, MalformedTablesNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"STRING 1 \"a\"\nSTRING 1 \"b\"\n", "line 2:"},
      {"STRING 1 \"a\"\n  STRING 2 \"b\"\n", "line 2:"},
      {"STRING \"a\" 1\n", "line 1:"},
      {"STRING 1 \"a\n", "line 1:"},
  };
  for (const auto& [text, line] : cases) {
    std::string error;
    EXPECT_FALSE(ParseStringTable(text, error)) << text;
    EXPECT_NE(error.find(line), std::string::npos) << text << " -> " << error;
  }
}
