/*
 * Turns mouse drags into a zoom box, a restore or a panned view. Pixel positions become data
 * values through ChartMapping, and rangeOf then orders each pair or refuses it when an end is not
 * finite.
 */
#include "zoompan.h"

#include <cmath>

namespace {

std::optional<AxisRange> rangeOf(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return a <= b ? AxisRange{a, b} : AxisRange{b, a};
}

}  // namespace

DragKind leftDragKind(QPoint from, QPoint to) {
    const QPoint d = to - from;
    if (d.x() > 0 && d.y() > 0)
        return DragKind::Zoom;
    // One negative direction is enough, so (10, -1) restores, while (3, 0) does neither.
    if (d.x() < 0 || d.y() < 0)
        return DragKind::Restore;
    return DragKind::None;
}

std::optional<ChartView> zoomedView(const ChartMapping& m, QPoint from, QPoint to) {
    const auto x = rangeOf(m.dataX(from.x()), m.dataX(to.x()));
    const auto y = rangeOf(m.dataY(from.y()), m.dataY(to.y()));
    // One refused axis drops the whole box, unlike panning, where each axis falls back on its own.
    if (!x || !y)
        return std::nullopt;
    return ChartView{*x, *y};
}

ChartView pannedView(const ChartMapping& m, QPoint delta, TPanningMode mode) {
    ChartView v{m.xRange(), m.yRange()};
    const QRect& p = m.plot();
    if (mode == TPanningMode::pmHorizontal || mode == TPanningMode::pmBoth) {
        // Subtracting the drag makes the data follow the mouse.
        if (auto x = rangeOf(m.dataX(p.left() - delta.x()), m.dataX(p.right() - delta.x()))) {
            v.x = *x;
        }
    }
    if (mode == TPanningMode::pmVertical || mode == TPanningMode::pmBoth) {
        if (auto y = rangeOf(m.dataY(p.bottom() - delta.y()), m.dataY(p.top() - delta.y()))) {
            v.y = *y;
        }
    }
    return v;
}
