// The roads on which a user can lose a file, end to end through the batch runner: open, the
// recent-file list, a drop, the command line, Save As, saving on close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_runner.h"
#include "core/settings.h"
#include "fileio/file_io.h"

namespace {

namespace fs = std::filesystem;

class FileRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings live for the process: a profile read by one script must not reach the next test.
    ResetPersistentSettings();
    dir_ = fs::temp_directory_path() / ("ferrow_file_road_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Two height files of different sizes and a picture, made by the program itself.
    Run("new 8 8\nsave @/A.hf2\nnew 12 12\nsave @/B.hf2\ntexture @/photo.png\n");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ResetPersistentSettings();
  }

  // Runs the script with every '@' standing for the test's folder; the output, or the error
  // stream after a failed step.
  std::string Run(std::string script, int expectedStatus = 0, const std::string& profile = {}) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at + dir_.string().size()))
      script.replace(at, 1, dir_.string());
    std::ostringstream out, err;
    EXPECT_EQ(ferrow::RunBatchScript(script, out, err, profile), expectedStatus) << script << err.str();
    return out.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path dir_;
};

TEST_F(FileRoad, SavingAfterARecentFileWritesThatFileNotThePreviousOne) {
  const std::string a = Bytes("A.hf2"), b = Bytes("B.hf2");
  std::string out = Run(
      "open @/B.hf2\n"
      "open @/A.hf2\n"
      "recent 2\n"
      "run \"Hex Grid...\"\n"
      "close\n"
      "  answer Yes\n"
      "state\n");
  EXPECT_EQ(Bytes("A.hf2"), a) << "B's heights must not land in A";
  EXPECT_EQ(Bytes("B.hf2"), b) << "B saved again holds B's heights";
  EXPECT_NE(out.find("question: Save changes to " + Path("B.hf2") + "? -> Yes\nclosing: yes\npath: " + Path("B.hf2")),
            std::string::npos)
      << out;
}

TEST_F(FileRoad, APictureReadNeverBecomesTheFileSaveWrites) {
  // A photo taken as the texture, and pictures taken as heights by the reader of pictures that
  // writes nothing: closing with Yes asks for a name and leaves the picture alone.
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "images" / "grey.jpg", Path("photo.jpg"));
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "bmp" / "rgb24.bmp", Path("photo.bmp"));
  const char* opens[] = {"dialog-open @/photo.png \"PNG Texture\"", "dialog-open @/photo.jpg \"Color Image Texture\"",
                         "dialog-open @/photo.jpg", "drop @/photo.jpg", "dialog-open @/photo.bmp",
                         "open @/photo.png"};
  const std::string png = Bytes("photo.png"), jpg = Bytes("photo.jpg"), bmp = Bytes("photo.bmp");
  for (const char* open : opens) {
    std::string out = Run(std::string(open) + "\nrun \"Hex Grid...\"\nclose\n  answer Yes\n");
    EXPECT_EQ(Bytes("photo.png"), png) << open;
    EXPECT_EQ(Bytes("photo.jpg"), jpg) << open;
    EXPECT_EQ(Bytes("photo.bmp"), bmp) << open;
    EXPECT_NE(out.find("file dialog: Select File As -> cancelled\nclosing: no\n"), std::string::npos)
        << "a name is asked for, and cancelling it keeps the window\n" << out;
  }
}

