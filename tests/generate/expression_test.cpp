/*
 * Pins down the expression language: its grammar, the results of its functions at ordinary and
 * extreme arguments, constant folding, limits, and reading numbers out of a token stream. Most
 * cases are pairs of text and value that go through Eval, which compiles the text and evaluates it
 * at the fixed point of PointContext. Later tests add a surface or a generator to that context,
 * since the context only points to them. The last ones drive ReadNumber and ReadInteger through a
 * Tokenizer. Many expected values are conventions of the language and not plain mathematics, so
 * existing expressions may depend on them.
 */
#include "generate/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/tokenizer.h"
#include "generate/random_generator.h"

namespace {

// Full double precision, for the inverse functions. The language's own pi is 3.14159265359, about
// 2e-13 larger, which is more than the tolerance used here, so the two cannot be exchanged in the
// cases.
constexpr double kPi = 3.14159265358979323846;

struct Case {
  const char* text;
  double value;
};

// Point (3, 4, 0.5), column 2, row 5, current height 1.25, no surface.
Parser::EvalContext PointContext() {
  Parser::EvalContext ctx;
  ctx.x = 3.0;
  ctx.y = 4.0;
  ctx.z = 0.5;
  ctx.ix = 2.0f;
  ctx.iy = 5.0f;
  ctx.curval = 1.25f;
  return ctx;
}

// A text that does not compile gives NAN, which fails the caller's comparison as well, instead of
// a null pointer being followed.
double Eval(const std::string& text, const Parser::EvalContext& ctx) {
  std::string error;
  auto e = Parser::CompileExpression(text, &error);
  EXPECT_NE(e, nullptr) << text << ": " << error;
  return e ? e->Evaluate(ctx) : NAN;
}

class ExpressionValue : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionValue, Evaluates) {
  const Case& c = GetParam();
  const double got = Eval(c.text, PointContext());
  // Relative, so that it suits 0.5 and 1e20 alike; the small absolute part is what remains when
  // the expected value is 0.
  const double tolerance = std::fabs(c.value) * 1e-14 + 1e-15;
  EXPECT_NEAR(got, c.value, tolerance) << c.text;
}

// Powers group from the right, 2 ^ (3 ^ 2) = 512, and a leading minus binds tighter than the
// power, (-2) ^ 2 = 4. The reader is lenient: a missing closing bracket or comma is accepted,
// surplus arguments are ignored up to a total of ten, and x y stops after x.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ExpressionValue,
    ::testing::Values(Case{"10 - 4 - 3", 3}, Case{"8 / 4 / 2", 1}, Case{"10 - 4 + 3", 9},
                      Case{"2 ^ 3 ^ 2", 512}, Case{"-2 ^ 2", 4}, Case{"2 * 3 ^ 2", 18}, Case{"2 ^ 3 * 2", 16},
                      Case{"2 ** 3", 8}, Case{"1 + 2 * 3", 7}, Case{"-x * y", -12}, Case{"2 ^ -1", 0.5},
                      Case{"+5", 5}, Case{"(1+2", 3}, Case{"max(1 2)", 2}, Case{"sin(1, 2)", std::sin(1.0)},
                      Case{"pi()", 3.14159265359}, Case{"x y", 3}, Case{"exp(1) ^ 2", std::exp(1.0) * std::exp(1.0)},
                      Case{"EXP(0) + Sqr(2)", 5}, Case{"1 /* note */ + 1", 2},
                      Case{"max(1,2,3,4,5,6,7,8,9,10)", 2}));

// Division never yields an infinity here. A divisor of 0 or a numerator of 0 gives 0; a tiny
// divisor gives 1e20 with the sign of the quotient. The switch lies between 1e-8 and 1e-7, where 1
// / 1e-7 is still the ordinary 1e7.
INSTANTIATE_TEST_SUITE_P(
    Division, ExpressionValue,
    ::testing::Values(Case{"1 / 0", 0}, Case{"0 / 1e-9", 0}, Case{"1 / 1e-8", 1e20}, Case{"-1 / 1e-8", -1e20},
                      Case{"1 / -1e-8", -1e20}, Case{"-1 / -1e-8", 1e20}, Case{"1 / 1e-7", 1e7}));

