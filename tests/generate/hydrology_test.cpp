// The fast basin fill and drainage count against the plain sweeps and walks, and the fill's own
// behaviour through SurfMap::FillBasins and the Filter > Fill commands.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/array2d.h"
#include "core/surf_map.h"
#include "generate/basin_fill.h"
#include "generate/flow_directions.h"
#include "hydrology_reference.h"
#include "support/surface_test_doubles.h"

namespace {

struct Grid {
  int width = 0, height = 0;
  std::vector<float> z;
  float At(int x, int y) const { return z[size_t(y) * width + x]; }
};

using Maker = std::function<float(int x, int y)>;

Grid Make(int w, int h, const Maker& f) {
  Grid g{w, h, std::vector<float>(size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.z[size_t(y) * w + x] = f(x, y);
  return g;
}

struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1 << 24);
  }
};

Grid Noise(int w, int h, uint32_t seed, float scale, float tilt = 0.0f) {
  Lcg r{seed};
  return Make(w, h, [&](int x, int y) { return scale * r.Next() + tilt * float(x + y); });
}

// Integers 0..levels-1: wide flats, ties and closed pits everywhere.
Grid Steps(int w, int h, uint32_t seed, int levels) {
  Lcg r{seed};
  return Make(w, h, [&](int, int) { return float(int(r.Next() * float(levels))); });
}

// Pits inside pits: rings of height 10 (radius 8) and 6 (radius 4) around a floor of 0.
Grid NestedPits(int n) {
  const float c = float(n - 1) / 2;
  return Make(n, n, [&](int x, int y) {
    const float r = std::hypot(float(x) - c, float(y) - c);
    if (std::abs(r - 8.0f) < 1.0f) return 10.0f;
    if (std::abs(r - 4.0f) < 1.0f) return 6.0f;
    return r < 4.0f ? 0.0f : 3.0f;
  });
}

// A level plateau far wider than the grid is high, walled in but for one low sample on the east.
Grid WidePlateau(int w, int h) {
  return Make(w, h, [&](int x, int y) {
    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (edge) return (x == w - 1 && y == h / 2) ? -1.0f : 5.0f;
    return 1.0f;
  });
}

// Broad smooth basins with a little roughness: wide lakes whose samples wait in many buckets and
// are reached again and again before they settle.
Grid Basins(int w, int h, uint32_t seed) {
  Lcg r{seed};
  return Make(w, h, [&](int x, int y) {
    return 5.0f * std::sin(float(x) / 9.0f) * std::cos(float(y) / 7.0f) + 0.3f * r.Next();
  });
}

// A walled serpentine channel, open at its far end: water has to find its way round every bend.
Grid Serpentine(int w, int h) {
  return Make(w, h, [&](int x, int y) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return (x == w - 1 && y == h - 2) ? 0.0f : 9.0f;
    if (y % 4 == 2 && ((y / 4) % 2 == 0 ? x < w - 2 : x > 1)) return 9.0f;  // the walls between the lanes
    return 1.0f + 0.001f * float(x * y % 7);
  });
}

// The flood with tiles of 2^tileShift a side (0: the size the fill picks itself), at the sea level
// of the walls q (every wall the same, as the surface's sea level gives them).
std::vector<float> Fast(const Grid& g, const std::vector<float>& q, float e, int tileShift = 0) {
  Array2D<float> z(g.width, g.height), w(g.width, g.height);
  std::memcpy(z.data(), g.z.data(), g.z.size() * 4);
  EXPECT_TRUE(std::all_of(q.begin(), q.end(), [&](float v) { return v == q[0]; }));
  const float sea = q[0];
  if (tileShift == 0)
    EXPECT_EQ(0, FillDepressions(z.rows(), sea, w.rows(), g.width, g.height, e, false));
  else
    EXPECT_EQ(0, FillDepressionsInTiles(z.rows(), sea, w.rows(), g.width, g.height, e, tileShift, false));
  // The heights are only read.
  EXPECT_EQ(0, std::memcmp(z.data(), g.z.data(), g.z.size() * 4));
  return std::vector<float>(w.data(), w.data() + g.z.size());
}

size_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], 4) != 0) return i;
  return a.size();
}

struct FillCase {
  std::string name;
  Grid grid;
  float sea;
};

