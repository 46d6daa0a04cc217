// The table of menu, toolbar and accelerator commands: one row per command id, holding the
// operation it runs and the rule that sets its menu state.
//
// Every command of the program is a row of one table, whoever serves it: the view, the
// document, the main frame, the application or a subsystem. Each registers its own rows
// through its own Register...Commands(table); the one list that calls them all is in shell/
// (RegisterDocCommands). Operations and rules get the DocContext of the document the command
// runs on. A row may be declared before its operation exists: it is then disabled, like every
// row whose operation is not built yet.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "core/command_ui.h"
#include "core/doc_context.h"
#include "core/doc_host.h"

// A row of the document's fixed command list: id, menu text, handler name, operation name.
struct DocCommandRow {
  unsigned id;
  const char* menuText;
  const char* handler;
  const char* operation;
};

class DocCommandTable {
 public:
  using Operation = std::function<void(DocContext&)>;
  using UpdateRule = std::function<void(DocContext&, CmdUI&)>;

  // The program's table, filled by RegisterDocCommands on first use (defined in shell/).
  static DocCommandTable& Instance();

  // A row without an operation yet: known, and disabled.
  void DeclareRow(unsigned id) { rows_[id]; }
  void SetOperation(unsigned id, Operation op) { rows_[id].op = std::move(op); }
  // The rule runs after the row was enabled; it may disable, check or retitle it.
  void SetUpdateRule(unsigned id, UpdateRule rule) { rows_[id].rule = std::move(rule); }
  bool HasRow(unsigned id) const { return rows_.count(id) != 0; }
  bool HasOperation(unsigned id) const;
  // Runs the command's operation; false when the table has no operation for the id. Exceptions
  // of the operation pass on to the caller (the router).
  bool Run(unsigned id, DocContext& context) const;
  // False when the id has no row. Rows without an operation are disabled.
  bool Update(unsigned id, DocContext& context, CmdUI& ui) const;
  // The same on a document's own context.
  bool Run(unsigned id, DocHost& doc) const { return Run(id, doc.GetContext()); }
  bool Update(unsigned id, DocHost& doc, CmdUI& ui) const { return Update(id, doc.GetContext(), ui); }

 private:
  struct Row {
    Operation op;
    UpdateRule rule;
  };
  std::map<unsigned, Row> rows_;
};

// The table's short name (one table serves every command target, not only the document).
using CommandTable = DocCommandTable;

// Fills a table with every command of the program: the one list of Register...Commands calls
// (shell/doc_commands.cpp).
void RegisterDocCommands(CommandTable& table);

// The command tables of the windows that have menus of their own (the tesselation window's menu
// bar 507 and context menu 508, the stroke profile editor's context menu 509), by menu resource
// id. A window fills a table of its own commands (operations that capture the window) and keeps a
// MenuCommandScope for as long as it exists; its menus, and ferrow-batch's `menu` step, run the
// commands of those menus through the table found here. The main window's menus (128, 221) are
// served by the program's table and are never registered.
class MenuCommandTables {
 public:
  // Null removes the menu's table.
  static void Register(unsigned menuId, const CommandTable* table);
  // The table serving the menu, or null when no window serves it now.
  static const CommandTable* Find(unsigned menuId);
};

// Registers a table for menus for a scope (the window's life); the destructor removes the
// registrations that still name the table.
class MenuCommandScope {
 public:
  MenuCommandScope(const CommandTable& table, std::initializer_list<unsigned> menuIds);
  ~MenuCommandScope();
  MenuCommandScope(const MenuCommandScope&) = delete;
  MenuCommandScope& operator=(const MenuCommandScope&) = delete;

 private:
  const CommandTable* table_;
  std::vector<unsigned> menuIds_;
};
