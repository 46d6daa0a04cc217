/*
 * Keeps registered definitions in one list and finds them by command id, name or second key
 * through three maps of list positions. A change to the list only clears mapsValid_, and the next
 * lookup rebuilds the maps, so code that reads a map calls RebuildMaps first. One recursive mutex
 * guards list and maps. BuildMenu walks the list itself, so menu items follow its order.
 */
#include "shell/user_command.h"

#include "core/lazy_instance.h"

namespace UserCommand {
namespace {
constinit core::LazyInstance<Registry> gRegistry;
}  // namespace

Registry& Registry::Instance() { return gRegistry.Get(); }

void Registry::Destroy() { gRegistry.Reset(); }

// Needs lock_ held. A later entry takes over a key it shares with an earlier one: if entries 0 and
// 1 both have second key 0, FindBySecondKey(0) gives entry 1.
void Registry::RebuildMaps() {
  if (mapsValid_) return;
  byCommand_.clear();
  byName_.clear();
  bySecondKey_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    byCommand_[entries_[i].commandId] = i;
    std::string name;
    if (entries_[i].definition) entries_[i].definition->GetName(name);
    byName_[name] = i;
    bySecondKey_[entries_[i].secondKey] = i;
  }
  mapsValid_ = true;
}

BaseDefinition* Registry::FindByNameLocked(const std::string& name) {
  RebuildMaps();
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : entries_[it->second].definition;
}

bool Registry::Register(BaseDefinition* definition) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!definition) return false;
  std::string name;
  definition->GetName(name);
  if (FindByNameLocked(name)) return false;
  // Counted up only for an accepted definition and not lowered by Unregister, so the first id is
  // 40001 and a removed id does not come back.
  ++nextId_;
  entries_.push_back({nextId_, definition, definition->secondKey});
  mapsValid_ = false;
  return true;
}

bool Registry::Unregister(BaseDefinition* definition) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->definition == definition) {
      entries_.erase(it);
      // Positions behind the erased entry drop by one, so the old maps would point at the wrong
      // entries.
      mapsValid_ = false;
      return true;
    }
  }
  return false;
}

BaseDefinition* Registry::FindByName(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return FindByNameLocked(name);
}

BaseDefinition* Registry::FindByCommand(unsigned commandId) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  RebuildMaps();
  auto it = byCommand_.find(commandId);
  return it == byCommand_.end() ? nullptr : entries_[it->second].definition;
}

BaseDefinition* Registry::FindBySecondKey(int secondKey) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  RebuildMaps();
  auto it = bySecondKey_.find(secondKey);
  return it == bySecondKey_.end() ? nullptr : entries_[it->second].definition;
}

void Registry::GetEntries(std::vector<RegistryEntry>& out) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  out = entries_;
}

void Registry::SetEntries(const std::vector<RegistryEntry>& entries) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  entries_ = entries;
  mapsValid_ = false;
}

bool Registry::GetPrompt(unsigned commandId, std::string& text) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  text.clear();
  // Takes lock_ a second time on this thread, which a plain mutex would not allow.
  BaseDefinition* d = FindByCommand(commandId);
  if (!d) return false;
  text = d->prompt;
  return true;
}

bool Registry::GetExtraText(unsigned commandId, std::string& text) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  text.clear();
  BaseDefinition* d = FindByCommand(commandId);
  if (!d) return false;
  text = d->extraText1;
  return true;
}

void Registry::BuildMenu(MenuItem& menu, int level) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  static const std::string kSep = ">>";
  for (const auto& entry : entries_) {
    if (!entry.definition || entry.definition->access.Level() > level) continue;
    std::string rest = entry.definition->menuPath;
    if (rest.empty()) continue;
    MenuItem* current = &menu;
    // Each pass consumes one segment: "Tools>>Noise>>Add" finds or creates the popup Tools, then
    // Noise inside it, and leaves Add as the command.
    for (size_t pos; (pos = rest.find(kSep)) != std::string::npos;) {
      std::string segment = rest.substr(0, pos);
      rest = rest.substr(pos + kSep.size());
      MenuItem* next = nullptr;
      for (auto& item : current->items) {
        if (item.text == segment && item.IsPopup()) {
          next = &item;
          break;
        }
      }
      if (!next) {
        current->items.push_back(MenuItem::Popup(segment));
        // Taken after push_back, which may move the items.
        next = &current->items.back();
      }
      current = next;
    }
    if (!rest.empty()) current->items.push_back(MenuItem::Command(rest, entry.commandId));
  }
}

}  // namespace UserCommand
