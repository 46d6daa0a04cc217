// The 3-D preview's logic: the camera's moves and limits, the meshes' decimation and layout, the
// depth and colour exports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/png_image.h"
#include "support/png_file.h"
#include "core/surf_map.h"
#include "core/preview_camera.h"
#include "shell/preview_mesh.h"

namespace {

// Takes west, east, north, south. All four are doubles, so a swapped pair would compile without
// complaint; assigning by name keeps the order in which PreviewEdges declares them out of it.
PreviewEdges Edges(double west, double east, double north, double south) {
  PreviewEdges e;
  e.west = west;
  e.east = east;
  e.north = north;
  e.south = south;
  return e;
}

// The eye-space z of a world point.
float EyeZ(const PreviewCamera::Matrix& m, float x, float y, float z) { return m[2] * x + m[6] * y + m[10] * z + m[14]; }

}  // namespace

TEST(PreviewCameraTest, MovesStayInsideTheLimits) {
  using Op = void (*)(PreviewCamera&);
  // Each operation is a lambda without captures, so that it converts to the plain function pointer
  // Op. One wheel notch is 120 units and changes the distance by a tenth: 10 becomes 9, or 11 the
  // other way. A single large move is cut at a step factor, and a NaN leaves the distance at 10.
  struct Case {
    const char* what;
    bool perspective;
    Op op;
    double expected;  // the distance after the move from the reset distance
  } cases[] = {
      {"a notch away", false, [](PreviewCamera& c) { c.Wheel(120); }, 9.0},
      {"a notch towards", false, [](PreviewCamera& c) { c.Wheel(-120); }, 11.0},
      {"half a notch (high-resolution wheel)", false, [](PreviewCamera& c) { c.Wheel(60); }, 9.5},
      {"ten notches at once", false, [](PreviewCamera& c) { c.Wheel(1200); }, 10 * PreviewCamera::kMinStepFactor},
      {"forty notches back", false, [](PreviewCamera& c) { c.Wheel(-4800); }, 10 * PreviewCamera::kMaxStepFactor},
      {"right drag 5.7 pixels down", false, [](PreviewCamera& c) { c.RightDrag(5.7f); }, 9.5},
      {"right drag of 150 pixels", false, [](PreviewCamera& c) { c.RightDrag(150); }, 10 * PreviewCamera::kMinStepFactor},
      {"many fast drags", false,
       [](PreviewCamera& c) {
         // One drag is cut by the step factor, so it takes many in a row to reach the absolute
         // limit that this case is about.
         for (int i = 0; i < 100; ++i) c.RightDrag(500);
       },
       PreviewCamera::kMinOrtho},
      {"many wheel turns back", false,
       [](PreviewCamera& c) {
         for (int i = 0; i < 100; ++i) c.Wheel(-1200);
       },
       PreviewCamera::kMaxOrtho},
      {"perspective: many fast drags", true,
       [](PreviewCamera& c) {
         // In perspective the limits scale with the surface's extent, which is 2 for the edges set
         // below; hence the factor 2 in the expected value.
         for (int i = 0; i < 100; ++i) c.RightDrag(500);
       },
       PreviewCamera::kMinPerspective * 2},
      {"perspective: far away", true,
       [](PreviewCamera& c) {
         for (int i = 0; i < 100; ++i) c.Wheel(-1200);
       },
       PreviewCamera::kMaxPerspective * 2},
      {"not a number", false, [](PreviewCamera& c) { c.Wheel(std::nan("")); }, 10.0},
  };
  for (const Case& k : cases) {
    PreviewCamera c;
    c.SetEdges(Edges(-1, 1, 1, -1));  // extent 2
    c.SetPerspective(k.perspective);
    c.Reset();
    // Reset places a perspective camera at twice the extent, here 4, while the orthographic one
    // starts at 10. Setting 10 gives all cases the same start, and must come after Reset.
    if (k.perspective) c.distance = 10;
    k.op(c);
    // The tolerance is relative, since the expected distances range from the smallest limit to the
    // largest.
    EXPECT_NEAR(c.distance, k.expected, 1e-4 * k.expected) << k.what;
    EXPECT_GT(c.distance, 0) << k.what;
  }
}