// The kind of picture a file holds, as far as Save may care: the grey kinds the heights writers
// make, or "other".
std::string PictureKind(const std::string& b) {
  auto le16 = [&](size_t at) { return unsigned(uint8_t(b[at])) | unsigned(uint8_t(b[at + 1])) << 8; };
  auto be32 = [&](size_t at) {
    return unsigned(uint8_t(b[at])) << 24 | unsigned(uint8_t(b[at + 1])) << 16 | unsigned(uint8_t(b[at + 2])) << 8 |
           unsigned(uint8_t(b[at + 3]));
  };
  if (b.size() > 26 && b.compare(0, 4, "\x89PNG") == 0)
    return "png " + std::to_string(be32(16)) + "x" + std::to_string(be32(20)) + " type " +
           std::to_string(int(uint8_t(b[25]))) + " depth " + std::to_string(int(uint8_t(b[24])));
  if (b.size() > 54 + 1024 && b.compare(0, 2, "BM") == 0) {
    bool ramp = le16(28) == 8;
    for (size_t k = 0; ramp && k < 256; ++k)
      ramp = uint8_t(b[54 + 4 * k]) == k && uint8_t(b[55 + 4 * k]) == k && uint8_t(b[56 + 4 * k]) == k;
    return "bmp " + std::to_string(le16(18)) + "x" + std::to_string(le16(22)) + (ramp ? " grey ramp" : " other");
  }
  if (b.size() > 18 && b[2] == 2 && uint8_t(b[16]) == 24) {
    bool blueZero = true;
    for (size_t at = 18 + uint8_t(b[0]); blueZero && at < b.size(); at += 3) blueZero = b[at] == 0;
    return "tga " + std::to_string(le16(12)) + "x" + std::to_string(le16(14)) + (blueZero ? " heights" : " colour");
  }
  return "other";
}

TEST_F(FileRoad, APictureReadAsHeightsIsWrittenBackOnlyAsTheKindItWas) {
  // Grey pictures of the kinds the heights writers make, colour pictures of the same formats
  // (from ImageMagick and GDAL, see tests/data) and pictures no writer makes. Each is opened on
  // every road (by name and through every filter that reads pictures), changed, and the program
  // closed with Yes to saving: the grey kinds may go back as what they were, nothing else is
  // written over.
  Run("new 9 7\nsave @/pov.tga\n");  // the program's own 16-bit POV Targa
  struct Picture {
    const char* data;        // under tests/data; empty: made above
    const char* name;
    const char* ownFilter;   // the heights filter of its format; empty: none writes it
    bool writable;           // a grey kind its writer makes again
    bool pictureReader;      // the picture reader's heights are those of its own reader
    const char* depthAnswer; // the PNG writer's "16-bit?" answer that keeps its depth
  };
  const Picture pictures[] = {
      {"images/grey8.png", "grey8.png", "PNG Surface", true, true, "No"},
      {"images/grey16.png", "grey16.png", "PNG Surface", true, true, "Yes"},
      {"images/rgb8.png", "rgb8.png", "PNG Surface", false, true, "No"},
      {"images/rgba8.png", "rgba8.png", "PNG Surface", false, true, "No"},
      {"images/rgb16.png", "rgb16.png", "PNG Surface", false, true, "Yes"},
      {"images/palette8.png", "palette8.png", "PNG Surface", false, true, "No"},
      {"images/greyalpha8.png", "greyalpha8.png", "PNG Surface", false, true, "No"},
      {"bmp/grey8.bmp", "grey8.bmp", "8-bit BMP Surface (8-bit)", true, true, "No"},
      {"images/palette8.bmp", "palette8.bmp", "8-bit BMP Surface (8-bit)", false, true, "No"},
      {"bmp/rgb24.bmp", "rgb24.bmp", "8-bit BMP Surface (8-bit)", false, true, "No"},
      {"", "pov.tga", "16-bit POV TGA Surface", true, false, "No"},
      {"handmade/id-bottom-left.tga", "id.tga", "16-bit POV TGA Surface", true, false, "No"},
      {"tga/colour24.tga", "colour24.tga", "16-bit POV TGA Surface", false, false, "No"},
      {"images/photo.jpg", "photo.jpg", "", false, false, "No"},
      {"images/picture.gif", "picture.gif", "", false, false, "No"},
      {"pcx/rgb24.pcx", "rgb24.pcx", "", false, false, "No"},
  };
  const char* filters[] = {"Grayscale Image Surface", "Color Image Texture", "PNG Surface", "8-bit BMP Surface (8-bit)",
                           "16-bit POV TGA Surface",  "BMP Texture",         "PCX Texture", "PNG Texture"};
  for (const Picture& p : pictures) {
    if (*p.data) fs::copy_file(fs::path(FERROW_TEST_DATA) / p.data, Path(p.name), fs::copy_options::overwrite_existing);
    const std::string original = Bytes(p.name), kind = PictureKind(original);
    struct Road {
      std::string script;
      bool savesBack;
    };
    const std::string file = std::string("@/") + p.name;
    // By name (the command line and dropped files take the same road as "open"), from the
    // recent-file list, and through the Open dialog's "All Files" and each picture filter.
    std::vector<Road> roads = {{"open " + file + "\n", p.writable},
                               {"open " + file + "\nnew 8 8\nrecent 1\n", p.writable},
                               {"dialog-open " + file + "\n", p.writable}};
    // The filter the dialog proposes gives way, for a name whose extension it does not take, to
    // the first reader that claims it.
    const std::string extension = fs::path(p.name).extension().string().substr(1);
    auto takes = [&](const std::string& filter) {
      static const std::map<std::string, std::vector<std::string>> kExtensions = {
          {"Grayscale Image Surface", {"bmp", "jpg", "png", "gif"}}, {"Color Image Texture", {"bmp", "jpg", "png", "gif"}},
          {"PNG Surface", {"png"}}, {"8-bit BMP Surface (8-bit)", {"bmp"}}, {"16-bit POV TGA Surface", {"tga"}},
          {"BMP Texture", {"bmp"}}, {"PCX Texture", {"pcx"}}, {"PNG Texture", {"png"}}};
      const auto& e = kExtensions.at(filter);
      return std::find(e.begin(), e.end(), extension) != e.end();
    };
    const std::string claiming = extension == "tga" ? "16-bit POV TGA Surface"
                                 : extension == "pcx" ? "PCX Texture"
                                                      : "Grayscale Image Surface";
    for (const char* filter : filters) {
      const bool proposed = std::string(filter) == "Grayscale Image Surface";
      const std::string reader = takes(filter) || !proposed ? filter : claiming;
      const bool own = reader == p.ownFilter;
      const bool pictures = reader == "Grayscale Image Surface" && p.pictureReader;
      roads.push_back({"dialog-open " + file + " \"" + filter + "\"\n", p.writable && (own || pictures)});
    }
    for (const Road& road : roads) {
      const std::string out = Run(road.script + "run \"Hex Grid...\"\nclose\n  answer Yes\n  answer " + p.depthAnswer + "\n");
      const std::string what = road.script + "\n" + out;
      if (road.savesBack) {
        EXPECT_NE(out.find("question: Save changes to " + Path(p.name) + "? -> Yes\n"), std::string::npos) << what;
        EXPECT_NE(out.find("closing: yes\n"), std::string::npos) << what;
        EXPECT_EQ(PictureKind(Bytes(p.name)), kind) << "written back as what it was\n" << what;
      } else {
        EXPECT_EQ(Bytes(p.name), original) << what;
        EXPECT_NE(out.find("file dialog: Select File As -> cancelled\nclosing: no\n"), std::string::npos)
            << "a name is asked for instead\n" << what;
      }
      std::ofstream(Path(p.name), std::ios::binary) << original;
    }
  }
}

