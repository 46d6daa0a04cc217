// The contour exports: DXF lines, SVG elements and FastCAD entities from the traced lines, the
// levels, the dialog on the Save As road, and what a cancel or a small surface gives.
#include "fileio/contour_export.h"

#include <omp.h>

#include <cmath>

#include "fileio/byte_order.h"
#include "fileio/fastcad_template.h"
#include "format_test_support.h"
#include "platform/c_locale.h"
#include "shading/light_parms.h"
#include "support/surface_test_doubles.h"

namespace {

using namespace FileOperations;

// Counts overlapping matches too, since each search starts one character after the last hit. The
// markup strings passed in cannot overlap themselves, so each element counts once.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The two surfaces give shapes whose lines can be worked out by hand: Cone for closed lines, Ramp
// for open ones. The tests either call the writers directly with settings from Corners, or go
// through WriteFile with answers queued for the dialog.
class ContourExport : public FormatTest {
 protected:
  // A cone with its top at (10.3, 7.6): each level below the top is one closed circle.
  static void Cone(SurfMap& s) {
    // Heights fall 10 per sample, so level h is a circle of radius (100 - h) / 10: level 60 has
    // radius 4. The nearest edge, row 15, is 7.4 samples from the top, so only levels above about
    // 26 stay whole circles. A test that counts closed lines must keep to those.
    Fill(s, 21, 16, [](int x, int y) { return 100.0f - 10.0f * std::hypot(x - 10.3f, y - 7.6f); });
    s.UpdateMinMax(false);
  }
  // A plane rising east: each level is one open line from the south edge to the north edge.
  static void Ramp(SurfMap& s) {
    // The height equals the column, so level 4.5 crosses each row halfway between columns 4 and 5,
    // and the 6 rows give a line of 6 points.
    Fill(s, 11, 6, [](int x, int) { return float(x); });
    s.UpdateMinMax(false);
  }
  // Changes only the four corners that map samples to output units; the range and interval stay at
  // the surface's defaults until a test sets them.
  ContourExportSettings Corners(const SurfMap& s, float ulx, float uly, float lrx, float lry) const {
    ContourExportSettings c = DefaultContourSettings(s);
    c.upperLeftX = ulx, c.upperLeftY = uly, c.lowerRightX = lrx, c.lowerRightY = lry;
    return c;
  }
};

TEST_F(ContourExport, DXFWritesOneLineEntityPerSegmentOnLayerTwo) {
  SurfMap ramp;
  Ramp(ramp);
  // The corners map column 0 to x 100 and column 10 to x 300, row 0 to y 200 and row 5 to y 100.
  ASSERT_EQ(WriteDXFContourRange(ramp, Temp("r.dxf"), {4.5f}, Corners(ramp, 100, 200, 300, 100)), 0);
  const std::vector<std::string> lines = CrlfLines(Text(Temp("r.dxf")));
  // 106 lines of header, 5 segments between the 6 rows at 18 lines each (nine pairs of group code
  // and value), and 4 closing lines.
  ASSERT_EQ(lines.size(), 106u + 5 * 18 + 4);
  EXPECT_EQ(lines[105], "ENTITIES");
  const std::vector<std::string> first(lines.begin() + 106, lines.begin() + 124);
  // The 200 units across 10 columns make 20 a column, so x is 100 + 4.5 * 20 = 190. Each row is 20
  // units lower, so the first segment runs from y 200 to y 180. Codes 10, 20 and 30 give the
  // start, 11, 21 and 31 the end.
  EXPECT_EQ(first, (std::vector<std::string>{"0", "LINE", "8", "2", "62", "0", "10", "190.000000", "20", "200.000000", "30",
                                             "0.000000", "11", "190.000000", "21", "180.000000", "31", "0.000000"}));
  EXPECT_EQ(lines[lines.size() - 7], "100.000000") << "the last row at the lower-right y";

  // A closed line of n points gives n - 1 lines, the last returning to the first point.
  SurfMap cone;
  Cone(cone);
  ASSERT_EQ(WriteDXFContourRange(cone, Temp("c.dxf"), {55.0f}, DefaultContourSettings(cone)), 0);
  const std::vector<std::string> c = CrlfLines(Text(Temp("c.dxf")));
  const size_t entities = (c.size() - 106 - 4) / 18;
  ASSERT_GT(entities, 20u);
  // Line k of an entity, counted from its "0": 7 and 9 hold the start x and y, 13 and 15 the end x
  // and y.
  auto at = [&](size_t entity, size_t k) { return c[106 + 18 * entity + k]; };
  EXPECT_EQ(at(0, 7), at(entities - 1, 13)) << "x of the first point and of the last";
  EXPECT_EQ(at(0, 9), at(entities - 1, 15)) << "y of the first point and of the last";
  for (size_t e = 1; e < entities; ++e) EXPECT_EQ(at(e, 7), at(e - 1, 13)) << "segments join";
}

TEST_F(ContourExport, SVGHasOneElementPerLineWithTheSouthEdgeAtTheBottom) {
  SurfMap cone, ramp;
  Cone(cone);
  Ramp(ramp);
  ContourExportSettings s = DefaultContourSettings(cone);
  // Levels 50, 60 and 70 are circles of radius 5, 4 and 3, hence three polygons and no polyline
  // below.
  s.minimum = 50, s.maximum = 70, s.interval = 10;
  LightParms lighting;
  ASSERT_EQ(WriteSVGContourFile(cone, Temp("c.svg"), s, lighting), 0);
  const std::string svg = Text(Temp("c.svg"));
  const std::vector<std::string> lines = CrlfLines(svg);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
  // The default corners span the sample positions, so 21 by 16 samples give a box of 20 by 15.
  EXPECT_EQ(lines[1], "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 20 15\">");
  EXPECT_EQ(lines[2], "<g transform=\"translate(0,0)\">");
  EXPECT_EQ(lines[3], "<!-- Contour Level 50.0000 -->");
  EXPECT_EQ(Count(svg, "<!-- Contour Level "), 3u);
  EXPECT_EQ(Count(svg, "<polygon\r\npoints=\""), 3u);
  EXPECT_EQ(Count(svg, "<polyline"), 0u);
  EXPECT_EQ(lines[lines.size() - 2], "</g>");
  EXPECT_EQ(lines.back(), "</svg>");
  // The stroke takes the lighting's colour at the level's own height. Red is in the low byte, then
  // green, then blue.
  const uint32_t colour = lighting.ColorAtHeight(50.0);
  EXPECT_EQ(lines[6], platform::FormatC("stroke=\"rgb(%d,%d,%d)\" stroke-width=\"0.25\" fill-opacity=\"0\"/>",
                                        int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
  // A polygon leaves out the repeated first point: every point differs.
  std::vector<std::string> points;
  // Drops the 8 characters of points=" and the closing quote, which leaves pairs parted by spaces;
  // reading with >> also swallows the space after the last pair.
  std::istringstream in(lines[5].substr(8, lines[5].size() - 9));
  for (std::string p; in >> p;) points.push_back(p);
  ASSERT_GT(points.size(), 10u);
  // unique only finds equal neighbours, so the points are sorted first to bring any repeat
  // together.
  std::sort(points.begin(), points.end());
  EXPECT_EQ(std::unique(points.begin(), points.end()), points.end());

  // An open line keeps all its points; positions keep their fractions; row 0 is at the bottom.
  s = Corners(ramp, 0, 1, 1, 0);
  // Equal limits give a single level, whatever the interval.
  s.minimum = 4.5f, s.maximum = 4.5f;
  ASSERT_EQ(WriteSVGContourFile(ramp, Temp("r.svg"), s, lighting), 0);
  const std::vector<std::string> r = CrlfLines(Text(Temp("r.svg")));
  EXPECT_EQ(r[4], "<polyline");
  // x is 4.5 / 10 of a width of 1, and the 5 steps between rows are 0.2 each.
  EXPECT_EQ(r[5], "points=\"0.45,0 0.45,0.2 0.45,0.4 0.45,0.6 0.45,0.8 0.45,1 \"");
}

TEST_F(ContourExport, LevelsOfTheSVGExport) {
  struct Case {
    float minimum, maximum, interval;
    size_t levels;
    float first, last;
  };
  // Both ends count as levels: 10 to 50 by 10 gives 40 / 10 + 1 = 5. In a range of 1000 the
  // smallest interval kept is 0.1, so 0.05 turns into steps of 1 and gives 1001 levels, while 0.2
  // is kept and gives 5001.
  const Case cases[] = {
      {10, 50, 10, 5, 10, 50},
      {50, 10, 10, 5, 10, 50},         // swapped
      {0, 1000, 0.05f, 1001, 0, 1000},  // below 1/10000 of the range: steps of 1
      {0, 1000, 0.2f, 5001, 0, 1000},
      {5, 5, 100, 1, 5, 5},
  };
  for (const Case& c : cases) {
    ContourExportSettings s;
    s.minimum = c.minimum, s.maximum = c.maximum, s.interval = c.interval;
    const std::vector<float> levels = SVGContourLevels(s);
    // This has to stop the test on a mismatch, because front() and back() are undefined on an
    // empty list.
    ASSERT_EQ(levels.size(), c.levels) << c.minimum << " " << c.maximum << " " << c.interval;
    EXPECT_FLOAT_EQ(levels.front(), c.first);
    EXPECT_FLOAT_EQ(levels.back(), c.last);
  }
  // Millions of steps are capped.
  ContourExportSettings huge;
  // An interval of 0 must not loop without end or fill the memory; the list stops at the cap.
  huge.minimum = 0, huge.maximum = 1e9f, huge.interval = 0;
  EXPECT_EQ(SVGContourLevels(huge).size(), kMaxContourLevels);
}

// The FastCAD file: the template, then a chain of entities of 38 + 8n bytes to the end.
struct Entity {
  uint32_t number;
  // x and y alternate: point k is at 2k and 2k + 1, the last x is at size() - 2, and the number of
  // points is size() / 2.
  std::vector<float> xy;
};
// Steps from one entity to the next by the length each stores in its first four bytes, checking
// the header fields on the way. The input must begin with a whole template, since the walk starts
// at its end.
std::vector<Entity> EntitiesAfterTheTemplate(const std::vector<uint8_t>& file) {
  std::vector<Entity> out;
  size_t at = kFastCadTemplateSize;
  while (at < file.size()) {
    EXPECT_GE(file.size() - at, kFastCadEntityHeaderSize);
    // An EXPECT does not stop the walk, so the loop needs its own exit before it reads a header
    // that is not fully there.
    if (file.size() - at < kFastCadEntityHeaderSize) break;
    const uint8_t* e = file.data() + at;
    // The 16-bit point count at offset 34 must agree with the length: 5 points make 38 + 8 * 5 =
    // 78 bytes, and the float at offset 30 then holds 4.
    const uint32_t length = GetLE32(e), n = GetLE16(e + 34);
    EXPECT_EQ(length, kFastCadEntityHeaderSize + 8 * n);
    EXPECT_EQ(GetLE16(e + 4), 3);
    EXPECT_EQ(GetLE16(e + 8), 4);
    EXPECT_EQ(e[24], 0);
    EXPECT_EQ(e[25], 8);
    EXPECT_EQ(GetLEFloat(e + 30), float(n) - 1);
    // A length of 0 would keep the walk at the same entity for ever, and one past the end would
    // read outside the file.
    if (length < kFastCadEntityHeaderSize || at + length > file.size()) {
      ADD_FAILURE() << "entity at " << at << " runs past the end";
      break;
    }
    Entity entity{GetLE32(e + 20), {}};
    for (uint32_t k = 0; k < 2 * n; ++k) entity.xy.push_back(GetLEFloat(e + kFastCadEntityHeaderSize + 4 * k));
    out.push_back(entity);
    at += length;
  }
  return out;
}

TEST_F(ContourExport, MS2FileIsTheTemplateAndNumberedEntities) {
  // The template itself: its identification, its highest entity number and its own entity chain.
  const std::vector<uint8_t>& drawing = FastCadTemplate();
  ASSERT_EQ(drawing.size(), kFastCadTemplateSize);
  EXPECT_EQ(std::string(drawing.begin(), drawing.begin() + 47), "FCW (FastCAD for Windows) 5.14 drawing file.\r\n\x1A");
  EXPECT_EQ(GetLE32(drawing.data() + kFastCadHighestEntityOffset), kFastCadTemplateHighestEntity);
  uint32_t highest = 0;
  // The template's entities are chained by the same leading length, with the number at offset 20.
  // The constant must equal the highest number found, or new entities could repeat a number
  // already in the drawing.
  for (size_t at = FastCadTemplateEntities(); at < drawing.size(); at += GetLE32(drawing.data() + at))
    highest = std::max(highest, GetLE32(drawing.data() + at + 20));
  EXPECT_EQ(highest, kFastCadTemplateHighestEntity);

  SurfMap cone;
  Cone(cone);
  ContourExportSettings s = Corners(cone, 0, 0, 200, 150);
  ASSERT_EQ(WriteMS2ContourRange(cone, Temp("c.fcw"), {40.0f, 60.0f, 80.0f}, s), 0);
  const std::vector<uint8_t> file = Bytes(Temp("c.fcw"));
  ASSERT_GT(file.size(), kFastCadTemplateSize);
  // Only the four bytes of the highest entity number may differ from the template; the last of the
  // three new entities changes them.
  for (size_t k = 0; k < kFastCadTemplateSize; ++k)
    if (k < kFastCadHighestEntityOffset || k >= kFastCadHighestEntityOffset + 4) ASSERT_EQ(file[k], drawing[k]) << k;
  const std::vector<Entity> entities = EntitiesAfterTheTemplate(file);
  ASSERT_EQ(entities.size(), 3u);
  // Numbers run on in the order of the levels, so entities[1] is the circle of level 60.
  for (size_t k = 0; k < entities.size(); ++k) EXPECT_EQ(entities[k].number, 6827 + k);
  EXPECT_EQ(GetLE32(file.data() + kFastCadHighestEntityOffset), 6829u) << "the header names the last entity";
  // Points in output units: the circle of level 60 has radius 4 samples round (10.3, 7.6), 10
  // units a sample.
  const std::vector<float>& xy = entities[1].xy;
  ASSERT_GT(xy.size(), 20u);
  // Unlike an SVG polygon, a closed line here keeps its repeated first point.
  EXPECT_EQ(xy[0], xy[xy.size() - 2]);
  EXPECT_EQ(xy[1], xy.back());
  // The tolerance of 1 unit, a tenth of a sample, allows for heights being interpolated in a
  // straight line between samples, which puts points slightly off the true circle.
  for (size_t k = 0; k < xy.size(); k += 2) EXPECT_NEAR(std::hypot(xy[k] - 103.0, xy[k + 1] - 76.0), 40.0, 1.0);
}

// The emitter of a line longer than one entity holds.
class LongLineTracer : public MS2ContourTracer {
 public:
  using MS2ContourTracer::MS2ContourTracer;
  // Hands a ready-made line straight to EmitPolyline, so that its length does not depend on what a
  // surface can be traced to.
  int Emit(ContourPolyline& line) { return EmitPolyline(line); }
};

TEST_F(ContourExport, MS2LineOfMorePointsThanAnEntityHoldsGoesOnInTheNext) {
  SurfMap cone;
  Cone(cone);
  LongLineTracer tracer(cone, DefaultContourSettings(cone));
  ExportText text;
  tracer.out = &text;
  ContourPolyline line;
  // With two full entities, the second starting on a repeated point, 11 points remain; the third
  // holds them and one more repeat, 12 in all.
  for (uint32_t k = 0; k < 2 * MS2ContourTracer::kMaxEntityPoints + 10; ++k) line.points.push_back({float(k % 20), 1.0f});
  // Taken before Emit, which gets the line by non-const reference and is free to change it.
  const size_t points = line.Size();
  ASSERT_EQ(tracer.Emit(line), 0);
  // The tracer writes bare entities, so the template goes in front to put them where the walk
  // starts.
  std::vector<uint8_t> file = FastCadTemplate();
  file.insert(file.end(), text.Data(), text.Data() + text.Size());
  const std::vector<Entity> entities = EntitiesAfterTheTemplate(file);
  ASSERT_EQ(entities.size(), 3u);
  size_t total = 0;
  for (const Entity& e : entities) total += e.xy.size() / 2;
  EXPECT_EQ(total, points + 2) << "each next entity repeats the point where the one before ended";
  EXPECT_EQ(entities[0].xy.size() / 2, MS2ContourTracer::kMaxEntityPoints);
  EXPECT_EQ(entities[1].xy[0], entities[0].xy[entities[0].xy.size() - 2]);
}

TEST_F(ContourExport, FilesDoNotDependOnTheThreadCount) {
  SurfMap s;
  // The waves over a gentle slope give many separate lines per level, so a change in the order in
  // which threads deliver them would show in the bytes.
  Fill(s, 300, 200, [](int x, int y) { return std::sin(x * 0.05f) * std::cos(y * 0.07f) * 100.0f + x * 0.1f; });
  s.UpdateMinMax(false);
  const ContourExportSettings settings = DefaultContourSettings(s);
  const std::vector<float> levels = ContourLevels(-90, 90, 7.5f);
  // The thread count is a setting of the whole process, so it is put back after the second pass
  // for the tests that follow.
  const int threads = omp_get_max_threads();
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) omp_set_num_threads(1);
    const std::string n = std::to_string(pass);
    ASSERT_EQ(WriteDXFContourRange(s, Temp(n + ".dxf"), levels, settings), 0);
    ASSERT_EQ(WriteSVGContourFile(s, Temp(n + ".svg"), settings, LightParms()), 0);
    ASSERT_EQ(WriteMS2ContourRange(s, Temp(n + ".fcw"), levels, settings), 0);
  }
  omp_set_num_threads(threads);
  // Compared inside EXPECT_TRUE so that a mismatch names the extension instead of printing two
  // whole files.
  for (const char* ext : {".dxf", ".svg", ".fcw"}) EXPECT_TRUE(Text(Temp(std::string("0") + ext)) == Text(Temp(std::string("1") + ext))) << ext;
}

// ---- the Save As road -------------------------------------------------------------------------

TEST_F(ContourExport, EachExportAsksItsLevelsUnderItsTitle) {
  SurfMap cone;
  Cone(cone);
  struct Case {
    const char* handler;
    const char* name;
    const char* title;
  };
  for (const Case& c : {Case{"DXF Contour File", "c.dxf", "2D DXF Contour Export"},
                        Case{"SVG Contour File", "c.svg", "SVG Contour Export"},
                        Case{"MS2 Contour File", "c.fcw", "Mapstead 2 Contour Export"}}) {
    // The answer has to be queued before WriteFile, which opens the dialog and returns only after
    // it has closed.
    host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "20"));
    const WriteResult r = WriteFile(cone, Temp(c.name), &Handler(c.handler));
    EXPECT_TRUE(r.Succeeded()) << c.handler << ": " << r.message;
    const platform::DialogRecord& d = host().Dialogs().back();
    EXPECT_EQ(d.caption, c.title);
    // The dialog starts at the surface's range and corners.
    float lo, hi;
    cone.GetMinMax(lo, hi);
    // Only the interval was answered, so the other fields of the final state still show what the
    // dialog opened with.
    EXPECT_EQ(d.finalState.Text(ContourExportDlg::kMinimum), platform::FormatC("%.6g", lo));
    EXPECT_EQ(d.finalState.Text(ContourExportDlg::kMaximum), platform::FormatC("%.6g", hi));
    EXPECT_EQ(d.finalState.Text(ContourExportDlg::kLowerRightX), "20");
    EXPECT_EQ(d.finalState.Text(ContourExportDlg::kLowerRightY), "15");
    EXPECT_GT(std::filesystem::file_size(Temp(c.name)), 0u);
  }
  // The SVG export starts at its last interval; the others at 100.
  host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId));
  ASSERT_TRUE(WriteFile(cone, Temp("again.svg"), &Handler("SVG Contour File")).Succeeded());
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ContourExportDlg::kInterval), "20");
  host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId));
  ASSERT_TRUE(WriteFile(cone, Temp("again.dxf"), &Handler("DXF Contour File")).Succeeded());
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ContourExportDlg::kInterval), "100");
  // The remembered interval outlives this test, so it is set back to 100 for the ones after it.
  host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "100"));
  ASSERT_TRUE(WriteFile(cone, Temp("reset.svg"), &Handler("SVG Contour File")).Succeeded());
  EXPECT_TRUE(host().Messages().empty());
}

