/*
 * Drives ThermDefault through a scripted host, so progress windows, bar positions and input events
 * can be checked without a real user. Begin opens the window and fixes the step, Update turns
 * done/total into a percent and moves the bar at multiples of that step, and End closes the
 * window. Input reaches the operation only when Update or Pump drains the host's queue, so tests
 * queue events first. The cancel state outlives End and is dropped by ClearCancel or by the next
 * Begin that opens a window.
 */
#include "core/therm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/scripted_fixture.h"

using platform::PumpResult;

using ThermTest = ScriptedHostTest;

TEST_F(ThermTest, StepRules) {
  struct Case {
    int given;
    // Steps from 1 to 99 are kept; anything outside, such as 0, -3 or 100, falls back to 10.
    int used;
  } cases[] = {{0, 10}, {-3, 10}, {100, 10}, {250, 10}, {1, 1}, {99, 99}, {9, 9}};
  for (const auto& c : cases) {
    ThermDefault t;
    t.Begin("Step", c.given);
    EXPECT_EQ(t.StepPercent(), c.used) << c.given;
    t.End();
  }
}

TEST_F(ThermTest, StepNineMovesTheBarToMultiplesOfNine) {
  ThermDefault& t = therm();
  t.Begin("Working", 9);
  for (int row = 0; row < 1000; ++row) t.Update(row, 1000);
  // Zero is expected twice: once from Begin, and once from row 0, whose 0 percent is a multiple of
  // 9. The last move comes at row 990, which is 99 percent.
  std::vector<int> expected{0};  // the bar starts at 0
  for (int p = 0; p <= 99; p += 9) expected.push_back(p);
  EXPECT_EQ(host().Progress().positions, expected);
  t.Update(1000, 1000);
  EXPECT_EQ(host().Progress().positions.back(), 99) << "100 is no multiple of 9";
  t.End();
}

TEST_F(ThermTest, RepeatedPercentMovesOnceAndZeroTotalIsIgnored) {
  ThermDefault& t = therm();
  t.Begin("Working", 1);
  t.Update(50, 100);
  t.Update(50.4, 100);
  // The percent is cut, not rounded: 50.9 still counts as 50, so the bar gets no second move.
  t.Update(50.9, 100);
  t.Update(3, 0);
  t.Update(3, 1e-21);
  EXPECT_EQ(host().Progress().positions, (std::vector<int>{0, 50}));
  t.End();
}

TEST_F(ThermTest, PercentTextShowsHundredAndWraps) {
  ThermDefault& t = therm();
  t.Begin("Working", 1);
  // One format from the first text to the last.
  EXPECT_EQ(host().ProgressPercentText(), "0 %");
  t.Update(45, 100);
  EXPECT_EQ(host().ProgressPercentText(), "45 %");
  t.Update(100, 100);
  EXPECT_EQ(host().ProgressPercentText(), "100 %");
  // Only the text wraps, and only above 100: 150 reads "50 %" while the bar position stays 150.
  t.Update(150, 100);
  EXPECT_EQ(host().ProgressPercentText(), "50 %");
  EXPECT_EQ(host().ProgressPos(), 150);
  t.End();
}

TEST_F(ThermTest, SecondBeginChangesOnlyTheText) {
  ThermDefault& t = therm();
  t.Begin("First", 5);
  t.Begin("Second", 20);
  EXPECT_EQ(host().Progress().created, 1);
  EXPECT_EQ(host().ProgressText(), "Second");
  EXPECT_EQ(t.StepPercent(), 5);
  // Begins don't nest: one End closes the window despite two Begins. The later Update and End then
  // find no window and change nothing, so only the starting position 0 is recorded.
  t.End();
  EXPECT_FALSE(host().HasProgressWindow());
  t.Update(50, 100);
  EXPECT_EQ(host().Progress().positions.size(), 1u);
  t.End();
  EXPECT_EQ(host().Progress().destroyed, 1);
}

TEST_F(ThermTest, LaterWindowsOpenWhereTheLastOneClosed) {
  ThermDefault& t = therm();
  t.Begin("One", 10);
  EXPECT_TRUE(host().Progress().placementsSet.empty()) << "the first window opens at its own place";
  platform::WindowPlacement moved{400, 300, 375, 128, true};
  host().MoveProgressWindow(moved);
  // The place is taken over when the window closes, so the move must come before End.
  t.End();
  t.Begin("Two", 10);
  ASSERT_EQ(host().Progress().placementsSet.size(), 1u);
  EXPECT_EQ(host().Progress().placementsSet[0].x, 400);
  EXPECT_EQ(host().Progress().placementsSet[0].y, 300);
  t.End();
}

