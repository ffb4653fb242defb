#include "chart/view/autorange.h"

#include <cmath>
#include <limits>

#include "chart/view/zoompan.h"

namespace {

// One unit of the leading digit of a non-zero finite v: 10^floor(log10 |v|), or 0 where that power
// lies below the doubles.
double leadingDigitUnit(double v) {
    const double magnitude = std::fabs(v);
    double unit = std::pow(10.0, std::floor(std::log10(magnitude)));
    // log10 rounds up just below a power of ten.
    if (unit > magnitude)
        unit /= 10;
    return unit;
}

double clampedToDoubles(long double v) {
    constexpr double largest = std::numeric_limits<double>::max();
    return static_cast<double>(std::fmax(-largest, std::fmin(largest, v)));
}

}  // namespace

std::optional<AxisRange> automaticRange(std::optional<AxisRange> data) {
    if (!data || data->Min != data->Max)
        return data;
    const double v = data->Min;
    const double unit = v == 0 ? 1.0 : leadingDigitUnit(v);
    const double pad = std::fmax(unit, narrowestSpan(*data));
    return AxisRange{clampedToDoubles(static_cast<long double>(v) - pad),
                     clampedToDoubles(static_cast<long double>(v) + pad)};
}
