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

QRect ChartDrag::box() const {
    return QRect(from_, clampedTo(mapping_.plot(), to_)).normalized();
}

// The mouse's own way decides a restore, so that a drag left from near the plot's edge still
// restores; the box as drawn decides a zoom.
DragKind ChartDrag::outcome() const {
    if (leftDragKind(from_, clampedTo(mapping_.plot(), to_)) == DragKind::Zoom)
        return DragKind::Zoom;
    return leftDragKind(from_, to_) == DragKind::Restore ? DragKind::Restore : DragKind::None;
}

std::optional<ChartView> ChartDrag::boxView() const {
    return zoomedView(mapping_, from_, clampedTo(mapping_.plot(), to_));
}

std::optional<ChartView> ChartDrag::panView(TPanningMode mode) const {
    if (!moved_ || !canPan_)
        return std::nullopt;
    return pannedView(mapping_, to_ - from_, mode);
}
