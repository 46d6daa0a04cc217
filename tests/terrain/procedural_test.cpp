// The generators that fill a surface from a FracParms: plasma against its serial definition,
// expressions against values worked out by hand, the noise over a box and a sphere against the
// noise itself, and every one the same at one and at eight threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "core/surf_map.h"
#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"
#include "support/scripted_fixture.h"
#include "support/surface_test_doubles.h"
#include "terrain/generation_fixture.h"

namespace {

// The plasma fill exactly as it is defined: one generator, corners, edges, then the depth-first
// subdivision, every value through SetSample.
class SerialPlasma {
 public:
  // The generator is seeded once here, so a second Run() on the same object would go on with the
  // sequence instead of repeating it.
  SerialPlasma(SurfMap& s, int seed, float rf, float irf) : s_(s), rf_(rf), irf_(irf) { g_.SetSeed(unsigned(seed)); }
  // Every step draws from g_, so the order of these calls is part of the result: swap two and the
  // values change. Corners come first because Row and Column average their ends, and the four
  // edges come before Rect, which fills only the inside.
  void Run() {
    const int w = s_.GetWidth(), h = s_.GetHeight();
    Corner(0, 0);
    Corner(w - 1, 0);
    Corner(0, h - 1);
    Corner(w - 1, h - 1);
    Row(0, w - 1, 0);
    Column(0, h - 1, w - 1);
    // On a surface one sample high this is row 0 again: its inner samples are drawn and set a
    // second time. The extra draws stay, since leaving them out would shift what follows.
    Row(0, w - 1, h - 1);
    Column(0, h - 1, 0);
    Rect(0, 0, w - 1, h - 1);
  }

 private:
  // Reads the surface back rather than remembering what Value returned, so the next midpoints
  // average whatever SetSample stored.
  float V(int c, int r) { return s_.GetRows()[r][c]; }
  // One draw, stretched about zero: 0.75 gives 0.5. On a 1 x 1 surface the four corners are the
  // same sample, and four draws are still used.
  void Corner(int c, int r) { s_.SetSample(c, r, float((g_.Uniform() - 0.5) * 2)); }
  // The mean of both ends plus a displacement that shrinks with the segment. With rf 125, ends 0,
  // length 10, u1 0.75 and u2 0.5 it is 0.25 * 2 * 10 / 125 = 0.04; at length 100 and u1 near 1 it
  // would be about 0.8. Two named draws fix which one scales the length, because C++ does not
  // order two calls within one expression.
  float Value(float a, float b, int length) {
    const float u1 = g_.Uniform();
    const float u2 = g_.Uniform();
    double v = (a + b) * 0.5 + ((u2 - 0.5) * 2 * irf_ + (u1 - 0.5) * 2 * length) / rf_;
    // On long segments the length term alone can pass 1: at length 511 it reaches about 4, so the
    // sum is held to -1 .. 1.
    return float(std::min(1.0, std::max(-1.0, v)));
  }
  // Sets the samples strictly between c0 and c1, whose values must already be there. The midpoint
  // rounds up and the right part goes first: for 0 .. 3 it sets 2, then 1.
  void Row(int c0, int c1, int r) {
    if (c1 - c0 <= 1) return;
    const int m = (c0 + c1 + 1) / 2;
    s_.SetSample(m, r, Value(V(c0, r), V(c1, r), c1 - c0));
    Row(m, c1, r);
    Row(c0, m, r);
  }
  // The same as Row along a column, with the part of higher row numbers first.
  void Column(int r0, int r1, int c) {
    if (r1 - r0 <= 1) return;
    const int m = (r0 + r1 + 1) / 2;
    s_.SetSample(c, m, Value(V(c, r0), V(c, r1), r1 - r0));
    Column(m, r1, c);
    Column(r0, m, c);
  }
  // Needs its whole border filled. It draws a dividing line across the longer side, which then
  // serves as a border of both parts; a square is divided by a row. It stops once a side spans one
  // step, as no inner sample is left.
  void Rect(int c0, int r0, int c1, int r1) {
    if (c1 - c0 <= 1 || r1 - r0 <= 1) return;
    if (r1 - r0 < c1 - c0) {
      const int m = (c0 + c1 + 1) / 2;
      Column(r0, r1, m);
      Rect(c0, r0, m, r1);
      Rect(m, r0, c1, r1);
    } else {
      const int m = (r0 + r1 + 1) / 2;
      Row(c0, c1, m);
      Rect(c0, r0, c1, m);
      Rect(c0, m, c1, r1);
    }
  }
  SurfMap& s_;
  RandomGeneratorFerrow g_;
  float rf_, irf_;
};

// Clears spherical because a default record has it set; the box keeps its defaults unless a test
// changes it.
FracParms ExpressionRecord(const std::string& text) {
  FracParms r;
  r.type = kFracExpression;
  r.expression = text;
  r.spherical = 0;
  return r;
}

// The scripted host records messages, which the tests read back through host() to tell a refusal
// from a quiet success.
class ProceduralTest : public ScriptedHostTest {};

TEST_F(ProceduralTest, PlasmaIsItsSerialDefinitionAtAnyThreadCount) {
  struct Case {
    int w, h;
    bool selected;
  };
  // Shapes from a single sample to surfaces cut into many tasks, wide and tall, with and without a
  // selection (later midpoints then read the weighted values).
  const Case cases[] = {{1, 1, false},   {1, 9, false},    {9, 1, false},     {2, 2, false},   {3, 7, false},
                        {97, 61, true},  {700, 650, false}, {700, 650, true}, {1400, 130, false}, {129, 1025, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.selected ? " selected" : ""));
    SurfMap start = Sloped(c.w, c.h);
    if (c.selected) SelectStripes(start);
    // The copy is taken after the selection is made, so the reference and the generator weight the
    // same old heights.
    SurfMap expected(start);
    SerialPlasma(expected, 4242, 125.0f, 4.0f).Run();
    for (int threads : {1, 8}) {
      // The thread count outlives the test body's scope, so it is put back before the check.
      const int saved = omp_get_max_threads();
      omp_set_num_threads(threads);
      SurfMap got(start);
      EXPECT_TRUE(got.GeneratePlasma(4242, 125.0, 4.0, false));
      omp_set_num_threads(saved);
      EXPECT_TRUE(SameHeights(got, expected)) << threads << " threads";
    }
  }
}

