#include <iostream>
#include <string>

#include "batch/batch_runner.h"

int main(int argc, char** argv) {
  std::string profile;
  if (argc == 4 && std::string(argv[1]) == "--profile") profile = argv[2];
  if (argc != 2 && profile.empty()) {
    std::cerr << "usage: ferrow-batch [--profile INI] SCRIPT\n";
    return 2;
  }
  return ferrow::RunBatchFile(argv[argc - 1], std::cout, std::cerr, profile);
}
