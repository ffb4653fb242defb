#pragma once

#include <cstddef>

#include "chart/data/pointstore.h"
#include "chart/data/tcolor.h"

// The colour of the segment from point i - 1 to point i of a line. With point colours it is that
// of point i where the point has one of its own; without, the pen's. Where neither has a colour
// of its own, the series colour applies.
inline TColor segmentColor(const PointStore& points, std::size_t i, bool pointColors,
                           TColor penColor, TColor seriesColor) {
    const TColor own = pointColors ? points.colorAt(i) : penColor;
    return own == clDefault ? seriesColor : own;
}
