/*
 * Converts between instants, wall-clock readings in milliseconds and calendar fields. The free
 * utcOffsetMs is the one place that asks the system's time zone; the date conversions are integer
 * arithmetic. instantOfWallBy serves both the free functions and LocalZone, which differ in where
 * offsets come from: LocalZone keeps each answer as long as it lives, so a change of TZ does not
 * reach seconds it already knows.
 */
#include "chart/scale/localcalendar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace {

constexpr std::int64_t kDayMs = 86400000;

// Division in C++ truncates toward zero; this rounds down, so times before 1970 fall in the right
// second or day: floorDiv(-1, 1000) is -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// `width` digits of a non-negative value, zero-padded.
void appendDigits(std::string& out, int value, int width) {
    char text[12];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // A number longer than `width` is written whole; without the max, its negative padding would
    // turn into a huge count.
    out.append(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(end - text))),
               '0');
    out.append(text, end);
}

// The instant at which local clocks read `wall`, with the offsets `offsetAt` gives.
template <typename OffsetAt>
std::int64_t instantOfWallBy(std::int64_t wall, OffsetAt&& offsetAt) {
    // Offsets change at most a few times a year: the ones a day either side are the only two
    // that can hold.
    const std::int64_t before = offsetAt(wall - kDayMs);
    const std::int64_t after = offsetAt(wall + kDayMs);
    const std::int64_t early = wall - before, late = wall - after;
    // The earlier offset's reading stands unless the later one's holds too; whether the earlier
    // holds matters only then, so most days ask the zone twice, and neighbouring days share those.
    const bool lateHolds = before != after && offsetAt(late) == after;
    // In a gap from 02:00 to 03:00 (offset 1 h, then 2 h), 02:30 gives late = 00:30 UTC, where 1 h
    // still holds, so early = 01:30 UTC is returned, which clocks show as 03:30.
    if (!lateHolds)
        return early;
    // With clocks set back from 03:00 to 02:00 (2 h, then 1 h), 02:30 holds both at 00:30 and at
    // 01:30 UTC, and the first wins; at noon that day only the later offset holds.
    const bool earlyHolds = offsetAt(early) == before;
    return earlyHolds && early < late ? early : late;
}

}  // namespace

std::int64_t daysFromCivil(int year, int month, int day) {
    // Years from March, so that a leap day ends its year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Eras are 400 years of 146097 days; the -399 rounds negative years down, so year -1 falls in
    // era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the days before month m: 31 for
    // April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
    // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t utcOffsetMs(std::int64_t instantMs) {
    const auto at = static_cast<std::time_t>(floorDiv(instantMs, 1000));
    std::tm fields{};
    // An instant the C library cannot convert is treated as UTC.
    if (localtime_r(&at, &fields) == nullptr)
        return 0;
    return static_cast<std::int64_t>(fields.tm_gmtoff) * 1000;
}

std::int64_t wallMs(const LocalTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kDayMs + t.hour * 3600000LL +
           t.minute * 60000LL + t.second * 1000LL + t.millisecond;
}

LocalTime localTimeOfWall(std::int64_t wall) {
    LocalTime t;
    const std::int64_t days = floorDiv(wall, kDayMs);
    civilFromDays(days, t.year, t.month, t.day);
    // Rounding the day down keeps this within 0..86399999: wall -1 is day -1 at 23:59:59.999.
    auto ms = static_cast<int>(wall - days * kDayMs);
    t.hour = ms / 3600000;
    t.minute = ms / 60000 % 60;
    t.second = ms / 1000 % 60;
    t.millisecond = ms % 1000;
    return t;
}

LocalTime localTimeAt(std::int64_t instantMs) {
    return localTimeOfWall(instantMs + utcOffsetMs(instantMs));
}

std::int64_t instantOfWall(std::int64_t wall) {
    return instantOfWallBy(wall, [](std::int64_t instant) { return utcOffsetMs(instant); });
}

std::int64_t LocalZone::utcOffsetMs(std::int64_t instantMs) {
    // Keyed by whole second, so instants 1500 and 1999 share one entry.
    return known_.of(floorDiv(instantMs, 1000),
                     [](std::int64_t second) { return ::utcOffsetMs(second * 1000); });
}

LocalTime LocalZone::localTimeAt(std::int64_t instantMs) {
    return localTimeOfWall(instantMs + utcOffsetMs(instantMs));
}

std::int64_t LocalZone::instantOfWall(std::int64_t wall) {
    return instantOfWallBy(wall, [this](std::int64_t instant) { return utcOffsetMs(instant); });
}

const char* monthAbbreviation(int month) {
    static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string localDateTimeText(double seconds) {
    // The bound keeps the milliseconds within 1e18, which fits 64 bits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return {};
    // Rounded before it is split into fields, so 1.9996 s carries into second 2 instead of showing
    // 1000 milliseconds.
    const LocalTime t = localTimeAt(static_cast<std::int64_t>(std::llround(seconds * 1000)));
    std::string out;
    if (t.year < 0)
        out += '-';
    appendDigits(out, std::abs(t.year), 4);
    out += '-';
    appendDigits(out, t.month, 2);
    out += '-';
    appendDigits(out, t.day, 2);
    out += ' ';
    appendDigits(out, t.hour, 2);
    out += ':';
    appendDigits(out, t.minute, 2);
    out += ':';
    appendDigits(out, t.second, 2);
    out += '.';
    appendDigits(out, t.millisecond, 3);
    return out;
}
