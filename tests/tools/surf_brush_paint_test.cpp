// The brush's dabs (its sources, the combine through the mask, the turned stamp) and its picture
// shapes, from the PNG fixtures of tests/data/images (see the README there) and pictures saved by
// the program's own writers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/png_image.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "tools/surf_brush.h"

namespace {

std::string Image(const std::string& name) { return std::string(FERROW_TEST_DATA) + "/images/" + name; }

SurfBrush PictureBrush(const std::string& path, int width, int height, bool invert = false) {
  SurfBrush b;
  b.Type = BrushParms::kImageForm;
  b.FileName = path;
  b.width = width;
  b.height = height;
  b.InvertImage = invert;
  return b;
}

SurfBrush Square(int side, int source, int operation, float value) {
  SurfBrush b;
  b.width = b.height = side;
  b.Type = (operation << 4) | source;
  b.Value = value;
  b.Rebuild();
  return b;
}

class TempFolder {
 public:
  TempFolder() : dir_(std::filesystem::temp_directory_path() / ("ferrow_brush_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~TempFolder() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// The 4 x 3 grey fixtures hold 0, 20, ... 220 from the top row down: the brush's south row takes
// the picture's bottom row, at every depth; 1-bit pictures give full strength to white.
TEST(SurfBrushPicture, PngSamplesAtEveryDepthTheTopRowNorth) {
  struct Case {
    const char* file;
    float south0, north3;  // cells (0, 0) and (3, 2)
  };
  const Case cases[] = {
      {"grey8.png", 160 / 255.0f, 60 / 255.0f},
      {"grey16.png", 160 / 255.0f, 60 / 255.0f},
      {"grey1.png", 0.0f, 1.0f},  // 0, 85, 170, 255 at the 50% threshold
  };
  for (const Case& c : cases) {
    SurfBrush b = PictureBrush(Image(c.file), 4, 3);
    // The brush forces odd sizes: 4 x 3 becomes 5 x 3, cell 4 takes the last column too.
    ASSERT_EQ(b.Rebuild(), 0) << c.file;
    EXPECT_NEAR(b.Mask(0, 0), c.south0, 1e-6) << c.file;
    EXPECT_NEAR(b.Mask(4, 2), c.north3, 1e-6) << c.file;
    EXPECT_EQ(b.ImageName(), Image(c.file));
  }
  // Luminance times alpha for RGBA: pixel (x, y) of the source is R = 40x + 10, G = 60y + 20,
  // B = 200 - 30x, A = 255 - 40y - 10x.
  SurfBrush rgba = PictureBrush(Image("rgba8.png"), 5, 3);
  ASSERT_EQ(rgba.Rebuild(), 0);
  auto expected = [](int x, int y) {
    const float r = (40 * x + 10) / 255.0f, g = (60 * y + 20) / 255.0f, b = (200 - 30 * x) / 255.0f;
    return (0.3f * r + 0.59f * g + 0.11f * b) * ((255 - 40 * y - 10 * x) / 255.0f);
  };
  EXPECT_NEAR(rgba.Mask(0, 0), expected(0, 2), 1e-5);
  EXPECT_NEAR(rgba.Mask(2, 1), expected(1, 1), 1e-5);  // cell 2 of 5 lies at picture column 1.5 -> 1
  EXPECT_NEAR(rgba.Mask(4, 2), expected(3, 0), 1e-5);
  SurfBrush inverted = PictureBrush(Image("grey8.png"), 5, 3, true);
  ASSERT_EQ(inverted.Rebuild(), 0);
  EXPECT_NEAR(inverted.Mask(0, 0), 1.0f - 160 / 255.0f, 1e-6);
}

// A picture saved as PNG and as BMP gives the same brush, the picture's top row at the north.
TEST(SurfBrushPicture, PngAndOtherPicturesLieTheSameWayRound) {
  TempFolder dir;
  VideoBuffer picture;
  ASSERT_EQ(picture.Create(5, 3), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.SetPixel(x, y, uint32_t(20 * x + 60 * y) * 0x010101u);
  ASSERT_EQ(WritePngImage(dir.Path("p.png"), picture), 0);
  ASSERT_EQ(picture.SaveImage(dir.Path("p.bmp")), 0);
  SurfBrush png = PictureBrush(dir.Path("p.png"), 5, 3), bmp = PictureBrush(dir.Path("p.bmp"), 5, 3);
  ASSERT_EQ(png.Rebuild(), 0);
  ASSERT_EQ(bmp.Rebuild(), 0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      EXPECT_NEAR(png.Mask(c, r), bmp.Mask(c, r), 1e-6) << c << ", " << r;
      // VideoBuffer row 0 is the picture's bottom row, as the brush's.
      EXPECT_NEAR(png.Mask(c, r), float(20 * c + 60 * r) / 255.0f, 1e-5) << c << ", " << r;
    }
}

TEST(SurfBrushPicture, PicturesThatCannotServeLeaveAnInertBrush) {
  TempFolder dir;
  VideoBuffer narrow;
  ASSERT_EQ(narrow.Create(1, 3), 0);
  narrow.SetPixel(0, 1, 0xFFFFFF);
  ASSERT_EQ(narrow.SaveImage(dir.Path("narrow.bmp")), 0);
  struct Case {
    std::string file;
    int rc;
  };
  const Case cases[] = {{"", 0},
                        {Image("palette8.png"), -1},
                        {dir.Path("missing.png"), -1},
                        {dir.Path("missing.bmp"), -6},
                        {dir.Path("narrow.bmp"), -7}};
  for (const Case& c : cases) {
    SurfBrush b = PictureBrush(c.file, 5, 5);
    EXPECT_EQ(b.Rebuild(), c.rc) << c.file;
    EXPECT_EQ(b.Mask(2, 2), 0.0f) << c.file;
    EXPECT_TRUE(b.ImageName().empty()) << c.file;
  }
}

class SurfBrushDab : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(surface_.SetSize(40, 30), 0); }
  float& H(int x, int y) { return surface_.GetRows()[y][x]; }
  SurfMap surface_;
};

TEST_F(SurfBrushDab, ConstantSourceCombinesThroughTheMask) {
  SurfBrush add = Square(3, BrushParms::kConstant, BrushParms::kAdd, 2.0f);
  H(10, 10) = 1.0f;
  add.Stamp(&surface_, 10.7, 10.2);  // positions are truncated
  EXPECT_EQ(H(10, 10), 3.0f);
  EXPECT_EQ(H(9, 11), 2.0f);
  EXPECT_EQ(H(12, 10), 0.0f);
  // A stamp reaching over the edge changes only the samples inside.
  add.Stamp(&surface_, 0, 0);
  EXPECT_EQ(H(0, 0), 2.0f);
  EXPECT_EQ(H(1, 1), 2.0f);
}

TEST_F(SurfBrushDab, ConvolveSourceIsTheKernelOverTheSourceItsEdgesClamped) {
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) H(x, y) = float((x * 7 + y * 13) % 11);
  SurfMap original(surface_);
  SurfBrush blur = Square(5, BrushParms::kConvolve, BrushParms::kLerp, 1.0f);
  blur.SetSize(3, 1.0f, 0, 0);
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) blur.Weight(k, c) = 1.0f;
  blur.scale = 1.0f / 9.0f;
  SurfaceSource source(original);
  blur.Stamp(&surface_, 20, 15, &source, 20, 15, 0);
  blur.Stamp(&surface_, 1, 1, &source, 1, 1, 0);
  auto box = [&](int x, int y) {
    double sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        sum += double(original.GetRows()[std::clamp(y + dy, 0, 29)][std::clamp(x + dx, 0, 39)]);
    return float(sum / 9.0);
  };
  for (int y = 13; y <= 17; ++y)
    for (int x = 18; x <= 22; ++x) EXPECT_NEAR(H(x, y), box(x, y), 1e-5) << x << ", " << y;
  EXPECT_NEAR(H(0, 0), box(0, 0), 1e-5);
  EXPECT_EQ(H(25, 15), original.GetRows()[15][25]);
}

TEST_F(SurfBrushDab, CopyKeepsItsCellsOffTheSourceAndSmudgeCarriesPaint) {
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) H(x, y) = float(100 * y + x);
  SurfMap original(surface_);
  SurfaceSource source(original);
  SurfBrush copy = Square(3, BrushParms::kClone, BrushParms::kLerp, 1.0f);
  copy.Stamp(&surface_, 20, 20, &source, 5, 5, 0);
  EXPECT_EQ(H(19, 19), original.GetRows()[4][4]);
  // The next dab's source lies half off the surface: those cells keep what the last dab read.
  copy.Stamp(&surface_, 30, 20, &source, 0, 5, 0);
  EXPECT_EQ(H(29, 19), original.GetRows()[4][4]);
  EXPECT_EQ(H(30, 20), original.GetRows()[5][0]);

