#include "core/command_table.h"

#include "shell/ferrow_doc.h"

namespace {

const std::vector<DocCommandRow> kRows = {
#include "shell/doc_command_rows.inc"
};

}  // namespace

DocCommandTable& DocCommandTable::Instance() {
  static DocCommandTable* table = [] {
    auto* t = new DocCommandTable;
    RegisterDocCommands(*t);
    return t;
  }();
  return *table;
}

const std::vector<DocCommandRow>& DocCommandTable::Rows() { return kRows; }

void DocCommandTable::SetOperation(unsigned id, Operation op) { operations_[id] = std::move(op); }

void DocCommandTable::SetUpdateRule(unsigned id, UpdateRule rule) { rules_[id] = std::move(rule); }

bool DocCommandTable::HasRow(unsigned id) const {
  for (const auto& r : kRows)
    if (r.id == id) return true;
  return false;
}

bool DocCommandTable::Run(unsigned id, FerrowDoc& doc) const {
  auto it = operations_.find(id);
  if (it == operations_.end()) return false;
  it->second(doc.GetContext());
  return true;
}

bool DocCommandTable::Update(unsigned id, FerrowDoc& doc, CmdUI& ui) const {
  if (!HasRow(id)) return false;
  if (!HasOperation(id)) {
    ui.Enable(false);
    return true;
  }
  ui.Enable(true);
  auto it = rules_.find(id);
  if (it != rules_.end()) it->second(doc.GetContext(), ui);
  return true;
}

bool CommandRouter::Route(unsigned id) {
  for (CommandTarget* t : targets_)
    if (t && t->OnCommand(id)) return true;
  return false;
}

CmdUI CommandRouter::Update(unsigned id) {
  CmdUI ui;
  ui.id = id;
  for (CommandTarget* t : targets_)
    if (t && t->OnUpdateCommand(id, ui)) return ui;
  ui.Enable(false);
  return ui;
}
