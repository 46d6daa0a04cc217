// Rendering a tesselation into the heights: plane heights under a triangle and nothing outside
// it, the forced range, the combine operations, the centred noise drawn in the serial order, the
// fractal field read at the sample's own row, slivers held within their corners, the triangles
// left out (no plane, bad indices, flat ones when asked), thread independence, and the command's
// preview, Cancel, OK and undo.
#include <gtest/gtest.h>

#include <cmath>

#include "core/combine.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "filters/remap_curves.h"
#include "platform/crt_random.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "terrain/generation_fixture.h"
#include "terrain/procedural.h"
#include "terrain/tesselation_render.h"
#include "tools/tesselate_window.h"

namespace {

using Tesselation::RenderTesselationToSurface;
using Tesselation::TessPoint;
using Tesselation::TessRenderValues;
using Tesselation::TessTriangle;

constexpr float kUntouched = -7.0f;

// A w x h surface whose edges put sample (x, y) at longitude x and latitude y, every height -7.
SurfMap Grid(int w, int h) {
  SurfMap s;
  s.SetSize(w, h);
  s.SetEdges(0, w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = kUntouched;
  s.UpdateMinMax(false);
  return s;
}

TessPoint P(double x, double y, double z) {
  TessPoint p;
  p.x = x, p.y = y, p.z = z;
  return p;
}

// One triangle over 40 x 40 samples, its height rising from 0 on the south edge to 100 at the
// north corner.
struct OneTriangle {
  std::vector<TessPoint> points{P(4, 4, 0), P(36, 4, 0), P(4, 36, 100)};
  std::vector<TessTriangle> triangles{{0, 1, 2}};
  static bool Inside(int x, int y) { return x > 4 && y > 4 && x + y < 40; }
  static bool Outside(int x, int y) { return x < 4 || y < 4 || x + y > 40; }
  static double Plane(int y) { return 100.0 * (y - 4) / 32.0; }
};

TEST(TesselationRender, CoveredSamplesTakeThePlaneAndTheRestKeepTheirHeights) {
  SurfMap s = Grid(40, 40);
  OneTriangle t;
  ASSERT_EQ(RenderTesselationToSurface(s, t.points, t.triangles, false, {}), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      if (OneTriangle::Inside(x, y)) {
        ASSERT_NEAR(s.GetRows()[y][x], OneTriangle::Plane(y), 1e-3) << x << "," << y;
      }
      if (OneTriangle::Outside(x, y)) {
        ASSERT_EQ(s.GetRows()[y][x], kUntouched) << x << "," << y;
      }
    }

  // Forced 0..10: the lowest covered sample becomes 0 and the highest 10, whatever the corners.
  TessRenderValues forced;
  forced.forceRange = true;
  for (TessPoint& p : t.points) p.z = p.z * 3 + 50;
  SurfMap f = Grid(40, 40);
  ASSERT_EQ(RenderTesselationToSurface(f, t.points, t.triangles, false, forced), 0);
  float lo = 1e9f, hi = -1e9f;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (f.GetRows()[y][x] != kUntouched) lo = std::min(lo, f.GetRows()[y][x]), hi = std::max(hi, f.GetRows()[y][x]);
  EXPECT_NEAR(lo, 0.0f, 1e-4);
  EXPECT_NEAR(hi, 10.0f, 2e-3);  // the curve reads its top at 0.99999

  // The profile shapes the normalised height: an inverted curve turns the slope over.
  TessRenderValues inverted;
  inverted.profile.values = {1.0f, 0.0f};
  SurfMap i = Grid(40, 40);
  ASSERT_EQ(RenderTesselationToSurface(i, t.points, t.triangles, false, inverted), 0);
  EXPECT_GT(i.GetRows()[6][10], i.GetRows()[30][6]);
}

// A level tesselation forced onto v..v gives every covered sample the new height v.
TEST(TesselationRender, TheOperationsCombineWithTheOldHeight) {
  struct Case {
    CombineOp op;
    float newHeight, expected;  // onto the old -7
  };
  const Case cases[] = {{CombineOp::Replace, 3, 3},  {CombineOp::Add, 3, -4},   {CombineOp::Subtract, 3, -10},
                        {CombineOp::Multiply, 2, -14}, {CombineOp::Divide, 2, -3.5f}, {CombineOp::Divide, 0, -7},
                        {CombineOp::Min, -9, -9},   {CombineOp::Max, -9, -7}};
  OneTriangle t;
  for (const Case& c : cases) {
    TessRenderValues v;
    v.forceRange = true;
    v.minHeight = v.maxHeight = c.newHeight;
    v.combine = int(c.op);
    SurfMap s = Grid(40, 40);
    ASSERT_EQ(RenderTesselationToSurface(s, t.points, t.triangles, false, v), 0);
    EXPECT_FLOAT_EQ(s.GetRows()[10][10], c.expected) << int(c.op) << " " << c.newHeight;
    EXPECT_EQ(s.GetRows()[38][38], kUntouched);
  }
}

// The noise: one draw of the generator seeded with 3 per sample of the surface, rows from the
// south and each row from its east end, covered or not; centred, scaled by the normalised height.
TEST(TesselationRender, NoiseIsCentredAndDrawnInTheSerialOrder) {
  OneTriangle t;
  SurfMap quiet = Grid(40, 40), noisy = Grid(40, 40), again = Grid(40, 40);
  TessRenderValues v;
  ASSERT_EQ(RenderTesselationToSurface(quiet, t.points, t.triangles, false, v), 0);
  v.noisePercent = 20;
  ASSERT_EQ(RenderTesselationToSurface(noisy, t.points, t.triangles, false, v), 0);
  ASSERT_EQ(RenderTesselationToSurface(again, t.points, t.triangles, false, v), 0);
  EXPECT_TRUE(SameHeights(noisy, again));

  platform::CrtRandom rng(3);
  float gmax = -1e9f;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (quiet.GetRows()[y][x] != kUntouched) gmax = std::max(gmax, quiet.GetRows()[y][x]);
  const double d = gmax * 20 * 0.01 / 32767.0;
  double sum = 0, biggest = 0;
  int n = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 39; x >= 0; --x) {
      const int r = rng.Next();
      const float q = quiet.GetRows()[y][x];
      if (q == kUntouched) {
        ASSERT_EQ(noisy.GetRows()[y][x], kUntouched);
        continue;
      }
      const double g = q / gmax;
      const double expected = q + (r - 16383.5) * g * d;
      ASSERT_NEAR(noisy.GetRows()[y][x], expected, 2e-3) << x << "," << y;
      sum += noisy.GetRows()[y][x] - q;
      biggest = std::max(biggest, std::fabs(double(noisy.GetRows()[y][x]) - q));
      ++n;
    }
  EXPECT_GT(biggest, 0.5 * gmax * 0.1);  // the noise spans 20 % of the span, half of it each way
  EXPECT_LT(biggest, 1.0001 * gmax * 0.1);
  EXPECT_LT(std::fabs(sum / n), 0.1 * gmax * 0.1 * 0.25);  // its mean is near 0
}

// The fractal field scales each sample by its own value there, not by the one of the mirrored row.
TEST(TesselationRender, TheFractalFieldIsReadAtTheSamplesOwnRow) {
  SurfMap s = Grid(48, 32);
  const std::vector<TessPoint> level{P(-1, -1, 5), P(60, -1, 5), P(-1, 40, 5), P(60, 40, 5)};
  const std::vector<TessTriangle> both{{0, 1, 2}, {1, 3, 2}};
  TessRenderValues v;
  v.useFractal = true;
  v.fractal.spherical = 0;
  ASSERT_EQ(RenderTesselationToSurface(s, level, both, false, v), 0);
  SurfMap field;
  float nmin, nrange;
  ASSERT_EQ(GenerateModulationField(v.fractal, Grid(48, 32), field, nmin, nrange), 0);
  // A level tesselation's range becomes 0..1, its planes (at 5) above it: every sample takes the
  // top of the profile times the field's place between its extremes there.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x)
      ASSERT_NEAR(s.GetRows()[y][x], 0.99999f * (field.GetRows()[y][x] - nmin) / nrange, 1e-5) << x << "," << y;
}

// Triangles without a plane (corners on a line, which would divide by zero), with an index outside
// the points, and flat ones when skipFlat holds are left out: their samples keep their heights.
TEST(TesselationRender, TrianglesLeftOut) {
  const std::vector<TessPoint> points{P(2, 2, 0), P(30, 2, 0), P(2, 30, 0), P(16, 16, 0), P(30, 30, 9),
                                      P(2.75, 2.25, 5), P(16.5, 16, 0), P(30.25, 29.75, 5)};
  struct Case {
    const char* what;
    std::vector<TessTriangle> triangles;
    bool skipFlat;
    bool changes;
  };
  const Case cases[] = {
      {"collinear corners", {{0, 3, 4}}, false, false},
      {"collinear in x and y, not in pixels", {{5, 6, 7}}, false, false},
      {"index outside", {{0, 1, 8}, {-1, 1, 2}}, false, false},
      {"flat, skipped", {{0, 1, 2}}, true, false},
      {"flat, drawn", {{0, 1, 2}}, false, true},
      {"not flat, skipped flag", {{1, 4, 2}}, true, true},
  };
  for (const Case& c : cases) {
    SurfMap s = Grid(32, 32);
    ASSERT_EQ(RenderTesselationToSurface(s, points, c.triangles, c.skipFlat, {}), 0) << c.what;
    bool changed = false;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        ASSERT_TRUE(std::isfinite(s.GetRows()[y][x])) << c.what;
        changed |= s.GetRows()[y][x] != kUntouched;
      }
    EXPECT_EQ(changed, c.changes) << c.what;
  }
  // Too few points, or a surface one sample high: nothing.
  SurfMap s = Grid(32, 32), line = Grid(32, 1);
  EXPECT_EQ(RenderTesselationToSurface(s, {P(0, 0, 1), P(9, 0, 1)}, {{0, 1, 1}}, false, {}), 0);
  EXPECT_EQ(RenderTesselationToSurface(line, points, {{1, 4, 2}}, false, {}), 0);
  EXPECT_TRUE(SameHeights(s, Grid(32, 32)));
  EXPECT_TRUE(SameHeights(line, Grid(32, 1)));
}

