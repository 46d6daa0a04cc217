// The Map Projection window's controller: opening, centring, sampling into the preview, the
// read-out, dragging, the export, and the window as its dialog description through the host.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "core/doc_context.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "support/scripted_fixture.h"
#include "support/surface_test_doubles.h"
#include "texture/map_projection_dlg.h"

namespace {

constexpr double kDeg = 180.0 / MapProjections::kPi;

// A world of 360 x 180 one-degree samples; texture pixel (column, row) has the colour
// column + 1 + 512 * row, height column + row / 1000.
void World(SurfMap& s, double left = -180, double right = 180, double top = 90, double bottom = -90,
           int w = 360, int h = 180) {
  ASSERT_EQ(s.SetSize(w, h), 0);
  s.SetEdges(left, right, top, bottom);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s.GetRows()[y][x] = float(x + y / 1000.0);
      const uint32_t c = uint32_t(x + 1 + 512 * y);
      std::memcpy(s.GetTexture()->GetRow(y) + 4 * x, &c, 4);
    }
}

uint32_t Pixel(const VideoBuffer& image, int x, int row) {
  uint32_t c;
  std::memcpy(&c, image.GetRow(row) + 4 * x, 4);
  return c;
}

uint32_t Colour(int column, int row) { return uint32_t(column + 1 + 512 * row); }

class MapProjectionDlgTest : public ScriptedHostTest {
 protected:
  void SetUp() override { World(surface_); }
  SurfMap surface_;
};

TEST_F(MapProjectionDlgTest, OpensOnAnOrthographicGlobeFillingHalfTheShorterSide) {
  MapProjectionDlg d(&surface_);
  d.Open(200, 100);
  EXPECT_EQ(d.TypeId(), 0);
  EXPECT_EQ(d.ListIndex(), 11);
  EXPECT_EQ(d.Projection().GetName(), "Orthographic");
  const VideoBuffer& p = d.Preview();
  ASSERT_EQ(p.GetWidth(), 200);
  ASSERT_EQ(p.GetHeight(), 100);
  // The centre pixel (100, 50) is latitude 0, longitude 0: sample column 180, row 90.
  EXPECT_EQ(Pixel(p, 100, 50), Colour(180, 90));
  // The disc's radius is 50 pixels: 49 inside, 51 outside, and the corners black.
  EXPECT_NE(Pixel(p, 149, 50), 0u);
  EXPECT_EQ(Pixel(p, 151, 50), 0u);
  EXPECT_NE(Pixel(p, 100, 1), 0u);
  EXPECT_EQ(Pixel(p, 0, 0), 0u);
  EXPECT_EQ(Pixel(p, 199, 99), 0u);
  // North is up: the row above the centre is further north.
  EXPECT_EQ(Pixel(p, 100, 60), Colour(180, 90 + int(std::floor(std::asin(10 / 50.0) * kDeg))));
}

TEST_F(MapProjectionDlgTest, ASmallSurfaceShowsAsAPatchAtTheGlobesCentre) {
  SurfMap small;
  World(small, -1, 1, 1, -1, 20, 20);
  MapProjectionDlg d(&small);
  d.zoom = 10;  // 1 degree is some 17 pixels
  d.Open(200, 200);
  EXPECT_NE(Pixel(d.Preview(), 100, 100), 0u);
  EXPECT_NE(Pixel(d.Preview(), 115, 85), 0u);
  EXPECT_EQ(Pixel(d.Preview(), 120, 100), 0u);
  EXPECT_EQ(Pixel(d.Preview(), 100, 80), 0u);
}

