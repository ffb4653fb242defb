#include "chart/view/chartdrag.h"

#include <algorithm>
#include <cstdlib>

QPoint clampedTo(const QRect& plot, QPoint at) {
    if (plot.isEmpty())
        return at;
    return {std::clamp(at.x(), plot.left(), plot.right()),
            std::clamp(at.y(), plot.top(), plot.bottom())};
}

void ChartDrag::moveTo(QPoint at) {
    to_ = at;
    const QPoint d = at - from_;
    if (std::abs(d.x()) >= kMinDragPixels || std::abs(d.y()) >= kMinDragPixels)
        moved_ = true;
}

// Both corners' pixels belong to the box, whichever way the mouse went.
QRect ChartDrag::box() const {
    const QPoint to = clampedTo(mapping_.plot(), to_);
    return {QPoint(std::min(from_.x(), to.x()), std::min(from_.y(), to.y())),
            QPoint(std::max(from_.x(), to.x()), std::max(from_.y(), to.y()))};
}

// The mouse's own way decides a restore, so that a drag left from near the plot's edge still
// restores; the box as drawn decides a zoom.
DragKind ChartDrag::outcome() const {
    if (leftDragKind(from_, clampedTo(mapping_.plot(), to_)) == DragKind::Zoom)
        return DragKind::Zoom;
    return leftDragKind(from_, to_) == DragKind::Restore ? DragKind::Restore : DragKind::None;
}

std::optional<ChartView> ChartDrag::boxView(double xFloor) const {
    return zoomedView(mapping_, from_, clampedTo(mapping_.plot(), to_), xFloor);
}

std::optional<ChartView> ChartDrag::panView(TPanningMode mode) const {
    if (!moved_ || !canPan_)
        return std::nullopt;
    return pannedView(mapping_, to_ - from_, mode);
}
