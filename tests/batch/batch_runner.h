// The headless command runner behind ferrow-batch.
//
// A script drives the real application, document, main frame, view and command tables through a
// scripted host, one step a line; BatchUsage() lists the steps and their answer lines (it is what
// `ferrow-batch --help` prints).
#pragma once

#include <iosfwd>
#include <string>

namespace ferrow {

// Runs the script text; 0 when every step succeeded, 1 otherwise. The settings live in memory,
// or, given a profile file, are read from it at start and written back at exit as the program's.
int RunBatchScript(const std::string& script, std::ostream& out, std::ostream& err, const std::string& profile = {});
int RunBatchFile(const std::string& path, std::ostream& out, std::ostream& err, const std::string& profile = {});

// The usage text: the command line, every step and answer line, and what the runner prints.
const char* BatchUsage();

}  // namespace ferrow
