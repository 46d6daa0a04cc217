/*
 * Works out the program's folders from stored settings first and from the location of the running
 * executable otherwise. GetModuleFilePath feeds GetModuleFolder, whose result InstallFolderFor
 * turns into an install folder by looking only at the text of the path. ResourceFolder alone tests
 * the disk, and it tries several candidates in turn.
 */
#include "shell/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/settings.h"
#include "platform/host.h"

// The resources of the source tree the program was built from: the last place looked in.
#ifndef FERROW_RESOURCE_DIR
#define FERROW_RESOURCE_DIR "resources"
#endif

namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string SettingOr(const char* key, const std::string& fallback) {
  std::string v = GetSettingsString(key);
  return v.empty() ? fallback : v;
}

}  // namespace

std::string GetModuleFilePath() {
  std::vector<char> buffer(4096);
  // readlink cuts a long path without an error and adds no terminator. A completely filled buffer
  // may therefore hold a cut path, so it is doubled and read again.
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetModuleFolder() {
  std::string path = GetModuleFilePath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string InstallFolderFor(const std::string& moduleFolder) {
  std::string folder = WithSlash(moduleFolder);
  // Dropping the four characters "bin/" keeps the slash before them: "/opt/x/bin/" becomes
  // "/opt/x/share/ferrow/".
  if (EndsWith(folder, "/bin/")) return folder.substr(0, folder.size() - 4) + "share/ferrow/";
  // A program run from a build folder inside the source tree uses the tree's data.
  size_t build = folder.rfind("/build/");
  // The last "/build/" counts, and the + 1 keeps its leading slash: "/src/build/out/" becomes
  // "/src/".
  if (build != std::string::npos) folder.resize(build + 1);
  return folder;
}

std::string GetInstallFolder() {
  std::string stored = GetSettingsString("Install");
  if (!stored.empty()) return stored;
  return InstallFolderFor(GetModuleFolder());
}

std::string ResourceFolder() {
  auto holdsResources = [](const std::string& folder) {
    struct stat st;
    return ::stat((folder + "menus.txt").c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  // The stored folder comes first. If it lacks menus.txt, the folder derived from the program is
  // tried, so an outdated setting does not hide the program's own resources.
  for (const std::string& install : {GetInstallFolder(), InstallFolderFor(GetModuleFolder())}) {
    if (install.empty()) continue;
    const std::string folder = WithSlash(install) + "resources/";
    if (holdsResources(folder)) return folder;
  }
  return std::string(FERROW_RESOURCE_DIR) + "/";
}

std::string GetColorsFolder() { return SettingOr("Colors", GetContentFolder() + "Coloring/"); }
std::string GetWorldsFolder() { return SettingOr("Worlds", GetContentFolder() + "Worlds/"); }
std::string GetExportFolder() { return SettingOr("Export", GetContentFolder() + "Export/"); }
std::string GetScriptsFolder() { return SettingOr("Scripts", GetContentFolder() + "Scripts/"); }
std::string GetImagesFolder() { return SettingOr("Images", GetInstallFolder()); }

int BrowseForFolder(std::string& path, const std::string& title) {
  std::optional<std::string> chosen = platform::GetHost().ChooseFolder(title, path);
  if (!chosen || chosen->empty()) return 0;
  path = *chosen;
  return 1;
}
