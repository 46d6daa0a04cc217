/*
 * Hands out string literals, so callers must never free them.
 */
#include "shell/version.h"

namespace ferrow {
const char* ProgramName() { return "Ferrow"; }
const char* VersionString() { return "0.1.0"; }
}  // namespace ferrow