TEST_F(FileRoad, APartOrALessPreciseCopyOfAFileIsNotWrittenBackOverIt) {
  // A Muse DTED read through a window smaller than the file, and a double-precision MAT read into
  // single-precision heights: Save would write less than the file holds. The whole Muse file
  // still goes back.
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "handmade" / "grid.dte", Path("grid.dte"));
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "handmade" / "double.mat", Path("double.mat"));
  const std::string profile = Path("trim.ini");
  std::ofstream(profile) << "[Data\\Muse]\nReadInfo=1\n";
  struct Case {
    std::string script;
    const char* file;
    bool savesBack;
  };
  // The read window: offsets and sizes (0: the rest of the file).
  auto window = [](int x, int y, int w, int h) {
    return "open @/grid.dte\n  X Offset: = " + std::to_string(x) + "\n  Y Offset: = " + std::to_string(y) +
           "\n  X Size: = " + std::to_string(w) + "\n  Y Size: = " + std::to_string(h) + "\n";
  };
  const Case cases[] = {
      {window(0, 0, 2, 0), "grid.dte", false},
      {window(0, 1, 0, 0), "grid.dte", false},
      {window(0, 0, 0, 0), "grid.dte", true},
      {"open @/double.mat\n", "double.mat", false},
  };
  for (const Case& c : cases) {
    const std::string before = Bytes(c.file);
    const std::string out = Run(c.script + "run \"Hex Grid...\"\nclose\n  answer Yes\n", 0, profile);
    if (c.savesBack) {
      EXPECT_NE(out.find("closing: yes\n"), std::string::npos) << c.script << out;
    } else {
      EXPECT_EQ(Bytes(c.file), before) << c.script;
      EXPECT_NE(out.find("file dialog: Select File As -> cancelled\nclosing: no\n"), std::string::npos)
          << c.script << out;
    }
  }
}

