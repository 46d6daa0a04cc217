// Every dialog template of the program, in one list: each entry opens its dialog as a command
// would (with default values) and gives the templates it shows. The help pages describe each
// template's fields from it, and the layout test opens each one through the renderer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

struct DialogCatalogEntry {
  std::string name;  // what the dialog is for, as the help contents list it
  // Runs the dialog modally through the current host (its result is of no interest).
  std::function<void()> open;
  // The templates it shows: one, or a sheet's or wizard's pages in order.
  std::function<std::vector<platform::DialogTemplate>()> templates;
  // The help context the dialog asks for when it is not its template's (a shared template such as
  // the single value entry, shown by a command with a help topic of its own); 0 otherwise.
  int helpId = 0;
};

const std::vector<DialogCatalogEntry>& DialogCatalog();
