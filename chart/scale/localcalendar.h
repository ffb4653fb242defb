#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/scale/knownvalues.h"

// Instants and the local calendar: the time zone in force (TZ) through localtime_r alone, whose
// rules know nothing of the C locale. Instants are whole milliseconds since 1970-01-01 UTC.

// A local wall-clock reading.
struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days from 1970-01-01 to a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

// Milliseconds east of UTC in force at an instant.
std::int64_t utcOffsetMs(std::int64_t instantMs);

// A wall-clock reading counted in milliseconds as if it were UTC, and back.
std::int64_t wallMs(const LocalTime& t);
LocalTime localTimeOfWall(std::int64_t wallMs);

LocalTime localTimeAt(std::int64_t instantMs);

// The instant at which local clocks read `wallMs`. A reading that occurs twice (clocks set back)
// is the earlier instant; one that never occurs (clocks set forward) reads with the offset before
// the change, so 02:30 in a gap from 02:00 to 03:00 is the instant of 03:30.
std::int64_t instantOfWall(std::int64_t wallMs);

// The same answers for many instants near each other, as a time axis' search asks them: each
// second's offset is asked of the zone once (localtime_r costs more than the rest of a tick), and
// the search asks for each midnight's neighbours and the ticks of coarser steps again.
class LocalZone {
  public:
    std::int64_t utcOffsetMs(std::int64_t instantMs);
    LocalTime localTimeAt(std::int64_t instantMs);
    std::int64_t instantOfWall(std::int64_t wallMs);

  private:
    // Seconds spread over the table's slots (Fibonacci hashing).
    struct Hash {
        std::size_t operator()(std::int64_t second) const {
            return static_cast<std::size_t>(
                (static_cast<std::uint64_t>(second) * 0x9E3779B97F4A7C15ull) >> 32);
        }
    };
    KnownValues<std::int64_t, std::int64_t, Hash> known_;  // the offset of each second asked
};

// "Jan" ... "Dec", whatever the locale.
const char* monthAbbreviation(int month);

// The full local date and time of an instant in seconds, to the millisecond:
// "2026-12-25 14:05:30.250".
std::string localDateTimeText(double seconds);
