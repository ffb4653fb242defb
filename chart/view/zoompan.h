#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"

// The two axes' ranges of a view.
struct ChartView {
    AxisRange x, y;
    bool operator==(const ChartView&) const = default;
};

// A view of a range spans at least this many representable doubles: below, its pixels and tick
// labels could no longer be told apart. Every way of zooming in stops there.
constexpr double kMinViewValues = 500;

// The narrowest a time axis' view may become, in seconds: at its finest step, a millisecond, it
// still has room for three ticks.
constexpr double kNarrowestTimeSpan = 0.005;

// The narrowest a view about `r`'s values may become, and no narrower than `floor` (an axis'
// own limit, such as kNarrowestTimeSpan).
double narrowestSpan(AxisRange r, double floor = 0);
// narrowestSpan(r, floor) as a share of r's span; 0 for a single value, which nothing can narrow.
// A span within kFloorSlack doubles of the floor is at it (1 at least): its ends, rounded to
// doubles, cannot come nearer.
double narrowestShare(AxisRange r, double floor = 0);
constexpr double kFloorSlack = 4;
// Whether a span of [lo, hi] keeps to narrowestSpan, the floor within kFloorSlack doubles.
bool keepsNarrowestSpan(double lo, double hi, double floor = 0);

enum class DragKind { None, Zoom, Restore };

// A hand that clicks moves the mouse by a few pixels: shorter drags mean nothing.
constexpr int kMinDragPixels = 5;

// A left drag from `from` to `to` zooms when it goes right and down by at least kMinDragPixels
// each, and restores the automatic axes when it goes that far left or up; anything shorter, a
// click included, does neither.
DragKind leftDragKind(QPoint from, QPoint to);

// The ranges shown inside the pixel box spanned by the two corners, or none where the box leaves
// the double range. A box too narrow for an axis zooms, about its centre, both axes by one
// factor, the deepest their narrowest spans allow: as "+" there, no axis goes on alone. `xFloor`
// is the X axis' own narrowest span.
std::optional<ChartView> zoomedView(const ChartMapping& m, QPoint from, QPoint to,
                                    double xFloor = 0);

// The view of `m` moved so that the data under pixel p comes under p + delta, along the
// directions `mode` allows; where that leaves the double range, the view stays.
ChartView pannedView(const ChartMapping& m, QPoint delta, TPanningMode mode);

// The view moved by `fx` of its width to the right and `fy` of its height upwards, along the
// directions `mode` allows; an axis that would leave the double range stays.
ChartView shiftedView(const ChartView& v, double fx, double fy, TPanningMode mode);
