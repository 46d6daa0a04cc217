// The user-command registry: command definitions that are not part of the built-in menus.
//
// Extensions register definitions (a name, a menu path of segments joined by ">>", a prompt and
// an access level); each gets a command id from 40001 upwards, never reused. The command router
// (shell/command_router.h) runs a registered definition before it looks at the command table, and
// the main frame's tooltips come from a definition's prompt before the resources'
// (MainFrameWnd::GetUserToolTip). Ferrow itself registers nothing, so the registry stays empty
// unless an extension fills it. Definitions are owned by
// whoever registers them and must outlive their entries. All operations are serialised.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/menu.h"

namespace UserCommand {

class SecurityDescriptor {
 public:
  SecurityDescriptor() = default;
  explicit SecurityDescriptor(int level) : level_(level) {}
  virtual ~SecurityDescriptor() = default;
  SecurityDescriptor(const SecurityDescriptor&) = default;
  SecurityDescriptor& operator=(const SecurityDescriptor&) = default;
  int Level() const { return level_; }
  friend bool operator==(const SecurityDescriptor& a, const SecurityDescriptor& b) { return a.level_ == b.level_; }
  friend bool operator<(const SecurityDescriptor& a, const SecurityDescriptor& b) { return a.level_ < b.level_; }
  friend bool operator<=(const SecurityDescriptor& a, const SecurityDescriptor& b) { return a.level_ <= b.level_; }
  friend bool operator>(const SecurityDescriptor& a, const SecurityDescriptor& b) { return a.level_ > b.level_; }
  friend bool operator>=(const SecurityDescriptor& a, const SecurityDescriptor& b) { return a.level_ >= b.level_; }

 private:
  int level_ = 0;
};

class ScriptInterface {
 public:
  virtual ~ScriptInterface() = default;
  virtual void GetName(std::string& name) const = 0;
};

struct RunArguments {
  long long a = 0, b = 0, c = 0;
};

class BaseDefinition : public ScriptInterface {
 public:
  virtual void Run(const RunArguments& args) = 0;

  int secondKey = 0;
  std::string menuPath;  // "Segment>>Segment>>Item text"
  std::string prompt;    // status text, a line feed, the tooltip
  std::string extraText1, extraText2;
  SecurityDescriptor access;
};

struct RegistryEntry {
  unsigned commandId = 0;
  BaseDefinition* definition = nullptr;
  int secondKey = 0;
};

class Registry {
 public:
  static Registry& Instance();
  static void Destroy();

  bool Register(BaseDefinition* definition);
  bool Unregister(BaseDefinition* definition);
  BaseDefinition* FindByName(const std::string& name);
  BaseDefinition* FindByCommand(unsigned commandId);
  BaseDefinition* FindBySecondKey(int secondKey);
  void GetEntries(std::vector<RegistryEntry>& out);
  void SetEntries(const std::vector<RegistryEntry>& entries);
  bool GetPrompt(unsigned commandId, std::string& text);
  bool GetExtraText(unsigned commandId, std::string& text);
  // Appends the definitions visible at `level` to `menu` along their menu paths.
  void BuildMenu(MenuItem& menu, int level);

  Registry() = default;

 private:
  void RebuildMaps();
  BaseDefinition* FindByNameLocked(const std::string& name);

  std::recursive_mutex lock_;
  unsigned nextId_ = 40000;
  std::vector<RegistryEntry> entries_;
  bool mapsValid_ = true;
  std::map<unsigned, size_t> byCommand_;
  std::map<std::string, size_t> byName_;
  std::map<int, size_t> bySecondKey_;
};

}  // namespace UserCommand
