// The mesh exports: the grid walk and each format's text, the options dialog on the Save As road,
// and what a cancel or a failure leaves.
#include "fileio/mesh_export.h"

#include <omp.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "format_test_support.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "support/surface_test_doubles.h"

namespace {

using namespace FileOperations;

// Words that don't parse as a number are dropped, so the leading "t" of a TIN line vanishes and
// the line gives the same nine values as its RAW counterpart. A malformed number is dropped too,
// so callers check the size before they index.
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::string word;
  while (in >> word) {
    double d;
    if (platform::ParseDoubleC(word, d)) v.push_back(d);
  }
  return v;
}

// Matches whole lines, not parts of them. A DXF group code stands on a line of its own, so "13"
// counts that code and not a coordinate such as "13.00".
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return size_t(std::count(lines.begin(), lines.end(), line));
}

// Fixture of the tests that call the writers directly. The expected numbers in the tests below are
// worked out from this one surface and from the option defaults, so a change to either shifts
// them.
class MeshExport : public FormatTest {
 protected:
  // A 5 x 4 surface whose every height differs: h = x + 10 y (range 0..34).
  void SetUp() override {
    FormatTest::SetUp();
    // The height alone tells which sample was read: 23 can only be x = 3, y = 2. A swapped axis or
    // a wrong neighbour therefore shows in the output.
    Fill(surface, 5, 4, [](int x, int y) { return float(x + 10 * y); });
    surface.SetMinMax(0.0f, 34.0f);
  }
  // Sets nothing but the path. The tests rely on the remaining defaults: bounds of 0 to 1 on the
  // three axes, no Z window in effect, and 0 columns and rows, which stand for the surface's own
  // size.
  MeshExportOptions Options(const std::string& name) const {
    MeshExportOptions o;
    o.path = Temp(name);
    return o;
  }
  SurfMap surface;
};

// The walk makes one cell per sample, 5 x 4, and not one per gap between samples, 4 x 3. Cells of
// the last column and row have no neighbour beyond them and read the edge sample again, so the
// mesh still fills the bounds.
TEST_F(MeshExport, GridWalkGivesTwoTrianglesPerCellAndReadsTheLastColumnAndRow) {
  ASSERT_EQ(WriteRAWTriangleMesh(surface, Options("m.raw")), 0);
  ASSERT_EQ(WriteTINTriangleMesh(surface, Options("m.tin")), 0);
  const std::vector<std::string> raw = CrlfLines(Text(Temp("m.raw"))), tin = CrlfLines(Text(Temp("m.tin")));
  // Twenty cells of two triangles make 40 lines, one triangle to a line. This must hold before the
  // indexing below.
  ASSERT_EQ(raw.size(), 2u * 5 * 4);
  ASSERT_EQ(tin.size(), raw.size());
  // Cell (0, 0): along the diagonal from (0, 0) to (1, 1), heights 0, 10, 11 and 0, 11, 1.
  EXPECT_EQ(raw[0], "0.0000 0.0000 0.0000 0.0000 0.2500 0.2941 0.2000 0.2500 0.3235");
  // The second triangle shares the corners (0, 0) and (1, 1) with the first and adds (1, 0). Its
  // height 1 of a range of 34 gives 0.0294.
  EXPECT_EQ(raw[1], "0.0000 0.0000 0.0000 0.2000 0.2500 0.3235 0.2000 0.0000 0.0294");
  EXPECT_EQ(tin[0], "t 0.000000 0.000000 0.000000    0.000000 0.250000 0.294118    0.200000 0.250000 0.323529");
  // The last cell (4, 3) reaches x = 1 and y = 1 on the last column and row (height 34).
  EXPECT_EQ(raw.back(), "0.8000 0.7500 1.0000 1.0000 1.0000 1.0000 1.0000 0.7500 1.0000");
  // RAW and TIN hold the same triangles.
  for (size_t k = 0; k < raw.size(); ++k) {
    // RAW has four decimals here and TIN six, so equal corners can differ by the rounding of the
    // fourth place: 0.3235 against 0.323529. The tolerance is half a unit of that place.
    const std::vector<double> a = Numbers(raw[k]), b = Numbers(tin[k]);
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(b.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[size_t(i)], b[size_t(i)], 5e-5) << k;
  }

  // DXF text comes in pairs of lines, a group code and then its value. Codes 10, 20 and 30 hold
  // the first corner's x, y and z, and 13 would open a fourth corner, which a triangle leaves out.
  MeshExportOptions o = Options("m.dxf");
  o.decimals = 2;
  ASSERT_EQ(WriteDXFTriangleMesh(surface, o), 0);
  const std::vector<std::string> dxf = CrlfLines(Text(Temp("m.dxf")));
  EXPECT_EQ(Count(dxf, "3DFACE"), 40u);
  EXPECT_EQ(Count(dxf, "13"), 0u) << "three corners only";
  // The header takes 106 lines, the last of them "ENTITIES" at index 105, so the first face starts
  // at index 106. Stopping here on a short file keeps the fixed indices below within the vector.
  ASSERT_GE(dxf.size(), 106u);
  EXPECT_EQ(dxf[0], "999");
  EXPECT_EQ(dxf[1], "DXF created from Ferrow");
  EXPECT_EQ(dxf[105], "ENTITIES");
  EXPECT_EQ(std::vector<std::string>(dxf.end() - 4, dxf.end()), (std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}));
  // Six pairs: the entity, its layer 0, its colour 1, and the first corner at the origin with the
  // two decimals asked for.
  EXPECT_EQ(std::vector<std::string>(dxf.begin() + 106, dxf.begin() + 118),
            (std::vector<std::string>{"0", "3DFACE", "8", "0", "62", "1", "10", "0.00", "20", "0.00", "30", "0.00"}));
}

