// The program's text resources under resources/: menus, accelerator tables and the string table.
//
// Every resource file shares one line format (resource_text below): one entry a line, nesting by
// two spaces of indentation per level, keywords in capitals, decimal ids, texts in double quotes
// (UTF-8, escapes \t \n \" \\), '#' comments outside quotes. The readers never throw and never
// return half a table: a malformed file gives no data and an error naming the line
// ("menus.txt: line 12: ..."). The returned tables are plain values owned by the caller.
//
// Menu texts keep '&' before the mnemonic and a tab before the shortcut, as the menus show them;
// the Qt shell turns them into actions, the headless command runner finds commands by their
// plain text (FindCommandByMenuText).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/menu.h"

namespace resource_text {

struct Token {
  enum class Kind { Word, Number, Text };
  Kind kind = Kind::Word;
  std::string text;         // a word as written, or a text with its escapes resolved
  unsigned long number = 0;  // Number tokens
};

struct Line {
  int number = 0;  // 1-based line number in the file
  int depth = 0;   // indentation level (two spaces each)
  std::vector<Token> tokens;
};

// Splits a resource file into its non-empty lines. False, with `error` "line N: ...", for a tab
// or an odd number of spaces in the indentation, an unterminated text, an unknown escape or a
// number that does not fit 32 bits.
bool SplitLines(std::string_view text, std::vector<Line>& lines, std::string& error);

// Reads a whole file; false with `error` when it cannot be read.
bool ReadFile(const std::string& path, std::string& text, std::string& error);

// The path of a file of the program's resources (under ResourceFolder(), shell/folders.h).
std::string ResourcePath(std::string_view fileName);

}  // namespace resource_text

// ---- menus ----

// The menus of a menus file by resource id. Each menu is a popup with an empty text whose items
// are the bar's (or the context menu's) popups.
using MenuTable = std::map<unsigned, MenuItem>;

std::optional<MenuTable> ParseMenuResources(std::string_view text, std::string& error);
// One menu of a menus text; an id the text lacks is an error.
std::optional<MenuItem> ParseMenuResource(std::string_view text, unsigned menuId, std::string& error);
std::optional<MenuItem> LoadMenuResource(const std::string& path, unsigned menuId, std::string& error);
// From the program's own resources/menus.txt.
std::optional<MenuItem> LoadMenuResource(unsigned menuId, std::string& error);

// A command item of a menu with the plain texts of the popups above it and its own, joined by
// '>' ("Select>Modify>Flip Vertically").
struct MenuCommandEntry {
  const MenuItem* item = nullptr;
  std::string path;
};
// Every command item below `menu`, in menu order.
std::vector<MenuCommandEntry> ListMenuCommands(const MenuItem& menu);

struct MenuTextMatch {
  const MenuItem* item = nullptr;   // the one command matched; null when none or several
  std::vector<std::string> paths;   // the paths of every command matched
};
// Finds a command by its plain text ("Gaussian Blur..."; '&', a shortcut, case and a trailing
// ':' do not count, in the query and the menu alike). A text that several commands share is qualified by popups above the
// command, in order and not necessarily adjacent, joined by '>' ("Select>Flip Vertically",
// "Surface>Rotate>Flip Vertically"). Several matches leave `item` null and list them in `paths`.
MenuTextMatch FindCommandByMenuText(const MenuItem& menu, std::string_view text);
// The form in which two plain texts (PlainMenuText) are compared: in lower case, without blanks
// around it and without a trailing ':'.
std::string MenuMatchText(std::string_view plain);

// ---- accelerators ----

struct Accelerator {
  std::string key;  // as written in the table ("Shift+Ctrl+I")
  unsigned id = 0;  // command id
};

// The canonical form of a key text: modifiers in the order Ctrl, Alt, Shift, then the key, letters
// in capitals ("Shift+Ctrl+i" -> "Ctrl+Shift+I"). Empty for a text that names no key.
std::string NormalizeKeyText(std::string_view key);

// One accelerator table; a key that names no key, or that is bound twice, is an error.
std::optional<std::vector<Accelerator>> ParseAccelerators(std::string_view text, unsigned tableId,
                                                          std::string& error);
std::optional<std::vector<Accelerator>> LoadAccelerators(const std::string& path, unsigned tableId,
                                                         std::string& error);
// From the program's own resources/accelerators.txt.
std::optional<std::vector<Accelerator>> LoadAccelerators(unsigned tableId, std::string& error);

// ---- string table ----

// Strings by id. A command's string is its prompt: the status-bar text, then optionally a line
// feed and the tooltip ("Set the tool size to 5x5 pixels\n5x5 tool").
using StringTable = std::map<unsigned, std::string>;

std::optional<StringTable> ParseStringTable(std::string_view text, std::string& error);
std::optional<StringTable> LoadStringTable(const std::string& path, std::string& error);
// From the program's own resources/strings.txt.
std::optional<StringTable> LoadStringTable(std::string& error);

// The parts of a prompt: the text before the first line feed, and the text after it (empty
// when there is none).
std::string PromptStatusText(std::string_view prompt);
std::string PromptTooltip(std::string_view prompt);
