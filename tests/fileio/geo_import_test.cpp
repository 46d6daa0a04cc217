// Geographic import: DTED discs and SRTM tiles made by GDAL from a known grid, laid out in mixed
// case, mosaicked and compared sample by sample; the Multi-File Image and DTED Backfill commands
// with their undo entries and the selection weighting; the SRTM hole healer.
#include "fileio/geo_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "platform/paths.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"

namespace fs = std::filesystem;

namespace {

bool HaveGdal() { return std::system("command -v gdal_translate >/dev/null 2>&1") == 0; }

// The known terrain: a height for every post of a grid of `perDegree` posts a degree, by global
// post index, so neighbouring cells and tiles agree on their shared edges.
int KnownHeight(long X, long Y) { return static_cast<int>((X * 7 + Y * 13) % 3000) - 1000; }

long PostIndex(double degrees, double origin, int perDegree) {
  return std::lround((degrees - origin) * perDegree);
}

class GeoImportTest : public DocumentFolderTest {
 protected:

  // One degree of the known terrain at `perDegree` posts a degree (n = perDegree + 1 a side),
  // as a grid-registered EHdr file GDAL can translate, the north row first.
  std::string WriteKnownCell(double west, double south, int perDegree) {
    const int n = perDegree + 1;
    const std::string base = Dir("src_" + std::to_string(static_cast<int>(west)) + "_" +
                                 std::to_string(static_cast<int>(south)) + "_" + std::to_string(perDegree));
    std::vector<int16_t> v(static_cast<size_t>(n) * n);
    const long X0 = PostIndex(west, -180, perDegree), Y0 = PostIndex(south, -90, perDegree);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) v[static_cast<size_t>(r) * n + c] = static_cast<int16_t>(KnownHeight(X0 + c, Y0 + n - 1 - r));
    std::ofstream(base + ".bil", std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * 2));
    const double step = 1.0 / perDegree;
    std::ofstream hdr(base + ".hdr");
    hdr.precision(17);
    hdr << "BYTEORDER I\nLAYOUT BIL\nNROWS " << n << "\nNCOLS " << n << "\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\n"
        << "ULXMAP " << west << "\nULYMAP " << south + 1 << "\nXDIM " << step << "\nYDIM " << step << "\n";
    return base + ".bil";
  }
  void Translate(const std::string& format, const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    const std::string command =
        "gdal_translate -q -a_srs EPSG:4326 -of " + format + " '" + from + "' '" + to + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // A DTED Level 1 cell (3" posts) of the known terrain at the relative path on the disc.
  void MakeDTEDCell(double west, double south, const std::string& relative) {
    Translate("DTED", WriteKnownCell(west, south, 1200), Dir(relative));
  }
  void WriteONCDir(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(Dir(relative)).parent_path());
    std::ofstream(Dir(relative)) << text;
  }
  // The disc of the two cells W122 N45 and W121 N45, its names in mixed case.
  void MakeTwoCellDisc(const std::string& disc) {
    MakeDTEDCell(-122, 45, disc + "/dted/W122/n45.DT1");
    MakeDTEDCell(-121, 45, disc + "/DTED/w121/N45.dt1");
    WriteONCDir(disc + "/text/ONC.DIR", "    W122\n         N45\n    W121\n         N45\n");
  }
  // Every sample equals the known terrain at its post (the area is aligned with the posts).
  void ExpectKnown(const SurfMap& s, double west, double south, int perDegree, int stride, float tolerance) {
    const long X0 = PostIndex(west, -180, perDegree), Y0 = PostIndex(south, -90, perDegree);
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x)
        ASSERT_NEAR(s.GetRows()[y][x], KnownHeight(X0 + x * stride, Y0 + y * stride), tolerance) << x << "," << y;
  }

};

TEST(GeoImportAngles, ParsesSevenAndEightCharacterAngles) {
  struct Case {
    const char* text;
    double degrees;
  } cases[] = {{"1203015W", -(120 + 30 / 60.0 + 15 / 3600.0)},
               {"452030N", 45 + 20 / 60.0 + 30 / 3600.0},
               {"0450000s", -45.0},
               {"0070000E", 7.0}};
  for (const Case& c : cases) EXPECT_NEAR(GeoImport::ParseDMSAngle(c.text), c.degrees, 1e-12) << c.text;
  // Letters where digits belong once read as 0 degrees: now they are no angle at all.
  for (const char* bad : {"0A00000E", "ABCDEFGN", "1206015W", "1200060E", "12000000", "120000", "1200000E0", ""})
    EXPECT_TRUE(std::isnan(GeoImport::ParseDMSAngle(bad))) << bad;
}

