// A menu as data: the menu bar of the main window and its popups, the context menus.
//
// The program's menus live in resources/menus.txt (read by LoadMenuResource) and are drawn by
// the Qt shell; extensions may append items (the user-command registry). Item texts carry '&'
// before the mnemonic and "\t" before the shortcut, as the menus show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MenuItem {
  enum class Kind { Command, Popup, Separator };
  Kind kind = Kind::Command;
  std::string text;  // "&Open...\tCtrl+O"
  unsigned id = 0;   // command id (Command items)
  std::vector<MenuItem> items;  // Popup items

  static MenuItem Command(std::string text, unsigned id) { return {Kind::Command, std::move(text), id, {}}; }
  static MenuItem Popup(std::string text) { return {Kind::Popup, std::move(text), 0, {}}; }
  static MenuItem Separator() { return {Kind::Separator, {}, 0, {}}; }

  bool IsPopup() const { return kind == Kind::Popup; }
  // The first command item with this id anywhere below, or null.
  const MenuItem* FindCommand(unsigned commandId) const;
  MenuItem* FindCommand(unsigned commandId);
  // The text without '&' and without the shortcut ("Open...").
  std::string PlainText() const;
  // The shortcut after the tab ("Ctrl+O"), empty when there is none.
  std::string Shortcut() const;
};

// A menu text without '&' (a doubled "&&" stays one '&') and without the shortcut after the tab.
std::string PlainMenuText(std::string_view text);

// The item reached from `menu` through a path of plain texts joined by '>' ("Filter>Blur>Gaussian
// Blur..."; blanks around '>' are ignored), each step one level down; null when a step is missing.
const MenuItem* FindItemByPlainPath(const MenuItem& menu, std::string_view path);

using Menu = MenuItem;  // a menu is a popup whose items are shown in a bar or a context menu
