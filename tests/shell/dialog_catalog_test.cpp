// The catalogue of dialogs is complete: every dialog class of the program, found in the sources,
// has its template in it, so the help pages and the layout test cover every dialog.
#include "shell/dialog_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(DialogCatalog, HoldsEveryDialogClassOfTheSources) {
  std::set<int> listed;
  for (const DialogCatalogEntry& e : DialogCatalog())
    for (const auto& t : e.templates()) listed.insert(t.id);

  const fs::path root = fs::path(FERROW_TEST_DATA) / ".." / "..";
  const std::regex dialogClass(R"(class\s+(\w+)\s*:\s*public\s+platform::Dialog\s*\{)");
  const std::regex templateId(R"(kTemplateId\s*=\s*(\d+))");
  int classes = 0;
  for (const char* dir : {"core", "shell", "shading", "fileio", "filters", "generate", "texture", "tools", "mesh"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (auto it = std::sregex_iterator(s.begin(), s.end(), dialogClass); it != std::sregex_iterator(); ++it) {
        const size_t start = size_t(it->position(0));
        const std::string body = s.substr(start, s.find("\n};", start) - start);
        std::smatch id;
        if (!std::regex_search(body, id, templateId)) continue;
        ++classes;
        EXPECT_TRUE(listed.count(std::stoi(id[1].str())))
            << (*it)[1].str() << " (" << entry.path().filename().string() << ") is not in shell/dialog_catalog.cpp";
      }
    }
  }
  EXPECT_GT(classes, 0) << "no dialog class found under " << root.string();
}

}  // namespace