TEST(GeoImportIndex, CoverageOfTheIndexAndHelpers) {
  const GeoImport::GeoBounds c = GeoImport::ParseONCDir("    W122\r\n         N45\r\n         N46\n    E007\n         S01\n");
  EXPECT_EQ(c.west, -122);
  EXPECT_EQ(c.east, 8);
  EXPECT_EQ(c.south, -1);
  EXPECT_EQ(c.north, 47);
  const GeoImport::GeoBounds empty = GeoImport::ParseONCDir("no entries\n");
  EXPECT_GT(empty.west, empty.east);
  EXPECT_GT(empty.south, empty.north);
  for (auto [lat, factor] : {std::pair{0.0, 1}, {-49.9, 1}, {50.0, 2}, {70.0, 3}, {75.0, 4}, {80.0, 6}})
    EXPECT_EQ(GeoImport::DTEDLongitudeIntervalFactor(lat), factor) << lat;
  EXPECT_TRUE(GeoImport::LongitudeRangeNeedsWrap(-122, -121));
  EXPECT_FALSE(GeoImport::LongitudeRangeNeedsWrap(7, 8));
  // A no-data value outside 16 bits is clamped rather than wrapped (40000 once became -25536).
  EXPECT_EQ(GeoImport::FillValueOf(40000), 32767.0f);
  EXPECT_EQ(GeoImport::FillValueOf(-32767.9), -32767.0f);
}

TEST_F(GeoImportTest, DTEDPostsDecodeSignAndMagnitudeAndShortCellsReadAsFill) {
  // A hand-made cell: label, then one line of 3 posts, the file cut inside the second line.
  std::vector<uint8_t> b(3428, ' ');
  const char* uhl = "UHL11220000W0450000N030003000    U  ";
  std::memcpy(b.data(), uhl, std::strlen(uhl));
  std::memcpy(b.data() + 47, "00020003", 8);
  const uint8_t line0[] = {0xAA, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x05, 0xFF, 0xFF, 0x00, 0x07, 0, 0, 0, 0};
  b.insert(b.end(), std::begin(line0), std::end(line0));
  b.insert(b.end(), {0xAA, 0, 0, 0, 0, 0, 0, 0, 0x00});
  const std::string path = Dir("cell.dt1");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  GeoImport::DTEDCell cell;
  ASSERT_TRUE(cell.Open(path));
  GeoImport::DTEDCellLabel label;
  ASSERT_TRUE(cell.ReadLabel(label));
  EXPECT_EQ(label.longitudeLines, 2);
  EXPECT_EQ(label.latitudePoints, 3);
  float posts[3];
  cell.ReadPosts(0, 0, 3, 3, -9, posts);
  EXPECT_EQ(posts[0], -5);
  EXPECT_EQ(posts[1], -32767);
  EXPECT_EQ(posts[2], 7);
  cell.ReadPosts(1, 0, 3, 3, -9, posts);
  EXPECT_EQ(posts[0], -9);
  EXPECT_EQ(posts[2], -9);

  // Intervals of 0 would divide by zero: such a label is refused.
  std::memcpy(b.data() + 20, "0000", 4);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  GeoImport::DTEDCell zero;
  ASSERT_TRUE(zero.Open(path));
  EXPECT_FALSE(zero.ReadLabel(label));
}

TEST_F(GeoImportTest, DTEDMosaicOfAMixedCaseDiscMatchesGdal) {
  if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  MakeTwoCellDisc("disc");
  SurfMap s;
  ASSERT_EQ(GeoImport::ImportElevationArea(s, Dir("disc"), -122, -120, 46, 45, 2401, 1201, 0, -32767, true), 1);
  EXPECT_TRUE(host().Messages().empty());
  double l, r, t, b;
  s.GetEdges(l, r, t, b);
  EXPECT_EQ(l, -122);
  EXPECT_EQ(r, -120);
  EXPECT_EQ(t, 46);
  EXPECT_EQ(b, 45);
  ExpectKnown(s, -122, 45, 1200, 1, 0.01f);

  // What GDAL itself reads from the western cell, the north row first.
  const std::string raw = Dir("gdal.bil");
  ASSERT_EQ(std::system(("gdal_translate -q -of EHdr -ot Int16 '" + Dir("disc/dted/W122/n45.DT1") + "' '" + raw +
                         "' >/dev/null 2>&1").c_str()),
            0);
  std::ifstream in(raw, std::ios::binary);
  std::vector<int16_t> g(1201 * 1201);
  in.read(reinterpret_cast<char*>(g.data()), std::streamsize(g.size() * 2));
  for (int y = 0; y < 1201; ++y)
    for (int x = 0; x < 1201; ++x)
      ASSERT_NEAR(s.GetRows()[y][x], g[static_cast<size_t>(1200 - y) * 1201 + x], 0.01f) << x << "," << y;
}

