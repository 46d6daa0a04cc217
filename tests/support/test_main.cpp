// The main of the test programs: the program's handlers, shaders and tools are handed to their
// registries first, as the program's start-up does, so a registry a test makes or rebuilds holds
// them.
#include <gtest/gtest.h>

#include "shell/builtin_lists.h"

int main(int argc, char** argv) {
  InstallBuiltinLists();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
