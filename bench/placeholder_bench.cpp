/*
 * Times repeated calls of ferrow::VersionString(), keeping each result from being optimised away.
 */
#include <benchmark/benchmark.h>

#include "core/version.h"

static void BM_VersionString(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ferrow::VersionString());
}
BENCHMARK(BM_VersionString);