// A 3" SRTM tile (1201 x 1201 big-endian samples) of height (column + row) % 700.
void WriteSRTMTile(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::string b(size_t(1201) * 1201 * 2, '\0');
  for (size_t r = 0; r < 1201; ++r)
    for (size_t c = 0; c < 1201; ++c) b[(r * 1201 + c) * 2 + 1] = char((c + r) % 700 & 0xFF), b[(r * 1201 + c) * 2] = char((c + r) % 700 >> 8);
  std::ofstream(path, std::ios::binary) << b;
}

TEST_F(FileRoad, EveryImportLeavesTheDocumentWithoutAFileSoTheFileOpenedBeforeIsKept) {
  // The sources of every command that brings heights from elsewhere.
  WriteSRTMTile(Path("tiles/N45W122.hgt"));
  std::ofstream(Path("map.txt")) << "tile \"A\", \"a.png\", 45, -122, 0.5, 0.5\n";
  fs::create_directories(Path("out"));
  fs::create_directories(Path("disc/DTED/E010"));
  fs::create_directories(Path("disc/TEXT"));
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "dted" / "cell.dt1", Path("disc/DTED/E010/N40.DT1"));
  std::ofstream(Path("disc/TEXT/ONC.DIR")) << "    E010\n         N40\n";
  std::ofstream(Path("tbase.bin")).close();
  fs::resize_file(Path("tbase.bin"), 4320u * 2160u * 2u);
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "handmade" / "big-endian.bin", Path("raw.bin"));
  // Raw samples under a name a heights writer takes: read as raw, they are not that file's heights.
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "handmade" / "big-endian.bin", Path("raw.hf2"));
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "images" / "photo.jpg", Path("photo.jpg"));
  Run("new 32 16\nsaveas @/world.bmp \"BMP Texture\"\n");
  const std::string profile = Path("ferrow.ini");
  std::ofstream(profile) << "[Settings]\nDTEDBackfillRoot=" << Path("disc") << "\n";
  const std::string tiles = Path("tiles"), binary = "  LSB First (Intel) = 0\n  Line Width: = 4\n  1555 = 4\n  1238 = 3\n";

  struct Import {
    const char* name;
    std::string steps;
    std::string title;  // the title the import gives; empty: the title stays the file's
  };
  const Import imports[] = {
      {"Multi-File Image, Replace",
       "run \"Multi-File Image (DTED and SRTM)...\"\n  1100 = " + tiles +
           "\n  1149 = SRTM\n  1519 = 46\n  1286 = -122\n  1417 = -121\n  1091 = 45\n  1555 = 21\n  1238 = 11\n",
       Path("tiles/CDIMPORT.DTE")},
      {"Multi-File Image, Add",
       "run \"Multi-File Image (DTED and SRTM)...\"\n  1100 = " + tiles +
           "\n  1149 = SRTM\n  1357 = Add\n  1519 = 46\n  1286 = -122\n  1417 = -121\n  1091 = 45\n",
       ""},
      {"World Builder Map", "run \"World Builder Map...\"\n  file @/world.bmp\n  file cancel\n", ""},
      {"TerrainBase Backfill",
       "run \"TerrainBase Backfill...\"\n  1510 = @/tbase.bin\n  1554 = Above\n  1314 = -100000\n", ""},
      {"DTED Backfill", "run \"DTED Backfill\"\n", ""},
      {"Image Subsection", "run \"Image Subsection...\"\n  file @/raw.bin\n" + binary + "  1331 = 4\n  1330 = 3\n", ""},
      {"Process HKT Tile File",
       "run \"Process HKT Tile File\"\n  file @/map.txt\n  1100 = " + tiles + "\n  1359 = @/out\n  1555 = 9\n  1238 = 9\n",
       ""},
      {"TARPEX Textures", "run \"TARPEX Textures...\"\n  file @/B.hf2\n", ""},
      {"the binary import", "dialog-open @/raw.bin \"Binary Surface\"\n" + binary, Path("raw.bin")},
      {"the binary import under a heights name", "dialog-open @/raw.hf2 \"Binary Surface\"\n" + binary, Path("raw.hf2")},
      {"a texture of another size", "dialog-open @/photo.jpg \"Color Image Texture\"\n", Path("photo.jpg")},
  };
  for (const Import& i : imports) {
    const std::string a = Bytes("A.hf2"), b = Bytes("B.hf2"), rawHf2 = Bytes("raw.hf2");
    const std::string out =
        Run("open @/A.hf2\n" + i.steps + "state\nrun \"Hex Grid...\"\nclose\n  answer Yes\n", 0, profile);
    const std::string title = i.title.empty() ? Path("A.hf2") : i.title;
    EXPECT_NE(out.find("path: \ntitle: " + title + "\n"), std::string::npos)
        << i.name << ": no file of its own, on the step that sets the title\n" << out;
    EXPECT_NE(out.find("question: Save changes to " + title + "? -> Yes\nfile dialog: Select File As -> cancelled\n"
                       "closing: no\n"),
              std::string::npos)
        << i.name << ": Save asks for a name\n" << out;
    EXPECT_EQ(Bytes("A.hf2"), a) << i.name;
    EXPECT_EQ(Bytes("B.hf2"), b) << i.name;
    EXPECT_EQ(Bytes("raw.hf2"), rawHf2) << i.name;
  }

  // A cancelled import changes nothing, the document's file included.
  const std::string out = Run("open @/A.hf2\nrun \"Multi-File Image (DTED and SRTM)...\"\n  cancel\nstate\n");
  EXPECT_NE(out.find("path: " + Path("A.hf2") + "\n"), std::string::npos) << out;
}

