#include <iostream>

#include "batch/batch_runner.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ferrow-batch SCRIPT\n";
    return 2;
  }
  return ferrow::RunBatchFile(argv[1], std::cout, std::cerr);
}
