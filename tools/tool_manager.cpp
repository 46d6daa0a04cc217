#include "tools/tool_manager.h"

#include <memory>



namespace MouseTool {
namespace {

std::unique_ptr<MouseToolManager>& Holder() {
  static std::unique_ptr<MouseToolManager> manager;
  return manager;
}

MouseToolManager::BuiltinList& BuiltinListSlot() {
  static MouseToolManager::BuiltinList list = nullptr;
  return list;
}

}  // namespace

void MouseToolManager::SetBuiltinList(BuiltinList list) { BuiltinListSlot() = list; }

MouseToolManager& MouseToolManager::Instance() {
  auto& m = Holder();
  if (!m) {
    m = std::make_unique<MouseToolManager>();
    if (BuiltinListSlot()) BuiltinListSlot()(*m);
  }
  return *m;
}

void MouseToolManager::ResetInstance() { Holder().reset(); }

bool MouseToolManager::RegisterFactory(MouseToolFactory* factory) {
  if (!factory) return false;
  return factories_.emplace(factory->GetId(), factory).second;
}

MouseToolFactory* MouseToolManager::FindFactory(int id) const {
  auto it = factories_.find(id);
  return it == factories_.end() ? nullptr : it->second;
}

MouseToolBase* MouseToolManager::CreateTool(int id, ToolCreateContext* context) const {
  MouseToolFactory* f = FindFactory(id);
  return f ? f->Create(context) : nullptr;
}

}  // namespace MouseTool
