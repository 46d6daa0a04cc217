#include "generate/flow_directions.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/array2d.h"
#include "core/surf_map.h"
#include "support/surface_test_doubles.h"

namespace {

using Heights = std::function<float(int x, int y)>;
using Grid = std::vector<std::vector<int>>;  // printed north row first, as the surface is drawn

std::unique_ptr<SurfMap> MakeSurface(int w, int h, const Heights& f) {
  auto map = std::make_unique<SurfMap>();
  EXPECT_EQ(0, map->SetSize(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map->GetRows()[y][x] = f(x, y);
  map->UpdateMinMax(false);
  return map;
}

template <typename T>
Grid NorthFirst(const Array2D<T>& a) {
  Grid g;
  for (int64_t y = a.height() - 1; y >= 0; --y) g.emplace_back(a[y], a[y] + a.width());
  return g;
}

Grid Codes(const SurfMap& map) {
  Array2D<uint8_t> codes(map.GetWidth(), map.GetHeight());
  EXPECT_EQ(0, SurfFindFlowDirections(map, codes.rows()));
  return NorthFirst(codes);
}

Grid Counts(const SurfMap& map, int maxLength, bool uphill) {
  Array2D<int32_t> counts(map.GetWidth(), map.GetHeight());
  EXPECT_EQ(0, SurfFindDrainageArea(map, counts.rows(), maxLength, uphill));
  return NorthFirst(counts);
}

Grid Filled(int w, int h, int v) { return Grid(h, std::vector<int>(w, v)); }

// A valley along column 2 falling south: height |x - 2| + y on 5 x 4 samples.
float Funnel(int x, int y) { return float(std::abs(x - 2) + y); }

TEST(FlowDirections, TiltedPlanesPointDownhill) {
  struct Case {
    float a, b;  // height a x + b y
    int code;
  };
  const Case cases[] = {
      {0, 1, 0},  {-1, 1, 1}, {-1, 0, 2}, {-1, -1, 3},
      {0, -1, 4}, {1, -1, 5}, {1, 0, 6},  {1, 1, 7},
  };
  for (const Case& c : cases) {
    auto map = MakeSurface(6, 5, [&](int x, int y) { return c.a * x + c.b * y; });
    const Grid codes = Codes(*map);
    for (int r = 1; r < 4; ++r)
      for (int x = 1; x < 5; ++x) EXPECT_EQ(codes[r][x], c.code) << c.a << "x + " << c.b << "y at " << x << "," << r;
  }
}

TEST(FlowDirections, EdgesClampRowsAndWrapColumns) {
  // Rising north: the south row has only itself below it, so it is a pit.
  auto north = MakeSurface(4, 3, [](int, int y) { return float(y); });
  EXPECT_EQ(Codes(*north), (Grid{{0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9}}));

  // The east column is the lowest: the west column reaches it across the edge.
  auto wrap = MakeSurface(4, 3, [](int x, int) { return x == 3 ? 0.0f : float(10 - x); });
  const Grid codes = Codes(*wrap);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(codes[r][0], 6);
    EXPECT_EQ(codes[r][3], 9);
  }
}

TEST(FlowDirections, PitAndFlatHaveNoLowerNeighbour) {
  auto pit = MakeSurface(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0f : 10.0f; });
  EXPECT_EQ(Codes(*pit), (Grid{{1, 0, 7}, {2, 9, 6}, {3, 4, 5}}));
  auto flat = MakeSurface(5, 4, [](int, int) { return 3.0f; });
  EXPECT_EQ(Codes(*flat), Filled(5, 4, 9));
}

TEST(FlowDirections, DiagonalDropsAreScaled) {
  // The centre of a 3 x 3 patch at height 10, all else high, and two candidates.
  struct Case {
    float east, southEast;
    int code;
  };
  const Case cases[] = {
      {9.0f, 9.0f, 2},  // equal drops: the diagonal one counts 0.7071 of its size
      {9.0f, 8.0f, 1},  // 2 x 0.7071 beats 1
      {8.0f, 7.5f, 2},  // 2.5 x 0.7071 loses to 2
  };
  for (const Case& c : cases) {
    auto map = MakeSurface(3, 3, [&](int x, int y) {
      if (x == 1 && y == 1) return 10.0f;
      if (x == 2 && y == 1) return c.east;
      if (x == 2 && y == 0) return c.southEast;
      return 20.0f;
    });
    EXPECT_EQ(Codes(*map)[1][1], c.code) << c.east << " " << c.southEast;
  }
  // Equal drops in the same kind of direction keep the lower code.
  auto ridge = MakeSurface(3, 3, [](int x, int) { return x == 1 ? 5.0f : 0.0f; });
  EXPECT_EQ(Codes(*ridge)[1][1], 2);
}

TEST(FlowDirections, RefusesAGridOfAnotherSize) {
  auto map = MakeSurface(5, 4, Funnel);
  Array2D<uint8_t> small(4, 4);
  EXPECT_EQ(-2, SurfFindFlowDirections(*map, small.rows()));
  EXPECT_EQ(-2, SurfFindFlowDirections(*map, nullptr));
  Array2D<int32_t> counts(5, 3);
  EXPECT_EQ(-2, SurfFindDrainageArea(*map, counts.rows(), 100, false));
  SurfMap empty;
  EXPECT_EQ(-2, SurfFindFlowDirections(empty, small.rows()));
}

TEST(DrainageArea, FunnelCountsEveryWalkThroughEachSample) {
  auto map = MakeSurface(5, 4, Funnel);
  EXPECT_EQ(Codes(*map), (Grid{{1, 1, 0, 7, 7}, {1, 1, 0, 7, 7}, {1, 1, 0, 7, 7}, {2, 2, 9, 6, 6}}));
  struct Case {
    int maxLength;
    bool uphill;
    Grid counts;
  };
  const Case cases[] = {
      {32768, false, {{1, 1, 1, 1, 1}, {1, 2, 4, 2, 1}, {1, 2, 9, 2, 1}, {1, 3, 20, 3, 1}}},
      // The limit is 2 (width + height) = 18: no walk here is that long.
      {18, false, {{1, 1, 1, 1, 1}, {1, 2, 4, 2, 1}, {1, 2, 9, 2, 1}, {1, 3, 20, 3, 1}}},
      // Walks of at most two samples.
      {4, false, {{1, 1, 1, 1, 1}, {1, 2, 4, 2, 1}, {1, 2, 4, 2, 1}, {1, 3, 6, 3, 1}}},
      {3, false, Filled(5, 4, 1)},
      {2, false, Filled(5, 4, 0)},
      {0, true, Filled(5, 4, 0)},
      // Uphill: away from the valley floor, the pit counting only itself.
      {32768, true, {{2, 1, 3, 1, 2}, {2, 1, 2, 1, 2}, {1, 1, 1, 1, 1}, {2, 1, 1, 1, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Counts(*map, c.maxLength, c.uphill), c.counts) << c.maxLength << " " << c.uphill;
}

TEST(DrainageArea, UphillWalksStopWhereTheyLoop) {
  // A ridge of two samples draining outwards: uphill each leads to the other and back.
  auto ridge = MakeSurface(4, 1, [](int x, int) { return x == 1 || x == 2 ? 5.0f : 0.0f; });
  EXPECT_EQ(Counts(*ridge, 32768, true), (Grid{{1, 2, 2, 1}}));
  EXPECT_EQ(Counts(*ridge, 32768, false), (Grid{{2, 1, 1, 2}}));
}

TEST(DrainageArea, SamplesBelowZeroEndTheWalks) {
  auto sunk = MakeSurface(5, 4, [](int x, int y) { return Funnel(x, y) - 100.0f; });
  EXPECT_EQ(Counts(*sunk, 32768, false), Filled(5, 4, 1));
  EXPECT_EQ(Counts(*sunk, 32768, true), Filled(5, 4, 1));
  // Only the south row below 0: every walk ends on the first of its samples it enters.
  auto shore = MakeSurface(5, 4, [](int x, int y) { return y == 0 ? -1.0f : Funnel(x, y); });
  EXPECT_EQ(Counts(*shore, 32768, false), (Grid{{1, 1, 1, 1, 1}, {1, 2, 4, 2, 1}, {1, 2, 9, 2, 1}, {2, 3, 10, 3, 2}}));
}

TEST(DrainageArea, ACancelEndsTheComputationAndIsCleared) {
  auto map = MakeSurface(5, 2100, Funnel);
  {
    // A cancel standing before the start is cleared by the direction pass and does not count.
    test::QueryCancelTherm therm;
    therm.cancelled = true;
    test::ScopedTherm scope(therm);
    Array2D<uint8_t> codes(5, 2100);
    EXPECT_EQ(0, SurfFindFlowDirections(*map, codes.rows()));
  }
  // Queries: 1 the end of the direction pass, 2 to 4 before each block of 128 bands of 8 rows of
  // trees, 5 after the last block.
  for (int query : {1, 2, 3, 4, 5}) {
    test::QueryCancelTherm therm;
    therm.cancelAtQuery = query;
    test::ScopedTherm scope(therm);
    Array2D<int32_t> counts(5, 2100);
    EXPECT_EQ(-1, SurfFindDrainageArea(*map, counts.rows(), 32768, false)) << query;
    EXPECT_FALSE(therm.cancelled) << query;
  }
  test::QueryCancelTherm therm;
  test::ScopedTherm scope(therm);
  Array2D<int32_t> counts(5, 2100);
  EXPECT_EQ(0, SurfFindDrainageArea(*map, counts.rows(), 32768, false));
  EXPECT_EQ(therm.queries, 5);
}

TEST(DrainageArea, SameCountsAtAnyThreadCount) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  // Rough noise over a tilt, partly below 0, so walks are long, short, cross rows and loop uphill.
  auto map = MakeSurface(197, 261, [&](int x, int y) { return 0.3f * y + 0.1f * x - 5.0f + 4.0f * next(); });
  const int threads = omp_get_max_threads();
  Grid serial[3], parallel[3];
  omp_set_num_threads(1);
  serial[0] = Codes(*map);
  serial[1] = Counts(*map, 32768, false);
  serial[2] = Counts(*map, 32768, true);
  omp_set_num_threads(8);
  parallel[0] = Codes(*map);
  parallel[1] = Counts(*map, 32768, false);
  parallel[2] = Counts(*map, 32768, true);
  omp_set_num_threads(threads);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(serial[i], parallel[i]) << i;
}

TEST(DrainageDisplayPathLimit, SquareOfTheLargerSideAtLeast32768) {
  EXPECT_EQ(DrainageDisplayPathLimit(100, 100), 32768);
  EXPECT_EQ(DrainageDisplayPathLimit(300, 200), 90000);
  EXPECT_EQ(DrainageDisplayPathLimit(200, 300), 90000);
  EXPECT_EQ(DrainageDisplayPathLimit(46340, 1), 46340 * 46340);
  // Beyond 46340 the square no longer fits an int: held at the largest one.
  EXPECT_EQ(DrainageDisplayPathLimit(46341, 1), INT_MAX);
  EXPECT_EQ(DrainageDisplayPathLimit(149999, 149999), INT_MAX);
}

}  // namespace
