// The recent-file list of the File menu: the last files read, most recent first.
//
// Kept in the profile section "Recent File List" as "File1".."File6". Paths are kept exactly as
// given (no case folding: Linux paths are case-sensitive).
#pragma once

#include <string>
#include <vector>

class RecentFileList {
 public:
  static constexpr int kDefaultSize = 6;
  static constexpr const char* kSection = "Recent File List";

  explicit RecentFileList(int size = kDefaultSize) : size_(size) {}

  // Moves or puts the path at the front; the oldest entry falls off a full list.
  void Add(const std::string& path);
  void Remove(int index);
  int GetSize() const { return static_cast<int>(entries_.size()); }
  int GetMaxSize() const { return size_; }
  const std::string& operator[](int index) const { return entries_[index]; }
  const std::vector<std::string>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  // From and to the program's profile.
  void Load();
  void Save() const;

 private:
  int size_;
  std::vector<std::string> entries_;
};

// The application's list.
RecentFileList& GetRecentFileList();