TEST_F(ContourExport, DXFAndMS2RefuseAChoiceWithoutLevels) {
  SurfMap cone;
  Cone(cone);
  // SVG is not among these, because SVGContourLevels accepts such choices: it swaps reversed
  // limits and replaces an interval that is too small.
  for (const char* handler : {"DXF Contour File", "MS2 Contour File"}) {
    // One dialog uses up all four answers. It refuses 0, -3 and the reversed limits and stays open
    // each time, then accepts 10 to 50, which makes 3 refusals on a single record.
    host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "0"));
    host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "-3"));
    host().QueueDialog(
        platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "10").Set("Minimum:", "50").Set("Maximum:", "10"));
    host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Minimum:", "10").Set("Maximum:", "50"));
    EXPECT_TRUE(WriteFile(cone, Temp("c.out"), &Handler(handler)).Succeeded()) << handler;
    EXPECT_EQ(host().Dialogs().back().refusals, 3) << handler;
    EXPECT_EQ(host().MessageTexts().back(), "The interval must be above 0 and the maximum not below the minimum.");
  }
}

TEST_F(ContourExport, ASurfaceTooSmallToTraceGivesTheErrorAndAnEmptyDrawing) {
  SurfMap tiny;
  // Heights run from 0 to 11, so an interval of 1 does give levels; the 4 columns are what stops
  // the tracing.
  Fill(tiny, 4, 9, [](int x, int y) { return float(x + y); });
  tiny.UpdateMinMax(false);
  host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "1"));
  ASSERT_TRUE(WriteFile(tiny, Temp("t.dxf"), &Handler("DXF Contour File")).Succeeded());
  EXPECT_EQ(host().MessageTexts(), std::vector<std::string>{"Error -1 during generation"});
  // Just the header and the closing lines, with no entity between them; the write still counts as
  // a success.
  EXPECT_EQ(CrlfLines(Text(Temp("t.dxf"))).size(), 106u + 4);
}

