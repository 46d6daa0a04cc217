/*
 * Holds the block evaluation of compiled expressions, EvaluateMany, to the results of Evaluate
 * called once per sample. The parameterised test runs a table of expressions over several block
 * sizes, with two generators that start in the same state, and compares both the values and the
 * generators afterwards. The row tests build an EvalBlock by hand, nest an expression deeply and
 * pass an empty block. Evaluate serves as the reference throughout, so a fault shared by both
 * paths would not show here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "generate/expression.h"
#include "generate/random_generator.h"
#include "support/expression_samples.h"

namespace {

using expression_samples::FirstDifference;
using expression_samples::Samples;
using expression_samples::SameBytes;
using expression_samples::TestSurface;

// An expression added here is run at each size of the suite below. It may use the point, the
// surface and rand(), since the test supplies all three.
const char* const kExpressions[] = {
    // Arithmetic and every fused form of the compiled program.
    "x + y * 2 - z / 3", "10 - x - y", "x / y", "x / (y - y)", "1 / x", "(x + 2) ^ 2 ^ 0.5", "-x ^ 2",
    "x ^ y", "x * 3.1 + y * 1.7", "x - y * z", "x + y * x", "y - x * 2 + z", "(x + y) * 0.5 - (z + x) * 2",
    "(x + y) * 0.5 + (z - x) * 2", "x + 2", "x - 2", "x * 2", "x * y", "x - y", "2 - x * 3 + y * x - y * 0.5",
    "sin(x * 3.1 + y * 1.7) * 0.5 + sqrt(x * x + y * y) * 0.25 - x * y * 0.1 + (x - y) * 0.3",
    "sqrt(x)", "sqrt(-y) + sqrt(x - 5e-8)", "cos(x) + sin(y) * cos(z)",
    // Every function family.
    "abs(x) + acos(x) + asin(y / 3) + atan(z)", "ceil(x) + floor(y) + rem(x)", "cosh(x) + tanh(y) + tan(z)",
    "exp(x) + ln(y) + log(x)", "sinc(x) + sqr(y)", "pow(abs(x), y) + atan2(y, x) + atan2(y)",
    "bias(abs(z), 0.3)", "besselj(2, x) + besselj(0, y) + bessely(1, y) + bessely(3, abs(x))",
    "crater(abs(x) / 3, 0.4, 1, -0.5, 2)", "qfrac(x / 3, y / 3) + qfrac(x / 4, y / 4, 0.1, 0.2, 4, 64) + qfrac()",
    "fbm() + fbm(x, y, z, 1.01, 1.97, 3)", "ridged(x, y, z, 1, 2, 4, 1, 2) + ridged()", "noise(x, y, z, 1)",
    "xrot(0.3, 2) + yrot(0.3, 2, y, x, 1, 1)",
    "dist() + dist(z) + dist(x, y) + dist(x, y, z) + dist(x, y, 1, 2) + dist(x, y, z, 1, 2, 3)",
    // Comparisons, logic and conditionals.
    "max(x, y) + min(y, z)", "and(x, y) + or(x, 0) + xor(y, z) + eq(x, 1)",
    "lt(x, y) + gt(x, y) + le(x, 0) + ge(y, 0)", "if(gt(x, 0), y, z) + if(x, 1, 2)",
    "above(x, y) + above(x, y, 1) + above(x, y, 1, 2) + below(x, y) + below(x, y, z) + below(x, y, z, 3)",
    // Names read from the sample and from the surface.
    "r + t + az + el + cenr", "ix * 2 + iy - curval", "curval * x + z", "x * sqrt(ix) - iy / curval",
    "xmin + xmax + ymin + ymax + xsize + ysize + ixsize + iysize + dx + dy + zmin + zmax + rmax",
    "facing() + facing(ix, iy) + slope * x",
    // Constant parts folded into the program, and wholly constant expressions.
    "2 * pi + x", "sin(1) * x + e", "sqrt(2) * (x + 3 * 4)", "3 * 4", "pi",
    // A single rand() draws in the same order whether the samples go one by one or as a block; with two
    // the block evaluation goes sample by sample.
    "rand() * x", "rand(2) + rand()", "x + rand(y) * rand(3)",
};

// The parameter is the number of samples in the block.
class ExpressionBlock : public ::testing::TestWithParam<int> {};

TEST_P(ExpressionBlock, MatchesPerSampleBitForBit) {
  const int n = GetParam();
  const Samples samples(n);
  const Parser::ExpressionSurface surface = TestSurface();
  Parser::EvalContext common;
  common.surface = &surface;
  for (const char* text : kExpressions) {
    std::string error;
    auto e = Parser::CompileExpression(text, &error);
    ASSERT_NE(e, nullptr) << text << ": " << error;
    // The copy starts in the same state as the original, so both evaluations draw from the same
    // sequence. One shared generator would give the second evaluation later numbers, and the
    // rand() lines would differ.
    RandomGeneratorFerrow one_by_one = RandomGeneratorFerrow::ForRow(77, 5);
    RandomGeneratorFerrow as_block(one_by_one);

    // The filler makes a sample that EvaluateMany leaves unwritten show up as a difference.
    std::vector<double> expected(n), got(n, -12345.0);
    common.random = &one_by_one;
    for (int i = 0; i < n; ++i) expected[i] = e->Evaluate(samples.At(common, i));
    // The generator has to be switched before Block is given the context, or the block would go on
    // drawing from the one the loop above has used.
    common.random = &as_block;
    e->EvaluateMany(samples.Block(common), n, got.data());

    const int at = FirstDifference(expected, got);
    EXPECT_EQ(at, -1) << text << " at sample " << at << ": " << expected[at < 0 ? 0 : at] << " vs "
                      << got[at < 0 ? 0 : at];
    // Equal values do not prove equal consumption: a surplus draw after the last sample would
    // leave them alone. The next number from each generator shows whether both took the same
    // count.
    EXPECT_EQ(one_by_one.Uniform(), as_block.Uniform()) << text << ": generators left in other states";
  }
}

// If the work is split into chunks of any power of two from 2 to 256, a size of 257 leaves one
// sample over, while 256 leaves none.
INSTANTIATE_TEST_SUITE_P(Sizes, ExpressionBlock, ::testing::Values(1, 7, 256, 257, 1000));

// A row of a surface fill: x and the column per sample, everything else the row's.
TEST(ExpressionBlockRow, InputsCommonToTheRowComeFromTheContext) {
  const int n = 300;
  const Samples samples(n);
  const Parser::ExpressionSurface surface = TestSurface();
  auto e = Parser::CompileExpression("x * y + z - sqrt(ix * iy) + curval * facing() + slope");
  ASSERT_NE(e, nullptr);
  Parser::EvalBlock block;
  // Only x and ix vary along the row and get arrays; y, z, iy and curval are set once in common.
  // The arrays belong to samples, which must outlive the call.
  block.common.surface = &surface;
  block.common.y = 1.75;
  block.common.z = -0.25;
  block.common.iy = 6.0f;
  block.common.curval = 0.5f;
  block.x = samples.x.data();
  block.ix = samples.ix.data();
  std::vector<double> expected(n), got(n);
  for (int i = 0; i < n; ++i) {
    // Spells out what the block means: a copy of the common context with x and ix replaced by
    // those of sample i.
    Parser::EvalContext ctx = block.common;
    ctx.x = samples.x[i];
    ctx.ix = samples.ix[i];
    expected[i] = e->Evaluate(ctx);
  }
  e->EvaluateMany(block, n, got.data());
  EXPECT_TRUE(SameBytes(expected, got));
}

TEST(ExpressionBlockRow, DeepProgramMatches) {
  std::string text = "x";
  // Each round puts the old text to the right of a waiting y: (y - x * z), then (y - (y - x * z) *
  // z). After 300 rounds some 300 values of y wait for the innermost part, for each sample of the
  // block.
  for (int i = 0; i < 300; ++i) text = "(y - " + text + " * z)";
  auto e = Parser::CompileExpression(text);
  ASSERT_NE(e, nullptr);
  const int n = 600;
  const Samples samples(n);
  std::vector<double> expected(n), got(n);
  // An empty context is enough, as the expression reads only x, y and z.
  for (int i = 0; i < n; ++i) expected[i] = e->Evaluate(samples.At({}, i));
  e->EvaluateMany(samples.Block({}), n, got.data());
  EXPECT_TRUE(SameBytes(expected, got));
}

TEST(ExpressionBlockRow, EmptyBlockWritesNothing) {
  auto e = Parser::CompileExpression("x + 1");
  ASSERT_NE(e, nullptr);
  // A value that x + 1 is not asked to produce: with a count of 0 the block has no sample arrays,
  // and neither they nor the output may be touched.
  double out = 7.0;
  e->EvaluateMany(Parser::EvalBlock{}, 0, &out);
  EXPECT_EQ(out, 7.0);
}

}  // namespace