TEST_F(GeoImportTest, MissingCornersAskForTheNextDiscAndLaterPassesKeepEarlierSamples) {
  if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  MakeDTEDCell(-122, 45, "disc1/DTED/W122/N45.DT1");
  WriteONCDir("disc1/TEXT/ONC.DIR", "    W122\n         N45\n");
  MakeDTEDCell(-121, 45, "disc2/DTED/W121/N45.DT1");
  WriteONCDir("disc2/TEXT/ONC.DIR", "    W121\n         N45\n");
  GeoImport::MosaicGrid grid;
  grid.columns = 241;
  grid.rows = 61;
  grid.values.assign(241 * 61, -7);
  GeoImport::DTEDImportArea area{-122, -120, 45, 45.5, 241, 61, 2.0 / 240, 0.5 / 60};

  // The first disc holds the western half: the prompt names the two eastern corners missing.
  host().QueueMessageAnswer(platform::IDCANCEL);
  EXPECT_EQ(GeoImport::ImportDTEDMosaic(grid, Dir("disc1"), area, -7, true, true), 1);
  ASSERT_EQ(host().Messages().size(), 1u);
  EXPECT_EQ(host().Messages()[0].text,
            "Not all corners have been found\nX O  X = data, O = no data\nX O\n\nPlease mount next CD-ROM");
  EXPECT_EQ(grid.At(240, 30), -7);
  EXPECT_NE(grid.At(0, 0), -7);

  // The next disc writes only samples still at the fill value.
  grid.At(0, 0) = 12345;
  EXPECT_EQ(GeoImport::ImportDTEDMosaic(grid, Dir("disc2"), area, -7, true, false), 1);
  EXPECT_EQ(grid.At(0, 0), 12345);
  const long X0 = PostIndex(-122, -180, 1200), Y0 = PostIndex(45, -90, 1200);
  EXPECT_NEAR(grid.At(240, 30), KnownHeight(X0 + 240 * 10, Y0 + 30 * 10), 0.01);
}

TEST_F(GeoImportTest, SRTMTilesOfBothResolutionsTakeTheirSizeFromTheFile) {
  if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  // 3" tiles (1201 a side) in lower case, a 1" tile (3601) in upper case.
  Translate("SRTMHGT", WriteKnownCell(-122, 45, 1200), Dir("srtm3/n45w122.hgt"));
  Translate("SRTMHGT", WriteKnownCell(-121, 45, 1200), Dir("srtm3/N45W121.HGT"));
  SurfMap s;
  ASSERT_EQ(GeoImport::ImportElevationArea(s, Dir("srtm3"), -122, -120, 46, 45, 2401, 1201, 1, -32767, true), 1);
  ExpectKnown(s, -122, 45, 1200, 1, 0.01f);

  Translate("SRTMHGT", WriteKnownCell(7, 45, 3600), Dir("srtm1/N45E007.hgt"));
  SurfMap one;
  ASSERT_EQ(GeoImport::ImportElevationArea(one, Dir("srtm1"), 7, 8, 46, 45, 1201, 1201, 1, -32767, true), 1);
  ExpectKnown(one, 7, 45, 3600, 3, 0.01f);

  // A file of another size is no tile: its samples keep the fill value.
  fs::create_directories(Dir("bad"));
  std::ofstream(Dir("bad/N45E007.hgt"), std::ios::binary) << "short";
  SurfMap none;
  ASSERT_EQ(GeoImport::ImportElevationArea(none, Dir("bad"), 7, 8, 46, 45, 11, 11, 1, -100, true), 1);
  EXPECT_EQ(none.GetRows()[5][5], -100);
}

