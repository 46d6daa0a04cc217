// The line-of-sight mask: its geometry on level ground and single rays, the command's frames and
// their files, and the visible set against gdal_viewshed where GDAL is installed.
#include "texture/line_of_sight.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "shell/command_router.h"
#include "support/document_fixture.h"
#include "texture/geoid.h"

namespace fs = std::filesystem;

namespace {

// Metres of a degree of longitude and of latitude at the equator on WGS-84.
constexpr double kMetresPerDegreeLon = 111319.49079327357;
constexpr double kMetresPerDegreeLat = 110574.27582159475;

// A surface at the equator with square samples of `spacing` metres, its heights from `height`.
template <typename Height>
void Equatorial(SurfMap& s, int w, int h, double spacing, Height&& height) {
  s.SetSize(w, h);
  s.SetEdges(0.0, w * spacing / kMetresPerDegreeLon, h * spacing / kMetresPerDegreeLat, 0.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = float(height(x, y));
  s.UpdateMinMax(false);
}

LineOfSightParms At(const SurfMap& s, double column, double row, double metres) {
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  LineOfSightParms p;
  p.longitude = l + column * (r - l) / s.GetWidth();
  p.latitude = b + row * (t - b) / s.GetHeight();
  p.altitude = metres;
  return p;
}

// The marks of a frame painted with "Clear Image": 1 for white.
std::vector<uint8_t> Marks(const SurfMap& s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) out.push_back(s.GetTexture()->GetPixel(x, y) == 0xFFFFFF);
  return out;
}

double Observer(const SurfMap& s, const LineOfSightParms& p) {
  return p.altitude + (p.aboveGround ? s.InterpolateGeo(p.latitude, p.longitude) : 0.0);
}

class LineOfSight : public DocumentFolderTest {};

TEST_F(LineOfSight, LevelGroundIsSeenToTheHorizonOfTheCurvedEarth) {
  // 20 m above level ground: the ground's angle rises toward the horizon at sqrt(2 R h), about
  // 16 km, and falls beyond it.
  SurfMap s;
  Equatorial(s, 241, 241, 150.0, [](int, int) { return 0.0; });
  LineOfSightParms p = At(s, 120, 120, 20.0);
  CGeoid geoid;
  ASSERT_EQ(ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p), 0);
  const std::vector<uint8_t> marks = Marks(s);
  for (int x = 124; x < 241; ++x) {  // past the cross
    const double km = (x - 120) * 0.15;
    if (km < 15.0) EXPECT_TRUE(marks[size_t(120) * 241 + x]) << km << " km east";
    if (km > 17.0) EXPECT_FALSE(marks[size_t(120) * 241 + x]) << km << " km east, column " << x;
  }
  EXPECT_EQ(s.GetTexture()->GetPixel(120, 120), 0x00FFFFu) << "the yellow cross";
  EXPECT_EQ(s.GetTexture()->GetPixel(123, 120), 0x00FFFFu);
  EXPECT_EQ(geoid.OriginLatitude(), p.latitude * 3.14159265358979323846 / 180) << "the origin moves to the observer";
}

TEST_F(LineOfSight, SectorsBandsAndTheObserverOutside) {
  SurfMap s;
  Equatorial(s, 60, 50, 100.0, [](int x, int y) { return 3.0 * std::sin(x * 0.3) + 2.0 * std::cos(y * 0.2); });
  CGeoid geoid;
  LineOfSightParms p = At(s, 20, 25, 15.0);

  // One ray due east, along the observer's row.
  p.azimuthStart = p.azimuthEnd = 90.0;
  ASSERT_EQ(ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p), 0);
  const std::vector<uint8_t> east = Marks(s);
  int marked = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x)
      if (east[size_t(y) * 60 + x]) {
        ++marked;
        EXPECT_EQ(y, 25);
        EXPECT_GT(x, 20);
      }
  EXPECT_GT(marked, 5);

  // An elevation band in either order is the same band; beyond 90 degrees it is held at 90.
  p = At(s, 20, 25, 15.0);
  p.elevationStart = 2.0;
  p.elevationEnd = -10.0;
  ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p);
  const std::vector<uint8_t> band = Marks(s);
  p.elevationStart = -10.0;
  p.elevationEnd = 2.0;
  ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p);
  EXPECT_EQ(Marks(s), band);
  p.elevationStart = -400.0;
  p.elevationEnd = 400.0;
  ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p);
  const std::vector<uint8_t> all = Marks(s);
  p.elevationStart = -90.0;
  p.elevationEnd = 90.0;
  ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p);
  EXPECT_EQ(Marks(s), all);

  // The default observer lies far outside this surface: nothing but black.
  LineOfSightParms far;
  ASSERT_EQ(ComputeLineOfSightMask(s, Observer(s, far), 0.0, geoid, far), 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(s.GetTexture()->GetPixel(x, y), 0u);

  // An observer on the first row and column is still marked.
  LineOfSightParms corner = At(s, 0, 0, 5.0);
  ComputeLineOfSightMask(s, Observer(s, corner), 0.0, geoid, corner);
  EXPECT_EQ(s.GetTexture()->GetPixel(0, 0), 0x00FFFFu);
  EXPECT_EQ(s.GetTexture()->GetPixel(3, 0), 0x00FFFFu);
}

