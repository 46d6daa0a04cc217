// The tesselation 3-D preview's model: the view it starts from on any map, the mouse, wheel and
// keys, and the frame it builds (colours, light, one triangle per triangle of the tesselation).
#include "tools/tesselation_preview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/surf_map.h"
#include "shading/light_parms.h"
#include "support/document_fixture.h"
#include "tools/tesselate_window.h"

namespace {

using Tesselation::TessPoint;
using Tesselation::ToolTesselateOpenGLPreviewDlg;

TessPoint Point(double x, double y, double z) {
  TessPoint p;
  p.x = x, p.y = y, p.z = z;
  return p;
}

class TesselationPreviewTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(32, 32);
    window_.Attach(doc_.get());
  }
  void SetEdges(double left, double right, double top, double bottom) {
    doc_->GetSurface()->SetEdges(left, right, top, bottom);
  }

  Tesselation::ToolTesselateDlg window_;
};

TEST_F(TesselationPreviewTest, TheViewStartsInFrontOfTheSurfaceOnEveryMap) {
  struct Case {
    double left, right, top, bottom;
  } cases[] = {
      {-1, 1, 1, -1},          // the first surface: 4 x the largest edge, as ever
      {-12, -10, -30, -34},    // every edge below 0
      {0, 0.5, 0, -0.25},      // edges at 0
      {100, 101, 45, 44},      // far from the origin
  };
  for (const Case& c : cases) {
    SetEdges(c.left, c.right, c.top, c.bottom);
    ToolTesselateOpenGLPreviewDlg preview(window_);
    preview.Reset();
    const PreviewCamera& camera = preview.Camera();
    const double extent = std::max(c.right - c.left, c.top - c.bottom);
    EXPECT_NEAR(camera.distance, 2 * extent, 1e-5 * extent) << c.left;
    EXPECT_EQ(camera.tilt, 0);
    EXPECT_EQ(camera.panX, 0);
    // A notch of the wheel each way is a tenth closer or farther, never through the centre.
    const float d = camera.distance;
    preview.Wheel(120);
    EXPECT_NEAR(camera.distance, 0.9 * d, 1e-5 * d);
    preview.Wheel(-120);
    EXPECT_NEAR(camera.distance, 0.99 * d, 1e-5 * d);
  }
}

TEST_F(TesselationPreviewTest, FastWheelsAndLongDragsNeverTurnTheZoomAround) {
  ToolTesselateOpenGLPreviewDlg preview(window_);
  preview.Reset();
  for (double delta : {1200.0, 2400.0, 120000.0}) {
    const float before = preview.Camera().distance;
    preview.Wheel(delta);
    EXPECT_GT(preview.Camera().distance, 0);
    EXPECT_LT(preview.Camera().distance, before);
  }
  // Right drag: dy is the previous position less the new one, a hundredth of the distance a pixel.
  preview.Reset();
  const float d = preview.Camera().distance;
  preview.MouseDown(100, 100);
  preview.MouseMove(100, 90, ToolTesselateOpenGLPreviewDlg::kRight, 400, 300);
  EXPECT_NEAR(preview.Camera().distance, 0.9 * d, 1e-5 * d);
  preview.MouseMove(100, -500, ToolTesselateOpenGLPreviewDlg::kRight, 400, 300);
  EXPECT_GT(preview.Camera().distance, 0);
}

