/*
 * Checks the HF2 height-map codec from the exact bytes it writes to the codes it returns for
 * broken input. Most tests build a grid in memory, write it into a temporary folder, then inspect
 * the raw bytes or read the grid back and compare samples; others decode stored fixture files,
 * some made by GDAL. The grid functions return a negative number for the step that failed and pass
 * the codec's own error code through an optional pointer. The byte order, the I/O hooks and the
 * progress receiver outlast a single call, so small guard objects restore them even when an
 * assertion leaves a test early.
 */
#include "fileio/hf2_codec.h"
#include "fileio/height_grid.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/therm.h"

namespace fs = std::filesystem;

namespace {

// Ends in a slash, so fixture names are appended directly.
const std::string kData = std::string(FERROW_TEST_DATA) + "/hf2/";

// A file that cannot be opened yields an empty vector rather than an error, so a test that indexes
// the result relies on the file being there.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Puts the value together by shifts, so the result does not depend on the host's byte order. There
// is no bounds check: at + 3 must lie inside b. The casts keep the shift by 24 out of signed int.
uint32_t LeU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
// Copies the bit pattern unchanged, which is why the layout tests may compare stored floats with
// EXPECT_EQ.
float LeF32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = LeU32(b, at);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hf2_test_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // copy of the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A deterministic grid with gentle slopes, steep steps and negative heights.
Hf2Grid MakeGrid(int w, int h, float base = 0.0f) {
  Hf2Grid g;
  g.width = w;
  g.height = h;
  g.samples.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // At the default precision of 0.01 neighbours along a row differ by less than 50 steps here,
      // which fits one byte. The two additions below push single samples past 127 and past 32767
      // steps. Sample x = 1, y = 2 becomes 0.37 - 0.42 + 0.026 + 3.0 = 2.976 with base 0.
      float v = base + 0.37f * x - 0.21f * y + 0.013f * float((x * 7 + y * 3) % 11);
      if (y % 5 == 2 && x % 4 == 1) v += 3.0f;     // 2-byte deltas
      if (y % 7 == 3 && x % 6 == 0) v -= 900.0f;   // 4-byte deltas
      g.samples[size_t(y) * w + x] = v;
    }
  return g;
}

// An ESRI ASCII grid as GDAL writes it: first text row north.
Hf2Grid ReadAsc(const std::string& path) {
  std::ifstream f(path);
  Hf2Grid g;
  std::string key;
  double skip;
  // Keys are read and dropped, so the width must come first and the height second, followed by
  // exactly three more pairs before the samples.
  f >> key >> g.width >> key >> g.height;
  for (int i = 0; i < 3; ++i) f >> key >> skip;
  g.samples.resize(size_t(g.width) * g.height);
  // Row 0 of a grid is the south row, so the first text row goes to the last grid row.
  for (int r = g.height - 1; r >= 0; --r)
    for (int c = 0; c < g.width; ++c) {
      std::string t;
      f >> t;
      g.samples[size_t(r) * g.width + c] = std::strtof(t.c_str(), nullptr);
    }
  return g;
}

// GDAL decodes in double precision and we in single (as the format's writers round), so the two
// agree to a few float steps of the largest magnitude involved.
void ExpectNear(const Hf2Grid& ours, const Hf2Grid& theirs) {
  // The sizes must match before the loop, which uses one index for both sample arrays. A failed
  // ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  // Starting at 1 keeps the tolerance above zero for maps close to zero. With a largest magnitude
  // of 1000 the tolerance is about 0.00095. A NaN in theirs leaves big unchanged, because std::max
  // keeps its first argument when the comparison is false.
  float big = 1.0f;
  for (float v : theirs.samples) big = std::max(big, std::fabs(v));
  const float tol = 8 * FLT_EPSILON * big;
  for (size_t i = 0; i < ours.samples.size(); ++i)
    ASSERT_NEAR(ours.samples[i], theirs.samples[i], tol) << "sample " << i;
}

// Records the progress calls; cancels at the given Update (counted from 1), 0 for never.
class RecordingTherm : public ThermInterface {
 public:
  // Installs itself as the current receiver and keeps the one it replaces for the destructor.
  // Nested recorders must therefore be destroyed in reverse order of construction, which scopes
  // give for free.
  explicit RecordingTherm(int cancelAt = 0) : cancelAt_(cancelAt) { previous_ = SetTherm(this); }
  ~RecordingTherm() override { SetTherm(previous_); }
  void Begin(const std::string& text, int step) override {
    texts.push_back(text);
    steps.push_back(step);
  }
  void End() override { ++ends; }
  void Update(double done, double total) override {
    updates.push_back({done, total});
    // The call is recorded before the count is compared, so cancelAt_ = 1 raises the flag during
    // the very first Update. The flag then stays up until ClearCancel.
    if (cancelAt_ && int(updates.size()) == cancelAt_) cancelled_ = true;
  }
  int Pump() override {
    ++pumps;
    return 0;
  }
  bool IsCancelled() override { return cancelled_; }
  void ClearCancel() override { cancelled_ = false; }
  void Cancel() override { cancelled_ = true; }

