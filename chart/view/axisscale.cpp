#include "chart/view/axisscale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A grid finer than this many lines per axis is never wanted; it bounds the work for any range.
constexpr double kMaxTicks = 1000;
// No label is narrower than this, gap included: the search starts there.
constexpr double kMinLabelPixels = 8;

double halfSpan(AxisRange r) {
    return r.Max / 2 - r.Min / 2;
}

// Whether the ends differ by so little that labels at round steps would all read the same.
bool indistinct(AxisRange r) {
    const double magnitude = std::max(std::fabs(r.Min), std::fabs(r.Max));
    return !(halfSpan(r) > magnitude * 1e-13) || !(halfSpan(r) > 0);
}

}  // namespace

double roundStepAtLeast(double raw) {
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    // log10 may land one decade off near a power of ten.
    if (power > raw)
        power /= 10;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

double nextRoundStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = std::round(step / power);
    return (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * power;
}

std::vector<double> multiplesIn(AxisRange range, double step) {
    std::vector<double> out;
    if (!(step > 0) || !std::isfinite(step))
        return out;
    const double first = std::ceil(range.Min / step);
    const double last = std::floor(range.Max / step);
    if (!(last - first < kMaxTicks * 4))
        return out;
    for (double k = first; k <= last; ++k)
        out.push_back(k * step);
    return out;
}

AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent) {
    if (!(pixelLength > 0) || !std::isfinite(range.Min) || !std::isfinite(range.Max))
        return {};
    if (indistinct(range))
        return AxisTicks{0, {range.Min / 2 + range.Max / 2}};

    const double half = halfSpan(range);
    // Pixels per step, without forming the full span (it may exceed the double range).
    auto pixelsPer = [&](double step) { return step / 2 / half * pixelLength; };
    double step =
        roundStepAtLeast(std::max(half / kMaxTicks, half / pixelLength * kMinLabelPixels) * 2);
    for (int tries = 0; tries < 64 && std::isfinite(step); ++tries, step = nextRoundStep(step)) {
        AxisTicks t{step, multiplesIn(range, step)};
        if (t.values.size() <= 1 || pixelsPer(step) >= extent(t))
            return t;
    }
    return {};
}
