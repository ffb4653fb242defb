#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

#include "chartmapping.h"
#include "chartsettings.h"

// The two axes' ranges of a view.
struct ChartView {
    AxisRange x, y;
    bool operator==(const ChartView&) const = default;
};

enum class DragKind { None, Zoom, Restore };

// A left drag from `from` to `to` zooms when it goes right and down, and restores the automatic
// axes when it goes left or up; a click that does not move does neither.
DragKind leftDragKind(QPoint from, QPoint to);

// The ranges shown inside the pixel box spanned by the two corners, or none where the box leaves
// the double range.
std::optional<ChartView> zoomedView(const ChartMapping& m, QPoint from, QPoint to);

// The view of `m` moved so that the data under pixel p comes under p + delta, along the
// directions `mode` allows; where that leaves the double range, the view stays.
ChartView pannedView(const ChartMapping& m, QPoint delta, TPanningMode mode);
