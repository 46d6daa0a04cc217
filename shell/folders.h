// Where Ferrow finds its files.
//
// Each folder may be set in the profile's "Settings" section (the value is used as stored);
// otherwise it follows the program's place and the XDG base directories:
//   install folder  the program's read-only data: <prefix>/share/ferrow/ for a program in
//                   <prefix>/bin/, the source tree for a program run from its build folder;
//                   the resources are its resources/ folder;
//   content folder  the user's files: $XDG_DATA_HOME/ferrow/ (~/.local/share/ferrow/), with
//                   Coloring/, Worlds/, Export/ and Scripts/ below it.
// The defaults end in '/'; paths keep their case (the file system is case-sensitive).
#pragma once

#include <string>

#include "core/settings.h"  // GetContentFolder, DefaultContentFolder

// The program file's full path (empty when it cannot be found).
std::string GetModuleFilePath();
// The program file's folder, with a trailing '/'.
std::string GetModuleFolder();

std::string GetInstallFolder();  // "Install"
std::string GetColorsFolder();   // "Colors": content folder + "Coloring/"
std::string GetWorldsFolder();   // "Worlds": content folder + "Worlds/"
std::string GetExportFolder();   // "Export": content folder + "Export/"
std::string GetScriptsFolder();  // "Scripts": content folder + "Scripts/"
std::string GetImagesFolder();   // "Images": the install folder

// The folder of the program's resources (menus, tables, icons), with a trailing '/': resources/ of
// the install folder (the profile's, then the program's own), else of the source tree the program
// was built from.
std::string ResourceFolder();

// The install folder a program file in `moduleFolder` has (no profile consulted).
std::string InstallFolderFor(const std::string& moduleFolder);

// Asks for a folder through the host. `path` holds the start folder and, when one was chosen,
// the chosen folder; nonzero then. A cancel returns 0 and leaves `path` alone.
int BrowseForFolder(std::string& path, const std::string& title);
