/*
 * Keeps recent paths in order and moves them to and from the profile. Add removes an earlier copy
 * of a path before putting it in front, so a repeated file moves up instead of taking two slots.
 */
#include "shell/recent_files.h"

#include <algorithm>

#include "platform/profile.h"

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (static_cast<int>(entries_.size()) > size_) entries_.resize(static_cast<size_t>(size_));
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < GetSize()) entries_.erase(entries_.begin() + index);
}

void RecentFileList::Load() {
  entries_.clear();
  auto& profile = platform::GetProfile();
  for (int i = 1; i <= size_; ++i) {
    std::string p = profile.GetString(kSection, "File" + std::to_string(i));
    if (!p.empty()) entries_.push_back(p);
  }
}

void RecentFileList::Save() const {
  auto& profile = platform::GetProfile();
  // Slots past the end are written as empty strings, which replace older entries there and which
  // Load skips.
  for (int i = 1; i <= size_; ++i)
    profile.WriteString(kSection, "File" + std::to_string(i), i <= GetSize() ? entries_[i - 1] : std::string());
}

RecentFileList& GetRecentFileList() {
  static RecentFileList list;
  return list;
}