// A position is the lower bound plus its share of the span. Cell corner (1, 1) lies at x = 100 +
// 100 / 5 = 120 and y = -5 + 10 / 4 = -2.5, and its height 11 gives z = 1000 + 340 * 11 / 34 =
// 1110.
TEST_F(MeshExport, HeightsAndPositionsMapIntoTheBounds) {
  MeshExportOptions o = Options("m.raw");
  o.xmin = 100, o.xmax = 200, o.ymin = -5, o.ymax = 5, o.zmin = 1000, o.zmax = 1340, o.decimals = 1;
  ASSERT_EQ(WriteRAWTriangleMesh(surface, o), 0);
  EXPECT_EQ(CrlfLines(Text(o.path))[0], "100.0 -5.0 1000.0 100.0 -2.5 1100.0 120.0 -2.5 1110.0");
  // A flat surface lies at zmin.
  SurfMap flat;
  Fill(flat, 6, 3, [](int, int) { return 7.0f; });
  // Minimum and maximum are equal, so the height range that scales z is 0. The writer has to
  // handle that case apart, or the division would put something other than a number in the file.
  flat.SetMinMax(7.0f, 7.0f);
  o.path = Temp("flat.raw");
  ASSERT_EQ(WriteRAWTriangleMesh(flat, o), 0);
  for (const std::string& line : CrlfLines(Text(o.path))) {
    const std::vector<double> v = Numbers(line);
    // A line holds three corners of x, y, z, so the heights stand at indices 2, 5 and 8.
    for (int c = 2; c < 9; c += 3) EXPECT_EQ(v[size_t(c)], 1000.0) << line;
  }
}