TEST_F(MapProjectionDlgTest, RecenterFoldsAndHoldsTheCentre) {
  MapProjectionDlg d(&surface_);
  struct Case {
    double lat, lon, wantLat, wantLon;
  } cases[] = {
      {100, 0, 80, 0},        {95.5, 10, 84.5, 10},       {-100, 0, -80, 0},    {90, 0, 89.999, 0},
      {-90, 0, -89.999, 0},   {0, 190, 0, -170},          {0, -190, 0, 170},    {0, 180, 0, 180},
      {370, 725, 10, 5},      {1e20, 1e20, -80, -80},     {0, 0, 0, 0},
      {std::numeric_limits<double>::infinity(), std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    d.Recenter(c.lat, c.lon);
    EXPECT_NEAR(d.latitude, c.wantLat, 1e-4) << c.lat << ", " << c.lon;
    EXPECT_NEAR(d.longitude, c.wantLon, 1e-4) << c.lat << ", " << c.lon;
    EXPECT_NEAR(d.Projection().CentreLatitude() * kDeg, d.latitude, 1e-4);
  }
  // 1e20 is a whole number of turns plus what fmod leaves; the result lies in range at once.
  d.Recenter(1e20, 3.5e15);
  EXPECT_LE(std::fabs(d.latitude), 89.999f);
  EXPECT_LE(std::fabs(d.longitude), 180.0f);
}

TEST_F(MapProjectionDlgTest, ChoosingAnEntrySetsItsProjectionOnTheCentre) {
  MapProjectionDlg d(&surface_);
  d.latitude = 30;
  d.longitude = 40;
  d.Open(64, 64);
  const int before = d.RenderCount();
  d.ChooseListEntry(8);
  EXPECT_EQ(d.TypeId(), 6);
  EXPECT_EQ(d.Projection().GetName(), "Mercator");
  EXPECT_NEAR(d.Projection().CentreLongitude() * kDeg, 40, 1e-5);
  EXPECT_EQ(d.RenderCount(), before + 1);
  d.ChooseListEntry(99);  // no such entry: nothing changes
  EXPECT_EQ(d.TypeId(), 6);
}

// Blocks of the resolution, truncated and held to 1..8, take the colour of their first pixel.
TEST_F(MapProjectionDlgTest, ThePreviewIsSampledInBlocks) {
  struct Case {
    float resolution;
    int block;
  } cases[] = {{0, 1}, {0.5f, 1}, {1, 1}, {3, 3}, {3.9f, 3}, {12, 8}, {-4, 1}, {std::nanf(""), 1}};
  for (const Case& c : cases) {
    MapProjectionDlg d(&surface_);
    d.ChooseListEntry(17);  // Linear Square: every pixel of the square differs
    d.resolution = c.resolution;
    d.Open(48, 48);
    const VideoBuffer& p = d.Preview();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        ASSERT_EQ(Pixel(p, x, y), Pixel(p, x - x % c.block, y - y % c.block))
            << "resolution " << c.resolution << " at " << x << ", " << y;
    EXPECT_NE(Pixel(p, 24, 24), Pixel(p, 24 + c.block, 24)) << c.resolution;
  }
}

TEST_F(MapProjectionDlgTest, RowsInParallelMatchOneThread) {
  MapProjectionDlg d(&surface_);
  d.ChooseListEntry(10);  // Mollweide
  d.Open(301, 203);
  VideoBuffer many(d.Preview());
  const int threads = omp_get_max_threads();
  omp_set_num_threads(1);
  d.RenderPreview(1);
  omp_set_num_threads(threads);
  ASSERT_EQ(std::memcmp(many.GetBits(), d.Preview().GetBits(), size_t(many.GetStride()) * 203), 0);
}

// Events pumped between blocks of rows: a resize meanwhile is drawn when the render ends, an
// Escape ends it with the rows sampled so far (Mercator samples every pixel).
TEST_F(MapProjectionDlgTest, EventsBetweenRowBlocksAskForAnotherRenderOrCancel) {
  MapProjectionDlg d(&surface_);
  d.ChooseListEntry(8);
  d.resolution = 0;  // pixel by pixel, also for the render asked for meanwhile
  d.Open(40, 300);
  const int before = d.RenderCount();
  host().QueueEvent(platform::PumpResult::Dispatched, [&] { d.SetPreviewSize(50, 260); });
  d.RenderPreview(1);
  ASSERT_EQ(d.Preview().GetWidth(), 50);
  EXPECT_EQ(d.RenderCount(), before + 1);
  for (int y : {0, 127, 128, 259}) EXPECT_NE(Pixel(d.Preview(), 25, y), 0u) << y;
  host().QueueEscape();
  d.RenderPreview(1);
  EXPECT_NE(Pixel(d.Preview(), 25, 127), 0u);
  EXPECT_EQ(Pixel(d.Preview(), 25, 128), 0u);
  EXPECT_FALSE(therm().IsCancelled());
}

TEST_F(MapProjectionDlgTest, AZoomBelowTheLeastIsRaisedToIt) {
  for (float zoom : {0.0f, -3.0f, std::nanf("")}) {
    MapProjectionDlg d(&surface_);
    d.zoom = zoom;
    d.Open(40, 40);
    EXPECT_EQ(d.zoom, 1e-5f) << zoom;
    EXPECT_EQ(d.StatusAt(25, 25), "*");  // the globe is a speck at the centre pixel
    EXPECT_EQ(Pixel(d.Preview(), 25, 25), 0u);
    d.BeginDrag(0, 0, 40, 40);
    d.DragTo(0, 1);
    // One pixel turns the globe 1e5 times as far: whole turns off, the centre stays in range.
    EXPECT_TRUE(std::fabs(d.latitude) <= 89.999f && d.latitude != 0) << d.latitude;
  }
}

// The cell that holds a point: the half cell west and south of the surface lies outside.
TEST_F(MapProjectionDlgTest, GeoToSampleTakesTheCellThatHoldsThePoint) {
  SurfMap s;
  World(s, 0, 10, 10, 0, 10, 10);
  MapProjectionDlg d(&s);
  struct Case {
    double lat, lon;
    bool inside;
    int row, column;
  } cases[] = {
      {0, 0, true, 0, 0},         {9.99, 9.99, true, 9, 9},      {-0.5, 5, false, 0, 5},
      {5, -0.5, false, 5, 0},     {10, 5, false, 9, 5},          {5.5, 3.2, true, 5, 3},
      {1e300, -1e300, false, 9, 0}, {std::nan(""), 5, false, 0, 5},
  };
  for (const Case& c : cases) {
    int row = -1, column = -1;
    EXPECT_EQ(d.GeoToSample(c.lat / kDeg, c.lon / kDeg, row, column), c.inside) << c.lat << ", " << c.lon;
    EXPECT_EQ(row, c.row) << c.lat << ", " << c.lon;
    EXPECT_EQ(column, c.column) << c.lat << ", " << c.lon;
  }
}

TEST_F(MapProjectionDlgTest, TheReadOutNamesThePointUnderThePointer) {
  MapProjectionDlg d(&surface_);
  d.Open(200, 100);
  // The centre pixel, counted from the top: row 100 - 1 - 49 = 50.
  EXPECT_EQ(d.StatusAt(100, 49), "0.0000, 0.0000 : 180.09");
  EXPECT_EQ(d.StatusAt(5, 5), "*");
  EXPECT_EQ(d.StatusAt(-1, 5), "");
  EXPECT_EQ(d.StatusAt(200, 5), "");
  d.BeginDrag(0, 0, 200, 100);
  EXPECT_EQ(d.StatusAt(100, 49), "");
}

TEST_F(MapProjectionDlgTest, DraggingMovesTheCentreWithThePointer) {
  MapProjectionDlg d(&surface_);
  d.resolution = 1;
  d.Open(200, 100);
  const int before = d.RenderCount();
  d.BeginDrag(500, 400, 200, 100);  // the frame's shorter side and one pixel: 101
  EXPECT_TRUE(d.Dragging());
  d.DragTo(510, 420);
  EXPECT_NEAR(d.latitude, 20 * 180.0 / 101, 1e-4);
  EXPECT_NEAR(d.longitude, -10 * 360.0 / 101, 1e-4);
  // The drag renders in blocks of five pixels.
  EXPECT_EQ(Pixel(d.Preview(), 104, 54), Pixel(d.Preview(), 100, 50));
  d.zoom = 4;
  d.DragTo(500, 400 - 101);
  EXPECT_NEAR(d.latitude, -45, 1e-4);
  d.EndDrag();
  EXPECT_FALSE(d.Dragging());
  EXPECT_EQ(d.RenderCount(), before + 4);
  EXPECT_NE(Pixel(d.Preview(), 104, 54), Pixel(d.Preview(), 100, 50));  // pixel by pixel again
}

TEST_F(MapProjectionDlgTest, APreviewWithoutRoomIsNeitherMadeNorSampled) {
  MapProjectionDlg d(&surface_);
  d.Open(0, 0);
  EXPECT_TRUE(d.Preview().IsEmpty());
  d.RenderPreview(1);
  EXPECT_EQ(d.RenderCount(), 0);
  d.SetPreviewSize(1, 40);
  EXPECT_TRUE(d.Preview().IsEmpty());
  EXPECT_EQ(d.StatusAt(0, 0), "");
  d.SetPreviewSize(30, 20);
  EXPECT_EQ(d.RenderCount(), 1);
}

class MapProjectionExportTest : public MapProjectionDlgTest {
 protected:
  void SetUp() override {
    MapProjectionDlgTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("ferrow_projection_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    MapProjectionDlgTest::TearDown();
  }
  void QueueSize(int w, int h) {
    host().QueueDialog(platform::DialogAnswer(480).Set("Image Width:", std::to_string(w)).Set("Image Height:", std::to_string(h)));
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// The export is the preview of its size, pixel by pixel, written as a 32-bit BMP.
TEST_F(MapProjectionExportTest, WritesThePictureOfTheSizeAsked) {
  MapProjectionDlg d(&surface_);
  d.ChooseListEntry(14);  // Van der Grinten
  d.Open(64, 40);
  QueueSize(64, 40);
  host().QueueFile(Path("vdg.bmp"));
  d.ExportBMP();
  ASSERT_EQ(host().FileRequests().size(), 1u);
  const platform::FileDialogRequest& r = host().FileRequests()[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.defaultExtension, "bmp");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "32-bit BMP files (*.bmp)");
  EXPECT_TRUE(host().MessageTexts().empty());
  EXPECT_EQ(host().Progress().texts.front(), "Computing Spherical BMP file");
  VideoBuffer written;
  ASSERT_EQ(written.LoadImage(Path("vdg.bmp")), 0);
  ASSERT_EQ(written.GetWidth(), 64);
  ASSERT_EQ(written.GetHeight(), 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(written.GetPixel(x, y) & 0xFFFFFF, d.Preview().GetPixel(x, y) & 0xFFFFFF) << x << ", " << y;
  EXPECT_EQ(d.exportPath, Path("vdg.bmp"));
  EXPECT_EQ(d.exportWidth, 64u);
  // The next export proposes the same size and file.
  host().QueueDialogCancel(480);
  d.ExportBMP();
  EXPECT_EQ(host().Dialogs().back().finalState.Text(1254), "64");
  EXPECT_EQ(host().Dialogs().back().finalState.Text(1253), "40");
}

TEST_F(MapProjectionExportTest, ASideBelowTwoMakesNoImageAndTheNextExportProposesNothing) {
  MapProjectionDlg d(&surface_);
  d.Open(32, 32);
  QueueSize(1, 500);
  host().QueueFile(Path("thin.bmp"));
  d.ExportBMP();
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>{"Error opening image"});
  EXPECT_FALSE(std::filesystem::exists(Path("thin.bmp")));
  EXPECT_EQ(d.exportWidth, 0u);
  EXPECT_EQ(d.exportHeight, 0u);
  EXPECT_EQ(host().Progress().destroyed, host().Progress().created);
}

TEST_F(MapProjectionExportTest, ACancelledExportWritesNothingAndAFailedWriteSaysSo) {
  MapProjectionDlg d(&surface_);
  d.Open(32, 32);
  {
    test::RecordingTherm therm;
    therm.cancelAtPump = 1;
    test::ScopedTherm scoped(therm);
    QueueSize(64, 600);
    host().QueueFile(Path("cancelled.bmp"));
    d.ExportBMP();
    EXPECT_FALSE(std::filesystem::exists(Path("cancelled.bmp")));
    EXPECT_FALSE(therm.cancelled);
  }
  QueueSize(16, 16);
  host().QueueFile(Path("no-such-folder/x.bmp"));
  d.ExportBMP();
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>{"Unable to write to file " + Path("no-such-folder/x.bmp")});
  // Cancelling either question ends the export at once.
  host().QueueDialogCancel(480);
  d.ExportBMP();
  QueueSize(16, 16);
  host().QueueFileCancel();
  d.ExportBMP();
  EXPECT_EQ(host().MessageTexts().size(), 1u);
}

// Through the host, as ferrow-batch runs it: fields typed, Refresh and Enter pressed, the
// projection chosen; the window stays open on Enter and the command keeps its values.
TEST_F(MapProjectionDlgTest, TheWindowRunsThroughTheHostAndKeepsItsValues) {
  DocContext context;
  context.surface = &surface_;
  host().QueueDialog(platform::DialogAnswer(446)
                         .Set("Projection:", "Mercator")
                         .Set("Latitude:", "100")
                         .Set("Longitude", "190")
                         .Set("Top:", "40")
                         .Set("Refresh", "1"));
  RunMapProjection(context);
  ASSERT_EQ(host().Dialogs().size(), 1u);
  const platform::DialogRecord& shown = host().Dialogs()[0];
  EXPECT_EQ(shown.result, platform::IDCANCEL);
  EXPECT_EQ(shown.refusals, 1);  // Enter refreshed and kept it open
  EXPECT_EQ(shown.finalState.Text(MapProjectionDlg::kLatitude), "80");
  EXPECT_EQ(shown.finalState.Text(MapProjectionDlg::kLongitude), "-170");
  EXPECT_EQ(shown.finalState.Items(MapProjectionDlg::kList).size(), 18u);
  EXPECT_EQ(shown.finalState.State(MapProjectionDlg::kList), 8);
  // The next opening starts from the centre and parallels the window ended with.
  host().QueueDialogCancel(446);
  RunMapProjection(context);
  const platform::DialogRecord& again = host().Dialogs()[1];
  EXPECT_EQ(again.finalState.Text(MapProjectionDlg::kLatitude), "80");
  EXPECT_EQ(again.finalState.Text(MapProjectionDlg::kTop), "40");
  EXPECT_EQ(again.finalState.State(MapProjectionDlg::kList), 11);  // Orthographic again
  // Back to the first values for the tests after.
  host().QueueDialog(platform::DialogAnswer(
      446, {{"Latitude:", "0"}, {"Longitude", "0"}, {"Top:", "50"}, {"Refresh", "1"}}, false));
  RunMapProjection(context);
}

}  // namespace
