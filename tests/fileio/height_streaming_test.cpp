// The height formats decoded straight into the surface and written from its rows on every core:
// the same bytes and the same heights at any thread count, the Terragen export at the surface's
// own size taking what the interpolation gives, and a cancelled read leaving the document alone.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/surf_map.h"
#include "fileio/byte_order.h"
#include "fileio/height_formats.h"
#include "fileio/image_formats.h"
#include "fileio/png_formats.h"
#include "format_test_support.h"
#include "support/surface_test_doubles.h"

namespace {

using namespace FileOperations;

struct Writer {
  const char* name;
  const char* reader;  // null: write only
  std::function<int(SurfMap&, const std::string&)> write;
};

class HeightStreaming : public FormatTest {
 protected:
  void TearDown() override {
    omp_set_num_threads(threads_);
    GetTerragenSettings() = TerragenSettings();
    FormatTest::TearDown();
  }
  // Rows and columns that fill several blocks and leave part of a column group over; a sample
  // without a height among them.
  static void Terrain(SurfMap& s) {
    Fill(s, 301, 263, [](int x, int y) { return float(std::sin(x * 0.05) * 900 + std::cos(y * 0.07) * 400 + (x * y) % 13); });
    s.GetRows()[100][37] = std::numeric_limits<float>::quiet_NaN();
    s.SetEdges(-3, 4, 2.5, -2.5);
    s.UpdateMinMax(false);
  }
  const int threads_ = omp_get_max_threads();
  // A read of the file cancelled at any of its first `pumps` progress updates is a cancel: nothing
  // is adopted and the document keeps its surface.
  static void ExpectCancelledAtEveryPump(const std::string& path, const char* reader, int pumps) {
    for (int at = 1; at <= pumps; ++at) {
      SurfMap current;
      Fill(current, 5, 4, [](int x, int y) { return float(x + y); });
      test::RecordingTherm therm;
      therm.cancelAtPump = at;
      ThermInterface* previous = SetTherm(&therm);
      ReadResult result = ReadFile(current, path, &Handler(reader));
      SetTherm(previous);
      EXPECT_TRUE(result.Cancelled()) << reader << " at pump " << at << ": code " << result.code;
      EXPECT_FALSE(result.surface) << reader << " at pump " << at;
      EXPECT_EQ(current.GetWidth(), 5) << reader << " at pump " << at;
      EXPECT_EQ(current.GetRows()[3][4], 7.0f) << reader << " at pump " << at;
    }
  }

  static std::vector<Writer> Writers() {
    auto terragen = [](int xpts, int ypts) {
      return [xpts, ypts](SurfMap& m, const std::string& p) {
        TerragenSettings t;
        t.xpts = xpts, t.ypts = ypts;
        return FileIOTer::WriteTerragen(m, p, t);
      };
    };
    return {
        {"a.mat", "Matlab MAT Surface", WriteWith("Matlab MAT Surface")},
        {"a32.mdr", "MDR Surface", WriteMDRAs(0)},
        {"a16.mdr", "MDR Surface", WriteMDRAs(1)},
        {"a8.mdr", "MDR Surface", WriteMDRAs(2)},
        {"a.dte", "Muse DTED Surface", WriteWith("Muse DTED Surface")},
        {"a.stm", "STM Surface", WriteWith("STM Surface")},
        {"a.tga", "16-bit POV TGA Surface", WriteWith("16-bit POV TGA Surface")},
        {"a.bt", "Binary Terrain Surface", WriteWith("Binary Terrain Surface")},
        {"own.ter", "Terragen Surface", terragen(301, 263)},
        {"resampled.ter", "Terragen Surface", terragen(129, 200)},
        {"a.bmp", "8-bit BMP Surface (8-bit)", WriteWith("8-bit BMP Surface (8-bit)")},
        {"a.pgm", nullptr, [](SurfMap& m, const std::string& p) { return FileIOPGM().Write(m, p, ""); }},
        {"a.png", "PNG Surface", [](SurfMap& m, const std::string& p) { return WritePngSurface(m, p, 16); }},
        {"a.csv", nullptr, [](SurfMap& m, const std::string& p) { return FileIOCSV::WriteCSV(m, p, CSVChoices{2, 2, 1}); }},
    };
  }
};

bool SameHeights(const SurfMap& a, const SurfMap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetRows()[y], b.GetRows()[y], size_t(a.GetWidth()) * sizeof(float)) != 0) return false;
  return true;
}

