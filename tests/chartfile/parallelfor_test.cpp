#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "chartfile/parallelfor.h"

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
                throw std::runtime_error(std::to_string(i));
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "37");
    }
    EXPECT_EQ(done, 200);
}