  std::vector<std::string> texts;
  std::vector<int> steps;
  // Pairs of done and total, in the order the calls arrived.
  std::vector<std::pair<double, double>> updates;
  int pumps = 0;
  int ends = 0;

 private:
  int cancelAt_;
  bool cancelled_ = false;
  ThermInterface* previous_;
};

// Puts the byte order back to the default at the end of a test, so a failed ASSERT cannot leave
// later tests writing swapped files.
struct ByteSwapGuard {
  ~ByteSwapGuard() { HF2SetByteSwap(0); }
};

// Replaces the whole hook table with a default-constructed one, dropping whatever hook the test
// installed.
struct HookGuard {
  ~HookGuard() { HF2GetIOHooks() = HF2IOHooks{}; }
};

// A small recognisable grid handed to reads that are expected to fail. Together with
// ExpectSentinel it shows that a failed read does not store a half-decoded map in the caller's
// grid.
Hf2Grid Sentinel() {
  Hf2Grid g;
  g.width = 2;
  g.height = 1;
  g.samples = {7.0f, 8.0f};
  return g;
}

// Looks at the size and the samples; the grid's other fields are not compared.
void ExpectSentinel(const Hf2Grid& g) {
  EXPECT_EQ(g.width, 2);
  EXPECT_EQ(g.height, 1);
  EXPECT_EQ(g.samples, (std::vector<float>{7.0f, 8.0f}));
}

}  // namespace

// ---- layout of what we write -------------------------------------------------------------------

TEST(HF2Layout, HeaderAndBlocksAsLaidOut) {
  TempDir dir;
  std::string path = dir.File("a.hf2");
  ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, MakeGrid(20, 12)), 0);
  auto b = ReadBytes(path);
  ASSERT_GT(b.size(), 87u);
  EXPECT_EQ(std::memcmp(b.data(), "HF2\0", 4), 0);
  EXPECT_EQ(b[4] | b[5] << 8, 0);
  EXPECT_EQ(LeU32(b, 6), 20u);
  EXPECT_EQ(LeU32(b, 10), 12u);
  EXPECT_EQ(b[14] | b[15] << 8, 16);
  EXPECT_EQ(LeF32(b, 16), 0.01f);
  EXPECT_EQ(LeF32(b, 20), 1.0f);
  // Two blocks, each with 24 bytes of type, name and length before its data: 24 + 7 for the
  // application name and 24 + 4 for the precision make 59. With the 28-byte header in front, the
  // tiles begin at 87.
  EXPECT_EQ(LeU32(b, 24), 59u);
  // The type fills 4 bytes and the name 16, both padded with zeros, so the whole padded field is
  // compared.
  EXPECT_EQ(std::memcmp(b.data() + 28, "txt\0app-name\0\0\0\0\0\0\0\0", 20), 0);
  EXPECT_EQ(LeU32(b, 48), 7u);
  EXPECT_EQ(std::memcmp(b.data() + 52, "Ferrow\0", 7), 0);
  EXPECT_EQ(std::memcmp(b.data() + 59, "bin\0precis-rel\0\0\0\0\0", 20), 0);
  EXPECT_EQ(LeU32(b, 79), 4u);
  EXPECT_EQ(LeF32(b, 83), 0.01f);
  // The first tile starts at 87 with its scale; a 20 x 12 map needs 2 x 1 tiles of 16.
  EXPECT_GT(LeF32(b, 87), 0.0f);
  // The stored scale is the step really used. A tile's range is split into slightly more steps
  // than range / precision, so the step comes out a little below the requested 0.01.
  EXPECT_LT(LeF32(b, 87), 0.01f);
}

TEST(HF2Layout, TileSizeFollowsSmallerSide) {
  struct Case {
    uint32_t w, h;
    uint16_t tile;
    uint64_t tx, ty;
  };
  // The expected tile size is the smaller side rounded up to a power of two, held between 8 and
  // 1024. So 300 gives 512, 2000 stops at 1024 and 4 is raised to 8. Tile counts round up: 100
  // rows in tiles of 8 need 13.
  const Case cases[] = {
      {512, 512, 512, 1, 1}, {513, 300, 512, 2, 1}, {2000, 3000, 1024, 2, 3},
      {1, 1, 8, 1, 1},       {4, 100, 8, 1, 13},    {9, 9, 16, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(HF2ChooseTileSize(c.w, c.h), c.tile);
    HF2Header h;
    h.width = c.w;
    h.height = c.h;
    h.tileSize = c.tile;
    EXPECT_EQ(HF2TilesX(h), c.tx);
    EXPECT_EQ(HF2TilesY(h), c.ty);
  }
}

// A tile without any range cannot take its scale from the range, so 1 is stored, the height goes
// into the offset and every step count is zero. Reading back gives the offset itself, hence the
// exact comparison at the end.
TEST(HF2Layout, FlatTileUsesScaleOneAndReadsBackExactly) {
  TempDir dir;
  std::string path = dir.File("flat.hf2");
  Hf2Grid g;
  g.width = 5;
  g.height = 3;
  g.samples.assign(15, 123.456f);
  ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, g), 0);
  auto b = ReadBytes(path);
  EXPECT_EQ(LeF32(b, 87), 1.0f);
  EXPECT_EQ(LeF32(b, 91), 123.456f);
  for (int row = 0; row < 3; ++row) {
    // Scale and offset occupy bytes 87 to 94. Each row then takes one depth byte, a 4-byte first
    // value and four 1-byte deltas, 9 bytes in all, so the rows start at 95, 104 and 113.
    size_t at = 95 + size_t(row) * (5 + 4);
    EXPECT_EQ(b[at], 1);                 // depth
    EXPECT_EQ(LeU32(b, at + 1), 0u);     // first value
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[at + 5 + i], 0);
  }
  // The tile size is 8, yet only the 5 x 3 samples inside the map are stored; partial tiles are
  // not padded.
  EXPECT_EQ(b.size(), 95u + 3 * 9);
  Hf2Grid back;
  ASSERT_EQ(HF2ReadGrid(path.c_str(), kHF2Plain, back), 0);
  EXPECT_EQ(back.samples, g.samples);
}

