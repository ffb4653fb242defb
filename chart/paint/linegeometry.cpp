#include "chart/paint/linegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "chart/data/clipsegment.h"
#include "chart/paint/columnspans.h"

namespace {

// A column whose points span at least this many device rows is filled as a span.
constexpr double kSpanRows = 3;
// A wide line's segment of few points across more device columns than this is stroked: its
// pixel spans cost more than its outline.
constexpr double kLongSegment = 32;

// Consecutive points of a wide line's column this near each other, in device pixels both ways,
// are taken as one.
constexpr double kNearPoints = 1.0 / 256;

// std::ceil and std::floor as ints, for v well inside the range of int: a truncation and a
// compare, where the general ones are long without a rounding instruction (plain x86-64).
int ceilToInt(double v) {
    const int t = static_cast<int>(v);
    return t + (t < v);
}
int floorToInt(double v) {
    const int t = static_cast<int>(v);
    return t - (t > v);
}

// std::floor and std::ceil of a long double, which the library does by changing the x87 rounding
// mode, a slow and serialising instruction, twice for each: here through the nearest double,
// whose own floor is a truncation, stepped back where the double rounded across a whole number.
// Exact; values far outside the device's pixels take the library's way.
long double floorOf(long double v) {
    if (!(std::abs(v) < 0x1p30L))
        return std::floor(v);
    const int f = floorToInt(static_cast<double>(v));
    return f - (f > v);
}
long double ceilOf(long double v) {
    if (!(std::abs(v) < 0x1p30L))
        return std::ceil(v);
    const int c = ceilToInt(static_cast<double>(v));
    return c + (c < v);
}

// roundEndRow decides in doubles where the column, the end's centre and the pen's half width lie
// below these, and its result farther than kRowMargin from a whole number. Converted to doubles,
// coordinates under 2^13 are off by 2^-40 at most; the half height, taken only where its square
// is 2^-20 or more, by 2^-24 at most (an error e in the square moves its root by e / root, and the
// square's error is under 2^-34); the long double arithmetic lies closer still to the exact
// values. A result that far from a whole number has the same floor or ceiling either way.
constexpr double kFastCoordinate = 0x1p13, kFastHalf = 16, kRowMargin = 0x1p-20;
constexpr int kUndecided = std::numeric_limits<int>::min();

bool decidesInDoubles(const PixelPoint& centre, long double half) {
    return std::abs(centre.x) < kFastCoordinate && std::abs(centre.y) < kFastCoordinate &&
           half <= kFastHalf;
}

// The long double arithmetic that roundEndRow gives the result of.
long double roundEndRowExactly(long double x, const PixelPoint& centre, long double half, bool up) {
    const long double dx = x + 0.5L - centre.x;
    const long double r = std::abs(dx) <= half ? std::sqrt(half * half - dx * dx) : 0.0L;
    return up ? ceilOf(centre.y - r - 0.5L) : floorOf(centre.y + r - 0.5L);
}

// The same in doubles for the column whose centre lies at `middle`, the end's centre at (x, y):
// the row, or kUndecided where the doubles do not decide it.
int roundEndRowInDoubles(double middle, double x, double y, double half, bool up) {
    const double dx = middle - x, square = half * half - dx * dx;
    double r = 0;
    if (square >= kRowMargin)
        r = std::sqrt(square);
    else if (square > -kRowMargin)
        return kUndecided;  // about the edge of the end's reach
    const double row = up ? y - r - 0.5 : y + r - 0.5;
    const int whole = up ? ceilToInt(row) : floorToInt(row);
    const double off = std::abs(row - whole);
    return off < kRowMargin || off > 1 - kRowMargin ? kUndecided : whole;
}

// The positions of the lowest and highest Y in [first, last), all finite.
MinMaxIndex::Extremes extremes(const PointStore& points, std::size_t first, std::size_t last) {
    return points.extremes(first, last).value_or(MinMaxIndex::Extremes{first, first});
}

// The device pixel position of point (x, y): pixel centres lie at whole numbers plus a half.
PixelPoint devicePoint(const ChartMapping& mapping, long double dpr, double x, double y) {
    const PixelPoint p = mapping.toPixel(x, y);
    return {(p.x + 0.5L) * dpr, (p.y + 0.5L) * dpr};
}

// Collects the geometry of one run, vertex by vertex, in device pixels.
class RunBuilder {
  public:
    RunBuilder(LineRun& out, ColumnSpans& spans, const PointStore& points, const LineTarget& target,
               QRectF clip)
        : out_(out), spans_(spans), points_(points), target_(target), clip_(clip) {
        penDevice_ = std::max(1, target.penWidth) * target.dpr;
    }

