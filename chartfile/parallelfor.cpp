#include "chartfile/parallelfor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace chartfile {

namespace {

unsigned threadsFor(unsigned threads) {
    return threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : threads;
}

// Takes indices until none are left, keeping each one's error.
void runIndices(std::atomic<std::size_t>& next, std::size_t count,
                const std::function<void(std::size_t)>& work,
                std::vector<std::exception_ptr>& errors) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
}

void rethrowFirst(const std::vector<std::exception_ptr>& errors) {
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

}  // namespace

void parallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t)>& work) {
    const std::size_t helpers = std::min<std::size_t>(threadsFor(threads), count) - (count > 0);

    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    const auto run = [&] { runIndices(next, count, work, errors); };
    {
        std::vector<std::jthread> pool;
        pool.reserve(helpers);
        // Fewer threads where the system gives no more: the work gets done all the same.
        try {
            for (std::size_t t = 0; t < helpers; ++t)
                pool.emplace_back(run);
        } catch (const std::system_error&) {
        }
        run();
    }
    rethrowFirst(errors);
}

// One call's work. Every helper takes part in every job, so that the job, which lives on the
// caller's stack, is known to be left by all of them once `left` reaches their number.
struct WorkerPool::Job {
    const std::function<void(std::size_t)>* work;
    std::size_t count;
    std::vector<std::exception_ptr> errors;
    // Apart from the fields the helpers only read, as every helper takes indices from it.
    alignas(128) std::atomic<std::size_t> next{0};
    alignas(128) std::size_t left = 0;
};

WorkerPool::WorkerPool(unsigned threads) {
    const unsigned helpers = threadsFor(threads) - 1;
    helpers_.reserve(helpers);
    try {
        for (unsigned t = 0; t < helpers; ++t)
            helpers_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void WorkerPool::serve() {
    for (std::uint64_t seen = 0;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            job = job_;
        }
        runIndices(job->next, job->count, *job->work, job->errors);
        bool last = false;
        {
            const std::lock_guard lock(mutex_);
            last = ++job->left == helpers_.size();
        }
        if (last)
            finished_.notify_all();
    }
}

void parallelFor(std::size_t count, WorkerPool& pool,
                 const std::function<void(std::size_t)>& work) {
    if (count == 0)
        return;
    const std::lock_guard calling(pool.calling_);
    WorkerPool::Job job{&work, count, std::vector<std::exception_ptr>(count)};
    // Work for one thread alone wakes nobody.
    if (count > 1 && !pool.helpers_.empty()) {
        {
            const std::lock_guard lock(pool.mutex_);
            pool.job_ = &job;
            ++pool.generation_;
        }
        pool.wake_.notify_all();
        runIndices(job.next, count, work, job.errors);
        std::unique_lock lock(pool.mutex_);
        pool.finished_.wait(lock, [&] { return job.left == pool.helpers_.size(); });
        pool.job_ = nullptr;
    } else {
        runIndices(job.next, count, work, job.errors);
    }
    rethrowFirst(job.errors);
}

}  // namespace chartfile
