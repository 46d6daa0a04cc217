// The height formats other programs read and write, against GDAL: files GDAL made (tests/data,
// with the commands beside them) read by ours sample by sample and edge by edge as gdalinfo
// reports them, and files ours wrote read back by gdal_translate.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fileio/binary_import.h"
#include "fileio/format_support.h"
#include "fileio/height_formats.h"
#include "format_test_support.h"

namespace {

using namespace FileOperations;

bool HaveGdal() { return std::system("command -v gdal_translate >/dev/null 2>&1 && command -v gdalinfo >/dev/null 2>&1") == 0; }

// What GDAL makes of a raster: its size, its edges and its samples, row 0 south.
struct GdalRaster {
  int width = 0, height = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<double> samples;
  double At(int x, int y) const { return samples[size_t(y) * size_t(width) + size_t(x)]; }
};

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// `northFirst`: GDAL's raster row 0 is the north row whatever the sign of its pixel height (its
// Terragen rasters say +y per row in their own frame yet give the north row first).
bool ReadWithGdal(const std::string& path, const std::string& scratch, GdalRaster& r, bool northFirst = false,
                  const std::string& options = "") {
  const std::string info = Capture("gdalinfo " + path);
  // Without a georeference (a picture) GDAL's frame is the pixel grid, row 0 at the top.
  double ox = 0, oy = 0, px = 1, py = -1;
  const size_t size = info.find("Size is "), origin = info.find("Origin = ("), pixel = info.find("Pixel Size = (");
  if (size == std::string::npos || std::sscanf(info.c_str() + size, "Size is %d, %d", &r.width, &r.height) != 2) return false;
  if (origin != std::string::npos && std::sscanf(info.c_str() + origin, "Origin = (%lf,%lf)", &ox, &oy) != 2) return false;
  if (pixel != std::string::npos && std::sscanf(info.c_str() + pixel, "Pixel Size = (%lf,%lf)", &px, &py) != 2) return false;
  r.left = ox;
  r.right = ox + r.width * px;
  r.top = py < 0 ? oy : oy + r.height * py;
  r.bottom = py < 0 ? oy + r.height * py : oy;
  if (std::system(("gdal_translate -q -unscale -of ENVI -ot Float64 " + options + " " + path + " " + scratch + " >/dev/null 2>&1").c_str()) != 0)
    return false;
  std::ifstream in(scratch, std::ios::binary);
  std::vector<double> raster(size_t(r.width) * size_t(r.height));
  in.read(reinterpret_cast<char*>(raster.data()), std::streamsize(raster.size() * 8));
  if (!in) return false;
  r.samples.resize(raster.size());
  // Raster row 0 is the north row, unless the rows grow northwards (positive pixel height).
  if (northFirst) py = -std::fabs(py);
  for (int row = 0; row < r.height; ++row)
    for (int x = 0; x < r.width; ++x)
      r.samples[size_t(py < 0 ? r.height - 1 - row : row) * size_t(r.width) + size_t(x)] = raster[size_t(row) * size_t(r.width) + size_t(x)];
  return true;
}

class HeightInterop : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  }

  // Ours and GDAL's reading of the same file: every sample, and the edges when `edges`.
  void ExpectSameAsGdal(const SurfMap& s, const std::string& path, bool edges, double tolerance, int dropColumns = 0,
                        int dropRows = 0) {
    GdalRaster g;
    ASSERT_TRUE(ReadWithGdal(path, Temp("gdal.raw"), g, EndsWithNoCase(path, ".ter"))) << path;
    ASSERT_EQ(s.GetWidth(), g.width - dropColumns) << path;
    ASSERT_EQ(s.GetHeight(), g.height - dropRows) << path;
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x)
        ASSERT_NEAR(s.GetRows()[y][x], g.At(x, y), tolerance) << path << " at " << x << "," << y;
    if (!edges) return;
    double l, r, t, b;
    s.GetEdges(l, r, t, b);
    const double dx = (g.right - g.left) / g.width, dy = (g.top - g.bottom) / g.height;
    EXPECT_NEAR(l, g.left, 1e-9) << path;
    EXPECT_NEAR(r, g.right - dropColumns * dx, 1e-9) << path;
    EXPECT_NEAR(b, g.bottom, 1e-9) << path;
    EXPECT_NEAR(t, g.top - dropRows * dy, 1e-9) << path;
  }

  // 6 x 5 heights that differ everywhere, negatives and fractions included, on 10E..13E, 40N..42.5N.
  static void Known(SurfMap& s) {
    Fill(s, 6, 5, [](int x, int y) { return float(x * 37.25 - y * 101.5 + (x == 2 && y == 3 ? 2000 : 0)); });
    s.SetEdges(10, 13, 42.5, 40);
  }
};

