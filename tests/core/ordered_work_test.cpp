#include "core/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Every item is consumed once, in order, after its produce and never more than `window` items
// ahead of the next to consume (else a slot would be overwritten before it was used); a failing
// produce or consume stops the run there.
TEST(RunInOrder, ConsumesInOrderWithinTheWindowAndStopsAtAFailure) {
  struct Case {
    int count, threads, window;
    int failProduceAt, failConsumeAt;  // -1: never
  };
  const Case cases[] = {{200, 1, 3, -1, -1}, {200, 4, 3, -1, -1}, {500, 15, 8, -1, -1},
                        {1, 15, 60, -1, -1}, {200, 6, 12, 77, -1}, {200, 6, 12, -1, 50}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.count) + " items, " + std::to_string(c.threads) + " threads";
    std::vector<std::atomic<int>> produced(size_t(c.count));
    std::atomic<int> consumedCount{0};
    std::atomic<bool> outsideWindow{false};
    std::vector<int> consumed;
    const bool ok = core::RunInOrder(
        c.count, c.threads, c.window,
        [&](int item, int worker) {
          if (worker < 0 || worker >= c.threads) return false;
          if (item - consumedCount.load() >= c.window) outsideWindow = true;
          produced[size_t(item)]++;
          return item != c.failProduceAt;
        },
        [&](int item) {
          EXPECT_EQ(produced[size_t(item)].load(), 1) << what << ", item " << item;
          consumed.push_back(item);
          ++consumedCount;
          return item != c.failConsumeAt;
        });
    EXPECT_EQ(ok, c.failProduceAt < 0 && c.failConsumeAt < 0) << what;
    EXPECT_FALSE(outsideWindow) << what;
    // A failed produce stops the run before its item (others may still have been waiting).
    if (c.failProduceAt >= 0) EXPECT_LE(int(consumed.size()), c.failProduceAt) << what;
    else EXPECT_EQ(int(consumed.size()), c.failConsumeAt >= 0 ? c.failConsumeAt + 1 : c.count) << what;
    for (size_t i = 0; i < consumed.size(); ++i) EXPECT_EQ(consumed[i], int(i)) << what;
  }
}

}  // namespace
