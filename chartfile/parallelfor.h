#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace chartfile {

// Runs work(0) ... work(count - 1) on up to `threads` threads, the calling one included (0: one
// per core), and returns when all are done. Where some throw, the error of the lowest index is
// rethrown.
void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// Threads kept for many parallelFor calls in a row (a Load's windows), so that each call wakes
// them instead of starting new ones.
class WorkerPool {
  public:
    // `threads` the calling one included (0: one per core); fewer where the system gives no more.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

  private:
    struct Job;
    friend void parallelFor(std::size_t count, WorkerPool& pool,
                            const std::function<void(std::size_t)>& work);
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::shared_ptr<Job> job_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    // One call at a time: the calls of one pool may come from more than one thread.
    std::mutex calling_;
    std::vector<std::thread> helpers_;
};

// parallelFor on the pool's threads and the calling one, with the same results.
void parallelFor(std::size_t count, WorkerPool& pool, const std::function<void(std::size_t)>& work);

}  // namespace chartfile
