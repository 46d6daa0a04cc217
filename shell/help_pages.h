// The HTML help: a page set made from the program's resources when it is built.
//
// One page per top-level menu (each command with its shortcut and its status-bar prompt, popups
// as sections), one page per dialog template (its fields by group, with their labels, kinds,
// units and choices), a contents page ("index.html") linking them all, an alphabetical list of
// every command and dialog ("helpfinder.html"), and "helpindex.txt", which sends each dialog's
// help context (0x20000 + its template id, or + the help id of a command that shows a shared
// template with a topic of its own) to its page and topic 0 to the contents. The help
// mapper opens these pages; a context without a page opens the contents.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "shell/menu.h"

struct HelpDialog {
  std::string name;
  std::vector<platform::DialogTemplate> pages;
  int helpId = 0;  // the dialog's help context when it is not its template's: its page is help_N.html
};

// The page set as file name -> text.
std::map<std::string, std::string> MakeHelpPages(const MenuItem& menuBar, const std::map<unsigned, std::string>& prompts,
                                                 const std::vector<HelpDialog>& dialogs);

// Makes the pages from the program's own menus, strings and dialogs and writes them into
// `folder` (created when missing). False with `error` on the first failure.
bool WriteHelpPages(const std::string& folder, std::string& error);
