// The icosahedral re-layouts of the texture and their command.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <vector>

#include "core/surf_map.h"
#include "core/undo.h"
#include "core/video_buffer.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"
#include "texture/icosahedral.h"

namespace {

constexpr uint32_t kBackground = 0x123456;  // 0x00BBGGRR
// The background as the pixel word in memory: blue, green, red, alpha 0.
constexpr uint32_t kBackgroundWord = 0x563412;

// Pixel (x, y) of the picture gets a word of its own, never the background's.
void Distinct(VideoBuffer& t, int w, int h) {
  ASSERT_EQ(t.Create(w, h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = 0x01000000u | uint32_t(y) << 12 | uint32_t(x);
      std::memcpy(t.GetRow(y) + 4 * x, &c, 4);
    }
}

uint32_t At(const VideoBuffer& t, int x, int y) {
  uint32_t c;
  std::memcpy(&c, t.GetRow(y) + 4 * x, 4);
  return c;
}

int Coloured(const VideoBuffer& t, int y, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = t.GetWidth();
  int n = 0;
  for (int x = x0; x < x1; ++x) n += At(t, x, y) != kBackgroundWord;
  return n;
}

// On 1101 x 300 the columns are 100 wide: the lower rows hold five triangles on the centres
// 100, 300, ..., 900, one pixel at row 0 and 199 at row 99; the middle rows a strip of 1001
// pixels shifted right by the row's part of a column.
TEST(Icosahedral, TheDefaultLayoutOnElevenColumnsOfAHundred) {
  VideoBuffer t;
  Distinct(t, 1101, 300);
  const VideoBuffer before(t);
  ASSERT_EQ(ProjectTextureIcosahedral(t, kBackground), 0);
  EXPECT_EQ(Coloured(t, 0), 5);
  for (int k = 1; k <= 9; k += 2) {
    EXPECT_NE(At(t, 100 * k, 0), kBackgroundWord);
    EXPECT_EQ(Coloured(t, 99, 100 * k - 100, 100 * k + 101), 199) << k;
  }
  for (int y : {0, 50, 99}) EXPECT_EQ(Coloured(t, y, 1000), 0) << y;
  // The row is first resampled over its first n = 1000 entries: r[j] = T(j 1101 / 1000).
  auto r = [&](int j, int y) { return At(before, int(int64_t(j) * 1101 / 1000 % 1101), y); };
  EXPECT_EQ(At(t, 300, 0), r(300, 0));
  EXPECT_EQ(At(t, 300 + 40, 99), r(300 + 40, 99));
  for (int i : {100, 150, 199}) {
    const int shift = (i + 1 - 100);
    EXPECT_EQ(Coloured(t, i), 1001) << i;
    EXPECT_EQ(Coloured(t, i, shift, shift + 1001), 1001) << i;
    EXPECT_EQ(At(t, shift + 7, i), r((shift + 7) % 1001, i)) << i;
  }
  // The upper triangles hang from the north edge half a column along, a point at the top.
  EXPECT_EQ(Coloured(t, 200, 100, 301), 197);
  for (int y = 201; y < 300; ++y) EXPECT_LE(Coloured(t, y), Coloured(t, y - 1)) << y;
  EXPECT_EQ(Coloured(t, 299), 0);
  EXPECT_NE(At(t, 200, 298), kBackgroundWord);
}

// Widths where the net's last triangle reaches half a pixel past the row (frac(W / 11) <= 0.5)
// read the row's last pixel there; the run is the same at any thread count.
TEST(Icosahedral, TheNetLayoutStaysInsideItsRowsAndMatchesOneThread) {
  for (int w : {1024, 2048, 1101}) {
    VideoBuffer t;
    Distinct(t, w, 90);
    VideoBuffer one(t);
    ASSERT_EQ(ProjectTextureIcosahedralNet(t, kBackground), 0);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    ASSERT_EQ(ProjectTextureIcosahedralNet(one, kBackground), 0);
    omp_set_num_threads(threads);
    EXPECT_EQ(std::memcmp(t.GetBits(), one.GetBits(), size_t(t.GetStride()) * 90), 0) << w;
    // Every pixel of a row comes from that row of the picture, or is the background.
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = At(t, x, y);
        ASSERT_TRUE(c == kBackgroundWord || int((c >> 12) & 0xFFF) == y) << w << ": " << x << ", " << y;
      }
  }
}

TEST(Icosahedral, ACancelStopsBetweenRowBlocks) {
  VideoBuffer t;
  Distinct(t, 64, 600);
  const VideoBuffer before(t);
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scoped(therm);
  EXPECT_EQ(ProjectTextureIcosahedral(t, kBackground), -1);
  EXPECT_EQ(therm.begins, std::vector<std::string>{"Processing Icosahedral Projection"});
  EXPECT_EQ(therm.ends, 1);
  EXPECT_NE(At(t, 0, 0), At(before, 0, 0));
  EXPECT_EQ(At(t, 5, 599), At(before, 5, 599));
}

class IcosahedralCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(77, 45);
    Distinct(*doc_->GetSurface()->GetTexture(), 77, 45);
  }
  VideoBuffer& Texture() { return *doc_->GetSurface()->GetTexture(); }
  void Run() { RunIcosahedralProjection(doc_->GetContext()); }
};

// The command re-lays the texture with an undo step; Ctrl asks the background first, and a
// cancelled colour keeps the one before; Shift runs the net layout.
TEST_F(IcosahedralCommandTest, RelaysTheTextureWithUndoAndTheKeysChooseColourAndLayout) {
  const VideoBuffer before(Texture());
  host().SetCtrl(true);
  host().QueueColour(kBackground);
  Run();
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Icosahedral Projection");
  VideoBuffer expected(before);
  ProjectTextureIcosahedral(expected, kBackground);
  EXPECT_EQ(std::memcmp(Texture().GetBits(), expected.GetBits(), size_t(expected.GetStride()) * 45), 0);
  ASSERT_TRUE(doc_->GetUndoList().Undo());
  EXPECT_EQ(std::memcmp(Texture().GetBits(), before.GetBits(), size_t(before.GetStride()) * 45), 0);

  host().QueueColour(std::nullopt);
  host().SetShift(true);
  Run();
  host().SetCtrl(false);
  host().SetShift(false);
  expected.Assign(before);
  ProjectTextureIcosahedralNet(expected, kBackground);
  EXPECT_EQ(std::memcmp(Texture().GetBits(), expected.GetBits(), size_t(expected.GetStride()) * 45), 0);

  // Twice: the second run re-lays the first one's result.
  Run();
  ProjectTextureIcosahedral(expected, kBackground);
  EXPECT_EQ(std::memcmp(Texture().GetBits(), expected.GetBits(), size_t(expected.GetStride()) * 45), 0);
  // Back to black for the tests after.
  host().SetCtrl(true);
  host().QueueColour(0u);
  Run();
}

}  // namespace