TEST_F(LineOfSight, TintsOverTheTextureAndIsTheSameAtAnyThreadCount) {
  SurfMap s;
  Equatorial(s, 300, 200, 60.0, [](int x, int y) { return 80.0 * std::sin(x * 0.05) * std::cos(y * 0.045) + 30.0 * std::sin(x * 0.3); });
  CGeoid geoid;
  LineOfSightParms p = At(s, 150, 100, 12.0);
  p.clearImage = false;
  p.azimuthSteps = 3000;
  std::vector<uint32_t> first;
  for (int threads : {1, 6}) {
    s.GetTexture()->Fill(0x204060);
    const int previous = omp_get_max_threads();
    omp_set_num_threads(threads);
    ASSERT_EQ(ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p), 0);
    omp_set_num_threads(previous);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) pixels.push_back(s.GetTexture()->GetPixel(x, y));
    if (first.empty()) first = pixels;
    else EXPECT_EQ(pixels, first) << threads << " threads";
  }
  // Marked pixels take the red of the mark at their own value raised by 0.2; the rest stay.
  int tinted = 0, kept = 0;
  for (uint32_t px : first) {
    if (px == 0x204060u) ++kept;
    else if (px == 0x000093u) ++tinted;  // value 96 / 255 + 0.2, pure red
  }
  EXPECT_GT(tinted, 1000);
  EXPECT_GT(kept, 1000);
  EXPECT_EQ(tinted + kept + 9, 300 * 200) << "besides the cross";
}

TEST_F(LineOfSight, CommandSavesItsSlicesAndRefusesAFrameWithoutAFolder) {
  OpenDocument(40, 30);
  SurfMap& s = *doc_->GetSurface();
  s.SetEdges(0.0, 0.04, 0.03, 0.0);
  CommandRouter router;
  router.SetDocument(doc_.get());
  const std::string lat = "0.015", lon = "0.02";

  // Saving with no folder is refused in the dialog; the next answer picks one.
  host().QueueDialog(platform::DialogAnswer(LOSMaskDlg::kTemplateId,
                                            {{std::to_string(LOSMaskDlg::kDirectoryText), ""},
                                             {"Latitude:", lat}, {"Longitude:", lon}, {"Enable", "1"}, {"Frames:", "3"},
                                             {"Final Alt:", "1000"}, {"Sequence:", "7"}, {"Seq Type:", "PNG"}}));
  host().QueueFolder(Dir());
  host().QueueDialog(platform::DialogAnswer(LOSMaskDlg::kTemplateId, {{"&Output Directory...", ""}}));
  ASSERT_TRUE(router.Route(cmd::kCmdLineOfSightMask));
  ASSERT_FALSE(host().Messages().empty());
  EXPECT_EQ(host().Messages().front().text, "Choose an output directory for the saved frames.");
  for (const char* name : {"SLC00007.PNG", "SLC00008.PNG", "SLC00009.PNG"}) {
    VideoBuffer frame;
    EXPECT_EQ(frame.LoadImage(Dir(name)), 0) << name;
    EXPECT_EQ(frame.GetWidth(), 40);
  }
  EXPECT_FALSE(fs::exists(Dir("SLC00010.PNG")));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Line Of Sight Mask");

  // A folder that cannot take the frames: the first failure is told and the sequence stops.
  const size_t before = host().Messages().size();
  host().QueueDialog(platform::DialogAnswer(LOSMaskDlg::kTemplateId, {{"&Output Directory...", ""}}));
  host().QueueFolder(Dir("missing/deeper"));
  ASSERT_TRUE(router.Route(cmd::kCmdLineOfSightMask));
  ASSERT_EQ(host().Messages().size(), before + 1);
  EXPECT_EQ(host().Messages().back().text.rfind("Unable to write to file " + Dir("missing/deeper/SLC00007.PNG"), 0), 0u)
      << host().Messages().back().text;
}

