/*
 * Covers a grid of float heights that carries a texture and a selection mask. SetSize creates all
 * three together, and samples can be used only after it succeeds. Writes are weighted by the mask,
 * while reads between samples go through the chosen interpolation kernel. An optional owner
 * receives undo requests and supplies the view, and long scans report to a progress object
 * installed for the scope.
 */
#include "core/surf_map.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "support/surface_test_doubles.h"

namespace {

// A surface whose height at (x, y) is 10 x + 100 y.
SurfMap Ramp(int w, int h) {
  SurfMap s;
  // An ASSERT cannot be used here, because it returns without a value and this function returns a
  // surface.
  EXPECT_EQ(s.SetSize(w, h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = float(10 * x + 100 * y);
  return s;
}

// Before any SetSize there is no storage, yet edges and range already hold usable values: the
// whole globe and 0 to 1.
TEST(SurfMap, NewSurfaceDefaults) {
  SurfMap s;
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  EXPECT_EQ(l, -180.0);
  EXPECT_EQ(r, 180.0);
  EXPECT_EQ(t, 90.0);
  EXPECT_EQ(b, -90.0);
  float mn, mx;
  s.GetMinMax(mn, mx);
  EXPECT_EQ(mn, 0.0f);
  EXPECT_EQ(mx, 1.0f);
  EXPECT_EQ(s.GetWidth(), 0);
  EXPECT_FALSE(s.HasStorage());
}

// Each side must lie between 1 and 149999. The 42 written beforehand shows whether a refused call
// left the old surface in place.
TEST(SurfMap, SetSizeLimits) {
  struct Case {
    int w, h, result;
  } cases[] = {{0, 10, -1}, {10, 0, -1}, {150000, 10, -1}, {10, 150000, -1}, {-3, 4, -1},
               {1, 1, 0},   {149999, 1, 0}, {1, 149999, 0}, {7, 5, 0}};
  for (const Case& c : cases) {
    SurfMap s;
    ASSERT_EQ(s.SetSize(3, 3), 0);
    s.GetRows()[1][1] = 42.0f;
    EXPECT_EQ(s.SetSize(c.w, c.h), c.result) << c.w << " x " << c.h;
    if (c.result != 0) {
      EXPECT_EQ(s.GetWidth(), 3);
      EXPECT_EQ(s.GetRows()[1][1], 42.0f);
    } else {
      EXPECT_EQ(s.GetWidth(), c.w);
      EXPECT_EQ(s.GetHeight(), c.h);
      // The far corner is read to show that the new storage reaches the full size and starts at
      // zero.
      EXPECT_EQ(s.GetRows()[c.h - 1][c.w - 1], 0.0f);
    }
  }
}

// This size passes the range check and fails only at allocation, hence -2 instead of -1. New
// storage must therefore be obtained before the old is released.
TEST(SurfMap, SetSizeKeepsSurfaceOnFailure) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(4, 3), 0);
  s.GetRows()[2][3] = 5.0f;
  s.GetSelection()->SetByte(1, 1, 200);
  // Addresses are kept as well as values, to tell an untouched surface from one rebuilt with equal
  // contents.
  float** rows = s.GetRows();
  VideoBuffer* texture = s.GetTexture();
  // 149999 x 149999 floats is about 90 GB: the allocation cannot succeed.
  EXPECT_EQ(s.SetSize(149999, 149999), -2);
  EXPECT_EQ(s.GetWidth(), 4);
  EXPECT_EQ(s.GetHeight(), 3);
  EXPECT_EQ(s.GetRows(), rows);
  EXPECT_EQ(s.GetTexture(), texture);
  EXPECT_EQ(s.GetRows()[2][3], 5.0f);
  EXPECT_EQ(s.GetSelection()->GetByte(1, 1), 200);
}

// Asking for the present size is a no-op that does not notify the owner, so callers keep their
// data. A different size clears heights, texture and mask and notifies once.
TEST(SurfMap, SameSizeKeepsEverythingNewSizeClearsIt) {
  test::RecordingOwner owner;
  SurfMap s(&owner);
  ASSERT_EQ(s.SetSize(5, 4), 0);
  EXPECT_EQ(owner.storageChanges, 1);
  s.GetRows()[0][0] = 1.0f;
  s.GetTexture()->SetPixel(0, 0, 0xFF112233u);
  s.GetSelection()->SetByte(0, 0, 9);
  EXPECT_EQ(s.SetSize(5, 4), 0);
  EXPECT_EQ(owner.storageChanges, 1);
  EXPECT_EQ(s.GetRows()[0][0], 1.0f);
  EXPECT_EQ(s.GetTexture()->GetPixel(0, 0), 0xFF112233u);
  // Confirms that the mask was active, otherwise the check for an inactive one after resizing
  // would prove nothing.
  ASSERT_TRUE(s.GetSelection()->IsActive());
  EXPECT_EQ(s.SetSize(6, 4), 0);
  EXPECT_EQ(owner.storageChanges, 2);
  EXPECT_EQ(s.GetRows()[0][0], 0.0f);
  EXPECT_EQ(s.GetTexture()->GetPixel(0, 0), 0u);
  EXPECT_FALSE(s.GetSelection()->IsActive());
  // A new, empty mask: nothing for Reselect to bring back.
  EXPECT_FALSE(s.GetSelection()->WasActive());
}

// Free drops the storage but keeps the width, so the shortcut for an equal size must also look at
// whether storage exists.
TEST(SurfMap, SetSizeAfterFreeMakesStorageAgain) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(3, 3), 0);
  s.Free();
  EXPECT_EQ(s.GetWidth(), 3);
  EXPECT_EQ(s.SetSize(3, 3), 0);
  ASSERT_TRUE(s.HasStorage());
  EXPECT_EQ(s.GetRows()[2][2], 0.0f);
}

