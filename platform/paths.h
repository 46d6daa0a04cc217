// Joining paths and finding files whose names may come in either case.
//
// Disc layouts and tile folders made on other systems arrive mounted with their names in upper
// or lower case (DTED/E120/N45.DT1 or dted/e120/n45.dt1; N45E007.hgt or n45e007.hgt). Ferrow
// builds the name a layout describes and asks ResolvePathNoCase for the file that is there.
#pragma once

#include <optional>
#include <string>

namespace platform {

// folder + "/" + name, with exactly one separator between them; an empty folder gives the name.
std::string JoinPath(const std::string& folder, const std::string& name);

// The existing file or folder that `path` names when each component past `root` is compared
// without regard to case (ASCII letters only). `root` itself is taken as it stands. The exact
// name wins when it exists; among several names that differ only in case, the first in sorted
// order. Nothing when no such file exists.
std::optional<std::string> ResolvePathNoCase(const std::string& root, const std::string& relative);

// True for a name that stays inside a folder: not empty, no '/', not "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace platform