// The delta width of a row is the smallest that holds its largest step. With precision 1 a
// range of 255 quantises in steps of 255/256 and a range of 65535 in steps of 65535/65536, so
// the heights below land on known step counts.
TEST(HF2Layout, DeltaWidthFollowsLargestStep) {
  struct Case {
    float range, step;
    int depth;
  };
  const Case cases[] = {
      {255.0f, 126.50390625f, 1},  // 127 steps
      {255.0f, 127.5f, 2},         // 128 steps
      {65535.0f, 32767.0f, 2},     // 32767 steps
      {65535.0f, 32767.5f, 4},     // 32768 steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    std::string path = dir.File("t.hf2");
    HF2Header h;
    ASSERT_EQ(HF2HeaderInit(h, 2, 2, 8, 1.0f, 1.0f, 0), 0);
    // The buffer holds a full 8 x 8 tile with a row stride of 8, although the 2 x 2 map uses just
    // four of its samples: indices 0, 1, 8 and 9.
    std::vector<float> tile(64, 0.0f);
    tile[1] = c.step;                  // row 0: 0, step
    tile[8] = tile[9] = c.range;       // row 1: the tile's range
    HF2Stream* s = HF2Open(path.c_str(), kHF2Plain, "wb");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(HF2WriteTile(s, h, 0, 0, tile), 0);
    ASSERT_EQ(HF2Close(s), 0);
    auto b = ReadBytes(path);
    // No header was written to this stream, so the tile starts at byte 0: scale, offset, then the
    // depth of row 0 at byte 8 and its first value at byte 9.
    EXPECT_EQ(b[8], c.depth);
    EXPECT_EQ(LeU32(b, 9), 0u);
    // The range sits on the quantisation grid and comes back exactly.
    s = HF2Open(path.c_str(), kHF2Plain, "rb");
    // Prefilled with -1, a height the tile does not contain, so a sample the reader skipped would
    // show up.
    std::vector<float> back(64, -1.0f);
    ASSERT_EQ(HF2ReadTile(s, h, 0, 0, back), 0);
    HF2Close(s);
    // Quantising rounds down, so the sample may come back lower by less than one step, and a step
    // here is just under 1.
    EXPECT_LE(back[1], c.step);
    EXPECT_GE(back[1], c.step - 1.0f);
    EXPECT_EQ(back[9], c.range);
  }
}

// ---- round trips -------------------------------------------------------------------------------

TEST(HF2RoundTrip, EverySampleWithinOneStepBelow) {
  struct Case {
    int w, h, kind;
  };
  const Case cases[] = {{1, 1, 0}, {7, 5, 0}, {513, 300, 0}, {3, 1000, 1}, {40, 40, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " kind " +
                 std::to_string(c.kind));
    TempDir dir;
    std::string path = dir.File(c.kind ? "a.hfz" : "a.hf2");
    // The base of -50 puts negative heights into the maps, so rounding down is also tested below
    // zero, where truncation toward zero would go the wrong way.
    Hf2Grid g = MakeGrid(c.w, c.h, -50.0f);
    ASSERT_EQ(HF2WriteGrid(path.c_str(), c.kind, g), 0);
    Hf2Grid back;
    ASSERT_EQ(HF2ReadGrid(path.c_str(), c.kind, back), 0);
    ASSERT_EQ(back.width, c.w);
    ASSERT_EQ(back.height, c.h);
    ASSERT_EQ(back.blocks.size(), 2u);
    EXPECT_STREQ(back.blocks[0].name, "app-name");
    for (size_t i = 0; i < g.samples.size(); ++i) {
      float h = g.samples[i], r = back.samples[i];
      // Allows for single-precision rounding on top of the quantisation. For a height of -50 it is
      // about 0.0005, small beside the 0.01 step. The added 1000 covers tiles whose offset is far
      // larger in magnitude than the sample, as beside the 900 deep pits.
      float slack = 4 * FLT_EPSILON * (std::fabs(h) + 1000.0f);
      ASSERT_LE(r, h + slack) << i;
      ASSERT_GE(r, h - 0.01f - slack) << i;
    }
  }
}

