// The HF2 writer: tiles encoded on every core straight from the rows give the bytes of the
// one-tile-at-a-time writer it replaced, and a cancelled or failed write leaves the old file.
#include <omp.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "fileio/hf2_codec.h"
#include "format_test_support.h"
#include "platform/atomic_file.h"
#include "support/surface_test_doubles.h"

namespace {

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

}  // namespace
