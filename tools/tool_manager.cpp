#include "tools/tool_manager.h"

#include <memory>

#include "tools/pan_zoom_null_tools.h"

namespace MouseTool {
namespace {

std::unique_ptr<MouseToolManager>& Holder() {
  static std::unique_ptr<MouseToolManager> manager;
  return manager;
}

}  // namespace

MouseToolManager& MouseToolManager::Instance() {
  auto& m = Holder();
  if (!m) {
    m = std::make_unique<MouseToolManager>();
    RegisterAllToolFactories(*m);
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

void RegisterAllToolFactories(MouseToolManager& manager) {
  // One static factory per tool class, in the order of the tool table. Tools of the painting,
  // selection and tesselation families join this list where they stand in the table.
  static MouseToolSimpleFactory<uitool::ToolNull> toolNull;
  static MouseToolSimpleFactory<uitool::ToolPan> toolPan;
  static MouseToolSimpleFactory<uitool::ToolZoom> toolZoom;
  for (MouseToolFactory* f : std::initializer_list<MouseToolFactory*>{&toolNull, &toolPan, &toolZoom})
    manager.RegisterFactory(f);
}

}  // namespace MouseTool