TEST(HF2RoundTrip, GzipAndMemoryReadersAgreeWithPlain) {
  TempDir dir;
  Hf2Grid g = MakeGrid(33, 17);
  std::string plain = dir.File("a.hf2"), packed = dir.File("a.hfz");
  ASSERT_EQ(HF2WriteGrid(plain.c_str(), kHF2Plain, g), 0);
  ASSERT_EQ(HF2WriteGrid(packed.c_str(), kHF2Gzip, g), 0);
  auto pb = ReadBytes(plain), gb = ReadBytes(packed);
  ASSERT_GE(gb.size(), 2u);
  EXPECT_EQ(gb[0], 0x1f);
  EXPECT_EQ(gb[1], 0x8b);
  Hf2Grid a, b, c, d, e;
  ASSERT_EQ(HF2ReadGrid(plain.c_str(), kHF2Plain, a), 0);
  ASSERT_EQ(HF2ReadGrid(packed.c_str(), kHF2Gzip, b), 0);
  ASSERT_EQ(HF2ReadGrid(plain.c_str(), kHF2Gzip, c), 0);  // gzip passes plain data through
  // The memory reader is given no kind, so plain and gzip bytes must both be recognised from their
  // content.
  ASSERT_EQ(HF2ReadGridFromMemory(pb.data(), pb.size(), d), 0);
  ASSERT_EQ(HF2ReadGridFromMemory(gb.data(), gb.size(), e), 0);
  // Exact equality is right here: all five reads decode the same quantised tiles, so even the
  // rounding must agree.
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.samples, c.samples);
  EXPECT_EQ(a.samples, d.samples);
  EXPECT_EQ(a.samples, e.samples);
}

TEST(HF2RoundTrip, ByteSwappedFilesAreBigEndianAndReadBack) {
  ByteSwapGuard guard;
  EXPECT_EQ(HF2SetByteSwap(2), kHF2InvalidParameter);
  ASSERT_EQ(HF2SetByteSwap(1), 0);
  TempDir dir;
  std::string path = dir.File("be.hf2");
  Hf2Grid g = MakeGrid(10, 9);
  ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, g), 0);
  auto b = ReadBytes(path);
  // The width occupies bytes 6 to 9. For 10 they read 0, 0, 0, 10, whereas the normal order would
  // put the 10 at byte 6.
  EXPECT_EQ(b[6], 0);
  EXPECT_EQ(b[9], 10);  // width, most significant byte first
  Hf2Grid swapped;
  // Read while swapping is still on, because a file must be read under the setting it was written
  // with. Otherwise the width 10 would be taken as 167772160.
  ASSERT_EQ(HF2ReadGrid(path.c_str(), kHF2Plain, swapped), 0);
  HF2SetByteSwap(0);
  ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, g), 0);
  Hf2Grid plain;
  ASSERT_EQ(HF2ReadGrid(path.c_str(), kHF2Plain, plain), 0);
  EXPECT_EQ(swapped.samples, plain.samples);
}

TEST(HF2RoundTrip, FourthMagicByteIsNotCompared) {
  auto b = ReadBytes(kData + "gdal-tiles16.hf2");
  // Byte 3 is the zero after the letters HF2; only those three letters decide whether the file is
  // accepted.
  b[3] = 'x';
  Hf2Grid g;
  EXPECT_EQ(HF2ReadGridFromMemory(b.data(), b.size(), g), 0);
  EXPECT_EQ(g.width, 37);
}

TEST(HF2RoundTrip, SaveAndLoadMapWithProgress) {
  TempDir dir;
  std::string path = dir.File("m.hf2");
  Hf2Grid g = MakeGrid(20, 20);
  HF2Header h;
  // A tile size of 8 is set by hand so that 20 x 20 samples split into 3 x 3 tiles, which gives
  // the nine progress calls expected below.
  ASSERT_EQ(HF2HeaderInit(h, 20, 20, 8, 0.01f, 1.0f, 0), 0);
  std::vector<float> fractions;
  // A lambda without captures converts to the plain callback pointer, so the vector travels
  // through the user argument. Returning 0 lets the save continue.
  auto record = [](float f, void* user) {
    static_cast<std::vector<float>*>(user)->push_back(f);
    return 0;
  };
  ASSERT_EQ(HF2SaveMap(path.c_str(), kHF2Plain, h, g.samples, record, &fractions), 0);
  ASSERT_EQ(fractions.size(), 9u);
  EXPECT_FLOAT_EQ(fractions.front(), 1.0f / 9);
  EXPECT_FLOAT_EQ(fractions.back(), 1.0f);

  HF2Header back;
  std::vector<float> map;
  ASSERT_EQ(HF2LoadMap(path.c_str(), back, map, nullptr, nullptr), 0);
  EXPECT_EQ(back.width, 20u);
  Hf2Grid viaGrid;
  ASSERT_EQ(HF2ReadGrid(path.c_str(), kHF2Plain, viaGrid), 0);
  EXPECT_EQ(map, viaGrid.samples);

  // One sample short of 20 x 20, so the load must refuse the buffer instead of writing past its
  // end.
  std::vector<float> small(399);
  EXPECT_EQ(HF2LoadMapInto(path.c_str(), back, small, nullptr, nullptr), kHF2InvalidMapSize);
  // A nonzero return from the callback stops the load, and that same value, here 5, becomes the
  // load's result.
  auto stopAtThird = [](float f, void* user) { return ++*static_cast<int*>(user) == 3 ? 5 : 0; };
  int calls = 0;
  std::vector<float> full(400);
  EXPECT_EQ(HF2LoadMapInto(path.c_str(), back, full, stopAtThird, &calls), 5);
}

