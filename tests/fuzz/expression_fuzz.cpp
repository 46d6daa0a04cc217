// libFuzzer target for the expression parser: any text either fails to compile or compiles to a
// program whose block evaluation (EvaluateMany) equals, bit for bit, its evaluation sample by
// sample (Evaluate), rand() included; any two NaNs agree.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "generate/expression.h"
#include "generate/random_generator.h"

namespace {

constexpr int kSamples = 37;

void Normal(const void*, int column, int row, float out[3]) {
  out[0] = 0.1f * float(column % 7) - 0.3f;
  out[1] = 0.05f * float(row % 9) - 0.2f;
  out[2] = 1.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One line, as the expression dialog gives it.
  std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4000));
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  auto e = Parser::CompileExpression(text);
  if (!e) return 0;
  Parser::ExpressionSurface surface;
  surface.left = -1;
  surface.right = 3;
  surface.top = 2;
  surface.bottom = -2;
  surface.width = 4;
  surface.height = 8;
  surface.zmin = -5;
  surface.zmax = 7;
  surface.normal = Normal;
  std::vector<double> x(kSamples), y(kSamples), z(kSamples);
  std::vector<float> ix(kSamples), iy(kSamples), curval(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    x[i] = -3.0 + 6.0 * i / kSamples;
    y[i] = i % 5 == 0 ? 0.0 : 2.5 - 0.13 * i;
    z[i] = 0.5 * std::sin(0.37 * i);
    ix[i] = float(i % 4);
    iy[i] = float(i % 8);
    curval[i] = 0.1f * float(i) - 1.0f;
  }
  RandomGeneratorFerrow oneByOne = RandomGeneratorFerrow::ForRow(77, 5);
  RandomGeneratorFerrow asBlock(oneByOne);
  Parser::EvalContext common;
  common.surface = &surface;
  common.random = &oneByOne;
  std::vector<double> expected(kSamples), got(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    Parser::EvalContext ctx = common;
    ctx.x = x[i];
    ctx.y = y[i];
    ctx.z = z[i];
    ctx.ix = ix[i];
    ctx.iy = iy[i];
    ctx.curval = curval[i];
    expected[i] = e->Evaluate(ctx);
  }
  Parser::EvalBlock block;
  block.common = common;
  block.common.random = &asBlock;
  block.x = x.data();
  block.y = y.data();
  block.z = z.data();
  block.ix = ix.data();
  block.iy = iy.data();
  block.curval = curval.data();
  e->EvaluateMany(block, kSamples, got.data());
  for (int i = 0; i < kSamples; ++i) {
    if (std::isnan(expected[i]) && std::isnan(got[i])) continue;
    if (std::memcmp(&expected[i], &got[i], sizeof(double)) != 0) std::abort();
  }
  if (oneByOne.Uniform() != asBlock.Uniform()) std::abort();
  return 0;
}
