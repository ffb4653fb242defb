/*
 * Reads small delimited files through openDelimited and checks the times in the first column as
 * seconds since 1970, along with the neighbouring columns and the text of errors. The table rows
 * run in UTC, each in its own call to expectCase. The second test reads a file in Berlin time and
 * then lets it grow, passing the same DelimitedRead to readAppended so that later lines are read
 * as the first ones were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "chartfile/opendelimited.h"
#include "delimitedcase.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"
#include "tests/support/timezone.h"

using chartfile::openDelimited;

namespace {

// Expected as the x of a line whose time is empty or the text NA; the line itself stays, with its
// Y value.
constexpr double NA = NAN;
// 50730.25 s after kMidnight: 14 * 3600 + 5 * 60 + 30.25. A quarter of a second is exact in
// binary, so equality can be asked for.
constexpr double kChristmas = 1798207530.25;  // 2026-12-25T14:05:30.250Z
constexpr double kMidnight = 1798156800;      // 2026-12-25T00:00Z

// Files whose first column holds dates and times, read in UTC, each with its neighbour.
const std::vector<DelimitedCase> kCases = {
    {"a logger's lines with a header",
     "time,temp\n2026-12-25T14:05:30.250,21.7\n2026-12-25T14:05:31.250,21.8\n",
     {"temp"},
     {kChristmas, kChristmas + 1},
     {{21.7, 21.8}}},
    {"no header, a space for the T",
     "2026-12-25 14:05:30.250,21.7\n",
     {""},
     {kChristmas},
     {{21.7}}},
    {"dates alone, semicolons and decimal commas",
     "day;v\n2026-12-25;1,5\n2026-12-26;2,5\n",
     {"v"},
     {kMidnight, kMidnight + 86400},
     {{1.5, 2.5}}},
    {"zones",
     "t,v\n2026-12-25T14:05:30.25Z,1\n2026-12-25T15:05:30.250+01:00,2\n",
     {"v"},
     {kChristmas, kChristmas},
     {{1, 2}}},
    {"quoted", "\"t\",\"v\"\n\"2026-12-25T14:05:30.250\",\"1\"\n", {"v"}, {kChristmas}, {{1}}},
    {"tabs", "2026-12-25T14:05:30.250\t1\t2\n", {"", ""}, {kChristmas}, {{1}, {2}}},
    {"runs of spaces with the T",
     "# t a b\n2026-12-25T14:05:30.250   1  2\n",
     {"a", "b"},
     {kChristmas},
     {{1}, {2}}},
    {"a missing time breaks the line",
     "t,v\n2026-12-25,1\n,2\nNA,3\n",
     {"v"},
     {kMidnight, NA, NA},
     {{1, 2, 3}}},
    {"numbers stay numbers", "t,v\n1798207530.25,1\n", {"v"}, {kChristmas}, {{1}}},
    {"a number among times",
     "t,v\n2026-12-25T14:05,1\n1798207530,2\n",
     {},
     {},
     {},
     "Line 3, column 1 of \"case.csv\": \"1798207530\" is not a date and time."},
    {"a time among numbers",
     "t,v\n1,1\n2026-12-25,2\n",
     {},
     {},
     {},
     "Line 3, column 1 of \"case.csv\": \"2026-12-25\" is not a number."},
    {"a day February has not",
     "t,v\n2026-02-28,1\n2026-02-29,2\n",
     {},
     {},
     {},
     "Line 3, column 1 of \"case.csv\": \"2026-02-29\" is not a date and time."},
    {"a time in a Y column",
     "t,v\n2026-12-25,1\n2026-12-26,2026-12-26\n",
     {},
     {},
     {},
     "Line 3, column 2 of \"case.csv\": \"2026-12-26\" is not a number."},
};

}  // namespace

TEST(OpenDelimitedTimes, CaseTable) {
    // Must be set before the reads, as most rows give no zone.
    const ScopedTimeZone utc("UTC");
    const TempDir dir;
    for (const DelimitedCase& c : kCases)
        expectCase(dir, c, [&](const chartfile::DelimitedRead& read) {
            // That row's x equals kChristmas too, so only this flag tells a number from a time.
            EXPECT_EQ(read.layout.timeX, c.name != std::string("numbers stay numbers"));
        });
}

// Times without a zone are the local clock's, summer time included; appended lines read so too.
TEST(OpenDelimitedTimes, LocalTimesAndAFollowedLogger) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const TempDir dir;
    const std::string file = dir.file("log.csv");
    writeBytes(file, "time,v\n2026-07-01T00:00,1\n");
    ColumnRecorder sink;
    chartfile::DelimitedRead read = *openDelimited(file, sink);
    EXPECT_TRUE(read.layout.timeX);
    // The temporary stream closes at the end of the statement, so the line is in the file before
    // readAppended looks.
    std::ofstream(file, std::ios::binary | std::ios::app) << "2026-12-25 15:05:30.250,2\n";
    EXPECT_EQ(chartfile::readAppended(file, sink, read), chartfile::Growth::appended);
    // Berlin is two hours ahead in July and one in December: 1782856800 is 2026-06-30T22:00Z, and
    // 15:05:30.250 becomes 14:05:30.250Z.
    EXPECT_EQ(sink.xs, (std::vector<double>{1782856800, kChristmas}));
    std::ofstream(file, std::ios::binary | std::ios::app) << "17,3\n";
    try {
        chartfile::readAppended(file, sink, read);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Line 4, column 1 of \"log.csv\": \"17\" is not a date and time.");
    }
}
