#include "chart/view/wheelzoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Relative to the larger end: below this a range holds too few doubles for a plot's pixels.
constexpr double kMinRelativeSpan = 1e-12;

}  // namespace

double wheelZoomScale(int angleDelta) {
    return std::pow(kZoomPerNotch, static_cast<double>(angleDelta) / kWheelNotch);
}

ZoomAxes zoomAxesFor(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl == shift)
        return ZoomAxes::Both;
    return ctrl ? ZoomAxes::X : ZoomAxes::Y;
}

std::optional<AxisRange> zoomedAbout(AxisRange r, double anchor, double scale) {
    const long double a = anchor;
    const auto lo = static_cast<double>(a - (a - r.Min) * scale);
    const auto hi = static_cast<double>(a + (r.Max - a) * scale);
    const double span = hi - lo;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(span))
        return std::nullopt;
    if (scale < 1 && !(span > kMinRelativeSpan * std::max(std::fabs(lo), std::fabs(hi))))
        return std::nullopt;
    return AxisRange{lo, hi};
}

ChartView zoomedViewAbout(const ChartView& v, double ax, double ay, double scale, ZoomAxes axes) {
    ChartView out = v;
    if (axes != ZoomAxes::Y)
        out.x = zoomedAbout(v.x, ax, scale).value_or(v.x);
    if (axes != ZoomAxes::X)
        out.y = zoomedAbout(v.y, ay, scale).value_or(v.y);
    return out;
}
