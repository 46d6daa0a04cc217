// The brush record: its normalisation, its procedural and expression masks, and its "Brush"
// block written and read back.
#include "tools/surf_brush.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/tokenizer.h"
#include "generate/expression.h"
#include "support/surface_test_doubles.h"

namespace {

TEST(SurfBrush, RebuildNormalisesSizesAndBias) {
  struct Case {
    int side, expectedSide;
    float bias, expectedBias;
  };
  // A side read from a file as the largest int used to overflow the table size.
  const Case cases[] = {{10, 11, 1.0f, 0.9999f}, {0, 1, 0.0f, 0.0001f}, {-4, 1, -0.5f, -0.5f},
                        {2147483647, BrushParms::kMaxSide, 0.3f, 0.3f}};
  for (const Case& c : cases) {
    SurfBrush b;
    b.width = b.height = c.side;
    b.Bias = c.bias;
    EXPECT_EQ(b.Rebuild(), 0);
    EXPECT_EQ(b.width, c.expectedSide) << c.side;
    EXPECT_EQ(b.height, c.expectedSide) << c.side;
    EXPECT_FLOAT_EQ(b.Bias, c.expectedBias) << c.bias;
    EXPECT_TRUE(b.HasTables());
  }
}

TEST(SurfBrush, MaskOfEachShape) {
  SurfBrush round;  // the default: 11 x 11, round
  EXPECT_NEAR(round.Mask(5, 5), 1.0f - std::sqrt(2.0f) * (1.0f / 11.0f), 1e-6);
  EXPECT_NEAR(round.Mask(5, 5), 0.87f, 0.005f);
  EXPECT_EQ(round.Mask(0, 0), 0.0f);
  SurfBrush square;
  square.Type &= ~0x3000;
  square.Rebuild();
  EXPECT_EQ(square.Mask(0, 0), 1.0f);
  SurfBrush expression;
  expression.Type = BrushParms::kExpressionForm;
  expression.MaskExpr = "1";
  EXPECT_EQ(expression.Rebuild(), 0);
  EXPECT_EQ(expression.Mask(0, 10), 1.0f);
  expression.MaskExpr = "1 +* r";
  EXPECT_EQ(expression.Rebuild(), -5);
  EXPECT_EQ(expression.Mask(5, 5), 0.0f) << "a brush that does not compile paints nothing";
}

// The expression shape is built row by row on all cores: each cell is the serial definition's.
TEST(SurfBrush, ExpressionMaskIsTheSerialDefinitionAtEveryCell) {
  SurfBrush b;
  b.width = 41;
  b.height = 33;
  b.Type = BrushParms::kExpressionForm;
  b.MaskExpr = "0.5 + fbm(x*3, y*3, 0, 4) + if(lt(ix, 20), iy/40, -iy/40)";
  b.DataExpr = "x*y";
  ASSERT_EQ(b.Rebuild(), 0);
  auto mask = Parser::CompileExpression(b.MaskExpr);
  ASSERT_TRUE(mask);
  const float W = 41 * 0.5f, H = 33 * 0.5f;
  int differing = 0;
  for (int r = 0; r < 33; ++r)
    for (int c = 0; c < 41; ++c) {
      Parser::EvalContext ctx;
      ctx.x = (float(c) - W) / W;
      ctx.y = (float(r) - H) / H;
      ctx.ix = float(c);
      ctx.iy = float(r);
      const double m = mask->Evaluate(ctx);
      const float expected = !(m > 0) ? 0.0f : m > 1 ? 1.0f : float(m);
      differing += b.Mask(c, r) != expected;
    }
  EXPECT_EQ(differing, 0);
}

// Reading a block costs its text: the mask waits until the brush is used, so a file of
// expensive expressions (or of thousands of brushes) opens at once.
TEST(SurfBrush, ReadingABlockLeavesTheMaskToItsFirstUse) {
  Parser::Tokenizer t;
  t.OpenText("Brush\nxsize 10\nysize 1025\nType 65536\nMaskExpr \"1 - abs(x)\"\nBrushEnd\n");
  SurfBrush b;
  ASSERT_EQ(b.ReadBlock(t), 0);
  EXPECT_EQ(b.width, 11) << "the sizes are normalised on read";
  EXPECT_FALSE(b.HasTables());
  ASSERT_EQ(b.EnsureTables(), 0);
  ASSERT_TRUE(b.HasTables());
  EXPECT_EQ(b.Mask(0, 500), 0.0f);
  EXPECT_NEAR(b.Mask(6, 500), 1.0f - 1.0f / 11.0f, 1e-6);
  EXPECT_EQ(b.EnsureTables(), 0) << "built tables are kept";
}

// A long expression build shows its progress, and Cancel leaves an inert brush at once.
TEST(SurfBrush, ALongExpressionBuildShowsProgressAndCancels) {
  test::RecordingTherm therm;
  therm.cancelAtPump = 2;
  test::ScopedTherm scoped(therm);
  SurfBrush b;
  b.width = b.height = 1025;
  b.Type = BrushParms::kExpressionForm;
  // Long enough a text to be shown, cheap enough a row for the test to stay quick.
  std::string sum = "1+fbm(x,y,0,2)";
  while (sum.size() < 1000) sum += "+fbm(x,y,0,2)";
  b.MaskExpr = b.DataExpr = sum;
  EXPECT_EQ(b.Rebuild(), SurfBrush::kBuildCancelled);
  ASSERT_EQ(therm.begins.size(), 1u);
  EXPECT_EQ(therm.begins[0], "Building brush mask");
  EXPECT_EQ(therm.pumps, 2) << "no row is built after the cancel";
  EXPECT_EQ(therm.ends, 1);
  EXPECT_FALSE(therm.cancelled) << "the cancel is cleared";
  ASSERT_TRUE(b.HasTables());
  EXPECT_EQ(b.Mask(512, 0), 0.0f) << "rows built before the cancel are not kept";
  EXPECT_EQ(b.EnsureTables(), 0) << "nothing is read since: the inert brush stays";
}

TEST(SurfBrush, BlockRoundTripsEveryField) {
  SurfBrush b;
  b.Value = 2.5f;
  b.width = 7;
  b.height = 9;
  b.Bias = 0.25f;
  b.Type = 0x10235;
  b.AutoRotate = b.AllPoints = b.InvertImage = true;
  b.Flow = 0.75f;
  b.FadeSteps = 42;
  b.MaskExpr = "1-r*r";
  b.DataExpr = "x";
  b.FileName = "a \"quoted\" name.png";  // a quote used to cut the string on reading back
  b.SetSize(3, 0.5f, 4, 1);
  b.Weight(0, 2) = -1.5f;
  const std::string text = b.BlockText();
  EXPECT_EQ(text.rfind("Brush\nValue 2.50000\nxsize 7\nysize 9\nbias 0.25000\nType 66101\n", 0), 0u) << text;
  EXPECT_NE(text.find("InvertImage 1\nKernel\nSize 3\nScale 0.50000\nSymmetry 4\nWrap 1\nData\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    0.00000,    0.00000,   -1.50000,\n"), std::string::npos) << text;
  Parser::Tokenizer t;
  t.OpenText(text);
  SurfBrush back;
  EXPECT_EQ(back.ReadBlock(t), 0);
  BrushParms expected = b;
  expected.symmetry = 0;  // only the two low bits of the symmetry are kept
  EXPECT_TRUE(back.Parms() == expected);
  EXPECT_EQ(back.FileName, b.FileName);
  EXPECT_EQ(back.Weight(0, 2), -1.5f);
}

TEST(SurfBrush, MalformedBlocksKeepWhatTheyCannotRead) {
  struct Case {
    const char* text;
    int rc;
    int width;
    float value;
  };
  const Case cases[] = {
      // A missing number used to read as 2147483647 (or 1e20) and make a brush of 2^31 cells.
      {"Brush\nxsize\nValue\nBrushEnd\n", 0, 11, 1.0f},
      {"Brush\nxsize 5 Value 3\n", -1, 5, 3.0f},  // cut short: what was read stays
      {"Brush\nMaskExpr 12\nysize 3\nBrushEnd", 0, 11, 1.0f},
      {"Brush\nKernel\nSize 99\nKernelEnd\nxsize 3\nBrushEnd\n", 0, 3, 1.0f},
      // A value no float holds would be written back as something else: it is refused.
      {"Brush\nValue 2777777777777777777777777777777777777777777777777777777777.5\nBrushEnd\n", 0, 11, 1.0f},
  };
  for (const Case& c : cases) {
    Parser::Tokenizer t;
    t.OpenText(c.text);
    SurfBrush b;
    EXPECT_EQ(b.ReadBlock(t), c.rc) << c.text;
    EXPECT_EQ(b.width, c.width) << c.text;
    EXPECT_EQ(b.Value, c.value) << c.text;
    EXPECT_EQ(b.MaskExpr, "1-r") << c.text;
    EXPECT_EQ(b.GetSize(), 7) << c.text;
  }
}

TEST(ConvolutionKernel, SizesAndBlock) {
  ConvolutionKernel k;
  EXPECT_EQ(k.SetSize(4, 1, 0, 0), 0);
  EXPECT_EQ(k.GetSize(), 5);
  EXPECT_EQ(k.GetStorageSide(), 7);
  EXPECT_EQ(k.SetSize(9, 1, 0, 0), 0);
  EXPECT_EQ(k.GetStorageSide(), 9);
  EXPECT_EQ(k.SetSize(34, 1, 0, 0), -1);
  EXPECT_EQ(k.GetSize(), 9);
  k.SetSize(3, 1.0f, 0, 0);
  EXPECT_EQ(k.BlockText(),
            "Kernel\nSize 3\nScale 1.00000\nSymmetry 0\nWrap 0\nData\n"
            "    0.00000,    0.00000,    0.00000,\n    0.00000,    1.00000,    0.00000,\n"
            "    0.00000,    0.00000,    0.00000,\nKernelEnd\n");
  // "Size 32" gives a kernel of 33 that expects 33 x 33 weights.
  Parser::Tokenizer t;
  t.OpenText("Kernel\nSize 32\nKernelEnd\n");
  k.ReadBlock(t);
  EXPECT_EQ(k.GetSize(), 33);
  ConvolutionKernel a, b;
  b.Cell(0, 0) = 1.0f;  // outside the 7 x 7 window of a size-7 kernel it is still a difference
  b.SetSize(7, 1, 0, 0);
  EXPECT_TRUE(a == b);
  b.Cell(0, 0) = 0.5f;
  EXPECT_FALSE(a == b);
}

}  // namespace