// The two kinds of mesh treat the window's edge differently. A triangle stays when at least one
// corner is inside, with its outlying heights pulled to the nearest limit, while a quad stays only
// when its four corners are inside.
TEST_F(MeshExport, ZWindowKeepsTrianglesTouchingItClampedAndQuadsInsideIt) {
  MeshExportOptions o = Options("m.raw");
  o.zmax = 34;  // Z equals the height
  o.zlo = 12, o.zhi = 24;
  ASSERT_EQ(WriteRAWTriangleMesh(surface, o), 0);
  // Count the triangles and quads the window must keep from the heights themselves.
  auto h = [&](int x, int y) { return float(std::min(x, 4) + 10 * std::min(y, 3)); };
  auto in = [&](float z) { return z >= 12 && z <= 24; };
  // Rows y = 1 (10 to 14) and y = 2 (20 to 24) reach into 12 to 24. That gives 8 triangles from
  // the first row of cells, 10 each from the second and third and none from the last, 28 in total.
  // The quads that fit are the 3 cells at y = 1 with x from 2 to 4.
  size_t triangles = 0, quads = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      triangles += in(h(x, y)) || in(h(x, y + 1)) || in(h(x + 1, y + 1));
      triangles += in(h(x, y)) || in(h(x + 1, y + 1)) || in(h(x + 1, y));
      quads += in(h(x, y)) && in(h(x + 1, y)) && in(h(x + 1, y + 1)) && in(h(x, y + 1));
    }
  // Guards against an empty expectation: with counts of 0 the comparisons below would pass for a
  // writer that drops everything.
  ASSERT_GT(triangles, 0u);
  ASSERT_GT(quads, 0u);
  const std::vector<std::string> raw = CrlfLines(Text(o.path));
  EXPECT_EQ(raw.size(), triangles);
  for (const std::string& line : raw)
    for (int c = 2; c < 9; c += 3) {
      EXPECT_GE(Numbers(line)[size_t(c)], 12.0) << line;
      EXPECT_LE(Numbers(line)[size_t(c)], 24.0) << line;
    }
  o.path = Temp("q.dxf");
  ASSERT_EQ(WriteDXFQuadMesh(surface, o), 0);
  const std::vector<std::string> dxf = CrlfLines(Text(o.path));
  EXPECT_EQ(Count(dxf, "3DFACE"), quads);
  EXPECT_EQ(Count(dxf, "13"), quads) << "four corners";
  // Nothing inside the window: header and trailer only, an empty RAW file.
  o.zlo = 100, o.zhi = 200;
  ASSERT_EQ(WriteDXFQuadMesh(surface, o), 0);
  // The 106 header lines and the 4 trailer lines remain, so a DXF file without faces is still
  // complete. RAW has neither header nor trailer, which leaves a file of no bytes, and both
  // writers report success.
  EXPECT_EQ(CrlfLines(Text(o.path)).size(), 106u + 4u);
  o.path = Temp("empty.raw");
  ASSERT_EQ(WriteRAWTriangleMesh(surface, o), 0);
  EXPECT_EQ(Text(o.path), "");
}

// OBJ places its vertices on the samples, the last one at the far bound, so its cells are the gaps
// between samples: 4 x 3 cells and 24 faces here, where the RAW walk gives 40 triangles.
TEST_F(MeshExport, OBJNumbersItsVerticesFromOneAndCoversTheSurface) {
  MeshExportOptions o = Options("m.obj");
  o.columns = 1;  // counts as the width
  ASSERT_EQ(WriteOBJMesh(surface, o), 0);
  const std::vector<std::string> obj = CrlfLines(Text(o.path));
  // A group line, 20 vertices, a second group line and 24 faces.
  ASSERT_EQ(obj.size(), 1u + 20 + 1 + 24);
  EXPECT_EQ(obj[0], "g");
  EXPECT_EQ(obj[1], "v\t0.000000\t0.000000\t0.000000");
  EXPECT_EQ(obj[20], "v\t1.000000\t1.000000\t1.000000") << "the last sample at the far corner";
  EXPECT_EQ(obj[21], "g fersurf");
  // The number of sample (x, y) is 5 * y + x + 1. Cell (0, 0) has the corners 1, 2, 7 and 6 and is
  // split along 1 to 7. The last cell, (3, 2), runs from 14 to 20 in the same way.
  EXPECT_EQ(obj[22], "f\t1\t2\t7");
  EXPECT_EQ(obj[23], "f\t1\t7\t6");
  EXPECT_EQ(obj.back(), "f\t14\t20\t19");
  // Fewer columns interpolate between the samples.
  o.columns = 3, o.rows = 2;
  ASSERT_EQ(WriteOBJMesh(surface, o), 0);
  const std::vector<std::string> small = CrlfLines(Text(o.path));
  // Three by two vertices leave 2 x 1 cells, which makes 4 faces. The middle column falls on
  // sample 2, whose height gives 2 / 34 = 0.058824.
  ASSERT_EQ(small.size(), 1u + 6 + 1 + 4);
  EXPECT_EQ(small[2], "v\t0.500000\t0.000000\t0.058824");  // sample x = 2 of 0..4
  // A surface one sample wide has no faces and no "nan".
  SurfMap line;
  // With a width of 1 there is no gap between columns, so dividing by width - 1 would be 0 / 0.
  // The six vertices and both group lines must still come out, with no face after them.
  Fill(line, 1, 6, [](int, int y) { return float(y); });
  line.SetMinMax(0, 5);
  o = Options("line.obj");
  ASSERT_EQ(WriteOBJMesh(line, o), 0);
  const std::string text = Text(o.path);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(Count(CrlfLines(text), "g fersurf"), 1u);
  EXPECT_EQ(CrlfLines(text).size(), 1u + 6 + 1);
}