std::vector<FillCase> FillCases() {
  std::vector<FillCase> cases = {
      {"noise", Noise(37, 23, 1, 10.0f), -100.0f},
      {"noise on a tilt", Noise(41, 29, 2, 3.0f, 0.2f), -100.0f},
      {"steps", Steps(33, 31, 3, 4), -100.0f},
      {"two steps", Steps(50, 12, 4, 2), -100.0f},
      {"nested pits", NestedPits(25), -100.0f},
      {"sea level outlets", Noise(30, 30, 5, 8.0f), 2.5f},
      {"sea inside pits", NestedPits(25), 1.0f},
      {"wide plateau", WidePlateau(90, 7), -100.0f},
      {"serpentine", Serpentine(31, 41), -100.0f},
      {"wide lakes", Basins(160, 120, 11), -100.0f},
      {"wide lakes at sea level", Basins(120, 90, 12), -1.5f},
      {"flat", Make(12, 9, [](int, int) { return 4.0f; }), -100.0f},
      {"one row", Noise(17, 1, 6, 5.0f), -100.0f},
      {"two rows", Noise(17, 2, 7, 5.0f), -100.0f},
      {"three by three pit", Make(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0f : 2.0f; }), -100.0f},
      {"single sample", Make(1, 1, [](int, int) { return 3.0f; }), -100.0f},
      // Heights whose float steps are coarse next to the slope: the flood falls back from its
      // buckets to the heap.
      {"huge heights", Noise(29, 31, 8, 4.0e6f, 2.0e5f), -1e9f},
  };
  for (uint32_t seed = 10; seed < 40; ++seed) {
    Lcg r{seed};
    const int w = 3 + int(r.Next() * 30), h = 3 + int(r.Next() * 30);
    cases.push_back({"random " + std::to_string(seed), seed % 2 ? Noise(w, h, seed, 6.0f) : Steps(w, h, seed, 3),
                     seed % 3 == 0 ? 1.0f : -100.0f});
  }
  return cases;
}

void ExpectSameFill(const std::vector<float>& expected, const std::vector<float>& got, const std::string& what) {
  const size_t at = FirstDifference(expected, got);
  EXPECT_EQ(at, got.size()) << what << ": first difference at sample " << at << ": "
                            << (at < got.size() ? std::to_string(expected[at]) + " vs " + std::to_string(got[at]) : "");
}

// Tiles of 2 and 8 a side put most samples next to a tile's side and make many rounds; 0 is the
// fill's own choice (one or two tiles on these grids).
TEST(BasinFill, TheFloodEqualsTheSweepsBitForBitAtEveryTileSize) {
  for (const FillCase& c : FillCases()) {
    const std::vector<float> q(c.grid.z.size(), c.sea);
    for (float e : {0.0f, 0.001f, 0.0976f, 0.5f}) {
      reference::SweepFill sweeps(c.grid.z, q, c.grid.width, c.grid.height, e);
      const std::vector<float> expected = sweeps.Run();
      for (int shift : {0, 1, 3})
        ExpectSameFill(expected, Fast(c.grid, q, e, shift),
                       c.name + " slope " + std::to_string(e) + " tile shift " + std::to_string(shift));
    }
  }
}

// Lakes spanning many tiles, reached first over their ridges from other tiles and lowered in later
// rounds, with one thread and with several: the same surface as the sweeps every time.
TEST(BasinFill, LakesAcrossManyTilesAtAnyThreadCount) {
  const Grid lakes = Basins(300, 220, 21);
  const Grid rough = Noise(257, 129, 22, 20.0f, 0.01f);
  const int threads = omp_get_max_threads();
  for (const auto& [grid, sea] : {std::pair{&lakes, -100.0f}, std::pair{&lakes, -0.5f}, std::pair{&rough, 4.0f}}) {
    const std::vector<float> q(grid->z.size(), sea);
    reference::SweepFill sweeps(grid->z, q, grid->width, grid->height, 0.002f);
    const std::vector<float> expected = sweeps.Run();
    for (int team : {1, 4}) {
      omp_set_num_threads(team);
      for (int shift : {0, 4, 6})
        ExpectSameFill(expected, Fast(*grid, q, 0.002f, shift),
                       std::to_string(grid->width) + " x " + std::to_string(grid->height) + " sea " +
                           std::to_string(sea) + " threads " + std::to_string(team) + " tile shift " +
                           std::to_string(shift));
    }
    omp_set_num_threads(threads);
  }
}

TEST(BasinFill, FillsToTheLowestDrainableSurface) {
  const std::vector<float> below(9, -100.0f);
  // A pit fills to its spill height with slope 0; with a slope the lake falls towards the spill.
  const Grid pit = Make(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0f : (x == 2 && y == 1 ? 1.0f : 2.0f); });
  EXPECT_EQ(Fast(pit, below, 0.0f)[4], 1.0f);
  EXPECT_EQ(Fast(pit, below, 0.25f)[4], 1.25f);
  // Diagonal steps need e sqrt(2).
  const Grid corner = Make(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0f : (x == 2 && y == 2 ? 1.0f : 2.0f); });
  EXPECT_EQ(Fast(corner, below, 0.25f)[4], 1.0f + BasinFillDiagonalEpsilon(0.25f));
  // A slope with no closed depression stays as it is with slope 0.
  const Grid plane = Make(6, 5, [](int x, int y) { return float(x + 2 * y); });
  EXPECT_EQ(Fast(plane, std::vector<float>(30, -100.0f), 0.0f), plane.z);
  // Samples below the sea keep their heights, and a pit reaching below it stays open.
  const Grid sunk = Make(3, 3, [](int x, int y) { return x == 1 && y == 1 ? -5.0f : 2.0f; });
  EXPECT_EQ(Fast(sunk, std::vector<float>(9, 0.0f), 0.0f), sunk.z);
}

