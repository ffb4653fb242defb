#include "chart/paint/columnspans.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace {
constexpr int kNone = std::numeric_limits<int>::max();
}

ColumnSpans::ColumnSpans(int first, int last)
    : first_(first),
      columns_(static_cast<std::size_t>(std::max(0, last - first + 1)), Rows{kNone, 0}),
      left_(kNone),
      right_(std::numeric_limits<int>::min()) {}

void ColumnSpans::apart(int x, Rows& r, int top, int bottom) {
    // Keep the rows a line's later segments are likelier to join: the new ones, as X ascends.
    apart_.emplace_back(x, r.top, 1, r.bottom - r.top + 1);
    r = {top, bottom};
}

void ColumnSpans::moveTo(std::vector<QRect>& out) {
    for (int x = left_; x <= right_; ++x) {
        Rows& r = columns_[static_cast<std::size_t>(x - first_)];
        if (r.top <= r.bottom)
            out.emplace_back(x, r.top, 1, r.bottom - r.top + 1);
        r = {kNone, 0};
    }
    out.insert(out.end(), apart_.begin(), apart_.end());
    apart_.clear();
    left_ = kNone;
    right_ = std::numeric_limits<int>::min();
}

namespace {

// Which columns hold pixels in the row swept: a bit per column, set while some rect covers it.
class CoveredColumns {
  public:
    explicit CoveredColumns(int count)
        : depth_(static_cast<std::size_t>(count)),
          bits_(static_cast<std::size_t>(count) / 64 + 1) {}

    // Columns `left` to `right` are covered by one more rect (by 1) or one fewer (-1).
    void change(int left, int right, int by) {
        for (int c = left; c <= right; ++c) {
            int& d = depth_[static_cast<std::size_t>(c)];
            const bool was = d > 0;
            d += by;
            if (was != (d > 0))
                bits_[static_cast<std::size_t>(c) / 64] ^= std::uint64_t{1} << (c % 64);
        }
    }

    // The first column from `c` on that is covered (`set`) or not; past the end where none is.
    int next(int c, bool set) const {
        std::size_t w = static_cast<std::size_t>(c) / 64;
        std::uint64_t word = (set ? bits_[w] : ~bits_[w]) & (~std::uint64_t{0} << (c % 64));
        while (word == 0) {
            if (++w == bits_.size())
                return static_cast<int>(64 * w);
            word = set ? bits_[w] : ~bits_[w];
        }
        return static_cast<int>(64 * w) + std::countr_zero(word);
    }

  private:
    std::vector<int> depth_;           // how many rects cover each column
    std::vector<std::uint64_t> bits_;  // and whether any; the last word's spare bits stay clear
};

}  // namespace

std::vector<QRect> rowsOf(const std::vector<QRect>& rects) {
    struct Edge {
        int row, left, right, change;  // at `row`, columns left to right gain or lose a rect
    };
    std::vector<Edge> edges;
    edges.reserve(2 * rects.size());
    int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
    for (const QRect& r : rects) {
        if (r.isEmpty())
            continue;
        first = std::min(first, r.left());
        last = std::max(last, r.right());
        edges.push_back({r.top(), r.left(), r.right(), 1});
        edges.push_back({r.bottom() + 1, r.left(), r.right(), -1});
    }
    std::vector<QRect> out;
    if (edges.empty())
        return out;
    for (Edge& e : edges) {
        e.left -= first;
        e.right -= first;
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
    const int width = last - first + 1;
    CoveredColumns covered(width);
    struct Run {
        int left, right, top;  // columns from `first`, and the row the run began in
    };
    // The runs of the row swept, in the order of their columns, each a column or more apart.
    std::vector<Run> open, ended, made;
    for (std::size_t e = 0; e < edges.size();) {
        const int row = edges[e].row;
        std::size_t rowEnd = e;
        for (; rowEnd < edges.size() && edges[rowEnd].row == row; ++rowEnd)
            covered.change(edges[rowEnd].left, edges[rowEnd].right, edges[rowEnd].change);
        // Only the runs the row's edges change or touch can differ from the row above: the
        // columns from one before an edge to one after it, widened to the whole of each open run
        // reaching into them and to the other edges they then reach.
        std::size_t k = 0;
        while (e < rowEnd) {
            int a = std::max(0, edges[e].left - 1), b = std::min(width - 1, edges[e].right + 1);
            ++e;
            while (k < open.size() && open[k].right < a)
                ++k;
            const std::size_t from = k;
            if (k < open.size() && open[k].left < a)
                a = open[k].left;
            for (;;) {
                if (k < open.size() && open[k].left <= b) {
                    b = std::max(b, open[k++].right);
                } else if (e < rowEnd && edges[e].left - 1 <= b) {
                    b = std::max(b, std::min(width - 1, edges[e++].right + 1));
                } else {
                    break;
                }
            }
            // Columns a - 1 and b + 1 lie outside every run, old and new: the runs of [a, b]
            // anew, an old one kept where it stays the same.
            ended.assign(open.begin() + static_cast<std::ptrdiff_t>(from),
                         open.begin() + static_cast<std::ptrdiff_t>(k));
            made.clear();
            std::size_t old = 0;
            for (int c = covered.next(a, true); c <= b;) {
                const int stop = std::min(width, covered.next(c, false));
                while (old < ended.size() && ended[old].left < c)
                    ++old;
                if (old < ended.size() && ended[old].left == c && ended[old].right == stop - 1) {
                    made.push_back(ended[old]);
                    ended[old].top = row;  // not ended after all
                } else {
                    made.push_back({c, stop - 1, row});
                }
                c = stop < width ? covered.next(stop, true) : width;
            }
            for (const Run& r : ended) {
                if (r.top != row)
                    out.emplace_back(first + r.left, r.top, r.right - r.left + 1, row - r.top);
            }
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(from),
                       open.begin() + static_cast<std::ptrdiff_t>(k));
            open.insert(open.begin() + static_cast<std::ptrdiff_t>(from), made.begin(), made.end());
            k = from + made.size();
        }
    }
    return out;
}
