#include "core/ordered_work.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "core/parallel_rows.h"

namespace {

class OrderedRun {
 public:
  OrderedRun(int count, int window, const std::function<bool(int, int)>& produce,
             const std::function<bool(int)>& consume)
      : count_(count), window_(window), produce_(produce), consume_(consume), done_(size_t(window), -1) {}

  // The calling thread consumes (and produces when it must); the others produce. A team smaller
  // than asked for runs the shares one after another, which still completes: the consumer
  // produces every item nobody has taken.
  bool Run(int threads) {
    core::ParallelRows(0, threads, kManySamples, [this](int worker) {
      if (worker == 0) ConsumeAll();
      else Work(worker);
    });
    return !failed_;
  }

 private:
  // The next item when it may be produced (within the window of the next to consume); -1 when
  // none is left, the run stops or (without waiting) the window is full.
  int Take(std::unique_lock<std::mutex>& lock, bool wait) {
    for (;;) {
      if (stop_ || next_ >= count_) return -1;
      if (next_ < consumed_ + window_) return next_++;
      if (!wait) return -1;
      space_.wait(lock);
    }
  }

  void Produce(int item, int worker) {
    bool ok = false;
    try {
      ok = produce_(item, worker);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
      done_[size_t(item % window_)] = item;
      // Only the consumer waits for an item, and only for the next one.
      if (item == consumed_) ready_.notify_one();
    } else {
      failed_ = true;
      Stop();
    }
  }

  // Under the lock: nothing more is taken or consumed; every waiting thread sees it.
  void Stop() {
    stop_ = true;
    space_.notify_all();
    ready_.notify_all();
  }

  void Work(int worker) {
    for (;;) {
      int item;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        item = Take(lock, true);
      }
      if (item < 0) return;
      Produce(item, worker);
    }
  }

  void ConsumeAll() {
    ConsumeItems();
    // Done or stopped: wake every producer so it sees there is nothing left.
    std::lock_guard<std::mutex> lock(mutex_);
    Stop();
  }

  void ConsumeItems() {
    for (int item = 0; item < count_; ++item) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_ && done_[size_t(item % window_)] != item) {
          const int mine = Take(lock, false);
          if (mine < 0) {
            ready_.wait(lock);
            continue;
          }
          lock.unlock();
          Produce(mine, 0);
          lock.lock();
        }
        if (stop_) return;
      }
      const bool ok = consume_(item);
      std::lock_guard<std::mutex> lock(mutex_);
      ++consumed_;
      if (!ok) {
        failed_ = true;
        Stop();
        return;
      }
      // One slot is free: one more item may be taken.
      space_.notify_one();
      if (stop_) return;
    }
  }

  // Enough samples per share that the row helper gives every share a thread of its own.
  static constexpr int64_t kManySamples = int64_t(1) << 30;

  const int count_, window_;
  const std::function<bool(int, int)>& produce_;
  const std::function<bool(int)>& consume_;
  std::vector<int> done_;  // the item each slot holds, produced
  std::mutex mutex_;
  std::condition_variable space_;  // producers wait for room in the window
  std::condition_variable ready_;  // the consumer waits for its next item
  int next_ = 0;      // the next item to take
  int consumed_ = 0;  // items consumed
  bool stop_ = false, failed_ = false;
};

}  // namespace

namespace core {

bool RunInOrder(int count, int threads, int window, const std::function<bool(int, int)>& produce,
                const std::function<bool(int)>& consume) {
  if (count <= 0) return true;
  window = std::max(1, window);
  threads = std::clamp(threads, 1, std::min(count, window));
  OrderedRun run(count, window, produce, consume);
  return run.Run(threads);
}

}  // namespace core
