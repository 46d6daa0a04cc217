/*
 * Finds a command by id in a menu tree, depth first through nested popups, and reduces a label to
 * its readable text.
 */
#include "core/menu.h"

const MenuItem* MenuItem::FindCommand(unsigned commandId) const {
  for (const auto& item : items) {
    if (item.kind == Kind::Command && item.id == commandId) return &item;
    if (item.kind == Kind::Popup)
      if (const MenuItem* found = item.FindCommand(commandId)) return found;
  }
  return nullptr;
}

MenuItem* MenuItem::FindCommand(unsigned commandId) {
  return const_cast<MenuItem*>(static_cast<const MenuItem*>(this)->FindCommand(commandId));
}

// A tab ends the text and a doubled ampersand yields one: "&Cut && Paste\tCtrl+X" becomes "Cut &
// Paste".
std::string MenuItem::PlainText() const {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}