    // Device x of a point, in doubles: monotone in X, which the column search needs.
    double deviceX(std::size_t i) const {
        return (target_.mapping.toPixelF(points_.xs()[i], 0).x() + 0.5) * target_.dpr;
    }

    // Every segment as it comes, for lines of a few points: stroked, unless the raster device
    // fills a wide solid one's spans faster.
    void everySegment() {
        everySegment_ = true;
        stroked_ = !target_.raster || !target_.solid;
    }

    // The line goes on through points [first, last), as vertex() takes them one by one; where
    // it goes on as a polyline inside the clip, a stretch of points at a time.
    void vertices(std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last;) {
            if (hasPrevious_ && previousInside_ && joined_ && polyline()) {
                i = appendInside(i, last);
                if (i == last)
                    break;
            }
            vertex(i++);
        }
    }

    // The line goes on to point i.
    void vertex(std::size_t i) {
        lastBox_.reset();
        const PixelPoint p = device(i);
        const bool in = inside(p);
        if (hasPrevious_) {
            if (in && previousInside_) {
                // Most segments of a line: as they are, which is what clipping would give; a
                // polyline that ends where this one starts goes on.
                const QPointF to(static_cast<double>(p.x), static_cast<double>(p.y));
                if (joined_ && polyline()) {
                    out_.polylines.back().append(to);
                } else {
                    segment(
                        QPointF(static_cast<double>(previous_.x), static_cast<double>(previous_.y)),
                        to);
                }
            } else if (const auto s = clipSegment(
                           previous_, p,
                           {clip_.left(), clip_.top(), clip_.right(), clip_.bottom()})) {
                segment(QPointF(s->from.x, s->from.y), QPointF(s->to.x, s->to.y));
            } else {
                joined_ = false;
            }
        }
        moveTo(p, in);
    }

    // The points [first, last) of one device column, from the previous vertex on; `goesOn` when
    // the point at `last` follows in the run.
    void column(std::size_t first, std::size_t last, bool goesOn) {
        if (last - first <= 4) {
            for (std::size_t i = first; i < last; ++i)
                vertex(i);
            return;
        }
        const MinMaxIndex::Extremes e = extremes(points_, first, last);
        const PixelPoint low = device(e.low), high = device(e.high);
        const bool tall = target_.solid && low.y - high.y >= kSpanRows;
        if (tall) {
            const PixelPoint start = device(first), end = device(last - 1);
            const Box box{std::min({start.x, end.x, low.x, high.x}),
                          std::max({start.x, end.x, low.x, high.x}), high.y, low.y};
            if (!thin() && lastBox_ && joinCovered(*lastBox_, box, start))
                moveTo(start, true);
            else
                vertex(first);
            span(box, low, high);
            // A thin line goes on through the column, as a polyline has no ends to cap inside.
            if (thin()) {
                vertex(last - 1);
            } else {
                moveTo(end, inside(end));
                joined_ = false;
                lastBox_ = box;
            }
            return;
        }
        vertex(first);
        const std::size_t kept[] = {first, std::min(e.low, e.high), std::max(e.low, e.high),
                                    last - 1};
        // A wide line leaves out the column's last point where the next one, the next column's
        // first, lies within kNearPoints of it: the segment between them would cost as much as
        // the others, for pixels that differ only where a pixel centre lies that near their edge.
        const bool lastLeftOut = goesOn && !thin() && near(last - 1, last);
        for (std::size_t k = 1; k < 4; ++k) {
            if (kept[k] != kept[k - 1] && !(lastLeftOut && kept[k] == last - 1))
                vertex(kept[k]);
        }
    }

