// The convolution kernel and SurfMap::Convolve: the direct weighted sum against the plain serial
// definition bit for bit (one thread and many, vector loops on and off, under a soft
// selection), a window applied with offsets, the presets and the unit scale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/surf_map.h"
#include "filters/convolution_kernel.h"
#include "filters/filter_reference.h"
#include "support/surface_test_doubles.h"

namespace {

ConvolutionKernel RandomKernel(int size, unsigned seed) {
  ConvolutionKernel k;
  k.SetSize(size, 0.37f, 0, 0);
  const std::vector<float> w = reference::Noise(size_t(size) * size, seed, -1.0f, 2.0f);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) k.Weight(r, c) = w[size_t(r * size + c)];
  return k;
}

std::vector<float> WindowOf(const ConvolutionKernel& k) {
  std::vector<float> w;
  for (int r = 0; r < k.GetSize(); ++r)
    for (int c = 0; c < k.GetSize(); ++c) w.push_back(k.Weight(r, c));
  return w;
}

void Fill(SurfMap& s, const std::vector<float>& heights, int w, int h) {
  ASSERT_EQ(s.SetSize(w, h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = heights[size_t(y * w + x)];
}

std::vector<float> Heights(const SurfMap& s) {
  std::vector<float> v;
  for (int y = 0; y < s.GetHeight(); ++y) v.insert(v.end(), s.GetRows()[y], s.GetRows()[y] + s.GetWidth());
  return v;
}

TEST(SurfMapConvolve, IsTheSerialDefinitionBitForBit) {
  struct Grid {
    int w, h;
  };
  for (int size : {3, 7, 33})
    for (const Grid g : {Grid{70, 50}, Grid{20, 45}, Grid{1, 1}, Grid{131, 2}}) {
      const ConvolutionKernel k = RandomKernel(size, unsigned(size));
      const std::vector<float> input = reference::Noise(size_t(g.w) * g.h, 9, -100.0f, 400.0f);
      std::vector<uint8_t> weights(input.size());
      for (size_t i = 0; i < weights.size(); ++i) weights[i] = uint8_t((i * 53 + 7) % 256);
      const std::vector<float> plain = reference::Convolve(input, g.w, g.h, WindowOf(k), size, k.scale);
      for (bool selected : {false, true}) {
        std::vector<float> expect = plain;
        if (selected)
          for (size_t i = 0; i < expect.size(); ++i) expect[i] = reference::Weighted(input[i], plain[i], weights[i]);
        for (int threads : {1, 8})
          for (filters::RowPath path : reference::kPaths) {
            reference::Threads t(threads);
            reference::RowPath p(path);
            SurfMap s;
            Fill(s, input, g.w, g.h);
            if (selected) {
              for (size_t i = 0; i < weights.size(); ++i) s.GetSelection()->SetByte(int(i) % g.w, int(i) / g.w, weights[i]);
              s.GetSelection()->SetActive(true);
            }
            EXPECT_EQ(s.Convolve(k), 0);
            EXPECT_TRUE(reference::SameBits(Heights(s), expect)) << "size " << size << " grid " << g.w << "x" << g.h
                                                                 << " selected " << selected << " threads " << threads
                                                                 << " path " << int(path);
          }
      }
    }
}

// Windows reaching beyond the west and east edges and above the grid's last row, written at an
// offset into a larger table: the clamped sums for the rows that exist, nothing for those above.
TEST(ConvolutionKernelApply, ConvolvesAWindowIntoATableAtAnOffset) {
  const int w = 40, h = 12;
  const std::vector<float> input = reference::Noise(size_t(w) * h, 21, 0.0f, 10.0f);
  const ConvolutionKernel k = RandomKernel(5, 4);
  const std::vector<float> weights = WindowOf(k);
  auto expect = [&](int x, int y) {
    double sum = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        sum += double(input[size_t(std::clamp(y - 2 + r, 0, h - 1) * w + std::clamp(x - 2 + c, 0, w - 1))] *
                      weights[size_t(r * 5 + c)]);
    return float(double(k.scale) * sum);
  };
  SurfMap s;
  Fill(s, input, w, h);
  for (int x0 : {-4, 33}) {
    std::vector<std::vector<float>> table(20, std::vector<float>(60, -7.0f));
    std::vector<float*> rows;
    for (auto& r : table) rows.push_back(r.data());
    EXPECT_EQ(k.Apply(s, x0, 5, 12, 12, rows.data(), 3, 2), 0);
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 60; ++i) {
        const int y = 5 + (j - 2), x = x0 + (i - 3);
        const bool produced = j >= 2 && j - 2 < 7 && i >= 3 && i - 3 < 12;  // rows 5 .. 11 exist
        ASSERT_EQ(table[size_t(j)][size_t(i)], produced ? expect(x, y) : -7.0f) << x0 << ": " << j << " " << i;
      }
  }
}

TEST(SurfMapConvolve, ACancelLeavesTheHeightsAsTheyWere) {
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scoped(therm);
  const std::vector<float> input = reference::Noise(30 * 300, 1, 0, 1);
  SurfMap s;
  Fill(s, input, 30, 300);
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  k.SetBlur();
  EXPECT_EQ(s.Convolve(k), -1);
  EXPECT_TRUE(reference::SameBits(Heights(s), input));
  EXPECT_FALSE(therm.cancelled);
  ASSERT_EQ(therm.begins.size(), 1u);
  EXPECT_EQ(therm.ends, 1);
}

// Worked by hand: a spike of 9 under a selection of weight 128 everywhere. Blur Some makes 1 of the
// spike and its eight neighbours (9 x 1/9 in double, rounded to float), so they store
// 128 x 0.003921569 x (1 - old) over their old heights.
TEST(SurfMapConvolve, BlurSomeOfASpikeThroughASoftSelection) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(5, 5), 0);
  s.GetRows()[2][2] = 9.0f;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) s.GetSelection()->SetByte(x, y, 128);
  s.GetSelection()->SetActive(true);
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  k.SetBlur();
  ASSERT_EQ(s.Convolve(k), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool near = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
      EXPECT_EQ(s.GetRows()[y][x], x == 2 && y == 2 ? 4.9843135f : near ? 0.5019608f : 0.0f) << x << " " << y;
    }
}

