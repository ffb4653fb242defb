#include "chartfile/parallelfor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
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

// One call's work, shared by the caller and the helpers that take part: a helper that wakes only
// once the work is done finds no index left, and the job stays until it lets go of it.
struct WorkerPool::Job {
    Job(const std::function<void(std::size_t)>* work, std::size_t count)
        : work(work), count(count), errors(count) {}

    const std::function<void(std::size_t)>* work;
    std::size_t count;
    std::vector<std::exception_ptr> errors;
    // Apart from the fields the helpers only read, as every helper takes indices from it.
    alignas(128) std::atomic<std::size_t> next{0};
    // Indices done, counted under the pool's mutex by each thread once it finds none left.
    alignas(128) std::size_t done = 0;
};

namespace {

// runIndices, returning how many it ran.
std::size_t runCounted(std::atomic<std::size_t>& next, std::size_t count,
                       const std::function<void(std::size_t)>& work,
                       std::vector<std::exception_ptr>& errors) {
    std::size_t ran = 0;
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count; ++ran) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
    return ran;
}

}  // namespace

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
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            job = job_;
        }
        // Done before this helper woke.
        if (!job)
            continue;
        const std::size_t ran = runCounted(job->next, job->count, *job->work, job->errors);
        if (ran == 0)
            continue;
        bool last = false;
        {
            const std::lock_guard lock(mutex_);
            job->done += ran;
            last = job->done == job->count;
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
    // Work for one thread alone wakes nobody.
    if (count == 1 || pool.helpers_.empty()) {
        std::vector<std::exception_ptr> errors(count);
        std::atomic<std::size_t> next{0};
        runIndices(next, count, work, errors);
        rethrowFirst(errors);
        return;
    }
    const auto job = std::make_shared<WorkerPool::Job>(&work, count);
    {
        const std::lock_guard lock(pool.mutex_);
        pool.job_ = job;
        ++pool.generation_;
    }
    pool.wake_.notify_all();
    const std::size_t ran = runCounted(job->next, count, work, job->errors);
    {
        // Once every index is done, not every helper: one still asleep has nothing left to do.
        std::unique_lock lock(pool.mutex_);
        job->done += ran;
        pool.finished_.wait(lock, [&] { return job->done == count; });
        pool.job_ = nullptr;
    }
    rethrowFirst(job->errors);
}

}  // namespace chartfile
