#include "chartfile/windowpipeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "stopatreport.h"

using chartfile::appendAhead;
using chartfile::TakingApart;

TEST(WindowPipeline, AppendsEveryWindowInOrderWhileTheNextIsRead) {
    TakingApart shared;
    int read = 1;  // window 1 is in slot 0 already
    int slots[2] = {1, 0};
    std::vector<int> appended;
    const bool finished = appendAhead(
        [&](int slot) {
            slots[slot] = ++read <= 5 ? read : 0;
            return slots[slot] != 0;
        },
        [&](int slot) { appended.push_back(slots[slot]); }, nullptr, shared, 0);
    EXPECT_TRUE(finished);
    EXPECT_EQ(appended, (std::vector<int>{1, 2, 3, 4, 5}));
}

// What the work ahead ran into after a stop counts no more: a stopped read is a stop, not an error.
TEST(WindowPipeline, AStopOutweighsTheErrorOfTheWorkAhead) {
    TakingApart shared;
    StopAtReport progress(1);
    bool finished = true;
    EXPECT_NO_THROW(finished =
                        appendAhead([](int) -> bool { throw std::runtime_error("read failed"); },
                                    [](int) {}, &progress, shared, 100));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(shared.stop.stop_requested());
}

// An append that fails asks the work ahead to stop, so that it reads no further, and its error
// goes on.
TEST(WindowPipeline, AFailedAppendStopsTheWorkAhead) {
    TakingApart shared;
    EXPECT_THROW(
        appendAhead([](int) { return true; },
                    [](int) -> void { throw std::runtime_error("bad field"); }, nullptr, shared, 0),
        std::runtime_error);
    EXPECT_TRUE(shared.stop.stop_requested());
}
