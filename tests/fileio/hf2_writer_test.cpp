// The HF2 writer: tiles encoded on every core straight from the rows give the bytes of the
// one-tile-at-a-time writer it replaced, and a cancelled or failed write leaves the old file.
#include <omp.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include <zlib.h>

#include "fileio/file_io.h"
#include "fileio/hf2_codec.h"
#include "format_test_support.h"
#include "platform/atomic_file.h"
#include "shell/ferrow_doc.h"
#include "support/surface_test_doubles.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// 600 x 130 heights in tiles of 256 (three tiles, each in pieces of 64 rows): the first tile
// starts with NaN and holds no finite height in its first piece, the second is all NaN, the
// third has NaN, +inf and -inf among finite heights; infinities of both signs lie in the first.
float NonFiniteHeight(int x, int y) {
  if (x >= 256 && x < 512) return kNaN;
  const int k = (x * 13 + y * 7) % 29;
  if (x < 256 && y < 64) return k < 10 ? kNaN : (k < 20 ? kInf : -kInf);
  if (k == 3) return kNaN;
  if (k == 5) return kInf;
  if (k == 7) return -kInf;
  return float((x * 5 + y * 11) % 97) * 0.75f - 20.0f + float(x / 256) * 100.0f;
}

// The heights of the fixtures ferrow-300x40.hf2 and ferrow-40x300.hf2 (see tests/data/hf2/README.md):
// rows of 1-, 2- and 4-byte deltas in turn, and flat tiles beyond 256 (repeating every 700). The
// hashes below are of the old writer's files of these heights and of EdgeHeight's.
float Height(int x, int y) {
  x %= 700;
  y %= 700;
  if (x >= 256 || y >= 256) return 123.25f;
  const float jump = y % 3 == 0 ? 500.0f : (y % 3 == 1 ? 100.0f : 0.0f);
  return float(x) * 0.37f + float(y) * 0.11f + (x % 23 == 0 ? jump : 0.0f);
}

// Heights whose tile ranges depend on the order they are met in: in the first tile of 1024 both
// zeros are the lowest heights (+0 met first, -0 in two later rows), the second and third tiles
// hold NaNs (which the range passes over), the last is zeros of both signs.
float EdgeHeight(int x, int y) {
  float v = float((x * 7 + y * 3) % 101) * 0.5f + 1.0f;
  if (x < 1024 && y < 1024) {
    if ((y == 70 && x == 5) || (y == 130 && x == 2)) v = -0.0f;
    if (y == 10 && x == 3) v = 0.0f;
  } else if ((x * 31 + y * 17) % 53 == 0) {
    v = std::numeric_limits<float>::quiet_NaN();
  }
  if (x >= 1024 && y >= 1024) v = (x + y) % 2 == 0 ? -0.0f : 0.0f;
  return v;
}

Hf2Grid MakeGrid(int w, int h, float (*height)(int, int) = Height) {
  Hf2Grid g;
  g.width = w;
  g.height = h;
  g.samples.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.samples[size_t(y) * size_t(w) + size_t(x)] = height(x, y);
  return g;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

class Hf2Writer : public FormatTest {};

TEST_F(Hf2Writer, BytesOfTheSerialWriterAtAnyThreadCount) {
  struct Case {
    int width, height;
    float (*heights)(int, int);
    const char* fixture;  // the old writer's file, or
    uint64_t fnv;         // the FNV-1a hash of its bytes
  };
  const Case cases[] = {{300, 40, Height, "hf2/ferrow-300x40.hf2", 0},
                        {40, 300, Height, "hf2/ferrow-40x300.hf2", 0},
                        {2100, 1100, Height, nullptr, 0xfd10dc952b133769ull},  // 3 x 2 tiles of 1024, partial
                        {1100, 1100, EdgeHeight, nullptr, 0x513d272e2b2dfadbull}};
  const int saved = omp_get_max_threads();
  for (const Case& c : cases) {
    const Hf2Grid grid = MakeGrid(c.width, c.height, c.heights);
    SurfMap surface;
    ASSERT_EQ(surface.SetSize(c.width, c.height), 0);
    for (int y = 0; y < c.height; ++y)
      std::copy_n(grid.samples.data() + size_t(y) * size_t(c.width), c.width, surface.GetRows()[y]);
    for (int threads : {1, 2, 4, 15}) {
      omp_set_num_threads(threads);
      const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(threads);
      const std::string path = Temp("w.hf2");
      ASSERT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, grid), 0) << what;
      const std::vector<uint8_t> bytes = Bytes(path);
      if (c.fixture) EXPECT_EQ(bytes, Bytes(Data(c.fixture))) << what;
      else EXPECT_EQ(Fnv1a(bytes), c.fnv) << what;
      // The handler writes from the surface's rows: the same bytes.
      ASSERT_EQ(Handler("HF2 Surface").Write(surface, path, ""), 0) << what;
      EXPECT_EQ(Bytes(path), bytes) << "handler, " << what;
    }
  }
  omp_set_num_threads(saved);
}