TEST_F(GeoImportTest, AreaImportRefusesSizesBelowTwoAndEmptyDiscs) {
  SurfMap s;
  EXPECT_EQ(GeoImport::ImportElevationArea(s, Dir(), 7, 8, 46, 45, 1, 10, 1, 0, true), 0);
  ASSERT_EQ(host().Messages().size(), 1u);
  EXPECT_EQ(host().Messages()[0].text, "Unable to import 0-sized image");
  EXPECT_EQ(GeoImport::ImportElevationArea(s, Dir("nodisc"), 7, 8, 46, 45, 10, 10, 0, 0, true), 0);
  EXPECT_EQ(host().Messages().back().text, "Error opening dted onc.dir text file");
  WriteONCDir("other/TEXT/ONC.DIR", "    E100\n         N10\n");
  EXPECT_EQ(GeoImport::ImportElevationArea(s, Dir("other"), 7, 8, 46, 45, 10, 10, 0, 0, true), 0);
  EXPECT_EQ(host().Messages().back().text, "Defined area not on this CD-ROM");
}

TEST_F(GeoImportTest, AroundThePointCorrectsTheLongitudeOnce) {
  PersistentSettings& s = GetPersistentSettings();
  s.importCenLat = 75;
  s.importCenLon = 10;
  s.museXSize = 5;
  s.museYSize = 5;
  s.museDataType = 1;  // SRTM: no tiles here, only the area matters
  const double r = 50000 * 9.013372974228555e-6;
  for (bool correction : {false, true}) {
    SurfMap m;
    GeoImport::ImportElevationAroundPoint(m, Dir(), 50000, correction, -32767);
    double l, rt, t, b;
    m.GetEdges(l, rt, t, b);
    const double half = correction ? r / std::cos(75 * 3.141592653589793 / 180) : r * 4;
    EXPECT_NEAR(rt - 10, half, 1e-9) << correction;
    EXPECT_NEAR(t - 75, r, 1e-9);
    s.importCenLat = 75;
    s.importCenLon = 10;
  }
}

TEST_F(GeoImportTest, EdgesInMetresAreRefusedBeforeAnythingChanges) {
  // A DEM in metres: the dialog proposes the document's edges, which are no degrees. Every area
  // command refuses them with its reason and leaves the document, its file and its undo list.
  OpenDocument(8, 8);
  doc_->SetPathName(Dir("dem.bt"));
  SurfMap& s = *doc_->GetContext().surface;
  s.SetEdges(0, 12090, 10320, 0);
  s.GetRows()[3][3] = 7;
  const auto refused = [&](const char* what) {
    ASSERT_FALSE(host().Messages().empty()) << what;
    EXPECT_NE(host().Messages().back().text.find("are not degrees of latitude and longitude"), std::string::npos)
        << what << ": " << host().Messages().back().text;
    double l, r, t, b;
    doc_->GetContext().surface->GetEdges(l, r, t, b);
    EXPECT_EQ(r, 12090) << what;
    EXPECT_EQ(doc_->GetContext().surface->GetRows()[3][3], 7) << what;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 0) << what;
    EXPECT_EQ(doc_->GetPathName(), Dir("dem.bt")) << what;
  };
  for (const char* type : {"SRTM", "DTED Level 1"}) {
    host().QueueDialog(platform::DialogAnswer(452).Set("1100", Dir()).Set("1149", type).Set("1555", "9").Set("1238", "9"));
    ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdMultiFileImport, *doc_));
    refused(type);
  }
  // Around a point with a radius of a million kilometres.
  host().QueueDialog(platform::DialogAnswer(452).Set("1100", Dir()).Set("1103", "1").Set("1397", "1e9"));
  ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdMultiFileImport, *doc_));
  refused("centre and radius");
  ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdDTEDBackfill, *doc_));
  refused("DTED Backfill");
  // The batch tiles and the Lookwell blocks take their areas through the same check.
  SurfMap tile;
  EXPECT_EQ(GeoImport::ImportElevationArea(tile, Dir(), 0, 12090, 10320, 0, 9, 9, 1, 0, true), 0);
  EXPECT_FALSE(tile.HasStorage());
  host().QueueDialog(platform::DialogAnswer(462)
                         .Set("1519", "1e17")
                         .Set("1091", "-1e17")
                         .Set("1286", "0")
                         .Set("1417", "1")
                         .Set("Latitude Step:", "1")
                         .Set("Longitude Step:", "1"));
  ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdLookwellTerrainExport, *doc_));
  refused("Lookwell");
  for (const auto& edges : {std::array<double, 4>{-180, 180, 90, -90}, std::array<double, 4>{170, 190, 10, -10},
                            std::array<double, 4>{-350, -10, 0, -5}})
    EXPECT_EQ(GeoImport::GeographicAreaProblem(edges[0], edges[1], edges[2], edges[3]), "") << edges[0];
  for (const auto& edges : {std::array<double, 4>{0, 12090, 10320, 0}, std::array<double, 4>{-200, 200, 1, 0},
                            std::array<double, 4>{0, 1, 91, 0}, std::array<double, 4>{0, NAN, 1, 0}})
    EXPECT_NE(GeoImport::GeographicAreaProblem(edges[0], edges[1], edges[2], edges[3]), "") << edges[0];
}