  private:
    // What vertex() does for each of the points from `first` on while they lie inside the clip,
    // the last polyline going on to them: appends them to it. Returns the first point not taken.
    // The mapping, the clip and the ends of the arrays are held in locals, which the stores into
    // the polyline cannot change, so that the loop keeps them in registers.
    std::size_t appendInside(std::size_t first, std::size_t last) {
        QPolygonF& line = out_.polylines.back();
        const qsizetype kept = line.size();
        line.resize(kept + static_cast<qsizetype>(last - first));
        QPointF* const start = line.data() + kept;
        QPointF* to = start;
        const ChartMapping mapping = target_.mapping;
        const long double dpr = target_.dpr;
        const double left = clip_.left(), right = clip_.right();
        const double top = clip_.top(), bottom = clip_.bottom();
        const double* const xs = points_.xs().data();
        const double* const ys = points_.ys().data();
        std::size_t i = first;
        for (; i < last; ++i) {
            const PixelPoint p = devicePoint(mapping, dpr, xs[i], ys[i]);
            if (!(p.x >= left && p.x <= right && p.y >= top && p.y <= bottom))
                break;
            *to++ = QPointF(static_cast<double>(p.x), static_cast<double>(p.y));
        }
        line.resize(kept + (to - start));
        if (i > first)
            previous_ = device(i - 1);
        return i;
    }

    bool near(std::size_t i, std::size_t j) const {
        const PixelPoint a = device(i), b = device(j);
        return std::abs(a.x - b.x) < kNearPoints && std::abs(a.y - b.y) < kNearPoints;
    }
    bool thin() const { return penDevice_ <= 1; }
    // Segments go into polylines, not into spans.
    bool polyline() const { return thin() || stroked_; }

    bool inside(const PixelPoint& p) const {
        return p.x >= clip_.left() && p.x <= clip_.right() && p.y >= clip_.top() &&
               p.y <= clip_.bottom();
    }
    void moveTo(const PixelPoint& p, bool in) {
        previous_ = p;
        previousInside_ = in;
        hasPrevious_ = true;
    }

    // A thin line, or one to stroke: consecutive segments make one polyline, which sets the
    // pixel where two of them meet once. A wide one: the pixels whose centres lie within half
    // its width of the segment, which is what a polyline with round joins covers, without the
    // outline that is slow to fill where the line doubles back on itself; but a long segment of
    // few points is stroked still.
    void segment(QPointF from, QPointF to) {
        if (!polyline() && !(everySegment_ && std::abs(to.x() - from.x()) > kLongSegment)) {
            // Where the last segment ended its round end covers this one's start already.
            const bool startDone =
                joined_ && capsuleEnd_ && *capsuleEnd_ == std::pair(from.x(), from.y());
            capsule(from, to, !startDone);
            capsuleEnd_ = std::pair(to.x(), to.y());
        } else if (joined_ && !out_.polylines.empty() && out_.polylines.back().back() == from) {
            out_.polylines.back().append(to);
        } else {
            out_.polylines.push_back(QPolygonF{from, to});
        }
        joined_ = true;
    }

    void capsule(QPointF a, QPointF b, bool startCap) {
        const double h = penDevice_ / 2, h2 = h * h;
        const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        // The columns whose centres lie within h of it, inside the clip.
        const int x0 = ceilToInt(std::max(std::min(ax, bx) - h - 0.5, clipLeft_));
        const int x1 = floorToInt(std::min(std::max(ax, bx) + h - 0.5, clipRight_));
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // Along the segment, for a centre c in the column at u = c.x - a.x: 0 <= (c - a).d <=
        // |d|^2 bounds y where d has a height, |(c - a) x d| <= h |d| where it has a width; both
        // linear in u, so each column costs a few products.
        const double alongSlope = dy != 0 ? -dx / dy : 0, alongSpan = dy != 0 ? length2 / dy : 0;
        const double acrossSlope = dx != 0 ? dy / dx : 0;
        const double acrossHalf = dx != 0 ? h * std::sqrt(length2) / std::abs(dx) : 0;
        for (int x = x0; x <= x1; ++x) {
            const double cx = x + 0.5;
            double lo = kInf, hi = -kInf;
            // The round ends.
            const double da = cx - ax, db = cx - bx;
            if (startCap && std::abs(da) <= h) {
                const double r = std::sqrt(h2 - da * da);
                lo = ay - r;
                hi = ay + r;
            }
            if (std::abs(db) <= h) {
                const double r = std::sqrt(h2 - db * db);
                lo = std::min(lo, by - r);
                hi = std::max(hi, by + r);
            }
            if (length2 > 0) {
                double from = -kInf, to = kInf;
                if (dy != 0) {
                    const double y0 = ay + da * alongSlope, y1 = y0 + alongSpan;
                    from = std::min(y0, y1);
                    to = std::max(y0, y1);
                } else if (da * dx < 0 || da * dx > length2) {
                    to = -kInf;
                }
                if (dx != 0) {
                    const double mid = ay + da * acrossSlope;
                    from = std::max(from, mid - acrossHalf);
                    to = std::min(to, mid + acrossHalf);
                } else if (std::abs(da) > h) {
                    to = -kInf;
                }
                if (from <= to) {
                    lo = std::min(lo, from);
                    hi = std::max(hi, to);
                }
            }
            if (lo > hi)
                continue;
            // The rows whose centres lie in [lo, hi], inside the clip.
            const int top = ceilToInt(std::clamp(lo - 0.5, clipTop_, clipBottom_ + 1));
            const int bottom = floorToInt(std::clamp(hi - 0.5, clipTop_ - 1, clipBottom_));
            if (top <= bottom)
                spans_.add(x, top, bottom);
        }
    }