TEST_F(ProceduralTest, PlasmaStaysWithinOneAndTheSharedSequenceGoesOnAfterIt) {
  SurfMap a = Sloped(512, 512), b = Sloped(512, 512);
  ASSERT_TRUE(a.GeneratePlasma(12345, 125.0, 4.0, true));
  // Drawn before the second fill, which would move the shared generator on.
  const float next = SharedRandomGenerator().Uniform();
  ASSERT_TRUE(b.GeneratePlasma(12345, 125.0, 4.0, false));
  EXPECT_TRUE(SameHeights(a, b));
  float lo, hi;
  a.GetMinMax(lo, hi);
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);
  // A field collapsed towards zero would also pass the two bounds above; these ask for a real
  // spread.
  EXPECT_LT(lo, -0.2f);
  EXPECT_GT(hi, 0.2f);
  // 2 draws a sample, 4 for the corners: the shared generator stands after all of them.
  RandomGeneratorFerrow reference;
  reference.SetSeed(12345);
  // The 512 * 512 = 262144 samples are each set once, so this skips 4 + 2 * 262140 = 524284 draws.
  reference.Skip(4 + 2 * (512 * 512 - 4));
  EXPECT_EQ(next, reference.Uniform());
  SurfMap other = Sloped(512, 512);
  ASSERT_TRUE(other.GeneratePlasma(12346, 125.0, 4.0, false));
  EXPECT_FALSE(SameHeights(a, other));
}

// A cancel between the blocks of rows: false, the cancel cleared; the expression and noise
// generators answer -3.
TEST_F(ProceduralTest, CancelledGeneratorsSaySo) {
  test::QueryCancelTherm cancelling;
  // Declared after the double, so it is destroyed first, while the double still exists.
  test::ScopedTherm scope(cancelling);
  SurfMap s = Sloped(600, 600);
  cancelling.cancelAtQuery = 2;
  EXPECT_FALSE(s.GeneratePlasma(1, 125.0, 4.0, true));
  EXPECT_FALSE(cancelling.cancelled);
  FracParms noise;
  noise.spherical = 0;
  for (const FracParms& r : {ExpressionRecord("x"), noise}) {
    // The count starts again, so the cancel at the second query comes up in this run too.
    cancelling.queries = 0;
    EXPECT_EQ(s.GenerateProcedural(r, true), -3);
    EXPECT_FALSE(cancelling.cancelled);
  }
}

