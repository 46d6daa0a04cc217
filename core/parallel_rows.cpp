#include "core/parallel_rows.h"

#include <omp.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace core {

namespace {

// Below this many samples a thread costs more to wake than it saves.
constexpr int64_t kSamplesPerThread = 16384;

// The worker index of this thread: 0 for a thread that starts a loop, k for the pool's thread k.
thread_local int tWorker = 0;
// Set while this thread runs a share of a loop: a loop it starts then stays on it.
thread_local bool tInLoop = false;

// What a loop's workers share besides the rows: the stop flag and the first exception a body
// let out, which the calling thread throws again once the team has finished.
struct Failure {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::exception_ptr first;
};

struct Job {
  int y0 = 0, y1 = 0, threads = 0;
  detail::ShareFn run = nullptr;
  void* context = nullptr;
  Failure* failure = nullptr;
};

// The rows of worker k of a team: contiguous shares in worker order, the first (rows % threads)
// shares one row longer.
void ShareOf(const Job& job, int k, int& first, int& end) {
  const int rows = job.y1 - job.y0, base = rows / job.threads, extra = rows % job.threads;
  first = job.y0 + k * base + std::min(k, extra);
  end = first + base + (k < extra ? 1 : 0);
}

// An exception leaving a body is kept for the calling thread and stops the other shares at
// their next row; the team still finishes as a whole, so no worker is left behind mid-loop.
void RunShare(const Job& job, int k) noexcept {
  int first, end;
  ShareOf(job, k, first, end);
  tInLoop = true;
  try {
    job.run(job.context, first, end, job.failure->stop);
  } catch (...) {
    std::lock_guard<std::mutex> lock(job.failure->mutex);
    if (!job.failure->first) job.failure->first = std::current_exception();
    job.failure->stop.store(true, std::memory_order_relaxed);
  }
  tInLoop = false;
}

// Threads 1 .. n-1 of the pool; each sleeps on its own condition until it is handed a job.
class RowPool {
 public:
  static RowPool& Instance() {
    // Never destroyed: workers may still sleep when the program exits.
    static RowPool* pool = new RowPool;
    return *pool;
  }

  void Run(const Job& job) {
    std::lock_guard<std::mutex> turn(turn_);
    Grow(job.threads);
    {
      std::lock_guard<std::mutex> lock(doneMutex_);
      pending_ = job.threads - 1;
    }
    for (int k = 1; k < job.threads; ++k) workers_[size_t(k)]->Hand(job);
    RunShare(job, 0);
    std::unique_lock<std::mutex> lock(doneMutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    bool hasJob = false;
    Job job;
    void Hand(const Job& j) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        job = j;
        hasJob = true;
      }
      wake.notify_one();
    }
  };

  void Grow(int threads) {
    while (int(workers_.size()) < threads) {
      const int k = int(workers_.size());
      workers_.push_back(std::make_unique<Worker>());
      if (k == 0) continue;  // the calling thread is worker 0
      Worker* w = workers_.back().get();
      std::thread([this, k, w] { Serve(k, *w); }).detach();
    }
  }

  void Serve(int k, Worker& w) {
    tWorker = k;
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.wake.wait(lock, [&w] { return w.hasJob; });
        job = w.job;
        w.hasJob = false;
      }
      RunShare(job, k);
      bool last;
      {
        std::lock_guard<std::mutex> lock(doneMutex_);
        last = --pending_ == 0;
      }
      if (last) done_.notify_one();
    }
  }

  std::mutex turn_;  // one loop at a time
  // Read and grown only under turn_; each thread is handed its own entry.
  std::vector<std::unique_ptr<Worker>> workers_;
  std::mutex doneMutex_;
  std::condition_variable done_;
  int pending_ = 0;
};

}  // namespace

int RowTeamSize(int64_t rows, int64_t samplesPerRow) {
  if (rows <= 1 || tInLoop) return 1;
  const int64_t samples = rows * std::max<int64_t>(samplesPerRow, 1);
  const int64_t wanted = std::min(samples / kSamplesPerThread, rows);
  return int(std::clamp<int64_t>(wanted, 1, RowWorkers()));
}

int RowWorkers() { return std::max(omp_get_max_threads(), 1); }

int RowWorker() { return tWorker; }

namespace detail {

void RunRowTeam(int y0, int y1, int threads, ShareFn run, void* context) {
  Failure failure;
  RowPool::Instance().Run(Job{y0, y1, threads, run, context, &failure});
  if (failure.first) std::rethrow_exception(failure.first);
}

}  // namespace detail

}  // namespace core