// Arguments outside a function's domain give fixed values: acos and asin beyond 1 give 0,
// logarithms near 0 give -1e20, and sqrt takes the magnitude, so sqrt(-4) is 2. sqrt(1e-8) is 0
// and not 1e-4. rem keeps the sign: -2.5 leaves -0.5.
INSTANTIATE_TEST_SUITE_P(
    OneArgument, ExpressionValue,
    ::testing::Values(
        Case{"abs(-3)", 3}, Case{"acos(0.5)", std::acos(0.5)}, Case{"acos(-1)", kPi}, Case{"acos(1)", 0},
        Case{"acos(1.5)", 0}, Case{"asin(0.5)", std::asin(0.5)}, Case{"asin(1)", kPi / 2},
        Case{"asin(-1)", -kPi / 2}, Case{"asin(-2)", 0}, Case{"atan(1)", kPi / 4}, Case{"ceil(1.2)", 2},
        Case{"floor(-1.2)", -2}, Case{"cos(0.5)", std::cos(0.5)}, Case{"cosh(0.5)", std::cosh(0.5)},
        Case{"exp(2)", std::exp(2.0)}, Case{"ln(2)", std::log(2.0)}, Case{"ln(0)", -1e20},
        Case{"ln(1e-8)", -1e20}, Case{"log(1000)", 3}, Case{"log(0)", -1e20}, Case{"sin(0.5)", std::sin(0.5)},
        Case{"sinc(2)", std::sin(2.0) / 2}, Case{"sinc(0)", 1}, Case{"sqrt(-4)", 2}, Case{"sqrt(1e-8)", 0},
        Case{"sqrt(2)", std::sqrt(2.0)}, Case{"tan(0.5)", std::tan(0.5)}, Case{"tanh(0.5)", std::tanh(0.5)},
        Case{"sqr(-3)", 9}, Case{"rem(-2.5)", -0.5}, Case{"rem(7.25)", 0.25}));

// A Bessel order is cut towards zero before it is judged: 2.7 counts as 2 and -0.5 as 0, while -1
// gives 0. Comparison and logic allow for rounding: a difference of 1e-11 is still equal, and
// 1e-11 is still false where 1e-9 is true.
INSTANTIATE_TEST_SUITE_P(
    TwoArguments, ExpressionValue,
    ::testing::Values(
        Case{"pow(2, 10)", 1024}, Case{"atan2(1, 1)", kPi / 4}, Case{"atan2(1)", 0}, Case{"bias(0.25, 0.5)", 0.25},
        Case{"bias(0.25, 0.25)", std::pow(0.25, std::log(0.25) / std::log(0.5))},
        Case{"besselj(0, 1)", std::cyl_bessel_j(0.0, 1.0)}, Case{"besselj(1, 1)", std::cyl_bessel_j(1.0, 1.0)},
        Case{"besselj(2.7, 1)", std::cyl_bessel_j(2.0, 1.0)}, Case{"besselj(-1, 1)", 0},
        Case{"besselj(-0.5, 1)", std::cyl_bessel_j(0.0, 1.0)}, Case{"bessely(0, 1)", std::cyl_neumann(0.0, 1.0)},
        Case{"bessely(1, 2)", std::cyl_neumann(1.0, 2.0)}, Case{"bessely(3, 2)", std::cyl_neumann(3.0, 2.0)},
        Case{"bessely(0, 0)", -1e20}, Case{"bessely(1, -1)", -1e20}, Case{"max(3, 4)", 4}, Case{"min(3, 4)", 3},
        Case{"and(1, 0)", 0}, Case{"and(1, 2)", 1}, Case{"or(0, 0)", 0}, Case{"or(0, 1e-9)", 1},
        Case{"or(0, 1e-11)", 0}, Case{"xor(1, 1)", 0}, Case{"xor(1, 0)", 1}, Case{"eq(1, 1 + 1e-11)", 1},
        Case{"eq(1, 1.001)", 0}, Case{"lt(1, 2)", 1}, Case{"gt(1, 2)", 0}, Case{"le(2, 2)", 1},
        Case{"ge(1, 2)", 0}));