TEST_F(FileRoad, EveryFilterOfTheOpenDialogEmptiesTheUndoList) {
  // A file each filter reads (tests/data), opened over a document with an undo step. Texture
  // reads of another size give the surface the picture's size: Undo must not put the old
  // heights under it. Definition files too: the Open command starts the undo list afresh.
  const std::map<std::string, std::string> files = {
      {"Grayscale Image Surface", "images/photo.jpg"}, {"Color Image Texture", "images/photo.jpg"},
      {"PNG Surface", "images/grey8.png"},             {"MDR Surface", "handmade/float.mdr"},
      {"Muse DTED Surface", "handmade/grid.dte"},      {"USGS DEM Surface", "usgsdem/grid.dem"},
      {"Matlab MAT Surface", "handmade/double.mat"},   {"DMA DTED Cell Surface", "dted/cell.dt1"},
      {"Terragen Surface", "terragen/grid.ter"},       {"Vistapro Surface", "handmade/grid.vistapro.dem"},
      {"STM Surface", "handmade/grid.stm"},            {"8-bit BMP Surface (8-bit)", "bmp/grey8.bmp"},
      {"16-bit POV TGA Surface", "handmade/id-bottom-left.tga"},
      {"Lighting Definition", "handmade/ambient.lgt"}, {"Brush Definition", "handmade/soft.brs"},
      {"Surface Definition", "handmade/two-blocks.srf"}, {"BMP Texture", "bmp/rgb24.bmp"},
      {"PCX Texture", "pcx/rgb24.pcx"},                {"PNG Texture", "images/rgb8.png"},
      {"Binary Terrain Surface", "bt/grid.bt"},        {"Binary Surface", "handmade/big-endian.bin"},
      {"HF2 Surface", "hf2/gdal-tiles16.hf2"},         {"HFZ Surface", "hf2/gdal-tiles8.hfz"},
      {"All Files", "images/grey16.png"},
  };
  const std::string binary = "  LSB First (Intel) = 0\n  Line Width: = 4\n  1555 = 4\n  1238 = 3\n";
  int tried = 0;
  auto& manager = FileOperations::FileTypeManager::Instance();
  for (const auto& [filterName, patterns] : manager.Filters(OpenMask)) {
    const std::string filter = filterName.substr(0, filterName.find(" (*."));
    const auto file = files.find(filter == "All Files (*.*)" ? "All Files" : filter);
    ASSERT_NE(file, files.end()) << "no file for the filter \"" << filterName << "\"";
    const std::string path = (fs::path(FERROW_TEST_DATA) / file->second).string();
    const std::string dialog = file->first == "All Files" ? "dialog-open " + path + "\n"
                                                          : "dialog-open " + path + " \"" + filter + "\"\n";
    const std::string out = Run("open @/A.hf2\nrun \"Hex Grid...\"\n" + dialog + "  answer No\n" +
                                (filter == "Binary Surface" ? binary : "") + "state\n");
    EXPECT_EQ(out.find("message: "), std::string::npos) << filter << ": the file is read\n" << out;
    EXPECT_NE(out.find("recent: " + path), std::string::npos) << filter << "\n" << out;
    EXPECT_NE(out.find(" undo: 0\n"), std::string::npos) << filter << ": no Undo reaches before the open\n" << out;
    // What the open replaces (heights, or a texture that may resize them) is offered for saving
    // first; a definition file replaces neither.
    const FileOperations::FileIO* reader = manager.FindByFilterIndex(++tried, OpenMask);
    FileTypeInfo info;
    if (reader) reader->GetInfo(info);
    const bool replacesSurface = !reader || (info.Ops & (ReadSurface | ReadTexture));
    EXPECT_EQ(out.find("question: Save changes to") != std::string::npos, replacesSurface) << filter << "\n" << out;
  }
  EXPECT_EQ(tried, 24) << "every filter of the Open dialog";

  // The roads by name and the recent-file list empty it as well.
  for (const char* road : {"open @/B.hf2\n", "drop @/B.hf2\n  answer No\n", "recent 2\n  answer No\n"}) {
    const std::string out = Run("open @/B.hf2\nopen @/A.hf2\nrun \"Hex Grid...\"\n" + std::string(road) + "state\n");
    EXPECT_NE(out.find(" undo: 0\n"), std::string::npos) << road << out;
  }
}

