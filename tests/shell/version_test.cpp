/*
 * Checks the program's name and that its version string isn't empty.
 */
#include "shell/version.h"

#include <gtest/gtest.h>

#include <string>

TEST(Version, NamesTheProgram) {
  EXPECT_EQ(std::string(ferrow::ProgramName()), "Ferrow");
  EXPECT_FALSE(std::string(ferrow::VersionString()).empty());
}
