/*
 * Checks cubic curve evaluation from four control values and a parameter t, using basis matrices,
 * a single-precision shortcut and a packed-colour version. Expected values are worked out by hand
 * or taken from another kernel that must agree.
 */
#include "core/cubic.h"

#include <gtest/gtest.h>

namespace {

TEST(CubicKernels, CatmullRomPassesThroughTheInnerPoints) {
  const double p[4] = {3.0, -1.0, 4.0, 10.0};
  EXPECT_DOUBLE_EQ(EvalCubicBasis(CatmullRomBasis, 0.0, p), -1.0);
  EXPECT_DOUBLE_EQ(EvalCubicBasis(CatmullRomBasis, 1.0, p), 4.0);
  // Hand-computed at t = 0.5: 0.5 * (-p0 + 9 p1 + 9 p2 - p3) / 8 * 2 = (-3 - 9 + 36 - 10) / 16.
  EXPECT_DOUBLE_EQ(EvalCubicBasis(CatmullRomBasis, 0.5, p), 14.0 / 16.0);
}

TEST(CubicKernels, BSplineAtZeroAveragesItsNeighbours) {
  const double p[4] = {6.0, 12.0, 0.0, 100.0};
  // At t = 0 the fourth point has no weight, so its 100 must not show: (6 + 48 + 0) / 6 = 9.
  EXPECT_DOUBLE_EQ(EvalCubicBasis(BSplineBasis, 0.0, p), (6.0 + 4 * 12.0 + 0.0) / 6.0);
}

TEST(CubicKernels, BetaSplineWithBiasOneTensionZeroIsTheBSpline) {
  // This rewrites the shared BetaSplineBasis, so it must run before the basis is evaluated, and
  // its values stay until the next call.
  SetBetaSplineBasis(1.0, 0.0);
  const double p[4] = {1.0, -2.0, 5.0, 0.5};
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0})
    EXPECT_NEAR(EvalCubicBasis(BetaSplineBasis, t, p), EvalCubicBasis(BSplineBasis, t, p), 1e-12) << t;
  SetBetaSplineBasis(2.0, 3.0);
  // scale = 1 / (2*8 + 4*4 + 4*2 + 3 + 2) = 1/45; row 3 = (16, 4*(4+2)+3, 2, 0).
  EXPECT_DOUBLE_EQ(BetaSplineBasis.scale, 1.0 / 45.0);
  EXPECT_DOUBLE_EQ(BetaSplineBasis.m[3][1], 27.0);
  // The corner entry is -2 times the bias cubed: -2 * 8 = -16.
  EXPECT_DOUBLE_EQ(BetaSplineBasis.m[0][0], -16.0);
}

TEST(CubicKernels, SinglePrecisionCatmullRomMatchesTheBasis) {
  const float p[4] = {0.0f, 1.0f, 3.0f, 2.0f};
  const double pd[4] = {0.0, 1.0, 3.0, 2.0};
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_NEAR(CatmullRom(t, p), EvalCubicBasis(CatmullRomBasis, t, pd), 1e-6);
}

TEST(CubicKernels, ColourInterpolationClampsEachChannel) {
  // Red overshoots above 255 between 250 and 255 after a drop; blue undershoots below 0.
  const uint32_t c[4] = {0x00FF0000u | 0, 0x00000000u | 250, 0x00000000u | 255, 0x00FF0000u | 0};
  // The low byte comes to 9 * (250 + 255) / 16, about 284, and bits 16 to 23 to -510 / 16, about
  // -32. Without clamping, either would spill into other channels when packed.
  const uint32_t mid = InterpolateColorCatmullRom(0.5, c);
  EXPECT_EQ(mid & 0xFF, 255u);
  EXPECT_EQ((mid >> 16) & 0xFF, 0u);
  EXPECT_EQ(mid >> 24, 0u);
  const uint32_t same[4] = {0x11223344u, 0x00102030u, 0x00405060u, 0x00000000u};
  EXPECT_EQ(InterpolateColorCatmullRom(0.0, same), 0x00102030u);
}

}  // namespace
