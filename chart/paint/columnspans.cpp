#include "chart/paint/columnspans.h"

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
