// Writes tickcases.txt (see tickcases.h): the views below and the ticks chosen for each, number
// axes in every font and separator, time axes in zones with and without summer time. Run as
//   tickcases_dump > tests/chart/scale/tickcases.txt
// The file holds the answers of the searches as they stood before they were made faster; any
// later search must give the same answers, which tickcases_test checks.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/chart/scale/tickcases.h"
#include "tests/support/timezone.h"

namespace {

using tickcases::View;

constexpr double kPixels[] = {25, 60, 120, 250, 399, 599, 1000, 1700};

class Views {
  public:
    explicit Views(std::uint64_t seed) : random_(seed) {}

    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(random_() >> 11) * 0x1p-53;
    }
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    double pixels() { return kPixels[below(std::size(kPixels))]; }

    void add(char kind, const std::string& zone, double min, double max) {
        View v{kind, zone, min, max, pixels(), below(tickcases::kFonts), below(3) == 0 ? ',' : '.'};
        all.push_back(v);
    }

    std::vector<View> all;

  private:
    std::mt19937_64 random_;
};

void numberViews(Views& v) {
    // Ends that the searches treat apart: lone spans, subnormals, the whole range of doubles,
    // offsets and factors, zero inside or at an end, negative ranges.
    const double edges[][2] = {
        {0, 1},
        {0, 300},
        {-1, 1},
        {-0.5, 0.5},
        {0, 0},
        {7, 7},
        {1e9, 1e9 + 300},
        {150 - 4e-10, 150 + 4e-10},
        {-1e300, 1e300},
        {-DBL_MAX, DBL_MAX},
        {0, DBL_MAX},
        {-DBL_MAX, -DBL_MAX / 3},
        {1e-310, 2e-310},
        {5e-324, 1e-322},
        {-1e-5, 1e-5},
        {123456789, 123456789.5},
        {-987654321.123, -987654321},
        {1e15, 1e15 + 1},
        {1e16, 1e16 + 64},
        {9007199254740992, 9007199254741092},
        {-3e-7, 8e-7},
        {0.1, 0.3},
        {999999, 1000001},
        {-1.0000001, 1.0000001},
        {0, 999999},
        {-1.0999999999999, 1.0999999999999},
        {1, 1 + 1e-15},
        {-2.5e-3, -2.4e-3},
        {42, 42 + 3e-14},
        {1e20, 1.0000000001e20},
        {-7e12, 3e13},
        {0.000123, 0.000987},
        {-1e-100, 1e-100},
        {6.02e23, 6.03e23},
    };
    for (const auto& e : edges) {
        for (int i = 0; i < 4; ++i)
            v.add('N', "-", e[0], e[1]);
    }
    for (int i = 0; i < 450; ++i) {
        const int k = v.below(10) == 0 ? v.below(600) - 300 : v.below(29) - 12;
        const double span = v.uniform(1, 10) * std::pow(10.0, k);
        double min = 0;
        switch (v.below(5)) {
            case 0:
                break;
            case 1:
                min = -span * v.uniform(0, 1);
                break;
            case 2:  // far from zero: an offset
                min = v.uniform(-10, 10) * std::pow(10.0, k + 1 + v.below(10));
                break;
            case 3:
                min = -span * v.uniform(1, 100);
                break;
            default:
                min = span * v.uniform(0, 5);
                break;
        }
        const double max = min + span;
        if (std::isfinite(min) && std::isfinite(max))
            v.add('N', "-", min, max);
    }
}

void timeViews(Views& v) {
    const char* zones[] = {"UTC",
                           "Europe/Berlin",
                           "America/New_York",
                           "Australia/Lord_Howe",
                           "Asia/Kolkata",
                           "America/St_Johns",
                           "Pacific/Apia",
                           "Pacific/Chatham",
                           "America/Sao_Paulo",
                           "Europe/London"};
    // Near changes of clocks: Berlin and New York in 2026, Lord Howe's half hour, Apia's day
    // left out at the end of 2011, and the years around 1970 and 2000.
    const double near[] = {1774746000, 1792890000, 1772953200, 1793512800,   1775313000,
                           1325239200, 0,          951782399,  1798207530.25};
    const double kEarliest = -62135596800.0 + 3 * 86400, kLatest = 253402300800.0 - 3 * 86400;
    for (const char* zone : zones) {
        // The benchmark's view: a million seconds from Christmas 2026.
        v.add('T', zone, 1798207530.25, 1798207530.25 + 999999);
        for (int i = 0; i < 48; ++i) {
            const double span = std::pow(10.0, v.uniform(-3.3, 11.3));
            double min = 0;
            switch (v.below(4)) {
                case 0:
                case 1:
                    min = near[v.below(std::size(near))] - span * v.uniform(0, 1);
                    break;
                case 2:
                    min = v.uniform(-2.2e9, 4.1e9);  // 1900 to 2100
                    break;
                default:
                    min = v.uniform(kEarliest, kLatest - span);
                    break;
            }
            if (v.below(3) == 0)
                min = std::round(min * 1000) / 1000;  // on a millisecond
            const double max = std::min(min + span, kLatest);
            if (min >= kEarliest)
                v.add('T', zone, min, max);
        }
    }
}

}  // namespace

int main() {
    Views views(20261226);
    numberViews(views);
    timeViews(views);
    for (const View& view : views.all) {
        std::string text;
        if (view.kind == 'T') {
            const ScopedTimeZone zone(view.zone.c_str());
            text = tickcases::line(view, tickcases::choose(view));
        } else {
            text = tickcases::line(view, tickcases::choose(view));
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