TEST_F(FileRoad, OpeningEmptiesUndoAndSaveAsMovesTheDocumentsFile) {
  const std::string a = Bytes("A.hf2");
  std::string out = Run(
      "run \"Hex Grid...\"\n"
      "open @/A.hf2\n"
      "state\n"
      "saveas @/C.hf2 \"HF2 Surface\"\n"
      "run \"Hex Grid...\"\n"
      "close\n"
      "  answer Yes\n");
  EXPECT_NE(out.find("modified: 0 undo: 0\n"), std::string::npos) << "Undo cannot bring back the old heights\n" << out;
  EXPECT_NE(out.find("question: Save changes to " + Path("C.hf2") + "? -> Yes\nclosing: yes"), std::string::npos)
      << out;
  EXPECT_EQ(Bytes("A.hf2"), a);
}

TEST_F(FileRoad, SaveAsGivesTheNameTheFiltersExtensionAndWritesWhatTheNameSays) {
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    const char* magic;
    const char* answers = "  answer No\n";
  };
  const Case cases[] = {
      {"hills_out", "HF2 Surface", "hills_out.hf2", "HF2"},
      {"saved.hf2", "PNG Surface", "saved.hf2", "HF2"},
      {"plain.png", "PNG Surface", "plain.png", "\x89PNG"},
      {"shot", "PNG Texture", "shot.png", "\x89PNG"},
      // The mesh writers name their extension bare; a name and a filter find them all the same.
      {"mesh", "3D Wavefront OBJ", "mesh.obj", "g\r\nv\t", "  Decimal Places = 4\n"},
      {"named.obj", "DXF Contour File", "named.obj", "g\r\nv\t", "  Decimal Places = 4\n"},
  };
  for (const Case& c : cases) {
    std::string out = Run(std::string("saveas @/") + c.typed + " \"" + c.filter + "\"\n" + c.answers + "state\n");
    EXPECT_TRUE(fs::exists(Path(c.written))) << c.typed << "\n" << out;
    EXPECT_EQ(Bytes(c.written).substr(0, std::string(c.magic).size()), c.magic) << c.typed;
    if (std::string(c.typed) != c.written) {
      EXPECT_FALSE(fs::exists(Path(c.typed))) << c.typed;
    }
  }
}

