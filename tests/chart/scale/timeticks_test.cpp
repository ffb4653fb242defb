/*
 * Checks the ticks chosen for a time axis, whose values are seconds since 1970 and whose labels
 * follow the local clock. Exact tables fix the step, labels and shared text for chosen ranges,
 * while a sweep over zones, starts and spans checks the rules that hold for whatever step is
 * picked. Further tests cover daylight saving changes, month lengths and leap years, ranges too
 * narrow for a grid, and the limits of the calendar. Each test that expects label texts sets its
 * time zone before asking for ticks, because the same instant reads differently elsewhere.
 */
#include "chart/scale/timeticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/scale/localcalendar.h"
#include "tests/support/doublebits.h"
#include "tests/support/timezone.h"

namespace {

// A bottom label 7 pixels per character with 8 pixels of space, on an axis 500 pixels long.
double extentOf(const std::string& text) {
    // Five characters such as "14:10" take 7 x 5 + 8 = 43 pixels, and eight, the longest the sweep
    // below allows, take 64.
    return 7.0 * static_cast<double>(text.size()) + 8;
}
constexpr double kPixels = 500;

// A year of 365.25 days is six hours longer than 1970, so a span of one kYear from 0 still reaches
// the tick "1971".
constexpr double kDay = 86400, kYear = 365.25 * kDay;
// The fraction .25 is exact in a double, so a tick can stand on the very start of the range, as
// "30.250" does in the first row.
constexpr double kChristmas = 1798207530.25;  // 2026-12-25T14:05:30.250Z
// One second before midnight, so that even a five-second range crosses into February 29.
constexpr double kLeapEve = 951782399;        // 2000-02-28T23:59:59Z

std::string joined(const std::vector<std::string>& labels) {
    std::string out;
    for (const std::string& l : labels)
        out += (out.empty() ? "" : "|") + l;
    return out;
}

struct Range {
    double start, span;
    // Seconds, nominal for months and longer: a month counts as 30 days (2592000), half a year as
    // 180, while the ticks themselves keep to the calendar.
    double step;
    const char* labels;  // joined by "|"
    // Expected in labels.offset. It belongs to the first tick, not to the start of the range: 50
    // seconds from kLeapEve begin on February 28, but the first tick is midnight and the text says
    // 2000-02-29. It is empty where the first label is itself a year.
    const char* shared;
};

// Ranges from 5 ms to 50 years from three starts, in UTC: the step chosen, every label and the
// text written once beside the axis.
const Range kRanges[] = {
    {kChristmas, 0.005, 0.001, "30.250|30.251|30.252|30.253|30.254|30.255", "2026-12-25 14:05"},
    {kChristmas, 0.05, 0.01, "30.25|30.26|30.27|30.28|30.29|30.30", "2026-12-25 14:05"},
    {kChristmas, 0.5, 0.05, "30.25|30.30|30.35|30.40|30.45|30.50|30.55|30.60|30.65|30.70|30.75",
     "2026-12-25 14:05"},
    {kChristmas, 5, 0.5, "30.5|31.0|31.5|32.0|32.5|33.0|33.5|34.0|34.5|35.0", "2026-12-25 14:05"},
    {kChristmas, 50, 10, "14:05:40|14:05:50|14:06:00|14:06:10|14:06:20", "2026-12-25"},
    {kChristmas, 300, 60, "14:06|14:07|14:08|14:09|14:10", "2026-12-25"},
    {kChristmas, 3000, 300, "14:10|14:15|14:20|14:25|14:30|14:35|14:40|14:45|14:50|14:55",
     "2026-12-25"},
    {kChristmas, 18000, 1800, "14:30|15:00|15:30|16:00|16:30|17:00|17:30|18:00|18:30|19:00",
     "2026-12-25"},
    {kChristmas, 2 * kDay, 21600, "18:00|Dec 26|06:00|12:00|18:00|Dec 27|06:00|12:00",
     "2026-12-25"},
    {kChristmas, 14 * kDay, 172800, "Dec 27|29|31|Jan 2|4|6|8", "2026"},
    {kChristmas, 90 * kDay, 2592000, "2027|Feb|Mar", ""},
    {kChristmas, kYear, 2592000, "2027|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec", ""},
    {kChristmas, 5 * kYear, 15552000, "2027|Jul|2028|Jul|2029|Jul|2030|Jul|2031|Jul", ""},
    {kChristmas, 50 * kYear, 157788000, "2030|2035|2040|2045|2050|2055|2060|2065|2070|2075", ""},
    {kLeapEve, 0.005, 0.001, "59.000|59.001|59.002|59.003|59.004|59.005", "2000-02-28 23:59"},
    {kLeapEve, 0.05, 0.005,
     "59.000|59.005|59.010|59.015|59.020|59.025|59.030|59.035|59.040|59.045|59.050",
     "2000-02-28 23:59"},
    {kLeapEve, 0.5, 0.05, "59.00|59.05|59.10|59.15|59.20|59.25|59.30|59.35|59.40|59.45|59.50",
     "2000-02-28 23:59"},
    {kLeapEve, 5, 0.5, "59.0|59.5|Feb 29|00.5|01.0|01.5|02.0|02.5|03.0|03.5|04.0",
     "2000-02-28 23:59"},
    {kLeapEve, 50, 10, "Feb 29|00:00:10|00:00:20|00:00:30|00:00:40", "2000-02-29"},
    {kLeapEve, 300, 60, "Feb 29|00:01|00:02|00:03|00:04", "2000-02-29"},
    {kLeapEve, 3000, 300, "Feb 29|00:05|00:10|00:15|00:20|00:25|00:30|00:35|00:40|00:45",
     "2000-02-29"},
    {kLeapEve, 18000, 1800, "Feb 29|00:30|01:00|01:30|02:00|02:30|03:00|03:30|04:00|04:30",
     "2000-02-29"},
    {kLeapEve, 2 * kDay, 21600, "Feb 29|06:00|12:00|18:00|Mar 1|06:00|12:00|18:00", "2000-02-29"},
    {kLeapEve, 14 * kDay, 172800, "Feb 29|Mar 2|4|6|8|10|12", "2000"},
    {kLeapEve, 90 * kDay, 604800, "Mar 6|13|20|27|Apr 3|10|17|24|May 1|8|15|22", "2000"},
    {kLeapEve, kYear, 2592000, "Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|2001|Feb", "2000"},
    {kLeapEve, 5 * kYear, 15552000, "Jul|2001|Jul|2002|Jul|2003|Jul|2004|Jul|2005", "2000"},
    {kLeapEve, 50 * kYear, 157788000, "2005|2010|2015|2020|2025|2030|2035|2040|2045|2050", ""},
    {0, 0.005, 0.001, "Jan 1|00.001|00.002|00.003|00.004|00.005", "1970-01-01 00:00"},
    {0, 0.05, 0.01, "Jan 1|00.01|00.02|00.03|00.04|00.05", "1970-01-01 00:00"},
    {0, 0.5, 0.05, "Jan 1|00.05|00.10|00.15|00.20|00.25|00.30|00.35|00.40|00.45|00.50",
     "1970-01-01 00:00"},
    {0, 5, 0.5, "Jan 1|00.5|01.0|01.5|02.0|02.5|03.0|03.5|04.0|04.5|05.0", "1970-01-01 00:00"},
    {0, 50, 10, "Jan 1|00:00:10|00:00:20|00:00:30|00:00:40|00:00:50", "1970-01-01"},
    {0, 300, 60, "Jan 1|00:01|00:02|00:03|00:04|00:05", "1970-01-01"},
    {0, 3000, 300, "Jan 1|00:05|00:10|00:15|00:20|00:25|00:30|00:35|00:40|00:45|00:50",
     "1970-01-01"},
    {0, 18000, 1800, "Jan 1|00:30|01:00|01:30|02:00|02:30|03:00|03:30|04:00|04:30|05:00",
     "1970-01-01"},
    {0, 2 * kDay, 21600, "Jan 1|06:00|12:00|18:00|Jan 2|06:00|12:00|18:00|Jan 3", "1970-01-01"},
    {0, 14 * kDay, 86400, "1970|2|3|4|5|6|7|8|9|10|11|12|13|14|15", ""},
    {0, 90 * kDay, 604800, "Jan 5|12|19|26|Feb 2|9|16|23|Mar 2|9|16|23|30", "1970"},
    {0, kYear, 2592000, "1970|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|1971", ""},
    {0, 5 * kYear, 15552000, "1970|Jul|1971|Jul|1972|Jul|1973|Jul|1974|Jul|1975", ""},
    {0, 50 * kYear, 157788000, "1970|1975|1980|1985|1990|1995|2000|2005|2010|2015|2020", ""},
};

TEST(TimeTicks, RangesFromMillisecondsToDecades) {
    const ScopedTimeZone utc("UTC");
    for (const Range& r : kRanges) {
        const TickChoice c = chooseTimeTicks(r.start, r.start + r.span, kPixels, extentOf);
        const std::string where =
            testsupport::describe(r.start) + " + " + testsupport::describe(r.span);
        EXPECT_EQ(c.step, r.step) << where;
        EXPECT_EQ(joined(c.labels.texts), r.labels) << where;
        EXPECT_EQ(c.labels.offset, r.shared) << where;
        // Time labels share their common part through the offset alone.
        EXPECT_EQ(c.labels.factor, "") << where;
    }
}

// What every choice keeps, over spans growing by a third from 5 ms to 60 years, from several
// starts, in two zones: at least three labels, none longer than eight characters or overlapping
// its neighbour, ascending inside the range, each on a boundary of its step on the local clock.
TEST(TimeTicks, EveryChoiceKeepsTheRules) {
    // The last two starts are 23:00 in Berlin on the eve of the spring change, and the last
    // millisecond of 2099 in UTC; their odd milliseconds keep the range from starting on a round
    // tick.
    const double starts[] = {kChristmas, kLeapEve, 0, 1774735200.123, 4102444799.999};
    // Berlin adds clock changes, and Kolkata an offset of five and a half hours, where a round
    // local hour is not a round hour in UTC.
    for (const char* zone : {"UTC", "Europe/Berlin", "Asia/Kolkata"}) {
        const ScopedTimeZone tz(zone);
        for (const double start : starts) {
            // Growing by a factor instead of a fixed amount gives every scale its share: about 93
            // spans cover the way from milliseconds to decades.
            for (double span = 0.005; span < 60 * kYear; span *= 4.0 / 3) {
                const double end = start + span;
                const TickChoice c = chooseTimeTicks(start, end, kPixels, extentOf);
                const std::string where = std::string(zone) + " " + testsupport::describe(start) +
                                          " + " + testsupport::describe(span);
                // These two stop the test on failure, since the loop below indexes texts by the
                // position of a value.
                ASSERT_GE(c.values.size(), 3u) << where;
                ASSERT_EQ(c.labels.texts.size(), c.values.size()) << where;
                for (std::size_t i = 0; i < c.values.size(); ++i) {
                    const double v = c.values[i];
                    EXPECT_GE(v, start) << where;
                    EXPECT_LE(v, end) << where;
                    EXPECT_LE(c.labels.texts[i].size(), 8u) << where << " " << c.labels.texts[i];
                    // Seconds in a double seldom hold a millisecond exactly; rounding to whole
                    // milliseconds lets the remainders below be compared with zero.
                    const auto ms = static_cast<std::int64_t>(std::llround(v * 1000));
                    const LocalTime t = localTimeAt(ms);
                    const auto step = static_cast<std::int64_t>(std::llround(c.step * 1000));
                    if (c.step < kDay) {
                        // The wall clock is tested, not the time since 1970: 06:00 in Kolkata is
                        // 00:30 in UTC, no multiple of six hours there. Adding the step before the
                        // second % turns a negative remainder positive, as -3 % 10 is -3 in C++.
                        EXPECT_EQ((wallMs(t) % step + step) % step, 0) << where << " " << i;
                    } else {
                        // Nominal month and year lengths divide no calendar, so for steps of a day
                        // or more only local midnight is required.
                        EXPECT_EQ(wallMs(t) % 86400000, 0) << where << " " << i;
                    }
                    if (i == 0)
                        continue;
                    EXPECT_GT(v, c.values[i - 1]) << where;
                    // The distance on the axis in pixels: two days out of 14 on 500 pixels are
                    // 71.4.
                    const double gap = (v - c.values[i - 1]) / span * kPixels;
                    // Labels are taken as centred on their ticks, so half of each must fit in the
                    // gap. "Dec 27" and "29" need (50 + 22) / 2 = 36 pixels.
                    EXPECT_LE((extentOf(c.labels.texts[i]) + extentOf(c.labels.texts[i - 1])) / 2,
                              gap)
                        << where << " " << i;
                }
            }
        }
    }
}

// Berlin's clocks go forward at 02:00 on 2026-03-29 and back at 03:00 on 2026-10-25.
TEST(TimeTicks, ADaylightSavingDayInBerlin) {
    const ScopedTimeZone berlin("Europe/Berlin");
    struct Day {
        double start, end, pixels;
        const char* labels;
        const char* shared;
    };
    // The 500-pixel rows show the day's length at work: over 23 hours, two hours get 43.5 pixels,
    // just enough for a 43-pixel label; over 25 hours they get only 40, and the ticks stand three
    // hours apart.
    const Day kDays[] = {
        // The day with 23 hours: no 02:00, the hours after it still on the local clock.
        {1774735200, 1774818000, 500,
         "Mar 29|04:00|06:00|08:00|10:00|12:00|14:00|16:00|18:00|20:00|22:00", "2026-03-29"},
        {1774735200, 1774760000, 900,
         "23:00|23:30|Mar 29|00:30|01:00|01:30|03:00|03:30|04:00|04:30|05:00|05:30|06:00|06:30",
         "2026-03-28"},
        // The day with 25 hours: 02:00 and 02:30 twice, an hour apart.
        {1792879200, 1792969200, 500, "Oct 25|03:00|06:00|09:00|12:00|15:00|18:00|21:00|Oct 26",
         "2026-10-25"},
        {1792879200, 1792900000, 900,
         "Oct 25|00:30|01:00|01:30|02:00|02:30|02:00|02:30|03:00|03:30|04:00|04:30", "2026-10-25"},
    };
    for (const Day& d : kDays) {
        const TickChoice c = chooseTimeTicks(d.start, d.end, d.pixels, extentOf);
        EXPECT_EQ(joined(c.labels.texts), d.labels) << d.start;
        EXPECT_EQ(c.labels.offset, d.shared) << d.start;
    }
    // Across the spring change a day tick is 23 hours after the midnight before.
    const TickChoice days = chooseTimeTicks(1774566000, 1775080800, kPixels, extentOf);
    // Stops here if the ticks differ, because the next lines pick values by position: 1, 2 and 3
    // are the midnights of March 28, 29 and 30.
    ASSERT_EQ(joined(days.labels.texts), "Mar 27|28|29|30|31|Apr 1|2");
    EXPECT_EQ(days.values[3] - days.values[2], 23 * 3600);
    EXPECT_EQ(days.values[2] - days.values[1], 24 * 3600);
}

// Month ticks stand on the first of each month at the month's true length; day ticks on every
// day of February, the 29th in leap years only.
TEST(TimeTicks, LeapYearsAndMonthEnds) {
    // UTC has no clock changes, so the distance between two month ticks is a whole number of days.
    const ScopedTimeZone utc("UTC");
    const TickChoice months =
        chooseTimeTicks(1830297600, 1830297600 + 366 * kDay, kPixels, extentOf);  // 2028, leap
    // The range ends exactly on the first of January 2029, and that tick counts: 13 ticks give the
    // 12 gaps measured below.
    ASSERT_EQ(joined(months.labels.texts), "2028|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|2029");
    const int kLeapDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(months.values[m + 1] - months.values[m], kLeapDays[m] * kDay) << m;

    struct Feb {
        double start;  // February 26, 00:00 UTC
        const char* labels;
    };
    // 2100 and 2000 test the century rule: a year divisible by 100 is a leap year only if 400
    // divides it too.
    const Feb kFebs[] = {
        {1803600000, "Feb 26|27|28|Mar 1|2|3"},   // 2027
        {1835136000, "Feb 26|27|28|29|Mar 1|2"},  // 2028
        {4107283200, "Feb 26|27|28|Mar 1|2|3"},   // 2100, not leap
        {951523200, "Feb 26|27|28|29|Mar 1|2"},   // 2000, leap
    };
    for (const Feb& f : kFebs) {
        // Five days on 300 pixels leave 60 for each, more than the 50 of "Feb 26", so no day has
        // to be skipped and a missing or extra 29th shows up.
        const TickChoice c = chooseTimeTicks(f.start, f.start + 5 * kDay, 300, extentOf);
        EXPECT_EQ(joined(c.labels.texts), f.labels) << f.start;
    }
}

TEST(TimeTicks, ANarrowRangeHasOneTickReadToTheMillisecond) {
    const ScopedTimeZone utc("UTC");
    // The range is 0.4 ms wide, less than the finest step in the table above, so a single tick in
    // its middle takes the place of a grid.
    const TickChoice c = chooseTimeTicks(kChristmas, kChristmas + 0.0004, kPixels, extentOf);
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0], kChristmas + 0.0002);
    // The middle lies at 30.2502 seconds and reads as the millisecond it falls in.
    EXPECT_EQ(c.labels.texts[0], "30.250");
    EXPECT_EQ(c.labels.offset, "2026-12-25 14:05");
    // A step of 0 marks a lone tick that belongs to no grid.
    EXPECT_EQ(c.step, 0);
}

TEST(TimeTicks, NoTicksWhereTheCalendarEnds) {
    // 1e12 seconds are some 31,700 years, far outside four-digit years on either side of 1970.
    EXPECT_TRUE(chooseTimeTicks(-1e12, 0, kPixels, extentOf).values.empty());
    EXPECT_TRUE(chooseTimeTicks(0, 1e12, kPixels, extentOf).values.empty());
    EXPECT_TRUE(chooseTimeTicks(0, NAN, kPixels, extentOf).values.empty());
    EXPECT_TRUE(chooseTimeTicks(0, 100, 0, extentOf).values.empty());
    // These ends are roughly the years 68 and 9892. The next line's -6.3e10 falls before year 1,
    // so the lower limit lies between the two.
    EXPECT_TRUE(timeRangeFits(-6e10, 2.5e11));
    EXPECT_FALSE(timeRangeFits(-6.3e10, 0));
    // Ends in the wrong order do not fit, even though both dates are ordinary.
    EXPECT_FALSE(timeRangeFits(1, 0));
}

}  // namespace