    PixelPoint device(std::size_t i) const {
        return devicePoint(target_.mapping, target_.dpr, points_.xs()[i], points_.ys()[i]);
    }

    using Box = ColumnBox;

    // Whether the segment from the last point of the tall column `before` (the previous vertex)
    // to the first one of the tall column `box` sets no pixel their spans do not set: so in a
    // dense band the segments between its columns need no pixels of their own.
    bool joinCovered(const Box& before, const Box& box, const PixelPoint& start) const {
        return previousInside_ && inside(start) &&
               ::joinCovered(before, box, previous_, start, penDevice_ / 2);
    }

    // What every segment of a column covers, given that they run between its lowest and its
    // highest point inside `box`.
    void span(const Box& box, const PixelPoint& low, const PixelPoint& high) {
        const long double left = box.left, right = box.right, top = box.top, bottom = box.bottom;
        if (thin()) {
            // A thin polyline sets the rows that its ends round to, in the column its points
            // lie in.
            addSpan(floorOf(left), floorOf(top + 0.5L), floorOf(bottom + 0.5L));
            return;
        }
        // A wide line the pixels whose centres lie within half its width of it, with round ends
        // about the lowest and the highest point.
        const long double half = penDevice_ / 2;
        const long double x0 = ceilOf(left - half - 0.5L), x1 = floorOf(right + half - 0.5L);
        const long double from = std::max<long double>(x0, clipLeft_),
                          to = std::min<long double>(x1, clipRight_);
        if (!(decidesInDoubles(high, half) && decidesInDoubles(low, half) &&
              std::abs(from) < kFastCoordinate && std::abs(to) < kFastCoordinate)) {
            for (long double x = from; x <= to; ++x)
                addSpan(x, roundEndRowExactly(x, high, half, true),
                        roundEndRowExactly(x, low, half, false));
            return;
        }
        // roundEndRow, with the ends' centres converted once; its results lie within a pen's
        // width of them.
        const double h = static_cast<double>(half);
        const double highX = static_cast<double>(high.x), highY = static_cast<double>(high.y);
        const double lowX = static_cast<double>(low.x), lowY = static_cast<double>(low.y);
        const int columnTop = static_cast<int>(clipTop_),
                  columnBottom = static_cast<int>(clipBottom_);
        for (int x = static_cast<int>(from), last = static_cast<int>(to); x <= last; ++x) {
            int top = roundEndRowInDoubles(x + 0.5, highX, highY, h, true);
            if (top == kUndecided)
                top = static_cast<int>(roundEndRowExactly(x, high, half, true));
            int bottom = roundEndRowInDoubles(x + 0.5, lowX, lowY, h, false);
            if (bottom == kUndecided)
                bottom = static_cast<int>(roundEndRowExactly(x, low, half, false));
            top = std::max(top, columnTop);
            bottom = std::min(bottom, columnBottom);
            if (top <= bottom)
                spans_.add(x, top, bottom);
        }
    }