TEST_F(MeshExport, LonLatTextStepsOverTheSamples) {
  MeshExportOptions o = Options("m.txt");
  o.decimals = 2;
  ASSERT_EQ(WriteLonLatTextMesh(surface, o), 0);
  const std::vector<std::string> all = CrlfLines(Text(o.path));
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[0], "0.00 0.00 0.00");
  // Index 6 is sample (1, 1) in rows of five, at 1 / 5 and 1 / 4 of the bounds with height 11 /
  // 34. Samples are spaced as in the RAW walk, so the last one does not reach the far bound.
  EXPECT_EQ(all[6], "0.20 0.25 0.32");
  // Three columns of five step by 2 and stop at the last position not beyond 5 - 2.
  o.columns = 3;
  ASSERT_EQ(WriteLonLatTextMesh(surface, o), 0);
  // Positions 0 and 2 are taken and 4 lies beyond 3, so asking for three columns writes two of
  // them for each of the 4 rows.
  EXPECT_EQ(CrlfLines(Text(o.path)).size(), 2u * 4);
  // The Z window drops positions.
  o.columns = 0, o.zmax = 34, o.zlo = 10, o.zhi = 19;
  ASSERT_EQ(WriteLonLatTextMesh(surface, o), 0);
  EXPECT_EQ(CrlfLines(Text(o.path)).size(), 5u);
  // A surface one sample wide or high writes its one column or row, whatever the output size.
  struct Case {
    int w, h, columns, rows;
    size_t lines;
  };
  // The third case mixes both rules: its one row is written once although five are asked for, and
  // its six columns thinned to three give two positions.
  for (const Case& c : {Case{1, 6, 0, 0, 6}, Case{1, 6, 4, 0, 6}, Case{6, 1, 3, 5, 2}, Case{1, 1, 7, 7, 1}}) {
    SurfMap thin;
    Fill(thin, c.w, c.h, [](int x, int y) { return float(x + y); });
    MeshExportOptions t = Options("thin.txt");
    t.columns = c.columns, t.rows = c.rows;
    ASSERT_EQ(WriteLonLatTextMesh(thin, t), 0);
    EXPECT_EQ(CrlfLines(Text(t.path)).size(), c.lines) << c.w << "x" << c.h;
  }
}

// Here a cell is split between (0, 1) and (1, 0), not along the (0, 0) to (1, 1) diagonal of the
// RAW and DXF meshes. The number of cells is again one per sample, including the last column and
// row.
TEST_F(MeshExport, POVMeshHasSmoothTrianglesWithUnitNormalsAcrossTheOtherDiagonal) {
  SurfMap slope;
  Fill(slope, 4, 3, [](int x, int) { return float(2 * x); });  // rises east
  slope.SetMinMax(0, 6);
  MeshExportOptions o = Options("m.inc");
  o.xmax = 4, o.ymax = 3, o.zmax = 6;  // one unit per sample, Z the height
  ASSERT_EQ(WritePOVSmoothMesh(slope, o), 0);
  const std::vector<std::string> pov = CrlfLines(Text(o.path));
  ASSERT_GE(pov.size(), 3u);
  EXPECT_EQ(pov.front(), "mesh {");
  EXPECT_EQ(pov[pov.size() - 2], "texture { pigment {color Green} finish {Dull} }");
  EXPECT_EQ(pov.back(), "}");
  EXPECT_EQ(Count(pov, "smooth_triangle {"), 2u * 4 * 3);
  // The first triangle of cell (0, 0): corners (0, 0), (0, 1), (1, 0); the slope's normal
  // (-2, 0, 1) / sqrt(5) everywhere.
  EXPECT_EQ(pov[2], "<0.0000,0.0000,0.0000>,<-0.8944,0.0000,0.4472>,");
  EXPECT_EQ(pov[3], "<0.0000,1.0000,0.0000>,<-0.8944,0.0000,0.4472>,");
  EXPECT_EQ(pov[4], "<1.0000,0.0000,2.0000>,<-0.8944,0.0000,0.4472>");
  for (const std::string& line : pov)
    if (line[0] == '<') EXPECT_EQ(line.find(' '), std::string::npos) << line;
}