// Texture and mask have limits of their own and may be empty while SetSize still succeeds. A
// surface one sample wide gets no texture; one 30000 wide exceeds what a mask can hold.
TEST(SurfMap, ThinSurfaceHasNoTextureAndHugeOneNoMask) {
  SurfMap thin;
  ASSERT_EQ(thin.SetSize(1, 7), 0);
  EXPECT_TRUE(thin.GetTexture()->IsEmpty());
  EXPECT_EQ(thin.GetSelection()->GetWidth(), 1);
  SurfMap wide;
  ASSERT_EQ(wide.SetSize(30000, 2), 0);
  EXPECT_TRUE(wide.GetSelection()->IsEmpty());
  EXPECT_FALSE(wide.GetSelection()->IsActive());
  EXPECT_EQ(wide.GetSelection()->GetByte(29999, 1), 0);
  // An empty mask is inactive and gives weight 1, so the sample is stored in full.
  EXPECT_TRUE(wide.SetSample(29999, 1, 4.0f));
  EXPECT_EQ(wide.GetRows()[1][29999], 4.0f);
}

// Heights, texture and mask are duplicated, but the owner is shared: the copy points to the same
// one.
TEST(SurfMap, CopyIsIndependentAndComplete) {
  test::RecordingOwner owner;
  SurfMap s(&owner);
  ASSERT_EQ(s.SetSize(4, 3), 0);
  s.SetEdges(1, 2, 3, 4);
  s.SetInterpolation(2, 0.5, 0.25);
  s.SetMinMax(-1, 7);
  s.GetRows()[2][1] = 7.0f;
  s.GetTexture()->SetPixel(3, 2, 0x80ABCDEFu);
  s.GetSelection()->SetByte(2, 1, 77);
  SurfMap copy(s);
  EXPECT_EQ(copy.GetOwner(), &owner);
  EXPECT_EQ(copy.GetRows()[2][1], 7.0f);
  EXPECT_EQ(copy.GetTexture()->GetPixel(3, 2), 0x80ABCDEFu);
  EXPECT_EQ(copy.GetSelection()->GetByte(2, 1), 77);
  EXPECT_TRUE(copy.GetSelection()->IsActive());
  double l, r, t, b;
  copy.GetEdges(l, r, t, b);
  // The edges are 1, 2, 3 and 4, so their sum checks all four at once.
  EXPECT_EQ(l + r + t + b, 10.0);
  int mode;
  double bias, tension;
  copy.GetInterpolation(mode, bias, tension);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(bias, 0.5);
  s.GetRows()[2][1] = 0.0f;
  EXPECT_EQ(copy.GetRows()[2][1], 7.0f);
}

