// The state a menu item or toolbar button shows for a command: enabled, checked, its text. An
// update handler fills it; the shell applies it to the item.
#pragma once

#include <string>

struct CmdUI {
  unsigned id = 0;
  bool enabled = true;
  bool checked = false;
  bool textSet = false;
  std::string text;

  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on = true) { checked = on; }
  void SetText(std::string t) {
    text = std::move(t);
    textSet = true;
  }
};
