// Blending: the record's and the brush's per-sample tables, the three fits of BlendSurfaces,
// SurfMap::Combine, the pixel conversions of Apply Image and the command on small pictures.
#include "filters/blend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "filters/apply_image.h"
#include "filters/filter_command_fixture.h"

namespace {

BlendParms Parms(unsigned operation, float strength, uint32_t fit = 0) {
  BlendParms p;
  p.mode = (operation << 4) | fit;
  p.strength = strength;
  return p;
}

SurfMap Filled(int w, int h, float (*f)(int, int)) {
  SurfMap s;
  s.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = f(x, y);
  return s;
}

}  // namespace

TEST(BlendTest, RecordAndBrushTables) {
  struct Case {
    unsigned op;
    float old, source, strength, record, brush;
  };
  // The record moves from the source to the old value, the brush from the old value to the new.
  const Case cases[] = {
      {0, 10, 2, 0.25f, 2 + 0.25f * 8, 10 + 0.25f * -8},
      {1, 10, 2, 0.5f, 11, 11},
      {2, 10, 2, 0.5f, 9, 9},
      {3, 10, 2, 0.5f, 10, 10},
      {4, 10, 0, 0.5f, 10, 10},  // the record divides by 1, the brush keeps the old value
      {4, 10, 4, 0.5f, 5, 5},
      {5, 10, 30, 0.5f, 10, 10},
      {6, 10, 30, 0.5f, 15, 15},
      {7, 2, 6, 0.5f, 8, 8},
      {8, 10, 2, 0.5f, 2, 2},
      {8, 10, 2, 0.00005f, 2, 10},  // the brush needs a strength of 1e-4
      {12, 10, 2, 0.5f, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Parms(c.op, c.strength).Apply(c.old, c.source), c.record) << "operation " << c.op;
    EXPECT_FLOAT_EQ(ApplyBlendOperation(c.old, c.strength, c.source, c.op << 4), c.brush) << "operation " << c.op;
  }
}

TEST(BlendTest, SurfacesBlendByFit) {
  SurfMap d = Filled(5, 4, [](int, int) { return 100.0f; });
  const SurfMap tile = Filled(2, 2, [](int x, int y) { return float(x + 2 * y); });
  const BlendParms replace = Parms(8, 1.0f, BlendParms::kFitTile);
  ASSERT_EQ(BlendSurfaces(&d, &tile, &replace), 0);
  EXPECT_EQ(d.GetRows()[3][4], tile.GetRows()[1][0]);
  const BlendParms same = Parms(8, 1.0f);
  EXPECT_EQ(BlendSurfaces(&d, &tile, &same), -2);
  EXPECT_EQ(BlendSurfaces(&d, nullptr, &same), -1);
  // Stretched: the corners meet the source's corners; a destination of one row reads row 0.
  SurfMap line = Filled(5, 1, [](int, int) { return 0.0f; });
  const SurfMap ramp = Filled(3, 3, [](int x, int y) { return float(x + 10 * y); });
  const BlendParms stretch = Parms(8, 1.0f, BlendParms::kFitStretch);
  ASSERT_EQ(BlendSurfaces(&line, &ramp, &stretch), 0);
  EXPECT_FLOAT_EQ(line.GetRows()[0][4], 2.0f);
  EXPECT_FLOAT_EQ(line.GetRows()[0][2], 1.0f);
}

TEST(BlendTest, CombineThroughTheSelection) {
  SurfMap s = Filled(4, 3, [](int x, int) { return float(x) + 1.0f; });
  const SurfMap b = Filled(4, 3, [](int x, int) { return x == 0 ? 0.0f : 2.0f; });
  s.Combine(s, 4, b);  // divide: by 0 keeps the height
  EXPECT_EQ(s.GetRows()[0][0], 1.0f);
  EXPECT_EQ(s.GetRows()[0][3], 2.0f);
  s.Combine(s, 2, b);
  EXPECT_EQ(s.GetRows()[0][3], 0.0f);
  const SurfMap other = Filled(3, 3, [](int, int) { return 9.0f; });
  s.Combine(s, 0, other);  // sizes differ: nothing
  EXPECT_EQ(s.GetRows()[1][1], 2.0f / 2.0f - 2.0f);
  s.GetSelection()->SelectAll();
  for (int x = 0; x < 4; ++x) s.GetSelection()->GetRows()[0][x] = 0;
  s.Combine(s, 0, b);
  EXPECT_EQ(s.GetRows()[0][3], 0.0f);  // weight 0
  EXPECT_NEAR(s.GetRows()[1][3], 2.0f, 1e-5f);
}