TEST_F(ThermTest, CancelButtonKeepsTheWindowUntilCleared) {
  ThermDefault& t = therm();
  t.Begin("Working", 10);
  ASSERT_TRUE(host().PressProgressCancel());
  EXPECT_TRUE(t.IsCancelled());
  EXPECT_TRUE(host().HasProgressWindow());
  t.End();
  EXPECT_TRUE(t.IsCancelled()) << "End leaves the cancel state alone";
  t.ClearCancel();
  EXPECT_FALSE(t.IsCancelled());
  t.Cancel();
  t.Begin("Next", 10);
  EXPECT_FALSE(t.IsCancelled()) << "a new window clears the cancel";
  t.End();
}

TEST_F(ThermTest, EscapeInThePumpCancelsAndIsConsumed) {
  ThermDefault& t = therm();
  t.Begin("Working", 10);
  int dispatched = 0;
  host().QueueEvent(PumpResult::Dispatched, [&] { ++dispatched; });
  host().QueueEscape();
  host().QueueEvent(PumpResult::Dispatched, [&] { ++dispatched; });
  // Events run in queue order up to the Escape: the first handler runs, Pump returns -1, and the
  // second waits for the next Pump.
  EXPECT_EQ(t.Pump(), -1);
  EXPECT_TRUE(t.IsCancelled());
  EXPECT_EQ(dispatched, 1);
  EXPECT_EQ(host().PendingEvents(), 1u) << "the Escape is gone, later events wait";
  t.ClearCancel();
  EXPECT_EQ(t.Pump(), 0);
  EXPECT_EQ(dispatched, 2);
  t.End();
}

TEST_F(ThermTest, QuitCancelsAndStaysRequested) {
  ThermDefault& t = therm();
  t.Begin("Working", 10);
  host().QueueQuit();
  EXPECT_EQ(t.Pump(), -1);
  EXPECT_TRUE(t.IsCancelled());
  EXPECT_TRUE(host().QuitRequested());
  t.End();
}

TEST_F(ThermTest, PumpWithoutWindowBlocksInput) {
  ThermDefault& t = therm();
  host().SetProgressCreationFails(true);
  t.Begin("Working", 10);
  EXPECT_FALSE(t.HasWindow());
  t.Update(50, 100);  // nothing to show
  host().QueueEvent(PumpResult::Dispatched);
  EXPECT_EQ(t.Pump(), 0);
  // With no window to block input, Pump must mark the host busy itself while it handles events.
  EXPECT_EQ(host().PumpsWhileNotBusy(), 0);
  EXPECT_FALSE(host().Busy()) << "the block ends with the pump";
  host().QueueEscape();
  EXPECT_EQ(t.Pump(), -1) << "cancel still works without a window";
  t.End();
}

TEST_F(ThermTest, WindowBlocksInputWhileShown) {
  ThermDefault& t = therm();
  t.Begin("Working", 10);
  EXPECT_TRUE(host().Busy());
  t.End();
  EXPECT_FALSE(host().Busy());
}

TEST_F(ThermTest, UpdatePumpsWaitingEventsBeforeMovingTheBar) {
  ThermDefault& t = therm();
  t.Begin("Working", 10);
  int paints = 0;
  host().QueueEvent(PumpResult::Dispatched, [&] { ++paints; });
  host().QueueEvent(PumpResult::Dispatched, [&] { ++paints; });
  t.Update(5, 100);  // not a multiple of the step: no pump
  EXPECT_EQ(paints, 0);
  t.Update(10, 100);
  EXPECT_EQ(paints, 2);
  host().QueueEscape();
  t.Update(20, 100);
  EXPECT_TRUE(t.IsCancelled()) << "Escape while the bar moves is the window's Cancel";
  t.End();
}

TEST_F(ThermTest, AbsurdRatiosAreIgnored) {
  ThermDefault& t = therm();
  t.Begin("Working", 1);
  // The quotient overflows to infinity, and the next call gives NaN; neither can become an int
  // percent, so the bar stays at 0.
  t.Update(1e300, 1e-10);
  t.Update(std::nan(""), 100);
  EXPECT_EQ(host().Progress().positions, (std::vector<int>{0}));
  t.End();
}

TEST_F(ThermTest, CancelledLoopFollowsTheCallingPattern) {
  ThermDefault& t = therm();
  // The operation's loop: every 128 rows update, pump, and check.
  host().QueueEvent(PumpResult::Dispatched, [&] { host().PressProgressCancel(); });
  t.Begin("Blur", 10);
  int rows = 0;
  int result = 0;
  for (int row = 0; row < 4096; ++row) {
    if (row % 128 == 0) {
      t.Update(row, 4096);
      t.Pump();
      if (t.IsCancelled()) {
        result = -1;
        break;
      }
    }
    // The cancel is seen at row 0, before this line is reached, so no row counts as done.
    ++rows;
  }
  t.End();
  // Comes after the loop has read the cancel, since End alone would leave it set.
  t.ClearCancel();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(rows, 0);
}
