// The geometric operations: the identities of turns and flips on heights, edges and selection,
// the toroidal shift, the cosine distortions, and the commands with their undo labels.
#include "filters/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "filters/filter_command_fixture.h"
#include "support/surface_test_doubles.h"

namespace {

// Checks SurfMap's geometric operations by applying them to small grids and comparing exact
// results, first by direct calls and then through menu commands. Most direct tests build a map,
// copy it with Assign, transform the copy and flatten it into a Snapshot, whose defaulted equality
// compares size, heights, weights, edges and the active flag in one step. That equality has no
// tolerance, so a transform has to move values rather than recompute them. The command tests
// instead run a command id on an opened document and read back the undo label, the heights and the
// dialog state.
struct Snapshot {
  int w, h;
  std::vector<float> heights;
  std::vector<uint8_t> weights;
  double l, r, t, b;
  bool active;
  bool operator==(const Snapshot&) const = default;
};

// Flattens the rows southern row first, so sample (x, y) lands at y * w + x in both vectors.
// WasActive is not captured; a test that cares about it must ask the selection itself.
Snapshot Take(const SurfMap& s) {
  Snapshot n{s.GetWidth(), s.GetHeight(), {}, {}, 0, 0, 0, 0, s.GetSelection()->IsActive()};
  s.GetEdges(n.l, n.r, n.t, n.b);
  for (int y = 0; y < n.h; ++y) {
    n.heights.insert(n.heights.end(), s.GetRows()[y], s.GetRows()[y] + n.w);
    n.weights.insert(n.weights.end(), s.GetSelection()->GetRows()[y], s.GetSelection()->GetRows()[y] + n.w);
  }
  return n;
}

// The same seed gives the same map. Heights are whole numbers from -500 to 499, which a float
// holds exactly, and the four edges all differ in size, so a swapped pair shows up in a
// comparison.
SurfMap Random(int w, int h, unsigned seed) {
  SurfMap s;
  s.SetSize(w, h);
  s.SetEdges(-0.3, 0.7, 0.55, -0.2);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s.GetRows()[y][x] = float(rng() % 1000) - 500.0f;
      // About two thirds of the weights are 0 and the rest spread over 0 to 255, so the selection
      // is partial and irregular.
      s.GetSelection()->GetRows()[y][x] = uint8_t(rng() % 3 == 0 ? rng() % 256 : 0);
    }
  // Active and not previously active is also the state a flip leaves when weights remain, so a
  // flipped map can equal its snapshot as a whole.
  s.GetSelection()->SetFlags(true, false);
  return s;
}

}  // namespace

TEST(GeometryTest, FourQuarterTurnsAndTwoFlipsAreIdentities) {
  for (const auto& [w, h] : {std::pair{7, 5}, std::pair{6, 6}, std::pair{1, 9}}) {
    const SurfMap original = Random(w, h, unsigned(w * 31 + h));
    const Snapshot before = Take(original);
    for (bool ccw : {false, true}) {
      SurfMap s;
      s.Assign(original);
      for (int k = 0; k < 4; ++k) ASSERT_EQ(s.Rotate90(ccw), 0);
      // Only a square keeps its shape through each single turn, so only there can the selection be
      // compared too.
      if (w == h) {
        EXPECT_EQ(Take(s), before) << w << "x" << h << (ccw ? " counter-clockwise" : " clockwise");
      } else {
        // A new shape brings an empty selection; the heights and edges come back.
        const Snapshot after = Take(s);
        EXPECT_EQ(after.heights, before.heights);
        EXPECT_EQ(std::tie(after.l, after.r, after.t, after.b), std::tie(before.l, before.r, before.t, before.b));
      }
    }
    for (int flip = 0; flip < 2; ++flip) {
      SurfMap s;
      s.Assign(original);
      for (int k = 0; k < 2; ++k) ASSERT_EQ(flip ? s.FlipHorizontal() : s.FlipVertical(), 0);
      EXPECT_EQ(Take(s), before) << (flip ? "horizontal" : "vertical");
    }
  }
}

