// Toolbars as data: the main toolbar (128), the paint toolbar (200) and the flyouts (201, 202).
//
// resources/toolbars.txt lists each toolbar's buttons in order: the command id, the icon (a PNG
// of resources/icons/, 24 x 24 with transparency) and, where the program has one, the prompt
// (status-bar text, a line feed, the tooltip). A main-toolbar button may carry a flyout: a small
// toolbar that opens when the button is held down; the flyout's buttons then stand in turn for
// that slot. The Qt shell builds its toolbars and the icons of the menu items from these records
// (each icon goes to the menu item with the button's command id). Plain values, owned by the
// caller; the reader never throws and returns all toolbars or none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ToolbarButton {
  unsigned id = 0;     // command id; 0 for a separator
  std::string icon;    // icon name, the file resources/icons/<icon>.png
  std::string prompt;  // empty when the command has none (the shell then shows the menu text)
  unsigned flyout = 0;  // toolbar id of the button's flyout, 0 for none

  bool IsSeparator() const { return id == 0; }
};

struct Toolbar {
  unsigned id = 0;
  std::string name;  // the window title of the bar ("Tool Bar")
  std::vector<ToolbarButton> buttons;

  // The first button with this command id, or null.
  const ToolbarButton* FindButton(unsigned commandId) const;
};

// Every toolbar of a toolbars file. Errors ("line N: ..."): an unknown entry, a button without a
// valid icon name (lower-case letters, digits and '_'), a toolbar id used twice, a flyout that
// names no toolbar of the file or holds separators.
std::optional<std::vector<Toolbar>> ParseToolbarResources(std::string_view text, std::string& error);
std::optional<std::vector<Toolbar>> LoadToolbarResources(const std::string& path, std::string& error);
// From the program's own resources/toolbars.txt.
std::optional<std::vector<Toolbar>> LoadToolbarResources(std::string& error);

const Toolbar* FindToolbar(const std::vector<Toolbar>& toolbars, unsigned id);

// The absolute path of an icon's PNG file.
std::string ToolbarIconPath(std::string_view icon);
