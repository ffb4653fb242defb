#pragma once

#include <cstdint>

// The local time zone (TZ, as the C library reads it), through localtime_r alone: its rules
// know nothing of the C locale.
namespace chartfile {

// Days from 1970-01-01 to the proleptic Gregorian date; month 1..12.
std::int64_t daysFromCivil(int year, int month, int day);

// The instant, in seconds since the epoch, at which local clocks read `localSeconds` (a wall
// clock reading counted as if it were UTC). A reading that occurs twice (clocks set back) is the
// earlier instant; one that never occurs (clocks set forward) reads with the offset before the
// change, so 02:30 in a gap from 02:00 to 03:00 is the instant of 03:30.
std::int64_t instantOfLocal(std::int64_t localSeconds);

// instantOfLocal for many readings in a row, as a file's column gives them: an hour of the wall
// clock that no change of clocks cuts keeps its offset, so that the readings within it cost no
// call into the time zone (which takes a lock: threads reading side by side would queue there).
class LocalClock {
  public:
    std::int64_t instantOf(std::int64_t localSeconds);

  private:
    // The wall hour last asked about, in seconds, and its one offset where it has one.
    std::int64_t hour_ = 0;
    bool known_ = false;
    std::int64_t offset_ = 0;
};

}  // namespace chartfile
