#include "chartfile/timetext/localclock.h"

#include <ctime>

namespace chartfile {

namespace {

// Seconds east of UTC in force at the instant t.
std::int64_t offsetAt(std::int64_t t) {
    const auto at = static_cast<std::time_t>(t);
    std::tm fields{};
    if (localtime_r(&at, &fields) == nullptr)
        return 0;
    return fields.tm_gmtoff;
}

}  // namespace

std::int64_t daysFromCivil(int year, int month, int day) {
    // Years from March, so that a leap day ends its year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t instantOfLocal(std::int64_t localSeconds) {
    // Offsets change at most a few times a year: the ones a day either side are the only two
    // that can hold.
    constexpr std::int64_t kDay = 86400;
    const std::int64_t before = offsetAt(localSeconds - kDay);
    const std::int64_t after = offsetAt(localSeconds + kDay);
    const std::int64_t early = localSeconds - before, late = localSeconds - after;
    const bool earlyHolds = offsetAt(early) == before, lateHolds = offsetAt(late) == after;
    if (earlyHolds && lateHolds)
        return early < late ? early : late;
    if (lateHolds)
        return late;
    return early;
}

std::int64_t LocalClock::instantOf(std::int64_t localSeconds) {
    constexpr std::int64_t kHour = 3600;
    const std::int64_t hour = localSeconds / kHour * kHour - (localSeconds % kHour < 0 ? kHour : 0);
    if (!known_ || hour != hour_) {
        const std::int64_t first = instantOfLocal(hour), last = instantOfLocal(hour + kHour - 1);
        known_ = last - first == kHour - 1;
        hour_ = hour;
        offset_ = hour - first;
        if (!known_)
            return instantOfLocal(localSeconds);  // the clocks change within this hour
    }
    return localSeconds - offset_;
}

}  // namespace chartfile
