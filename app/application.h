// The Qt program: start-up and the main loop.
#pragma once

#include <string>

#include "platform/profile.h"

namespace ferrow {

int RunApplication(int argc, char** argv);

// The program's profile at `path`, read: the settings table, the recent files and the window's
// layout come from it at start and go back to it at exit. A missing file is an empty profile.
platform::IniProfile LoadProgramProfile(const std::string& path);

}  // namespace ferrow