TEST(GeometryTest, TurnsMapCornersEdgesAndShape) {
  SurfMap s;
  s.SetSize(3, 2);
  s.SetEdges(10.0, 13.0, 46.0, 44.0);
  // Row 0 (south): 1 2 3, row 1: 4 5 6.
  for (int i = 0; i < 6; ++i) s.GetRows()[i / 3][i % 3] = float(i + 1);
  SurfMap cw, ccw, half, both;
  cw.Assign(s);
  ccw.Assign(s);
  half.Assign(s);
  ASSERT_EQ(cw.Rotate90(false), 0);
  ASSERT_EQ(ccw.Rotate90(true), 0);
  ASSERT_EQ(cw.GetWidth(), 2);
  ASSERT_EQ(cw.GetHeight(), 3);
  // Clockwise the east edge goes south and the north edge east.
  EXPECT_EQ(std::vector<float>({cw.GetRows()[0][0], cw.GetRows()[0][1]}), (std::vector<float>{3, 6}));
  EXPECT_EQ(std::vector<float>({cw.GetRows()[2][0], cw.GetRows()[2][1]}), (std::vector<float>{1, 4}));
  EXPECT_EQ(std::vector<float>({ccw.GetRows()[0][0], ccw.GetRows()[0][1]}), (std::vector<float>{4, 1}));
  double l, r, t, b;
  cw.GetEdges(l, r, t, b);
  // One clockwise turn hands on the old bottom, top, right and left as the new left, right, top
  // and bottom. Applied twice, this gives back the original order, as checked below.
  EXPECT_EQ(std::vector<double>({l, r, t, b}), (std::vector<double>{44.0, 46.0, 13.0, 10.0}));
  // Two quarter turns are the half turn, which is both flips.
  ASSERT_EQ(cw.Rotate90(false), 0);
  ASSERT_EQ(half.FlipVertical(), 0);
  ASSERT_EQ(half.FlipHorizontal(), 0);
  EXPECT_EQ(Take(cw).heights, Take(half).heights);
  cw.GetEdges(l, r, t, b);
  EXPECT_EQ(std::vector<double>({l, r, t, b}), (std::vector<double>{10.0, 13.0, 46.0, 44.0}));
}

TEST(GeometryTest, FlipsLeaveWeightsAndActivateByThem) {
  SurfMap s = Random(4, 4, 3);
  const std::vector<uint8_t> weights = Take(s).weights;
  s.GetSelection()->SetFlags(false, true);  // deselected, weights kept
  ASSERT_EQ(s.FlipVertical(), 0);
  EXPECT_EQ(Take(s).weights, weights);
  EXPECT_TRUE(s.GetSelection()->IsActive());
  EXPECT_FALSE(s.GetSelection()->WasActive());
  // With no weights left, the flip must drop the active flag even though both flags were set just
  // before: activity follows the weights, not the earlier flags.
  s.GetSelection()->Clear();
  s.GetSelection()->SetFlags(true, true);
  ASSERT_EQ(s.FlipHorizontal(), 0);
  EXPECT_FALSE(s.GetSelection()->IsActive());
}

TEST(GeometryTest, ToroidalShiftTakesAnyCountModuloTheSide) {
  const SurfMap original = Random(5, 4, 8);
  auto shifted = [&](int x, int y) {
    SurfMap s;
    s.Assign(original);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // lambda that returns the heights.
    EXPECT_EQ(s.RotateToroidal(x, y), 0);
    return Take(s).heights;
  };
  const std::vector<float> one = shifted(1, 0);
  EXPECT_EQ(one[0], original.GetRows()[0][1]);  // the content moves west
  EXPECT_EQ(one[4], original.GetRows()[0][0]);
  EXPECT_EQ(shifted(6, 0), one);
  EXPECT_EQ(shifted(5, 4), Take(original).heights);
  EXPECT_EQ(shifted(0, 1)[0], original.GetRows()[1][0]);  // and south
  // The smallest int has no positive counterpart, so negating the count before reducing it would
  // overflow. Here the remainders are -3 and 0, as % keeps the sign of the dividend.
  EXPECT_EQ(shifted(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()),
            shifted(int(std::numeric_limits<int>::min() % 5), int(std::numeric_limits<int>::min() % 4)));
  SurfMap s;
  s.Assign(original);
  s.RotateToroidal(3, -2);
  s.RotateToroidal(-3, 2);
  EXPECT_EQ(Take(s).heights, Take(original).heights);
}

