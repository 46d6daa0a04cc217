// Stripes and vector drawing files on small textures, in drawing coordinates (y down from the
// north edge: drawing row d is texture row height - 1 - d).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/surf_map.h"
#include "support/document_fixture.h"

namespace {

uint32_t AtDrawing(const SurfMap& s, int x, int d) { return s.GetTexture()->GetPixel(x, s.GetHeight() - 1 - d); }

class TextureDrawing : public DocumentFolderTest {
 protected:
  // A 20 x 20 surface between -1 and 1 degree both ways, its texture grey.
  void SetUp() override {
    DocumentFolderTest::SetUp();
    s_.SetSize(20, 20);
    s_.SetEdges(-1, 1, 1, -1);
    s_.GetTexture()->Fill(0x808080);
  }
  int Draw(const std::string& text, std::string* problem = nullptr) {
    std::ofstream(Dir("v.txt"), std::ios::binary) << text;
    return s_.DrawVectorFile(Dir("v.txt"), problem);
  }
  SurfMap s_;
};

TEST_F(TextureDrawing, StripesAreTurnedLinesOnTheBackground) {
  VideoBuffer t(100, 100);
  t.DrawStripes(0xFFFFFF, 0x000000, 2, 14, 0.0f);
  // Lines at y = -150 + 14 k; a pen two wide covers the row above its centre line as well.
  std::set<int> white;
  for (int y = 4; y < 100; y += 14) white.insert(y - 1), white.insert(y);
  for (int d = 0; d < 100; ++d)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(t.GetPixel(x, 99 - d), white.count(d) ? 0xFFFFFFu : 0u) << x << " " << d;

  // Turned upright: columns of a colour each (the float cosine of 90 degrees is a hair from 0, so
  // a stripe may step one pixel aside once).
  t.DrawStripes(0x0000FF, 0x00FF00, 3, 9, 90.0f);
  int same = 0, red = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) {
      same += y == 0 || t.GetPixel(x, y) == t.GetPixel(x, y - 1);
      red += t.GetPixel(x, y) == 0x0000FFu;
    }
  EXPECT_GT(same, 9900);
  EXPECT_GT(red, 2000);
  EXPECT_LT(red, 5000);

  // An interval below one pixel still ends: every pixel is a stripe.
  t.DrawStripes(0xFFFFFF, 0x000000, 1, 0, 0.0f);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(t.GetPixel(x, y), 0xFFFFFFu);
}

TEST_F(TextureDrawing, AVectorFileDrawsItsLinesInLatitudeAndLongitude) {
  // Red, three wide, from the north-west corner to the south-east one.
  ASSERT_EQ(Draw("C 1 0 0\nW 3\nM 1 -1\nL -1 1\n"), 0);
  EXPECT_EQ(AtDrawing(s_, 10, 10), 0x0000FFu);
  EXPECT_EQ(AtDrawing(s_, 11, 10), 0x0000FFu);
  EXPECT_EQ(AtDrawing(s_, 0, 0), 0x0000FFu);
  EXPECT_EQ(AtDrawing(s_, 0, 19), 0x808080u);
  EXPECT_EQ(AtDrawing(s_, 15, 5), 0x808080u);

  struct Case {
    const char* name;
    std::string file;
    uint32_t atMiddle;  // drawing (10, 10)
  };
  const std::string spaces(600, ' ');
  const Case cases[] = {
      {"one value above 1: all three are bytes", "C 128 0 0\nM 0 -1\nL 0 1\n", 0x000080},
      {"fractions", "C 0.5 0.5 1\nM 0 -1\nL 0 1\n", 0xFF7F7F},
      {"lower case and no blank after the letter", "c 0 1 0\nm0 -1\nl0 1\n", 0x00FF00},
      {"comments, blank lines and too few numbers are passed over", "# C 1 1 1\n\nC 1 1\nM 0 -1\nL 0 1\n", 0x000000},
      {"a long line is one command", "C" + spaces + "0 0 1\nM 0 -1\nL 0 1\n", 0xFF0000},
      {"far points are clipped", "C 0 1 1\nM 0 -1e30\nL 0 1e30\n", 0xFFFF00},
      {"a far line wholly to the west draws nothing", "C 1 1 1\nM 0 -1e30\nL 0 -1e10\n", 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_.GetTexture()->Fill(0x808080);
    ASSERT_EQ(Draw(c.file), 0);
    EXPECT_EQ(AtDrawing(s_, 10, 10), c.atMiddle);
  }
}

TEST_F(TextureDrawing, NumbersThatCannotBeDrawnAreTold) {
  std::string problem;
  EXPECT_EQ(Draw("M 0 0\nL nan 1\n", &problem), -3);
  EXPECT_EQ(problem, "line 2 holds a number that is not finite");
  EXPECT_EQ(Draw("W 1e9\nL 0 0\n", &problem), -3);
  EXPECT_EQ(problem.rfind("line 1 asks for a pen", 0), 0u) << problem;
  EXPECT_EQ(s_.DrawVectorFile(Dir("none.txt"), &problem), -2);
  EXPECT_FALSE(problem.empty());
}

}  // namespace
