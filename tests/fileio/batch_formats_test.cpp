// ferrow-batch opens and saves through the registry by extension.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "batch/batch_runner.h"
#include "shell/recent_files.h"
#include "format_test_support.h"

namespace {

TEST_F(FormatTest, BatchScriptSavesAndOpensEachFormat) {
  // The PNG writer's question (16 bits?) takes the scripted host's default answer, Yes.
  for (const char* name : {"x.png", "x.hf2", "x.hfz", "x.bmp"}) {
    const std::string path = Temp(name);
    std::ostringstream out, err;
    const int status =
        ferrow::RunBatchScript("new 16 8 -2 2 1 -1\nsave " + path + "\nnew 4 4\nopen " + path + "\ninfo\n", out, err);
    EXPECT_EQ(status, 0) << name << ": " << err.str();
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    // The file's size comes back (its edges are not in the file).
    const std::string text = out.str();
    ASSERT_GE(text.size(), 2u) << name;
    const size_t start = text.rfind('\n', text.size() - 2);
    EXPECT_EQ(text.substr(start == std::string::npos ? 0 : start + 1, 5), "16 8 ") << name << ": " << text;
  }
}

}  // namespace

namespace {

TEST_F(FormatTest, BatchConvertsBetweenTheHeightFormats) {
  // Every format opens and saves by its extension, the dialogs answered by label or control id.
  const std::string dem = Data("usgsdem/grid.dem"), bil = Data("ehdr/grid16.bil"), hdr = Data("ehdr/grid16.hdr");
  const std::string script =
      "open " + dem + "\ninfo\n"
      "save " + Temp("a.bt") + "\nnew 4 4\nopen " + Temp("a.bt") + "\ninfo\n"
      "save " + Temp("a.mdr") + "\n  Data Type: = 32-bit float\nopen " + Temp("a.mdr") + "\ninfo\n"
      "save " + Temp("a.dte") + "\nopen " + Temp("a.dte") + "\ninfo\n"
      "save " + Temp("a.mat") + "\nsave " + Temp("a.tga") + "\nsave " + Temp("a.stm") + "\n"
      "save " + Temp("a.ter") + "\n  Custom = 1\n  Width: = 5\n  1592 = 4\nopen " + Temp("a.ter") + "\ninfo\n"
      "save " + Temp("a.csv") + "\n  Data Format: = x,y,z\n  XY Units: = World Units\n"
      // A BIL raster goes through the Binary Surface filter (its ".bil" name is no binary file's).
      "dialog-open " + bil + " \"Binary Surface\"\n  file " + hdr + "\n  Read BIL Header... = 1\n  1331 = 5\n  1330 = 4\ninfo\n"
      "open " + Data("dted/cell.dt1") + "\ninfo\n"
      // Save writes heights only; the definitions go out through Save As, chosen by their names.
      "run \"Save As...\"\n  file " + Temp("a.brs") + "\nopen " + Temp("a.brs") + "\n"
      "run \"Save As...\"\n  file " + Temp("a.lgt") + "\nopen " + Temp("a.lgt") + "\n"
      "run \"Save As...\"\n  file " + Temp("a.srf") + "\nopen " + Temp("a.srf") + "\n";
  std::ostringstream out, err;
  ASSERT_EQ(ferrow::RunBatchScript(script, out, err), 0) << err.str() << out.str();
  std::istringstream lines(out.str());
  std::vector<std::string> info;
  for (std::string l; std::getline(lines, l);)
    if (!l.empty() && std::isdigit(static_cast<unsigned char>(l[0]))) info.push_back(l);
  ASSERT_EQ(info.size(), 7u) << out.str();
  // The DEM's grid and edges pass through BT, MDR and Muse unchanged; Terragen keeps the grid.
  const std::string demInfo = "5 4 10 12.5 42 40 -100 1000";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(info[size_t(k)], demInfo) << k;
  EXPECT_EQ(info[4].substr(0, 4), "5 4 ");
  EXPECT_EQ(info[5], demInfo) << "the BIL of the same grid";
  EXPECT_EQ(info[6].substr(0, 8), "120 120 ");
  for (const char* name : {"a.mat", "a.tga", "a.stm", "a.csv", "a.brs", "a.lgt", "a.srf"})
    EXPECT_TRUE(std::filesystem::exists(Temp(name))) << name;
  GetRecentFileList().Clear();  // the opens above entered it; later tests of this run start empty
}

}  // namespace

namespace {

std::vector<float> Floats(const std::vector<uint8_t>& b) {
  std::vector<float> v(b.size() / 4);
  std::memcpy(v.data(), b.data(), v.size() * 4);
  return v;
}

TEST_F(FormatTest, ImageSubsectionPlacesARawBlockAndUndoes) {
  // The hand-made 4 x 3 big-endian grid into the north-west corner of a 6 x 5 surface.
  const std::string script = "new 6 5\nrun \"Image Subsection...\"\n  file " + Data("handmade/big-endian.bin") +
                             "\n  LSB First (Intel) = 0\n  Line Width: = 4\n  1555 = 4\n  1238 = 3\n  1331 = 4\n  1330 = 3\n"
                             "heights " + Temp("placed.raw") + "\nundo\nheights " + Temp("undone.raw") + "\n"
                             // A block the file does not hold is refused with a message, nothing changed.
                             "run \"Image Subsection...\"\n  file " + Data("handmade/big-endian.bin") + "\n  1238 = 9\n"
                             "heights " + Temp("refused.raw") + "\n";
  std::ostringstream out, err;
  ASSERT_EQ(ferrow::RunBatchScript(script, out, err), 0) << err.str() << out.str();
  const auto placed = Floats(Bytes(Temp("placed.raw")));
  ASSERT_EQ(placed.size(), 30u);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x < 4 && y >= 2;
      EXPECT_EQ(placed[size_t(y) * 6 + size_t(x)], inside ? float(x * 10 + (y - 2) * 100 - 50) : 0.0f) << x << "," << y;
    }
  for (float v : Floats(Bytes(Temp("undone.raw")))) EXPECT_EQ(v, 0.0f);
  for (float v : Floats(Bytes(Temp("refused.raw")))) EXPECT_EQ(v, 0.0f);
  EXPECT_NE(out.str().find("message: Error importing binary file"), std::string::npos) << out.str();
}

}  // namespace