TEST_F(GeoImportTest, TileLoopsAreBoundedAndServeCancelAtEveryTile) {
  // An area of more tiles than the earth holds is refused with a message, before the loop.
  GeoImport::MosaicGrid grid;
  grid.columns = grid.rows = 2;
  grid.values.assign(4, 0);
  GeoImport::DTEDImportArea huge{0, 12090, 0, 10320, 2, 2, 12090, 10320};
  EXPECT_EQ(GeoImport::ImportSRTMMosaic(grid, Dir(), huge, -1), 0);
  EXPECT_NE(host().Messages().back().text.find("one import reads at most 65341"), std::string::npos)
      << host().Messages().back().text;

  // The whole earth over a folder without tiles: the progress moves and Cancel is heard at the
  // tiles themselves, long before the 65341 of them are looked for.
  GeoImport::DTEDImportArea earth{-180, 180, -90, 90, 2, 2, 360, 180};
  {
    test::RecordingTherm therm;
    therm.cancelAtPump = 40;
    test::ScopedTherm scoped(therm);
    EXPECT_EQ(GeoImport::ImportSRTMMosaic(grid, Dir(), earth, -1), 0);
    EXPECT_EQ(therm.pumps, 40);
    ASSERT_GE(therm.updates.size(), 2u);
    EXPECT_GT(therm.updates.back(), therm.updates.front());
  }
  // The same for the DTED disc whose index claims the whole earth and holds no cell.
  WriteONCDir("wide/TEXT/ONC.DIR", "    W180\n         S90\n    E179\n         N89\n");
  {
    test::RecordingTherm therm;
    therm.cancelAtPump = 40;
    test::ScopedTherm scoped(therm);
    EXPECT_EQ(GeoImport::ImportDTEDMosaic(grid, Dir("wide"), earth, -1, true, true), 0);
    EXPECT_EQ(therm.pumps, 40);
  }
  // Without a cancel a wide area of missing tiles ends, every tile served.
  {
    test::RecordingTherm therm;
    test::ScopedTherm scoped(therm);
    GeoImport::DTEDImportArea wide{0, 30, 0, 30, 2, 2, 30, 30};
    EXPECT_EQ(GeoImport::ImportSRTMMosaic(grid, Dir(), wide, -1), 1);
    EXPECT_GE(therm.pumps, 31 * 31);
  }
}

TEST_F(GeoImportTest, MultiFileImageIsUndoableAndWeightsTheSelectionOnce) {
  if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  Translate("SRTMHGT", WriteKnownCell(-122, 45, 1200), Dir("tiles/N45W122.hgt"));
  OpenDocument(121, 121);
  SurfMap& s = *doc_->GetContext().surface;
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 121; ++x) s.GetRows()[y][x] = 100;
  Selection& sel = *s.GetSelection();
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 121; ++x) sel.SetByte(x, y, x < 60 ? 0 : 128);
  sel.SetActive(true);
  host().QueueDialog(platform::DialogAnswer(452)
                         .Set("1100", Dir("tiles"))
                         .Set("1149", "SRTM")
                         .Set("1139", "1")
                         .Set("1519", "46")
                         .Set("1286", "-122")
                         .Set("1417", "-121")
                         .Set("1091", "45")
                         .Set("1555", "121")
                         .Set("1238", "121"));
  ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdMultiFileImport, *doc_));
  EXPECT_TRUE(doc_->IsModified());
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  const long X0 = PostIndex(-122, -180, 1200), Y0 = PostIndex(45, -90, 1200);
  for (int y = 0; y < 121; y += 7)
    for (int x = 0; x < 121; x += 5) {
      const float imported = static_cast<float>(KnownHeight(X0 + x * 10, Y0 + y * 10));
      const float expected = x < 60 ? 100.0f : 100.0f + 128 * Selection::kWeightScale * (imported - 100.0f);
      ASSERT_NEAR(s.GetRows()[y][x], expected, 0.01f) << x << "," << y;
    }
  EXPECT_EQ(GetPersistentSettings().importRootPath, Dir("tiles"));
  EXPECT_EQ(doc_->GetTitle(), Dir("tiles") + "/CDIMPORT.DTE");
  doc_->OnEditUndo();
  EXPECT_EQ(doc_->GetContext().surface->GetRows()[60][100], 100);
}

