#include "linegeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "linepath.h"

namespace {

// A column whose points span at least this many device rows is filled as a span.
constexpr double kSpanRows = 3;

// The positions of the lowest and highest Y in [first, last), all finite.
MinMaxIndex::Extremes extremes(const PointStore& points, std::size_t first, std::size_t last) {
    return points.extremes(first, last).value_or(MinMaxIndex::Extremes{first, first});
}

// Collects the geometry of one run, vertex by vertex, in device pixels.
class RunBuilder {
  public:
    RunBuilder(LineRun& out, const PointStore& points, const LineTarget& target, QRectF clip)
        : out_(out), points_(points), target_(target), clip_(clip) {
        penDevice_ = std::max(1, target.penWidth) * target.dpr;
    }

    // Device x of a point, in doubles: monotone in X, which the column search needs.
    double deviceX(std::size_t i) const {
        return (target_.mapping.toPixelF(points_.xs()[i], 0).x() + 0.5) * target_.dpr;
    }

    // The line goes on to point i.
    void vertex(std::size_t i) {
        const PixelPoint p = device(i);
        if (hasPrevious_) {
            if (const auto s = clipSegment(previous_, p, clip_)) {
                segment(s->from, s->to);
            } else {
                joined_ = false;
            }
        }
        previous_ = p;
        hasPrevious_ = true;
    }

    // The points [first, last) of one device column, from the previous vertex on.
    void column(std::size_t first, std::size_t last) {
        if (last - first <= 4) {
            for (std::size_t i = first; i < last; ++i)
                vertex(i);
            return;
        }
        const MinMaxIndex::Extremes e = extremes(points_, first, last);
        const PixelPoint low = device(e.low), high = device(e.high);
        vertex(first);
        if (target_.solid && low.y - high.y >= kSpanRows) {
            span(first, last - 1, low, high);
            // A thin line goes on through the column, as a polyline has no ends to cap inside.
            if (thin()) {
                vertex(last - 1);
            } else {
                previous_ = device(last - 1);
                joined_ = false;
            }
            return;
        }
        const std::size_t kept[] = {first, std::min(e.low, e.high), std::max(e.low, e.high),
                                    last - 1};
        for (std::size_t k = 1; k < 4; ++k) {
            if (kept[k] != kept[k - 1])
                vertex(kept[k]);
        }
    }

  private:
    bool thin() const { return penDevice_ <= 1; }

    // A thin line is drawn as polylines, which set the pixel where two segments meet once; a
    // wide one as separate segments, whose round ends are the round joins of the polyline.
    void segment(QPointF from, QPointF to) {
        if (!thin()) {
            out_.lines.emplace_back(from, to);
        } else if (joined_ && !out_.polylines.empty() && out_.polylines.back().back() == from) {
            out_.polylines.back().append(to);
        } else {
            out_.polylines.push_back(QPolygonF{from, to});
        }
        joined_ = true;
    }

    PixelPoint device(std::size_t i) const {
        const PixelPoint p = target_.mapping.toPixel(points_.xs()[i], points_.ys()[i]);
        const long double dpr = target_.dpr;
        return {(p.x + 0.5L) * dpr, (p.y + 0.5L) * dpr};
    }

    // What every segment between `first` and `last` covers, given that they run between the
    // lowest and the highest point inside one device column.
    void span(std::size_t first, std::size_t last, const PixelPoint& low, const PixelPoint& high) {
        const PixelPoint ends[] = {device(first), device(last), low, high};
        long double left = ends[0].x, right = ends[0].x;
        for (const PixelPoint& p : ends) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        const long double top = std::max<long double>(high.y, clip_.top());
        const long double bottom = std::min<long double>(low.y, clip_.bottom());
        if (top > bottom || right < clip_.left() || left > clip_.right())
            return;
        // A wide line the pixels whose centres lie within half its width, with round ends.
        // A thin polyline sets the rows that its ends round to, in the column its points lie in.
        long double x0 = std::floor(left), x1 = x0;
        long double y0 = std::floor(top + 0.5L), y1 = std::floor(bottom + 0.5L);
        if (!thin()) {
            y0 = std::ceil(top - 0.5L);
            y1 = std::floor(bottom - 0.5L);
            const long double half = penDevice_ / 2;
            x0 = std::ceil(left - half - 0.5L);
            x1 = std::floor(right + half - 0.5L);
            for (const PixelPoint* p : {&low, &high}) {
                if (clip_.contains(QPointF(static_cast<double>(p->x), static_cast<double>(p->y))))
                    out_.dots.emplace_back(static_cast<double>(p->x), static_cast<double>(p->y));
            }
        }
        if (x0 > x1 || y0 > y1)
            return;
        out_.spans.emplace_back(QPoint(static_cast<int>(x0), static_cast<int>(y0)),
                                QPoint(static_cast<int>(x1), static_cast<int>(y1)));
    }

    LineRun& out_;
    const PointStore& points_;
    const LineTarget& target_;
    QRectF clip_;
    double penDevice_;
    PixelPoint previous_;
    bool hasPrevious_ = false;
    bool joined_ = false;  // the last segment ends where the next one starts
};

void buildRun(LineRun& out, const PointStore& points, const PointRun& run, const LineTarget& target,
              const QRectF& clip) {
    RunBuilder b(out, points, target, clip);
    const std::size_t end = run.last + 1;
    const double firstColumn = std::floor(clip.left()), lastColumn = std::floor(clip.right());
    // Fewer points than columns: every segment as it is.
    if (end - run.first <= static_cast<std::size_t>(4 * (lastColumn - firstColumn + 1))) {
        for (std::size_t i = run.first; i < end; ++i)
            b.vertex(i);
        return;
    }
    // The first point at or right of device x `at`, from `from` on: X is ascending.
    auto from = [&](std::size_t i, double at) {
        std::size_t lo = i, hi = end;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (b.deviceX(mid) < at) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    };
    std::size_t i = from(run.first, firstColumn);
    if (i > run.first)
        b.vertex(i - 1);  // the line comes in from the left
    while (i < end) {
        const double column = std::floor(b.deviceX(i));
        if (column > lastColumn)
            break;
        const std::size_t next = from(i, column + 1);
        b.column(i, next);
        i = next;
    }
    if (i < end)
        b.vertex(i);  // and goes out to the right
}

}  // namespace

QRectF deviceClip(const LineTarget& target) {
    const QRect& plot = target.mapping.plot();
    const qreal dpr = target.dpr;
    const qreal margin = (target.penWidth + 2) * dpr;
    return QRectF(plot.left() * dpr, plot.top() * dpr, plot.width() * dpr, plot.height() * dpr)
        .adjusted(-margin, -margin, margin, margin);
}

LineGeometry buildLineGeometry(const PointStore& points, const std::vector<PointRun>& runs,
                               const LineTarget& target) {
    LineGeometry g;
    const QRectF clip = deviceClip(target);
    for (const PointRun& run : runs) {
        if (run.last <= run.first)
            continue;
        if (g.runs.empty() || g.runs.back().color != run.color)
            g.runs.emplace_back().color = run.color;
        buildRun(g.runs.back(), points, run, target, clip);
    }
    return g;
}