TEST_F(HeightStreaming, EveryFormatWritesAndReadsTheSameAtAnyThreadCount) {
  SurfMap s;
  Terrain(s);
  for (const Writer& w : Writers()) {
    std::vector<uint8_t> first;
    SurfMap firstRead;
    for (int threads : {1, 4, 15}) {
      omp_set_num_threads(threads);
      const std::string path = Temp(std::to_string(threads) + w.name);
      ASSERT_EQ(w.write(s, path), 0) << w.name << " at " << threads << " threads";
      const std::vector<uint8_t> bytes = Bytes(path);
      if (first.empty()) first = bytes;
      else EXPECT_EQ(bytes, first) << w.name << " written at " << threads << " threads";
      if (!w.reader) continue;
      SurfMap back;
      ASSERT_EQ(Handler(w.reader).Read(back, path, ""), 0) << w.name << ": " << TakeReadProblem();
      if (threads == 1) firstRead.Assign(back);
      else EXPECT_TRUE(SameHeights(back, firstRead)) << w.name << " read at " << threads << " threads";
    }
  }
}

// At the surface's own size every output sample lies on its sample: the export writes what the
// interpolation gives there - the sample itself, or NaN (written as the lowest code) where a
// bilinear neighbour's difference is not finite - whatever the interpolation mode.
TEST_F(HeightStreaming, TerragenAtTheSurfacesOwnSizeTakesWhatTheInterpolationGives) {
  // Heights of a few hundred with one sample without a height (z scale 1), and heights so far
  // apart that a bilinear neighbour's difference overflows (z scale 1e36).
  SurfMap gentle, extreme;
  Fill(gentle, 9, 7, [](int x, int y) { return float(x * 40 - y * 25); });
  gentle.GetRows()[4][5] = std::numeric_limits<float>::quiet_NaN();
  Fill(extreme, 9, 7, [](int x, int y) { return float(x * 4e37 - y * 2e37); });
  extreme.GetRows()[2][3] = 3.0e38f;
  extreme.GetRows()[2][4] = -3.0e38f;
  // Heights that code to exact halves, both signs (rounded away from zero).
  SurfMap halves;
  Fill(halves, 9, 7, [](int x, int y) { return float((2 * ((x + 3 * y) % 9 - 4) + 1) / 131072.0); });
  for (auto [s, z] : {std::pair{&gentle, 1.0f}, std::pair{&extreme, 1.0e36f}, std::pair{&halves, 1.0f}})
    for (int mode : {SurfMap::kNearest, SurfMap::kBilinear, SurfMap::kCatmullRom, SurfMap::kBSpline}) {
      s->SetInterpolation(mode, 0, 0);
      TerragenSettings t;
      t.xpts = 9, t.ypts = 7, t.zScale = z;
      const std::string what = "z " + std::to_string(z) + " mode " + std::to_string(mode);
      const std::string path = Temp("own.ter");
      ASSERT_EQ(FileIOTer::WriteTerragen(*s, path, t), 0) << what;
      const std::vector<uint8_t> f = Bytes(path);
      ASSERT_EQ(f.size(), 80u + 9 * 7 * 2 + 2 + 4) << what;
      const double scale = int16_t(GetLE16(&f[76])), base = int16_t(GetLE16(&f[78]));
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
          const double v = s->Interpolate(x, y);
          double expected = std::round((v / double(z) - base) * (65536.0 / scale));
          if (!(expected >= -32768)) expected = -32768;
          if (expected > 32767) expected = 32767;
          EXPECT_EQ(int16_t(GetLE16(&f[80 + 2 * (size_t(y) * 9 + x)])), int16_t(expected)) << what << " at " << x << "," << y;
        }
    }
}