// Missing arguments are often taken from the point (3, 4, 0.5): dist() is 5, dist(12) adds 12 as
// the third side for 13, and xrot(0, 2) is 3 * 2. An argument count that fits no form gives 0, as
// with five for dist. In above(a, b, c, d), c is the result when a exceeds b and d when it is
// less; without d the latter gives b. Angles add up as 12 + 30 / 60 + 36 / 3600 = 12.51, and a
// minus covers the whole angle.
INSTANTIATE_TEST_SUITE_P(
    OtherForms, ExpressionValue,
    ::testing::Values(
        Case{"if(1e-10, 5, 6)", 5}, Case{"if(1e-11, 5, 6)", 6}, Case{"above(1, 2)", 2}, Case{"above(3, 2, 7)", 7},
        Case{"above(1, 2, 7)", 2}, Case{"above(1, 2, 7, 8)", 8}, Case{"above(1)", 0}, Case{"below(1, 2)", 1},
        Case{"below(1, 2, 7)", 7}, Case{"below(3, 2, 7, 8)", 8}, Case{"dist()", 5}, Case{"dist(12)", 13},
        Case{"dist(3, 4)", 5}, Case{"dist(1, 2, 2)", 3}, Case{"dist(0, 0, 3, 4)", 5},
        Case{"dist(0, 0, 0, 1, 2, 2)", 3}, Case{"dist(1, 2, 3, 4, 5)", 0}, Case{"xrot(0, 2)", 6},
        Case{"yrot(0, 2)", 8}, Case{"xrot(0, 1, 5, 7, 1, 2)", 4}, Case{"yrot(0, 1, 5, 7, 1, 2)", 5},
        Case{"crater(0.5, 0.5, 1, 0, 1)", 1}, Case{"crater(0, 0.5, 1, 0.2, 1)", 0.2},
        Case{"crater(0.75, 0.5, 1, 0, 1)", 0.5}, Case{"crater(1.5, 0.5, 1, 0, 1)", 0},
        Case{"crater(-0.1, 0.5, 1, 0, 1)", 0}, Case{"qfrac(0, 0)", 0},
        Case{"qfrac(2, 0, 0, 0, 10000, 512)", std::log10(65536.0) / 32}, Case{"noise(1, 2, 3, 4)", 0},
        Case{"fbm(1)", 0}, Case{"ridged(1)", 0}, Case{"fbm(1, 2, 3, 1, 2, 4)", 0}, Case{"ridged(1, 2, 3, 1, 2, 1)", 1},
        Case{"fbm(0.3, 0.6, 0.1, 1, 2, 1)", -0.1154510057312257}, Case{"12d30'36\"", 12.51}, Case{"-45d 30'", -45.5},
        Case{"10S * 3600", 10}));

// The context has no surface, so names and functions that read one give 0 instead of failing. cenr
// is computed in float from column and row, sqrt(2 * 2 + 5 * 5), hence the float root in the
// expected value.
INSTANTIATE_TEST_SUITE_P(
    Variables, ExpressionValue,
    ::testing::Values(Case{"x + y + z", 7.5}, Case{"r", 5}, Case{"t", std::atan2(4.0, 3.0)},
                      Case{"az", std::atan2(4.0, 3.0)}, Case{"el", std::atan2(0.5, 5.0)}, Case{"pi", 3.14159265359},
                      Case{"e", 2.718281828459045}, Case{"ix * 10 + iy", 25}, Case{"curval", 1.25},
                      Case{"cenr", static_cast<double>(std::sqrt(29.0f))}, Case{"xmin + xsize + dx", 0},
                      Case{"zmax + rmax + iysize", 0}, Case{"slope", 0}, Case{"facing()", 0},
                      Case{"facing(1, 2)", 0}));

// Gives the same normal at each column and row: user points to its three floats, which must live
// as long as the surface is evaluated.
void FixedNormal(const void* user, int column, int row, float out[3]) {
  const float* n = static_cast<const float*>(user);
  out[0] = n[0];
  out[1] = n[1];
  out[2] = n[2];
}

