#pragma once

#include <string_view>

// Reading an ISO 8601 date or date and time as seconds since 1970-01-01 00:00 UTC.
namespace chartfile {

enum class DateTimeFailure {
    None,
    // Not "YYYY-MM-DD" at the start: too few digits, another separator, the empty text.
    BadDate,
    // A month or a day its year does not have (2026-02-29, 2026-13-01, 2026-04-31).
    NoSuchDay,
    // Neither "T" nor one space between date and time, or not "hh:mm" after it.
    BadTime,
    // An hour past 23, a minute or second past 59 (no leap seconds, no 24:00).
    NoSuchTime,
    // A "." without digits after it, or more than nine digits.
    BadFraction,
    // Something other than "Z" or "+hh:mm"/"-hh:mm" after the time; an offset past 23:59.
    BadZone,
};

struct DateTimeResult {
    double seconds = 0;  // since the epoch, the double nearest to the exact value
    DateTimeFailure failure = DateTimeFailure::None;
};

// The whole text, nothing before or after it:
//   2026-12-25                     local midnight
//   2026-12-25T14:05               or with a space for the "T"; local time
//   2026-12-25 14:05:30.250        seconds with up to nine decimals
//   2026-12-25T14:05:30Z           UTC
//   2026-12-25T14:05:30.25+01:00   an offset east of UTC (-hh:mm west)
// A local time is read in the time zone in force (TZ); see instantOfLocal for the hours that a
// change of clocks repeats or skips.
DateTimeResult readDateTime(std::string_view text);
// The same for many texts in a row, the local time zone's offsets kept in `clock`.
class LocalClock;
DateTimeResult readDateTime(std::string_view text, LocalClock& clock);

// Whether a text starts as a date does ("YYYY-MM-DD"): how a column of times tells itself from
// one of numbers.
bool startsAsDate(std::string_view text);

}  // namespace chartfile