    // Rows y0 to y1 of column x, inside the clip: whole numbers.
    void addSpan(long double x, long double y0, long double y1) {
        y0 = std::max<long double>(y0, clipTop_);
        y1 = std::min<long double>(y1, clipBottom_);
        if (y0 > y1 || x < clipLeft_ || x > clipRight_)
            return;
        // Whole numbers inside the clip now: through double, which converts to int without the
        // slow change of the x87 rounding mode.
        const int column = static_cast<int>(static_cast<double>(x));
        const int top = static_cast<int>(static_cast<double>(y0));
        const int bottom = static_cast<int>(static_cast<double>(y1));
        spans_.add(column, top, bottom);
    }

    LineRun& out_;
    ColumnSpans& spans_;
    const PointStore& points_;
    const LineTarget& target_;
    QRectF clip_;
    // The clip's edge rows and columns.
    double clipLeft_ = std::floor(clip_.left()), clipRight_ = std::floor(clip_.right());
    double clipTop_ = std::floor(clip_.top()), clipBottom_ = std::floor(clip_.bottom());
    double penDevice_;
    PixelPoint previous_;
    bool hasPrevious_ = false;
    bool previousInside_ = false;  // the previous vertex lies inside the clip
    bool joined_ = false;          // the last segment ends where the next one starts
    bool stroked_ = false;
    bool everySegment_ = false;
    std::optional<std::pair<double, double>> capsuleEnd_;  // where the last round end lies
    // A wide line's last tall column, while the previous vertex is its last point.
    std::optional<Box> lastBox_;
};

// The same pixels in fewer rectangles: overlapping spans of one column as one, equal spans of
// neighbouring columns as one, which a dense band turns into a single rectangle.
void mergeSpans(std::vector<QRect>& spans) {
    const auto before = [](const QRect& a, const QRect& b) {
        return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top();
    };
    // Gathered by column, they mostly come sorted.
    if (!std::is_sorted(spans.begin(), spans.end(), before))
        std::sort(spans.begin(), spans.end(), before);
    std::vector<QRect> columns;
    for (const QRect& r : spans) {
        if (!columns.empty() && columns.back().left() == r.left() &&
            columns.back().bottom() + 1 >= r.top()) {
            columns.back().setBottom(std::max(columns.back().bottom(), r.bottom()));
        } else {
            columns.push_back(r);
        }
    }
    spans.clear();
    for (const QRect& r : columns) {
        QRect* last = spans.empty() ? nullptr : &spans.back();
        if (last && last->right() + 1 == r.left() && last->top() == r.top() &&
            last->bottom() == r.bottom()) {
            last->setRight(r.right());
        } else {
            spans.push_back(r);
        }
    }
}

// What filling `rects` costs a raster engine, in rows filled: each rectangle's rows, and about
// as much again as a few rows for each rectangle.
std::size_t fillCost(const std::vector<QRect>& rects) {
    std::size_t rows = 0;
    for (const QRect& r : rects)
        rows += static_cast<std::size_t>(r.height()) + 4;
    return rows;
}

// The rows of `spans` where they cost a raster engine clearly less to fill than the spans do.
std::vector<QRect> fasterAsRows(const std::vector<QRect>& spans) {
    const std::size_t cost = fillCost(spans);
    // Too few rows to gain from the sweep.
    if (cost < 512)
        return {};
    std::vector<QRect> rows = rowsOf(spans);
    if (2 * fillCost(rows) > cost)
        return {};
    return rows;
}

