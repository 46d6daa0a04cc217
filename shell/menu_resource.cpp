/*
 * Reads the line-based resource texts for menus, accelerators and strings into tables, and finds
 * menu commands by their text. SplitLines first turns a text into numbered lines of tokens with a
 * depth; the parsers then check keyword and token kinds before they use a token's value. Parsing
 * stops at the first error, which leaves an empty result and a message with the line number where
 * one applies. The loaders wrap the parsers with file reading and put the path before a parse
 * error.
 */
#include "shell/menu_resource.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/read_guard.h"

#include "shell/folders.h"

namespace resource_text {

namespace {

constexpr int kSpacesPerLevel = 2;

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the quoted text that starts at s[pos] (the opening quote); leaves pos after the closing one.
bool ReadQuoted(std::string_view s, size_t& pos, std::string& out, int lineNo, std::string& error) {
  out.clear();
  // The first step skips the opening quote. A '#' met in here is plain text, since comments are
  // recognised only between tokens.
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end of the line has nothing to escape, so it leaves the loop and is
    // reported as a missing closing quote.
    if (++pos == s.size()) break;
    switch (s[pos]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default:
        error = LineError(lineNo, std::string("unknown escape \\") + s[pos] + " in a text");
        return false;
    }
  }
  error = LineError(lineNo, "text without its closing quote");
  return false;
}

// Splits one line into quoted texts, numbers and words, appending to tokens. A '#' outside quotes
// ends the line, so a comment line or a blank one succeeds with no tokens.
bool TokenizeLine(std::string_view s, int lineNo, std::vector<Token>& tokens, std::string& error) {
  size_t pos = 0;
  while (true) {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    if (pos == s.size() || s[pos] == '#') return true;
    Token token;
    if (s[pos] == '"') {
      token.kind = Token::Kind::Text;
      if (!ReadQuoted(s, pos, token.text, lineNo, error)) return false;
      // Without this check "Open"12 would pass as a text and a number. A '#' may follow directly,
      // as it starts a comment.
      if (pos < s.size() && !IsBlank(s[pos]) && s[pos] != '#') {
        error = LineError(lineNo, "a blank must follow the closing quote");
        return false;
      }
    } else {
      // The run holds at least one character, because blanks, quotes and '#' were handled above;
      // the digit test below therefore never sees an empty token. A quote also ends the run, so
      // ITEM"Open" reads as a word and a text.
      const size_t start = pos;
      while (pos < s.size() && !IsBlank(s[pos]) && s[pos] != '"' && s[pos] != '#') ++pos;
      token.text = std::string(s.substr(start, pos - start));
      const bool digits = std::all_of(token.text.begin(), token.text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
      if (digits) {
        token.kind = Token::Kind::Number;
        for (char c : token.text) {
          token.number = token.number * 10 + static_cast<unsigned long>(c - '0');
          if (token.number > 0xFFFFFFFFul) {
            error = LineError(lineNo, "number " + token.text + " is too large");
            return false;
          }
        }
      } else {
        token.kind = Token::Kind::Word;
      }
    }
    tokens.push_back(std::move(token));
  }
}

}  // namespace

// Each stored line has at least one token, which IsKeyword relies on when it reads tokens[0].
// Blank and comment lines are counted but not stored, so the numbers in messages match the file.
bool SplitLines(std::string_view text, std::vector<Line>& lines, std::string& error) {
  lines.clear();
  int lineNo = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(start, end - start);
    // For a last line without a line feed this goes one past the end of the text, which also ends
    // the loop.
    start = end + 1;
    ++lineNo;
    // Accepts files with CR LF line ends; otherwise the CR would stick to the last word or number.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);

    size_t indent = 0;
    while (indent < s.size() && IsBlank(s[indent])) ++indent;
    std::vector<Token> tokens;
    if (!TokenizeLine(s.substr(indent), lineNo, tokens, error)) return false;
    // Comes before the indentation checks, so comment lines may be indented in any way, tabs
    // included.
    if (tokens.empty()) continue;
    if (s.substr(0, indent).find('\t') != std::string_view::npos) {
      error = LineError(lineNo, "tab in the indentation (indent with two spaces a level)");
      return false;
    }
    if (indent % kSpacesPerLevel != 0) {
      error = LineError(lineNo, "indentation of " + std::to_string(indent) + " spaces (two spaces a level)");
      return false;
    }
    // Four spaces give depth 2; three were turned away above rather than rounded down.
    lines.push_back({lineNo, static_cast<int>(indent / kSpacesPerLevel), std::move(tokens)});
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  return platform::ReadWholeFile(path, text, &error);
}

// The name is appended with no separator between, so the folder's text has to end with one.
std::string ResourcePath(std::string_view fileName) { return ResourceFolder() + std::string(fileName); }

}  // namespace resource_text

