#include "core/ordered_work.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class OrderedRun {
 public:
  OrderedRun(int count, int window, const std::function<bool(int, int)>& produce,
             const std::function<bool(int)>& consume)
      : count_(count), window_(window), produce_(produce), consume_(consume), done_(size_t(window), -1) {}

  bool Run(int threads) {
    std::vector<std::thread> workers;
    // A thread that cannot be started leaves its share to the others.
    for (int w = 1; w < threads; ++w) {
      try {
        workers.emplace_back([this, w] { Work(w); });
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    ConsumeAll();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    for (std::thread& t : workers) t.join();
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
      changed_.wait(lock);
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
    if (ok) done_[size_t(item % window_)] = item;
    else failed_ = stop_ = true;
    changed_.notify_all();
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
    for (int item = 0; item < count_; ++item) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_ && done_[size_t(item % window_)] != item) {
          const int mine = Take(lock, false);
          if (mine < 0) {
            changed_.wait(lock);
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
      if (!ok) failed_ = stop_ = true;
      changed_.notify_all();
      if (stop_) return;
    }
  }

  const int count_, window_;
  const std::function<bool(int, int)>& produce_;
  const std::function<bool(int)>& consume_;
  std::vector<int> done_;  // the item each slot holds, produced
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 0;      // the next item to take
  int consumed_ = 0;  // items consumed
  bool stop_ = false, failed_ = false;
};

}  // namespace

bool RunInOrder(int count, int threads, int window, const std::function<bool(int, int)>& produce,
                const std::function<bool(int)>& consume) {
  if (count <= 0) return true;
  window = std::max(1, window);
  threads = std::clamp(threads, 1, std::min(count, window));
  OrderedRun run(count, window, produce, consume);
  return run.Run(threads);
}
