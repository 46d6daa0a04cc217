// The mesh and contour exports opened by the tools people open them with: POV-Ray renders the
// mesh include, assimp reads the OBJ, RAW and DXF meshes, ezdxf audits both DXF files, rsvg
// renders the SVG, GDAL reads the lon/lat text as a grid; and the contour lines agree with
// gdal_contour's on the same heights. A test whose tool is missing says so and skips.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "fileio/contour_export.h"
#include "fileio/mesh_export.h"
#include "format_test_support.h"
#include "platform/c_locale.h"
#include "shading/light_parms.h"

namespace {

using namespace FileOperations;

bool Have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a command with its output in `log`; its exit status.
int RunTool(const std::string& command, const std::string& log) {
  return std::system((command + " >" + log + " 2>&1").c_str());
}

// Debian's python with its ezdxf package (not a python of the user's own).
bool HaveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

class ExportInterop : public FormatTest {
 protected:
  // Two hills and a valley: closed and open contour lines, a few saddles.
  void SetUp() override {
    FormatTest::SetUp();
    Fill(surface, 41, 31, [](int x, int y) {
      const float a = std::hypot(x - 12.3f, y - 14.6f), b = std::hypot(x - 29.1f, y - 17.2f);
      return 120.0f * std::exp(-a * a / 60.0f) + 90.0f * std::exp(-b * b / 40.0f) + 1.7f * x - 0.9f * y;
    });
    surface.UpdateMinMax(false);
  }
  MeshExportOptions Options(const std::string& name) const {
    MeshExportOptions o;
    o.path = Temp(name);
    return o;
  }
  std::string Log() const { return Temp("tool.log"); }
  SurfMap surface;
};

TEST_F(ExportInterop, PovRayRendersTheMeshInclude) {
  if (!Have("povray")) GTEST_SKIP() << "povray is not installed";
  ASSERT_EQ(WritePOVSmoothMesh(surface, Options("terrain.inc")), 0);
  // The include names POV-Ray's standard colour and finish; the mesh lies in x and y, z up.
  std::ofstream(Temp("scene.pov")) << "#include \"colors.inc\"\n#include \"finish.inc\"\n"
                                      "camera { location <0.5, -1.2, 1.6> look_at <0.5, 0.5, 0.3> sky <0, 0, 1> }\n"
                                      "light_source { <2, -2, 4> color White }\n"
                                      "#include \"terrain.inc\"\n";
  const int rc = RunTool("cd " + Temp("") + " && povray +Iscene.pov +Oscene.png +W80 +H60 -D -GA +FN", Log());
  EXPECT_EQ(rc, 0) << Text(Log());
  EXPECT_GT(std::filesystem::file_size(Temp("scene.png")), 100u) << Text(Log());
  EXPECT_EQ(Text(Log()).find("Parse Error"), std::string::npos) << Text(Log());
  // The green mesh shows (the two hills take about an eighth of the picture).
  SurfMap picture;
  ASSERT_EQ(Handler("PNG Texture").Read(picture, Temp("scene.png"), ""), 0);
  int green = 0;
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const uint32_t c = picture.GetTexture()->GetPixel(x, y);
      green += (c >> 8 & 0xFF) > (c & 0xFF) + 20 && (c >> 8 & 0xFF) > (c >> 16 & 0xFF) + 20;
    }
  EXPECT_GT(green, 80 * 60 / 16);
}

