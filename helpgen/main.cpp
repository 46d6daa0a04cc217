// ferrow-helpgen FOLDER: writes the HTML help pages made from the program's resources into
// FOLDER (run by the build; the pages are installed with the program).
#include <cstdio>
#include <string>

#include "shell/builtin_lists.h"
#include "shell/help_pages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ferrow-helpgen FOLDER\n");
    return 2;
  }
  InstallBuiltinLists();
  std::string error;
  if (!WriteHelpPages(argv[1], error)) {
    std::fprintf(stderr, "ferrow-helpgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
