#include "chartfile/windowpipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/loadprogress.h"
#include "chartfile/textfile/textwindows.h"
#include "stopatreport.h"
#include "tests/support/tempdir.h"

using chartfile::appendAhead;
using chartfile::openAhead;
using chartfile::TakingApart;
using chartfile::TextWindows;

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

// What follows the opening goes on beside the first report, however long that takes (a dialog
// made and drawn): here the first report waits until it has run. The deadline only ends a hang.
TEST(WindowPipeline, TheOpeningThreadGoesOnWhileTheFirstReportIsHeard) {
    const TempDir dir;
    const std::string name = dir.file("SaveChart.txt");
    writeBytes(name, "1 2 3\r\n4 5 6\r\n");
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
    std::string_view seen;
    struct WaitingProgress final : chartfile::LoadProgress {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& ran;
        int reports = 0;
        bool ranAtFirst = false;
        WaitingProgress(std::mutex& m, std::condition_variable& c, bool& r)
            : mutex(m), changed(c), ran(r) {}
        bool keepGoing(std::size_t, std::size_t) override {
            if (++reports == 1) {
                std::unique_lock lock(mutex);
                ranAtFirst = changed.wait_for(lock, std::chrono::seconds(60), [&] { return ran; });
            }
            return true;
        }
    } progress(mutex, changed, ran);
    TakingApart shared;
    std::optional<TextWindows> file;
    std::string_view first;
    std::future<void> thenDone;
    const bool opened = openAhead(
        name, 1 << 20, file, first, &progress, shared, 1 << 20, 1 << 20, {},
        [&] {
            seen = first;
            {
                const std::lock_guard lock(mutex);
                ran = true;
            }
            changed.notify_all();
        },
        thenDone);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(progress.ranAtFirst);
    thenDone.get();
    EXPECT_EQ(seen, "1 2 3\r\n4 5 6\r\n");
    EXPECT_EQ(first, seen);
}

// Where the opening fails, its error comes from openAhead as before, and nothing follows it.
TEST(WindowPipeline, AFailedOpeningRunsNothingAfterIt) {
    const TempDir dir;
    TakingApart shared;
    std::optional<TextWindows> file;
    std::string_view first;
    std::future<void> thenDone;
    bool ran = false;
    StopAtReport progress(1000);
    EXPECT_ANY_THROW(openAhead(
        dir.file("missing.txt"), 1 << 20, file, first, &progress, shared, 1 << 20, 1 << 20, {},
        [&] { ran = true; }, thenDone));
    thenDone.wait();
    EXPECT_FALSE(ran);
}