// A sliver a tenth of a sample wide: its truncated corners draw a whole row below it, where its
// plane would lie at -900; each sample keeps within the corners' heights instead.
TEST(TesselationRender, ASliverStaysWithinItsCornerHeights) {
  SurfMap s = Grid(32, 12);
  const std::vector<TessPoint> sliver{P(2.9, 5.9, 0), P(30.9, 5.9, 0), P(16.9, 6.0, 100), P(2, 11, 50)};
  ASSERT_EQ(RenderTesselationToSurface(s, sliver, {{0, 1, 2}, {0, 2, 3}}, false, {}), 0);
  ASSERT_NE(s.GetRows()[5][10], kUntouched);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 32; ++x)
      if (s.GetRows()[y][x] != kUntouched) {
        ASSERT_GE(s.GetRows()[y][x], 0.0f) << x << "," << y;
        ASSERT_LE(s.GetRows()[y][x], 100.0f) << x << "," << y;
      }
}

TEST(TesselationRender, TheSameAtAnyThreadCount) {
  std::vector<TessPoint> points;
  for (int i = 0; i < 300; ++i) points.push_back(P(std::fmod(i * 37.31, 130.0) - 5, std::fmod(i * 19.77, 100.0) - 5, i % 17));
  std::vector<TessTriangle> triangles;
  ASSERT_EQ(Tesselation::TriangulateDelaunay(points, triangles), Tesselation::kTriangulateOk);
  SurfMap start = Grid(120, 90);
  SelectStripes(start);
  TessRenderValues v;
  v.noisePercent = 7;
  v.combine = int(CombineOp::Add);
  ExpectSameAtOneAndEight(start, [&](SurfMap& m) {
    ASSERT_EQ(RenderTesselationToSurface(m, points, triangles, false, v), 0);
  });
}

class TesselationRenderCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(40, 40);
    doc_->GetSurface()->SetEdges(0, 40, 40, 0);
    doc_->SetModifiedFlag(false);
  }
  void TearDown() override {
    Tesselation::KeptTessRenderValues() = TessRenderValues();
    DocumentViewTest::TearDown();
  }
  int Generate() { return Tesselation::GenerateSurfaceFromTesselation(doc_->GetContext(), t_.points, t_.triangles, false); }
  OneTriangle t_;
};

// Preview, then Cancel leaves the surface as it was; Preview, then OK gives what OK alone gives,
// in one undo step "Render Tesselation" back to the heights before. The profile comes from the
// curve editor, the range edits follow their check box, and the values stay for the next run.
TEST_F(TesselationRenderCommandTest, PreviewCancelOkAndUndo) {
  using Dlg = Tesselation::ToolTesselateGenerateDlg;
  const SurfMap before(*doc_->GetSurface());
  host().QueueDialog(platform::DialogAnswer(Dlg::kTemplateId, {}, false).Set("Noise:", "10").Preview());
  EXPECT_EQ(Generate(), -1);
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_FALSE(host().Dialogs().back().finalState.Enabled(Dlg::kMinimum));

  host().QueueDialog(platform::DialogAnswer(Dlg::kTemplateId).Set("Noise:", "10").Set("Edit Profile...", ""));
  host().QueueDialog(platform::DialogAnswer(ProcessCurvesDlg::kTemplateId).Set(std::to_string(ProcessCurvesDlg::kGraph), "1 0"));
  ASSERT_EQ(Generate(), 0);
  const SurfMap once(*doc_->GetSurface());
  EXPECT_FALSE(SameHeights(once, before));
  EXPECT_EQ(Tesselation::KeptTessRenderValues().profile.values, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Render Tesselation");
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));

  host().QueueDialog(platform::DialogAnswer(Dlg::kTemplateId)
                         .Set("&Force Minimum and Maximum", "1")
                         .Set("Maximum Height:", "500")
                         .Preview()
                         .Set("&Force Minimum and Maximum", "0")
                         .Preview());
  ASSERT_EQ(Generate(), 0);
  EXPECT_TRUE(host().Dialogs().back().finalState.Enabled(Dlg::kMaximum) == false);
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), once));
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(*doc_->GetSurface(), before));
}

// The program registers the renderer with the tesselation window when it registers its commands.
TEST_F(TesselationRenderCommandTest, TheWindowRendersThroughIt) {
  DocCommandTable::Instance();
  EXPECT_TRUE(Tesselation::HasTesselationRenderer());
}

}  // namespace
