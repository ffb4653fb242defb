#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/chart/scale/tickcases.h"
#include "tests/support/timezone.h"

namespace {

// Every recorded view chooses the same ticks, values, labels, factor and offset as it did when
// the file was written (see tickcases_dump.cpp).
TEST(TickCases, EveryRecordedViewChoosesAsBefore) {
    std::ifstream file(VEMOLIN_TICK_CASES);
    ASSERT_TRUE(file) << VEMOLIN_TICK_CASES;
    std::string expected;
    int lines = 0, numbers = 0, times = 0;
    while (std::getline(file, expected)) {
        ++lines;
        const tickcases::View view = tickcases::viewOf(expected);
        std::string chosen;
        if (view.kind == 'T') {
            const ScopedTimeZone zone(view.zone.c_str());
            chosen = tickcases::line(view, tickcases::choose(view));
            ++times;
        } else {
            chosen = tickcases::line(view, tickcases::choose(view));
            ++numbers;
        }
        EXPECT_EQ(chosen, expected) << "line " << lines;
    }
    // The file was read whole: both kinds of axis are there.
    EXPECT_GT(numbers, 0);
    EXPECT_GT(times, 0);
}

}  // namespace