TEST_F(MeshExport, NumbersUseAPointUnderADecimalCommaLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  MeshExportOptions o = Options("m.raw");
  // The results are kept and checked after the locale is set back. The locale belongs to the whole
  // process, and a failed ASSERT here would return from the test and leave the decimal comma in
  // force for the tests that follow.
  const int rc = WriteRAWTriangleMesh(surface, o);
  o.path = Temp("m.inc");
  const int pov = WritePOVSmoothMesh(surface, o);
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(pov, 0);
  // RAW separates its numbers with blanks, so a comma could only be a decimal one. POV uses commas
  // as separators, so there the test looks for a number with a point, followed by its comma.
  EXPECT_EQ(Text(Temp("m.raw")).find(','), std::string::npos);
  EXPECT_NE(Text(Temp("m.inc")).find("0.2500,"), std::string::npos);
}

TEST_F(MeshExport, FilesDoNotDependOnTheThreadCount) {
  SurfMap big;
  Fill(big, 301, 203, [](int x, int y) { return std::sin(x * 0.05f) * std::cos(y * 0.07f) * 100.0f; });
  big.UpdateMinMax(false);
  using Writer = int (*)(const SurfMap&, const MeshExportOptions&);
  for (Writer write : {Writer(WriteOBJMesh), Writer(WriteDXFTriangleMesh), Writer(WritePOVSmoothMesh),
                       Writer(WriteLonLatTextMesh), Writer(WriteDXFQuadMesh)}) {
    MeshExportOptions o = Options("many");
    o.columns = 401;  // more pieces than one, and interpolated positions
    ASSERT_EQ(write(big, o), 0);
    // The first file was written with the default number of threads. The old maximum is restored
    // before the result is asserted, so a failure does not leave later tests on one thread.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    o.path = Temp("one");
    const int rc = write(big, o);
    omp_set_num_threads(threads);
    ASSERT_EQ(rc, 0);
    EXPECT_GT(Text(Temp("one")).size(), 1u << 20) << "more than one piece";
    // Compares inside EXPECT_TRUE, so a mismatch reports false and does not print two texts of
    // more than a megabyte each.
    EXPECT_TRUE(Text(Temp("one")) == Text(Temp("many")));
  }
}

TEST_F(MeshExport, OutputSizesBeyondTheLimitAreRefused) {
  MeshExportOptions o = Options("huge.raw");
  // The limit is per surface sample: 5 samples times the factor is the widest output, and one
  // column more is refused with -2. The refusal comes before a file exists at the path.
  o.columns = 5 * kMaxOutputPerSample + 1;
  using Writer = int (*)(const SurfMap&, const MeshExportOptions&);
  for (Writer write : {Writer(WriteRAWTriangleMesh), Writer(WriteDXFQuadMesh), Writer(WritePOVSmoothMesh),
                       Writer(WriteOBJMesh), Writer(WriteLonLatTextMesh)}) {
    EXPECT_EQ(write(surface, o), -2);
    EXPECT_FALSE(std::filesystem::exists(o.path));
  }
  o.columns = 0;
  // Exactly at the limit is still accepted. The factor is 16, so 4 rows of samples give 64 output
  // rows, and 5 columns of two triangles each make 640 lines.
  o.rows = 4 * kMaxOutputPerSample;
  EXPECT_EQ(WriteRAWTriangleMesh(surface, o), 0);
  EXPECT_EQ(CrlfLines(Text(o.path)).size(), 2u * 5 * 64);
}

