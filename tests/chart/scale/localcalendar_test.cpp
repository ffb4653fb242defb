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

// The instant of a wall reading as it was first defined: both neighbours' offsets, and whether
// each holds at its reading, always asked.
std::int64_t instantAskingEveryOffset(std::int64_t wall) {
    constexpr std::int64_t kDayMs = 86400000;
    const std::int64_t before = utcOffsetMs(wall - kDayMs);
    const std::int64_t after = utcOffsetMs(wall + kDayMs);
    const std::int64_t early = wall - before, late = wall - after;
    const bool earlyHolds = utcOffsetMs(early) == before;
    const bool lateHolds = before != after && utcOffsetMs(late) == after;
    if (earlyHolds && lateHolds)
        return early < late ? early : late;
    return lateHolds ? late : early;
}

// Every half hour of two years, in zones whose clocks change at midnight (Sao Paulo, Havana,
// Santiago, Beirut), by half an hour (Lord Howe), by a whole day (Apia, end of 2011) or at
// night: the instants, offsets and local times a search's LocalZone gives are the zone's own,
// and each reading's instant is the one the first definition gave.
TEST(LocalCalendar, LocalZoneAnswersAsTheZone) {
    for (const char* name :
         {"America/Sao_Paulo", "America/Havana", "America/Santiago", "Asia/Beirut",
          "Australia/Lord_Howe", "Pacific/Apia", "Europe/Berlin", "America/St_Johns", "UTC"}) {
        const ScopedTimeZone zone(name);
        LocalZone known;
        const std::int64_t from = wallMs(LocalTime{2010, 1, 1});
        const std::int64_t to = wallMs(LocalTime{2012, 1, 1});
        for (std::int64_t wall = from; wall < to; wall += 1800000) {
            const std::int64_t instant = instantAskingEveryOffset(wall);
            ASSERT_EQ(instantOfWall(wall), instant) << name << " " << wall;
            ASSERT_EQ(known.instantOfWall(wall), instant) << name << " " << wall;
            // A millisecond before a whole second reads the second before it.
            for (std::int64_t at : {wall, wall - 1, wall + 999}) {
                ASSERT_EQ(known.utcOffsetMs(at), utcOffsetMs(at)) << name << " " << at;
                ASSERT_EQ(wallMs(known.localTimeAt(at)), wallMs(localTimeAt(at)))
                    << name << " " << at;
            }
        }
    }
}

TEST(LocalCalendar, MonthNamesWhateverTheLocale) {
    EXPECT_STREQ(monthAbbreviation(1), "Jan");
    EXPECT_STREQ(monthAbbreviation(12), "Dec");
    EXPECT_STREQ(monthAbbreviation(13), "");
}

}  // namespace
