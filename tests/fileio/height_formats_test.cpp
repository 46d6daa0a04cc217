// The height formats: hand-made fixtures of the formats no public tool writes, round trips of
// every writer, and the cases where the reader or writer used to lose or misplace heights.
#include "fileio/height_formats.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "fileio/binary_import.h"
#include "fileio/byte_order.h"
#include "format_test_support.h"

namespace {

using namespace FileOperations;

float HandMade(int x, int y) { return float(x * 10 + y * 100 - 50); }

class HeightFormats : public FormatTest {
 protected:
  void TearDown() override {
    ResetPersistentSettings();
    GetTerragenSettings() = TerragenSettings();
    GetCSVChoices() = CSVChoices();
    FormatTest::TearDown();
  }
  std::string Read(const std::string& handler, const std::string& path, SurfMap& s) {
    const int rc = Handler(handler).Read(s, path, "");
    return rc == 0 ? std::string() : "code " + std::to_string(rc) + ": " + TakeReadProblem();
  }
  static void ExpectEdges(const SurfMap& s, double l, double r, double t, double b, const std::string& what) {
    double L, R, T, B;
    s.GetEdges(L, R, T, B);
    EXPECT_DOUBLE_EQ(L, l) << what;
    EXPECT_DOUBLE_EQ(R, r) << what;
    EXPECT_DOUBLE_EQ(T, t) << what;
    EXPECT_DOUBLE_EQ(B, b) << what;
  }
  std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(HeightFormats, HandMadeFilesReadTheirKnownGrid) {
  struct Case {
    const char* file;
    const char* handler;
    float (*expected)(int x, int y);
    bool edges;
  };
  const Case cases[] = {
      {"float.mdr", "MDR Surface", HandMade, true},
      // Deltas run on through the rows: sample k in file order is -50 + 330 (k + 1).
      {"delta16.mdr", "MDR Surface", [](int x, int y) { return -50.0f + 330.0f * float(y * 4 + x + 1); }, true},
      {"grid.dte", "Muse DTED Surface", HandMade, true},
      {"grid.stm", "STM Surface", HandMade, false},
      {"double.mat", "Matlab MAT Surface", HandMade, false},
      {"grid.vistapro.dem", "Vistapro Surface", HandMade, false},
      // Compressed Vistapro rows hold unsigned values.
      {"compressed.vistapro.dem", "Vistapro Surface", [](int x, int y) { return float(uint16_t(int(HandMade(x, y)))); }, false},
      // ".dem" finds the USGS reader, which hands a Vistapro file on.
      {"grid.vistapro.dem", "USGS DEM Surface", HandMade, false},
      // The image identification is skipped; descriptor 0 puts the first row at the south.
      {"id-bottom-left.tga", "16-bit POV TGA Surface", [](int x, int y) { return HandMade(x, y) + 50; }, false},
  };
  for (const Case& c : cases) {
    SurfMap s;
    s.SetEdges(1, 2, 3, 4);
    ASSERT_EQ(Read(c.handler, Data(std::string("handmade/") + c.file), s), "") << c.file;
    ASSERT_EQ(s.GetWidth(), 4) << c.file;
    ASSERT_EQ(s.GetHeight(), 3) << c.file;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetRows()[y][x], c.expected(x, y)) << c.file << " at " << x << "," << y;
    if (c.edges) ExpectEdges(s, 10, 12, 41.5, 40, c.file);
    else ExpectEdges(s, 1, 2, 3, 4, c.file);
  }
}

TEST_F(HeightFormats, EveryWriterRoundTrips) {
  SurfMap s;
  Fill(s, 7, 5, [](int x, int y) { return float(x * 300 - y * 170 + 40); });  // -640 .. 1840, whole numbers
  s.SetEdges(-3, 4, 2.5, -2.5);
  struct Case {
    const char* name;
    std::function<int(SurfMap&, const std::string&)> write;
    const char* reader;
    double tolerance;
    bool edges;
    std::function<float(float)> expected;  // from the height written
  };
  auto identity = [](float v) { return v; };
  TerragenSettings ter;
  ter.xpts = 7;
  ter.ypts = 5;
  ter.zScale = 2.5f;
  const Case cases[] = {
      {"r.mat", WriteWith("Matlab MAT Surface"), "Matlab MAT Surface", 0, false, identity},
      {"r32.mdr", WriteMDRAs(0), "MDR Surface", 0, true, identity},
      {"r16.mdr", WriteMDRAs(1), "MDR Surface", 2480.0 / 65535 + 1e-3, true, identity},
      {"r8.mdr", WriteMDRAs(2), "MDR Surface", 2480.0 / 255 + 1e-3, true, identity},
      {"r.dte", WriteWith("Muse DTED Surface"), "Muse DTED Surface", 0, true, identity},
      {"r.bt", WriteWith("Binary Terrain Surface"), "Binary Terrain Surface", 0, true, identity},
      {"r.ter", [&](SurfMap& m, const std::string& p) { return FileIOTer::WriteTerragen(m, p, ter); }, "Terragen Surface",
       2.5 * 2480.0 / 2.5 / 65534 + 1e-3, false, identity},
      // STM keeps 0..32767 across the range; POV Targa clamps to 0..65535.
      {"r.stm", WriteWith("STM Surface"), "STM Surface", 0, false,
       [](float v) { return float(int((v + 640.0f) * (32767.0f / 2480.0f))); }},
      {"r.tga", WriteWith("16-bit POV TGA Surface"), "16-bit POV TGA Surface", 0, false,
       [](float v) { return v < 0 ? 0.0f : v; }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.write(s, Temp(c.name)), 0) << c.name;
    SurfMap back;
    back.SetEdges(7, 8, 9, 6);
    ASSERT_EQ(Read(c.reader, Temp(c.name), back), "") << c.name;
    ASSERT_EQ(back.GetWidth(), 7) << c.name;
    ASSERT_EQ(back.GetHeight(), 5) << c.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        ASSERT_NEAR(back.GetRows()[y][x], c.expected(s.GetRows()[y][x]), c.tolerance) << c.name << " at " << x << "," << y;
    if (c.edges) ExpectEdges(back, -3, 4, 2.5, -2.5, c.name);
  }
}

TEST_F(HeightFormats, MuseEdgesSurviveRepeatedRoundTrips) {
  // Each save and load used to pull the east and north edges in by one sample.
  SurfMap s;
  Fill(s, 8, 4, [](int x, int y) { return float(x + y); });
  s.SetEdges(10, 14, 42, 40);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(Handler("Muse DTED Surface").Write(s, Temp("e.dte"), ""), 0);
    ASSERT_EQ(Read("Muse DTED Surface", Temp("e.dte"), s), "");
  }
  ExpectEdges(s, 10, 14, 42, 40, "after three round trips");
}