TEST(BasinFill, SamplesWithoutAHeightStayWithoutOneAndHoldTheWater) {
  // A ring of NaN walls in a pit (the centre 3 x 3 of a 9 x 9 grid); a second pit outside it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Grid g = Make(9, 9, [&](int x, int y) {
    const int r = std::max(std::abs(x - 4), std::abs(y - 4));
    if (r == 2) return nan;
    if (r < 2) return x == 4 && y == 4 ? 0.0f : 1.0f;
    return x == 1 && y == 1 ? 2.0f : 5.0f;
  });
  for (int shift : {0, 1}) {
    const std::vector<float> w = Fast(g, std::vector<float>(g.z.size(), -100.0f), 0.0f, shift);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const float z = g.At(x, y);
        const float got = w[size_t(y) * 9 + x];
        if (std::isnan(z)) EXPECT_TRUE(std::isnan(got)) << x << "," << y;
        else if (x == 1 && y == 1) EXPECT_EQ(got, 5.0f);  // filled to its rim
        else EXPECT_EQ(got, z) << x << "," << y;          // the walled-in pit has no outlet to fill to
      }
  }
}

TEST(BasinFill, TheOldVisitBudgetStoppedLongFillsEarly) {
  // The sweeps used to stop after 20 x width x height visits and take the unfinished water as the
  // answer; a channel with many bends needs more. The flood has no such budget.
  const Grid g = Serpentine(21, 161);
  const std::vector<float> q(g.z.size(), -100.0f);
  reference::SweepFill full(g.z, q, g.width, g.height, 0.01f);
  const std::vector<float> finished = full.Run();
  reference::SweepFill budgeted(g.z, q, g.width, g.height, 0.01f);
  const std::vector<float> early = budgeted.Run(int64_t(20) * g.width * g.height);
  ASSERT_GT(full.Passes(), 20);
  EXPECT_NE(FirstDifference(finished, early), early.size());
  EXPECT_EQ(Fast(g, q, 0.01f), finished);
}

// ---- SurfMap::FillBasins ----------------------------------------------------------------------

using test::SeaOwner;

std::unique_ptr<SurfMap> SurfaceOf(const Grid& g, SurfaceOwner* owner = nullptr) {
  auto s = std::make_unique<SurfMap>(owner);
  EXPECT_EQ(0, s->SetSize(g.width, g.height));
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) s->GetRows()[y][x] = g.At(x, y);
  s->UpdateMinMax(false);
  return s;
}

TEST(FillBasins, ModesSeaLevelDefaultSlopeAndSelection) {
  const Grid g = NestedPits(25);
  SeaOwner owner;
  owner.sea = -100.0;
  const float range = 10.0f - 0.0f;
  const float slope = range / float(10 * (25 + 25));
  const std::vector<float> q(g.z.size(), -100.0f);
  const std::vector<float> filled = reference::SweepFill(g.z, q, 25, 25, slope).Run();

  auto s = SurfaceOf(g, &owner);
  ASSERT_TRUE(s->FillBasins(0, -1.0f));  // the default slope from the range
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_EQ(s->GetRows()[y][x], filled[size_t(y) * 25 + x]) << x << "," << y;

  auto d = SurfaceOf(g, &owner);
  ASSERT_TRUE(d->FillBasins(1, 0.0f));
  const std::vector<float> flat = reference::SweepFill(g.z, q, 25, 25, 0.0f).Run();
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      ASSERT_EQ(d->GetRows()[y][x], g.At(x, y) - flat[size_t(y) * 25 + x] + 1e-10f) << x << "," << y;
  EXPECT_EQ(d->GetRows()[12][12], -10.0f + 1e-10f);  // the inner floor lies 10 below the outer ring

  // The owner's sea level opens every pit whose floor lies below it.
  owner.sea = 0.5;
  auto open = SurfaceOf(g, &owner);
  ASSERT_TRUE(open->FillBasins(1, 0.0f));
  EXPECT_EQ(open->GetRows()[12][12], 1e-10f);

  // Through the selection: the west half fully, the rest not at all.
  owner.sea = -100.0;
  auto masked = SurfaceOf(g, &owner);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 13; ++x) masked->GetSelection()->SetByte(x, y, 255);
  ASSERT_TRUE(masked->FillBasins(0, 0.0f));
  EXPECT_EQ(masked->GetRows()[12][12], 10.0f);
  EXPECT_EQ(masked->GetRows()[12][14], g.At(14, 12));
}