namespace {

using resource_text::Line;
using resource_text::Token;

std::string LineError(const Line& line, const std::string& what) {
  return "line " + std::to_string(line.number) + ": " + what;
}

// Case matters, and the token must be a bare word: a quoted "MENU" is a text and does not count as
// the keyword.
bool IsKeyword(const Line& line, const char* word) {
  return line.tokens[0].kind == Token::Kind::Word && line.tokens[0].text == word;
}

// Checks that the line's tokens after the keyword have the given kinds ('n' number, 't' text).
bool HasShape(const Line& line, std::string_view shape) {
  // The shape leaves out the keyword, so "tn" needs exactly three tokens. Once this passes,
  // callers may index the tokens by fixed positions.
  if (line.tokens.size() != shape.size() + 1) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const Token::Kind want = shape[i] == 'n' ? Token::Kind::Number : Token::Kind::Text;
    if (line.tokens[i + 1].kind != want) return false;
  }
  return true;
}

// The token at index must already be known to be a number, which callers make sure of with
// HasShape. On failure id keeps its old value.
bool ReadId(const Line& line, size_t index, const char* what, unsigned& id, std::string& error) {
  const unsigned long n = line.tokens[index].number;
  if (n < 1 || n > 65535) {
    error = LineError(line, std::string(what) + " " + std::to_string(n) + " is outside 1..65535");
    return false;
  }
  id = static_cast<unsigned>(n);
  return true;
}

// Puts the path before the message only on failure; a success passes through and leaves error
// alone.
template <typename T>
std::optional<T> WithFileName(std::optional<T> result, const std::string& path, std::string& error) {
  if (!result) error = path + ": " + error;
  return result;
}

// The parser writes to the same error string that is passed here, so its message is there when
// WithFileName adds the path. The view given to the parser points into the local text, so whatever
// it returns must own its strings.
template <typename Parse>
auto LoadWith(const std::string& path, std::string& error, Parse parse) -> decltype(parse(std::string_view())) {
  std::string text;
  // The message of a failed read is handed on as it is, without the path prefix that parse errors
  // get.
  if (!resource_text::ReadFile(path, text, error)) return std::nullopt;
  return WithFileName(parse(std::string_view(text)), path, error);
}

// ---- menus ----

struct OpenPopup {
  // Points into the tree under construction. The line is kept because an empty popup is noticed
  // only when it closes, and the message should name where it began.
  MenuItem* item;
  int line;
};

// Closes the innermost containers until keep are left, and fails on one that got no entries. With
// a menu and one popup open, an entry at depth 1 calls this with keep 1, which closes the popup
// and leaves the menu as parent. The bottom element is the menu itself, hence the wording chosen
// by size.
bool ClosePopups(std::vector<OpenPopup>& open, size_t keep, std::string& error) {
  while (open.size() > keep) {
    if (open.back().item->items.empty()) {
      error = "line " + std::to_string(open.back().line) + (open.size() == 1 ? ": menu" : ": popup") + " without entries";
      return false;
    }
    open.pop_back();
  }
  return true;
}