// Edges are the outer borders of the grid, so four columns over 20 degrees are 5 degrees each and
// x = 1 lies at -10 + 5 = -5. Row 0 is at the bottom edge, and the right border maps to x = 4, the
// width, not to the last column.
TEST(SurfMap, GeoFrameUsesOuterEdges) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(4, 2), 0);
  s.SetEdges(-10, 10, 5, -5);
  double lat, lon, x, y;
  s.GridToGeo(1, 1, lat, lon);
  EXPECT_DOUBLE_EQ(lon, -5.0);
  EXPECT_DOUBLE_EQ(lat, 0.0);
  s.GeoToGrid(5.0, 10.0, x, y);
  EXPECT_DOUBLE_EQ(x, 4.0);
  EXPECT_DOUBLE_EQ(y, 2.0);
}

// A position in the last column or row has no further neighbour and gives the stored sample at its
// floor: (5.7, 2.2) reads rows[2][5], which is 250. Outside the grid the result is 0, and NaN or
// huge coordinates must be caught before they are converted to an index.
TEST(SurfMap, InterpolatePerMode) {
  SurfMap s = Ramp(6, 5);
  // The ramp is linear, so every kernel that reproduces linear functions gives 10 x + 100 y inside.
  struct Case {
    int mode;
    double x, y;
    float expected;
    float tolerance;
  } cases[] = {
      {0, 2.9, 3.9, 320.0f, 0.0f},         // nearest takes the floor: rows[3][2]
      {1, 2.5, 1.25, 150.0f, 1e-4f},       // bilinear
      {2, 2.5, 1.25, 150.0f, 1e-3f},       // Catmull-Rom
      {3, 2.5, 1.25, 150.0f, 1e-3f},       // the B-spline reproduces lines too
      {1, 4.5, 3.5, 395.0f, 1e-4f},        // x = width - 1.5 uses the kernel
      {2, 4.5, 3.5, 401.875f, 1e-3f},      // clamped neighbours: (30, 40, 50, 50) across, (2, 3, 4, 4) up
      {1, 5.0, 1.0, 150.0f, 0.0f},         // last column: the stored sample
      {1, 5.7, 2.2, 250.0f, 0.0f},
      {2, 2.3, 4.6, 420.0f, 0.0f},         // last row
      {1, -0.01, 2.0, 0.0f, 0.0f},         // outside
      {2, 6.0, 1.0, 0.0f, 0.0f},
      {1, 1.0, 5.0, 0.0f, 0.0f},
      {1, NAN, 1.0, 0.0f, 0.0f},
      {1, 1e300, 1.0, 0.0f, 0.0f},
      {9, 1.7, 1.7, 110.0f, 0.0f},         // unknown mode behaves as nearest
  };
  // For the clamped case, Catmull-Rom at one half weighs its samples -1, 9, 9, -1 over 16. Across
  // that gives 730 / 16 = 45.625, and upwards 57 / 16 = 3.5625 hundreds, together 401.875 instead
  // of the ramp's 395.
  for (const Case& c : cases) {
    s.SetInterpolation(c.mode, 0, 0);
    EXPECT_NEAR(s.Interpolate(c.x, c.y), c.expected, c.tolerance) << "mode " << c.mode << " at " << c.x << ", " << c.y;
  }
}

TEST(SurfMap, CubicModesDifferOnCurvedData) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(5, 5), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) s.GetRows()[y][x] = float(x * x);
  s.SetInterpolation(2, 0, 0);
  EXPECT_NEAR(s.Interpolate(1.5, 1.0), 2.25, 1e-5);  // Catmull-Rom is exact for this parabola
  s.SetInterpolation(3, 0, 0);
  // B-spline at t = 0.5 over 0, 1, 4, 9: (p0 + 23 p1 + 23 p2 + p3) / 48.
  EXPECT_NEAR(s.Interpolate(1.5, 1.0), (0 + 23 + 92 + 9) / 48.0, 1e-5);
  s.SetInterpolation(4, 1.0, 0.0);  // Beta-spline with bias 1 is the B-spline
  EXPECT_NEAR(s.Interpolate(1.5, 1.0), (0 + 23 + 92 + 9) / 48.0, 1e-5);
}

