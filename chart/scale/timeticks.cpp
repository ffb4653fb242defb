#include "chart/scale/timeticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "chart/scale/localcalendar.h"
#include "chart/scale/tickscore.h"

namespace {

enum class Unit { Millisecond, Second, Minute, Hour, Day, Week, Month, Year };

constexpr std::int64_t kSecondMs = 1000, kMinuteMs = 60 * kSecondMs, kHourMs = 60 * kMinuteMs,
                       kDayMs = 24 * kHourMs;

// A calendar step: `count` units, with its simplicity (1 for one unit or a decade of them, less
// for the rarer counts).
struct Step {
    Unit unit;
    int count;
    double simplicity;
};

constexpr Step kSteps[] = {
    {Unit::Millisecond, 1, 1},   {Unit::Millisecond, 2, 0.6},   {Unit::Millisecond, 5, 0.8},
    {Unit::Millisecond, 10, 1},  {Unit::Millisecond, 20, 0.6},  {Unit::Millisecond, 50, 0.8},
    {Unit::Millisecond, 100, 1}, {Unit::Millisecond, 200, 0.6}, {Unit::Millisecond, 500, 0.8},
    {Unit::Second, 1, 1},        {Unit::Second, 2, 0.6},        {Unit::Second, 5, 0.8},
    {Unit::Second, 10, 0.8},     {Unit::Second, 15, 0.7},       {Unit::Second, 30, 0.8},
    {Unit::Minute, 1, 1},        {Unit::Minute, 2, 0.6},        {Unit::Minute, 5, 0.8},
    {Unit::Minute, 10, 0.8},     {Unit::Minute, 15, 0.7},       {Unit::Minute, 30, 0.8},
    {Unit::Hour, 1, 1},          {Unit::Hour, 2, 0.6},          {Unit::Hour, 3, 0.7},
    {Unit::Hour, 6, 0.8},        {Unit::Hour, 12, 0.8},         {Unit::Day, 1, 1},
    {Unit::Day, 2, 0.6},         {Unit::Week, 1, 0.8},          {Unit::Month, 1, 1},
    {Unit::Month, 3, 0.8},       {Unit::Month, 6, 0.8},         {Unit::Year, 1, 1},
    {Unit::Year, 2, 0.6},        {Unit::Year, 5, 0.8},          {Unit::Year, 10, 1},
    {Unit::Year, 20, 0.6},       {Unit::Year, 50, 0.8},         {Unit::Year, 100, 1},
    {Unit::Year, 200, 0.6},      {Unit::Year, 500, 0.8},        {Unit::Year, 1000, 1},
    {Unit::Year, 2000, 0.6},     {Unit::Year, 5000, 0.8},
};

// The number ticks' weights (tickscore.h) but legibility: time labels have no factor.
constexpr std::size_t kMaxTicks = 200;

// Years 1 to 9999, a little inside so that a day either side stays in them.
constexpr double kEarliest = -62135596800.0 + 2 * 86400, kLatest = 253402300800.0 - 2 * 86400;

// The nominal length of a step: months of 30 days, years of 365.25.
double lengthMs(const Step& s) {
    constexpr double kUnitMs[] = {1, 1e3, 6e4, 3.6e6, 8.64e7, 6.048e8, 2.592e9, 3.15576e10};
    return s.count * kUnitMs[static_cast<int>(s.unit)];
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// A tick: its instant and the local clock's reading there.
struct Tick {
    std::int64_t instant;
    LocalTime local;
};

// Ticks of a step of fixed length on the local clock: instants whose local reading is a multiple
// of the length, found again after a change of offset.
class FixedTicks {
  public:
    FixedTicks(std::int64_t length, LocalZone& zone) : length_(length), zone_(zone) {}

    void between(std::int64_t lo, std::int64_t hi, std::vector<Tick>& out) const {
        out.clear();
        std::int64_t offset = 0;
        std::int64_t t = next(lo - 1, zone_.utcOffsetMs(lo), offset);
        while (t <= hi && out.size() <= kMaxTicks) {
            out.push_back({t, localTimeOfWall(t + offset)});
            const std::int64_t u = t + length_;
            const std::int64_t at = zone_.utcOffsetMs(u);
            t = at == offset ? u : next(t, offset, offset);
        }
    }

  private:
    // The first instant after `after` whose reading is a multiple of the length, with the offset
    // in force there; `offset` was in force at `after`.
    std::int64_t next(std::int64_t after, std::int64_t known, std::int64_t& offset) const {
        std::int64_t best = std::numeric_limits<std::int64_t>::max(), bestOffset = known;
        const std::array<std::int64_t, 2> offsets{known, zone_.utcOffsetMs(after + length_)};
        for (std::int64_t o : offsets) {
            std::int64_t u = ceilDiv(after + 1 + o, length_) * length_ - o;
            for (int tries = 0; tries < 3 && u < best; ++tries, u += length_) {
                if (zone_.utcOffsetMs(u) == o) {
                    best = u;
                    bestOffset = o;
                    break;
                }
            }
        }
        if (best == std::numeric_limits<std::int64_t>::max()) {
            best = after + length_;  // no reading fits: keep stepping
            bestOffset = zone_.utcOffsetMs(best);
        }
        offset = bestOffset;
        return best;
    }

    std::int64_t length_;
    LocalZone& zone_;
};

// Ticks at local midnights: of every day or every other one (counted from 1970-01-01), of Mondays,
// of the first of every month, or of every third or sixth one from January, or of January 1.
void calendarTicks(const Step& s, std::int64_t lo, std::int64_t hi, LocalZone& zone,
                   std::vector<Tick>& out) {
    out.clear();
    const LocalTime start = zone.localTimeAt(lo);
    const auto push = [&](int year, int month, int day) {
        const std::int64_t t = zone.instantOfWall(daysFromCivil(year, month, day) * kDayMs);
        if (t >= lo && t <= hi)
            out.push_back({t, LocalTime{year, month, day}});
        return t <= hi && out.size() <= kMaxTicks;
    };
    switch (s.unit) {
        case Unit::Day:
        case Unit::Week: {
            // Weeks start on Mondays; 1970-01-05 was one.
            const std::int64_t every = s.unit == Unit::Week ? 7 : s.count;
            const std::int64_t phase = s.unit == Unit::Week ? 4 : 0;
            std::int64_t d = daysFromCivil(start.year, start.month, start.day);
            d = ceilDiv(d - phase, every) * every + phase;
            for (;; d += every) {
                int y = 0, m = 0, day = 0;
                civilFromDays(d, y, m, day);
                if (!push(y, m, day))
                    break;
            }
            break;
        }
        case Unit::Month: {
            std::int64_t m = ceilDiv(start.year * 12LL + start.month - 1, s.count) * s.count;
            for (; push(static_cast<int>(floorDiv(m, 12)),
                        static_cast<int>(m - floorDiv(m, 12) * 12) + 1, 1);
                 m += s.count) {
            }
            break;
        }
        default: {
            for (auto y = ceilDiv(start.year, s.count) * s.count;
                 y <= 9999 && push(static_cast<int>(y), 1, 1); y += s.count) {
            }
            break;
        }
    }
}

// The ticks of a step into `out`, whose storage a search reuses from one step to the next.
void ticksOf(const Step& s, std::int64_t lo, std::int64_t hi, LocalZone& zone,
             std::vector<Tick>& out) {
    if (s.unit <= Unit::Hour)
        FixedTicks(static_cast<std::int64_t>(lengthMs(s)), zone).between(lo, hi, out);
    else
        calendarTicks(s, lo, hi, zone, out);
}

void appendDigits(std::string& out, int value, int width) {
    char text[4];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        text[i] = static_cast<char>('0' + value % 10);
    out.append(text, static_cast<std::size_t>(width));
}

std::string yearText(int year) {
    std::string out;
    appendDigits(out, year, 4);
    return out;
}
std::string dayNumber(int day) {
    std::string out;
    appendDigits(out, day, day >= 10 ? 2 : 1);
    return out;
}
std::string dayText(const LocalTime& t) {
    return monthAbbreviation(t.month) + (' ' + dayNumber(t.day));
}
std::string clockText(const LocalTime& t, bool seconds) {
    std::string out;
    appendDigits(out, t.hour, 2);
    out += ':';
    appendDigits(out, t.minute, 2);
    if (seconds) {
        out += ':';
        appendDigits(out, t.second, 2);
    }
    return out;
}
std::string dateText(const LocalTime& t) {
    std::string out = yearText(t.year);
    out += '-';
    appendDigits(out, t.month, 2);
    out += '-';
    appendDigits(out, t.day, 2);
    return out;
}

bool atMidnight(const LocalTime& t) {
    return t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0;
}

// Decimals of a second that steps of `ms` milliseconds need.
int decimalsOf(int ms) {
    return ms >= 100 ? 1 : ms >= 10 ? 2 : 3;
}

// The label of a tick after `previous` (none for the first).
std::string labelOf(const Step& s, const LocalTime& t, const LocalTime* previous) {
    switch (s.unit) {
        case Unit::Year:
            return yearText(t.year);
        case Unit::Month:
            return t.month == 1 ? yearText(t.year) : monthAbbreviation(t.month);
        case Unit::Day:
        case Unit::Week:
            if (t.month == 1 && t.day == 1)
                return yearText(t.year);
            // The day alone once its month is known.
            if (previous && previous->month == t.month)
                return dayNumber(t.day);
            return dayText(t);
        default:
            break;
    }
    if (atMidnight(t))
        return dayText(t);
    if (s.unit == Unit::Hour || s.unit == Unit::Minute)
        return clockText(t, false);
    if (s.unit == Unit::Second)
        return clockText(t, true);
    if (t.second == 0 && t.millisecond == 0)
        return clockText(t, false);
    std::string out;
    appendDigits(out, t.second, 2);
    out += '.';
    const int decimals = decimalsOf(s.count);
    int fraction = t.millisecond;
    for (int i = decimals; i < 3; ++i)
        fraction /= 10;
    appendDigits(out, fraction, decimals);
    return out;
}

// What the labels leave out, from the first tick: its year, date, or date and minute.
std::string sharedText(const Step& s, const LocalTime& first, const std::string& firstLabel) {
    switch (s.unit) {
        case Unit::Year:
            return {};
        case Unit::Month:
        case Unit::Day:
        case Unit::Week: {
            std::string year = yearText(first.year);
            return firstLabel == year ? std::string() : year;
        }
        case Unit::Millisecond:
            return dateText(first) + ' ' + clockText(first, false);
        default:
            return dateText(first);
    }
}

class Search {
  public:
    Search(double min, double max, double pixels, const TextExtent& extent)
        : min_(min), max_(max), span_(max - min), pixels_(pixels), extent_(extent) {
        lo_ = static_cast<std::int64_t>(std::ceil(min * 1000));
        if (static_cast<double>(lo_) / 1000 < min)
            ++lo_;
        hi_ = static_cast<std::int64_t>(std::floor(max * 1000));
        if (static_cast<double>(hi_) / 1000 > max)
            --hi_;
        ticks_.reserve(kMaxTicks + 2);  // as many as a step may give, once
    }

    TickChoice run() {
        TickScore best;
        TickChoice chosen;
        std::vector<const Step*> crowded;
        for (const Step& s : kSteps) {
            const double count = span_ * 1000 / lengthMs(s);
            if (count < 0.5)
                break;  // coarser steps leave at most one tick
            if (count > kMaxTicks)
                continue;
            // Nothing it could score beats the best that fits: coverage and density at most 1.
            if (best.rank == 0 &&
                kTickSimplicity * s.simplicity + kTickCoverage * 1.0 + kTickDensity * 1.0 <=
                    best.value)
                continue;
            // Every label is at least as wide as the unit's shortest.
            if (count > 1 && pixels_ / count < extent_(shortestLabel(s))) {
                crowded.push_back(&s);
                continue;
            }
            consider(s, best, chosen);
        }
        if (best.rank > 2) {
            for (const Step* s : crowded)
                consider(*s, best, chosen);
        }
        if (chosen.values.empty())
            return lone();
        return chosen;
    }

  private:
    static std::string shortestLabel(const Step& s) {
        switch (s.unit) {
            case Unit::Year:
                return "0000";
            case Unit::Month:
                return "May";
            case Unit::Day:
            case Unit::Week:
                return "1";
            case Unit::Second:
                return "00:00:00";
            case Unit::Millisecond:
                return s.count >= 100 ? "00.0" : s.count >= 10 ? "00.00" : "00.000";
            default:
                return "00:00";
        }
    }

    void consider(const Step& s, TickScore& best, TickChoice& chosen) const {
        std::vector<Tick>& ticks = ticks_;
        ticksOf(s, lo_, hi_, zone_, ticks);
        if (ticks.empty())
            return;
        TickChoice t;
        t.values.reserve(ticks.size());
        t.labels.texts.reserve(ticks.size());
        t.step = lengthMs(s) / 1000;
        const LocalTime* previous = nullptr;
        for (const Tick& k : ticks) {
            t.values.push_back(static_cast<double>(k.instant) / 1000);
            t.labels.texts.push_back(labelOf(s, k.local, previous));
            previous = &k.local;
        }
        const TickScore sc = score(s, t);
        if (sc > best) {
            best = sc;
            t.labels.offset = sharedText(s, ticks.front().local, t.labels.texts.front());
            chosen = std::move(t);
        }
    }

    double pixelOf(double v) const { return (v - min_) / span_ * pixels_; }

    TickScore score(const Step& s, const TickChoice& t) const {
        TickScore sc;
        const std::size_t n = t.values.size();
        bool fits = true;
        double widest = 0, previous = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = extent_(t.labels.texts[i]);
            widest = std::max(widest, w);
            if (i > 0 && (w + previous) / 2 > pixelOf(t.values[i]) - pixelOf(t.values[i - 1])) {
                fits = false;
                break;
            }
            previous = w;
        }
        const double ratio = n == 1 ? pixels_ / widest
                                    : (pixelOf(t.values.back()) - pixelOf(t.values.front())) /
                                          static_cast<double>(n - 1) / widest;
        const double density = 2 - std::max(ratio, 1 / ratio);
        const double low = (t.values.front() - min_) / span_;
        const double high = (max_ - t.values.back()) / span_;
        const double coverage = 1 - 0.5 * (low * low + high * high) / 0.01;
        sc.rank = tickRank(fits, n);
        sc.value = fits ? kTickSimplicity * s.simplicity + kTickCoverage * coverage +
                              kTickDensity * density
                        : -static_cast<double>(n);
        return sc;
    }

    // One tick in the middle of a range too narrow for steps, read to the millisecond.
    TickChoice lone() const {
        const double middle = min_ / 2 + max_ / 2;
        const LocalTime t =
            zone_.localTimeAt(static_cast<std::int64_t>(std::llround(middle * 1000)));
        const Step ms{Unit::Millisecond, 1, 1};
        std::string label = labelOf(ms, t, nullptr);
        TickChoice c{0, {middle}, {{label}, "", ""}};
        c.labels.offset = sharedText(ms, t, label);
        return c;
    }

    double min_, max_, span_, pixels_;
    MeasuredExtent extent_;
    mutable LocalZone zone_;
    mutable std::vector<Tick> ticks_;
    std::int64_t lo_ = 0, hi_ = 0;
};

}  // namespace

bool timeRangeFits(double min, double max) {
    return std::isfinite(min) && std::isfinite(max) && min <= max && min >= kEarliest &&
           max <= kLatest;
}

TickChoice chooseTimeTicks(double min, double max, double pixels, const TextExtent& extent) {
    if (!(pixels > 0) || !timeRangeFits(min, max))
        return {};
    return Search(min, max, pixels, extent).run();
}
