// Spreading the unselected colours over the selection with the carrying distance transform, and
// the rivers painted from the drainage areas.
#include "texture/rivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/array2d.h"
#include "core/surf_map.h"
#include "generate/distance_transform.h"
#include "generate/flow_directions.h"
#include "support/scripted_fixture.h"

namespace {

// Checks the carrying distance transform against a brute-force search, then the spread and the
// river painting that work on a whole surface. The first test needs no host and calls the line
// transform directly. The surface tests build a small map, run the operation and compare single
// pixels with values worked out by hand or by a second calculation in the test. Colours are 32-bit
// words with red in the lowest byte.
class Rivers : public ScriptedHostTest {};

TEST(DistanceTransformWithColor, CarriesTheValueOfANearestSeed) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + int(rng() % 40);
    const size_t size = static_cast<size_t>(n);
    std::vector<float> f(size), d(size), d1(size), z(size + 1);
    std::vector<int> v(size);
    std::vector<uint32_t> colours(size), result(size);
    for (int i = 0; i < n; ++i) {
      const unsigned r = rng() % 4;
      // About a quarter of the samples are seeds at 0, a quarter are seeds with a cost of 0 to 8,
      // and half are no seeds. Short lines can therefore have no seed at all.
      f[size_t(i)] = r == 0 ? 0.0f : (r == 1 ? float(rng() % 9) : kDistanceInfinity);
      // Each sample carries its own index, so the result names the seed that won.
      colours[size_t(i)] = uint32_t(i);
    }
    DistanceTransformLineWithColor(f.data(), d.data(), v.data(), z.data(), colours.data(), result.data(), n);
    DistanceTransform1D(f.data(), d1.data(), v.data(), z.data(), n);
    EXPECT_EQ(d, d1) << "the same distances as without a colour";
    for (int q = 0; q < n; ++q) {
      float best = kDistanceInfinity * 4;
      for (int p = 0; p < n; ++p) best = std::min(best, float((q - p) * (q - p)) + f[size_t(p)]);
      const int p = int(result[size_t(q)]);
      // The cost of the carried seed is compared, not its index, because ties may go either way:
      // with zeros at 2 and 6, sample 4 is at squared distance 4 from both.
      EXPECT_EQ(float((q - p) * (q - p)) + f[size_t(p)], best) << "sample " << q << " of " << n;
    }
  }
}

TEST_F(Rivers, SpreadFillsTheSelectionFromTheNearestUnselectedPixel) {
  SurfMap s;
  s.SetSize(12, 10);
  s.GetTexture()->Fill(0x111111);
  s.GetSelection()->SelectAll();
  s.GetSelection()->SetByte(7, 3, 0);
  s.GetTexture()->SetPixel(7, 3, 0x00ABCDEF);
  ASSERT_EQ(SpreadFromSelection(s), 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(s.GetTexture()->GetPixel(x, y), 0x00ABCDEFu) << x << " " << y;

  // A ring of selection around a hole: the hole keeps its colours, the ring takes the nearer side's.
  s.GetTexture()->Fill(0x000001);
  s.GetSelection()->Clear();
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 10; ++x) s.GetSelection()->SetByte(x, y, 255);
  for (int y = 4; y < 6; ++y)
    for (int x = 5; x < 7; ++x) {
      s.GetSelection()->SetByte(x, y, 0);
      // Column 5 gets colour 7 and column 6 gets colour 8, which shows from which side of the hole
      // a ring pixel was filled.
      s.GetTexture()->SetPixel(x, y, 0x000002 + uint32_t(x));
    }
  ASSERT_EQ(SpreadFromSelection(s), 0);
  const VideoBuffer& t = *s.GetTexture();
  EXPECT_EQ(t.GetPixel(5, 4), 0x000007u) << "the hole keeps its own";
  EXPECT_EQ(t.GetPixel(4, 4), 0x000007u) << "beside the hole: the hole's pixel next to it";
  EXPECT_EQ(t.GetPixel(7, 5), 0x000008u);
  EXPECT_EQ(t.GetPixel(2, 4), 0x000001u) << "at the ring's outer edge: the outside's";
  EXPECT_EQ(t.GetPixel(0, 0), 0x000001u);

  Array2D<float> wrong(5, 5);
  EXPECT_FALSE(SpreadColorsToNearest(wrong.rows(), *s.GetTexture()));
}

TEST_F(Rivers, RiversRunFromTheSourceColourToTheMouthColourAboveTheThreshold) {
  SurfMap s;
  const int w = 30, h = 24;
  s.SetSize(w, h);
  // A valley along column 14 that falls towards row 0. The small x term keeps mirrored columns
  // apart: in row 0, columns 13 and 15 are 8.13 and 8.15.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = float(std::abs(x - 14) * 3 + y * 2 + 0.01 * x) + 5.0f;
  s.UpdateMinMax(false);
  s.GetTexture()->Fill(0x445566);

  // The drainage areas as the dialog turns them into flow.
  Array2D<int32_t> counts(w, h);
  ASSERT_EQ(SurfFindDrainageArea(s, counts.rows(), 32767, false), 0);
  float lo = 1e20f, hi = -1e20f;
  std::vector<float> flow;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      flow.push_back(float(std::pow(double(counts[y][x]), 0.6666666666666666)));
      lo = std::min(lo, flow.back());
      hi = std::max(hi, flow.back());
    }

  for (float threshold : {0.001f, 0.3f, 0.999f}) {
    SCOPED_TRACE(threshold);
    SurfMap painted(s);
    RiverCalcDialog dlg(&painted);
    dlg.values.threshold = threshold;
    dlg.values.source = 0x000000FF;
    dlg.values.mouth = 0x00FF0000;
    dlg.ComputeDrainage();
    ASSERT_TRUE(dlg.HasFlow());
    ASSERT_EQ(dlg.PaintRivers(painted), 0);
    // The threshold is a share of the range but is measured from zero, without adding lo. With lo
    // 1, hi 9 and 0.3 it is 2.4, not 3.4.
    const float t = (hi - lo) * threshold;
    int rivers = 0;
    for (int y = 0, i = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, ++i) {
        const uint32_t px = painted.GetTexture()->GetPixel(x, y);
        if (flow[size_t(i)] > t) {
          ++rivers;
          const float a = (flow[size_t(i)] - t) / (hi - t);
          // Red fades out as blue comes in, each cut to a whole byte. At a = 0.25 red is 191 and
          // blue is 63, giving 0x003F00BF.
          EXPECT_EQ(px, uint32_t(std::clamp(int(255.0f + (0.0f - 255.0f) * a), 0, 255)) |
                            (uint32_t(std::clamp(int(0.0f + 255.0f * a), 0, 255)) << 16))
              << x << " " << y;
          if (flow[size_t(i)] == hi) EXPECT_EQ(px, 0x00FF0000u) << "the largest flow has the mouth colour";
        } else {
          EXPECT_EQ(px, 0x445566u) << "the texture shows through";
        }
      }
    EXPECT_GT(rivers, 0);
    if (threshold > 0.9f) EXPECT_LT(rivers, 5) << "only the very largest flow";
  }
}

}  // namespace