TEST(Expression, ReadsTheSurface) {
  static const float east[3] = {1.0f, 0.0f, 0.0f};
  static const float up[3] = {0.0f, 0.0f, 1.0f};
  static const float north[3] = {0.0f, 1.0f, 0.0f};
  // Sizes are taken between the edges: dx = (3 - -1) / 4 = 1 and dy = (-2 - 2) / 8 = -0.5,
  // negative because rows run from top to bottom. rmax is the largest edge by magnitude, 3, and
  // not the distance to a corner.
  Parser::ExpressionSurface s;
  s.left = -1;
  s.right = 3;
  s.top = 2;
  s.bottom = -2;
  s.width = 4;
  s.height = 8;
  s.zmin = -5;
  s.zmax = 7;
  s.normal = FixedNormal;
  s.user = up;
  Parser::EvalContext ctx = PointContext();
  ctx.surface = &s;
  const Case cases[] = {{"xmin", -1},   {"xmax", 3},   {"ymin", -2},  {"ymax", 2},      {"xsize", 4},
                        {"ysize", 4},   {"ixsize", 4}, {"iysize", 8}, {"dx", 1},        {"dy", -0.5},
                        {"zmin", -5},   {"zmax", 7},   {"rmax", 3},   {"slope", -0.75}, {"facing()", -0.25}};
  for (const Case& c : cases) EXPECT_NEAR(Eval(c.text, ctx), c.value, 1e-7) << c.text;
  // The context holds a pointer to s, so a new normal takes effect without building the context
  // again.
  s.user = north;
  EXPECT_NEAR(Eval("facing(1, 2)", ctx), -0.75, 1e-7);
  s.user = east;
  EXPECT_NEAR(Eval("facing(1, 2)", ctx), -0.25, 1e-7);
  EXPECT_NEAR(Eval("slope", ctx), -0.25, 1e-7);
}

struct FoldCase {
  const char* text;
  bool constant;
};

// Whether a call folds depends on its argument count as well as on its name. xrot(0, 2) takes x
// and y from the point and must stay open, while xrot(0, 1, 5, 7) brings its own. rand(5) never
// folds, or each sample would get the same number.
TEST(Expression, FoldsOnlyWhatNeedsNoContext) {
  const FoldCase cases[] = {{"2 * 3 + 1", true},     {"2 * pi", true},       {"sqrt(2)", true},
                            {"x + 1", false},         {"rand(5)", false},     {"sin(1) + x", false},
                            {"facing(1, 2)", false},  {"xrot(0, 2)", false},  {"xrot(0, 1, 5, 7)", true},
                            {"dist(3)", false},       {"dist(3, 4)", true},   {"fbm(1, 2)", false},
                            {"fbm(1, 2, 3)", true},   {"qfrac()", false},     {"qfrac(2, 0)", true},
                            {"slope", false},         {"noise(1)", true},     {"12d30'", true}};
  for (const FoldCase& c : cases) {
    auto e = Parser::CompileExpression(c.text);
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->IsConstant(), c.constant) << c.text;
  }
  EXPECT_NEAR(Parser::CompileExpression("2 * pi")->GetValue(), 6.28318530718, 1e-12);
}