TEST(BlendTest, SanitizeFloatTable) {
  EXPECT_EQ(SanitizeFloat(1e-40f), 0.0f);
  EXPECT_FALSE(std::signbit(SanitizeFloat(-0.0f)));
  EXPECT_EQ(SanitizeFloat(-INFINITY), -3.4028235e38f);
  EXPECT_EQ(SanitizeFloat(NAN), 0.0f);
  EXPECT_EQ(SanitizeFloat(1.5f), 1.5f);
}

TEST(ApplyImageTest, PixelValuesByType) {
  const int white = 0xFFFFFF, red = 0x0000FF;
  EXPECT_NEAR(ImagePixelToValue(white, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(ImagePixelToValue(white, 1), 1.0f, 1e-6f);
  EXPECT_EQ(ImagePixelToValue(white, 2), 0.99999994f);
  EXPECT_EQ(ImagePixelToValue(white, 3), 0.99999994f);
  EXPECT_NEAR(ImagePixelToValue(red, 0), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(ImagePixelToValue(red, 1), 255.0f / 65535.0f);
  EXPECT_FLOAT_EQ(ImagePixelToValue(red, 2), 255.0f / 16777216.0f);
  EXPECT_EQ(ImagePixelToValue(red, 3), 0.99609375f);
  // The alpha byte of a stored pixel does not make a value negative.
  EXPECT_NEAR(ImagePixelToValue(int(0xFF0000FFu), 1), 255.0f / 65535.0f, 1e-9f);
}

class ApplyImageCommandTest : public FilterCommandTest {
 protected:
  void SetUp() override {
    ResetApplyImageValues();
    dir_ = std::filesystem::temp_directory_path() / ("ferrow_apply_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ResetApplyImageValues();
    std::filesystem::remove_all(dir_);
    FilterCommandTest::TearDown();
  }
  // A 2 x 2 grey picture: bottom row 0, 255; top row 51, 102.
  std::string Picture() {
    VideoBuffer b(2, 2);
    b.SetPixel(0, 0, 0);
    b.SetPixel(1, 0, 0xFFFFFF);
    b.SetPixel(0, 1, 0x333333);
    b.SetPixel(1, 1, 0x666666);
    const std::string path = (dir_ / "grey.png").string();
    EXPECT_EQ(b.SaveImage(path), 0);
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(ApplyImageCommandTest, TiledPictureRepeatsAndStretchedOneMeetsTheCorners) {
  const std::string path = Picture();
  Open(4, 4);
  Answer(EmbossImageDlg::kTemplateId, {{"&...", ""}, {"Type:", "Grayscale"}, {"Fit:", "Tile"}, {"Scale:", "10"}});
  host().QueueFile(path);
  Run(cmd::kCmdApplyImage);
  EXPECT_EQ(UndoLabel(), "Apply Image");
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_NEAR(At(x, y), 10.0f * ImagePixelToValue(x % 2 == 0 ? (y % 2 ? 0x333333 : 0) : (y % 2 ? 0x666666 : 0xFFFFFF), 0),
                  1e-5f);
  // Stretch, Replace: the corners take the picture's corners.
  Answer(EmbossImageDlg::kTemplateId, {{"Fit:", "Stretch"}, {"Operation:", "Replace"}, {"Scale:", "255"}});
  Run(cmd::kCmdApplyImage);
  // (The channels are truncated, so a position a hair past a pixel gives one less.)
  EXPECT_NEAR(At(3, 0), 255.0f, 1.5f);
  EXPECT_NEAR(At(0, 3), 51.0f, 1.5f);
  EXPECT_NEAR(At(0, 0), 0.0f, 1e-6f);
}

TEST_F(ApplyImageCommandTest, AMissingPictureIsReportedAndChangesNothing) {
  Open(4, 4, [](int x, int) { return float(x); });
  Answer(EmbossImageDlg::kTemplateId, {});
  Run(cmd::kCmdApplyImage);
  Answer(EmbossImageDlg::kTemplateId, {{"&...", ""}});
  host().QueueFile((dir_ / "missing.png").string());
  Run(cmd::kCmdApplyImage);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Unable to load image\n(no file chosen)",
                                                  "Unable to load image\n" + (dir_ / "missing.png").string()}));
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(At(3, 2), 3.0f);
}