// In perspective the distance is twice the longer side: edges -120 to -100 and -40 to -50 give
// sides 20 and 10, so 40. The orthographic distance is 10 whatever the extent.
TEST(PreviewCameraTest, ResetFramesTheSurfaceWhereverItLies) {
  struct Case {
    PreviewEdges edges;
    bool perspective;
    float distance;
  } cases[] = {
      {Edges(-1, 1, 1, -1), true, 4},            // the default surface: twice its extent
      {Edges(-120, -100, -40, -50), true, 40},   // all edges negative
      {Edges(100, 101, 46, 45.5), true, 2},      // far from 0 degrees
      {Edges(100, 101, 46, 45.5), false, 10},
  };
  for (const Case& k : cases) {
    PreviewCamera c;
    c.SetEdges(k.edges);
    c.SetPerspective(k.perspective);
    // Moves the camera away from its defaults first, so that the zero checks after Reset prove
    // something.
    c.panX = 3;
    c.tilt = 40;
    c.spin = 20;
    c.Reset();
    EXPECT_FLOAT_EQ(c.distance, k.distance);
    EXPECT_EQ(c.panX, 0);
    EXPECT_EQ(c.tilt, 0);
    EXPECT_EQ(c.spin, 0);
    // The centre of the surface lies straight ahead of the camera, in front of it.
    const PreviewCamera::Matrix m = c.ModelView();
    const float cx = float(k.edges.CentreX()), cy = float(k.edges.CentreY());
    // The matrix is stored column by column, with the translation in elements 12 to 14. Eye x and
    // y of the centre must be 0, and eye z negative, because the camera looks along -z.
    EXPECT_NEAR(m[0] * cx + m[4] * cy + m[12], 0, 1e-3);
    EXPECT_NEAR(m[1] * cx + m[5] * cy + m[13], 0, 1e-3);
    EXPECT_NEAR(EyeZ(m, cx, cy, 0), -k.distance, 1e-3);
  }
}

TEST(PreviewCameraTest, RotationWrapsAndArrowsStepATenthOfTheWindow) {
  PreviewCamera c;
  // Half a degree per pixel, wrapped into 0 to 360: -15 becomes 345, and 500 becomes 140.
  c.Rotate(-30, 1000);  // spin -15, tilt 500
  EXPECT_FLOAT_EQ(c.spin, 345);
  EXPECT_FLOAT_EQ(c.tilt, 140);
  // At this size neighbouring floats lie tens of degrees apart, so only the range is checked and
  // no exact angle.
  c.Rotate(-1e9f, 0);
  EXPECT_GE(c.spin, 0);
  EXPECT_LT(c.spin, 360);

  PreviewCamera a, b;
  // A tenth of the width, 64 pixels, turns by 32 degrees at half a degree each. Left goes below 0
  // and wraps to 328.
  a.ArrowKey(PreviewCamera::Arrow::Left, false, 640, 480);   // step 64
  b.ArrowKey(PreviewCamera::Arrow::Right, false, 640, 480);
  EXPECT_FLOAT_EQ(a.spin, 360 - 32);
  EXPECT_FLOAT_EQ(b.spin, 32);
  a.ArrowKey(PreviewCamera::Arrow::Up, true, 640, 480);  // Ctrl pans instead
  EXPECT_FLOAT_EQ(a.spin, 360 - 32);
  EXPECT_LT(a.panY, 0);
  EXPECT_EQ(a.panX, 0);
}

TEST(PreviewCameraTest, OrthographicDepthRangeKeepsTheSurfaceWhenZoomedOut) {
  PreviewCamera c;
  c.SetEdges(Edges(0, 0.25, 0.25, 0));  // a small tile: 16 x extent is below the distance
  c.Reset();
  // Depth has to stay strictly between -1 and 1 or the surface is clipped. A far plane fixed at 16
  // x 0.25 = 4 would already lose it at the reset distance of 10.
  for (float d : {10.0f, 1000.0f}) {
    c.distance = d;
    const PreviewCamera::Matrix p = c.Projection(400, 300), m = c.ModelView();
    const float z = EyeZ(m, 0.125f, 0.125f, 0);
    const float ndc = p[10] * z + p[14];  // orthographic: w is 1
    EXPECT_GT(ndc, -1) << d;
    EXPECT_LT(ndc, 1) << d;
  }
}

