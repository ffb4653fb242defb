#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <cstddef>
#include <vector>

#include "chart/data/clipsegment.h"
#include "chart/data/pointstore.h"
#include "chart/data/tcolor.h"
#include "chart/view/chartmapping.h"

// What the line of one series draws in one view, in device pixels of the painter's device:
// per run of one colour the polylines to stroke and the pixel spans to fill. Built once per view;
// drawing it costs about as much as the plot is wide.
struct LineRun {
    TColor color = clDefault;
    std::vector<QPolygonF> polylines;
    std::vector<QRect> spans;  // one pixel wide each
    // On a raster device, the pixels of `spans` again as rows (see rowsOf), where the engine
    // fills those faster; else none.
    std::vector<QRect> rows;
};

struct LineGeometry {
    std::vector<LineRun> runs;
};

// Where and how wide the line is drawn: the mapping onto the plot in logical pixels, the
// device's pixels per logical pixel, and the pen's width in logical pixels.
struct LineTarget {
    ChartMapping mapping;
    qreal dpr = 1;
    int penWidth = 1;
    bool solid = true;  // dashed lines are never filled as spans
    // Lines end at the plot's edges, for a device that keeps no clip; else a pen's width beyond,
    // where the painter's clip cuts them.
    bool cutAtPlot = false;
    // A raster device, on which a wide solid line of few points is filled as its segments' pixel
    // spans too: the engine fills those many times faster than it fills the stroked outline.
    bool raster = false;
};

// Consecutive points [first, last] (indices) whose segments share one colour, all finite.
struct PointRun {
    std::size_t first = 0, last = 0;
    TColor color = clDefault;
    bool operator==(const PointRun&) const = default;
};

// The geometry of `runs` of `points`, whose X ascend. Per device pixel column of a run it keeps the
// first, the lowest, the highest and the last point: the line through them covers the pixels the
// line through all of them covers, as that one runs continuously from its first to its last point
// and visits every height between its lowest and highest (a wide line leaves out the last where
// the next column's first lies within a fraction of a pixel of it). A column whose points span
// several rows becomes a filled span of the pen's width, which is what a dense back-and-forth line
// fills; a wide pen's segments become the pixel spans of round-ended segments. A run of fewer
// points than about four per column keeps every segment: as polylines to stroke, or, wide and solid
// on a raster device, as the pixel spans of its round-ended segments.
LineGeometry buildLineGeometry(const PointStore& points, const std::vector<PointRun>& runs,
                               const LineTarget& target);

// The row that a round end of radius `half` about `centre` reaches in device column `x` (a whole
// number), where pixel centres lie at whole numbers plus a half: up, the first row whose centre
// lies at or below its top edge, ceil(y - r - 1/2); down, the last at or above its bottom edge,
// floor(y + r - 1/2); r is the end's half height in the column's centre, 0 beyond its reach. The
// result of that arithmetic in long double, found in doubles where they decide it.
long double roundEndRow(long double x, const PixelPoint& centre, long double half, bool up);

// Where a tall column's first, last, lowest and highest points lie, in device pixels: a wide
// line's spans there set every pixel whose centre lies from left - half its width to right + half,
// and from top to bottom (and the round ends beyond).
struct ColumnBox {
    long double left, right, top, bottom;
};

// Whether a wide line's segment from `end`, the last point of the tall column `before`, to
// `start`, the first of the next one `box`, sets only pixels that those columns' spans set: the
// pixel centres within `half` of it lie in the boxes as their spans cover them.
bool joinCovered(const ColumnBox& before, const ColumnBox& box, const PixelPoint& end,
                 const PixelPoint& start, long double half);