void buildRun(LineRun& out, ColumnSpans& spans, const PointStore& points, const PointRun& run,
              const LineTarget& target, const QRectF& clip) {
    RunBuilder b(out, spans, points, target, clip);
    const std::size_t end = run.last + 1;
    const double firstColumn = std::floor(clip.left()), lastColumn = std::floor(clip.right());
    // Fewer points than columns: every segment as it is.
    if (end - run.first <= static_cast<std::size_t>(4 * (lastColumn - firstColumn + 1))) {
        b.everySegment();
        b.vertices(run.first, end);
        return;
    }
    // The first point at or right of device x `at`, from `i` on: X is ascending. The search
    // looks `guess` points on, where the last column's width says the edge lies, and widens from
    // there by steps that double, forward or back: evenly spaced points put the edge within a
    // step or two of the guess, among points near each other in memory, where a search over
    // the whole column would touch a cache line for each halving of a column of many points.
    auto from = [&](std::size_t i, double at, std::size_t guess) {
        // The answer lies in [lo, hi]: the points before lo are left of `at`, the one at hi (if
        // any) is not.
        std::size_t lo = i, hi = end;
        const std::size_t probe = std::min(end, i + std::max<std::size_t>(guess, 1));
        if (probe < end && b.deviceX(probe) < at) {
            lo = probe + 1;
            for (std::size_t step = 1; lo < end; step *= 2) {
                const std::size_t q = std::min(end - 1, lo + step - 1);
                if (b.deviceX(q) >= at) {
                    hi = q;
                    break;
                }
                lo = q + 1;
            }
        } else if (probe < end) {
            hi = probe;
            for (std::size_t step = 1; hi > lo; step *= 2) {
                const std::size_t q = hi - std::min(step, hi - lo);
                if (b.deviceX(q) < at) {
                    lo = q + 1;
                    break;
                }
                hi = q;
            }
        }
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
    // Where the plot starts, whole columns of points may lie left of it.
    std::size_t i = from(run.first, firstColumn, (end - run.first) / 2);
    if (i > run.first)
        b.vertex(i - 1);  // the line comes in from the left
    // The last column's width, in points.
    std::size_t width = 1;
    while (i < end) {
        const double column = std::floor(b.deviceX(i));
        if (column > lastColumn)
            break;
        const std::size_t next = from(i, column + 1, width);
        b.column(i, next, next < end);
        width = next - i;
        i = next;
    }
    if (i < end)
        b.vertex(i);  // and goes out to the right
}

// The device pixels of the plot and a margin beyond which no pen reaches into it: lines are cut
// there. Cut at the plot, they end where the axes' ranges end.
QRectF deviceClip(const LineTarget& target) {
    const QRect& plot = target.mapping.plot();
    const qreal dpr = target.dpr;
    if (target.cutAtPlot)
        return QRectF(QPointF(plot.left(), plot.top()) * dpr,
                      QPointF(plot.right(), plot.bottom()) * dpr);
    const qreal margin = (target.penWidth + 2) * dpr;
    return QRectF(plot.left() * dpr, plot.top() * dpr, plot.width() * dpr, plot.height() * dpr)
        .adjusted(-margin, -margin, margin, margin);
}

}  // namespace

long double roundEndRow(long double x, const PixelPoint& centre, long double half, bool up) {
    if (decidesInDoubles(centre, half) && std::abs(x) < kFastCoordinate) {
        const int row =
            roundEndRowInDoubles(static_cast<double>(x) + 0.5, static_cast<double>(centre.x),
                                 static_cast<double>(centre.y), static_cast<double>(half), up);
        if (row != kUndecided)
            return row;
    }
    return roundEndRowExactly(x, centre, half, up);
}

// The pixel centres within `half` of the segment lie between both boxes' tops and bottoms, and
// left of the one's right + half or right of the other's left - half; the margin lies far beyond
// the rounding of the spans and of the segment's own pixels.
bool joinCovered(const ColumnBox& before, const ColumnBox& box, const PixelPoint& end,
                 const PixelPoint& start, long double half) {
    constexpr long double kMargin = 0x1p-20L;
    return start.x >= end.x && start.x - end.x <= 2 * half - kMargin &&
           end.x - before.left >= kMargin && box.right - start.x >= kMargin &&
           std::min(end.y, start.y) - half - kMargin >= std::max(before.top, box.top) &&
           std::max(end.y, start.y) + half + kMargin <= std::min(before.bottom, box.bottom);
}

LineGeometry buildLineGeometry(const PointStore& points, const std::vector<PointRun>& runs,
                               const LineTarget& target) {
    LineGeometry g;
    const QRectF clip = deviceClip(target);
    ColumnSpans spans(static_cast<int>(std::floor(clip.left())),
                      static_cast<int>(std::floor(clip.right())));
    for (const PointRun& run : runs) {
        if (run.last <= run.first)
            continue;
        if (g.runs.empty() || g.runs.back().color != run.color) {
            if (!g.runs.empty())
                spans.moveTo(g.runs.back().spans);
            g.runs.emplace_back().color = run.color;
        }
        buildRun(g.runs.back(), spans, points, run, target, clip);
    }
    if (!g.runs.empty())
        spans.moveTo(g.runs.back().spans);
    for (LineRun& run : g.runs) {
        mergeSpans(run.spans);
        if (target.raster)
            run.rows = fasterAsRows(run.spans);
    }
    return g;
}