TEST(PreviewMeshTest, DecimationKeepsTheMeshWithinItsBudget) {
  struct Case {
    int width, height;
    int64_t budget;
    int step;
  } cases[] = {
      {200, 100, 1 << 21, 1},
      {4096, 4096, 1 << 21, 3},
      {149999, 149999, 1 << 21, 104},
      {149999, 2, 1000, 301},
      {5, 5, 25, 1},
      {5, 5, 24, 2},
  };
  // The expected step is the smallest that meets the budget. For 149999 x 2 and 1000 vertices,
  // step 300 gives 501 x 2 = 1002, and step 301 gives 500 x 2 = 1000.
  for (const Case& k : cases) {
    const int s = PreviewStep(k.width, k.height, k.budget);
    EXPECT_EQ(s, k.step) << k.width << " x " << k.height;
    // Rounding up and adding 1 counts the last sample even when the step does not land on it. Each
    // cell takes two triangles, six indices.
    const int64_t cols = (k.width - 1 + s - 1) / s + 1, rows = (k.height - 1 + s - 1) / s + 1;
    EXPECT_LE(cols * rows, k.budget);
    EXPECT_LT((cols - 1) * (rows - 1) * 6, int64_t(1) << 32) << "indices fit 32 bits";
  }
}

TEST(PreviewMeshTest, DetailedMeshKeepsTheEdgesAndTheLastSample) {
  SurfMap s;
  s.SetSize(7, 5);
  s.SetEdges(10, 17, 25, 20);  // one degree per sample
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) s.GetRows()[y][x] = float(10 * y + x);
  s.GetTexture()->SetPixel(6, 4, 0x336699);

  PreviewMesh full;
  ASSERT_TRUE(BuildDetailedMesh(s, 2.0f, 1000, full, nullptr));
  EXPECT_EQ(full.columns, 7);
  EXPECT_EQ(full.rows, 5);
  EXPECT_EQ(full.indices.size(), size_t(6 * 4 * 6));
  // Rows run from south to north, so the last vertex is the north-east sample. It lies at 10 + 6 =
  // 16 and 20 + 4 = 24, one sample short of the edges 17 and 25. The pixel 0x336699 holds red in
  // its lowest byte, hence red 0x99.
  const PreviewVertex& ne = full.vertices.back();
  EXPECT_FLOAT_EQ(ne.x, 16);
  EXPECT_FLOAT_EQ(ne.y, 24);
  EXPECT_FLOAT_EQ(ne.z, 2 * 46);
  EXPECT_EQ(ne.red, 0x99);
  EXPECT_EQ(ne.green, 0x66);
  EXPECT_EQ(ne.blue, 0x33);

  PreviewMesh coarse;
  ASSERT_TRUE(BuildDetailedMesh(s, 1.0f, 12, coarse, nullptr));  // step 2: columns 0 2 4 6, rows 0 2 4
  EXPECT_EQ(coarse.step, 2);
  EXPECT_EQ(coarse.columns, 4);
  EXPECT_EQ(coarse.rows, 3);
  EXPECT_FLOAT_EQ(coarse.vertices.back().z, 46) << "the north-east sample is always a vertex";
  for (uint32_t i : coarse.indices) EXPECT_LT(i, coarse.vertices.size());

  // A surface one sample wide has no cells. That counts as success with an empty mesh, and reusing
  // full shows that the earlier contents are discarded.
  SurfMap tiny;
  tiny.SetSize(1, 5);
  EXPECT_TRUE(BuildDetailedMesh(tiny, 1.0f, 1000, full, nullptr));
  EXPECT_TRUE(full.Empty());
}

TEST(PreviewMeshTest, CoarseMeshSpansTheWholeSurface) {
  SurfMap s;
  s.SetSize(200, 100);
  // The height equals the column number, so a vertex's z tells directly which column was sampled.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) s.GetRows()[y][x] = float(x);
  PreviewMesh m;
  ASSERT_TRUE(BuildCoarseMesh(s, 1.0f, 128, 128, m));
  EXPECT_EQ(m.indices.size(), size_t(127 * 127 * 6));
  // Column 127 samples x = 200 / 128 x 127, not 127: the coarse grid covers every column.
  EXPECT_NEAR(m.vertices[127].z, 200.0 / 128 * 127, 0.01);
}

