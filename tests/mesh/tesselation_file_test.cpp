// The tesselation file: what it writes (whatever the locale), what it reads back, and the files
// it refuses or mends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/tesselation.h"
#include "platform/read_guard.h"

namespace {

using Tesselation::TesselationData;
using Tesselation::TessPoint;

std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(FERROW_TEST_DATA) + "/tesselation/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TesselationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrow_tess_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void SaveAndLoad();
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  std::filesystem::path dir_;
};

// Two strokes and a loose point, triangulated.
TesselationData Sample() {
  TesselationData t;
  t.NewStroke();
  t.AddPoint(10.123456, 45.5, 0.001, 100.25);
  t.AddPoint(10.5, 45.75, 0.001, -3);
  t.NewStroke();
  t.AddPoint(11, 45.25, 0.001, 7.00005);
  TessPoint loose;
  loose.x = 10.75, loose.y = 46, loose.z = 1;
  t.AppendPoints({loose});
  return t;
}

// Saved and loaded in the C locale and in one with a decimal comma.
TEST_F(TesselationFile, SavedThenLoadedGivesTheTesselationBack) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, name)) {
      std::printf("%s is not installed\n", name);
      continue;
    }
    SCOPED_TRACE(name);
    SaveAndLoad();
  }
  std::setlocale(LC_ALL, previous.c_str());
}

void TesselationFile::SaveAndLoad() {
  const TesselationData saved = Sample();
  ASSERT_EQ(saved.Save(Path("t.obj")), Tesselation::kFileOk);
  std::ifstream in(Path("t.obj"), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Point by point in list order, the triangles after; C-locale numbers, CR LF.
  const std::string start = "v 10.1235 45.5000 100.2500\r\n#stroke 0 1 1\r\nv 10.5000 45.7500 -3.0000\r\n#stroke 1 1 2\r\n";
  EXPECT_EQ(bytes.str().substr(0, start.size()), start);

  TesselationData loaded = Sample();
  loaded.SelectPointAt(11, 45.25, 0.001);
  std::string problem = "stale";
  ASSERT_EQ(loaded.Load(Path("t.obj"), &problem), Tesselation::kFileOk);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(loaded.Points().size(), saved.Points().size());
  for (size_t i = 0; i < saved.Points().size(); ++i) {
    const TessPoint &p = saved.Points()[i], &q = loaded.Points()[i];
    EXPECT_NEAR(q.x, p.x, 5e-5);
    EXPECT_NEAR(q.y, p.y, 5e-5);
    EXPECT_NEAR(q.z, p.z, 5e-5);
    EXPECT_EQ(q.stroke, p.stroke);
    EXPECT_EQ(q.order, p.order);
  }
  ASSERT_EQ(loaded.Triangles().size(), saved.Triangles().size());
  for (size_t k = 0; k < saved.Triangles().size(); ++k) {
    EXPECT_EQ(loaded.Triangles()[k].a, saved.Triangles()[k].a);
    EXPECT_EQ(loaded.Triangles()[k].b, saved.Triangles()[k].b);
    EXPECT_EQ(loaded.Triangles()[k].c, saved.Triangles()[k].c);
  }
  EXPECT_EQ(loaded.StrokeCounter(), 2);
  EXPECT_EQ(loaded.PointCounter(), 0);
  EXPECT_EQ(loaded.Selected(), -1);
}

TEST_F(TesselationFile, WrittenThenReadThenWrittenIsByteIdentical) {
  const std::string original = DataFile("strokes.obj");
  ASSERT_FALSE(original.empty());
  TesselationData t;
  ASSERT_EQ(t.LoadText(original), Tesselation::kFileOk);
  EXPECT_EQ(t.FileText(), original);
  EXPECT_EQ(t.Triangles().size(), 2u);  // the file's own, kept as read
  EXPECT_EQ(t.Points()[1].x, 10.25);    // in file order until the next change
}

// Without "#stroke" lines every point still has a pair of its own, so an edit by pair hits the
// point it names; the triangles come with the next change.
TEST_F(TesselationFile, PointsWithoutStrokesGetPairsOfTheirOwn) {
  TesselationData t;
  ASSERT_EQ(t.LoadText(DataFile("points-only.obj")), Tesselation::kFileOk);
  ASSERT_EQ(t.Points().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Points()[i].stroke, 0);
    EXPECT_EQ(t.Points()[i].order, i + 1);
  }
  EXPECT_TRUE(t.Triangles().empty());
  EXPECT_EQ(t.StrokeCounter(), 0);
  ASSERT_TRUE(t.RaisePointByStroke(0, 3, 5));
  EXPECT_EQ(t.Points()[2].z, 6);  // "v 7 2 1"
  EXPECT_EQ(t.Points()[0].z, 3);
  t.Retriangulate();
  EXPECT_EQ(t.Triangles().size(), 3u);  // (4, 5) lies inside the other three
}

