// The number ticks' search as it stood before it took shortcuts in weighing its candidates: each
// candidate's ends found from its tick values, the finest decade of each q from that q's own
// logarithm, every candidate's pixels per step worked out, the candidates sorted whole. (Its
// answers are those of tickcases.txt.) chart/scale's search must give the same answer to every
// view; tickreference_test holds it to this one.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "chart/scale/tickscore.h"
#include "tests/chart/scale/tickreference.h"

namespace {

// A step q x 10^e, q = num x 10^shift.
struct Nice {
    int num, shift;
};
constexpr Nice kNice[] = {{1, 0}, {5, 0}, {2, 0}, {25, -1}, {4, 0}, {3, 0}};
constexpr int kNiceCount = sizeof kNice / sizeof kNice[0];

// More ticks than this are never wanted; it also keeps tick units within 64 bits.
constexpr long double kMaxTicks = 200;
// How many coarser decades a search tries beyond the finest that could fit.
constexpr int kDecades = 4;

// By squaring, exact up to 10^27 and within a few units of the last place of a long double
// beyond: far finer than a double's. std::pow on long doubles costs too much per tick.
long double power10BySquaring(unsigned n) {
    long double result = 1, base = 10;
    for (; n > 0; n >>= 1, base *= base) {
        if (n & 1)
            result *= base;
    }
    return result;
}

// 10^e and 10^-e as 1 / 10^e, for |e| below kTabled.
constexpr unsigned kTabled = 700;
struct Powers {
    std::array<long double, kTabled> up, down;
};

// The powers a search asks for, from tables of the same values: a search asks for hundreds, and
// a long double's division costs as much as a dozen other steps.
long double power10(int e) {
    static const Powers kPowers = [] {
        Powers p{};
        for (unsigned n = 0; n < kTabled; ++n) {
            p.up[n] = power10BySquaring(n);
            p.down[n] = 1 / p.up[n];
        }
        return p;
    }();
    const unsigned n = e < 0 ? 0u - static_cast<unsigned>(e) : static_cast<unsigned>(e);
    if (n >= kTabled)
        return e < 0 ? 1 / power10BySquaring(n) : power10BySquaring(n);
    return e < 0 ? kPowers.down[n] : kPowers.up[n];
}

// std::floor and a cast, without the x87 rounding-mode switches they cost on a long double:
// from a double's guess, stepped to the exact floor. |x| well inside an int.
int floorToInt(long double x) {
    int n = static_cast<int>(static_cast<double>(x));
    while (static_cast<long double>(n) > x)
        --n;
    while (static_cast<long double>(n) + 1 <= x)
        ++n;
    return n;
}

// floorToInt(std::log10(x)) for x > 0. A double's logarithm is within 1E-12 of the long double's;
// farther than that from a whole number, both have the same floor, and the double's costs a
// fraction. Near a whole number, and beyond a double's normal range, the long double decides.
int floorOfLog10(long double x) {
    if (x > 1e-300L && x < 1e300L) {
        const double approx = std::log10(static_cast<double>(x));
        if (std::fabs(approx - std::round(approx)) > 1e-6)
            return static_cast<int>(std::floor(approx));
    }
    return floorToInt(std::log10(x));
}

struct Candidate {
    int nice = 0;  // index into kNice
    int exponent = 0;
    std::int64_t first = 0, count = 0;  // ticks first..first+count-1 times the step
    double bound = 0;                   // the score with density and legibility at best
    long double step = 0;               // stepOf(nice, exponent)
    double pixelsPerStep = 0, coverage = 0;
};

// The extents of labels, each measured once, known by the unit and decimals that write them: a
// search looks them up by the dozen and writes a label's text only the first time.
class LabelExtents {
  public:
    LabelExtents(const TextExtent& extent, char sep) : extent_(extent), sep_(sep) {}

    double of(std::int64_t unit, int decimals) {
        return known_.of(Label{unit, decimals}, [&](const Label& l) {
            return extent_(labelText(l.unit, l.decimals, sep_));
        });
    }

  private:
    struct Label {
        std::int64_t unit = 0;
        int decimals = 0;
        bool operator==(const Label&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Label& l) const {
            const std::uint64_t key = static_cast<std::uint64_t>(l.unit) * 0x9E3779B97F4A7C15ull +
                                      static_cast<unsigned>(l.decimals);
            return static_cast<std::size_t>((key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull >> 40);
        }
    };

