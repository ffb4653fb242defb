#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chartfile/parallelfor.h"
#include "tests/support/decimal.h"

using chartfile::parallelFor;

TEST(ParallelFor, RunsEveryIndexOnceWhateverTheThreads) {
    for (const unsigned threads : {0u, 1u, 3u, 64u}) {
        std::vector<std::atomic<int>> runs(1000);
        parallelFor(runs.size(), threads, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i], 1) << "index " << i << ", " << threads << " threads";
    }
    parallelFor(0, 4, [](std::size_t) { FAIL() << "no work to do"; });
}

// As a loop would report it: the first failure in index order, after all work has been done.
TEST(ParallelFor, RethrowsTheErrorOfTheLowestIndex) {
    std::atomic<int> done{0};
    try {
        parallelFor(200, 8, [&](std::size_t i) {
            ++done;
            if (i == 150 || i == 37 || i == 199)
                throw std::runtime_error(decimal(i));
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "37");
    }
    EXPECT_EQ(done, 200);
}

// One pool for many calls in a row, as a Load's windows use it: every call runs every index once
// and reports the error of its lowest index, whatever the threads and the calls before.
TEST(WorkerPool, RunsEveryCallLikeParallelFor) {
    for (const unsigned threads : {1u, 2u, 5u, 0u}) {
        chartfile::WorkerPool pool(threads);
        for (const std::size_t count : {0u, 1u, 2u, 3u, 17u, 1000u, 1u, 64u}) {
            std::vector<std::atomic<int>> runs(count);
            parallelFor(count, pool, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i], 1) << "index " << i << " of " << count << ", " << threads;
        }
        std::atomic<int> done{0};
        try {
            parallelFor(200, pool, [&](std::size_t i) {
                ++done;
                if (i == 150 || i == 37 || i == 199)
                    throw std::runtime_error(decimal(i));
            });
            ADD_FAILURE() << "no error, " << threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "37") << threads << " threads";
        }
        EXPECT_EQ(done, 200);
        // Still whole after an error.
        std::atomic<std::size_t> sum{0};
        parallelFor(100, pool, [&](std::size_t i) { sum += i; });
        EXPECT_EQ(sum, 4950u);
    }
}

// Calls of one pool from two threads at once (a window read ahead while another is taken apart)
// take turns.
TEST(WorkerPool, CallsFromTwoThreadsTakeTurns) {
    chartfile::WorkerPool pool(4);
    std::vector<std::atomic<int>> a(5000), b(5000);
    std::thread other([&] {
        for (int round = 0; round < 20; ++round)
            parallelFor(a.size() / 20, pool, [&](std::size_t i) { ++a[round * 250 + i]; });
    });
    for (int round = 0; round < 20; ++round)
        parallelFor(b.size() / 20, pool, [&](std::size_t i) { ++b[round * 250 + i]; });
    other.join();
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], 1) << i;
        ASSERT_EQ(b[i], 1) << i;
    }
}
