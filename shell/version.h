// The program's name and version, as the About box and window titles show them.
#pragma once

namespace ferrow {
const char* ProgramName();
const char* VersionString();
}  // namespace ferrow