TEST_F(GeoImportTest, DTEDBackfillFillsOnlyVoidsAndCanBeUndone) {
  if (!HaveGdal()) GTEST_SKIP() << "GDAL is not installed";
  MakeTwoCellDisc("dted128");
  profile().WriteString("Settings", "DTEDBackfillRoot", Dir("dted128"));
  OpenDocument(61, 31);
  SurfMap& s = *doc_->GetContext().surface;
  s.SetEdges(-122, -120, 45.5, 45);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 61; ++x) s.GetRows()[y][x] = (x + y) % 3 == 0 ? -32768.0f : 5.0f;
  ASSERT_TRUE(DocCommandTable::Instance().Run(cmd::kCmdDTEDBackfill, *doc_));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_TRUE(doc_->IsModified());
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 61; ++x) {
      const float v = doc_->GetContext().surface->GetRows()[y][x];
      if ((x + y) % 3 == 0)
        EXPECT_NE(v, -32768.0f) << x << "," << y;
      else
        EXPECT_EQ(v, 5.0f) << x << "," << y;
    }
}

TEST(HealSRTMHoles, HolesCloseFromTheirRimsAndEdgesCopyInwards) {
  SurfMap s;
  ASSERT_EQ(s.SetSize(6, 5), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) s.GetRows()[y][x] = 10.0f + x;
  // An interior hole two wide, a void on the west edge and a void corner.
  s.GetRows()[2][2] = s.GetRows()[2][3] = -32768;
  s.GetRows()[2][0] = -32768;
  s.GetRows()[4][5] = -32768;
  s.HealSRTMHoles();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_GT(s.GetRows()[y][x], 0) << x << "," << y;
  EXPECT_EQ(s.GetRows()[2][0], 11.0f);  // copied from column 1
  EXPECT_EQ(s.GetRows()[4][5], 14.0f);  // the diagonal inner neighbour (4, 3)

  // Too narrow to have inner neighbours: left alone, no reads past the edge.
  SurfMap thin;
  ASSERT_EQ(thin.SetSize(2, 4), 0);
  thin.GetRows()[1][0] = -32768;
  thin.HealSRTMHoles();
  EXPECT_EQ(thin.GetRows()[1][0], -32768);
}

TEST(Paths, ResolvesNamesInEitherCaseAndJoinsOnce) {
  const fs::path d = fs::temp_directory_path() / ("ferrow_paths_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d / "dted" / "W122");
  std::ofstream(d / "dted" / "W122" / "n45.DT1") << "x";
  const auto found = platform::ResolvePathNoCase(d.string(), "DTED/w122/N45.dt1");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (d / "dted" / "W122" / "n45.DT1").string());
  EXPECT_FALSE(platform::ResolvePathNoCase(d.string(), "DTED/W123/N45.DT1"));
  EXPECT_FALSE(platform::ResolvePathNoCase(d.string(), "../x"));
  EXPECT_EQ(platform::JoinPath("/a/b/", "c"), "/a/b/c");
  EXPECT_EQ(platform::JoinPath("/a/b", "/c"), "/a/b/c");
  EXPECT_EQ(platform::JoinPath("/", "c"), "/c");
  EXPECT_TRUE(platform::IsPlainFileName("a.bmp"));
  for (const char* bad : {"", ".", "..", "a/b", "/etc/passwd"}) EXPECT_FALSE(platform::IsPlainFileName(bad)) << bad;
  fs::remove_all(d);
}

}  // namespace