TEST_F(ExportInterop, AssimpReadsTheOBJRAWAndDXFMeshes) {
  if (!Have("assimp")) GTEST_SKIP() << "assimp-utils is not installed";
  // assimp counts each quadrilateral as two triangles.
  const size_t triangles = 2u * 41 * 31, objFaces = 2u * 40 * 30;
  struct Case {
    const char* name;
    MeshCallback write;
    size_t faces;
  };
  for (const Case& c : {Case{"m.obj", WriteOBJMesh, objFaces}, Case{"m.raw", WriteRAWTriangleMesh, triangles},
                        Case{"t.dxf", WriteDXFTriangleMesh, triangles}, Case{"q.dxf", WriteDXFQuadMesh, triangles}}) {
    ASSERT_EQ(c.write(surface, Options(c.name)), 0) << c.name;
    ASSERT_EQ(RunTool("assimp info " + Temp(c.name), Log()), 0) << c.name << ": " << Text(Log());
    const std::string info = Text(Log());
    size_t at = info.find("Faces:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::strtoul(info.c_str() + at + 6, nullptr, 10), c.faces) << c.name;
  }
}

TEST_F(ExportInterop, EzdxfAuditsBothDXFFilesWithoutErrors) {
  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // ezdxf reads slowly: a part of the hills does.
  Fill(surface, 16, 12, [](int x, int y) { return 50.0f * std::exp(-float((x - 7) * (x - 7) + (y - 6) * (y - 6)) / 20.0f); });
  surface.UpdateMinMax(false);
  ASSERT_EQ(WriteDXFTriangleMesh(surface, Options("t.dxf")), 0);
  ASSERT_EQ(WriteDXFQuadMesh(surface, Options("q.dxf")), 0);
  ContourExportSettings settings = DefaultContourSettings(surface);
  settings.interval = 10;
  ASSERT_EQ(WriteDXFContourRange(surface, Temp("c.dxf"), ContourLevels(settings.minimum, settings.maximum, 10),
                                 settings),
            0);
  // One python for the three files: each file's error count and its entities.
  const char* check =
      "import sys, ezdxf\n"
      "from ezdxf import recover\n"
      "bad = 0\n"
      "for name in sys.argv[1:]:\n"
      "    doc, auditor = recover.readfile(name)\n"
      "    auditor = doc.audit()\n"
      "    kinds = {}\n"
      "    for e in doc.modelspace(): kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1\n"
      "    print(name.split('/')[-1], 'errors', len(auditor.errors), kinds)\n"
      "    bad += len(auditor.errors)\n"
      "sys.exit(1 if bad else 0)\n";
  std::ofstream(Temp("audit.py")) << check;
  ASSERT_EQ(RunTool("/usr/bin/python3 " + Temp("audit.py") + " " + Temp("t.dxf") + " " + Temp("q.dxf") + " " + Temp("c.dxf"), Log()), 0)
      << Text(Log());
  const std::string report = Text(Log());
  EXPECT_NE(report.find("t.dxf errors 0 {'3DFACE': 384}"), std::string::npos) << report;
  EXPECT_NE(report.find("q.dxf errors 0 {'3DFACE': 192}"), std::string::npos) << report;
  EXPECT_NE(report.find("c.dxf errors 0 {'LINE': "), std::string::npos) << report;
}

TEST_F(ExportInterop, RsvgRendersTheSVGContours) {
  if (!Have("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin is not installed";
  ContourExportSettings settings = DefaultContourSettings(surface);
  settings.interval = 10;
  ASSERT_EQ(WriteSVGContourFile(surface, Temp("c.svg"), settings, LightParms()), 0);
  ASSERT_EQ(RunTool("rsvg-convert -w 200 -o " + Temp("c.png") + " " + Temp("c.svg"), Log()), 0) << Text(Log());
  EXPECT_GT(std::filesystem::file_size(Temp("c.png")), 100u);
  if (Have("xmllint")) EXPECT_EQ(RunTool("xmllint --noout " + Temp("c.svg"), Log()), 0) << Text(Log());
}

TEST_F(ExportInterop, GdalReadsTheLonLatTextAsTheGrid) {
  if (!Have("gdalinfo")) GTEST_SKIP() << "gdal-bin is not installed";
  MeshExportOptions o = Options("m.txt");
  o.xmin = 10, o.xmax = 10 + 41 * 0.5f, o.ymin = 40, o.ymax = 40 + 31 * 0.25f;  // 0.5 by 0.25 degrees a sample
  o.zmin = 0, o.zmax = 1000;
  ASSERT_EQ(WriteLonLatTextMesh(surface, o), 0);
  ASSERT_EQ(RunTool("gdalinfo -stats " + o.path, Log()), 0) << Text(Log());
  const std::string info = Text(Log());
  EXPECT_NE(info.find("Driver: XYZ"), std::string::npos) << info;
  EXPECT_NE(info.find("Size is 41, 31"), std::string::npos) << info;
  // Rows run northwards in the file: GDAL reads a grid whose first row is the south one.
  EXPECT_NE(info.find("Pixel Size = (0.500000000000000,0.250000000000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Origin = (9.750000000000000,39.875000000000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Minimum=0.000, Maximum=1000.000"), std::string::npos) << info;
}

// ---- contours against gdal_contour -------------------------------------------------------------

struct Line {
  bool closed;
  std::vector<std::pair<double, double>> points;
};

// The lines of a DXF contour drawing, joined again from their LINE entities: each level's lines
// are the chains of segments sharing end points (the drawing maps sample x to x, row y to y).
std::vector<Line> LinesOfDxf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
  std::vector<Line> out;
  for (size_t k = 0; k + 17 < lines.size(); ++k) {
    if (lines[k] != "LINE") continue;
    // The end points follow codes 10, 20 (P) and 11, 21 (Q).
    double v[4];
    for (int i = 0; i < 4; ++i)
      if (!platform::ParseDoubleC(lines[k + 6 + (i % 2) * 2 + (i / 2) * 6], v[i])) ADD_FAILURE() << lines[k + 6];
    const std::pair<double, double> p{v[0], v[1]}, q{v[2], v[3]};
    if (!out.empty() && !out.back().closed && out.back().points.back() == p) {
      out.back().points.push_back(q);
      if (q == out.back().points.front()) out.back().closed = true;
    } else {
      out.push_back({false, {p, q}});
    }
  }
  return out;
}

// gdal_contour's lines in GeoJSON, the raster placed so that pixel centres are sample positions.
// gdal_contour carries an open line on to the raster's outer edge, half a sample past the last
// sample: those end points are dropped, as they are no crossing of two samples.
std::map<double, std::vector<Line>> LinesOfGeoJson(const std::string& json, double width, double height) {
  std::map<double, std::vector<Line>> levels;
  size_t at = 0;
  while ((at = json.find("\"level\":", at)) != std::string::npos) {
    const double level = platform::StrToDoubleC(json.c_str() + at + 8);
    const size_t start = json.find("\"coordinates\":", at), end = json.find("] ] }", start);
    Line line{false, {}};
    for (size_t p = json.find('[', start + 15); p != std::string::npos && p < end; p = json.find('[', p + 1)) {
      char* next = nullptr;
      const double x = platform::StrToDoubleC(json.c_str() + p + 1, &next);
      if (next == json.c_str() + p + 1) continue;
      const double y = platform::StrToDoubleC(next + 1);
      if (x < 0 || y < 0 || x > width - 1 || y > height - 1) continue;
      line.points.push_back({x, y});
    }
    line.closed = line.points.size() > 2 && line.points.front() == line.points.back();
    levels[level].push_back(line);
    at = end;
  }
  return levels;
}

// Cells of a level whose saddle gdal_contour joins otherwise: its saddles always join the corners
// on the north-west to south-east diagonal, while the tracer joins the corners on the side of the
// cell's mean. The lines then cross the cell the other way round, through the same points.
int SaddlesJoinedOtherwise(const SurfMap& s, float level) {
  int n = 0;
  const float* const* h = s.GetRows();
  for (int j = 0; j + 1 < s.GetHeight(); ++j)
    for (int i = 0; i + 1 < s.GetWidth(); ++i) {
      const float c[4] = {h[j][i], h[j][i + 1], h[j + 1][i + 1], h[j + 1][i]};
      const bool a[4] = {c[0] > level, c[1] > level, c[2] > level, c[3] > level};
      if (a[0] != a[2] || a[1] != a[3] || a[0] == a[1]) continue;
      const bool meanAbove = (c[0] + c[1] + c[2] + c[3]) * 0.25f > level;
      // The tracer joins the south-east and north-west corners (1 and 3) when they lie on the
      // mean's side.
      n += (a[1] == meanAbove) ? 0 : 1;
    }
  return n;
}

TEST_F(ExportInterop, ContoursAgreeWithGdalContour) {
  if (!Have("gdal_contour") || !Have("gdal_translate")) GTEST_SKIP() << "gdal-bin is not installed";
  // The hills, then an egg-crate whose levels near 0 run through saddle cells.
  SurfMap crate;
  Fill(crate, 37, 29, [](int x, int y) { return 50.0f * std::sin(0.55f * x) * std::sin(0.47f * y) + 0.3f * x; });
  struct Case {
    const SurfMap* surface;
    float interval;
  };
  size_t levelsCounted = 0, levelsWithOtherSaddles = 0;
  for (const Case& c : {Case{&surface, 9.0f}, Case{&crate, 7.0f}}) {
    const SurfMap& s = *c.surface;
    const int w = s.GetWidth(), h = s.GetHeight();
    // The heights as an ASCII grid whose pixel centres lie on the sample positions, row 0 south.
    {
      std::ofstream grid(Temp("h.asc"));
      grid << "ncols " << w << "\nnrows " << h << "\nxllcorner -0.5\nyllcorner -0.5\ncellsize 1\n";
      for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) grid << platform::FormatC("%.9g ", s.GetRows()[y][x]);
        grid << "\n";
      }
    }
    std::filesystem::remove(Temp("h.tif"));
    std::filesystem::remove(Temp("c.geojson"));
    ASSERT_EQ(RunTool("gdal_translate -q -ot Float32 " + Temp("h.asc") + " " + Temp("h.tif"), Log()), 0) << Text(Log());
    // Levels between the samples' values (a sample on a level is treated differently by each).
    ASSERT_EQ(RunTool(platform::FormatC("gdal_contour -q -f GeoJSON -a level -i %g -off 0.37 ", c.interval) +
                          Temp("h.tif") + " " + Temp("c.geojson"),
                      Log()),
              0)
        << Text(Log());
    const auto gdal = LinesOfGeoJson(Text(Temp("c.geojson")), w, h);
    ASSERT_GE(gdal.size(), 10u);
    const ContourExportSettings settings = DefaultContourSettings(s);
    size_t compared = 0, closedLines = 0, openLines = 0;
    for (const auto& [level, theirs] : gdal) {
      ASSERT_EQ(WriteDXFContourRange(s, Temp("c.dxf"), {float(level)}, settings), 0);
      const std::vector<Line> ours = LinesOfDxf(Text(Temp("c.dxf")));
      auto counts = [](const std::vector<Line>& lines) {
        size_t closed = 0;
        for (const Line& l : lines) closed += l.closed;
        return std::make_pair(closed, lines.size() - closed);
      };
      if (SaddlesJoinedOtherwise(s, float(level)) == 0) {
        EXPECT_EQ(counts(ours), counts(theirs)) << "closed and open lines at level " << level;
        ++levelsCounted;
      } else {
        ++levelsWithOtherSaddles;
      }
      closedLines += counts(ours).first;
      openLines += counts(ours).second;
      // Every vertex of ours lies on one of theirs, within a small fraction of a sample.
      for (const Line& l : ours)
        for (const auto& p : l.points) {
          double best = 1e9;
          for (const Line& t : theirs)
            for (const auto& q : t.points) best = std::min(best, std::hypot(p.first - q.first, p.second - q.second));
          EXPECT_LT(best, 1e-3) << "level " << level << " at " << p.first << "," << p.second;
          ++compared;
        }
    }
    EXPECT_GT(compared, 500u);
    EXPECT_GT(closedLines, 5u);
    EXPECT_GT(openLines, 5u);
  }
  EXPECT_GE(levelsCounted, 20u);
  EXPECT_GE(levelsWithOtherSaddles, 1u) << "the egg-crate meets saddles at some level";
}

}  // namespace