TEST_F(FileRoad, EdgesAfterAReadAreTheSameWhateverTheRoad) {
  const char* roads[] = {
      "start @/A.hf2\ninfo\n",
      "dialog-open @/A.hf2\ninfo\n",
      "dialog-open @/A.hf2 \"HF2 Surface\"\ninfo\n",
      "drop @/A.hf2\ninfo\n",
      "open @/A.hf2\nopen @/B.hf2\nrecent 2\ninfo\n",
  };
  for (const char* road : roads) {
    const std::string out = Run(road);
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "8 8 -1 1 1 -1 0 0\n") << road << "\n" << out;
  }
}

TEST_F(FileRoad, AFileNoHandlerClaimsByNameIsReadByItsFirstBytes) {
  fs::copy_file(Path("A.hf2"), Path("A.heights"));
  fs::copy_file(Path("B.hf2"), Path("B_no_extension"));
  std::string out = Run("open @/A.heights\ninfo\ndialog-open @/B_no_extension\ninfo\nstate\n");
  EXPECT_NE(out.find("8 8 -1 1 1 -1 0 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("12 12 -1 1 1 -1 0 0\n"), std::string::npos) << out;
  // No writer takes a name without an extension: the file is the title, and Save asks for a name.
  EXPECT_NE(out.find("path: \ntitle: " + Path("B_no_extension") + "\n"), std::string::npos) << out;
}

TEST_F(FileRoad, EveryFailedOpenShowsOneMessageAndKeepsTheDocument) {
  {
    std::ofstream(Path("text.png")) << "not a picture";
    std::ofstream(Path("short.hf2")) << "HF2";
    std::ofstream(Path("data.xyz")) << "1 2 3";
    std::ofstream(Path("noext")) << "1 2 3";
  }
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"gone.hf2", "Unable to open file\\n@/gone.hf2\\nThe file does not exist"},
      {"short.hf2", "Error Reading File\\n@/short.hf2\\nMay not be of type\\nHF2 Surface (*.hf2)"},
      {"text.png", "Error Reading File\\n@/text.png\\nMay not be of type\\n"},
      {"data.xyz", "Unrecognized extension in \"@/data.xyz\"."},
      {"noext", "\"@/noext\" does not have an extension"},
  };
  for (const Case& c : cases) {
    std::string expected = std::string("message: ") + c.message;
    expected.replace(expected.find('@'), 1, dir_.string());
    for (const std::string road : {"dialog-open", "drop", "start"}) {
      const std::string script = road == "start" ? "start @/" + std::string(c.name) + "\ninfo\n"
                                                 : road + " @/" + c.name + "\ninfo\n";
      std::string out = Run(script);
      EXPECT_EQ(Count(out, "message: "), 1) << road << " " << c.name << "\n" << out;
      EXPECT_NE(out.find(expected), std::string::npos) << road << " " << c.name << "\n" << out;
      EXPECT_NE(out.find("512 512 -1 1 1 -1 0 0\n"), std::string::npos) << "the start-up surface stays\n" << out;
    }
  }
}

// A reader that refuses a file says why after the Part's text, in the one message that names the
// file (never a message of its own before it).
TEST_F(FileRoad, ARefusedOpenSaysWhyInOneMessage) {
  const fs::path data(FERROW_TEST_DATA);
  fs::copy_file(data / "bmp" / "rgb24.bmp", Path("colour.bmp"));
  fs::copy_file(data / "hf2" / "bad-magic.hf2", Path("bad-magic.hf2"));
  fs::copy_file(data / "hf2" / "short-data.hfz", Path("short-data.hfz"));
  struct Case {
    const char* open;
    const char* message;
  };
  const Case cases[] = {
      {"dialog-open @/colour.bmp \"8-bit BMP Surface (8-bit)\"",
       "Error Reading File\\n@/colour.bmp\\nMay not be of type\\n8-bit BMP Surface (8-bit) (*.bmp)\\n"
       "Only 8-bit uncompressed BMP files supported\n"},
      {"open @/bad-magic.hf2",
       "Error Reading File\\n@/bad-magic.hf2\\nMay not be of type\\nHF2 Surface (*.hf2)\\n"
       "the file does not start with \"HF2\"\n"},
      {"open @/short-data.hfz",
       "Error Reading File\\n@/short-data.hfz\\nMay not be of type\\nHFZ Surface (*.hfz)\\ntile 15 of 15 is cut short\n"},
  };
  for (const Case& c : cases) {
    std::string expected = std::string("message: ") + c.message;
    expected.replace(expected.find('@'), 1, dir_.string());
    // "open" by name fails the script; the dialog's road does not.
    const bool byName = std::string(c.open).rfind("open ", 0) == 0;
    const std::string out = Run(std::string(c.open) + "\ninfo\n", byName ? 1 : 0);
    EXPECT_EQ(Count(out, "message: "), 1) << c.open << "\n" << out;
    EXPECT_NE(out.find(expected), std::string::npos) << c.open << "\n" << out;
  }
}

