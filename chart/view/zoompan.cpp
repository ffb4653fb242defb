#include "chart/view/zoompan.h"

#include <cmath>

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

}  // namespace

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
    return ChartView{*x, *y};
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