// Adds one entry to parent, which is the innermost open container. A popup is also pushed on open,
// so that following lines one level deeper land in it; items and separators open nothing.
bool ParseMenuEntry(const Line& line, MenuItem& parent, std::vector<OpenPopup>& open, std::string& error) {
  if (IsKeyword(line, "POPUP")) {
    if (!HasShape(line, "t") || line.tokens[1].text.empty()) {
      error = LineError(line, "expected POPUP \"text\"");
      return false;
    }
    parent.items.push_back(MenuItem::Popup(line.tokens[1].text));
    // The address is taken after the push, when the popup has its place in the parent's vector.
    // The parent gets no further entry until this popup is closed.
    open.push_back({&parent.items.back(), line.number});
    return true;
  }
  if (IsKeyword(line, "ITEM")) {
    unsigned id = 0;
    if (!HasShape(line, "tn") || line.tokens[1].text.empty()) {
      error = LineError(line, "expected ITEM \"text\" command-id");
      return false;
    }
    if (!ReadId(line, 2, "command id", id, error)) return false;
    parent.items.push_back(MenuItem::Command(line.tokens[1].text, id));
    return true;
  }
  if (IsKeyword(line, "SEPARATOR")) {
    if (line.tokens.size() != 1) {
      error = LineError(line, "SEPARATOR takes nothing after it");
      return false;
    }
    parent.items.push_back(MenuItem::Separator());
    return true;
  }
  error = LineError(line, "unknown entry \"" + line.tokens[0].text + "\" (expected POPUP, ITEM or SEPARATOR)");
  return false;
}

// Walks the tree in menu order and records each command with the plain texts of the popups above
// it. The popups vector works as a stack, so it is back to its starting state on return, and each
// record holds its own copy. The item pointers lead into menu, which must outlive them unchanged.
void CollectCommands(const MenuItem& menu, std::vector<std::string>& popups,
                     std::vector<std::pair<const MenuItem*, std::vector<std::string>>>& out) {
  for (const auto& item : menu.items) {
    if (item.kind == MenuItem::Kind::Command) {
      out.push_back({&item, popups});
    } else if (item.kind == MenuItem::Kind::Popup) {
      popups.push_back(item.PlainText());
      CollectCommands(item, popups, out);
      popups.pop_back();
    }
  }
}

// Popups "Filter" and "Blur" with the last text "Gaussian Blur..." give "Filter>Blur>Gaussian
// Blur..."; without popups the result is the last text alone.
std::string JoinPath(const std::vector<std::string>& popups, const std::string& last) {
  std::string path;
  for (const auto& p : popups) path += p + ">";
  return path + last;
}

std::string TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

// Brings a plain text to the form used for comparing: no outer blanks, no final colon, lower case.
// "Zoom :" becomes "zoom", with the second trim removing the blank before the colon. Just one
// colon goes, and a trailing "..." stays significant.
std::string MenuMatchText(std::string_view plain) {
  std::string out = TrimBlanks(plain);
  if (!out.empty() && out.back() == ':') out = TrimBlanks(std::string_view(out).substr(0, out.size() - 1));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// ---- accelerators ----

const char* const kNamedKeys[][2] = {
    {"Del", "Del"},       {"Delete", "Del"},       {"Ins", "Ins"},     {"Insert", "Ins"},
    {"Esc", "Esc"},       {"Escape", "Esc"},       {"Tab", "Tab"},     {"Backspace", "Backspace"},
    {"Return", "Return"}, {"Enter", "Enter"},      {"Space", "Space"}, {"Home", "Home"},
    {"End", "End"},       {"PgUp", "PgUp"},        {"PageUp", "PgUp"}, {"PgDown", "PgDown"},
    {"PageDown", "PgDown"}, {"Left", "Left"},      {"Right", "Right"}, {"Up", "Up"},
    {"Down", "Down"},
};

// The size test must come first, as std::equal takes the length from a alone and would read past a
// shorter b.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Gives the one spelling used for a key, or an empty text for an unknown one. "s" becomes "S",
// "f5" becomes "F5" and "escape" becomes "Esc". A lone blank is refused, so the space bar has to
// be written "Space".
std::string CanonicalKey(std::string_view key) {
  if (key.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c <= ' ' || c >= 0x7F) return {};
    return std::string(1, static_cast<char>(std::toupper(c)));
  }
  // A lone "F" was already taken as a letter above, so digits is not empty here. At most two
  // digits keep std::stoi in range, and a leading zero as in "F05" is refused. "F25" falls through
  // to the named keys and finds nothing.
  if (key.size() >= 2 && (key[0] == 'F' || key[0] == 'f')) {
    const std::string_view digits = key.substr(1);
    if (digits.size() <= 2 && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        digits[0] != '0') {
      const int n = std::stoi(std::string(digits));
      if (n >= 1 && n <= 24) return "F" + std::to_string(n);
    }
  }
  for (const auto& named : kNamedKeys)
    if (EqualsNoCase(key, named[0])) return named[1];
  return {};
}

}  // namespace