TEST(GeometryTest, CosineDistortionKeepsTheEquatorAndItsInverseKeepsTheRange) {
  SurfMap s;
  s.SetSize(8, 9);
  s.SetEdges(-180.0, 180.0, 90.0, -90.0);
  // Heights rise by 10 per sample eastward, so a height read between two samples tells the
  // position it was taken from.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 8; ++x) s.GetRows()[y][x] = float(x * 10 + y);
  SurfMap forward, inverse;
  forward.Assign(s);
  inverse.Assign(s);
  ASSERT_EQ(forward.CosineDistort(), 0);
  // Row 4 lies at latitude 4 / 9 x 180 - 90 = -10: nearly the whole row; row 0 at the pole
  // keeps only the middle.
  EXPECT_NEAR(forward.GetRows()[4][0], s.GetRows()[4][0] + 10.0f * (8 - 8 * std::cos(10 * M_PI / 180)) / 2, 1e-4);
  // At the pole the cosine is 0, so the start moves in by half the row, 8 / 2 = 4 samples, to
  // height 40.
  EXPECT_FLOAT_EQ(forward.GetRows()[0][0], s.GetRows()[0][4]);
  ASSERT_EQ(inverse.InverseCosineDistort(), 0);
  float lo, hi, lo0, hi0;
  inverse.FindMinMax(lo, hi, false);
  s.FindMinMax(lo0, hi0, false);
  // The range to keep is 0, at the south-west corner, to 78, at the north-east one.
  EXPECT_EQ(lo, lo0);  // no sentinel outside the band
  EXPECT_EQ(hi, hi0);
  // Row 0: a band of one sample in the middle holds the row's start; west of it the first sample,
  // east of it the last.
  EXPECT_EQ(inverse.GetRows()[0][0], s.GetRows()[0][0]);
  EXPECT_EQ(inverse.GetRows()[0][7], s.GetRows()[0][7]);
}

TEST(GeometryTest, InverseDistortionThroughASelectionBlendsOnce) {
  SurfMap s;
  s.SetSize(8, 3);
  s.SetEdges(-180.0, 180.0, 90.0, -90.0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) s.GetRows()[y][x] = 100.0f;
  s.GetSelection()->SelectAll();
  ASSERT_EQ(s.InverseCosineDistort(), 0);
  // A flat row stays flat: the new value is blended with the old one, not with a fill.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_FLOAT_EQ(s.GetRows()[y][x], 100.0f);
}

class GeometryCommandTest : public FilterCommandTest {
 protected:
  // The dialog's counts outlive a single command, so they are reset on both sides of a test to
  // keep one test's answers out of the next.
  void SetUp() override { ResetGeometryValues(); }
  void TearDown() override {
    ResetGeometryValues();
    FilterCommandTest::TearDown();
  }
};

TEST_F(GeometryCommandTest, CommandsPushTheirLabels) {
  struct Case {
    unsigned id;
    const char* label;
    bool shift;
  };
  // The half turn carries the label of a diagonal flip, and one cosine command serves both
  // directions, with Shift choosing the inverse.
  const Case cases[] = {{cmd::kCmdRotate180, "Flip Diagonal", false},
                        {cmd::kCmdRotateClockwise, "Rotate Clockwise", false},
                        {cmd::kCmdRotateCounterclockwise, "Rotate Counterclockwise", false},
                        {cmd::kCmdFlipHorizontal, "Flip Horizontal", false},
                        {cmd::kCmdFlipVertical, "Flip Vertical", false},
                        {cmd::kCmdCosineDistortion, "Cosine Distortion", false},
                        {cmd::kCmdCosineDistortion, "Inv Cosine Distort", true}};
  for (const Case& c : cases) {
    Open(6, 4, [](int x, int y) { return float(x + 10 * y); });
    host().SetShift(c.shift);
    Run(c.id);
    host().SetShift(false);
    EXPECT_EQ(UndoLabel(), c.label);
    EXPECT_TRUE(doc_->IsModified()) << c.label;
  }
}

TEST_F(GeometryCommandTest, ToroidalRotationKeepsItsCounts) {
  Open(5, 5, [](int x, int y) { return float(x + 10 * y); });
  Answer(SurfRotateDlg::kTemplateId, {{"X Samples:", "2"}, {"Y Samples:", "-1"}});
  Run(cmd::kCmdToroidalRotation);
  EXPECT_EQ(UndoLabel(), "Rotate");
  // Sample (0, 0) now holds old column 2 and old row -1, which wraps to 4 on a side of 5: 2 + 10 x
  // 4 = 42.
  EXPECT_EQ(At(0, 0), 2.0f + 40.0f);
  // The second dialog is cancelled without typing, so the text it ends with is what it opened
  // with: the count from the first run. Cancelling must also add no undo step.
  host().QueueDialogCancel(SurfRotateDlg::kTemplateId);
  Run(cmd::kCmdToroidalRotation);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SurfRotateDlg::kX), "2");
  EXPECT_EQ(UndoCount(), 1);
}