TEST_F(HeightFormats, ReadWindowOfMuseAndDtedReads) {
  SurfMap s;
  Fill(s, 6, 100, [](int x, int y) { return float(x + 10 * y); });
  s.SetEdges(0, 6, 100, 0);
  ASSERT_EQ(Handler("Muse DTED Surface").Write(s, Temp("w.dte"), ""), 0);
  PersistentSettings& settings = GetPersistentSettings();
  struct Case {
    unsigned skipX, skipY, xSize, ySize;
    int width, height;  // 0: refused
  };
  const Case cases[] = {
      // An offset with the automatic size takes the rest of the file (it used to read past the row
      // and end with a failure reported after the partial read).
      {0, 10, 0, 0, 6, 90},
      {2, 0, 0, 0, 4, 100},
      {1, 5, 3, 20, 3, 20},
      {0, 0, 7, 0, 0, 0},    // wider than the file
      {6, 0, 0, 0, 0, 0},    // nothing left
      {0, 90, 0, 11, 0, 0},  // past the last row
  };
  for (const Case& c : cases) {
    settings.museReadInfo = 1;
    host().QueueDialog(platform::DialogAnswer(FileIOMuseReadDlg::kTemplateId)
                           .Set("X Offset:", std::to_string(c.skipX))
                           .Set("Y Offset:", std::to_string(c.skipY))
                           .Set("X Size:", std::to_string(c.xSize))
                           .Set("Y Size:", std::to_string(c.ySize)));
    SurfMap r;
    const std::string problem = Read("Muse DTED Surface", Temp("w.dte"), r);
    const std::string what = std::to_string(c.skipX) + "," + std::to_string(c.skipY) + " " + std::to_string(c.xSize) +
                             "x" + std::to_string(c.ySize);
    if (c.width == 0) {
      EXPECT_NE(problem, "") << what;
      EXPECT_NE(problem.find("read window"), std::string::npos) << what << ": " << problem;
      continue;
    }
    ASSERT_EQ(problem, "") << what;
    ASSERT_EQ(r.GetWidth(), c.width) << what;
    ASSERT_EQ(r.GetHeight(), c.height) << what;
    EXPECT_EQ(r.GetRows()[0][0], float(c.skipX + 10 * c.skipY)) << what;
    ExpectEdges(r, c.skipX, c.skipX + c.width, c.skipY + c.height, c.skipY, what);
    EXPECT_EQ(settings.museSkipY, int(c.skipY)) << "the window is kept";
  }
  // Without the prompt the whole file is read and the stored window (also the area import's size)
  // is left as it was.
  settings.museReadInfo = 0;
  settings.museXSize = 1200;
  settings.museSkipY = 10;
  SurfMap whole;
  ASSERT_EQ(Read("Muse DTED Surface", Temp("w.dte"), whole), "");
  EXPECT_EQ(whole.GetHeight(), 100);
  ASSERT_EQ(Read("DMA DTED Cell Surface", Data("dted/cell.dt1"), whole), "");
  EXPECT_EQ(whole.GetWidth(), 120) << "a stale window is not applied";
  EXPECT_EQ(settings.museXSize, 1200);
  EXPECT_EQ(settings.museSkipY, 10);
  // Cancel reads nothing and reports nothing: the road sees a cancel.
  settings.museReadInfo = 1;
  host().QueueDialogCancel(FileIOMuseReadDlg::kTemplateId);
  EXPECT_EQ(Handler("DMA DTED Cell Surface").Read(whole, Data("dted/cell.dt1"), ""), -107);
  EXPECT_TRUE(GetTherm().IsCancelled());
  GetTherm().ClearCancel();
}

