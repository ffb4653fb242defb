/*
 * Turns drags and pan steps into new axis ranges. Pixels become data values through ChartMapping,
 * and rangeOf refuses ends that are not finite and puts the others in order. narrowestShare
 * expresses the zoom limit as a scale, which zoomedView falls back on for boxes that are too
 * narrow, while keepsNarrowestSpan tests a finished range.
 */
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

// Moves both ends by the same share of the span: 0 to 10 by 0.1 gives 1 to 11. A result outside
// the double range leaves the range as it was.
AxisRange shifted(AxisRange r, double fraction) {
    const long double by = (static_cast<long double>(r.Max) - r.Min) * fraction;
    const auto moved = rangeOf(static_cast<double>(r.Min + by), static_cast<double>(r.Max + by));
    return moved.value_or(r);
}

// A range of `span` about `mid`.
std::optional<AxisRange> rangeAbout(long double mid, long double span) {
    return rangeOf(static_cast<double>(mid - span / 2), static_cast<double>(mid + span / 2));
}

// Each end is halved before adding, so two huge ends of the same sign cannot overflow the sum.
long double midOf(AxisRange r) {
    return static_cast<long double>(r.Min) / 2 + static_cast<long double>(r.Max) / 2;
}

long double spanOf(AxisRange r) {
    return static_cast<long double>(r.Max) - r.Min;
}

}  // namespace

double narrowestSpan(AxisRange r, double floor) {
    return std::max(floor, kMinViewValues * valueSpacing(r.Min, r.Max));
}

double narrowestShare(AxisRange r, double floor) {
    const long double span = spanOf(r);
    // Keeps a zero span out of the division below.
    if (!(span > 0))
        return 0.0;
    const double share = static_cast<double>(narrowestSpan(r, floor) / span);
    const bool atFloor =
        std::fabs(static_cast<double>(span) - floor) <= kFloorSlack * valueSpacing(r.Min, r.Max);
    // Rounded ends can leave the span a hair above the floor, with a share just under 1; raising
    // it to 1 stops further tiny zooms.
    return atFloor ? std::max(share, 1.0) : share;
}

bool keepsNarrowestSpan(double lo, double hi, double floor) {
    const double span = hi - lo;
    // The slack applies to the floor only; the limit from the value spacing is strict.
    return span >= narrowestSpan({lo, hi}) && span + kFloorSlack * valueSpacing(lo, hi) >= floor;
}

DragKind leftDragKind(QPoint from, QPoint to) {
    const QPoint d = to - from;
    // Zooming needs both directions, restoring only one: (8, 2) does nothing, (8, -6) restores.
    if (d.x() >= kMinDragPixels && d.y() >= kMinDragPixels)
        return DragKind::Zoom;
    if (d.x() <= -kMinDragPixels || d.y() <= -kMinDragPixels)
        return DragKind::Restore;
    return DragKind::None;
}

std::optional<ChartView> zoomedView(const ChartMapping& m, QPoint from, QPoint to, double xFloor) {
    const auto x = rangeOf(m.dataX(from.x()), m.dataX(to.x()));
    const auto y = rangeOf(m.dataY(from.y()), m.dataY(to.y()));
    if (!x || !y)
        return std::nullopt;
    const ChartView box{*x, *y};
    // A share above 1 means that the box is already narrower than its axis allows.
    if (narrowestShare(box.x, xFloor) <= 1 && narrowestShare(box.y) <= 1)
        return box;
    // Too narrow: both axes zoom by one factor, the deepest the narrowest spans allow, about the
    // box's centre.
    const ChartView shown{m.xRange(), m.yRange()};
    // The larger share wins, so shares 0.01 and 0.002 scale both axes by 0.01. The cap at 1 keeps
    // a view already at its limit from widening.
    const double scale =
        std::min(1.0, std::max(narrowestShare(shown.x, xFloor), narrowestShare(shown.y)));
    const auto zx = rangeAbout(midOf(box.x), spanOf(shown.x) * scale);
    const auto zy = rangeAbout(midOf(box.y), spanOf(shown.y) * scale);
    if (!zx || !zy)
        return std::nullopt;
    return ChartView{*zx, *zy};
}

ChartView pannedView(const ChartMapping& m, QPoint delta, TPanningMode mode) {
    ChartView v{m.xRange(), m.yRange()};
    const QRect& p = m.plot();
    if (pansX(mode)) {
        // The new range is read at the plot edges moved back by the drag: 20 pixels to the right
        // shows what lay from 20 pixels left of the plot.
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
