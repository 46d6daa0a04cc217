/*
 * Turns the toolbars text into a checked list of toolbars and looks up toolbars, buttons and icon
 * paths. ParseToolbarResources goes through the split lines in order: a line at the left margin
 * opens a toolbar, and an indented one adds to the toolbar opened last. Flyout references are
 * checked after all lines are read, so a button may name a toolbar defined further down. The first
 * error ends the parse without a result.
 */
#include "shell/toolbar_resource.h"

#include <algorithm>
#include <map>

#include "shell/menu_resource.h"

using resource_text::Line;
using resource_text::Token;

namespace {

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

bool IsWord(const Token& token, const char* word) { return token.kind == Token::Kind::Word && token.text == word; }

// The name becomes part of a file path in ToolbarIconPath; '/', '.' and capitals are refused here.
bool IsIconName(const Token& token) {
  return token.kind == Token::Kind::Word && !token.text.empty() &&
         std::all_of(token.text.begin(), token.text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Ids start at 1, which leaves 0 free to mean "no flyout" in the checks of ParseToolbarResources.
bool ReadId(const Token& token, int line, const char* what, unsigned& id, std::string& error) {
  if (token.kind != Token::Kind::Number || token.number < 1 || token.number > 65535) {
    error = LineError(line, std::string("expected a ") + what + " in 1..65535");
    return false;
  }
  id = static_cast<unsigned>(token.number);
  return true;
}

// BUTTON id icon ["prompt"] [FLYOUT toolbar-id]
bool ParseButton(const Line& line, ToolbarButton& button, std::string& error) {
  const auto& t = line.tokens;
  if (t.size() < 3) {
    error = LineError(line.number, "expected BUTTON command-id icon [\"prompt\"] [FLYOUT id]");
    return false;
  }
  if (!ReadId(t[1], line.number, "command id", button.id, error)) return false;
  if (!IsIconName(t[2])) {
    error = LineError(line.number, "icon names are lower-case letters, digits and '_'");
    return false;
  }
  button.icon = t[2].text;
  // next is the first token not yet used. BUTTON 100 flip "Flip" FLYOUT 200 has six tokens and
  // moves it from 3 to 4 to 6. Both options may be absent, but their order is fixed: a prompt
  // after the flyout id is left over and refused below.
  size_t next = 3;
  if (next < t.size() && t[next].kind == Token::Kind::Text) button.prompt = t[next++].text;
  if (next < t.size() && IsWord(t[next], "FLYOUT")) {
    if (next + 1 >= t.size()) {
      error = LineError(line.number, "FLYOUT needs a toolbar id");
      return false;
    }
    if (!ReadId(t[next + 1], line.number, "flyout toolbar id", button.flyout, error)) return false;
    next += 2;
  }
  if (next != t.size()) {
    error = LineError(line.number, "unexpected \"" + t[next].text + "\" after the button");
    return false;
  }
  return true;
}

}  // namespace

// Returns the first match, or null. The pointer leads into buttons and holds only until that
// vector changes.
const ToolbarButton* Toolbar::FindButton(unsigned commandId) const {
  for (const auto& button : buttons)
    if (button.id == commandId) return &button;
  return nullptr;
}

std::optional<std::vector<Toolbar>> ParseToolbarResources(std::string_view text, std::string& error) {
  std::vector<Line> lines;
  if (!resource_text::SplitLines(text, lines, error)) return std::nullopt;
  std::vector<Toolbar> toolbars;
  std::map<unsigned, int> flyoutLines;  // flyout id -> the line of the first button naming it
  for (const Line& line : lines) {
    // SplitLines delivers only non-empty lines, so t[0] exists.
    const auto& t = line.tokens;
    if (line.depth == 0) {
      Toolbar bar;
      if (!IsWord(t[0], "TOOLBAR") || t.size() != 3 || t[2].kind != Token::Kind::Text) {
        error = LineError(line.number, "expected TOOLBAR id \"name\" at the left margin");
        return std::nullopt;
      }
      if (!ReadId(t[1], line.number, "toolbar id", bar.id, error)) return std::nullopt;
      if (FindToolbar(toolbars, bar.id)) {
        error = LineError(line.number, "toolbar " + std::to_string(bar.id) + " is defined twice");
        return std::nullopt;
      }
      bar.name = t[2].text;
      toolbars.push_back(std::move(bar));
      continue;
    }
    if (toolbars.empty() || line.depth != 1) {
      error = LineError(line.number, toolbars.empty() ? "entry before the first TOOLBAR"
                                                      : "buttons sit one level inside their toolbar");
      return std::nullopt;
    }
    // A separator is stored as a button with its default values, so it keeps its place among the
    // others.
    ToolbarButton button;
    if (IsWord(t[0], "SEPARATOR") && t.size() == 1) {
      toolbars.back().buttons.push_back(button);
      continue;
    }
    if (!IsWord(t[0], "BUTTON")) {
      error = LineError(line.number, "unknown entry \"" + t[0].text + "\" (expected BUTTON or SEPARATOR)");
      return std::nullopt;
    }
    if (!ParseButton(line, button, error)) return std::nullopt;
    // emplace keeps the entry already there, so a flyout named by several buttons is reported at
    // the first of them.
    if (button.flyout) flyoutLines.emplace(button.flyout, line.number);
    toolbars.back().buttons.push_back(std::move(button));
  }
  // The map is sorted by flyout id, so with several bad flyouts the lowest id is reported, not the
  // earliest line.
  for (const auto& [flyout, lineNo] : flyoutLines) {
    // A toolbar that names itself as a flyout is refused below, since it then holds a button with
    // a flyout.
    const Toolbar* bar = FindToolbar(toolbars, flyout);
    if (!bar) {
      error = LineError(lineNo, "flyout " + std::to_string(flyout) + " is no toolbar of the file");
      return std::nullopt;
    }
    // The flyout's button index is its image index, so it can hold no separators.
    if (bar->buttons.empty() || std::any_of(bar->buttons.begin(), bar->buttons.end(),
                                            [](const ToolbarButton& b) { return b.IsSeparator() || b.flyout; })) {
      error = LineError(lineNo, "flyout " + std::to_string(flyout) + " must hold buttons only, without flyouts");
      return std::nullopt;
    }
  }
  return toolbars;
}

std::optional<std::vector<Toolbar>> LoadToolbarResources(const std::string& path, std::string& error) {
  std::string text;
  if (!resource_text::ReadFile(path, text, error)) return std::nullopt;
  auto toolbars = ParseToolbarResources(text, error);
  if (!toolbars) error = path + ": " + error;
  return toolbars;
}

std::optional<std::vector<Toolbar>> LoadToolbarResources(std::string& error) {
  return LoadToolbarResources(resource_text::ResourcePath("toolbars.txt"), error);
}

// Also used while parsing to detect a repeated id. The pointer leads into the caller's vector and
// must not be kept across a push_back.
const Toolbar* FindToolbar(const std::vector<Toolbar>& toolbars, unsigned id) {
  for (const auto& bar : toolbars)
    if (bar.id == id) return &bar;
  return nullptr;
}

// Only builds the path; whether the icon file exists is not checked here.
std::string ToolbarIconPath(std::string_view icon) {
  return resource_text::ResourcePath("icons/" + std::string(icon) + ".png");
}
