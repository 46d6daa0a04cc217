// Fractal noise and expression evaluation over a whole surface, with the reference points they are
// judged against: libnoise's Perlin module (when installed) and the same formula compiled as C++.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/parallel_rows.h"
#include "generate/expression.h"
#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"

#ifdef FERROW_HAVE_LIBNOISE
#include <noise.h>
#endif

namespace {

// The default box (corner -10, size 2) sampled on an n x n grid at z = -10.
inline double GridX(int64_t col, int64_t n) { return -10.0 + 2.0 * static_cast<double>(col) / static_cast<double>(n); }
// With n = 4096 the step is 2/4096, about 0.00049: row 0 gives -10 and row 4095 about -8.0005, so
// the edge at -8 itself is not sampled.
inline double GridY(int64_t row, int64_t n) { return -10.0 + 2.0 * static_cast<double>(row) / static_cast<double>(n); }

// The generator is built from the addresses of the two members declared above it, so the order
// matters: they are constructed before it and destroyed after it.
struct NoiseSetup {
  FracParms parms;
  RandomGeneratorFerrow rng;
  std::unique_ptr<FracNoise> noise;
  NoiseSetup() {
    // Set before the generator is constructed from these parameters, and equal to the octave count
    // given to libnoise below.
    parms.octaves = 8;
    noise = std::make_unique<FracNoise>(&parms, &rng);
  }
};

// Built on the first call, which both noise benchmarks make before their timed loop, so
// construction stays out of the figures and both measure the same generator.
NoiseSetup& SharedNoise() {
  static NoiseSetup setup;
  return setup;
}

// Rows in parallel, each row's points evaluated together, as a surface fill does.
void FillNoise(const FracNoise& noise, int64_t n, float* out, int threads) {
  // The thread count is an OpenMP setting that outlives this call, so it is put back at the end
  // for whatever runs next.
  const int saved = omp_get_max_threads();
  // This precedes the sizing of the buffers, so RowWorkers() is asked under the same setting that
  // the loop runs with.
  omp_set_num_threads(threads);
  // x per column and the constant z are the same for every row, so all workers share these two and
  // only read them.
  std::vector<double> xs(static_cast<size_t>(n)), zs(static_cast<size_t>(n), -10.0);
  for (int64_t col = 0; col < n; ++col) xs[static_cast<size_t>(col)] = GridX(col, n);
  // One row's y and values per worker.
  std::vector<std::vector<double>> ys(size_t(core::RowWorkers()), std::vector<double>(size_t(n)));
  std::vector<std::vector<double>> values(ys.size(), std::vector<double>(size_t(n)));
  core::ParallelRows(0, int(n), n, [&](int row) {
    // Indexing by worker needs no lock, but relies on RowWorker() staying below the RowWorkers()
    // count that sized the buffers.
    std::vector<double>& y = ys[size_t(core::RowWorker())];
    std::vector<double>& v = values[size_t(core::RowWorker())];
    std::fill(y.begin(), y.end(), GridY(row, n));
    noise.EvaluateMany(xs.data(), y.data(), zs.data(), v.data(), n);
    // n is 64-bit, so the product is too; row 4095 of 4096 starts at sample 16773120. Each row
    // writes only its own n floats.
    float* line = out + row * n;
    for (int64_t col = 0; col < n; ++col) line[col] = static_cast<float>(v[static_cast<size_t>(col)]);
  });
  omp_set_num_threads(saved);
}

void BM_FracNoise(benchmark::State& state) {
  const int64_t n = state.range(0);
  const FracNoise& noise = *SharedNoise().noise;
  std::vector<float> out(static_cast<size_t>(n * n));
  // The processor count, not the current OpenMP maximum, so a lower limit set earlier does not
  // shrink this run.
  const int threads = omp_get_num_procs();
  for (auto _ : state) {
    // The row buffers are allocated inside the call, so their cost is part of each timed
    // iteration.
    FillNoise(noise, n, out.data(), threads);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
  state.counters["threads"] = threads;
}
// Wall-clock time, because the work is spread over threads and the calling thread's CPU time would
// miss most of it.
BENCHMARK(BM_FracNoise)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FracNoiseOneThread(benchmark::State& state) {
  const int64_t n = state.range(0);
  const FracNoise& noise = *SharedNoise().noise;
  std::vector<float> out(static_cast<size_t>(n * n));
  for (auto _ : state) {
    // The same path as the threaded run, so the ratio of the two shows how the row loop scales.
    FillNoise(noise, n, out.data(), 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_FracNoiseOneThread)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FERROW_HAVE_LIBNOISE
void BM_LibnoisePerlin(benchmark::State& state) {
  const int64_t n = state.range(0);
  noise::module::Perlin perlin;
  perlin.SetOctaveCount(8);
  perlin.SetFrequency(1.0);
  perlin.SetLacunarity(1.9);
  // The inverse of the lacunarity, so amplitude falls as fast as frequency rises: the second
  // octave has frequency 1.9 and amplitude about 0.526, the third 3.61 and 0.277.
  perlin.SetPersistence(1.0 / 1.9);
  perlin.SetNoiseQuality(noise::QUALITY_STD);
  perlin.SetSeed(12345);
  std::vector<float> out(static_cast<size_t>(n * n));
  for (auto _ : state) {
    // A plain loop on one thread, so the one-thread noise run is its fair counterpart.
    for (int64_t row = 0; row < n; ++row) {
      const double y = GridY(row, n);
      float* line = out.data() + row * n;
      for (int64_t col = 0; col < n; ++col) line[col] = static_cast<float>(perlin.GetValue(GridX(col, n), y, -10.0));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_LibnoisePerlin)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// A dozen operations and two function calls.
constexpr char kFormula[] = "sin(x * 3.1 + y * 1.7) * 0.5 + sqrt(x * x + y * y) * 0.25 - x * y * 0.1 + (x - y) * 0.3";

// Must stay term for term the same as kFormula, or the compiled and the parsed figures no longer
// measure the same work.
inline double FormulaCpp(double x, double y) {
  return std::sin(x * 3.1 + y * 1.7) * 0.5 + std::sqrt(x * x + y * y) * 0.25 - x * y * 0.1 + (x - y) * 0.3;
}

// A surface fill: one block evaluation per row, the row's x and column computed with it.
void BM_ExpressionEval(benchmark::State& state) {
  const int64_t n = state.range(0);
  // Compiled once before the loop, so only evaluation is timed; a null result means the text was
  // rejected.
  std::unique_ptr<Parser::Expression> e = Parser::CompileExpression(kFormula);
  if (e == nullptr) {
    state.SkipWithError("formula does not compile");
    return;
  }
  std::vector<float> out(static_cast<size_t>(n * n));
  std::vector<double> xs(static_cast<size_t>(n)), values(static_cast<size_t>(n));
  std::vector<float> columns(static_cast<size_t>(n));
  for (auto _ : state) {
    Parser::EvalBlock block;
    // The block holds pointers into these vectors, which are refilled in place for each row and
    // must not be resized while it is in use.
    block.x = xs.data();
    block.ix = columns.data();
    for (int64_t row = 0; row < n; ++row) {
      // The values are the same for every row, yet are refilled each time so that their cost is
      // counted; moving this out of the row loop would change what is measured.
      for (int64_t col = 0; col < n; ++col) {
        xs[static_cast<size_t>(col)] = GridX(col, n);
        columns[static_cast<size_t>(col)] = static_cast<float>(col);
      }
      // y and the row index are single values shared by the whole block, while x and the column
      // index are arrays with one entry per sample.
      block.common.y = GridY(row, n);
      block.common.iy = static_cast<float>(row);
      e->EvaluateMany(block, n, values.data());
      float* line = out.data() + row * n;
      for (int64_t col = 0; col < n; ++col) line[col] = static_cast<float>(values[static_cast<size_t>(col)]);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ExpressionEval)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same expression evaluated with one call per sample; set against the block version, it shows
// what evaluating a row at a time saves.
void BM_ExpressionEvalPerSample(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::unique_ptr<Parser::Expression> e = Parser::CompileExpression(kFormula);
  if (e == nullptr) {
    state.SkipWithError("formula does not compile");
    return;
  }
  std::vector<float> out(static_cast<size_t>(n * n));
  for (auto _ : state) {
    Parser::EvalContext ctx;
    for (int64_t row = 0; row < n; ++row) {
      // Set once per row, since only x and the column index change from sample to sample.
      ctx.y = GridY(row, n);
      ctx.iy = static_cast<float>(row);
      float* line = out.data() + row * n;
      for (int64_t col = 0; col < n; ++col) {
        ctx.x = GridX(col, n);
        ctx.ix = static_cast<float>(col);
        line[col] = static_cast<float>(e->Evaluate(ctx));
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ExpressionEvalPerSample)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpressionFormulaCpp(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<float> out(static_cast<size_t>(n * n));
  for (auto _ : state) {
    for (int64_t row = 0; row < n; ++row) {
      const double y = GridY(row, n);
      float* line = out.data() + row * n;
      // The grid coordinates are computed inside the loop here too, as in the expression runs.
      for (int64_t col = 0; col < n; ++col) line[col] = static_cast<float>(FormulaCpp(GridX(col, n), y));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ExpressionFormulaCpp)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