TEST_F(ContourExport, CancelLeavesTheOldFile) {
  SurfMap cone;
  Cone(cone);
  const std::string path = Temp("kept.svg");
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the export starts.
  std::ofstream(path) << "old";
  host().QueueDialogCancel(ContourExportDlg::kTemplateId);
  WriteResult r = WriteFile(cone, path, &Handler("SVG Contour File"));
  EXPECT_FALSE(r.Succeeded());
  // A cancel is told apart from an error by its empty message, so the user is shown nothing.
  EXPECT_TRUE(r.message.empty());
  // Cancel in the progress window between levels.
  test::RecordingTherm cancelling;
  cancelling.cancelAtPump = 3;
  {
    // The cancelling window is in place only inside this block; the last export below must run to
    // its end.
    test::ScopedTherm scoped(cancelling);
    // The cone's samples range from about -28 to 95, so steps of 5 give some 24 levels, far more
    // than the three pumps before the cancel.
    host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "5"));
    r = WriteFile(cone, path, &Handler("SVG Contour File"));
  }
  EXPECT_FALSE(r.Succeeded());
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(cancelling.pumps, 3) << "no level after the cancel";
  EXPECT_EQ(Text(path), "old");
  EXPECT_TRUE(host().Messages().empty());
  // Puts the interval that SVG remembers back to 100, as the cancelled export was answered with 5.
  host().QueueDialog(platform::DialogAnswer(ContourExportDlg::kTemplateId).Set("Interval:", "100"));
  ASSERT_TRUE(WriteFile(cone, Temp("reset.svg"), &Handler("SVG Contour File")).Succeeded());
}

}  // namespace