TEST_F(TesselationPreviewTest, TurningStaysWithinAFullCircleAndPanningFollowsTheDistance) {
  ToolTesselateOpenGLPreviewDlg preview(window_);
  preview.Reset();
  preview.MouseDown(0, 0);
  // Left: turn half a degree a pixel, dx and dy being the previous position less the new one.
  preview.MouseMove(-100, 40, ToolTesselateOpenGLPreviewDlg::kLeft, 400, 300);
  EXPECT_FLOAT_EQ(preview.Camera().spin, 50);
  EXPECT_FLOAT_EQ(preview.Camera().tilt, 340);
  for (int i = 0; i < 9; ++i) preview.MouseMove(-100 + (i + 1) * 311, 40 - (i + 1) * 173, ToolTesselateOpenGLPreviewDlg::kLeft, 400, 300);
  EXPECT_GE(preview.Camera().spin, 0);
  EXPECT_LT(preview.Camera().spin, 360);
  EXPECT_GE(preview.Camera().tilt, 0);
  EXPECT_LT(preview.Camera().tilt, 360);
  // Middle, or left and right together: pan by the pixels times the distance over the size.
  preview.Reset();
  const float d = preview.Camera().distance;
  preview.MouseDown(200, 150);
  preview.MouseMove(180, 160, ToolTesselateOpenGLPreviewDlg::kMiddle, 400, 300);
  EXPECT_FLOAT_EQ(preview.Camera().panX, 20 * d / 400);
  EXPECT_FLOAT_EQ(preview.Camera().panY, 10 * d / 300);
  preview.MouseMove(190, 160, ToolTesselateOpenGLPreviewDlg::kLeft | ToolTesselateOpenGLPreviewDlg::kRight, 400, 300);
  EXPECT_FLOAT_EQ(preview.Camera().panX, 10 * d / 400);
  // Arrows turn, with Ctrl they pan, by a tenth of the larger side; other keys are not taken.
  EXPECT_TRUE(preview.Key(37, false, 400, 300));
  EXPECT_FLOAT_EQ(preview.Camera().spin, 340);
  EXPECT_TRUE(preview.Key(38, true, 400, 300));
  EXPECT_FLOAT_EQ(preview.Camera().panY, 10 * d / 300 - 40 * d / 300);
  EXPECT_FALSE(preview.Key(65, false, 400, 300));
}

TEST_F(TesselationPreviewTest, TheFrameColoursTheTrianglesByHeightFromTheLighting) {
  ToolTesselateOpenGLPreviewDlg preview(window_);
  preview.Render();
  EXPECT_TRUE(preview.GetFrame().vertices.empty()) << "no triangles: only the background";
  window_.Tesselation().AppendPoints({Point(-0.5, -0.5, 10), Point(0.5, -0.5, 20), Point(0, 0.5, 30)});
  LightParms& lighting = *doc_->GetLightParms();
  lighting.AbsMin = -7;
  lighting.AbsMax = 99;
  preview.Render();
  const auto& frame = preview.GetFrame();
  ASSERT_EQ(frame.vertices.size(), 3u);
  // A flat surface: the colours span the points' own heights.
  EXPECT_EQ(frame.low, 10);
  EXPECT_EQ(frame.high, 30);
  EXPECT_EQ(lighting.AbsMin, -7) << "the lighting's range is put back";
  EXPECT_EQ(lighting.AbsMax, 99);
  for (int i : {0, 127}) {
    lighting.AbsMin = 10;
    lighting.AbsMax = 30;
    const uint32_t c = lighting.ColorAtHeight(i == 0 ? 10 : 30);
    EXPECT_EQ(frame.colours[size_t(i) * 4], c & 0xFF) << i;
    EXPECT_EQ(frame.colours[size_t(i) * 4 + 2], c >> 16 & 0xFF) << i;
    EXPECT_EQ(frame.colours[size_t(i) * 4 + 3], 0);
  }
  float s[3];
  for (int k = 0; k < 3; ++k) {
    const auto& v = frame.vertices[size_t(k)];
    s[k] = v.s;
    EXPECT_GT(v.nz, 0) << "the normal points up";
    EXPECT_EQ(v.y == -0.5f || v.y == 0.5f, true) << "latitudes as they are (north up)";
  }
  std::sort(s, s + 3);
  EXPECT_FLOAT_EQ(s[0], 0);
  EXPECT_FLOAT_EQ(s[1], 0.5f);
  EXPECT_FLOAT_EQ(s[2], 1);
  // The surface's own range when it has one, unless Local Color.
  doc_->GetSurface()->SetMinMax(0, 40);
  preview.Render();
  EXPECT_EQ(preview.GetFrame().high, 40);
  preview.localColour = true;
  preview.Render();
  EXPECT_EQ(preview.GetFrame().high, 30);
  // The sun of the lighting: azimuth clockwise from north.
  lighting.az = 90;
  lighting.el = 0;
  preview.lighted = true;
  preview.Render();
  EXPECT_NEAR(preview.GetFrame().light[0], 1, 1e-6);
  EXPECT_NEAR(preview.GetFrame().light[1], 0, 1e-6);
  EXPECT_TRUE(preview.GetFrame().lighted);
}

}  // namespace