// The visible set of a hilly grid against gdal_viewshed's on the same heights, observer and
// height above ground, with the earth's curvature and no refraction. Cells whose ground is seen
// at about the horizon's angle may go either way; they lie where the visible set changes, so the
// agreement is counted over all cells and over those whose eight neighbours share their verdict.
TEST_F(LineOfSight, AgreesWithGdalViewshed) {
  if (std::system("command -v gdal_viewshed > /dev/null 2>&1 && command -v gdal_translate > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "gdal_viewshed is not installed";
  const int n = 201;
  const double spacing = 30.0;
  SurfMap s;
  Equatorial(s, n, n, spacing, [](int x, int y) {
    return 200.0 + 90.0 * std::sin(x / 13.0) * std::cos(y / 17.0) + 40.0 * std::sin((x + 2.0 * y) / 9.0);
  });
  LineOfSightParms p = At(s, 100, 100, 10.0);
  p.azimuthSteps = 6000;
  p.supersample = 3.0;
  CGeoid geoid;
  ASSERT_EQ(ComputeLineOfSightMask(s, Observer(s, p), 0.0, geoid, p), 0);
  const std::vector<uint8_t> ours = Marks(s);

  const std::string d = Dir();
  {
    std::ofstream raw(Dir("heights.f32"), std::ios::binary);
    for (int y = n - 1; y >= 0; --y) raw.write(reinterpret_cast<const char*>(s.GetRows()[y]), n * 4);
    std::ofstream(Dir("heights.hdr")) << "ENVI\nsamples = " << n << "\nlines = " << n
                                      << "\nbands = 1\nheader offset = 0\ndata type = 4\ninterleave = bsq\nbyte order = 0\n";
  }
  // Pixel centres on our samples: sample x at x * spacing east, row y at y * spacing north.
  char extent[200];
  std::snprintf(extent, sizeof extent, "%.3f %.3f %.3f %.3f", -0.5 * spacing, (n - 0.5) * spacing, (n - 0.5) * spacing,
                -0.5 * spacing);
  char observer[120];
  std::snprintf(observer, sizeof observer, "-ox %.3f -oy %.3f -oz 10 -tz 0 -cc 1", 100 * spacing, 100 * spacing);
  const std::string cmd = "cd " + d + " && gdal_translate -q -of GTiff -a_ullr " + extent +
                          " heights.f32 heights.tif && gdal_viewshed -q " + observer +
                          " -vv 1 -iv 0 -ov 0 heights.tif seen.tif && gdal_translate -q -of ENVI seen.tif seen.raw";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<unsigned char> north(size_t(n) * n);
  std::ifstream in(Dir("seen.raw"), std::ios::binary);
  in.read(reinterpret_cast<char*>(north.data()), std::streamsize(north.size()));
  ASSERT_TRUE(in);
  auto gdal = [&](int x, int y) { return north[size_t(n - 1 - y) * n + x] != 0; };
  auto mine = [&](int x, int y) { return ours[size_t(y) * n + x] != 0; };

  int cells = 0, agree = 0, settled = 0, settledAgree = 0, visible = 0;
  for (int y = 1; y < n - 1; ++y)
    for (int x = 1; x < n - 1; ++x) {
      if (std::abs(x - 100) <= 3 && std::abs(y - 100) <= 3) continue;  // the cross
      ++cells;
      agree += mine(x, y) == gdal(x, y);
      visible += gdal(x, y);
      bool same = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) same = same && gdal(x + dx, y + dy) == gdal(x, y) && mine(x + dx, y + dy) == mine(x, y);
      if (same) {
        ++settled;
        settledAgree += mine(x, y) == gdal(x, y);
      }
    }
  const double share = double(agree) / cells, settledShare = double(settledAgree) / settled;
  std::printf("line of sight against gdal_viewshed: %d cells (%d visible to GDAL), agreement %.4f of all cells, "
              "%.4f of the %d cells away from the visible set's edges\n",
              cells, visible, share, settledShare, settled);
  EXPECT_GT(visible, cells / 10) << "the terrain hides some and shows some";
  EXPECT_LT(visible, cells * 9 / 10);
  EXPECT_GT(share, 0.95);
  EXPECT_GT(settledShare, 0.995);
}

}  // namespace
