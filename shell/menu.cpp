/*
 * Searches menu trees and turns raw item texts into plain ones. The lookups return pointers into
 * the nested items vectors, so a result holds only until a vector above it is changed. The path
 * search compares its steps with the stripped text that PlainMenuText makes.
 */
#include "shell/menu.h"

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

std::string MenuItem::PlainText() const { return PlainMenuText(text); }

std::string MenuItem::Shortcut() const {
  const size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::string PlainMenuText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    // A lone '&' is dropped and its letter kept, while a pair gives one '&': "Cu&t &&
    // Paste\tCtrl+X" becomes "Cut & Paste".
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

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

const MenuItem* FindItemByPlainPath(const MenuItem& menu, std::string_view path) {
  const MenuItem* current = &menu;
  while (true) {
    const size_t cut = path.find('>');
    const std::string_view step = TrimBlanks(path.substr(0, cut));
    const MenuItem* next = nullptr;
    for (const auto& item : current->items) {
      // Case counts here, and of equal texts on one level the first wins, even if only a later one
      // leads on to the next step.
      if (item.kind != MenuItem::Kind::Separator && item.PlainText() == step) {
        next = &item;
        break;
      }
    }
    if (!next) return nullptr;
    if (cut == std::string_view::npos) return next;
    if (!next->IsPopup()) return nullptr;
    current = next;
    path.remove_prefix(cut + 1);
  }
}