TEST(Expression, RefusesBadText) {
  // Several texts sit just past a limit whose last allowed value passes elsewhere in this file: 11
  // arguments against 10, 31 octaves against 30, order 1001 against 1000.
  const char* bad[] = {"",           "foo",          "sin 1",    "-",          "1 +",       "(",
                       "max(1,2,3,4,5,6,7,8,9,10,11)", "fbm(x, y, z, 1, 2, 31)", "ridged(x, y, z, 1, 2, 1e9)",
                       "qfrac(x, y, 0, 0, 4, 5000)",   "besselj(1001, x)",       "bessely(2000, x)", ")"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_EQ(Parser::CompileExpression(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Unclosed brackets alone are accepted, as (1+2 shows, so it is the depth that is refused here.
  // The 500 levels below must still compile.
  EXPECT_EQ(Parser::CompileExpression(std::string(1500, '(') + "1"), nullptr);
  auto deep = Parser::CompileExpression(std::string(500, '(') + "x" + std::string(500, ')'));
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->Evaluate(PointContext()), 3);
}

// A constant count beyond its limit is refused when compiling, but one that comes from a sample is
// known only at evaluation and is clamped there: z = 1e9 acts as 30 octaves or as order 1000. In
// qfrac the point (0, 0) would otherwise keep iterating for as long as the count allows.
TEST(Expression, CountsFromSamplesAreBounded) {
  Parser::EvalContext ctx = PointContext();
  ctx.x = 0.3;
  ctx.y = 0.2;
  ctx.z = 1e9;
  const double capped = Eval("fbm(x, y, 0.1, 1, 2, 30)", ctx);
  EXPECT_EQ(Eval("fbm(x, y, 0.1, 1, 2, z)", ctx), capped);
  EXPECT_EQ(Eval("qfrac(0, 0, 0, 0, 4, z)", ctx), 0);
  EXPECT_TRUE(std::isfinite(Eval("besselj(z, 5)", ctx)));
  EXPECT_EQ(Eval("besselj(z, 5)", ctx), Eval("besselj(1000, 5)", ctx));
}

TEST(Expression, LongExpressionNeedsADeepStack) {
  std::string text = "x";
  // Each round leaves a 1 waiting for its right side, so about 300 values are held at once; the
  // sum is 300 + 3.
  for (int i = 0; i < 300; ++i) text = "(1 + " + text + ")";
  EXPECT_EQ(Eval(text, PointContext()), 303);
}

TEST(Expression, RandDrawsFromTheContextGenerator) {
  RandomGeneratorFerrow row = RandomGeneratorFerrow::ForRow(9, 3);
  // Copied before anything is drawn, so the copy foretells what the expression will get. rand(2)
  // scales the first draw by 2 and rand() takes the second, from left to right.
  RandomGeneratorFerrow copy(row);
  Parser::EvalContext ctx = PointContext();
  ctx.random = &row;
  auto e = Parser::CompileExpression("rand(2) + rand()");
  ASSERT_NE(e, nullptr);
  const double first = copy.Uniform();
  const double second = copy.Uniform();
  EXPECT_EQ(e->Evaluate(ctx), 2 * first + second);
}

TEST(Expression, ImprovedNoiseIsZeroOnTheLattice) {
  EXPECT_EQ(Parser::ImprovedNoise3(1, 2, 3), 0.0);
  EXPECT_EQ(Parser::ImprovedNoise3(-7, 0, 250), 0.0);
  // Values from tests/generate/reference_values.py.
  EXPECT_DOUBLE_EQ(Parser::ImprovedNoise3(0.3, 0.6, 0.1), -0.1154510057312257);
  EXPECT_DOUBLE_EQ(Parser::ImprovedNoise3(-1.75, 2.5, 7.125), -0.11853104829788208);
  // NAN differs from itself, so this comparison fails if a huge coordinate yields NAN.
  EXPECT_EQ(Parser::ImprovedNoise3(1e300, 0.5, 0.25), Parser::ImprovedNoise3(1e300, 0.5, 0.25));
  EXPECT_EQ(Parser::ImprovedNoise3(NAN, 0, 0), 0.0);
}

// The outcome of one text under both readers; failed is what GetParseFailed returns after each of
// them.
struct ReadCase {
  const char* text;
  double number;
  int failed;
  int integer;
};

// A text that compiles but is not constant, such as x, reads as 1e20 without counting as a
// failure; one that does not compile gives the same number with the flag set. ReadInteger cuts
// towards zero and holds the result within 2147483647 either way, so -3e9 becomes -2147483647.
TEST(Expression, ReadNumberAndReadInteger) {
  const ReadCase cases[] = {{"2*3", 6, 0, 6},           {"x", 1e20, 0, 2147483647},
                            {"rand(5)", 1e20, 0, 2147483647}, {"", 1e20, 1, 2147483647},
                            {"foo", 1e20, 1, 2147483647},  {"3e9", 3e9, 0, 2147483647},
                            {"-3e9", -3e9, 0, -2147483647}, {"-2.7", -2.7, 0, -2},
                            {"2147483647", 2147483647, 0, 2147483647}};
  for (const ReadCase& c : cases) {
    Parser::Tokenizer t;
    t.SetLine(c.text);
    EXPECT_EQ(Parser::ReadNumber(t), c.number) << c.text;
    EXPECT_EQ(Parser::GetParseFailed(), c.failed) << c.text;
    // Reading consumed the line, so it is set again for the second reader.
    t.SetLine(c.text);
    EXPECT_EQ(Parser::ReadInteger(t), c.integer) << c.text;
    EXPECT_EQ(Parser::GetParseFailed(), c.failed) << c.text;
  }
}

TEST(Expression, ReadNumberLeavesTheLexerAfterTheExpression) {
  Parser::Tokenizer t;
  // The line break falls inside the first expression, which still reads as 2 * 3.
  t.OpenText("Size 2 *\n 3, 4 Wrap\n");
  ASSERT_EQ(t.GetKind(), Parser::Kw::Size);
  // ReadNumber starts at the current token, so the keyword has to be passed first. It stops on the
  // first token that does not belong to the expression and leaves it there; the comma is therefore
  // the caller's to skip.
  t.NextToken();
  EXPECT_EQ(Parser::ReadNumber(t), 6);
  EXPECT_EQ(t.GetKind(), Parser::kComma);
  t.NextToken();
  EXPECT_EQ(Parser::ReadInteger(t), 4);
  EXPECT_EQ(t.GetKind(), Parser::Kw::Wrap);
}

}  // namespace
