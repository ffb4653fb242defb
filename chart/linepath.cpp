/*
 * Thins lines by pixel column and clips them to a rectangle. ColumnDecimator holds one pending
 * column, written out when add meets another column or take is called. Both clipping functions
 * share clipInterval and along, clipPolyline in doubles and clipSegment in long double.
 */
#include "linepath.h"

#include <algorithm>
#include <cmath>

// Vertices are told apart by index, so one with several roles is written once: a column of a
// single vertex gives one point. If low and high share an index, it is the head's.
void ColumnDecimator::flushColumn() {
    out_.push_back(head_.p);
    const Kept& a = low_.index < high_.index ? low_ : high_;
    const Kept& b = low_.index < high_.index ? high_ : low_;
    for (const Kept* k : {&a, &b}) {
        if (k->index != head_.index && k->index != tail_.index)
            out_.push_back(k->p);
    }
    if (tail_.index != head_.index)
        out_.push_back(tail_.p);
    open_ = false;
}

std::vector<QPointF> ColumnDecimator::take() {
    if (open_)
        flushColumn();
    std::vector<QPointF> out;
    out.swap(out_);
    // Numbering can restart because no column is pending, so no kept index is compared with a new
    // one.
    count_ = 0;
    return out;
}

namespace {

// Liang-Barsky: the parameter interval [t0, t1] of a -> b inside the rectangle, or false.
template <typename T>
bool clipInterval(T ax, T ay, T bx, T by, const QRectF& r, T& t0, T& t1) {
    const T dx = bx - ax, dy = by - ay;
    const T p[4] = {-dx, dx, -dy, dy};
    const T q[4] = {ax - r.left(), r.right() - ax, ay - r.top(), r.bottom() - ay};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is wholly outside or not limited by it, and
        // dividing would be by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // Negative p means entering across the edge, positive leaving. From x = -10 to 10 with
        // left edge 0, p = -20 and q = -10, so t0 rises to 0.5.
        const T t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return false;
    }
    return true;
}

// The point at t on a -> b; a cut point (0 < t < 1) is kept on the rectangle, where it belongs,
// against the rounding of far-off ends.
template <typename T>
QPointF along(T ax, T ay, T bx, T by, T t, const QRectF& r) {
    // Uncut ends are returned without arithmetic, so neighbouring segments meet in the same point.
    if (t == 0)
        return QPointF(static_cast<double>(ax), static_cast<double>(ay));
    if (t == 1)
        return QPointF(static_cast<double>(bx), static_cast<double>(by));
    const T x = std::clamp<T>(ax + (bx - ax) * t, r.left(), r.right());
    const T y = std::clamp<T>(ay + (by - ay) * t, r.top(), r.bottom());
    return QPointF(static_cast<double>(x), static_cast<double>(y));
}

}  // namespace

std::vector<QPolygonF> clipPolyline(const std::vector<QPointF>& vertices, const QRectF& clip) {
    std::vector<QPolygonF> parts;
    bool joined = false;  // the last part ends at the previous vertex, uncut
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const QPointF a = vertices[i - 1], b = vertices[i];
        double t0, t1;
        if (!clipInterval(a.x(), a.y(), b.x(), b.y(), clip, t0, t1)) {
            joined = false;
            continue;
        }
        if (!(joined && t0 == 0)) {
            parts.push_back(QPolygonF{along(a.x(), a.y(), b.x(), b.y(), t0, clip)});
        }
        parts.back().append(along(a.x(), a.y(), b.x(), b.y(), t1, clip));
        // t1 starts at exactly 1 and is only lowered by a cut, so equality means b itself ends the
        // part.
        joined = t1 == 1;
    }
    return parts;
}

std::optional<ClippedSegment> clipSegment(const PixelPoint& a, const PixelPoint& b,
                                          const QRectF& clip) {
    long double t0, t1;
    if (!clipInterval(a.x, a.y, b.x, b.y, clip, t0, t1))
        return std::nullopt;
    return ClippedSegment{along(a.x, a.y, b.x, b.y, t0, clip), along(a.x, a.y, b.x, b.y, t1, clip)};
}