TEST(ConvolutionKernel, PresetsUnitScaleAndEquality) {
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  k.SetBlur();
  EXPECT_EQ(k.scale, 1.0f / 9.0f);
  EXPECT_EQ(k.Cell(0, 0), 1.0f);  // the whole storage, outside the window too
  EXPECT_EQ(k.GetUnitScale(), 1.0f / 9.0f);
  k.Clear();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(k.Weight(r, c), r == 1 && c == 1 ? 1.0f : 0.0f);
  EXPECT_EQ(k.Cell(0, 0), 1.0f);  // Clear touches only the window
  k.SetSize(7, 1.0f, 0, 0);
  k.SetBlur();
  EXPECT_EQ(k.scale, 1.0f / 49.0f);
  EXPECT_NE(k.BlockText().find("Scale 0.02041\n"), std::string::npos);
  k.SetSize(5, 1.0f, 0, 0);
  k.SetHighpass();
  EXPECT_EQ(k.Weight(2, 2), 25.0f);
  EXPECT_EQ(k.Weight(0, 4), -1.0f);
  EXPECT_EQ(k.scale, 1.0f);
  EXPECT_EQ(k.GetUnitScale(), 1.0f);
  k.Weight(2, 2) = 24.0f;  // the window sums to 0
  EXPECT_EQ(k.GetUnitScale(), 1.0f);

  ConvolutionKernel a, b;
  a.SetSize(3, 1.0f, 0, 0);
  b = a;
  EXPECT_TRUE(a == b);
  b.Cell(0, 0) = 2.0f;  // outside the 3 x 3 window of a 7 x 7 storage
  EXPECT_FALSE(a == b);
  b = a;
  b.symmetry = 4;
  EXPECT_FALSE(a == b);
}

}  // namespace