// A read cancelled at its first progress update is a cancel: nothing is adopted.
TEST_F(HeightStreaming, ACancelledReadIsACancel) {
  SurfMap s;
  Terrain(s);
  for (const Writer& w : Writers()) {
    if (!w.reader) continue;
    const std::string path = Temp(w.name);
    ASSERT_EQ(w.write(s, path), 0) << w.name;
    SurfMap current;
    Fill(current, 5, 4, [](int x, int y) { return float(x + y); });
    test::RecordingTherm therm;
    therm.cancelAtPump = 1;
    ThermInterface* previous = SetTherm(&therm);
    ReadResult result = ReadFile(current, path, &Handler(w.reader));
    SetTherm(previous);
    EXPECT_TRUE(result.Cancelled()) << w.name << ": code " << result.code;
    EXPECT_FALSE(result.surface) << w.name;
    EXPECT_EQ(current.GetWidth(), 5) << w.name;
  }
}

// A PNG our writer cut into independent bands is decoded on every core in two passes: its progress
// rises to the end over both, and a cancel at any of its updates - in either pass - is a cancel.
TEST_F(HeightStreaming, ABandedPngReadShowsProgressAndCancelsInEitherPass) {
  SurfMap s;
  Fill(s, 1024, 700, [](int x, int y) { return float((x * 7 + y * 3) % 500); });
  s.UpdateMinMax(false);
  const std::string path = Temp("banded.png");
  ASSERT_EQ(WritePngSurface(s, path, 16), 0);
  omp_set_num_threads(4);
  int pumps = 0;
  {
    test::RecordingTherm therm;
    ThermInterface* previous = SetTherm(&therm);
    SurfMap back;
    const int rc = Handler("PNG Surface").Read(back, path, "");
    SetTherm(previous);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(therm.begins, std::vector<std::string>{"Reading PNG Surface " + path});
    ASSERT_FALSE(therm.updates.empty());
    EXPECT_TRUE(std::is_sorted(therm.updates.begin(), therm.updates.end()));
    EXPECT_DOUBLE_EQ(therm.updates.back(), 1.0);
    // More updates than the bands of one pass: the second pass reports too.
    EXPECT_GT(therm.updates.size(), size_t(700 / 128) + 1);
    pumps = therm.pumps;
  }
  ExpectCancelledAtEveryPump(path, "PNG Surface", pumps);
}

// The range a read gives is the serial scan's, bit for bit (of equal zeros the first in row order,
// NaN never taken, no heights at all 0..0), and the heights are the file's, for grids decoded by
// rows and by columns whose sides are not whole tiles or blocks, one sample wide or high.
TEST_F(HeightStreaming, ReadsGiveTheHeightsAndTheSerialScansRangeAtAnySize) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Grid {
    int w, h;
    std::function<float(int, int)> f;
  };
  const Grid grids[] = {
      // Tiles and a band left over; the lowest height a zero, positive where its row meets it
      // first and negative further east.
      {1100, 70, [](int x, int y) { return y == 2 && x == 1090 ? -0.0f : y == 2 && x == 5 ? 0.0f : float(1 + (x * 3 + y) % 97); }},
      // The highest a zero: a positive one first in the last row, a negative one after it.
      {67, 1030, [](int x, int y) { return y == 1029 && x == 66 ? -0.0f : y == 1029 && x == 60 ? 0.0f : -float(1 + (x + y) % 31); }},
      {1, 9, [nan](int, int y) { return y == 4 ? nan : float(y * y - 20); }},
      {9, 1, [](int x, int) { return float(x % 4) - 1.5f; }},
      // A whole row without heights, and NaN everywhere but one sample.
      {70, 66, [nan](int x, int y) { return y == 65 || x != 7 || y != 64 ? nan : 12.5f; }},
      {5, 4, [nan](int, int) { return nan; }},
  };
  const std::pair<const char*, SurfaceWriter> formats[] = {
      {"Binary Terrain Surface", WriteWith("Binary Terrain Surface")},  // columns
      {"Matlab MAT Surface", WriteWith("Matlab MAT Surface")},          // columns
      {"MDR Surface", WriteMDRAs(0)},                                   // rows
  };
  for (const Grid& g : grids) {
    SurfMap s;
    Fill(s, g.w, g.h, g.f);
    float lo = 1e25f, hi = -1e25f;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const float v = s.GetRows()[y][x];
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    if (lo > hi) lo = hi = 0;
    s.SetMinMax(lo, hi);
    for (const auto& [reader, write] : formats) {
      if (g.w < 2 || g.h < 2) {
        if (std::string(reader) == "Binary Terrain Surface") continue;  // the format's least grid is 2 x 2
      }
      const std::string what = std::string(reader) + " " + std::to_string(g.w) + " x " + std::to_string(g.h);
      const std::string path = Temp("range");
      ASSERT_EQ(write(s, path), 0) << what;
      for (int threads : {1, 15}) {
        omp_set_num_threads(threads);
        SurfMap back;
        ASSERT_EQ(Handler(reader).Read(back, path, ""), 0) << what << ": " << TakeReadProblem();
        EXPECT_TRUE(SameHeights(back, s)) << what;
        float a, b;
        back.GetMinMax(a, b);
        EXPECT_EQ(std::memcmp(&a, &lo, sizeof a), 0) << what << " at " << threads << " threads: lowest " << a << " for " << lo;
        EXPECT_EQ(std::memcmp(&b, &hi, sizeof b), 0) << what << " at " << threads << " threads: highest " << b << " for " << hi;
        // Through the file road the document's range is the one its own scan finds, whether the
        // reader's range is taken as it is or (no heights at all) scanned again.
        SurfMap document;
        ReadResult road = ReadFile(document, path, &Handler(reader));
        ASSERT_TRUE(road.Succeeded()) << what << ": " << road.message;
        AdoptRead(document, road);
        float da, db, sa, sb;
        document.GetMinMax(da, db);
        document.FindMinMax(sa, sb, false);
        EXPECT_EQ(std::memcmp(&da, &sa, sizeof da), 0) << what << ": document lowest " << da << " for " << sa;
        EXPECT_EQ(std::memcmp(&db, &sb, sizeof db), 0) << what << ": document highest " << db << " for " << sb;
      }
    }
  }
}