TEST(FillBasins, ACancelLeavesTheHeightsAndIsCleared) {
  const Grid g = Noise(300, 300, 9, 10.0f);
  auto s = SurfaceOf(g);
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scope(therm);
  EXPECT_FALSE(s->FillBasins(0, 0.01f));
  EXPECT_FALSE(therm.cancelled);
  ASSERT_FALSE(therm.begins.empty());
  EXPECT_EQ(therm.begins[0], "Filling Basins");
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(s->GetRows()[y][x], g.At(x, y));
}

// ---- drainage ---------------------------------------------------------------------------------

std::vector<int32_t> FastCounts(const SurfMap& s, int maxLength, bool uphill) {
  Array2D<int32_t> counts(s.GetWidth(), s.GetHeight());
  EXPECT_EQ(0, SurfFindDrainageArea(s, counts.rows(), maxLength, uphill));
  return std::vector<int32_t>(counts.data(), counts.data() + int64_t(s.GetWidth()) * s.GetHeight());
}

std::vector<int32_t> WalkedCounts(const SurfMap& s, int maxLength, bool uphill) {
  const int w = s.GetWidth(), h = s.GetHeight();
  Array2D<uint8_t> codes(w, h);
  EXPECT_EQ(0, SurfFindFlowDirections(s, codes.rows()));
  std::vector<uint8_t> marked(codes.data(), codes.data() + int64_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (s.GetRows()[y][x] < 0.0f) marked[size_t(y) * w + x] = kFlowBelowZero;
  return reference::WalkCounts(marked, w, h, maxLength, uphill);
}

TEST(DrainageArea, ForestCountsEqualTheWalks) {
  std::vector<FillCase> cases = FillCases();
  cases.push_back({"rough tilt partly below zero", Noise(97, 61, 77, 4.0f, 0.1f), 0});
  cases.push_back({"ridges", Make(40, 30, [](int x, int y) { return float((x * 7 + y * 3) % 5) - 0.5f * (y % 2); }), 0});
  for (FillCase& c : cases)
    for (float& v : c.grid.z) v -= 1.0f;  // some samples below 0 in most grids
  for (const FillCase& c : cases) {
    auto s = SurfaceOf(c.grid);
    for (bool uphill : {false, true})
      for (int limit : {0, 3, 4, 5, 9, 32768})
        EXPECT_EQ(FastCounts(*s, limit, uphill), WalkedCounts(*s, limit, uphill))
            << c.name << " uphill " << uphill << " limit " << limit;
  }
}

TEST(DrainageArea, LongPathsAreCutAtThePathLimit) {
  // One spiral-free descent 2 (w + h) long would be cut: a serpentine falling along its lanes.
  const int w = 12, h = 40;
  const Grid lane = Make(w, h, [&](int x, int y) {
    const int position = (y % 2 == 0) ? y * w + x : y * w + (w - 1 - x);
    return 10000.0f - float(position);
  });
  auto s = SurfaceOf(lane);
  for (int limit : {6, 50, 104, 32768})
    for (bool uphill : {false, true}) EXPECT_EQ(FastCounts(*s, limit, uphill), WalkedCounts(*s, limit, uphill)) << limit;
}

TEST(DrainageArea, ChainsJustShortOfThePathLimitAndJustBeyondIt) {
  // One descent 59 links long along the middle row, fed from both sides: with a limit of 62 or
  // more no walk is cut and the counts are the sizes of the trees; below that the cut applies.
  const int w = 60, h = 3;
  const Grid line = Make(w, h, [](int x, int y) { return 1000.0f - float(x) * (y == 1 ? 2.0f : 1.0f) + (y != 1); });
  auto s = SurfaceOf(line);
  for (int limit : {59, 60, 61, 62, 63, 126})
    EXPECT_EQ(FastCounts(*s, limit, false), WalkedCounts(*s, limit, false)) << limit;
}

TEST(DrainageArea, ACancelDuringTheCountIsReportedAndCleared) {
  auto s = SurfaceOf(Noise(600, 600, 3, 5.0f, 0.05f));
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  test::ScopedTherm scope(therm);
  Array2D<int32_t> counts(600, 600);
  EXPECT_EQ(-1, SurfFindDrainageArea(*s, counts.rows(), 32768, false));
  EXPECT_FALSE(therm.cancelled);
}

}  // namespace
