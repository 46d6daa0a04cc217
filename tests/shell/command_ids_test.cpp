// core/command_ids.h is the one place command ids are named: every id the menus, toolbars and
// accelerators carry has its name there, and every name there is used by a resource or filled in
// at run time.
#include "core/command_ids.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/dialog.h"
#include "shell/menu_resource.h"
#include "shell/toolbar_resource.h"

// The dialogs' Help button (named in platform/, which cannot see this header) is the Help command.
static_assert(cmd::kCmdHelp == unsigned(platform::kHelpButtonId));

namespace {

// name -> value, read from the header's text so that a resource id without a name is caught.
std::map<std::string, unsigned> HeaderNames() {
  std::ifstream in(std::string(FERROW_SOURCE_DIR) + "/core/command_ids.h");
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex kName(R"(inline constexpr unsigned (kCmd\w+) = (\d+);)");
  std::map<std::string, unsigned> names;
  const std::string s = text.str();
  for (auto it = std::sregex_iterator(s.begin(), s.end(), kName); it != std::sregex_iterator(); ++it)
    names[(*it)[1].str()] = static_cast<unsigned>(std::stoul((*it)[2].str()));
  return names;
}

void CollectIds(const MenuItem& item, std::map<unsigned, std::string>& ids, const std::string& where) {
  if (item.kind == MenuItem::Kind::Command) ids.emplace(item.id, where + " \"" + item.text + "\"");
  for (const MenuItem& child : item.items) CollectIds(child, ids, where);
}

TEST(CommandIds, TheHeaderNamesEveryResourceIdAndTheResourcesUseEveryName) {
  const auto names = HeaderNames();
  ASSERT_GT(names.size(), 100u);
  // The compiled header and its text agree (a spot check that the reading works).
  EXPECT_EQ(names.at("kCmdFileOpen"), cmd::kCmdFileOpen);
  EXPECT_EQ(names.at("kCmdClearEdges"), cmd::kCmdClearEdges);

  std::map<unsigned, std::string> used;  // id -> where a resource uses it
  std::string error;
  for (unsigned menuId : {128u, 221u, 507u, 508u, 509u}) {
    auto menu = LoadMenuResource(menuId, error);
    ASSERT_TRUE(menu) << error;
    CollectIds(*menu, used, "menu " + std::to_string(menuId));
  }
  auto bars = LoadToolbarResources(error);
  ASSERT_TRUE(bars) << error;
  for (const Toolbar& bar : *bars)
    for (const ToolbarButton& b : bar.buttons)
      if (b.id) used.emplace(b.id, "toolbar " + std::to_string(bar.id));
  auto keys = LoadAccelerators(128, error);
  ASSERT_TRUE(keys) << error;
  for (const Accelerator& a : *keys) used.emplace(a.id, "key " + a.key);

  std::set<unsigned> named;
  for (const auto& [name, value] : names) named.insert(value);
  for (const auto& [id, where] : used) EXPECT_TRUE(named.count(id)) << id << " of " << where << " has no name";

  // Names of ids that the program fills in at run time or that answer no resource item.
  const std::set<std::string> runTime = {"kCmdFileMruLast", "kCmdShaderLast", "kCmdDefaultHelp",
                                         "kCmdStatusPosition"};
  for (const auto& [name, value] : names)
    if (!runTime.count(name)) EXPECT_TRUE(used.count(value)) << name << " (" << value << ") is in no resource";
}

}  // namespace