// ---- the Save As road -------------------------------------------------------------------------

class MeshExportRoad : public MeshExport {
 protected:
  // Goes through WriteFile and the named handler, so the options dialog and the message boxes take
  // part. Each call therefore needs a dialog answer queued beforehand.
  WriteResult Save(const std::string& name, const std::string& handler) {
    return WriteFile(surface, Temp(name), &Handler(handler));
  }
};

TEST_F(MeshExportRoad, EveryFormatAsksItsOptionsTitledWithTheUsersFile) {
  const char* formats[][2] = {{"POV Triangle Mesh Include", "m.inc"}, {"3D DXF Quads", "q.dxf"},
                              {"3D DXF Triangles", "t.dxf"},          {"3D RAW triangles", "m.raw"},
                              {"3D Triangle Irregular Network", "m.tin"}, {"3D Wavefront OBJ", "m.obj"},
                              {"Lon/Lat Text Mesh", "m.txt"}};
  for (const auto& f : formats) {
    // An answer without settings accepts the dialog as it opened. One is queued for each save.
    host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId));
    const WriteResult r = Save(f[1], f[0]);
    EXPECT_TRUE(r.Succeeded()) << f[0] << ": " << r.message;
    ASSERT_FALSE(host().Dialogs().empty());
    EXPECT_EQ(host().Dialogs().back().caption, std::string("Export ") + f[0] + " to File " + Temp(f[1]));
    EXPECT_GT(std::filesystem::file_size(Temp(f[1])), 0u) << f[0];
  }
  EXPECT_TRUE(host().Messages().empty());
}

TEST_F(MeshExportRoad, DialogKeepsItsSettingsAndStartsAtTheSurfacesSize) {
  // The kept settings outlive a single save and would carry over from one test to the next, so the
  // test starts from the defaults and puts them back at the end.
  KeptMeshExportSettings() = MeshExportSettings();
  host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId)
                         .Set("Width:", "3")
                         .Set("Decimal Places", "40")
                         .Set(std::to_string(DXFExportDlg::kXMax), "9")
                         .Set("Low:", "-5"));
  ASSERT_TRUE(Save("a.raw", "3D RAW triangles").Succeeded());
  // Width 3 with the height left at 4 gives 12 cells and 24 triangles.
  EXPECT_EQ(CrlfLines(Text(Temp("a.raw"))).size(), 2u * 3 * 4);
  EXPECT_EQ(KeptMeshExportSettings().decimals, 16) << "clamped";
  // The second dialog is accepted untouched, so its final state shows what the first one left
  // behind: decimals, bounds and window are kept, while the width 3 gives way to the surface's own
  // 5.
  host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId));
  ASSERT_TRUE(Save("b.raw", "3D RAW triangles").Succeeded());
  const platform::DialogState& state = host().Dialogs().back().finalState;
  EXPECT_EQ(state.Text(DXFExportDlg::kWidth), "5");
  EXPECT_EQ(state.Text(DXFExportDlg::kDecimals), "16");
  EXPECT_EQ(state.Text(DXFExportDlg::kXMax), "9");
  EXPECT_EQ(state.Text(DXFExportDlg::kLow), "-5");
  EXPECT_EQ(Numbers(CrlfLines(Text(Temp("b.raw")))[0]).size(), 9u);
  KeptMeshExportSettings() = MeshExportSettings();
}

