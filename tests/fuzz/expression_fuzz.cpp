// libFuzzer target for the expression parser: any text either fails to compile or compiles to a
// program whose block evaluation (EvaluateMany) equals, bit for bit, its evaluation sample by
// sample (Evaluate), rand() included; any two NaNs agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "generate/expression.h"
#include "generate/random_generator.h"
#include "support/expression_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kSamples = 37;
  // One line, as the expression dialog gives it.
  std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4000));
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  auto e = Parser::CompileExpression(text);
  if (!e) return 0;
  static const expression_samples::Samples samples(kSamples);
  static const Parser::ExpressionSurface surface = expression_samples::TestSurface();
  RandomGeneratorFerrow oneByOne = RandomGeneratorFerrow::ForRow(77, 5);
  RandomGeneratorFerrow asBlock(oneByOne);
  Parser::EvalContext common;
  common.surface = &surface;
  common.random = &oneByOne;
  std::vector<double> expected(kSamples), got(kSamples);
  for (int i = 0; i < kSamples; ++i) expected[i] = e->Evaluate(samples.At(common, i));
  common.random = &asBlock;
  e->EvaluateMany(samples.Block(common), kSamples, got.data());
  if (expression_samples::FirstDifference(expected, got) >= 0) std::abort();
  if (oneByOne.Uniform() != asBlock.Uniform()) std::abort();
  return 0;
}
