/*
 * Takes a script path and an optional profile path from the command line and returns
 * RunBatchFile's result as the exit code, or 2 on bad usage.
 */
#include <iostream>
#include <string>

#include "batch/batch_runner.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << ferrow::BatchUsage();
    return 0;
  }
  std::string profile;
  if (argc == 4 && std::string(argv[1]) == "--profile") profile = argv[2];
  if (argc != 2 && profile.empty()) {
    std::cerr << ferrow::BatchUsage();
    return 2;
  }
  return ferrow::RunBatchFile(argv[argc - 1], std::cout, std::cerr, profile);
}
