#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <vector>

#include "chartmapping.h"

// Points at most this far from the plot, in pixels, are handled in doubles; farther ones in long
// double (see clipSegment), where no coordinate can overflow.
inline constexpr double kNearPixels = 1 << 30;

inline bool isNear(QPointF p) {
    return std::abs(p.x()) <= kNearPixels && std::abs(p.y()) <= kNearPixels;  // false for NaN
}

// Thins the vertices of one connected line to at most four per pixel column: the first, the
// lowest, the highest (these two in the order they came) and the last. The line through them
// covers the same pixels as the line through all of them, because within a column the full line
// runs continuously from its first to its last vertex and visits every height in between.
// Columns left or right of [firstColumn, lastColumn] count as one column each: what happens there
// is never seen, only the vertex that leads back in. Vertices must be near (isNear).
class ColumnDecimator {
  public:
    ColumnDecimator(double firstColumn, double lastColumn)
        : first_(firstColumn), last_(lastColumn) {}

    void add(QPointF p) {
        const std::int64_t column = columnOf(p.x());
        if (open_ && column == column_) {
            // Pixel rows grow downwards: the lowest value has the largest y.
            if (p.y() > low_.p.y())
                low_ = {p, count_};
            if (p.y() < high_.p.y())
                high_ = {p, count_};
        } else {
            if (open_)
                flushColumn();
            open_ = true;
            column_ = column;
            head_ = low_ = high_ = {p, count_};
        }
        tail_ = {p, count_++};
    }
    // The thinned vertices so far, the pending column included; empties the decimator.
    std::vector<QPointF> take();

  private:
    struct Kept {
        QPointF p;
        std::int64_t index;
    };
    void flushColumn();
    std::int64_t columnOf(double x) const {
        // Pixel column n holds [n - 0.5, n + 0.5): the line is drawn through pixel centres.
        // Shifted to be positive, where truncation is the floor.
        const double clamped = x < first_ - 1 ? first_ - 1 : x > last_ + 1 ? last_ + 1 : x;
        return static_cast<std::int64_t>(clamped - first_ + 1.5);
    }

    double first_, last_;
    std::vector<QPointF> out_;
    std::int64_t count_ = 0;  // vertices seen
    std::int64_t column_ = 0;
    bool open_ = false;  // a column is pending
    Kept head_, low_, high_, tail_;
};

// The parts of the line through the near `vertices` that lie inside `clip`, each a polyline;
// segments cut by the edge end on it.
std::vector<QPolygonF> clipPolyline(const std::vector<QPointF>& vertices, const QRectF& clip);

// The part of the segment a -> b inside `clip`, for any finite coordinates. Exact to a fraction
// of a pixel while the ends lie within some 10^17 pixels; farther out the cut points still lie on
// the rectangle, but where on it rounding decides.
struct ClippedSegment {
    QPointF from, to;
};
std::optional<ClippedSegment> clipSegment(const PixelPoint& a, const PixelPoint& b,
                                          const QRectF& clip);