// Columns -1 to 2 become 0, 0, 1, 2 and rows 1 to 4 become 1, 2, 2, 2, so the kernel never indexes
// outside the 4 x 3 grid.
TEST(SurfMap, CubicNeighboursAreClamped) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(4, 3), 0);
  int c[4], r[4];
  s.GetCubicNeighbours(0, 2, c, r);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[3], 2);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[2], 2);
  EXPECT_EQ(r[3], 2);
}

// An active mask blends from the old height to the new: weight 128 moves 10 about 50.2 percent of
// the way to 100, to roughly 55.18. An inactive mask is ignored, whatever bytes it still holds.
TEST(SurfMap, SetSampleWeightsBySelection) {
  struct Case {
    bool active;
    uint8_t weight;
    float expected;
  } cases[] = {
      {true, 0, 10.0f},
      {true, 128, 10.0f + 128 * 0.003921569f * 90.0f},
      {true, 255, 100.0f},
      {false, 0, 100.0f},
      {false, 128, 100.0f},
  };
  for (const Case& c : cases) {
    SurfMap s;
    ASSERT_EQ(s.SetSize(3, 3), 0);
    s.GetRows()[1][2] = 10.0f;
    // Needed for the zero weight, since writing 0 alone would not activate the mask.
    s.GetSelection()->SetByte(0, 0, 1);  // makes the mask active
    s.GetSelection()->SetByte(2, 1, c.weight);
    if (!c.active) s.GetSelection()->Deactivate();
    ASSERT_EQ(s.GetSelection()->IsActive(), c.active);
    EXPECT_TRUE(s.SetSample(2, 1, 100.0f));
    EXPECT_NEAR(s.GetRows()[1][2], c.expected, 1e-4f) << int(c.weight) << (c.active ? " active" : " inactive");
  }
}

TEST(SurfMap, FindMinMaxScansEverySample) {
  SurfMap one;
  ASSERT_EQ(one.SetSize(1, 1), 0);
  one.GetRows()[0][0] = -3.5f;
  float mn = 0, mx = 0;
  EXPECT_EQ(one.FindMinMax(mn, mx, false), 0);
  EXPECT_EQ(mn, -3.5f);
  EXPECT_EQ(mx, -3.5f);

  // With nothing to scan the call still succeeds and returns its starting values, so the minimum
  // is larger than the maximum.
  SurfMap empty;
  EXPECT_EQ(empty.FindMinMax(mn, mx, false), 0);
  EXPECT_EQ(mn, 1e25f);
  EXPECT_EQ(mx, -1e25f);
}

// The result must equal a plain loop over the rows in order. NaN fails both comparisons and is
// passed over; it sits in the last column, which for odd widths falls in the tail.
TEST(SurfMap, FindMinMaxEqualsTheSerialScan) {
  // Odd widths exercise the unrolled loop's tail; zeros of both signs its tie-break.
  for (int w : {1, 3, 4, 37, 300}) {
    SurfMap s;
    ASSERT_EQ(s.SetSize(w, 301), 0);
    // Seeded with the width, so a failure repeats with the same heights.
    std::mt19937 gen(w);
    std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
    for (int y = 0; y < 301; ++y)
      for (int x = 0; x < w; ++x) s.GetRows()[y][x] = d(gen);
    s.GetRows()[5][w - 1] = NAN;
    float serialMin = 1e25f, serialMax = -1e25f;
    for (int y = 0; y < 301; ++y)
      for (int x = 0; x < w; ++x) {
        const float v = s.GetRows()[y][x];
        if (v < serialMin) serialMin = v;
        if (v > serialMax) serialMax = v;
      }
    float mn, mx;
    ASSERT_EQ(s.FindMinMax(mn, mx, false), 0);
    EXPECT_EQ(mn, serialMin);
    EXPECT_EQ(mx, serialMax);
  }
  SurfMap zeros;
  ASSERT_EQ(zeros.SetSize(9, 2), 0);
  for (int x = 0; x < 9; ++x) zeros.GetRows()[0][x] = zeros.GetRows()[1][x] = 1.0f;
  zeros.GetRows()[0][1] = -0.0f;  // first in scan order ...
  zeros.GetRows()[0][4] = 0.0f;   // ... though a lower unrolled lane holds +0
  float mn, mx;
  ASSERT_EQ(zeros.FindMinMax(mn, mx, false), 0);
  // The two zeros compare equal, so only the sign bit shows that the first one found was kept.
  EXPECT_TRUE(std::signbit(mn));
}