// The Muse and DTED functions answer with their error texts, and the reason follows the text in
// the read problem.
TEST_F(HeightFormats, MuseAndDtedReadsAnswerWithTheirErrorTexts) {
  SurfMap s;
  Fill(s, 6, 5, [](int x, int y) { return float(x + 10 * y); });
  ASSERT_EQ(WriteMuseDTED(s, Temp("m.dte")), nullptr);
  EXPECT_STREQ(WriteMuseDTED(s, Temp("no-such-folder/m.dte")), "OPEN");
  const std::vector<uint8_t> good = Bytes(Temp("m.dte"));
  std::vector<uint8_t> zero = good;
  PutLE32(&zero[184], 0);
  std::vector<uint8_t> wide = good;
  PutLE32(&wide[184], 9);
  const std::vector<uint8_t> cut(good.begin(), good.begin() + 1000);
  const std::vector<uint8_t> rowsShort(good.begin(), good.end() - 3);
  struct Case {
    std::string path;
    const char* text;  // null: read
  };
  // Each read answers with its text, and the problem it keeps starts with that text.
  auto check = [](const std::vector<Case>& cases, const char* (*read)(SurfMap&, const std::string&, const ReadWindow&)) {
    for (const Case& c : cases) {
      SurfMap r;
      const char* text = read(r, c.path, ReadWindow());
      const std::string problem = TakeReadProblem();
      if (!c.text) {
        EXPECT_EQ(text, nullptr) << c.path << ": " << problem;
        EXPECT_TRUE(r.HasStorage()) << c.path;
        continue;
      }
      ASSERT_NE(text, nullptr) << c.path;
      EXPECT_STREQ(text, c.text) << c.path;
      EXPECT_EQ(problem.rfind(std::string(c.text), 0), 0u) << problem;
    }
  };
  check({{Temp("m.dte"), nullptr},
         {Temp("absent.dte"), "READ HEADER"},
         {WriteBytes("cut.dte", cut), "READ HEADER"},
         {WriteBytes("zero.dte", zero), "SIZE PROBLEM"},
         {WriteBytes("wide.dte", wide), "READ"},
         {WriteBytes("short.dte", rowsShort), "READ"}},
        ReadMuseDTED);
  std::vector<uint8_t> cell = Bytes(Data("dted/cell.dt1"));
  std::vector<uint8_t> noLines = cell, cutCell(cell.begin(), cell.begin() + 4000);
  std::memcpy(&noLines[47], "0001", 4);
  check({{Data("dted/cell.dt1"), nullptr},
         {Temp("absent.dt1"), "OPEN FILE"},
         {Data("hostile/letters-in-origin.dt1"), "OPEN FILE"},
         {WriteBytes("one-line.dt1", noLines), "SIZE PROBLEM"},
         {WriteBytes("cut.dt1", cutCell), "READ"}},
        ReadDTEDCell);
}