TEST_F(MeshExportRoad, SetButtonsFillTheBounds) {
  // The edges go in as west, east, north, south: x runs from -10 to 30 and y from 40 up to 50.
  // Mixing the order up would show in the "Set to Map" case.
  surface.SetEdges(-10, 30, 50, 40);
  struct Case {
    const char* button;
    std::vector<std::string> bounds;  // xmin ymin zmin xmax ymax zmax
  };
  // Map takes the edges and the height range, Unit takes 0 to 1 on each axis, and Pixel takes
  // sample indices, whose last values are 4 and 3 for the 5 x 4 surface.
  const Case cases[] = {{"Set to Map", {"-10", "40", "0", "30", "50", "34"}},
                        {"Set to Unit", {"0", "0", "0", "1", "1", "1"}},
                        {"Set to Pixel", {"0", "0", "0", "4", "3", "34"}}};
  for (const Case& c : cases) {
    // The 77 is typed before the button is pressed and is in none of the expected bounds, so a
    // button that left the lower x bound alone would be noticed.
    host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId).Set(std::to_string(DXFExportDlg::kXMin), "77").Set(c.button, "1"));
    ASSERT_TRUE(Save("b.obj", "3D Wavefront OBJ").Succeeded());
    const platform::DialogState& state = host().Dialogs().back().finalState;
    const int ids[] = {DXFExportDlg::kXMin, DXFExportDlg::kYMin, DXFExportDlg::kZMin,
                       DXFExportDlg::kXMax, DXFExportDlg::kYMax, DXFExportDlg::kZMax};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(state.Text(ids[k]), c.bounds[size_t(k)]) << c.button << " " << k;
  }
  KeptMeshExportSettings() = MeshExportSettings();
}

TEST_F(MeshExportRoad, CancelLeavesTheOldFileAndSaysNothing) {
  const std::string path = Temp("kept.obj");
  // The stream is a temporary and closes at the end of this statement, so "old" is on disk before
  // the save starts.
  std::ofstream(path) << "old";
  // The dialog's Cancel.
  host().QueueDialogCancel(DXFExportDlg::kTemplateId);
  WriteResult r = Save("kept.obj", "3D Wavefront OBJ");
  EXPECT_FALSE(r.Succeeded());
  // An unsuccessful result with an empty message is how a cancel differs from a failure, which
  // carries a text.
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(Text(path), "old");
  // The progress window's Cancel during the writing, at its first pump.
  SurfMap& big = surface;
  Fill(big, 400, 300, [](int x, int y) { return float(x * y); });
  big.UpdateMinMax(false);
  test::RecordingTherm cancelling;
  cancelling.cancelAtPump = 1;
  {
    // The cancelling progress window is in place for this block alone; the checks after it read
    // what the write left in the recorder.
    test::ScopedTherm scoped(cancelling);
    host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId));
    r = Save("kept.obj", "3D Wavefront OBJ");
  }
  EXPECT_FALSE(r.Succeeded());
  EXPECT_TRUE(r.message.empty());
  EXPECT_FALSE(cancelling.cancelled) << "the cancel is cleared after the write";
  EXPECT_EQ(Text(path), "old");
  EXPECT_TRUE(host().Messages().empty());
  // The finished file "kept.obj" has no dot before its name and does not match, so a hit means a
  // temporary beside it that was not removed.
  for (const auto& entry : std::filesystem::directory_iterator(Temp("")))
    EXPECT_EQ(entry.path().filename().string().find(".kept"), std::string::npos) << "a temporary was left";
}

TEST_F(MeshExportRoad, FailuresShowTheErrorCode) {
  // A full disk at the end.
  platform::AtomicFile::FailCommitsForTesting(ENOSPC, 1);
  host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId));
  WriteResult r = Save("full.raw", "3D RAW triangles");
  platform::AtomicFile::FailCommitsForTesting(0);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(std::filesystem::exists(Temp("full.raw")));
  ASSERT_EQ(host().MessageTexts().size(), 1u);
  EXPECT_EQ(host().MessageTexts()[0], "3D Write operation returned error code -3 on file " + Temp("full.raw"));
  EXPECT_NE(r.message.find("disk full"), std::string::npos) << r.message;
  // An output size beyond the limit is refused by the dialog, which stays open for another.
  host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId).Set("Width:", "81"));
  host().QueueDialog(platform::DialogAnswer(DXFExportDlg::kTemplateId).Set("Width:", "80"));
  r = Save("wide.raw", "3D RAW triangles");
  EXPECT_TRUE(r.Succeeded()) << r.message;
  EXPECT_EQ(host().Dialogs().back().refusals, 1);
  EXPECT_EQ(host().MessageTexts().back(), "Please enter an integer between 0 and 80.");
}

}  // namespace