TEST_F(TesselationFile, LinesAreReadAsTheFormatSays) {
  TesselationData t;
  const std::string text =
      "#stroke 0 5 5\n"           // names a point not read yet: passed over
      "  V  1.5   2   3  \r\n"    // any case, runs of blanks, blanks around
      "v\t4 5 6\n"                // a tab does not split: three fields, ignored
      "v 4 5\n"                   // three fields, ignored
      "v 1 2 3 4\n"               // five fields, ignored
      "vn 0 0 1\n"                // not ours, ignored
      "v 2 0 0\n"
      "v 0.5 1 0\n"
      "#STROKE 1 3 8\n"
      "#stroke +2 2 9x\n"         // numbers may be followed by anything
      "#stroke 99999999999999999999 4 4\n"
      "f 0 1 2";                  // no line end at the end
  ASSERT_EQ(t.LoadText(text), Tesselation::kFileOk);
  ASSERT_EQ(t.Points().size(), 3u);
  EXPECT_EQ(t.Points()[0].x, 1.5);
  EXPECT_EQ(t.Points()[0].stroke, 0);
  EXPECT_EQ(t.Points()[1].stroke, 3);
  EXPECT_EQ(t.Points()[1].order, 8);
  EXPECT_EQ(t.Points()[2].stroke, 2);
  EXPECT_EQ(t.Points()[2].order, 9);
  EXPECT_EQ(t.StrokeCounter(), 3);
  ASSERT_EQ(t.Triangles().size(), 1u);
  EXPECT_EQ(t.Triangles()[0].c, 2);
}

// Faces that name points the file does not hold are not used: the points are triangulated, and
// the note says why. A Wavefront file (faces from 1, "a/b/c" corners) loads its points this way.
TEST_F(TesselationFile, FacesBeyondThePointsAreReplacedByATriangulation) {
  for (const char* name : {"face-beyond-points.obj", "wavefront.obj"}) {
    SCOPED_TRACE(name);
    TesselationData t;
    std::string problem;
    ASSERT_EQ(t.LoadText(DataFile(name), &problem), Tesselation::kFileOk);
    EXPECT_NE(problem.find("names point"), std::string::npos) << problem;
    EXPECT_NE(problem.find("triangulated again"), std::string::npos) << problem;
    for (const Tesselation::TessTriangle& tri : t.Triangles())
      for (int v : {tri.a, tri.b, tri.c}) EXPECT_TRUE(v >= 0 && v < static_cast<int>(t.Points().size()));
  }
  TesselationData t;
  ASSERT_EQ(t.LoadText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 -1\n"), Tesselation::kFileOk);
  EXPECT_EQ(t.Triangles().size(), 1u);
}

struct BadFile {
  std::string name;
  std::string text;
  std::string message;  // a part of the reason given
};

TEST_F(TesselationFile, BadFilesAreRefusedWithTheirLineAndChangeNothing) {
  const std::vector<BadFile> cases = {
      {"not-a-number", "v 1 2 3\nv 1 x 3\n", "line 2: \"x\" is not a number"},
      {"not-finite", DataFile("not-finite.obj"), "line 2: \"nan\" is not a finite number"},
      {"overflowing-coordinate", "v 1e999 0 0\n", "line 1: \"1e999\" is not a finite number"},
      {"infinite-height", "v 0 0 -inf\n", "not a finite number"},
      {"negative-stroke", "v 0 0 0\n#stroke 0 -1 1\n", "line 2: the stroke \"-1\" and order \"1\" must lie from 0"},
      {"huge-stroke", DataFile("huge-stroke.obj"), "line 4: the stroke \"4000000000\""},
      {"huge-order", "v 0 0 0\n#stroke 0 1 1000000001\n", "must lie from 0 to 1000000000"},
      {"stroke-index-not-a-number", "v 0 0 0\n#stroke x 1 1\n", "line 2: \"x\" is not a whole number"},
      {"face-not-a-number", "v 0 0 0\nf 0 1 /2\n", "line 2: \"/2\" is not a whole number"},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.name);
    TesselationData t = Sample();
    t.SelectPointAt(11, 45.25, 0.001);
    const TesselationData before = t;
    std::string problem;
    ASSERT_EQ(t.LoadText(bad.text, &problem), Tesselation::kFileRefused);
    EXPECT_NE(problem.find(bad.message), std::string::npos) << problem;
    EXPECT_EQ(t.FileText(), before.FileText());
    EXPECT_EQ(t.Selected(), before.Selected());
    EXPECT_EQ(t.StrokeCounter(), before.StrokeCounter());
  }
}

TEST_F(TesselationFile, MissingFilesAndFoldersCannotBeOpenedAndChangeNothing) {
  TesselationData t = Sample();
  const std::string before = t.FileText();
  std::string problem;
  EXPECT_EQ(t.Load(Path("missing.obj"), &problem), Tesselation::kFileCannotOpen);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(t.Load(dir_.string(), &problem), Tesselation::kFileCannotOpen);
  EXPECT_EQ(t.FileText(), before);
  std::string error;
  EXPECT_EQ(t.Save(Path("no-such-folder/t.obj"), &error), Tesselation::kFileCannotOpen);
  EXPECT_FALSE(error.empty());
}

TEST_F(TesselationFile, AFileTooLargeForTheMemoryIsRefused) {
  // 32 MB (of nothing: the file is sparse, and refused before it is read) against 100 MB.
  Write("big.obj", "");
  std::filesystem::resize_file(Path("big.obj"), 32 << 20);
  platform::SetMemoryCeiling(100 << 20);
  TesselationData t = Sample();
  std::string problem;
  const int code = t.Load(Path("big.obj"), &problem);
  platform::SetMemoryCeiling(0);
  EXPECT_EQ(code, Tesselation::kFileRefused);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(t.Points().size(), 4u);
}

}  // namespace