TEST_F(HeightFormats, DtedCellPostsAndWindow) {
  // The cell's posts: (37 x + 11 y) % 900 - 300 from the west and south, signed magnitude.
  PersistentSettings& settings = GetPersistentSettings();
  settings.museReadInfo = 1;
  host().QueueDialog(platform::DialogAnswer(FileIOMuseReadDlg::kTemplateId).Set("1561", "3").Set("1578", "100").Set("1574", "7"));
  SurfMap s;
  ASSERT_EQ(Read("DMA DTED Cell Surface", Data("dted/cell.dt1"), s), "");
  ASSERT_EQ(s.GetWidth(), 7);
  ASSERT_EQ(s.GetHeight(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(s.GetRows()[y][x], float((37 * (x + 3) + 11 * (y + 100)) % 900 - 300)) << x << "," << y;
  const double post = 1.0 / 120;
  ExpectEdges(s, 10 - post / 2 + 3 * post, 10 - post / 2 + 10 * post, 40 - post / 2 + 120 * post, 40 - post / 2 + 100 * post, "window");
  // A window reaching past the record's posts is refused, not read from the next record.
  host().QueueDialog(platform::DialogAnswer(FileIOMuseReadDlg::kTemplateId).Set("1578", "110").Set("1592", "20"));
  EXPECT_NE(Read("DMA DTED Cell Surface", Data("dted/cell.dt1"), s), "");
}

TEST_F(HeightFormats, TerragenReadsWhatItsWriterMakes) {
  // Sizes up to 65535 (the reader used to refuse anything above 32767).
  SurfMap wide;
  Fill(wide, 40000, 2, [](int x, int y) { return float(x % 97) + y; });
  TerragenSettings t;
  t.xpts = 40000;
  t.ypts = 2;
  ASSERT_EQ(FileIOTer::WriteTerragen(wide, Temp("wide.ter"), t), 0);
  SurfMap back;
  ASSERT_EQ(Read("Terragen Surface", Temp("wide.ter"), back), "");
  EXPECT_EQ(back.GetWidth(), 40000);
  EXPECT_NEAR(back.GetRows()[1][39999], wide.GetRows()[1][39999], 0.01);
  // A surface whose whole range is below 1 keeps its shape (it used to be written flat).
  SurfMap small;
  Fill(small, 5, 3, [](int x, int y) { return 0.1f * float(x) + 0.01f * float(y); });
  t.xpts = 5;
  t.ypts = 3;
  ASSERT_EQ(FileIOTer::WriteTerragen(small, Temp("small.ter"), t), 0);
  ASSERT_EQ(Read("Terragen Surface", Temp("small.ter"), back), "");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_NEAR(back.GetRows()[y][x], small.GetRows()[y][x], 1e-3) << x << "," << y;
  // A flat surface reads back at its height.
  Fill(small, 5, 3, [](int, int) { return 17.25f; });
  ASSERT_EQ(FileIOTer::WriteTerragen(small, Temp("flat.ter"), t), 0);
  ASSERT_EQ(Read("Terragen Surface", Temp("flat.ter"), back), "");
  EXPECT_NEAR(back.GetRows()[2][4], 17.25f, 1e-3);
  // An odd XPTS ends with two zero bytes before "EOF ".
  const auto bytes = Bytes(Temp("flat.ter"));
  ASSERT_EQ(bytes.size(), 80u + 5 * 3 * 2 + 2 + 4);
  EXPECT_EQ(std::string(bytes.end() - 6, bytes.end()), std::string("\0\0EOF ", 6));
}

TEST_F(HeightFormats, TerragenWithoutScaleTakesTheFormatsScale) {
  // The file of the last read said 0.5; one without "SCAL" is in the format's 30 m, not that.
  SurfMap s;
  ASSERT_EQ(Read("Terragen Surface", Data("terragen/grid.ter"), s), "");
  EXPECT_FLOAT_EQ(GetTerragenSettings().zScale, 0.5f);
  std::vector<uint8_t> f(16 + 8 + 8 + 2);
  std::memcpy(f.data(), "TERRAGENTERRAIN SIZE", 20);
  PutLE16(&f[20], 0);
  std::memcpy(&f[24], "ALTW", 4);
  PutLE16(&f[28], 0);
  PutLE16(&f[30], 2);  // BaseHeight 2
  PutLE16(&f[32], 0);
  ASSERT_EQ(Read("Terragen Surface", WriteBytes("noscale.ter", f), s), "") << "SIZE 0: 1 x 1";
  EXPECT_EQ(s.GetRows()[0][0], 60.0f);
  EXPECT_FLOAT_EQ(GetTerragenSettings().zScale, 30.0f);
}

TEST_F(HeightFormats, TerragenExportDialog) {
  SurfMap s;
  Fill(s, 4, 4, [](int x, int y) { return float(x * y); });
  // Opens with 513x513; Custom enables the size fields.
  host().QueueDialog(platform::DialogAnswer(TerragenExportDlg::kTemplateId).Set("Custom", "1").Set("Width:", "4").Set("Height:", "3"));
  ASSERT_EQ(Handler("Terragen Surface").Write(s, Temp("d.ter"), ""), 0);
  EXPECT_EQ(host().Dialogs().back().finalState.State(1392), 0);
  SurfMap back;
  ASSERT_EQ(Read("Terragen Surface", Temp("d.ter"), back), "");
  EXPECT_EQ(back.GetWidth(), 4);
  EXPECT_EQ(back.GetHeight(), 3);
  // After reading a 4 x 3 file the dialog opens on Custom; a preset takes both sides.
  host().QueueDialog(platform::DialogAnswer(TerragenExportDlg::kTemplateId).Set("129x129", "1"));
  ASSERT_EQ(Handler("Terragen Surface").Write(s, Temp("p.ter"), ""), 0);
  EXPECT_EQ(GetTerragenSettings().xpts, 129);
  EXPECT_EQ(GetTerragenSettings().ypts, 129);
  // The size buttons run 129 .. 2049, 4097, then Custom.
  host().QueueDialog(platform::DialogAnswer(TerragenExportDlg::kTemplateId).Set("4097x4097", "1"));
  ASSERT_EQ(Handler("Terragen Surface").Write(s, Temp("q.ter"), ""), 0);
  EXPECT_EQ(GetTerragenSettings().xpts, 4097);
  std::vector<int> order;
  for (const platform::ControlSpec& c : host().Dialogs().back().finalState.Template().controls)
    if (c.kind == platform::ControlKind::Radio && c.id >= 1390 && c.id <= 1396) order.push_back(c.id);
  EXPECT_EQ(order, (std::vector<int>{1390, 1391, 1392, 1393, 1394, 1396, 1395}));
  host().QueueDialogCancel(TerragenExportDlg::kTemplateId);
  EXPECT_EQ(Handler("Terragen Surface").Write(s, Temp("c.ter"), ""), -1);
}

TEST_F(HeightFormats, PovTargaClampsAndIsUprightForOtherPrograms) {
  SurfMap s;
  Fill(s, 3, 2, [](int x, int y) { return x == 0 ? -5.0f : x == 1 ? 70000.0f : float(258 + y); });
  ASSERT_EQ(Handler("16-bit POV TGA Surface").Write(s, Temp("c.tga"), ""), 0);
  const auto b = Bytes(Temp("c.tga"));
  ASSERT_EQ(b.size(), 18u + 3 * 2 * 3);
  EXPECT_EQ(b[17], 0x20) << "top-left origin";
  // The north row first: its third pixel is 259 = 3 + 256 x 1; heights outside are clamped.
  EXPECT_EQ(b[18 + 6 + 1] + 256 * b[18 + 6 + 2], 259);
  EXPECT_EQ(b[18 + 1] + 256 * b[18 + 2], 0);
  EXPECT_EQ(b[18 + 3 + 1] + 256 * b[18 + 3 + 2], 65535);
}

TEST_F(HeightFormats, StmReadsSmallFiles) {
  // A 1 x 1 grid is a 15-byte file (files under 127 bytes used to be refused).
  std::vector<uint8_t> f = {'S', 'T', 'M', ' ', '1', ' ', '1', ' ', 4, 3, 2, 1, '\n', 0xFE, 0xFF};
  SurfMap s;
  ASSERT_EQ(Read("STM Surface", WriteBytes("one.stm", f), s), "");
  EXPECT_EQ(s.GetRows()[0][0], -2.0f);
}

TEST_F(HeightFormats, CsvLayouts) {
  SurfMap s;
  Fill(s, 2, 2, [](int x, int y) { return float(x + 10 * y); });
  s.SetEdges(5, 7, 3, 1);
  struct Case {
    int format, units;
    const char* text;
  };
  const Case cases[] = {
      // "x,y,z" writes x,y,z lines; "(x,y,z)" the parenthesised tuples (the two used to be swapped).
      {0, 0, "0.0000,0.0000,0.0000\r\n1.0000,0.0000,1.0000\r\n\r\n0.0000,1.0000,10.0000\r\n1.0000,1.0000,11.0000\r\n\r\n"},
      {1, 0, "0.0000,1.0000\r\n10.0000,11.0000\r\n"},
      {2, 1, "(5.0000,1.0000,0.0000),(7.0000,1.0000,1.0000)\r\n(5.0000,3.0000,10.0000),(7.0000,3.0000,11.0000)\r\n"},
  };
  for (const Case& c : cases) {
    host().QueueDialog(platform::DialogAnswer(FileIOCSVDlg::kTemplateId).Set("Data Format:", std::to_string(c.format)).Set("XY Units:", std::to_string(c.units)));
    ASSERT_EQ(Handler("CSV Data").Write(s, Temp("c.csv"), ""), 0);
    EXPECT_EQ(ReadText(Temp("c.csv")), c.text) << c.format;
  }
  EXPECT_EQ(host().Dialogs().back().finalState.Items(FileIOCSVDlg::kFormat)[0], "x,y,z");
  EXPECT_FALSE(host().Dialogs().back().finalState.Visible(FileIOCSVDlg::kSource));
  // A one-sample-wide surface in world units sits at its west edge (it used to divide by zero).
  Fill(s, 1, 2, [](int, int y) { return float(y); });
  s.SetEdges(5, 7, 3, 1);
  CSVChoices world;
  world.units = 1;
  ASSERT_EQ(FileIOCSV::WriteCSV(s, Temp("one.csv"), world), 0);
  EXPECT_EQ(ReadText(Temp("one.csv")), "5.0000,1.0000,0.0000\r\n\r\n5.0000,3.0000,1.0000\r\n\r\n");
}

TEST_F(HeightFormats, MdrSaveDialogChoosesTheDataType) {
  SurfMap s;
  Fill(s, 3, 3, [](int x, int y) { return float(x * y); });
  host().QueueDialog(platform::DialogAnswer(FileIOMDRFileParmsDlg::kTemplateId).Set("Data Type:", "8-bit int"));
  ASSERT_EQ(Handler("MDR Surface").Write(s, Temp("d.mdr"), ""), 0);
  EXPECT_EQ(Bytes(Temp("d.mdr")).size(), 1024u + 9);
  EXPECT_EQ(GetMDRChoices().dataType, 2);
  host().QueueDialogCancel(FileIOMDRFileParmsDlg::kTemplateId);
  EXPECT_EQ(Handler("MDR Surface").Write(s, Temp("x.mdr"), ""), -1);
  GetMDRChoices() = MDRChoices();
}

TEST_F(HeightFormats, RawImportBlocksAndOffsets) {
  // The hand-made big-endian BIL through its header.
  BinFileIO::BinFileParms parms;
  BinFileIO::Edges edges;
  std::vector<std::string> warnings;
  BinFileIO::ParseBilHeader(ReadText(Data("handmade/big-endian.hdr")), parms, edges, &warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(parms.lsbFirst, 0);
  EXPECT_EQ(parms.isSigned, 1);
  EXPECT_EQ(parms.lineWidth, 4);
  EXPECT_DOUBLE_EQ(edges.left, 10.0);
  EXPECT_DOUBLE_EQ(edges.right, 12.0);
  EXPECT_DOUBLE_EQ(edges.top, 41.5);
  EXPECT_DOUBLE_EQ(edges.bottom, 40.0);
  parms.fileName = Data("handmade/big-endian.bin");
  SurfMap s;
  Fill(s, 4, 3, [](int, int) { return 0.0f; });
  ASSERT_EQ(BinFileIO::ImportBinary(parms, s, nullptr, {0, 0, 3, 2}, {0, 0, 3, 2}), 0) << TakeReadProblem();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetRows()[y][x], HandMade(x, y)) << x << "," << y;
  // A block into part of the surface, the memory block counted from the north.
  Fill(s, 6, 6, [](int, int) { return 7.0f; });
  ASSERT_EQ(BinFileIO::ImportBinary(parms, s, nullptr, {0, 0, 3, 2}, {1, 1, 4, 3}), 0);
  EXPECT_EQ(s.GetRows()[4][1], HandMade(0, 2));
  EXPECT_EQ(s.GetRows()[2][4], HandMade(3, 0));
  EXPECT_EQ(s.GetRows()[5][1], 7.0f);
  // An offset past 4 GB is outside this 24-byte file: refused, not wrapped round to row 0.
  BinFileIO::BinFileParms far = parms;
  far.sampleType = 2;
  far.lineWidth = 1 << 28;  // rows of 1 GB
  const auto bytes = Bytes(parms.fileName);
  HeightGrid grid;
  EXPECT_EQ(BinFileIO::DecodeBinary(bytes.data(), bytes.size(), far, {0, 4, 1, 5}, 2, 2, grid), -1);
  EXPECT_NE(TakeReadProblem().find("Error importing binary file"), std::string::npos);
  EXPECT_TRUE(grid.samples.empty());
  // One sample wide is refused before anything is opened.
  EXPECT_EQ(BinFileIO::ImportBinary(parms, s, nullptr, {0, 0, 3, 2}, {0, 0, 0, 2}), -1);
}

TEST_F(HeightFormats, BinarySurfaceTakesLargeSurfaceBlocks) {
  // A surface block outside 2..8192 used to leave the surface's size and fill only what fitted.
  std::vector<uint8_t> f(9000 * 2 * 2);
  for (size_t i = 0; i < f.size() / 2; ++i) PutLE16(&f[2 * i], uint16_t(i % 1000));
  const std::string path = WriteBytes("wide.bin", f);
  host().QueueDialog(platform::DialogAnswer(BinFileIO::BinFileImpDlg::kTemplateId)
                         .Set("Line Width:", "9000")
                         .Set("1555", "9000")
                         .Set("1238", "2")
                         .Set("1331", "9000")
                         .Set("1330", "2"));
  SurfMap s;
  Fill(s, 4, 4, [](int, int) { return 0.0f; });
  ASSERT_EQ(Read("Binary Surface", path, s), "");
  EXPECT_EQ(s.GetWidth(), 9000);
  EXPECT_EQ(s.GetHeight(), 2);
  EXPECT_EQ(s.GetRows()[0][8999], float((9000 + 8999) % 1000)) << "the file's second row is the south one";
  // Cancel reads nothing and says nothing.
  host().QueueDialogCancel(BinFileIO::BinFileImpDlg::kTemplateId);
  EXPECT_EQ(Handler("Binary Surface").Read(s, path, ""), -1);
  EXPECT_TRUE(GetTherm().IsCancelled());
  GetTherm().ClearCancel();
  EXPECT_EQ(host().Dialogs().back().caption, "Import file \"" + path + "\" as Binary");
}

}  // namespace
