/*
 * Holds the map from tool id to factory behind one lazily made manager, and makes tools through
 * whichever factory the id finds. The start-up list is kept outside the manager, so it survives
 * ResetInstance.
 */
#include "tools/tool_manager.h"

#include "core/lazy_instance.h"

namespace MouseTool {
namespace {

constinit core::LazyInstance<MouseToolManager> gManager;

MouseToolManager::BuiltinList& BuiltinListSlot() {
  static MouseToolManager::BuiltinList list = nullptr;
  return list;
}

}  // namespace

void MouseToolManager::SetBuiltinList(BuiltinList list) { BuiltinListSlot() = list; }

MouseToolManager& MouseToolManager::Instance() {
  // The list is read when the manager is made, so it must be set before the first Instance call.
  return gManager.Get([](MouseToolManager& m) {
    if (BuiltinListSlot()) BuiltinListSlot()(m);
  });
}

void MouseToolManager::ResetInstance() { gManager.Reset(); }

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
