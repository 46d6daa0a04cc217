// The layout stays true: every #include under the source folders runs along an arrow of
// tests/layers.txt, Qt stays in the folders allowed it, and no folder with sources is left out
// of the table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layers_table.h"

namespace fs = std::filesystem;

namespace {

using layout::Layers;
using layout::ReadLayers;

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".inc";
}

// The quoted and the angled includes of a file, with their line numbers.
struct Include {
  int line;
  std::string header;
  bool angled;
};

std::vector<Include> ReadIncludes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) out.push_back({number, m[2].str(), m[1].str() == "<"});
  }
  return out;
}

bool IsQtHeader(const std::string& header) {
  return header.size() > 1 && header[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(header[1])) || header[1] == 't');
}

TEST(IncludeArrows, EveryIncludeRunsAlongAnAllowedArrow) {
  const fs::path root = FERROW_SOURCE_DIR;
  const Layers layers = ReadLayers(root / "tests" / "layers.txt");
  for (const auto& p : layers.problems) ADD_FAILURE() << p;
  ASSERT_FALSE(layers.allowed.empty());

  std::vector<std::string> wrong;
  std::set<std::pair<std::string, std::string>> usedExceptions;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const std::string folder = dir.path().filename().string();
    if (folder.empty() || folder[0] == '.' || layers.unchecked.count(folder)) continue;
    if (fs::exists(dir.path() / "CMakeCache.txt")) continue;  // a build tree
    bool hasSources = false;
    auto rule = layers.allowed.find(folder);
    for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& entry = *it;
      if (entry.is_directory() && fs::exists(entry.path() / "CMakeCache.txt")) {
        it.disable_recursion_pending();  // a build tree
        continue;
      }
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      hasSources = true;
      if (rule == layers.allowed.end()) break;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      for (const Include& inc : ReadIncludes(entry.path())) {
        const std::string where = file + ":" + std::to_string(inc.line) + " includes " + inc.header;
        if (inc.angled) {
          if (IsQtHeader(inc.header) && !layers.qt.count(folder)) wrong.push_back(where + " (Qt outside app/)");
          continue;
        }
        const auto slash = inc.header.find('/');
        if (slash == std::string::npos) continue;  // beside the including file
        const std::string target = inc.header.substr(0, slash);
        if (target == folder || rule->second.count(target)) continue;
        if (layers.exceptions.count({file, inc.header})) {
          usedExceptions.insert({file, inc.header});
          continue;
        }
        wrong.push_back(where + " (" + folder + " may not include " + target + ")");
      }
    }
    if (hasSources && rule == layers.allowed.end())
      wrong.push_back("folder " + folder + "/ has sources but no line in tests/layers.txt");
  }
  for (const auto& w : wrong) ADD_FAILURE() << w;
  // An exception that is no longer needed should leave the table; it is reported, not failed, so
  // that paying off a debt never breaks the build.
  for (const auto& e : layers.exceptions)
    if (!usedExceptions.count(e))
      std::cout << "tests/layers.txt: exception no longer needed: " << e.first << " " << e.second << "\n";
}

}  // namespace