TEST(HF2RoundTrip, SaveMapRefusesBadArguments) {
  TempDir dir;
  std::string path = dir.File("bad.hf2");
  std::vector<float> map(64);
  struct Case {
    int kind;
    float precision;
    uint16_t tile;
    uint32_t w;
    int code;
  };
  const Case cases[] = {
      {2, 0.01f, 8, 8, kHF2InvalidFormat},    {0, 0.0f, 8, 8, kHF2InvalidPrecision},
      {0, -1.0f, 8, 8, kHF2InvalidPrecision}, {0, 0.01f, 4, 8, kHF2InvalidTileSize},
      {0, 0.01f, 8, 0, kHF2InvalidMapSize},
  };
  for (const Case& c : cases) {
    HF2Header h;
    // The result is left unchecked because the test is about the code HF2SaveMap returns. Each
    // case spoils a single argument, so the expected code cannot come from another one.
    HF2HeaderInit(h, c.w, 8, c.tile, c.precision, 1.0f, 0);
    EXPECT_EQ(HF2SaveMap(path.c_str(), c.kind, h, map, nullptr, nullptr), c.code);
    EXPECT_FALSE(fs::exists(path));
  }
}

// ---- files of other programs -------------------------------------------------------------------

TEST(HF2Interop, ReadsGdalFilesSampleBySample) {
  struct Case {
    const char* file;
    int kind;
    const char* dump;
    float precision;
  };
  const Case cases[] = {{"gdal-tiles16.hf2", kHF2Plain, "gdal-tiles16.asc", 0.01f},
                        {"gdal-tiles8.hfz", kHF2Gzip, "gdal-tiles8.asc", 0.1f}};
  Hf2Grid source = ReadAsc(kData + "source.asc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Hf2Grid g;
    // Starts at 1 so that the 0 expected below proves the reader stores a code on success too.
    int codec = 1;
    ASSERT_EQ(HF2ReadGrid((kData + c.file).c_str(), c.kind, g, &codec), 0);
    EXPECT_EQ(codec, 0);
    EXPECT_FLOAT_EQ(g.vertPrecision, c.precision);
    EXPECT_FLOAT_EQ(g.horizScale, 0.5f);
    ASSERT_NE(g.blocks.size(), 0u);
    // Two separate checks: against GDAL's decoding of the same file only float rounding may
    // differ, while against the source heights the quantisation step counts as well, with one
    // percent to spare.
    ExpectNear(g, ReadAsc(kData + c.dump));
    for (size_t i = 0; i < g.samples.size(); ++i)
      ASSERT_NEAR(g.samples[i], source.samples[i], c.precision * 1.01f) << i;
  }
}

// GDAL's XYZ dump of a file without georeferencing: raster row r lies at y = r + 0.5, and
// GDAL's raster row 0 is the north row, the last row of the file.
Hf2Grid ReadGdalXyz(const std::string& path, int w, int h) {
  Hf2Grid g;
  g.width = w;
  g.height = h;
  // Cells the dump does not mention stay NaN, and ExpectNear fails on them, so an incomplete dump
  // cannot pass.
  g.samples.assign(size_t(w) * h, NAN);
  std::ifstream f(path);
  double x, y, z;
  while (f >> x >> y >> z) {
    int c = int(std::floor(x)), r = int(std::floor(y));
    // Points outside the map are ignored. With h = 31 a point at y = 0.5 has r = 0 and lands in
    // row 30, the northernmost.
    if (c >= 0 && c < w && r >= 0 && r < h) g.samples[size_t(h - 1 - r) * w + c] = float(z);
  }
  return g;
}