    const TextExtent& extent_;
    char sep_;
    KnownValues<Label, double, Hash> known_;
};

class Search {
  public:
    Search(double min, double max, double pixels, const TextExtent& extent, char sep)
        : min_(min),
          max_(max),
          span_(static_cast<long double>(max) - min),
          pixels_(pixels),
          extent_(extent, sep),
          sep_(sep) {
        units_.reserve(static_cast<std::size_t>(kMaxTicks) + 1);
        shown_.reserve(units_.capacity());
    }

    TickChoice run() {
        std::vector<Candidate> all = candidates();
        std::sort(all.begin(), all.end(),
                  [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
        TickScore best;
        std::optional<Candidate> chosen;
        std::vector<Candidate> crowded;             // steps narrower than the narrowest label
        const double narrowest = extent_.of(0, 0);  // "0"
        for (const Candidate& c : all) {
            if (best.rank == 0 && c.bound <= best.value)
                break;  // nothing left can beat it
            if (c.count > 1 && c.pixelsPerStep < narrowest) {
                crowded.push_back(c);
                continue;
            }
            consider(c, best, chosen);
        }
        // Only where nothing else fits: then the fewest overlaps.
        if (best.rank > 2) {
            for (const Candidate& c : crowded)
                consider(c, best, chosen);
        }
        return chosen ? ticksOf(*chosen) : TickChoice{};
    }

  private:
    // Candidates are weighed by the form of their labels and the labels' extents; only the one
    // chosen has its values and texts written.
    void consider(const Candidate& c, TickScore& best, std::optional<Candidate>& chosen) {
        const TickScore s = score(c);
        if (s > best) {
            best = s;
            chosen = c;
        }
    }

    void unitsOf(const Candidate& c) {
        units_.clear();
        for (std::int64_t k = c.first; k < c.first + c.count; ++k)
            units_.push_back(k * kNice[c.nice].num);
    }

    double pixelsPerStep(const Candidate& c) const {
        return static_cast<double>(pixels_ * c.step / span_);
    }

    long double stepOf(int nice, int exponent) const {
        return kNice[nice].num * power10(exponent + kNice[nice].shift);
    }

    // The tick k x step as the double nearest to its decimal value.
    // `unit` is 10^|unitExp|, unitExp the exponent of the step's unit (q = num x 10^shift).
    static double tickValue(int nice, int unitExp, long double unit, std::int64_t k) {
        const long double n = static_cast<long double>(k) * kNice[nice].num;
        return static_cast<double>(unitExp < 0 ? n / unit : n * unit);
    }

    // The first and last k whose ticks lie in the range. The quotients, in doubles (rounding long
    // doubles to integers costs more than the whole search besides), may miss an end by a unit or
    // so; the ticks' own values settle it.
    std::pair<std::int64_t, std::int64_t> tickIndices(int nice, int exponent,
                                                      long double step) const {
        const auto s = static_cast<double>(step);
        auto first = static_cast<std::int64_t>(std::ceil(min_ / s));
        auto last = static_cast<std::int64_t>(std::floor(max_ / s));
        const int unitExp = exponent + kNice[nice].shift;
        const long double unit = power10(std::abs(unitExp));
        const auto value = [&](std::int64_t k) { return tickValue(nice, unitExp, unit, k); };
        while (value(first - 1) >= min_)
            --first;
        while (value(first) < min_)
            ++first;
        while (value(last + 1) <= max_)
            ++last;
        while (value(last) > max_)
            --last;
        return {first, last};
    }

    std::vector<Candidate> candidates() {
        const double narrowest = std::max(1.0, extent_.of(0, 0));  // "0" is the narrowest label
        // Ticks two doubles apart at least, so that each is a value of its own.
        const long double distinct = span_ / (2 * valueSpacing(min_, max_)) + 1;
        const long double most = std::clamp<long double>(
            std::min<long double>(pixels_ / narrowest + 1, distinct), 2, kMaxTicks);
        std::vector<Candidate> out;
        out.reserve(kNiceCount * kDecades);
        for (int i = 0; i < kNiceCount; ++i) {
            // The finest decade whose step gives at most `most` ticks.
            int e = floorOfLog10(span_ / (most - 1) / kNice[i].num) - kNice[i].shift;
            while (span_ / stepOf(i, e) > most)
                ++e;
            for (int d = 0; d < kDecades; ++d, ++e) {
                const long double step = stepOf(i, e);
                if (step > std::numeric_limits<double>::max())
                    break;
                const auto [first, last] = tickIndices(i, e, step);
                if (last < first)
                    break;
                Candidate c{i, e, first, last - first + 1, 0, step};
                c.pixelsPerStep = pixelsPerStep(c);
                c.coverage = coverage(c);
                c.bound = kTickSimplicity * simplicity(c, true) + kTickCoverage * c.coverage +
                          kTickDensity + kTickLegibility;
                out.push_back(c);
            }
        }
        return out;
    }

    // Zero counts where a label reads zero: with an offset, the tick at the offset.
    static double simplicity(const Candidate& c, bool zero) {
        return 1.0 - static_cast<double>(c.nice) / (kNiceCount - 1) + (zero ? 1 : 0);
    }

    // How close the outer ticks come to the axis' ends, each gap as a share of the range.
    double coverage(const Candidate& c) const {
        const long double step = c.step;
        const auto low = static_cast<double>((c.first * step - min_) / span_);
        const auto high = static_cast<double>((max_ - (c.first + c.count - 1) * step) / span_);
        return 1 - 0.5 * (low * low + high * high) / 0.01;
    }

    TickChoice ticksOf(const Candidate& c) {
        const Nice q = kNice[c.nice];
        const int unitExp = c.exponent + q.shift;
        unitsOf(c);
        TickChoice t;
        t.step = static_cast<double>(c.step);
        const long double unit = power10(std::abs(unitExp));
        t.values.reserve(static_cast<std::size_t>(c.count));
        for (std::int64_t k = c.first; k < c.first + c.count; ++k)
            t.values.push_back(tickValue(c.nice, unitExp, unit, k));
        const LabelForm form = labelForm(units_, unitExp, shown_);
        t.labels = labelsOf(form, shown_, sep_);
        return t;
    }

    TickScore score(const Candidate& c) {
        TickScore s;
        unitsOf(c);
        const LabelForm form = labelForm(units_, c.exponent + kNice[c.nice].shift, shown_);
        const std::size_t n = shown_.size();
        if (n == 0)
            return s;
        const double pixelsPerStep = c.pixelsPerStep;
        // Measuring stops at the first label too wide for its place.
        double widest = 0;
        for (std::int64_t unit : shown_) {
            widest = std::max(widest, extent_.of(unit, form.decimals));
            if (n > 1 && widest > pixelsPerStep)
                break;
        }
        const bool fits = n == 1 || pixelsPerStep >= widest;
        // One label has no neighbour: its density counts as if it filled the axis.
        const double density = n == 1
                                   ? 2 - std::max(pixels_ / widest, widest / pixels_)
                                   : 2 - std::max(pixelsPerStep / widest, widest / pixelsPerStep);
        const double legibility = 1 - (form.factor ? 0.5 : 0) - (form.offset != 0 ? 0.5 : 0);
        s.rank = tickRank(fits, n);
        // A label reads zero where its unit is 0.
        const bool zero = std::find(shown_.begin(), shown_.end(), 0) != shown_.end();
        s.value = kTickSimplicity * simplicity(c, zero) + kTickCoverage * c.coverage +
                  kTickDensity * density + kTickLegibility * legibility;
        if (!fits)
            s.value = -static_cast<double>(n);  // the fewest overlaps
        return s;
    }

    double min_, max_;
    long double span_;
    double pixels_;
    LabelExtents extent_;
    char sep_;
    std::vector<std::int64_t> units_, shown_;
};

}  // namespace

TickChoice referenceTicks(double min, double max, double pixels, const TextExtent& extent,
                          char decimalSeparator) {
    if (!(pixels > 0) || !std::isfinite(min) || !std::isfinite(max) || !(min <= max))
        return {};
    if (!(max - min >= kLoneSpanValues * valueSpacing(min, max)))
        return TickChoice{0, {min / 2 + max / 2}, {{""}, "", ""}};
    return Search(min, max, pixels, extent, decimalSeparator).run();
}
