#include "core/row_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/surface_test_doubles.h"

namespace {

// The serial loop: rows in order, a cancel noticed before a row, the progress after every
// `every`-th row, a body that answers false stopping it, and the finish step.
TEST(RowLoop, SerialRowsReportCancelAndStopAsTheyShould) {
  struct Case {
    const char* name;
    int every;
    int cancelAtPump;  // 0 never
    int failAtRow;     // -1 never
    std::vector<int> rows;
    std::vector<double> updates;
    bool completed;
  };
  const Case cases[] = {
      {"every row", 1, 0, -1, {3, 4, 5, 6, 7}, {0, 1, 2, 3, 4}, true},
      {"every second row", 2, 0, -1, {3, 4, 5, 6, 7}, {0, 2, 4}, true},
      {"cancelled at the second report", 2, 2, -1, {3, 4, 5}, {0, 2}, false},
      {"a row fails", 1, 0, 5, {3, 4, 5}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    test::RecordingTherm therm;
    therm.cancelAtPump = c.cancelAtPump;
    test::ScopedTherm installed(therm);
    std::vector<int> rows;
    int result;
    {
      core::RowLoop loop("Rows", 10);
      const bool completed = loop.Serial(3, 8, c.every, [&](int y) {
        rows.push_back(y);
        return y != c.failAtRow;
      });
      EXPECT_EQ(completed, c.completed) << c.name;
      result = loop.Finish(completed);
      EXPECT_EQ(therm.ends, 1) << c.name;
    }
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(therm.updates, c.updates) << c.name;
    EXPECT_EQ(therm.begins, std::vector<std::string>{"Rows"}) << c.name;
    EXPECT_EQ(therm.ends, 1) << c.name;
    EXPECT_EQ(result, c.completed ? 0 : -1) << c.name;
    EXPECT_FALSE(therm.cancelled) << c.name;
  }
}

// A loop left by an exception ends its progress; one that shows nothing begins and ends nothing
// and pumps only when asked to.
TEST(RowLoop, TheProgressEndsHoweverTheLoopIsLeft) {
  test::RecordingTherm therm;
  test::ScopedTherm installed(therm);
  EXPECT_THROW(
      {
        core::RowLoop loop("Throws", 10);
        loop.Parallel(0, 300, 100000, [](int y) {
          if (y == 200) throw std::runtime_error("halfway");
        });
      },
      std::runtime_error);
  EXPECT_EQ(therm.begins.size(), 1u);
  EXPECT_EQ(therm.ends, 1);
  for (bool pumpHidden : {false, true}) {
    test::RecordingTherm quiet;
    test::ScopedTherm scoped(quiet);
    {
      core::RowLoop loop("Hidden", 10, false, pumpHidden);
      EXPECT_TRUE(loop.Serial(0, 4, 1, [](int) {}));
      EXPECT_TRUE(loop.Step(1, 4));
    }
    EXPECT_TRUE(quiet.begins.empty());
    EXPECT_EQ(quiet.ends, 0);
    EXPECT_TRUE(quiet.updates.empty());
    EXPECT_EQ(quiet.pumps, pumpHidden ? 5 : 0);
  }
}

}  // namespace