  SurfBrush smudge = Square(1, BrushParms::kSmudge, BrushParms::kLerp, 1.0f);
  smudge.Flow = 0.75f;
  SurfaceSource live(surface_);
  smudge.BeginStroke(&live, 2, 2);  // picks up 202
  smudge.Stamp(&surface_, 10, 2, &live, 10, 2, 0);
  EXPECT_FLOAT_EQ(H(10, 2), 0.25f * 210.0f + 0.75f * 202.0f);
}

// The turned stamp combines with the surface under it, never with the surface before the stroke,
// and its cells of no strength change nothing: a Lerp stroke keeps its earlier dabs, a Multiply
// or Minimum one does not zero the corners of the turned square.
TEST_F(SurfBrushDab, TheTurnedStampCombinesWithTheSurfaceUnderIt) {
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) H(x, y) = 2.0f;
  SurfMap before(surface_);
  SurfaceSource prior(before);
  SurfBrush add = Square(5, BrushParms::kConstant, BrushParms::kAdd, 1.0f);
  add.Stamp(&surface_, 20, 15, &prior, 20, 15, 0.6);
  add.Stamp(&surface_, 20, 15, &prior, 20, 15, 0.6);
  EXPECT_FLOAT_EQ(H(20, 15), 4.0f) << "the second dab adds to the first";
  SurfBrush round = Square(9, BrushParms::kConstant, BrushParms::kMultiply, 3.0f);
  round.Type |= BrushParms::kRound;
  round.Rebuild();
  ASSERT_EQ(round.Mask(0, 0), 0.0f);
  SurfMap mid(surface_);
  round.Stamp(&surface_, 8, 8, &prior, 8, 8, 0.785);
  int x0, y0, x1, y1;
  round.DabBounds(8, 8, 0.785, x0, y0, x1, y1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < x0 || x >= x1 || y < y0 || y >= y1) EXPECT_EQ(H(x, y), mid.GetRows()[y][x]) << x << ", " << y;
  EXPECT_GT(H(8, 8), 2.0f);
  int zeros = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) zeros += H(x, y) == 0.0f;
  EXPECT_EQ(zeros, 0) << "the corners of no strength are left alone";
}

TEST_F(SurfBrushDab, DabBoundsHoldEveryCellATurnedStampChanges) {
  SurfBrush add = Square(11, BrushParms::kConstant, BrushParms::kAdd, 1.0f);
  add.width = 15;
  add.height = 5;
  add.Rebuild();
  for (double angle : {0.0, 0.3, 1.2, 2.5, -0.9, 3.14159}) {
    surface_.SetSize(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) H(x, y) = 0.0f;
    add.Stamp(&surface_, 20.5, 14.7, angle);
    int x0, y0, x1, y1;
    add.DabBounds(20.5, 14.7, angle, x0, y0, x1, y1);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (H(x, y) != 0.0f) {
          ++changed;
          EXPECT_TRUE(x >= x0 && x < x1 && y >= y0 && y < y1) << angle << ": " << x << ", " << y;
        }
    EXPECT_GT(changed, 30) << angle;
  }
}

}  // namespace
