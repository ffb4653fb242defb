#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

#include "chartmapping.h"

// The part of the segment a -> b inside `clip`, for any finite coordinates. Exact to a fraction
// of a pixel while the ends lie within some 10^17 pixels; farther out the cut points still lie on
// the rectangle, but where on it rounding decides.
struct ClippedSegment {
    QPointF from, to;
};
std::optional<ClippedSegment> clipSegment(const PixelPoint& a, const PixelPoint& b,
                                          const QRectF& clip);
