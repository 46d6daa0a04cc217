// Resampling: the row-shared interpolation against Interpolate sample by sample in every mode, the
// quadrilateral's corners, and the three commands with their dialogs, undo and refusals.
#include "filters/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "filters/filter_command_fixture.h"
#include "platform/read_guard.h"
#include "support/surface_test_doubles.h"

namespace {

SurfMap RandomSurface(int w, int h, unsigned seed) {
  SurfMap s;
  s.SetSize(w, h);
  s.SetEdges(-2.0, 3.0, 1.5, -0.5);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-50.0f, 50.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = d(rng);
  return s;
}

// The definition: every new sample SurfMap::Interpolate at its position.
std::vector<float> Reference(const SurfMap& s, double left, double right, double top, double bottom, int w, int h) {
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  const double dx = (right - left) / w, dy = (top - bottom) / h;
  std::vector<float> out;
  for (int i = 0; i < h; ++i) {
    const double latitude = bottom + i * dy;
    double longitude = left;
    for (int j = 0; j < w; ++j) {
      out.push_back(s.Interpolate((longitude - l) / ((r - l) / s.GetWidth()), (latitude - b) / ((t - b) / s.GetHeight())));
      longitude += dx;
    }
  }
  return out;
}

}  // namespace

TEST(ResampleTest, SharedRowsEqualInterpolateInEveryMode) {
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  struct Target {
    double left, right, top, bottom;
    int w, h;
  };
  // Magnified, reduced, reaching beyond the old edges on every side, mirrored, single rows and
  // columns; magnified tenfold down rows of whole vectors (more rows to a pair of source rows
  // than the vector road makes at once).
  const Target targets[] = {{-2.0, 3.0, 1.5, -0.5, 37, 29}, {-2.0, 3.0, 1.5, -0.5, 5, 4},
                            {-4.0, 5.0, 3.0, -2.5, 41, 33}, {3.0, -2.0, -0.5, 1.5, 23, 19},
                            {-1.0, 2.0, 1.0, 0.0, 1, 17},   {-1.0, 2.0, 1.0, 0.0, 19, 1},
                            {-2.0, 3.0, 1.5, -0.5, 64, 120}};
  unsigned seed = 1;
  for (int mode = 0; mode <= 5; ++mode)
    for (const Target& t : targets) {
      SurfMap s = RandomSurface(13, 11, seed++);
      s.SetInterpolation(mode, 1.3, 0.7);
      std::vector<float> got(size_t(t.w) * size_t(t.h));
      std::vector<float*> rows;
      for (int i = 0; i < t.h; ++i) rows.push_back(got.data() + size_t(i) * size_t(t.w));
      ASSERT_TRUE(ResampleHeights(s, t.left, t.right, t.top, t.bottom, t.w, t.h, rows.data()));
      const std::vector<float> want = Reference(s, t.left, t.right, t.top, t.bottom, t.w, t.h);
      for (size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k], want[k]) << "mode " << mode << ", " << t.w << " x " << t.h << " at " << k;
    }
}