// Expressions over a 4 x 3 surface whose heights are 100 x + y, over the box from (1, 2) of size
// (4, 6): dx 1, dy 2.
TEST_F(ProceduralTest, ExpressionSurfacesGiveTheValuesWorkedByHand) {
  struct Case {
    const char* expression;
    std::function<double(int column, int row)> value;
  };
  // The third sample of the second row shows the indices at work: curval is 201, ix 2 and iy 1, so
  // 201 - 200 + 2 = 3. The expected values are small whole numbers, which a float holds exactly,
  // so they can be compared for equality.
  const Case cases[] = {
      {"x * 10 + y", [](int c, int r) { return (1 + c) * 10.0 + (2 + 2 * r); }},
      {"curval - ix * 100 + iy * 2", [](int, int r) { return 3.0 * r; }},
      {"(xmax - xmin) * 100 + ymax * 10 + ymin", [](int, int) { return 400 + 80 + 2; }},  // the box's edges
      {"if(gt(x, 2.5), y, -y)", [](int c, int r) { return c + 1 > 2.5 ? 2 + 2 * r : -(2 + 2 * r); }},
      {"ixsize * 10 + iysize", [](int, int) { return 43; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // A new surface for each case, since curval reads the heights the previous fill would have
    // replaced.
    SurfMap s;
    s.SetSize(4, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) s.GetRows()[y][x] = float(100 * x + y);
    FracParms r = ExpressionRecord(c.expression);
    r.positionX = 1;
    r.positionY = 2;
    r.sizeX = 4;
    r.sizeY = 6;
    ASSERT_EQ(s.GenerateProcedural(r, false), 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetRows()[y][x], float(c.value(x, y))) << x << "," << y;
    // The edges are position plus full size, 1 + 4 and 2 + 6, one step beyond the last samples at
    // x 4 and y 6. Row 0 lies on the bottom edge.
    double left, right, top, bottom;
    s.GetEdges(left, right, top, bottom);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 5);
    EXPECT_EQ(bottom, 2);
    EXPECT_EQ(top, 8);
  }
  EXPECT_TRUE(host().Messages().empty());
}

TEST_F(ProceduralTest, SincOverTheDefaultBox) {
  SurfMap s;
  s.SetSize(4, 4);
  // The default box starts at -10 and is 2 wide, so four samples are 0.5 apart and the last is at
  // -8.5, not on the edge at -8.
  ASSERT_EQ(s.GenerateProcedural(ExpressionRecord("sinc(r)"), false), 0);
  // sin(r) / r at y = -10 for x = -10, -9.5, -9, -8.5.
  const double expected[4] = {0.07070980527467927, 0.06825111305414358, 0.05763057548928058, 0.04034617895060916};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetRows()[0][x], float(expected[x])) << x;
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  EXPECT_EQ(left, -10);
  EXPECT_EQ(right, -8);
  EXPECT_EQ(bottom, -10);
  EXPECT_EQ(top, -8);
}

TEST_F(ProceduralTest, AnExpressionWithSlopeReadsTheHeightsBeforeTheFill) {
  // The slope of the ramp before any row is written: the same everywhere inside.
  SurfMap s = Sloped(30, 20);
  ASSERT_EQ(s.GenerateProcedural(ExpressionRecord("slope"), false), 0);
  // Had the fill read rows it had already written, the slope would vary from row to row. The
  // border is left out of the comparison.
  for (int y = 1; y < 19; ++y)
    for (int x = 1; x < 29; ++x) ASSERT_EQ(s.GetRows()[y][x], s.GetRows()[1][1]) << x << "," << y;
  EXPECT_NE(s.GetRows()[1][1], -0.75f) << "not flat";
}

TEST_F(ProceduralTest, AnExpressionThatDoesNotParseChangesNothing) {
  SurfMap s = Sloped(8, 8);
  const SurfMap before(s);
  EXPECT_EQ(s.GenerateProcedural(ExpressionRecord("sin(x"), false), 0) << "a missing ) is tolerated";
  // The tolerated expression did fill the surface, so the old heights are put back before the
  // failing one is tried.
  s = before;
  EXPECT_EQ(s.GenerateProcedural(ExpressionRecord("sin x + nosuch"), false), -1);
  EXPECT_TRUE(SameHeights(s, before));
  // Exactly one message also shows that the missing bracket above was accepted silently.
  ASSERT_EQ(host().Messages().size(), 1u);
  EXPECT_EQ(host().Messages()[0].text, "Unable to parse expression\n\n\"sin x + nosuch\"");
}

TEST_F(ProceduralTest, RefusedTypesShowTheirMessages) {
  SurfMap s = Sloped(8, 8);
  FracParms plasma;
  plasma.type = kFracPlasma;
  plasma.spherical = 0;
  EXPECT_EQ(s.GenerateProcedural(plasma, false), -1);
  RandomGeneratorFerrow g;
  FracParms fbm;
  fbm.type = kFracFBm;
  EXPECT_EQ(s.GenerateExpressionSurface(fbm, g, false), -1);
  EXPECT_EQ(s.GenerateSphericalNoise(plasma, g, false), -1);
  // The order follows the three calls. The last two go straight to one generator, so the refusal
  // comes from the type and not from how GenerateProcedural chooses.
  EXPECT_EQ(host().MessageTexts(), (std::vector<std::string>{"Type 0 surface not supported in Musgrave noise mode",
                                                            "Type 2 surface not supported by the expression parser generator",
                                                            "Type 0 surface not supported in spherical mode"}));
}

