/*
 * Finds an existing path whose components may differ from the requested ones in letter case. The
 * relative path is split at slashes, then a recursive search lists one folder per component and
 * tries each matching name, backing up when a branch leads nowhere. Nothing is cached, so each
 * lookup reads the folders again.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative char values, which bytes above 127 can be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Names in the folder equal to the component without regard to case: the exact one first.
std::vector<std::string> MatchesInFolder(const std::string& folder, const std::string& component) {
  std::vector<std::string> matches;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return matches;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && name != component && SameNoCase(name, component)) matches.push_back(name);
  }
  ::closedir(dir);
  std::sort(matches.begin(), matches.end());
  // Added after the sort so that the exact name is tried first; the loop above skipped it, so it
  // cannot appear twice.
  if (Exists(JoinPath(folder, component))) matches.insert(matches.begin(), component);
  return matches;
}

// Depth-first over the components, so a layout split over "DTED" and "dted" is still found.
std::optional<std::string> Resolve(const std::string& current, const std::vector<std::string>& parts, size_t k,
                                   int& budget) {
  if (k == parts.size()) return current;
  // The budget is shared by reference across all branches, so it bounds the whole search, not its
  // depth; once spent, the lookup finds nothing.
  if (--budget < 0) return std::nullopt;
  for (const std::string& name : MatchesInFolder(current, parts[k]))
    if (auto found = Resolve(JoinPath(current, name), parts, k + 1, budget)) return found;
  return std::nullopt;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  size_t start = 0;
  while (start < name.size() && name[start] == '/') ++start;
  std::string head = folder;
  while (head.size() > 1 && head.back() == '/') head.pop_back();
  if (head == "/") return head + name.substr(start);
  return head + "/" + name.substr(start);
}

std::optional<std::string> ResolvePathNoCase(const std::string& root, const std::string& relative) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // With "a/b", pos goes 0, 2, 4 and the loop ends; a trailing slash yields one empty component,
  // dropped below.
  while (pos <= relative.size()) {
    size_t slash = relative.find('/', pos);
    if (slash == std::string::npos) slash = relative.size();
    const std::string component = relative.substr(pos, slash - pos);
    pos = slash + 1;
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") parts.push_back(component);
  }
  // Needed because Resolve returns root unchecked when there are no components.
  if (!Exists(root.empty() ? "." : root)) return std::nullopt;
  int budget = 4096;  // folders visited at most
  return Resolve(root, parts, 0, budget);
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace platform
