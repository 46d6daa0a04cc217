// The document's table of menu commands, and the route a command takes through the program.
//
// Every document command calls one operation with the DocContext. The rows are fixed (id, menu
// text, handler name, operation name); the operation behind a row is filled in by the subsystem
// that owns it (RegisterDocCommands). A row whose operation does not exist yet is disabled.
//
// A command travels view -> document -> main frame -> application; the first target that has it
// runs it. Update requests travel the same way.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/command_ui.h"
#include "core/doc_context.h"

class FerrowDoc;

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

  // The table with every operation built so far.
  static DocCommandTable& Instance();
  static const std::vector<DocCommandRow>& Rows();

  void SetOperation(unsigned id, Operation op);
  void SetUpdateRule(unsigned id, UpdateRule rule);
  bool HasRow(unsigned id) const;
  bool HasOperation(unsigned id) const { return operations_.count(id) != 0; }
  // Runs the command's operation; false when the id is not the document's or has no operation.
  bool Run(unsigned id, FerrowDoc& doc) const;
  // False when the id is not the document's. Rows without an operation are disabled.
  bool Update(unsigned id, FerrowDoc& doc, CmdUI& ui) const;

 private:
  std::map<unsigned, Operation> operations_;
  std::map<unsigned, UpdateRule> rules_;
};

// Fills the table: the document's own commands and every subsystem's operations.
void RegisterDocCommands(DocCommandTable& table);

// Something commands can be routed to (the view, the document, the main frame, the application).
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when the target ran the command.
  virtual bool OnCommand(unsigned id) = 0;
  // True when the target knows the command (it has then filled `ui`).
  virtual bool OnUpdateCommand(unsigned id, CmdUI& ui) = 0;
};

class CommandRouter {
 public:
  // Targets in routing order; not owned.
  void SetTargets(std::vector<CommandTarget*> targets) { targets_ = std::move(targets); }
  bool Route(unsigned id);
  // The command's state; unknown commands are disabled.
  CmdUI Update(unsigned id);

 private:
  std::vector<CommandTarget*> targets_;
};