TEST(PreviewExportTest, DepthOfATiltedPlane) {
  // 4 x 2 pixels, bottom row first: depth rises left to right; the last pixel of the top row is
  // the cleared background.
  const float depth[8] = {0.2f, 0.4f, 0.6f, 0.8f, 0.2f, 0.4f, 0.6f, 1.0f};
  // Each pixel gives two values, grey and then alpha, so even indices are grey. Depth 0.4 becomes
  // 0.2 x 65536 / 0.8 = 16384. The background depth 1.0 reaches 65536, is held at 65535, and has
  // alpha 0.
  const std::vector<uint16_t> plain = PreviewDepthPicture(depth, 4, 2, false);
  ASSERT_EQ(plain.size(), 16u);
  // Picture row 0 is the top (buffer row 1): grey = (d - 0.2) x 65536 / 0.8.
  const uint16_t top[8] = {0, 65535, 16384, 65535, 32768, 65535, 65535, 0};
  const uint16_t bottom[8] = {0, 65535, 16384, 65535, 32768, 65535, 49152, 65535};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(plain[i], top[i], 1) << i;
    EXPECT_NEAR(plain[8 + i], bottom[i], 1) << i;
  }
  // As 1/Z the near parts are brightest and the background is dark and transparent.
  const std::vector<uint16_t> inverse = PreviewDepthPicture(depth, 4, 2, true);
  EXPECT_EQ(inverse[0], 65535);  // 1 / 0.2 = 5, the largest
  EXPECT_GT(inverse[2], inverse[4]);
  EXPECT_EQ(inverse[6], 0);
  EXPECT_EQ(inverse[7], 0);
  EXPECT_EQ(inverse[8 + 7], 65535) << "the farthest surface pixel is no background";

  // The PNG reads back with the values, most significant byte first.
  const std::string path = (std::filesystem::temp_directory_path() / "ferrow_preview_depth.png").string();
  ASSERT_EQ(SavePreviewDepthPng(path, depth, 4, 2, false), 0);
  PngPixels px;
  ASSERT_TRUE(test::ReadAndRemovePng(path, px));
  EXPECT_EQ(px.layout.depth, 16);
  EXPECT_EQ(px.layout.channels, 2);
  // 8 pixels x 2 channels x 2 bytes. The second pixel starts at byte 4, so bytes 4 and 5 are its
  // grey value.
  ASSERT_EQ(px.pixels.size(), 32u);
  EXPECT_EQ(px.pixels[4] * 256 + px.pixels[5], 16384);
}

TEST(PreviewExportTest, ColourPictureIsTransparentOnTheBackground) {
  const std::string path = (std::filesystem::temp_directory_path() / "ferrow_preview_colour.png").string();
  // 2 x 2 pixels: a surface pixel and a background pixel in each row.
  const uint8_t bgra2[16] = {10, 20, 30, 0, 40, 50, 60, 0, 10, 20, 30, 0, 40, 50, 60, 0};
  const float depth2[4] = {0.5f, 1.0f, 0.5f, 1.0f};
  // The input is blue, green, red, alpha and the file red first, so 10, 20, 30 reads back as 30,
  // 20, 10. Alpha comes from the depth, not the input: every input alpha is 0, yet the pixel at
  // depth 0.5 turns out opaque. Both rows are alike, so row order plays no part here.
  ASSERT_EQ(SavePreviewColourPng(path, bgra2, depth2, 2, 2), 0);
  PngPixels px;
  ASSERT_TRUE(test::ReadAndRemovePng(path, px));
  ASSERT_EQ(px.pixels.size(), 16u);
  EXPECT_EQ(px.pixels[0], 30);
  EXPECT_EQ(px.pixels[2], 10);
  EXPECT_EQ(px.pixels[3], 255);
  EXPECT_EQ(px.pixels[7], 0);
  EXPECT_EQ(SavePreviewColourPng("/nonexistent-folder/x.png", bgra2, depth2, 2, 2), -1);
}
