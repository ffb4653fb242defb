/*
 * Turns wheel movement and modifier keys into a scale and a choice of axes, and applies such a
 * scale to a view. zoomedViewAbout first cuts the scale back with limitedZoomScale, then scales
 * the chosen axes with zoomedAbout, keeping the old range where that gives none.
 */
#include "chart/view/wheelzoom.h"

#include <algorithm>
#include <cmath>

double wheelZoomScale(int angleDelta) {
    // A delta of 60 gives about 0.922, and -120 gives about 1.176.
    return std::pow(kZoomPerNotch, static_cast<double>(angleDelta) / kWheelNotch);
}

ZoomAxes zoomAxesFor(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl == shift)
        return ZoomAxes::Both;
    return ctrl ? ZoomAxes::X : ZoomAxes::Y;
}

std::optional<AxisRange> zoomedAbout(AxisRange r, double anchor, double scale, double floor) {
    const long double a = anchor;
    const auto lo = static_cast<double>(a - (a - r.Min) * scale);
    const auto hi = static_cast<double>(a + (r.Max - a) * scale);
    const double span = hi - lo;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(span))
        return std::nullopt;
    if (scale < 1 && !keepsNarrowestSpan(lo, hi, floor))
        return std::nullopt;
    return AxisRange{lo, hi};
}

double limitedZoomScale(const ChartView& v, double scale, ZoomAxes axes, double xFloor) {
    // Written negated so that a NaN scale also leaves here instead of reaching the clamp.
    if (!(scale < 1))
        return scale;
    double limit = 0;
    if (axes != ZoomAxes::Y)
        limit = std::max(limit, narrowestShare(v.x, xFloor));
    if (axes != ZoomAxes::X)
        limit = std::max(limit, narrowestShare(v.y));
    // With shares 0.2 and 0.5, a scale of 0.1 becomes 0.5. A share above 1 counts as 1, so zooming
    // in cannot widen the view.
    return std::clamp(scale, std::min(limit, 1.0), 1.0);
}

ChartView zoomedViewAbout(const ChartView& v, double ax, double ay, double scale, ZoomAxes axes,
                          double xFloor) {
    scale = limitedZoomScale(v, scale, axes, xFloor);
    if (scale == 1)
        return v;
    ChartView out = v;
    if (axes != ZoomAxes::Y)
        out.x = zoomedAbout(v.x, ax, scale, xFloor).value_or(v.x);
    if (axes != ZoomAxes::X)
        out.y = zoomedAbout(v.y, ay, scale).value_or(v.y);
    return out;
}