// Open with the filter it proposes ("Grayscale Image Surface") reads a typed name whose extension
// that filter does not take with the reader that claims it, as Save As writes what the name says;
// a filter the user picks holds.
TEST_F(FileRoad, ATypedExtensionOpensWithTheReaderThatClaimsIt) {
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "bt" / "grid.bt", Path("grid.bt"));
  struct Case {
    const char* open;
    const char* info;
    int messages;
  };
  const Case cases[] = {
      {"dialog-open @/grid.bt \"Grayscale Image Surface\"", "5 4 10 12.5 42 40 ", 0},
      {"dialog-open @/A.hf2 \"Grayscale Image Surface\"", "8 8 -1 1 1 -1 0 0\n", 0},
      {"dialog-open @/B.hf2 \"HF2 Surface\"", "12 12 -1 1 1 -1 0 0\n", 0},
      {"dialog-open @/A.hf2 \"PNG Surface\"", "512 512 -1 1 1 -1 0 0\n", 1},
  };
  for (const Case& c : cases) {
    const std::string out = Run(std::string(c.open) + "\ninfo\n");
    EXPECT_EQ(Count(out, "message: "), c.messages) << c.open << "\n" << out;
    EXPECT_NE(out.find(c.info), std::string::npos) << c.open << "\n" << out;
  }
  // The texture reader keeps a picture it takes: a PNG name with "Color Image Texture" is a
  // texture, not heights.
  const std::string out = Run("dialog-open @/photo.png \"Color Image Texture\"\nstate\n");
  EXPECT_EQ(Count(out, "message: "), 0) << out;
}

TEST_F(FileRoad, FailedWritesKeepTheOldFileAndSayWhy) {
  // A read-only target, a folder, a missing folder and a name no writer of heights takes are
  // refused with their reason; the old file stays byte for byte.
  fs::create_directories(Path("folder.hf2"));
  const std::string b = Bytes("B.hf2");
  fs::copy_file(Path("B.hf2"), Path("locked.hf2"));
  fs::permissions(Path("locked.hf2"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    const char* name;
    const char* why;
  };
  for (const Case& c : {Case{"locked.hf2", "permission denied"}, Case{"folder.hf2", "is a folder"},
                        Case{"nowhere/x.hf2", "folder does not exist"},
                        Case{"no_extension", "No file type writes heights to files named like this"},
                        Case{"data.xyz", "No file type writes heights to files named like this"}}) {
    std::ostringstream out, err;
    const std::string script = "save " + Path(c.name) + "\n";
    EXPECT_EQ(ferrow::RunBatchScript(script, out, err), 1) << c.name;
    EXPECT_NE(out.str().find("message: Error Writing File\\n" + Path(c.name) + "\\n" + c.why), std::string::npos)
        << out.str();
  }
  EXPECT_EQ(Bytes("locked.hf2"), b);

  // A private file keeps its mode; a link is written through and stays a link, also one whose
  // target does not exist yet.
  fs::permissions(Path("B.hf2"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("A.hf2"), Path("link.hf2"));
  fs::create_symlink(Path("new.hf2"), Path("dangling.hf2"));
  Run("new 5 5\nsave @/B.hf2\nsave @/link.hf2\nsave @/dangling.hf2\n");
  EXPECT_EQ(fs::status(Path("B.hf2")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_symlink(Path("link.hf2")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.hf2")));
  EXPECT_EQ(Bytes("A.hf2"), Bytes("B.hf2")) << "the link's target holds the new 5 x 5 heights";
  EXPECT_EQ(Bytes("new.hf2"), Bytes("B.hf2"));
}

}  // namespace