// Progress is reported every 128 rows, which for 300 rows means 0, 128 and 256. A cancelled scan
// returns -1 without touching the results, still ends the progress display, and clears the cancel
// request so that it does not stop the next operation.
TEST(SurfMap, FindMinMaxReportsProgressAndHonoursCancel) {
  SurfMap s = Ramp(8, 300);
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  float mn = 123, mx = 456;
  ASSERT_EQ(s.FindMinMax(mn, mx, true), 0);
  ASSERT_EQ(therm.begins.size(), 1u);
  EXPECT_EQ(therm.begins[0], "Finding surface minimum and maximum");
  EXPECT_EQ(therm.updates, (std::vector<double>{0, 128, 256}));
  EXPECT_EQ(mn, 0.0f);
  EXPECT_EQ(mx, 70.0f + 29900.0f);

  // Overwrites the recorder in place: its counters start again while the same object stays
  // installed.
  therm = test::RecordingTherm();
  therm.cancelAtPump = 2;
  mn = 123;
  mx = 456;
  EXPECT_EQ(s.FindMinMax(mn, mx, true), -1);
  EXPECT_EQ(mn, 123.0f);
  EXPECT_EQ(mx, 456.0f);
  EXPECT_EQ(therm.pumps, 2);
  EXPECT_EQ(therm.ends, 1);
  EXPECT_FALSE(therm.cancelled);  // cleared
}

// Any non-zero byte counts as selected in full, so weight 3 at (1, 1) contributes 110 just as 255
// at (3, 2) contributes 230. Without an active mask the whole surface is scanned.
TEST(SurfMap, FindMinMaxSelectedReadsOnlySelectedSamples) {
  SurfMap s = Ramp(5, 4);
  float mn, mx;
  test::RecordingTherm therm;
  test::ScopedTherm scoped(therm);
  ASSERT_EQ(s.FindMinMaxSelected(mn, mx), 0);  // inactive: the whole surface
  EXPECT_EQ(mn, 0.0f);
  EXPECT_EQ(mx, 340.0f);
  s.GetSelection()->SetByte(1, 1, 3);
  s.GetSelection()->SetByte(3, 2, 255);
  ASSERT_EQ(s.FindMinMaxSelected(mn, mx), 0);
  EXPECT_EQ(mn, 110.0f);
  EXPECT_EQ(mx, 230.0f);
}

// Shading covers the full 7 x 3 surface and passes the flag on as 1. Without a view, or without an
// owner at all, the same calls do nothing and still report success.
TEST(SurfMap, OwnerCallsGoThroughTheOwner) {
  test::RecordingOwner owner;
  SurfMap s(&owner);
  ASSERT_EQ(s.SetSize(7, 3), 0);
  s.PushUndo("Gaussian Blur", -1);
  EXPECT_EQ(owner.undoLabels, std::vector<std::string>{"Gaussian Blur"});
  EXPECT_EQ(s.RecomputeTexture(true), 0);
  ASSERT_EQ(owner.view.shaded.size(), 1u);
  EXPECT_EQ(owner.view.shaded[0], (std::vector<int>{0, 0, 7, 3, 1}));
  owner.hasView = false;
  EXPECT_EQ(s.RecomputeTexture(false), 0);
  EXPECT_EQ(owner.view.shaded.size(), 1u);

  SurfMap orphan;
  ASSERT_EQ(orphan.SetSize(2, 2), 0);
  orphan.PushUndo("x", -1);
  EXPECT_EQ(orphan.GetFirstView(), nullptr);
  EXPECT_EQ(orphan.RecomputeTexture(true), 0);
}

}  // namespace
