// The HF2 and HFZ handlers over the codec: GDAL's files, round trips, the selection weighting.
#include <cmath>
#include <fstream>
#include <sstream>

#include "fileio/hf2_formats.h"
#include "format_test_support.h"

namespace {

using namespace FileOperations;

// An AAIGrid text (first text row north) as surface rows.
std::vector<std::vector<float>> ReadAsc(const std::string& path, int& w, int& h) {
  std::ifstream in(path);
  std::string key;
  double value;
  w = h = 0;
  // Fields are picked by key, so their order does not matter, but the header must have exactly
  // five lines or samples would be taken for header values.
  for (int i = 0; i < 5; ++i) {
    in >> key >> value;
    if (key == "ncols") w = int(value);
    if (key == "nrows") h = int(value);
  }
  std::vector<std::vector<float>> rows(static_cast<size_t>(h), std::vector<float>(static_cast<size_t>(w)));
  // Text rows run north to south and surface rows the other way, so filling starts at the last
  // row.
  for (int r = h - 1; r >= 0; --r)
    for (int x = 0; x < w; ++x) in >> rows[size_t(r)][size_t(x)];
  return rows;
}

TEST_F(FormatTest, Hf2AndHfzReadGdalFilesSampleBySample) {
  struct Case {
    const char* file;
    const char* dump;
    const char* handler;
  };
  // Both handlers are found by their registered names and must reproduce GDAL's own decoding of
  // each file.
  for (const Case& c : {Case{"hf2/gdal-tiles16.hf2", "hf2/gdal-tiles16.asc", "HF2 Surface"},
                        Case{"hf2/gdal-tiles8.hfz", "hf2/gdal-tiles8.asc", "HFZ Surface"}}) {
    int w, h;
    const auto expected = ReadAsc(Data(c.dump), w, h);
    SurfMap s;
    ASSERT_EQ(Handler(c.handler).Read(s, Data(c.file), ""), 0) << c.file;
    ASSERT_EQ(s.GetWidth(), w);
    ASSERT_EQ(s.GetHeight(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_NEAR(s.GetRows()[y][x], expected[size_t(y)][size_t(x)], 1e-3) << c.file << " " << x << "," << y;
  }
}

TEST_F(FormatTest, Hf2RoundTripKeepsHeightsWithinThePrecision) {
  for (const char* handler : {"HF2 Surface", "HFZ Surface"}) {
    SurfMap s;
    Fill(s, 37, 11, [](int x, int y) { return float(std::sin(x * 0.3) * 200.0 + y * 7.25); });
    // The third character of the handler name, 2 or Z, chooses the extension here and the expected
    // leading bytes below.
    const std::string path = Temp(std::string("t.") + (handler[2] == '2' ? "hf2" : "hfz"));
    ASSERT_EQ(Handler(handler).Write(s, path, ""), 0);
    const auto bytes = Bytes(path);
    if (handler[2] == 'Z') {
      EXPECT_EQ(bytes[0], 0x1F) << "gzip";
    } else {
      EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "HF2");
    }
    SurfMap back;
    ASSERT_EQ(Handler(handler).Read(back, path, ""), 0);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x) {
        // Written minus read height. Quantising rounds down, so the difference lies between 0 and
        // the 0.01 step; the slightly wider limits leave room for float rounding.
        const float d = s.GetRows()[y][x] - back.GetRows()[y][x];
        ASSERT_GE(d, -1e-4f) << handler;
        ASSERT_LE(d, 0.0101f) << handler;
      }
  }
}

TEST_F(FormatTest, Hf2SameSizeReadBlendsThroughTheSelection) {
  SurfMap s;
  Fill(s, 8, 8, [](int, int) { return 100.0f; });
  const std::string path = Temp("flat.hf2");
  SurfMap source;
  // A flat map survives the codec exactly, so any height other than 300 after the read comes from
  // the selection.
  Fill(source, 8, 8, [](int, int) { return 300.0f; });
  ASSERT_EQ(Handler("HF2 Surface").Write(source, path, ""), 0);
  Selection* sel = s.GetSelection();
  ASSERT_NE(sel, nullptr);
  // Weight 255 takes the file's height in full and weight 0 keeps the surface's 100. SetByte takes
  // x first, whereas the rows are indexed by y first.
  sel->SetByte(0, 0, 255);
  sel->SetByte(1, 0, 0);
  sel->SetActive(true);
  ASSERT_EQ(Handler("HF2 Surface").Read(s, path, ""), 0);
  EXPECT_EQ(s.GetRows()[0][0], 300.0f);
  EXPECT_EQ(s.GetRows()[0][1], 100.0f);
}

}  // namespace
