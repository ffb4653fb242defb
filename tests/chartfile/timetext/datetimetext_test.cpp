/*
 * Pins down how date and time text becomes seconds since 1970 in UTC, and which failure is given
 * for text that cannot be read. Tables of text and expected result are run through readDateTime,
 * first with the zone written in the text, then with near misses, so those cases need no
 * particular machine setting. Text without a zone depends on the process's local zone, so those
 * tests set one before they read. The last test walks a year of wall times and holds a reused
 * LocalClock against the one-off conversion.
 */
#include "chartfile/timetext/datetimetext.h"
#include "chartfile/timetext/localclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/timezone.h"

namespace {

using chartfile::DateTimeFailure;
using chartfile::readDateTime;

// 2026-12-25T14:05:30.250Z as Python's datetime(..., tzinfo=timezone.utc).timestamp() gives it.
constexpr double kChristmas = 1798207530.25;

// A text and the instant it stands for. Seconds are negative before 1970, and an offset is taken
// off the written time: 1970-01-01T00:00:00+23:59 is 0 - 86340 = -86340.
struct Form {
    const char* text;
    double seconds;
};

// Every form with an explicit zone, so that the table holds wherever it runs.
const Form kZoned[] = {
    {"2026-12-25T14:05:30.250Z", kChristmas},
    {"2026-12-25 14:05:30.250Z", kChristmas},
    {"2026-12-25T14:05:30.25Z", kChristmas},
    {"2026-12-25T14:05:30.2500Z", kChristmas},
    {"2026-12-25T14:05:30.250000000Z", kChristmas},
    {"2026-12-25T15:05:30.250+01:00", kChristmas},
    {"2026-12-25T08:35:30.250-05:30", kChristmas},
    {"2026-12-26T00:05:30.250+10:00", kChristmas},
    {"2026-12-25T14:05:30Z", 1798207530},
    {"2026-12-25T14:05Z", 1798207500},
    {"2026-12-25T00:00:00.001Z", 1798156800.001},
    {"2026-12-25T00:00:00.1Z", 1798156800.1},
    {"2026-12-25T00:00:00.000000001Z", 1798156800.000000001},
    {"2024-02-29T00:00Z", 1709164800},
    {"2000-02-29T00:00Z", 951782400},
    {"1900-03-01T00:00Z", -2203891200},
    {"1969-12-31T23:59:59Z", -1},
    {"1970-01-01T00:00:00+23:59", -86340},
    {"0001-01-01T00:00Z", -62135596800},
    {"9999-12-31T23:59:59Z", 253402300799},
};

TEST(DateTimeText, ReadsEveryFormToTheNearestDouble) {
    for (const Form& f : kZoned) {
        const auto r = readDateTime(f.text);
        EXPECT_EQ(r.failure, DateTimeFailure::None) << f.text;
        // The comparison is exact, with no tolerance. Near 1.8e9 neighbouring doubles lie about
        // 2.4e-7 apart, so the entry with one nanosecond expects the same double as the whole
        // second.
        EXPECT_EQ(r.seconds, f.seconds) << f.text;
    }
}

TEST(DateTimeText, MillisecondsAreExact) {
    // Each of a second's thousand milliseconds is the double nearest to its decimal value.
    for (int ms = 0; ms < 1000; ++ms) {
        // The three digits are built by hand to keep leading zeros: 7 becomes "007", where a plain
        // number would give ".7", which is 700 ms.
        std::string text = "2026-12-25T14:05:30.";
        text += static_cast<char>('0' + ms / 100);
        text += static_cast<char>('0' + ms / 10 % 10);
        text += static_cast<char>('0' + ms % 10);
        text += 'Z';
        // The whole count of milliseconds, about 1.8e12, is far below 2^53 and so exact, which
        // leaves the division as the one step that rounds. Adding ms / 1000.0 to the seconds would
        // round twice and could miss the nearest double.
        EXPECT_EQ(readDateTime(text).seconds, (1798207530.0 * 1000 + ms) / 1000) << text;
    }
}

struct NearMiss {
    const char* text;
    DateTimeFailure failure;
};

// Grouped by the part that fails, reading left to right. A wrong shape and a value out of range
// have separate reasons for dates and times ("2026-1-25" is BadDate, "2026-13-01" is NoSuchDay),
// but a zone has one for both, so "+24:00" is BadZone. A fraction takes one to nine digits, hence
// the entry with ten. A comma starts no fraction, so what follows the seconds is judged as a zone.
const NearMiss kNearMisses[] = {
    {"", DateTimeFailure::BadDate},
    {"2026", DateTimeFailure::BadDate},
    {"2026-12", DateTimeFailure::BadDate},
    {"20261225", DateTimeFailure::BadDate},
    {"2026/12/25", DateTimeFailure::BadDate},
    {"26-12-25", DateTimeFailure::BadDate},
    {"2026-1-25", DateTimeFailure::BadDate},
    {"2026-12-5", DateTimeFailure::BadDate},
    {" 2026-12-25", DateTimeFailure::BadDate},
    {"+2026-12-25", DateTimeFailure::BadDate},
    {"1798207530.25", DateTimeFailure::BadDate},
    {"2026-13-01", DateTimeFailure::NoSuchDay},
    {"2026-00-10", DateTimeFailure::NoSuchDay},
    {"2026-12-00", DateTimeFailure::NoSuchDay},
    {"2026-12-32", DateTimeFailure::NoSuchDay},
    {"2026-04-31", DateTimeFailure::NoSuchDay},
    {"2026-02-29", DateTimeFailure::NoSuchDay},
    {"1900-02-29", DateTimeFailure::NoSuchDay},
    {"2026-12-25 ", DateTimeFailure::BadTime},
    {"2026-12-25T", DateTimeFailure::BadTime},
    {"2026-12-25t14:05", DateTimeFailure::BadTime},
    {"2026-12-25  14:05", DateTimeFailure::BadTime},
    {"2026-12-25_14:05", DateTimeFailure::BadTime},
    {"2026-12-25T14", DateTimeFailure::BadTime},
    {"2026-12-25T1405", DateTimeFailure::BadTime},
    {"2026-12-25T14:5", DateTimeFailure::BadTime},
    {"2026-12-25T14:05:3", DateTimeFailure::BadTime},
    {"2026-12-25T14:05:", DateTimeFailure::BadTime},
    {"2026-12-25T24:00", DateTimeFailure::NoSuchTime},
    {"2026-12-25T14:60", DateTimeFailure::NoSuchTime},
    {"2026-12-31T23:59:60Z", DateTimeFailure::NoSuchTime},
    {"2026-12-25T14:05:30.", DateTimeFailure::BadFraction},
    {"2026-12-25T14:05:30.Z", DateTimeFailure::BadFraction},
    {"2026-12-25T14:05:30.2500000000Z", DateTimeFailure::BadFraction},
    {"2026-12-25T14:05:30,250", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30.250 ", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30z", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30ZZ", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30 Z", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+01", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+0100", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+1:00", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+01:00:00", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+24:00", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30+01:60", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30UTC", DateTimeFailure::BadZone},
    {"2026-12-25T14:05:30.250x", DateTimeFailure::BadZone},
};

TEST(DateTimeText, NearMissesFailWithTheirReason) {
    for (const NearMiss& m : kNearMisses)
        EXPECT_EQ(readDateTime(m.text).failure, m.failure) << '"' << m.text << '"';
}

TEST(DateTimeText, StartsAsDateTellsTimesFromNumbers) {
    // The shape alone decides, at the start of the text; what follows the date may be anything the
    // full reading would judge later.
    EXPECT_TRUE(chartfile::startsAsDate("2026-12-25"));
    EXPECT_TRUE(chartfile::startsAsDate("2026-12-25T14:05"));
    EXPECT_TRUE(chartfile::startsAsDate("2026-13-45"));  // a bad date, but a date's shape
    EXPECT_FALSE(chartfile::startsAsDate("2026"));
    EXPECT_FALSE(chartfile::startsAsDate("1.5"));
    EXPECT_FALSE(chartfile::startsAsDate("-2026-12-25"));
    EXPECT_FALSE(chartfile::startsAsDate(""));
}

TEST(DateTimeText, LocalTimeIsTheZoneInForce) {
    const ScopedTimeZone utc("UTC");
    EXPECT_EQ(readDateTime("2026-12-25T14:05:30.250").seconds, kChristmas);
    EXPECT_EQ(readDateTime("2026-12-25").seconds, 1798156800);
    // The UTC setting is still in scope here, so the zone set last has to win, and a reading must
    // not hold on to the zone of an earlier one. 23:05:30 at +09:00 and 19:35:30 at +05:30 are
    // both 14:05:30 UTC.
    const ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(readDateTime("2026-12-25 23:05:30.250").seconds, kChristmas);
    const ScopedTimeZone kolkata("Asia/Kolkata");
    EXPECT_EQ(readDateTime("2026-12-25 19:35:30.250").seconds, kChristmas);
}

// Values as Python's zoneinfo gives them (datetime(..., tzinfo=ZoneInfo("Europe/Berlin")),
// fold 0 for the hour that occurs twice).
TEST(DateTimeText, LocalTimeAcrossDaylightSavingChanges) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const Form kBerlin[] = {
        {"2026-12-25T14:05:30", 1798203930}, {"2026-03-29T01:59:59", 1774745999},
        {"2026-03-29T03:00:00", 1774746000},  // one second later: clocks went forward
        {"2026-03-29T02:30:00", 1774747800},  // in the gap: read as 03:30
        {"2026-10-25T02:30:00", 1792888200},  // occurs twice: the earlier
        {"2026-10-25T03:00:00", 1792893600},  // 90 minutes after that
        {"2026-07-01", 1782856800},           // midnight in summer time
    };
    for (const Form& f : kBerlin)
        EXPECT_EQ(readDateTime(f.text).seconds, f.seconds) << f.text;
    // A zone given in the text ignores the local one.
    EXPECT_EQ(readDateTime("2026-12-25T14:05:30.250Z").seconds, kChristmas);
}

// Offsets are negative here, yet the earlier instant still belongs to the larger offset: -4 hours
// gives 05:30 UTC, -5 gives 06:30.
TEST(DateTimeText, EarlierOfATwiceOccurringHourWestOfUtc) {
    const ScopedTimeZone newYork("America/New_York");
    // 2026-11-01 01:30 occurs at 05:30 UTC (EDT) and 06:30 UTC (EST).
    EXPECT_EQ(readDateTime("2026-11-01T01:30").seconds, 1793511000);
}

}  // namespace

namespace {

// A clock kept over a run of readings gives what each reading gives alone, through every change
// of clocks in a year of zones that change by an hour either way and by half an hour.
TEST(LocalClock, ARunOfReadingsReadsAsEachAlone) {
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        const ScopedTimeZone tz(zone);
        // Made afresh for each zone and after the zone is set, so nothing it keeps can carry over
        // from the zone before.
        chartfile::LocalClock clock;
        // Wall time is counted as if the local clock ran on UTC: days since 1970 times 86400, with
        // no offset applied.
        const std::int64_t start = chartfile::daysFromCivil(2026, 1, 1) * 86400;
        // Steps of 433 seconds do not divide a day evenly, so the times of day shift from one day
        // to the next. They are also short enough that even a half-hour change has at least four
        // readings within its skipped or repeated stretch.
        for (std::int64_t wall = start; wall < start + 365 * 86400; wall += 7 * 60 + 13)
            ASSERT_EQ(clock.instantOf(wall), chartfile::instantOfLocal(wall))
                << zone << " " << wall;
    }
}

}  // namespace
