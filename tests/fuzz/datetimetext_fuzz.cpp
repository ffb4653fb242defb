#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "chart/scale/localcalendar.h"
#include "chartfile/timetext/datetimetext.h"
#include "chartfile/timetext/localclock.h"
#include "fuzzcheck.h"

// Any text read as an ISO 8601 date and time, in zones with summer time, odd offsets and a
// history of them: a value read is finite, reads back from the read-out's text, is the same for
// "Z" and "+00:00", moves by exactly the offset when the offset changes, and is the same read
// alone or in a row of readings that share a clock.
namespace {

using chartfile::DateTimeFailure;
using chartfile::readDateTime;
using fuzzcheck::check;

// POSIX rules (Lord Howe's half hour, St. John's -03:30) and zone files with their history
// (Berlin's local mean time of +00:53:28, double summer time).
constexpr const char* kZones[] = {
    "UTC0",
    "Europe/Berlin",
    "Australia/Lord_Howe",
    "America/St_Johns",
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
};

void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

// Milliseconds since the epoch of a value exact to the millisecond (and of any other, rounded).
std::int64_t millisecondsOf(double seconds) {
    return std::llround(seconds * 1000);
}

// "+hh:mm" or "-hh:mm" for seconds east of UTC.
std::string offsetText(int east) {
    std::string out(1, east < 0 ? '-' : '+');
    const int minutes = std::abs(east) / 60;
    for (const int part : {minutes / 60, minutes % 60}) {
        out += static_cast<char>('0' + part / 10);
        out += static_cast<char>('0' + part % 10);
        out += ':';
    }
    out.pop_back();
    return out;
}

// The text up to its zone, and whether it has a time of day (only those may take a zone).
struct Split {
    std::string_view wall;
    std::string_view zone;
    bool hasTime = false;
};

Split split(std::string_view text) {
    Split s{text, {}, text.size() > 10};
    if (!text.empty() && text.back() == 'Z') {
        s.wall = text.substr(0, text.size() - 1);
        s.zone = text.substr(text.size() - 1);
    } else if (text.size() > 16 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-')) {
        s.wall = text.substr(0, text.size() - 6);
        s.zone = text.substr(text.size() - 6);
    }
    return s;
}

// The read-out writes the millisecond nearest to the value; reading it gives that millisecond
// again, exactly the value where the text had no more decimals.
void checkRoundTrip(std::string_view text, double value, bool exact) {
    const std::string shown = localDateTimeText(value);
    // The read-out writes years outside 0000..9999 with more digits or a sign, which no reading
    // takes.
    if (shown.size() != 23)
        return;
    const chartfile::DateTimeResult back = readDateTime(shown);
    check(back.failure == DateTimeFailure::None, "the read-out's text does not read", shown);
    if (millisecondsOf(back.seconds) == millisecondsOf(value)) {
        check(!exact || back.seconds == value, "the read-out's text reads as another value", text);
        return;
    }
    // Only a reading that the clocks show twice may come back as another instant: the earlier
    // one, which shows the same text.
    check(back.seconds < value && localDateTimeText(back.seconds) == shown,
          "the read-out's text reads as another instant", text);
}

// Whether `a` lies `seconds` after `b`: to the millisecond for texts of up to three decimals,
// which read exactly that far; else to the rounding of the two values.
bool shiftedBy(double a, double b, std::int64_t seconds, bool exact) {
    if (exact)
        return millisecondsOf(a) - millisecondsOf(b) == seconds * 1000;
    const double ulps = std::nextafter(std::fabs(a), HUGE_VAL) - std::fabs(a) +
                        std::nextafter(std::fabs(b), HUGE_VAL) - std::fabs(b);
    return std::fabs(static_cast<long double>(a) - b - seconds) <= ulps;
}

void checkZones(std::string_view text, double value, const Split& s, bool exact) {
    const std::string wall(s.wall);
    const double utc = readDateTime(wall + "Z").seconds;
    for (const char* same : {"Z", "+00:00", "-00:00"})
        check(readDateTime(wall + same).seconds == utc, "UTC forms read differently", text);
    if (!s.zone.empty()) {
        // The zone's offset, recovered from the text itself.
        const int east = s.zone == "Z" ? 0
                                       : (s.zone[0] == '-' ? -1 : 1) *
                                             ((s.zone[1] - '0') * 36000 + (s.zone[2] - '0') * 3600 +
                                              (s.zone[4] - '0') * 600 + (s.zone[5] - '0') * 60);
        check(shiftedBy(utc, value, east, exact), "the offset does not move the value by itself",
              text);
    }
    for (const int east : {-86340, -37800, -3600, 0, 3600, 19800, 50400, 86340}) {
        const double moved = readDateTime(wall + offsetText(east)).seconds;
        check(shiftedBy(utc, moved, east, exact),
              "another offset does not move the value by exactly itself", text);
    }
}

// A local reading is its wall clock reading at the offset then in force, unless the clocks
// skipped that reading; and a clock kept over many readings gives what the plain conversion
// gives.
void checkLocal(std::string_view text, double value, const Split& s, bool exact) {
    const std::string wall(s.wall);
    const double asUtc = readDateTime(wall + "Z").seconds;
    const auto wholeWall = static_cast<std::int64_t>(
        readDateTime(std::string(s.wall.substr(0, s.wall.find('.'))) + "Z").seconds);
    check(shiftedBy(value, asUtc, chartfile::instantOfLocal(wholeWall) - wholeWall, exact),
          "a local reading is not the plain conversion of its wall clock", text);
    const std::int64_t east = utcOffsetMs(millisecondsOf(value)) / 1000;
    if (east % 60 != 0)
        return;  // local mean time: no "+hh:mm" writes it
    const double zoned = readDateTime(wall + offsetText(static_cast<int>(east))).seconds;
    if (zoned == value)
        return;
    // A reading in a gap reads with the offset before the gap, later than the instant at which
    // the offset after it would show that reading; and at that instant the clocks did not.
    check(zoned < value && utcOffsetMs(millisecondsOf(zoned)) != east * 1000,
          "a local reading is not its wall clock at the offset in force", text);
}

void checkText(std::string_view text, chartfile::LocalClock& kept) {
    const chartfile::DateTimeResult r = readDateTime(text);
    check(chartfile::startsAsDate(text) == (r.failure != DateTimeFailure::BadDate),
          "startsAsDate disagrees with the reading", text);
    const chartfile::DateTimeResult inRow = readDateTime(text, kept);
    check(inRow.failure == r.failure &&
              (r.failure != DateTimeFailure::None || inRow.seconds == r.seconds),
          "a reading in a row differs from one alone", text);
    if (r.failure != DateTimeFailure::None)
        return;
    check(std::isfinite(r.seconds), "a reading is not finite", text);
    const Split s = split(text);
    const std::size_t point = s.wall.find('.');
    const bool exact = point == std::string_view::npos || s.wall.size() - point - 1 <= 3;
    checkRoundTrip(text, r.seconds, exact);
    if (!s.hasTime)
        return;
    checkZones(text, r.seconds, s, exact);
    if (s.zone.empty())
        checkLocal(text, r.seconds, s, exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One clock per zone, kept from input to input as a file's column keeps it from line to line.
    static chartfile::LocalClock clocks[std::size(kZones)];
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t z = 0; z < std::size(kZones); ++z) {
        useZone(kZones[z]);
        checkText(text, clocks[z]);
    }
    return 0;
}