TEST(ResampleTest, SameEdgesAndSizeWithNearestReproduceTheSurfaceAndHalfSizeTakesEverySecondSample) {
  // Edges whose steps are exact in binary: a position that came out a hair below a whole sample
  // would take the sample before it.
  SurfMap s = RandomSurface(16, 12, 7);
  s.SetEdges(-2.0, 2.0, 1.0, -2.0);
  SurfMap copy;
  copy.Assign(s);
  s.SetInterpolation(SurfMap::kNearest, 0, 0);
  ASSERT_EQ(s.Resample(-2.0, 2.0, 1.0, -2.0, 16, 12), 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(s.GetRows()[y][x], copy.GetRows()[y][x]);
  ASSERT_EQ(s.Resample(-2.0, 2.0, 1.0, -2.0, 8, 6), 0);
  ASSERT_EQ(s.GetWidth(), 8);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(s.GetRows()[y][x], copy.GetRows()[2 * y][2 * x]);
  // A size of 0 is refused before anything changes.
  EXPECT_EQ(s.Resample(-2.0, 2.0, 1.0, -2.0, 0, 6), -3);
  EXPECT_EQ(s.GetWidth(), 8);
}

TEST(ResampleTest, QuadrilateralOfTheFirstCornersMagnifiesOneCell) {
  SurfMap s;
  s.SetSize(4, 4);
  s.SetInterpolation(SurfMap::kBilinear, 0, 0);
  s.GetRows()[0][0] = 0;
  s.GetRows()[0][1] = 10;
  s.GetRows()[1][0] = 20;
  s.GetRows()[1][1] = 30;
  ASSERT_EQ(ResampleQuadrilateral(s, QuadCorners{}, 8, 8), 0);
  // The top row follows the upper corners (row 0 of the old surface), row 0 lies a step short of
  // the lower ones (row 1), each row's last column a step short of the right corners.
  EXPECT_FLOAT_EQ(s.GetRows()[7][0], 0.0f);
  EXPECT_FLOAT_EQ(s.GetRows()[7][4], 5.0f);
  EXPECT_FLOAT_EQ(s.GetRows()[0][0], 20.0f * 7.0f / 8.0f);
  EXPECT_FLOAT_EQ(s.GetRows()[3][2], 20.0f * 4.0f / 8.0f + 10.0f * 2.0f / 8.0f);
  EXPECT_EQ(ResampleQuadrilateral(s, QuadCorners{}, 8, 200000), -3);
}

class ResampleCommandTest : public FilterCommandTest {
 protected:
  void SetUp() override { ResetResampleValues(); }
  void TearDown() override {
    ResetResampleValues();
    platform::SetMemoryCeiling(0);
    FilterCommandTest::TearDown();
  }
};

TEST_F(ResampleCommandTest, ResampleTakesTheInterpolationWithItsUndoStep) {
  Open(8, 8, [](int x, int y) { return float(x * 3 + y); });
  int mode;
  double bias, tension;
  surface().GetInterpolation(mode, bias, tension);
  // The interpolation chosen in a dialog that is then cancelled leaves the surface's own.
  host().QueueDialog(platform::DialogAnswer(ResampleParmsDlg::kTemplateId, {{"Interpolation Type...", ""}}, false));
  Answer(InterpolationSetupDlg::kTemplateId, {{"Interpolation:", "Nearest Neighbor"}});
  Run(cmd::kCmdResampleSimple);
  int now;
  surface().GetInterpolation(now, bias, tension);
  EXPECT_EQ(now, mode);
  EXPECT_EQ(UndoCount(), 0);

  Answer(ResampleParmsDlg::kTemplateId, {{"Interpolation Type...", ""}, {"X Size:", "16"}, {"Y Size:", "4"}});
  Answer(InterpolationSetupDlg::kTemplateId, {{"Interpolation:", "Nearest Neighbor"}});
  Run(cmd::kCmdResampleSimple);
  EXPECT_EQ(surface().GetWidth(), 16);
  EXPECT_EQ(surface().GetHeight(), 4);
  surface().GetInterpolation(now, bias, tension);
  EXPECT_EQ(now, SurfMap::kNearest);
  EXPECT_EQ(UndoLabel(), "Resample");
  EXPECT_EQ(At(2, 1), 1.0f * 3 + 2);  // nearest: old column 1, old row 2
  doc_->OnEditUndo();
  surface().GetInterpolation(now, bias, tension);
  EXPECT_EQ(now, mode);
  EXPECT_EQ(surface().GetWidth(), 8);
}

TEST_F(ResampleCommandTest, SizesAndEdgesThatCannotBeAreRefused) {
  Open(8, 8);
  // A size of 0 and equal edges are refused in the dialog; the refusal's message shows and the
  // dialog ends with Cancel when no further answer comes.
  Answer(ResampleParmsDlg::kTemplateId, {{"X Size:", "0"}});
  Run(cmd::kCmdResampleSimple);
  Answer(ResampleParmsDlg::kTemplateId, {{"Left:", "1"}, {"Right:", "1"}});
  Run(cmd::kCmdResampleSimple);
  Answer(ArbQuadResampleDlg::kTemplateId, {{"Width:", "-5"}});
  Run(cmd::kCmdResampleQuadrilateral);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Please enter an integer between 1 and 16000.",
                                                  "The left and right edges must be two different numbers.",
                                                  "Please enter an integer between 1 and 16000."}));
  // A grid that would not fit in memory is refused before anything is made.
  platform::SetMemoryCeiling(uint64_t(400) << 20);
  Answer(ResampleParmsDlg::kTemplateId, {{"X Size:", "16000"}, {"Y Size:", "16000"}});
  Run(cmd::kCmdResampleSimple);
  Answer(SizeDlg::kTemplateId, {{"Image Width:", "16000"}, {"Image Height:", "16000"}});
  Run(cmd::kCmdSurfaceSize);
  ASSERT_EQ(Messages().size(), 5u);
  EXPECT_EQ(Messages()[3].rfind("Unable to allocate surface for resample\n16000 x 16000 samples: needs ", 0), 0u)
      << Messages()[3];
  EXPECT_EQ(Messages()[4].rfind("Not enough memory for the new surface size\n16000 x 16000 samples: needs ", 0), 0u)
      << Messages()[4];
  EXPECT_EQ(surface().GetWidth(), 8);
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(ResampleCommandTest, QuadResampleKeepsItsValuesAndReadsPlaneUnitsThroughTheEdges) {
  Open(10, 10, [](int x, int y) { return float(x + 100 * y); });
  surface().SetEdges(0.0, 10.0, 10.0, 0.0);
  surface().SetInterpolation(SurfMap::kNearest, 0, 0);
  // Plane units of one degree a sample: the upper corners on row 8, the lower on row 2.
  Answer(ArbQuadResampleDlg::kTemplateId, {{"Units:", "Plane Units"},
                                           {"1724", "2"}, {"1726", "8"}, {"1729", "6"}, {"1731", "8"},
                                           {"1734", "2"}, {"1736", "2"}, {"1739", "6"}, {"1741", "2"},
                                           {"Width:", "4"}, {"Height", "6"}});
  Run(cmd::kCmdResampleQuadrilateral);
  EXPECT_EQ(UndoLabel(), "Quad Resample");
  ASSERT_EQ(surface().GetWidth(), 4);
  EXPECT_EQ(At(0, 5), 2.0f + 800.0f);  // the top row at the upper left corner
  EXPECT_EQ(At(0, 0), 2.0f + 200.0f + 100.0f);  // a step short of the lower left corner
  double l, r, t, b;
  surface().GetEdges(l, r, t, b);
  EXPECT_EQ(r, 10.0);
  // The next run starts from the values of this one.
  host().QueueDialogCancel(ArbQuadResampleDlg::kTemplateId);
  Run(cmd::kCmdResampleQuadrilateral);
  ASSERT_FALSE(host().Dialogs().empty());
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ArbQuadResampleDlg::kWidth), "4");
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ArbQuadResampleDlg::kCornerGroup + 1), "Lon:");
}

TEST_F(ResampleCommandTest, SizeGivesFlatHeightsWithTheirRange) {
  Open(6, 5, [](int x, int y) { return float(x + y + 10); });
  Answer(SizeDlg::kTemplateId, {{"Image Width:", "6"}, {"Image Height:", "5"}});
  Run(cmd::kCmdSurfaceSize);
  EXPECT_EQ(UndoLabel(), "Resize");
  EXPECT_EQ(At(3, 3), 16.0f);  // the same size changes nothing
  Answer(SizeDlg::kTemplateId, {{"Image Width:", "7"}, {"Image Height:", "3"}});
  Run(cmd::kCmdSurfaceSize);
  float lo, hi;
  surface().GetMinMax(lo, hi);
  EXPECT_EQ(surface().GetWidth(), 7);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 0.0f);
  Answer(SizeDlg::kTemplateId, {{"Image Width:", "0"}, {"Image Height:", "3"}});
  Run(cmd::kCmdSurfaceSize);
  EXPECT_EQ(surface().GetWidth(), 7);
  EXPECT_EQ(Messages().back(), "A surface has 1 to 149999 samples a side.");
}
