#include "core/command_table.h"

bool DocCommandTable::HasOperation(unsigned id) const {
  auto it = rows_.find(id);
  return it != rows_.end() && it->second.op;
}

bool DocCommandTable::Run(unsigned id, DocContext& context) const {
  auto it = rows_.find(id);
  if (it == rows_.end() || !it->second.op) return false;
  it->second.op(context);
  return true;
}

bool DocCommandTable::Update(unsigned id, DocContext& context, CmdUI& ui) const {
  auto it = rows_.find(id);
  if (it == rows_.end()) return false;
  ui.Enable(static_cast<bool>(it->second.op));
  if (it->second.op && it->second.rule) it->second.rule(context, ui);
  return true;
}
