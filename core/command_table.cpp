/*
 * Runs commands and sets their menu state from rows found by id, and maps menu ids to the tables
 * that serve them. A MenuCommandScope enters its table in that map and takes it out again when it
 * ends. The map holds bare pointers, so a table must outlive its registration.
 */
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
  // The rule comes after Enable so that its own choice wins.
  if (it->second.op && it->second.rule) it->second.rule(context, ui);
  return true;
}

namespace {

std::map<unsigned, const CommandTable*>& MenuTables() {
  static std::map<unsigned, const CommandTable*> tables;
  return tables;
}

}  // namespace

void MenuCommandTables::Register(unsigned menuId, const CommandTable* table) {
  if (table) MenuTables()[menuId] = table;
  else MenuTables().erase(menuId);
}

const CommandTable* MenuCommandTables::Find(unsigned menuId) {
  auto it = MenuTables().find(menuId);
  return it == MenuTables().end() ? nullptr : it->second;
}

MenuCommandScope::MenuCommandScope(const CommandTable& table, std::initializer_list<unsigned> menuIds)
    : table_(&table), menuIds_(menuIds) {
  for (unsigned id : menuIds_) MenuCommandTables::Register(id, table_);
}

MenuCommandScope::~MenuCommandScope() {
  // A menu taken over by another table in the meantime keeps that registration.
  for (unsigned id : menuIds_)
    if (MenuCommandTables::Find(id) == table_) MenuCommandTables::Register(id, nullptr);
}
