/*
 * Sorts a mouse position into a part of the laid-out chart, or finds its legend row, by comparing
 * it with the layout's rectangles alone.
 */
#include "chart/paint/charthit.h"

namespace {

// Whole pixels: a position anywhere on a pixel is on that pixel.
bool onPixels(const QRect& r, QPointF at) {
    return QRectF(r).contains(at);
}

}  // namespace

ChartPart chartPartAt(const ChartLayout& l, QPointF at) {
    if (!onPixels(l.bounds, at))
        return ChartPart::None;
    if (!l.legend.isEmpty() && onPixels(l.legend, at))
        return ChartPart::Legend;
    const QRect& p = l.plot;
    // Tested after the legend, which a chart too small for a plot can still have.
    if (p.isEmpty())
        return ChartPart::None;
    // QRect's right() is the last pixel, so with right() 49 a position of 49.7 is still inside.
    const bool acrossX = at.x() >= p.left() && at.x() < p.right() + 1;
    const bool alongY = at.y() >= p.top() && at.y() < p.bottom() + 1;
    if (acrossX && alongY)
        return ChartPart::Plot;
    if (acrossX && at.y() >= p.bottom() + 1)
        return ChartPart::BottomAxis;
    if (alongY && at.x() < p.left())
        return ChartPart::LeftAxis;
    return ChartPart::None;
}

std::optional<std::size_t> legendRowAt(const ChartLayout& l, QPointF at) {
    if (l.legend.isEmpty() || !onPixels(l.legend, at))
        return std::nullopt;
    for (std::size_t i = 0; i < l.legendRows.size(); ++i) {
        const QRectF& t = l.legendRows[i].text;
        // Rows touch: at a shared edge the lower row wins.
        if (at.y() >= t.top() && at.y() < t.bottom())
            return i;
    }
    return std::nullopt;
}
