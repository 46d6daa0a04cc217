#include "core/parallel_rows.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/surface_test_doubles.h"

namespace {

class ThreadCount {
 public:
  explicit ThreadCount(int n) : saved_(omp_get_max_threads()) { omp_set_num_threads(n); }
  ~ThreadCount() { omp_set_num_threads(saved_); }

 private:
  int saved_;
};

TEST(ParallelRows, EveryRowOnceAtAnyThreadCountAndTeamSize) {
  struct Case {
    int y0, y1;
    int64_t samplesPerRow;
  };
  // Empty and reversed ranges, a single row, fewer rows than threads, small and large rows.
  const Case cases[] = {{0, 0, 100}, {5, 3, 100}, {7, 8, 1000000}, {-3, 4, 1000000},
                        {0, 300, 1},  {0, 300, 100000}, {10, 1000, 4096}};
  for (int threads : {1, 2, 4, 15}) {
    ThreadCount scope(threads);
    for (const Case& c : cases) {
      const int n = std::max(c.y1 - c.y0, 0);
      std::vector<std::atomic<int>> visits(size_t(n) + 2);
      std::vector<int> worker(size_t(n) + 2, -1);
      core::ParallelRows(c.y0, c.y1, c.samplesPerRow, [&](int row) {
        ASSERT_GE(row, c.y0);
        ASSERT_LT(row, c.y1);
        visits[size_t(row - c.y0)]++;
        worker[size_t(row - c.y0)] = core::RowWorker();
      });
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(visits[size_t(i)], 1) << threads << " threads, row " << c.y0 + i;
        EXPECT_GE(worker[size_t(i)], 0);
        EXPECT_LT(worker[size_t(i)], core::RowWorkers());
      }
      const int team = core::RowTeamSize(n, c.samplesPerRow);
      EXPECT_GE(team, 1);
      EXPECT_LE(team, std::max(n, 1));
      EXPECT_LE(team, threads);
    }
    // A few rows of a few samples are not worth a second thread.
    EXPECT_EQ(core::RowTeamSize(4, 64), 1);
  }
}

TEST(ParallelRows, InsideAParallelLoopTheRowsStayOnTheCallingWorker) {
  ThreadCount scope(4);
  std::vector<int> outer(8, -1), inner(8 * 64, -1);
  core::ParallelRows(0, 8, 1000000, [&](int y) {
    outer[size_t(y)] = core::RowWorker();
    core::ParallelRows(0, 64, 1000000, [&](int x) { inner[size_t(y) * 64 + size_t(x)] = core::RowWorker(); });
  });
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_EQ(inner[size_t(y) * 64 + size_t(x)], outer[size_t(y)]);
}

// A cancel noticed between blocks stops the rows at a block boundary: the rows before it are done,
// none after it is touched, and the cancel stays set for the caller.
TEST(ParallelRowBlocks, ACancelStopsAtABlockBoundary) {
  const int rows = 3 * core::kRowBlock + 5;
  for (int query : {1, 2, 3, 4, 5}) {
    test::QueryCancelTherm therm;
    therm.cancelAtQuery = query;
    std::vector<int> done(size_t(rows), 0);
    const bool completed =
        core::ParallelRowBlocks(0, rows, 1000, {&therm, true, true}, [&](int y) { done[size_t(y)] = 1; });
    EXPECT_FALSE(completed) << query;
    EXPECT_TRUE(therm.cancelled);
    const int expectDone = std::min((query - 1) * core::kRowBlock, rows);
    for (int y = 0; y < rows; ++y) EXPECT_EQ(done[size_t(y)], y < expectDone ? 1 : 0) << query << " row " << y;
  }
  test::QueryCancelTherm therm;
  std::vector<int> done(size_t(rows), 0);
  EXPECT_TRUE(core::ParallelRowBlocks(0, rows, 1000, {&therm, true, true}, [&](int y) { done[size_t(y)] = 1; }));
  for (int y = 0; y < rows; ++y) EXPECT_EQ(done[size_t(y)], 1);
  // Blocks of at least 200000 samples of 1000 are two blocks of rows: the cancel stops at 256.
  EXPECT_EQ(core::RowsPerBlock(1000, 200000), 2 * core::kRowBlock);
  EXPECT_EQ(core::RowsPerBlock(1000, 0), core::kRowBlock);
  test::QueryCancelTherm coarse;
  coarse.cancelAtQuery = 2;
  std::vector<int> coarseDone(size_t(rows), 0);
  EXPECT_FALSE(core::ParallelRowBlocks(0, rows, 1000, {&coarse, true, true, 200000},
                                       [&](int y) { coarseDone[size_t(y)] = 1; }));
  for (int y = 0; y < rows; ++y) EXPECT_EQ(coarseDone[size_t(y)], y < 2 * core::kRowBlock ? 1 : 0) << "row " << y;
}

// An exception from a body leaves the loop on the calling thread, whichever worker threw it; the
// other workers start no further row, and the next loop runs whole. Row 0 throws (the first row
// of the calling thread's share); every other row waits until it has, so each other worker
// finishes at most the row it is in.
TEST(ParallelRows, AnExceptionFromAWorkerStopsTheLoopAndIsThrownOnTheCallingThread) {
  const int rows = 64;
  for (int threads : {1, 4, 15}) {
    ThreadCount scope(threads);
    const int team = core::RowTeamSize(rows, int64_t(1) << 20);
    for (bool outOfMemory : {false, true}) {
      std::atomic<bool> thrown{false};
      std::atomic<int> finished{0};
      bool caught = false;
      try {
        core::ParallelRows(0, rows, int64_t(1) << 20, [&](int y) {
          if (y == 0) {
            thrown = true;
            if (outOfMemory) throw std::bad_alloc();
            throw std::runtime_error("row 0");
          }
          while (!thrown) std::this_thread::yield();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          ++finished;
        });
      } catch (const std::bad_alloc&) {
        caught = outOfMemory;
      } catch (const std::runtime_error& e) {
        caught = !outOfMemory && std::string(e.what()) == "row 0";
      }
      EXPECT_TRUE(caught) << threads << " threads";
      EXPECT_LE(finished.load(), team - 1) << threads << " threads";
      std::vector<std::atomic<int>> visits(static_cast<size_t>(rows));
      core::ParallelRows(0, rows, int64_t(1) << 20, [&](int y) { visits[size_t(y)]++; });
      for (int y = 0; y < rows; ++y) EXPECT_EQ(visits[size_t(y)], 1) << threads << " threads, row " << y;
    }
  }
}

// Thrown from a nested loop or from a block loop with progress, it comes out the same way.
TEST(ParallelRowBlocks, AnExceptionFromARowLeavesTheBlockLoop) {
  ThreadCount scope(4);
  test::RecordingTherm therm;
  const int rows = 3 * core::kRowBlock;
  std::atomic<int> done{0};
  EXPECT_THROW(core::ParallelRowBlocks(0, rows, 100000, {&therm, true, true},
                                       [&](int y) {
                                         core::ParallelRows(0, 8, 100000, [&](int x) {
                                           if (y == core::kRowBlock + 7 && x == 3) throw std::runtime_error("halfway");
                                         });
                                         ++done;
                                       }),
               std::runtime_error);
  // The first block was done and reported; the third never started.
  EXPECT_GE(done.load(), core::kRowBlock);
  EXPECT_LT(done.load(), 2 * core::kRowBlock);
  EXPECT_EQ(therm.updates.size(), 1u);
}

}  // namespace