// Columns enough for two blocks of a column decode (a block holds about four million samples).
constexpr int kBlocksWide = 2200, kBlocksHigh = 2000;

// An infinite sample refuses the file, naming the first in row order, though a decode of columns
// meets a later row's infinity (in the first block of columns) before it (in the second).
TEST_F(HeightStreaming, AnInfiniteSampleIsNamedInRowOrderWhateverTheDecodesOrder) {
  const float inf = std::numeric_limits<float>::infinity();
  SurfMap s;
  Fill(s, kBlocksWide, kBlocksHigh, [inf](int x, int y) {
    if (y == 3 && (x == 2150 || x == 2190)) return x == 2150 ? -inf : inf;
    if (y == 7 && x == 5) return inf;
    return float(x - y);
  });
  for (const char* reader : {"Binary Terrain Surface", "Matlab MAT Surface"}) {
    const std::string path = Temp("inf");
    ASSERT_EQ(WriteWith(reader)(s, path), 0) << reader;
    SurfMap back;
    EXPECT_LT(Handler(reader).Read(back, path, ""), 0) << reader;
    EXPECT_EQ(TakeReadProblem(), "the sample at column 2150, row 3 is not a finite number (-inf)") << reader;
  }
}

// A column read over several blocks carries each row's range from block to block (the lowest a
// zero, negative in the first block and positive in the second), and cancelled between any two of its
// blocks is a cancel: nothing is adopted and the document keeps its surface.
TEST_F(HeightStreaming, AColumnReadOverBlocksRangesAndCancelsBetweenThem) {
  SurfMap s;
  Fill(s, kBlocksWide, kBlocksHigh, [](int x, int y) {
    if (y == 5 && x == 3) return -0.0f;
    if (y == 5 && x == 2110) return 0.0f;
    return float(1 + (x * 3 + y) % 1000);
  });
  const std::string path = Temp("blocks.bt");
  ASSERT_EQ(WriteWith("Binary Terrain Surface")(s, path), 0);
  int pumps = 0;
  {
    test::RecordingTherm therm;
    ThermInterface* previous = SetTherm(&therm);
    SurfMap back;
    const int rc = Handler("Binary Terrain Surface").Read(back, path, "");
    SetTherm(previous);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(SameHeights(back, s));
    float lo, hi;
    back.GetMinMax(lo, hi);
    EXPECT_TRUE(lo == 0.0f && std::signbit(lo)) << lo;
    EXPECT_EQ(hi, 1000.0f);
    pumps = therm.pumps;
  }
  // A pump before each of the blocks, and one at the end.
  ASSERT_GE(pumps, 3);
  ExpectCancelledAtEveryPump(path, "Binary Terrain Surface", pumps);
}

}  // namespace