TEST(HF2Interop, GdalReadsOurFiles) {
  if (std::system("command -v gdal_translate > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "gdal_translate is not installed";
  // Positive heights: GDAL 3.6's reader turns negative heights into 1.17549435e-38.
  Hf2Grid g = MakeGrid(45, 31, 1000.0f);
  for (int kind : {kHF2Plain, kHF2Gzip}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    std::string path = dir.File(kind ? "ours.hfz" : "ours.hf2"), xyz = dir.File("dump.xyz");
    ASSERT_EQ(HF2WriteGrid(path.c_str(), kind, g), 0);
    std::string cmd =
        "gdal_translate -q -of XYZ '" + path + "' '" + xyz + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Hf2Grid ours;
    ASSERT_EQ(HF2ReadGrid(path.c_str(), kind, ours), 0);
    // Our own reading is the reference, not the original grid, so the quantisation loss is the
    // same on both sides and the tight float tolerance applies.
    ExpectNear(ours, ReadGdalXyz(xyz, g.width, g.height));
  }
}

// ---- malformed files ---------------------------------------------------------------------------

TEST(HF2Malformed, BrokenFilesAreRefusedWithTheirReasonAndGridUntouched) {
  struct Case {
    const char* file;
    int result;
    int codec;
    const char* reason;  // the read problem the file road adds to its message
  };
  // A result of -2 goes with a fault in the header or extended header. A result of -3 goes with
  // the tile data, including files too small for the samples their header announces.
  const Case cases[] = {
      {"truncated-header.hf2", -2, kHF2ReadFailed, "the file ends after 20 bytes, inside the 28-byte header"},
      {"bad-magic.hf2", -2, kHF2InvalidFormat, "the file does not start with \"HF2\""},
      {"short-ext-header.hf2", -2, kHF2ReadFailed, "bytes runs past the end of the file"},
      {"ext-length-past-end.hf2", -2, kHF2ReadFailed, "the extended header of 4294967295 bytes runs past the end"},
      {"ext-leftover-bytes.hf2", -2, kHF2InvalidExtHeader, "the blocks of the extended header do not fill its"},
      {"block-length-past-ext.hf2", -2, kHF2InvalidExtHeader, "the blocks of the extended header do not fill its"},
      {"zero-width.hf2", -2, kHF2InvalidMapSize, "a map of 0 x 23 samples (each side must be 1 to 149999)"},
      {"huge-width.hf2", -2, kHF2InvalidMapSize, "a map of 150000 x 23 samples"},
      {"negative-height.hf2", -2, kHF2InvalidMapSize, "a map of 37 x 4294967295 samples"},
      {"zero-tile-size.hf2", -2, kHF2InvalidTileSize, "a tile size of 0"},
      {"huge-dimensions.hf2", -3, kHF2ReadFailed, "the header's 149999 x 149999 samples in tiles of 16 need at least"},
      {"tile-size-one.hf2", -3, kHF2ReadFailed, "samples in tiles of 1 need at least"},
      {"no-tiles.hf2", -3, kHF2ReadFailed, "more than the file holds"},
      {"short-data.hf2", -3, kHF2ReadFailed, "tile 6 of 6 is cut short"},
      {"bad-depth.hf2", -3, kHF2ReadFailed, "tile 1 of 6 has a row of 3-byte deltas (1, 2 or 4 expected)"},
      {"nan-tile-scale.hf2", -3, kHF2ReadFailed, "tile 1 of 6 has a scale or offset that is not a finite number"},
      {"inf-tile-offset.hf2", -3, kHF2ReadFailed, "tile 1 of 6 has a scale or offset that is not a finite number"},
      {"short-data.hfz", -3, kHF2ReadFailed, "tile 15 of 15 is cut short"},
      {"truncated-gzip.hfz", -3, kHF2ReadFailed, "is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = kData + c.file;
    const bool gz = std::strstr(c.file, ".hfz") != nullptr;
    Hf2Grid g = Sentinel();
    int codec = 0;
    // Clears any earlier message, so the reason found below must come from this read.
    FileOperations::SetReadProblem({});
    EXPECT_EQ(HF2ReadGrid(path.c_str(), gz ? kHF2Gzip : kHF2Plain, g, &codec), c.result);
    EXPECT_EQ(codec, c.codec);
    EXPECT_NE(HF2ErrorText(codec), nullptr);
    EXPECT_NE(FileOperations::TakeReadProblem().find(c.reason), std::string::npos);
    ExpectSentinel(g);
    // The same bytes go through the memory reader, which must give the same result, code and
    // reason as the file reader.
    auto bytes = ReadBytes(path);
    EXPECT_EQ(HF2ReadGridFromMemory(bytes.data(), bytes.size(), g, &codec), c.result);
    EXPECT_EQ(codec, c.codec);
    EXPECT_NE(FileOperations::TakeReadProblem().find(c.reason), std::string::npos);
    ExpectSentinel(g);
  }
}

// Tries each proper prefix of a good file, from no bytes at all to one byte short. Only the sign
// of the result is checked, since the failing step moves from the header to the tiles as n grows.
TEST(HF2Malformed, EveryTruncationIsRefused) {
  auto good = ReadBytes(kData + "gdal-tiles16.hf2");
  for (size_t n = 0; n < good.size(); ++n) {
    Hf2Grid g = Sentinel();
    ASSERT_LT(HF2ReadGridFromMemory(good.data(), n, g), 0) << n;
    ExpectSentinel(g);
  }
}

TEST(HF2Malformed, MissingFileCannotBeOpened) {
  Hf2Grid g = Sentinel();
  int codec = 0;
  EXPECT_EQ(HF2ReadGrid("/nonexistent/x.hf2", kHF2Plain, g, &codec), -1);
  EXPECT_EQ(codec, kHF2CannotOpen);
  // An unknown kind is reported like a file that cannot be opened, even though this path exists.
  EXPECT_EQ(HF2ReadGrid((kData + "gdal-tiles16.hf2").c_str(), 7, g), -1);
  ExpectSentinel(g);
  HF2Header h;
  EXPECT_EQ(HF2ReadHeaderFromFile("/nonexistent/x.hf2", h), kHF2CannotOpen);
  // This function returns codec codes directly, and a wrong magic counts as a failed read here,
  // not as the invalid format the grid reader reports.
  EXPECT_EQ(HF2ReadHeaderFromFile((kData + "bad-magic.hf2").c_str(), h), kHF2ReadFailed);
  EXPECT_EQ(HF2ReadHeaderFromFile((kData + "gdal-tiles8.hfz").c_str(), h), 0);
  EXPECT_EQ(h.tileSize, 8);
}

// ---- progress, cancel and failed writes --------------------------------------------------------

TEST(HF2Progress, ReadAndWriteReportEveryTile) {
  TempDir dir;
  std::string path = dir.File("p.hf2");
  Hf2Grid g = MakeGrid(40, 17);  // tiles of 32: 2 x 1
  {
    RecordingTherm therm;
    ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, g), 0);
    EXPECT_EQ(therm.texts, std::vector<std::string>{"Save HF File"});
    EXPECT_EQ(therm.steps, std::vector<int>{10});
    // Update receives the number of tiles done before the current one, so two tiles report 0 and 1
    // of 2, and 2 of 2 is not sent.
    EXPECT_EQ(therm.updates, (std::vector<std::pair<double, double>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(therm.pumps, 2);
    EXPECT_EQ(therm.ends, 1);
  }
  {
    RecordingTherm therm;
    Hf2Grid back;
    ASSERT_EQ(HF2ReadGrid(path.c_str(), kHF2Plain, back), 0);
    EXPECT_EQ(therm.texts, std::vector<std::string>{"Reading HF file"});
    EXPECT_EQ(therm.updates, (std::vector<std::pair<double, double>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(therm.pumps, 2);
    EXPECT_EQ(therm.ends, 1);
  }
}

TEST(HF2Progress, CancelledReadKeepsGridAndLeavesCancelPending) {
  auto bytes = ReadBytes(kData + "gdal-tiles16.hf2");  // 6 tiles
  RecordingTherm therm(1);
  Hf2Grid g = Sentinel();
  EXPECT_EQ(HF2ReadGridFromMemory(bytes.data(), bytes.size(), g), -10);
  ExpectSentinel(g);
  // The reader leaves the flag raised, so its caller can still see that the user cancelled. End
  // must run on this path too, or the progress display would stay open.
  EXPECT_TRUE(therm.IsCancelled());
  EXPECT_EQ(therm.ends, 1);
}

TEST(HF2Progress, CancelledWriteRemovesFile) {
  TempDir dir;
  std::string path = dir.File("c.hf2");
  RecordingTherm therm(1);
  EXPECT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, MakeGrid(40, 17)), -10);
  EXPECT_TRUE(therm.IsCancelled());
  EXPECT_FALSE(fs::exists(path));
}

namespace {
// Bytes the hook below may still write. It is a global because the hook is a plain function with
// no argument for test data.
int64_t g_writeBudget = 0;
// Refuses a write larger than the remaining budget as a whole, without writing part of it. It
// casts the handle to FILE, so it suits plain streams only.
int64_t FailingWrite(void* handle, int kind, const void* buffer, uint64_t length) {
  if (int64_t(length) > g_writeBudget) return -1;
  g_writeBudget -= int64_t(length);
  return int64_t(std::fwrite(buffer, 1, length, static_cast<FILE*>(handle)));
}
}  // namespace

TEST(HF2Progress, FailedWritesRemoveFileAndReportStep) {
  struct Case {
    int64_t budget;
    int result;
  };
  // 28 header bytes, then 59 of extended header, then the tiles.
  const Case cases[] = {{0, -5}, {28, -5}, {87, -6}, {5000, -6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    TempDir dir;
    std::string path = dir.File("w.hf2");
    HookGuard guard;
    // Set anew for each case because the hook uses it up. A budget of 28 lets the header through
    // and fails on the extended header; 87 fails on the first tile. The 12000 samples need at
    // least a byte each, so 5000 runs out partway.
    g_writeBudget = c.budget;
    HF2GetIOHooks().write = FailingWrite;
    EXPECT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, MakeGrid(300, 40)), c.result);
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST(HF2Progress, WriteRefusesBadGridAndUnwritablePath) {
  Hf2Grid bad = MakeGrid(4, 4);
  // Leaves 15 samples for a 4 x 4 grid, a mismatch that must be caught before the samples are
  // indexed by width and height.
  bad.samples.pop_back();
  TempDir dir;
  EXPECT_EQ(HF2WriteGrid(dir.File("x.hf2").c_str(), kHF2Plain, bad), -7);
  Hf2Grid empty;
  EXPECT_EQ(HF2WriteGrid(dir.File("x.hf2").c_str(), kHF2Plain, empty), -7);
  EXPECT_EQ(HF2WriteGrid("/nonexistent/dir/x.hf2", kHF2Plain, MakeGrid(4, 4)), -4);
  EXPECT_EQ(HF2WriteGrid(dir.File("x.hf2").c_str(), 3, MakeGrid(4, 4)), -4);
}

// ---- codec parts -------------------------------------------------------------------------------

TEST(HF2Codec, ErrorTexts) {
  const std::pair<int, const char*> cases[] = {
      {-1, "Cannot open file"},       {-2, "Write failed"},
      {-3, "Read failed"},            {-4, "Cannot allocate buffer"},
      {-5, "Invalid parameter"},      {-6, "Invalid handle"},
      {-7, "Invalid format ID"},      {-8, "Invalid precision"},
      {-9, "Invalid map size"},       {-10, "Invalid tile size"},
      {-11, "Invalid extended header"}, {-12, "Error writing header"},
      {-13, "Error writign extended header"},
  };
  // The texts are compared letter for letter, so the codec's strings have to stay exactly as
  // listed.
  for (auto [code, text] : cases) EXPECT_STREQ(HF2ErrorText(code), text);
  EXPECT_EQ(HF2ErrorText(0), nullptr);
  EXPECT_EQ(HF2ErrorText(-14), nullptr);
}

TEST(HF2Codec, ExtendedHeaderPacksAndUnpacks) {
  HF2Header h;
  ASSERT_EQ(HF2HeaderInit(h, 1, 1, 8, 0.01f, 1.0f, 3), 0);
  // Type and name need a terminating zero within 4 and 16 bytes, so four and sixteen characters
  // are one too many. The next two calls fail on a length without data and on index 3 in a header
  // of three blocks.
  EXPECT_EQ(HF2HeaderSetExtBlock(h, 0, "abcd", "x", 0, nullptr), kHF2InvalidParameter);
  EXPECT_EQ(HF2HeaderSetExtBlock(h, 0, "txt", "0123456789abcdef", 0, nullptr),
            kHF2InvalidParameter);
  EXPECT_EQ(HF2HeaderSetExtBlock(h, 0, "txt", "x", 3, nullptr), kHF2InvalidParameter);
  EXPECT_EQ(HF2HeaderSetExtBlock(h, 3, "txt", "x", 0, nullptr), kHF2InvalidParameter);
  ASSERT_EQ(HF2HeaderSetExtBlock(h, 0, "txt", "name", 3, "abc"), 0);
  ASSERT_EQ(HF2HeaderSetExtBlock(h, 1, "bin", "empty", 0, nullptr), 0);
  ASSERT_EQ(HF2HeaderSetExtBlock(h, 2, "", "0123456789abcde", 1, "z"), 0);
  std::vector<uint8_t> packed;
  // 24 bytes per block plus its data: 27 + 24 + 25 = 76. Encoding also stores this total in the
  // header.
  ASSERT_EQ(HF2EncodeExtHeader(h, packed), 24 + 3 + 24 + 24 + 1);
  EXPECT_EQ(h.extHeaderLength, packed.size());

  HF2Header back;
  // The decoder takes the expected length from the header, so it has to be set first. On success
  // it returns the number of blocks.
  back.extHeaderLength = uint32_t(packed.size());
  ASSERT_EQ(HF2DecodeExtHeader(back, packed), 3);
  EXPECT_STREQ(back.blocks[0].type, "txt");
  EXPECT_EQ(back.blocks[0].data, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(back.blocks[1].length, 0u);
  EXPECT_STREQ(back.blocks[2].name, "0123456789abcde");
  EXPECT_NE(HF2FindExtBlock(back, "empty"), nullptr);
  EXPECT_EQ(HF2FindExtBlock(back, "missing"), nullptr);

  HF2Header none;
  EXPECT_EQ(HF2EncodeExtHeader(none, packed), kHF2InvalidExtHeader);
}

TEST(HF2Codec, StreamArgumentChecks) {
  uint8_t buf[4];
  EXPECT_EQ(HF2Read(nullptr, buf, 4), kHF2InvalidHandle);
  EXPECT_EQ(HF2Write(nullptr, buf, 4), kHF2InvalidHandle);
  EXPECT_EQ(HF2Open("/tmp/x", 2, "rb"), nullptr);
  HF2Stream* s = HF2OpenMemory(buf, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(HF2Read(s, nullptr, 4), kHF2InvalidHandle);
  EXPECT_EQ(HF2Read(s, buf, 0), 0);
  EXPECT_EQ(HF2StreamMaxRemaining(s), 4u);
  // Asking for more than is left gives a short count, not an error. The stream holds four bytes,
  // so no more than four reach buf.
  EXPECT_EQ(HF2Read(s, buf, 10), 4);
  EXPECT_EQ(HF2StreamMaxRemaining(s), 0u);
  HF2Close(s);
  EXPECT_EQ(HF2ByteSwap(nullptr, 2), kHF2InvalidHandle);
  EXPECT_EQ(HF2ByteSwap(buf, 0), kHF2InvalidParameter);
  uint8_t two[2] = {1, 2};
  EXPECT_EQ(HF2ByteSwap(two, 2), 0);
  EXPECT_EQ(two[0], 2);
}