// ---- menus ----

std::optional<MenuTable> ParseMenuResources(std::string_view text, std::string& error) {
  std::vector<Line> lines;
  if (!resource_text::SplitLines(text, lines, error)) return std::nullopt;
  MenuTable table;
  // Its size after a line is the greatest depth the next line may have.
  std::vector<OpenPopup> open;  // open[0] the current menu, open[k] the popup at depth k
  for (const Line& line : lines) {
    if (line.tokens[0].kind != Token::Kind::Word) {
      error = LineError(line, "a line must start with a keyword");
      return std::nullopt;
    }
    if (line.depth == 0) {
      if (!IsKeyword(line, "MENU") || !HasShape(line, "n")) {
        error = LineError(line, "expected MENU id at the left margin");
        return std::nullopt;
      }
      unsigned id = 0;
      // A new MENU ends the one before it, so an empty earlier menu is reported here, ahead of a
      // duplicate id on this line.
      if (!ReadId(line, 1, "menu id", id, error) || !ClosePopups(open, 0, error)) return std::nullopt;
      if (table.count(id)) {
        error = LineError(line, "menu " + std::to_string(id) + " is defined twice");
        return std::nullopt;
      }
      // The pointer to this entry is dropped by ClosePopups before the next menu is inserted, so
      // it does not depend on the table keeping its elements in place.
      MenuItem& menu = table[id];
      menu = MenuItem::Popup("");
      open.push_back({&menu, line.number});
      continue;
    }
    // Right after a MENU line one container is open, so depth 1 is accepted and depth 2 refused.
    // An entry indented below an ITEM fails the same way, as an item opens no level.
    if (static_cast<size_t>(line.depth) > open.size()) {
      error = LineError(line, open.empty() ? "entry before the first MENU"
                                           : "indented deeper than the popup it belongs to");
      return std::nullopt;
    }
    // Only the innermost open container ever grows, so the pointers in `open` stay valid.
    if (!ClosePopups(open, static_cast<size_t>(line.depth), error)) return std::nullopt;
    // Exactly line.depth containers are open now, at least the menu, so back() exists and is the
    // parent.
    if (!ParseMenuEntry(line, *open.back().item, open, error)) return std::nullopt;
  }
  // No further line will close the last menu, so its check for missing entries happens here.
  if (!ClosePopups(open, 0, error)) return std::nullopt;
  return table;
}

// The whole text is parsed first, so an error in any menu makes the request fail, even when the
// wanted menu is well formed.
std::optional<MenuItem> ParseMenuResource(std::string_view text, unsigned menuId, std::string& error) {
  std::optional<MenuTable> table = ParseMenuResources(text, error);
  if (!table) return std::nullopt;
  auto found = table->find(menuId);
  if (found == table->end()) {
    error = "no menu " + std::to_string(menuId);
    return std::nullopt;
  }
  return std::move(found->second);
}

std::optional<MenuItem> LoadMenuResource(const std::string& path, unsigned menuId, std::string& error) {
  return LoadWith(path, error, [&](std::string_view text) { return ParseMenuResource(text, menuId, error); });
}

std::optional<MenuItem> LoadMenuResource(unsigned menuId, std::string& error) {
  return LoadMenuResource(resource_text::ResourcePath("menus.txt"), menuId, error);
}