TEST_F(ProceduralTest, PlanarNoiseIsTheSumAtTheBoxPoints) {
  SurfMap s = Sloped(33, 17);
  FracParms r;
  r.type = kFracHybridMultifractal;
  r.spherical = 0;
  r.seed = 77;
  ASSERT_EQ(s.GenerateProcedural(r, false), 0);
  FracParms bound(r);
  RandomGeneratorFerrow g;
  // The noise is handed pointers to bound and g, so both are declared before it and outlive it.
  FracNoise noise(&bound, &g);
  // The step is size / count, so column 32 of 33 stops one step short of the right edge. Equality
  // is exact, so the arithmetic here must round as the generator's does.
  for (int y : {0, 9, 16})
    for (int x : {0, 20, 32})
      EXPECT_EQ(s.GetRows()[y][x], float(noise.Evaluate(r.positionX + x * (r.sizeX / 33), r.positionY + y * (r.sizeY / 17),
                                                        r.positionZ)));
}

TEST_F(ProceduralTest, SphericalNoisePutsTheFirstAndLastSamplesOnTheEdges) {
  FracParms r;  // spherical fBm over the whole globe
  r.type = kFracFBm;
  r.seed = 5;
  FracParms bound(r);
  RandomGeneratorFerrow g;
  FracNoise noise(&bound, &g);
  // Turns degrees into a point on the unit sphere, then scales and shifts it by the record's box:
  // at(0, 0) evaluates at (sizeX + positionX, positionY, positionZ).
  auto at = [&](double latDeg, double lonDeg) {
    const double lat = latDeg * 3.14159265358979323846 / 180, lon = lonDeg * 3.14159265358979323846 / 180;
    return float(noise.Evaluate(std::cos(lat) * std::cos(lon) * r.sizeX + r.positionX,
                                std::cos(lat) * std::sin(lon) * r.sizeY + r.positionY, std::sin(lat) * r.sizeZ + r.positionZ));
  };
  // 37 x 19 samples have 36 and 18 steps between them, 10 degrees each way, so column 18 and row 9
  // fall on longitude 0 and latitude 0.
  SurfMap s = Sloped(37, 19);
  ASSERT_EQ(s.GenerateProcedural(r, false), 0);
  EXPECT_EQ(s.GetRows()[0][0], at(-90, -180));
  EXPECT_EQ(s.GetRows()[0][36], at(-90, 180));
  EXPECT_EQ(s.GetRows()[18][0], at(90, -180));
  EXPECT_EQ(s.GetRows()[9][18], at(0, 0));
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  EXPECT_EQ(left, -180);
  EXPECT_EQ(right, 180);
  EXPECT_EQ(top, 90);
  EXPECT_EQ(bottom, -90);
  // One column or one row: on the left or bottom edge, never a division by zero.
  SurfMap column = Sloped(1, 19), row = Sloped(37, 1);
  ASSERT_EQ(column.GenerateProcedural(r, false), 0);
  ASSERT_EQ(row.GenerateProcedural(r, false), 0);
  EXPECT_EQ(column.GetRows()[9][0], at(0, -180));
  EXPECT_EQ(row.GetRows()[0][18], at(-90, 0));
}

TEST_F(ProceduralTest, EveryGeneratorMakesTheSameTerrainAtOneAndEightThreads) {
  SurfMap start = Sloped(301, 257);
  SelectStripes(start);
  // Combines random draws, the old height and its slope, the inputs most easily upset by the order
  // in which rows are filled.
  FracParms expression = ExpressionRecord("rand(2) + sin(x * 3) * curval + slope");
  FracParms planar;
  planar.type = kFracRidgedMultifractal;
  planar.spherical = 0;
  FracParms spherical;
  spherical.type = kFracMultifractal;
  for (const FracParms* r : {&expression, &planar, &spherical}) {
    SCOPED_TRACE(r->type);
    // ASSERT_EQ returns from the function it stands in, which must return void; the lambda meets
    // that.
    ExpectSameAtOneAndEight(start, [r](SurfMap& s) { ASSERT_EQ(s.GenerateProcedural(*r, false), 0); });
  }
  ExpectSameAtOneAndEight(start, [](SurfMap& s) { ASSERT_TRUE(s.GeneratePlasma(3, 125.0, 4.0, false)); });
  // rand() follows the seed.
  SurfMap a(start), b(start);
  a.GenerateProcedural(expression, false);
  expression.seed += 1;
  b.GenerateProcedural(expression, false);
  EXPECT_FALSE(SameHeights(a, b));
}

}  // namespace