TEST_F(Hf2Writer, CancelledOrFailedWriteLeavesTheOldFile) {
  const std::string path = Temp("old.hf2");
  { std::ofstream(path, std::ios::binary) << "the old file"; }
  const Hf2Grid grid = MakeGrid(300, 40);  // 5 tiles
  {
    test::RecordingTherm therm;
    therm.cancelAtPump = 2;
    ThermInterface* previous = SetTherm(&therm);
    EXPECT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, grid), -10);
    SetTherm(previous);
    EXPECT_TRUE(therm.IsCancelled());
  }
  platform::AtomicFile::FailCommitsForTesting(ENOSPC);
  EXPECT_EQ(HF2WriteGrid(path.c_str(), kHF2Plain, grid), -6);
  platform::AtomicFile::FailCommitsForTesting(0);
  EXPECT_EQ(Bytes(path), std::vector<uint8_t>({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'}));
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Temp(""))) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u) << "no temporary left behind";
}

// A disk that fills while the tiles are written, or while the last of them are flushed: the save
// names the reason after "Error Writing File", as every other writer does, and the old file stays.
TEST_F(Hf2Writer, AFullDiskOnAnHf2OrHfzSaveSaysWhy) {
  struct Failing {
    const char* what;
    void (*arm)(HF2IOHooks&);
  };
  const Failing failures[] = {
      {"a tile write", [](HF2IOHooks& h) {
         h.write = [](void*, int, const void*, uint64_t) -> int64_t {
           errno = ENOSPC;
           return -1;
         };
       }},
      {"the close", [](HF2IOHooks& h) {
         h.close = [](void* handle, int kind) {
           if (kind == kHF2Plain) std::fclose(static_cast<FILE*>(handle));
           else gzclose(static_cast<gzFile>(handle));
           errno = ENOSPC;
           return -1;
         };
       }},
  };
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(300, 40), 0);
  for (const Failing& f : failures) {
    for (const char* name : {"full.hf2", "full.hfz"}) {
      SCOPED_TRACE(std::string(f.what) + ", " + name);
      const std::string path = Temp(name);
      { std::ofstream(path, std::ios::binary) << "the old file"; }
      f.arm(HF2GetIOHooks());
      platform::AtomicFile::ClearLastError();
      const FileOperations::WriteResult written = FileOperations::WriteFile(surface, path);
      HF2GetIOHooks() = HF2IOHooks{};
      EXPECT_FALSE(written.Succeeded());
      EXPECT_EQ(written.message, "Error Writing File\n" + path + "\ndisk full");
      EXPECT_EQ(Bytes(path), std::vector<uint8_t>({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'}));
    }
  }
}

TEST_F(Hf2Writer, NonFiniteHeightsAreWrittenAsTheTilesFiniteRangeAndReadBack) {
  constexpr int kW = 600, kH = 130, kTile = 256;
  // Each tile's finite range, and the map the writer must give the bytes of: every non-finite
  // height replaced by the tile's documented value (0 in a tile without a finite height).
  float lo[3] = {kInf, kInf, kInf}, hi[3] = {-kInf, -kInf, -kInf};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (const float v = NonFiniteHeight(x, y); std::isfinite(v)) {
        lo[x / kTile] = std::min(lo[x / kTile], v);
        hi[x / kTile] = std::max(hi[x / kTile], v);
      }
  ASSERT_TRUE(std::isnan(NonFiniteHeight(0, 0)));
  ASSERT_FALSE(lo[1] <= hi[1]) << "the second tile holds no finite height";
  lo[1] = hi[1] = 0.0f;
  Hf2Grid expected = MakeGrid(kW, kH, NonFiniteHeight);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float& v = expected.samples[size_t(y) * kW + size_t(x)];
      if (!std::isfinite(v)) v = v > 0 ? hi[x / kTile] : lo[x / kTile];
    }

  // The one-tile-at-a-time map writer quantises the same way.
  {
    const Hf2Grid heights = MakeGrid(kW, kH, NonFiniteHeight);
    HF2Header header;
    ASSERT_EQ(HF2HeaderInit(header, kW, kH, kTile, 0.01f, 1.0f, 0), 0);
    const std::string a = Temp("serial.hf2"), b = Temp("serial-expected.hf2");
    ASSERT_EQ(HF2SaveMap(a.c_str(), kHF2Plain, header, heights.samples, nullptr, nullptr), 0);
    ASSERT_EQ(HF2SaveMap(b.c_str(), kHF2Plain, header, expected.samples, nullptr, nullptr), 0);
    EXPECT_EQ(Bytes(a), Bytes(b));
  }

  profile().WriteInt("Map", "XSize", kW);
  profile().WriteInt("Map", "YSize", kH);
  const int saved = omp_get_max_threads();
  for (const auto& [name, kind] : {std::pair{"map.hf2", kHF2Plain}, std::pair{"map.hfz", kHF2Gzip}}) {
    const std::string reference = Temp(std::string("expected-") + name);
    ASSERT_EQ(HF2WriteGrid(reference.c_str(), kind, expected), 0);
    const std::string path = Temp(name);
    for (int threads : {1, 4, 15}) {
      omp_set_num_threads(threads);
      const std::string what = std::string(name) + " at " + std::to_string(threads);
      // Saved and opened again through the document.
      FerrowDoc::ResetFirstDocument();
      FerrowDoc doc;
      ASSERT_TRUE(doc.OnNewDocument());
      ASSERT_EQ(doc.GetSurface()->GetWidth(), kW);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) doc.GetSurface()->GetRows()[y][x] = NonFiniteHeight(x, y);
      ASSERT_TRUE(doc.OnSaveDocument(path)) << what;
      EXPECT_EQ(Bytes(path), Bytes(reference)) << what;

      FerrowDoc back;
      ASSERT_TRUE(back.OnOpenDocument(path)) << what;
      const SurfMap& s = *back.GetSurface();
      ASSERT_EQ(s.GetWidth(), kW);
      ASSERT_EQ(s.GetHeight(), kH);
      // Where each tile's highest finite height lies, for what +inf reads back as.
      int hiAt[3][2] = {};
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (NonFiniteHeight(x, y) == hi[x / kTile]) hiAt[x / kTile][0] = x, hiAt[x / kTile][1] = y;
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const float v = NonFiniteHeight(x, y), got = s.GetRows()[y][x];
          const int t = x / kTile;
          bool ok;
          if (std::isfinite(v)) ok = std::fabs(got - v) <= 0.0101f;  // the precision, and a float's rounding
          else if (v > 0) ok = got == s.GetRows()[hiAt[t][1]][hiAt[t][0]];
          else ok = got == lo[t];  // NaN and -inf: the tile's lowest height (0 in the all-NaN tile), read back exactly
          if (!ok && ++wrong <= 5) ADD_FAILURE() << what << ": (" << x << ", " << y << ") " << v << " read as " << got;
        }
      EXPECT_EQ(wrong, 0) << what;
    }
  }
  omp_set_num_threads(saved);
}

}  // namespace
