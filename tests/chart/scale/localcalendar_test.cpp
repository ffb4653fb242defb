#include "chart/scale/localcalendar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/timezone.h"

namespace {

TEST(LocalCalendar, CivilDaysBothWays) {
    struct Date {
        int year, month, day;
        std::int64_t days;
    };
    const Date kDates[] = {
        {1970, 1, 1, 0},      {1969, 12, 31, -1},    {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
        {1900, 3, 1, -25508}, {2026, 12, 25, 20812}, {1, 1, 1, -719162},   {9999, 12, 31, 2932896},
    };
    for (const Date& d : kDates) {
        EXPECT_EQ(daysFromCivil(d.year, d.month, d.day), d.days) << d.year;
        int y = 0, m = 0, day = 0;
        civilFromDays(d.days, y, m, day);
        EXPECT_EQ(y, d.year);
        EXPECT_EQ(m, d.month);
        EXPECT_EQ(day, d.day);
    }
}

TEST(LocalCalendar, FullTextToTheMillisecond) {
    {
        const ScopedTimeZone utc("UTC");
        EXPECT_EQ(localDateTimeText(1798207530.25), "2026-12-25 14:05:30.250");
        EXPECT_EQ(localDateTimeText(-0.001), "1969-12-31 23:59:59.999");
        EXPECT_EQ(localDateTimeText(0.0005), "1970-01-01 00:00:00.001");  // to the nearest
        EXPECT_EQ(localDateTimeText(NAN), "");
    }
    const ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(localDateTimeText(1798207530.25), "2026-12-25 15:05:30.250");
    EXPECT_EQ(localDateTimeText(1782856800), "2026-07-01 00:00:00.000");  // summer time
}

// Berlin: clocks forward 02:00 -> 03:00 on 2026-03-29, back 03:00 -> 02:00 on 2026-10-25.
TEST(LocalCalendar, InstantsOfWallReadingsAcrossChanges) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const auto wall = [](int month, int day, int hour, int minute) {
        return wallMs(LocalTime{2026, month, day, hour, minute});
    };
    EXPECT_EQ(instantOfWall(wall(3, 29, 1, 59)), 1774745940000);
    EXPECT_EQ(instantOfWall(wall(3, 29, 3, 0)), 1774746000000);
    EXPECT_EQ(instantOfWall(wall(3, 29, 2, 30)), 1774747800000);   // the gap: as 03:30
    EXPECT_EQ(instantOfWall(wall(10, 25, 2, 30)), 1792888200000);  // twice: the earlier
    EXPECT_EQ(utcOffsetMs(1792888200000), 7200000);
    EXPECT_EQ(utcOffsetMs(1792888200000 + 3600000), 3600000);
    EXPECT_EQ(localTimeAt(1792888200000 + 3600000).hour, 2);
}

TEST(LocalCalendar, MonthNamesWhateverTheLocale) {
    EXPECT_STREQ(monthAbbreviation(1), "Jan");
    EXPECT_STREQ(monthAbbreviation(12), "Dec");
    EXPECT_STREQ(monthAbbreviation(13), "");
}

}  // namespace