TEST_F(HeightInterop, GdalFilesReadAsGdalReadsThem) {
  struct Case {
    const char* file;
    const char* handler;
    bool edges;
    double tolerance;
    int dropColumns, dropRows;  // east and north edge posts shared with the neighbours
  };
  const Case cases[] = {
      {"bt/grid.bt", "Binary Terrain Surface", true, 0, 0, 0},
      {"bt/grid16.bt", "Binary Terrain Surface", true, 0, 0, 0},
      {"terragen/grid.ter", "Terragen Surface", false, 1e-3, 0, 0},
      {"usgsdem/grid.dem", "USGS DEM Surface", true, 0, 0, 0},
      // At 3 seconds the last profile and row are the neighbouring DEMs' first ones.
      {"usgsdem/grid3s.dem", "USGS DEM Surface", true, 0, 1, 1},
      // A spacing the A record holds only rounded: the profiles give the size, not the corners.
      {"usgsdem/grid301x203.dem", "USGS DEM Surface", true, 0, 0, 0},
      {"dted/cell.dt1", "DMA DTED Cell Surface", true, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SurfMap s;
    ASSERT_EQ(Handler(c.handler).Read(s, Data(c.file), ""), 0) << c.file << ": " << TakeReadProblem();
    ExpectSameAsGdal(s, Data(c.file), c.edges, c.tolerance, c.dropColumns, c.dropRows);
  }
  // Every one of the 301 profiles is a column (it once read as 300 x 203), with the heights of
  // the script that made it.
  SurfMap wide;
  ASSERT_EQ(Handler("USGS DEM Surface").Read(wide, Data("usgsdem/grid301x203.dem"), ""), 0) << TakeReadProblem();
  ASSERT_EQ(wide.GetWidth(), 301);
  ASSERT_EQ(wide.GetHeight(), 203);
  for (auto [x, y] : {std::pair{0, 0}, {300, 0}, {300, 202}, {150, 101}, {0, 202}})
    EXPECT_EQ(wide.GetRows()[y][x], float((x * 7 + y * 13) % 1000 - 100)) << x << "," << y;
  // A DEM's vertical resolution and each profile's local datum apply as GDAL applies them.
  auto dem = Bytes(Data("usgsdem/grid.dem"));
  const std::string z = "2.000000D+00", datum = "   1.000000000000000D+02";
  std::copy(z.begin(), z.end(), dem.begin() + 840);
  std::copy(datum.begin(), datum.end(), dem.begin() + 1024 + 72);
  SurfMap scaled;
  ASSERT_EQ(Handler("USGS DEM Surface").Read(scaled, WriteBytes("scaled.dem", dem), ""), 0) << TakeReadProblem();
  ExpectSameAsGdal(scaled, Temp("scaled.dem"), true, 0);
  EXPECT_EQ(scaled.GetRows()[3][0], 120.0f);
  // The known grid itself, north row first in grid.asc.
  SurfMap bt;
  ASSERT_EQ(Handler("Binary Terrain Surface").Read(bt, Data("bt/grid.bt"), ""), 0);
  EXPECT_EQ(bt.GetRows()[3][0], 10.0f);
  EXPECT_EQ(bt.GetRows()[1][3], 1000.0f);
  EXPECT_EQ(bt.GetRows()[0][4], -20.0f);
}

TEST_F(HeightInterop, BilFilesThroughTheirHeaders) {
  for (const char* name : {"grid16", "gridf", "grid8", "gridu16"}) {
    const std::string base = Data(std::string("ehdr/") + name);
    std::ifstream in(base + ".hdr");
    std::stringstream text;
    text << in.rdbuf();
    BinFileIO::BinFileParms parms;
    BinFileIO::Edges edges;
    BinFileIO::ParseBilHeader(text.str(), parms, edges);
    parms.fileName = base + ".bil";
    const auto bytes = Bytes(parms.fileName);
    HeightGrid grid;
    ASSERT_EQ(BinFileIO::DecodeBinary(bytes.data(), bytes.size(), parms, {0, 0, parms.fileWidth - 1, parms.fileHeight - 1},
                                      parms.fileWidth, parms.fileHeight, grid),
              0)
        << name;
    grid.SetEdges(edges.left, edges.right, edges.top, edges.bottom);
    SurfMap s;
    ASSERT_EQ(StoreHeightGrid(s, grid), 0);
    ExpectSameAsGdal(s, parms.fileName, true, 0);
  }
}

TEST_F(HeightInterop, BilThroughTheImportDialog) {
  // The dialog answered as a user would: the header read, the surface block the file's size.
  const std::string bil = Data("ehdr/gridu16.bil");
  host().QueueFile(Data("ehdr/gridu16.hdr"));
  host().QueueDialog(platform::DialogAnswer(BinFileIO::BinFileImpDlg::kTemplateId)
                         .Set("Read BIL Header...", "1")
                         .Set("1331", "5")
                         .Set("1330", "4"));
  SurfMap s;
  ASSERT_EQ(Handler("Binary Surface").Read(s, bil, ""), 0) << TakeReadProblem();
  ExpectSameAsGdal(s, bil, true, 0);
}

TEST_F(HeightInterop, GdalReadsWhatWeWrite) {
  SurfMap s;
  Known(s);
  // BT: samples exactly, edges as ours.
  ASSERT_EQ(Handler("Binary Terrain Surface").Write(s, Temp("k.bt"), ""), 0);
  ExpectSameAsGdal(s, Temp("k.bt"), true, 0);
  EXPECT_NE(Capture("gdalinfo " + Temp("k.bt")).find("WGS 84"), std::string::npos);
  // Terragen: within the coding's step.
  TerragenSettings t;
  t.xpts = 6;
  t.ypts = 5;
  ASSERT_EQ(FileIOTer::WriteTerragen(s, Temp("k.ter"), t), 0);
  float lo, hi;
  s.GetMinMax(lo, hi);
  ExpectSameAsGdal(s, Temp("k.ter"), false, (hi - lo) / 32767.0);  // one step of the coding
  // 16-bit POV Targa: GDAL's red and green bands hold the height, the north row at the top.
  SurfMap pov;
  Fill(pov, 6, 5, [](int x, int y) { return float(x * 300 + y * 4000 + 7); });
  ASSERT_EQ(Handler("16-bit POV TGA Surface").Write(pov, Temp("k.tga"), ""), 0);
  GdalRaster red, green;
  ASSERT_TRUE(ReadWithGdal(Temp("k.tga"), Temp("r.raw"), red, false, "-b 1"));
  ASSERT_TRUE(ReadWithGdal(Temp("k.tga"), Temp("g.raw"), green, false, "-b 2"));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(green.At(x, y) + 256 * red.At(x, y), pov.GetRows()[y][x]) << x << "," << y;
  // CSV as XYZ: the plain "x,y,z" form in world units is a grid GDAL reads.
  CSVChoices csv;
  csv.format = 0;
  csv.units = 1;
  ASSERT_EQ(FileIOCSV::WriteCSV(s, Temp("k.csv"), csv), 0);
  std::rename(Temp("k.csv").c_str(), Temp("k.xyz").c_str());
  GdalRaster g;
  ASSERT_TRUE(ReadWithGdal(Temp("k.xyz"), Temp("xyz.raw"), g));
  ASSERT_EQ(g.width, 6);
  ASSERT_EQ(g.height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_NEAR(g.At(x, y), s.GetRows()[y][x], 1e-4) << x << "," << y;
  // The world coordinates are the samples' own: the first at the west and south edges, the last
  // at the east and north ones.
  EXPECT_NEAR(g.left + (g.right - g.left) / 12, 10.0, 1e-4);
  EXPECT_NEAR(g.bottom + (g.top - g.bottom) / 10, 40.0, 1e-4);
}

}  // namespace