std::vector<MenuCommandEntry> ListMenuCommands(const MenuItem& menu) {
  std::vector<std::pair<const MenuItem*, std::vector<std::string>>> found;
  std::vector<std::string> popups;
  CollectCommands(menu, popups, found);
  std::vector<MenuCommandEntry> out;
  out.reserve(found.size());
  for (const auto& [item, chain] : found) out.push_back({item, JoinPath(chain, item->PlainText())});
  return out;
}

// Finds the command whose text matches, optionally narrowed by popups written before it with '>'.
// Each step loses its '&' and shortcut and is then folded by MenuMatchText, so "e&dit > copy" can
// match Edit>Copy. The last step is the command, the ones before it the qualifiers.
MenuTextMatch FindCommandByMenuText(const MenuItem& menu, std::string_view text) {
  std::vector<std::string> query;
  while (true) {
    const size_t cut = text.find('>');
    query.push_back(MenuMatchText(PlainMenuText(text.substr(0, cut))));
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  std::vector<std::pair<const MenuItem*, std::vector<std::string>>> commands;
  std::vector<std::string> popups;
  CollectCommands(menu, popups, commands);

  MenuTextMatch match;
  const MenuItem* only = nullptr;
  for (const auto& [item, chain] : commands) {
    const std::string plain = item->PlainText();
    if (MenuMatchText(plain) != query.back()) continue;
    // The qualifying popups must appear above the command in the order given.
    size_t next = 0;
    // Popups in the chain may be skipped: "Filter>Gaussian Blur..." matches Filter>Blur>Gaussian
    // Blur..., as next moves on only when a qualifier is met. The bound next + 1 keeps the
    // command's own step from being compared with a popup.
    for (const auto& popup : chain)
      if (next + 1 < query.size() && MenuMatchText(popup) == query[next]) ++next;
    // All qualifiers must have been used up. A query without any has size 1 and passes with next
    // at 0.
    if (next + 1 != query.size()) continue;
    only = item;
    match.paths.push_back(JoinPath(chain, plain));
  }
  // The item is set only for a single hit. With several, paths lists them all so the caller can
  // tell an ambiguous text from an unknown one, where paths is empty.
  if (match.paths.size() == 1) match.item = only;
  return match;
}

// ---- accelerators ----

std::string NormalizeKeyText(std::string_view key) {
  static const char* const kModifiers[] = {"Ctrl", "Alt", "Shift"};
  bool present[3] = {false, false, false};
  bool stripped = true;
  // Repeats until a pass strips nothing, so modifiers may come in any order: "shift+ctrl+s" loses
  // Shift in the first pass and Ctrl in the second, and comes out as "Ctrl+Shift+S".
  while (stripped) {
    stripped = false;
    for (int m = 0; m < 3; ++m) {
      const std::string_view name = kModifiers[m];
      // The size test guards the look at the character after the name. "Ctrl++" loses "Ctrl+" and
      // keeps "+" as its key, while "Ctrl+" leaves nothing and is refused by CanonicalKey.
      if (key.size() > name.size() && key[name.size()] == '+' && EqualsNoCase(key.substr(0, name.size()), name)) {
        // A modifier given twice makes the text invalid rather than being merged.
        if (present[m]) return {};
        present[m] = true;
        key.remove_prefix(name.size() + 1);
        stripped = true;
      }
    }
  }
  const std::string canonical = CanonicalKey(key);
  if (canonical.empty()) return {};
  std::string out;
  for (int m = 0; m < 3; ++m)
    if (present[m]) out += std::string(kModifiers[m]) + "+";
  return out + canonical;
}

// Checks all tables in the text but collects only the one with tableId, so a mistake in another
// table also fails the call.
std::optional<std::vector<Accelerator>> ParseAccelerators(std::string_view text, unsigned tableId,
                                                          std::string& error) {
  std::vector<Line> lines;
  if (!resource_text::SplitLines(text, lines, error)) return std::nullopt;
  std::optional<std::vector<Accelerator>> wanted;
  bool inTable = false, isWanted = false;
  std::set<unsigned> tables;
  std::set<std::string> keys;
  for (const Line& line : lines) {
    if (line.depth == 0) {
      unsigned id = 0;
      if (!IsKeyword(line, "ACCELERATORS") || !HasShape(line, "n")) {
        error = LineError(line, "expected ACCELERATORS id at the left margin");
        return std::nullopt;
      }
      if (!ReadId(line, 1, "table id", id, error)) return std::nullopt;
      if (!tables.insert(id).second) {
        error = LineError(line, "accelerator table " + std::to_string(id) + " is defined twice");
        return std::nullopt;
      }
      inTable = true;
      isWanted = id == tableId;
      // Creates the list at the header, so a table without keys gives an empty list instead of
      // counting as not found.
      if (isWanted) wanted.emplace();
      // Duplicates are looked for within one table; another table may bind the same key again.
      keys.clear();
      continue;
    }
    if (!inTable || line.depth != 1) {
      error = LineError(line, inTable ? "accelerators sit one level inside their table" : "entry before the first ACCELERATORS");
      return std::nullopt;
    }
    unsigned id = 0;
    if (!IsKeyword(line, "KEY") || !HasShape(line, "tn")) {
      error = LineError(line, "expected KEY \"key\" command-id");
      return std::nullopt;
    }
    if (!ReadId(line, 2, "command id", id, error)) return std::nullopt;
    const std::string normal = NormalizeKeyText(line.tokens[1].text);
    if (normal.empty()) {
      error = LineError(line, "\"" + line.tokens[1].text + "\" names no key");
      return std::nullopt;
    }
    // Comparing the normalized form catches different spellings of one key, such as "Del" and
    // "delete".
    if (!keys.insert(normal).second) {
      error = LineError(line, "key " + normal + " is bound twice");
      return std::nullopt;
    }
    // The key is stored as written in the file, not in its normalized form.
    if (isWanted) wanted->push_back({line.tokens[1].text, id});
  }
  if (!wanted) error = "no accelerator table " + std::to_string(tableId);
  return wanted;
}

std::optional<std::vector<Accelerator>> LoadAccelerators(const std::string& path, unsigned tableId,
                                                         std::string& error) {
  return LoadWith(path, error, [&](std::string_view text) { return ParseAccelerators(text, tableId, error); });
}

std::optional<std::vector<Accelerator>> LoadAccelerators(unsigned tableId, std::string& error) {
  return LoadAccelerators(resource_text::ResourcePath("accelerators.txt"), tableId, error);
}

// ---- string table ----

std::optional<StringTable> ParseStringTable(std::string_view text, std::string& error) {
  std::vector<Line> lines;
  if (!resource_text::SplitLines(text, lines, error)) return std::nullopt;
  StringTable table;
  for (const Line& line : lines) {
    unsigned id = 0;
    if (line.depth != 0 || !IsKeyword(line, "STRING") || !HasShape(line, "nt")) {
      error = LineError(line, "expected STRING id \"text\" at the left margin");
      return std::nullopt;
    }
    if (!ReadId(line, 1, "string id", id, error)) return std::nullopt;
    // emplace leaves an existing entry as it is and reports false, which is how a repeated id is
    // noticed.
    if (!table.emplace(id, line.tokens[2].text).second) {
      error = LineError(line, "string " + std::to_string(id) + " is defined twice");
      return std::nullopt;
    }
  }
  return table;
}

std::optional<StringTable> LoadStringTable(const std::string& path, std::string& error) {
  return LoadWith(path, error, [&](std::string_view text) { return ParseStringTable(text, error); });
}

std::optional<StringTable> LoadStringTable(std::string& error) {
  return LoadStringTable(resource_text::ResourcePath("strings.txt"), error);
}

// A prompt holds the status text, a line feed and the tooltip: "Open a file\nOpen" gives "Open a
// file" here and "Open" from PromptTooltip. Without a line feed the whole prompt is the status
// text.
std::string PromptStatusText(std::string_view prompt) { return std::string(prompt.substr(0, prompt.find('\n'))); }

// Splits at the first line feed only, so later ones stay in the tooltip.
std::string PromptTooltip(std::string_view prompt) {
  const size_t cut = prompt.find('\n');
  return cut == std::string_view::npos ? std::string() : std::string(prompt.substr(cut + 1));
}
