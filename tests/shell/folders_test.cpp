/*
 * Checks how the program finds its folders: the install folder worked out from where the program
 * stands, the paths stored in the profile, and the defaults that apply when no path is stored. The
 * fixture tests fill the "Settings" section of a scripted profile or change the environment first,
 * then call the getters and compare whole paths. The browse test takes its answer from a queue on
 * the scripted host.
 */
#include "shell/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/scripted_fixture.h"

using FoldersTest = ScriptedHostTest;

// A bin folder leads to share/ferrow/ beside it, with or without a trailing slash. A build folder,
// or a folder one level below it, leads to the folder that holds build. Any other place in the
// table is its own install folder.
TEST(Folders, InstallFolderFromTheProgramsPlace) {
  struct Case {
    const char* module;
    const char* install;
  } cases[] = {
      {"/usr/bin/", "/usr/share/ferrow/"},
      {"/opt/Ferrow/bin", "/opt/Ferrow/share/ferrow/"},
      {"/home/Ann/src/Ferrow/build/", "/home/Ann/src/Ferrow/"},
      {"/home/Ann/src/Ferrow/build/app/", "/home/Ann/src/Ferrow/"},
      {"/home/Ann/Tools/", "/home/Ann/Tools/"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallFolderFor(c.module), c.install) << c.module;
}

TEST(Folders, ModuleFolderHoldsThisProgram) {
  std::string path = GetModuleFilePath();
  ASSERT_FALSE(path.empty());
  std::string folder = GetModuleFolder();
  EXPECT_EQ(folder.back(), '/');
  // compare gives 0 only when the program's path begins with the whole folder, slash included.
  EXPECT_EQ(path.compare(0, folder.size(), folder), 0);
}

TEST_F(FoldersTest, ProfileValuesAreUsedAsStored) {
  profile().WriteString("Settings", "Install", "/Opt/Ferrow");
  // The content path is stored with its slash because the subfolder names are appended to it
  // directly: "/Data/Terrain/" + "Coloring/".
  profile().WriteString("Settings", "Content", "/Data/Terrain/");
  profile().WriteString("Settings", "Worlds", "/Elsewhere/W");
  EXPECT_EQ(GetInstallFolder(), "/Opt/Ferrow") << "kept as it is, case included";
  EXPECT_EQ(GetImagesFolder(), "/Opt/Ferrow");
  EXPECT_EQ(GetContentFolder(), "/Data/Terrain/");
  EXPECT_EQ(GetColorsFolder(), "/Data/Terrain/Coloring/");
  EXPECT_EQ(GetExportFolder(), "/Data/Terrain/Export/");
  EXPECT_EQ(GetScriptsFolder(), "/Data/Terrain/Scripts/");
  EXPECT_EQ(GetWorldsFolder(), "/Elsewhere/W");
}

TEST_F(FoldersTest, ContentFolderFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv and unsetenv can invalidate what getenv returned; afterwards
  // the old pointer only tells whether the variable was set.
  std::string keep = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/Xdg/Data", 1);
  EXPECT_EQ(GetContentFolder(), "/Xdg/Data/ferrow/");
  EXPECT_EQ(GetColorsFolder(), "/Xdg/Data/ferrow/Coloring/");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(DefaultContentFolder(), std::string(home ? home : ".") + "/.local/share/ferrow/");
  if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST_F(FoldersTest, BrowseForFolderGoesThroughTheHost) {
  std::string path = "/start";
  host().QueueFolder(std::string("/Chosen/Folder"));
  EXPECT_NE(BrowseForFolder(path, "Select Output Directory"), 0);
  EXPECT_EQ(path, "/Chosen/Folder");
  // Only one folder was queued, so this second call finds no answer and ends as a cancel: it
  // returns 0 and leaves path alone.
  EXPECT_EQ(BrowseForFolder(path, "Select Brush Presets Directory"), 0);
  EXPECT_EQ(path, "/Chosen/Folder") << "a cancel keeps the previous folder";
  EXPECT_EQ(host().FolderTitles(),
            (std::vector<std::string>{"Select Output Directory", "Select Brush Presets Directory"}));
}
