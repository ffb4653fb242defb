/*
 * Turns the text of an ISO 8601 date, with or without a time, into seconds since the epoch. One
 * position moves left to right through date, time and zone readers, which fill a shared Parsed,
 * and the first failure ends the reading and is returned. The fields then become a wall-clock
 * count, which either the text's own offset or the LocalClock turns into an instant. The fraction
 * is added last, since zone offsets are whole seconds.
 */
#include "chartfile/timetext/datetimetext.h"

#include <cstdint>

#include "chartfile/timetext/localclock.h"

namespace chartfile {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `at`, moving past them.
bool digits(std::string_view text, std::size_t& at, int count, int& value) {
    // The subtraction is unsigned, so `at` must not lie past the end; the readers here move it
    // only over characters they have checked.
    if (text.size() - at < static_cast<std::size_t>(count))
        return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        if (!isDigit(text[at]))
            return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

bool literal(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must already be 1 to 12.
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

struct Parsed {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // `fractionDigits` decimals of a second
    int fractionDigits = 0;
    bool zoned = false;
    int offsetSeconds = 0;  // east of UTC
};

DateTimeFailure readDate(std::string_view text, std::size_t& at, Parsed& p) {
    if (!digits(text, at, 4, p.year) || !literal(text, at, '-') || !digits(text, at, 2, p.month) ||
        !literal(text, at, '-') || !digits(text, at, 2, p.day))
        return DateTimeFailure::BadDate;
    // The month is tested before daysInMonth is called, as the short circuit keeps a month of 0 or
    // 13 from indexing outside its table.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month))
        return DateTimeFailure::NoSuchDay;
    return DateTimeFailure::None;
}

DateTimeFailure readTime(std::string_view text, std::size_t& at, Parsed& p) {
    if (!digits(text, at, 2, p.hour) || !literal(text, at, ':') || !digits(text, at, 2, p.minute))
        return DateTimeFailure::BadTime;
    if (literal(text, at, ':') && !digits(text, at, 2, p.second))
        return DateTimeFailure::BadTime;
    if (p.hour > 23 || p.minute > 59 || p.second > 59)
        return DateTimeFailure::NoSuchTime;
    if (literal(text, at, '.')) {
        while (at < text.size() && isDigit(text[at])) {
            // Counted before the digit is added, so a tenth digit fails and the fraction stays
            // below 10^9.
            if (++p.fractionDigits > 9)
                return DateTimeFailure::BadFraction;
            p.fraction = p.fraction * 10 + (text[at++] - '0');
        }
        if (p.fractionDigits == 0)
            return DateTimeFailure::BadFraction;
    }
    return DateTimeFailure::None;
}

DateTimeFailure readZone(std::string_view text, std::size_t& at, Parsed& p) {
    if (at == text.size())
        return DateTimeFailure::None;
    p.zoned = true;
    if (literal(text, at, 'Z'))
        return at == text.size() ? DateTimeFailure::None : DateTimeFailure::BadZone;
    // At least one character is left here: the end of the text returned above, and a failed
    // literal moves nothing.
    const char sign = text[at++];
    int hours = 0, minutes = 0;
    if ((sign != '+' && sign != '-') || !digits(text, at, 2, hours) || !literal(text, at, ':') ||
        !digits(text, at, 2, minutes) || at != text.size() || hours > 23 || minutes > 59)
        return DateTimeFailure::BadZone;
    // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
    p.offsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return DateTimeFailure::None;
}

DateTimeFailure parse(std::string_view text, Parsed& p) {
    std::size_t at = 0;
    if (const DateTimeFailure f = readDate(text, at, p); f != DateTimeFailure::None)
        return f;
    // A date alone leaves the time fields at 0 and `zoned` false, so it is read as local midnight.
    if (at == text.size())
        return DateTimeFailure::None;
    if (!literal(text, at, 'T') && !literal(text, at, ' '))
        return DateTimeFailure::BadTime;
    if (const DateTimeFailure f = readTime(text, at, p); f != DateTimeFailure::None)
        return f;
    return readZone(text, at, p);
}

}  // namespace

DateTimeResult readDateTime(std::string_view text) {
    LocalClock clock;
    return readDateTime(text, clock);
}

DateTimeResult readDateTime(std::string_view text, LocalClock& clock) {
    Parsed p;
    if (const DateTimeFailure f = parse(text, p); f != DateTimeFailure::None)
        return {0, f};
    const std::int64_t wall =
        daysFromCivil(p.year, p.month, p.day) * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
    // An offset east of UTC is subtracted: 1970-01-01T01:00+01:00 has wall 3600 and offset 3600,
    // hence instant 0.
    const std::int64_t whole = p.zoned ? wall - p.offsetSeconds : clock.instantOf(wall);
    if (p.fractionDigits == 0)
        return {static_cast<double>(whole)};
    if (p.fractionDigits <= 3) {
        // Milliseconds count exactly in a double: one division rounds to the nearest.
        std::int64_t ms = p.fraction;
        // Pads to three digits: ".25" holds 25 with two digits and becomes 250. Before the epoch
        // the sum still holds: whole -1 with 250 ms is -750 / 1000 = -0.75.
        for (int i = p.fractionDigits; i < 3; ++i)
            ms *= 10;
        return {static_cast<double>(whole * 1000 + ms) / 1000};
    }
    std::int64_t scale = 1;
    for (int i = 0; i < p.fractionDigits; ++i)
        scale *= 10;
    // Four to nine digits: ".0625" adds 625 / 10000 to the whole seconds.
    return {static_cast<double>(static_cast<long double>(whole) +
                                static_cast<long double>(p.fraction) / scale)};
}

bool startsAsDate(std::string_view text) {
    std::size_t at = 0;
    Parsed p;
    // A well-formed date that does not exist, such as 2026-13-01, still counts, so that
    // readDateTime can report it as NoSuchDay.
    return readDate(text, at, p) != DateTimeFailure::BadDate;
}

}  // namespace chartfile
