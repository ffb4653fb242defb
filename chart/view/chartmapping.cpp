/*
 * Converts between data values and pixels, one linear axis at a time, and finds the finite ranges
 * such axes can run through. The constructor fixes each axis' scale and origin once, so that
 * mapping a point is one subtraction, one multiplication and one addition.
 */
#include "chart/view/chartmapping.h"

#include <algorithm>
#include <cmath>

// Works in long double, so that where it is wider than double the span of two huge opposite ends
// stays finite. For example, range [0, 10] on rows 110 to 10 gives scale -10 and origin 110, so 4
// lands on row 70.
ChartMapping::Axis::Axis(AxisRange r, int first, int last) : range(r), first(first), last(last) {
    const long double span = static_cast<long double>(r.Max) - r.Min;
    if (span > 0) {
        scale = (static_cast<long double>(last) - first) / span;
        origin = first;
    } else {
        scale = 0;
        origin = (static_cast<long double>(first) + last) / 2;
    }
    scaleF = static_cast<double>(scale);  // infinite for a span near the smallest double
    originF = static_cast<double>(origin);
}

double ChartMapping::Axis::data(double p) const {
    const long double span = static_cast<long double>(range.Max) - range.Min;
    // A single-pixel axis would divide by zero below, so it answers with the middle of the range,
    // as an empty span does.
    if (!(span > 0) || first == last)
        return range.Min / 2 + range.Max / 2;
    const long double v = range.Min + (static_cast<long double>(p) - first) / (last - first) * span;
    return static_cast<double>(v);
}

// Y runs from the bottom row to the top one, which makes its scale negative because pixel rows
// grow downwards.
ChartMapping::ChartMapping(AxisRange x, AxisRange y, const QRect& plot)
    : plot_(plot), x_(x, plot.left(), plot.right()), y_(y, plot.bottom(), plot.top()) {}

namespace {

std::optional<AxisRange> finiteRange(std::span<const double> values,
                                     std::optional<PointStore::Bounds> bounds) {
    if (!bounds)
        return std::nullopt;
    if (std::isfinite(bounds->min) && std::isfinite(bounds->max))
        return AxisRange{bounds->min, bounds->max};
    // The cached bounds skip NaN only; an infinity needs a look at every value.
    std::optional<AxisRange> r;
    // NaN and infinities are passed over: infinity, 3, NaN, 5 gives [3, 5]. With no finite value
    // the result stays empty.
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        if (!r) {
            r = AxisRange{v, v};
        } else {
            r->Min = std::min(r->Min, v);
            r->Max = std::max(r->Max, v);
        }
    }
    return r;
}

}  // namespace

std::optional<AxisRange> finiteXRange(const PointStore& points) {
    return finiteRange(points.xs(), points.xBounds());
}

std::optional<AxisRange> finiteYRange(const PointStore& points) {
    return finiteRange(points.ys(), points.yBounds());
}

std::optional<AxisRange> unite(std::optional<AxisRange> a, std::optional<AxisRange> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return AxisRange{std::min(a->Min, b->Min), std::max(a->Max, b->Max)};
}
