#include "chart/view/zoompan.h"

#include <algorithm>
#include <cmath>

#include "chart/scale/tickchoice.h"

namespace {

std::optional<AxisRange> rangeOf(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return a <= b ? AxisRange{a, b} : AxisRange{b, a};
}

bool pansX(TPanningMode mode) {
    return mode == TPanningMode::pmHorizontal || mode == TPanningMode::pmBoth;
}

bool pansY(TPanningMode mode) {
    return mode == TPanningMode::pmVertical || mode == TPanningMode::pmBoth;
}

AxisRange shifted(AxisRange r, double fraction) {
    const long double by = (static_cast<long double>(r.Max) - r.Min) * fraction;
    const auto moved = rangeOf(static_cast<double>(r.Min + by), static_cast<double>(r.Max + by));
    return moved.value_or(r);
}

// The range grown by `factor` about its middle.
std::optional<AxisRange> grown(AxisRange r, double factor) {
    const long double mid =
        static_cast<long double>(r.Min) / 2 + static_cast<long double>(r.Max) / 2;
    const long double half = (static_cast<long double>(r.Max) - r.Min) / 2 * factor;
    return rangeOf(static_cast<double>(mid - half), static_cast<double>(mid + half));
}

// How much the narrower of the two axes falls short of its narrowest span (1 when neither does).
double shortfall(const ChartView& v) {
    auto of = [](AxisRange r) {
        const long double span = static_cast<long double>(r.Max) - r.Min;
        return span > 0 ? static_cast<double>(narrowestSpan(r) / span) : HUGE_VAL;
    };
    return std::max({1.0, of(v.x), of(v.y)});
}

}  // namespace

double narrowestSpan(AxisRange r) {
    return kMinViewValues * valueSpacing(r.Min, r.Max);
}

DragKind leftDragKind(QPoint from, QPoint to) {
    const QPoint d = to - from;
    if (d.x() >= kMinDragPixels && d.y() >= kMinDragPixels)
        return DragKind::Zoom;
    if (d.x() <= -kMinDragPixels || d.y() <= -kMinDragPixels)
        return DragKind::Restore;
    return DragKind::None;
}

std::optional<ChartView> zoomedView(const ChartMapping& m, QPoint from, QPoint to) {
    const auto x = rangeOf(m.dataX(from.x()), m.dataX(to.x()));
    const auto y = rangeOf(m.dataY(from.y()), m.dataY(to.y()));
    if (!x || !y)
        return std::nullopt;
    ChartView v{*x, *y};
    // Growing moves the ends outwards, where doubles may lie further apart: look again.
    for (double factor = shortfall(v); factor > 1; factor = shortfall(v)) {
        const auto gx = grown(v.x, factor), gy = grown(v.y, factor);
        if (!gx || !gy || !std::isfinite(factor))
            return std::nullopt;
        v = ChartView{*gx, *gy};
    }
    return v;
}

ChartView pannedView(const ChartMapping& m, QPoint delta, TPanningMode mode) {
    ChartView v{m.xRange(), m.yRange()};
    const QRect& p = m.plot();
    if (pansX(mode)) {
        if (auto x = rangeOf(m.dataX(p.left() - delta.x()), m.dataX(p.right() - delta.x()))) {
            v.x = *x;
        }
    }
    if (pansY(mode)) {
        if (auto y = rangeOf(m.dataY(p.bottom() - delta.y()), m.dataY(p.top() - delta.y()))) {
            v.y = *y;
        }
    }
    return v;
}

ChartView shiftedView(const ChartView& v, double fx, double fy, TPanningMode mode) {
    return {pansX(mode) ? shifted(v.x, fx) : v.x, pansY(mode) ? shifted(v.y, fy) : v.y};
}
