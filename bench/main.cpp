// The benchmarks' main: the registries get the program's lists first, as at the program's start.
#include <benchmark/benchmark.h>

#include "shell/builtin_lists.h"

int main(int argc, char** argv) {
  InstallBuiltinLists();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
