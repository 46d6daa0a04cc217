// The process-wide registry of mouse-tool factories, by tool id.
//
// Instance() makes the manager on first use and registers every tool of the program from one
// explicit list, in tool-table order, that the shell hands over at start (shell/builtin_lists.h).
// The factories are static objects that live for the whole run; the manager does not own them.
// Tests may rebuild the manager.
#pragma once

#include <map>

#include "tools/mouse_tool.h"

namespace MouseTool {

class MouseToolManager {
 public:
  // The list that registers the factory of every tool the program has; without one a manager
  // starts empty.
  using BuiltinList = void (*)(MouseToolManager& manager);
  static void SetBuiltinList(BuiltinList list);
  static MouseToolManager& Instance();
  // Drops every registration and registers the program's tools again (tests).
  static void ResetInstance();

  // False for a null factory or an id already registered (the first one stays).
  bool RegisterFactory(MouseToolFactory* factory);
  MouseToolFactory* FindFactory(int id) const;
  // A new tool for the id, or null when no factory has it.
  MouseToolBase* CreateTool(int id, ToolCreateContext* context) const;
  const std::map<int, MouseToolFactory*>& Factories() const { return factories_; }

 private:
  std::map<int, MouseToolFactory*> factories_;
  // The tool-image strip reserved for a tool palette; nothing fills it.
  void* imageStrip_ = nullptr;
  int cellWidth_ = 0, cellHeight_ = 0;
};

}  // namespace MouseTool
