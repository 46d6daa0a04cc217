// The one road a chosen command takes: the user-command registry first, then the program's
// command table on the document's context, behind one guard.
//
// Any exception a command lets out (std::bad_alloc included) ends in a message box; commands that
// change the surface go through RunSurfaceChange, which has put the surface back by then, so the
// document is as it was before the command.
#pragma once

#include "core/command_table.h"
#include "core/command_ui.h"

class FerrowDoc;

class CommandRouter {
 public:
  explicit CommandRouter(const CommandTable& table = CommandTable::Instance()) : table_(&table) {}
  // The document commands run on (not owned); without one only user commands run.
  void SetDocument(FerrowDoc* doc) { doc_ = doc; }
  // True when the command ran (also when it failed and the user was told); false when it is
  // unknown or disabled.
  bool Route(unsigned id);
  // The command's state; unknown commands are disabled.
  CmdUI Update(unsigned id);

 private:
  const CommandTable* table_;
  FerrowDoc* doc_ = nullptr;
};
