#pragma once

#include <QRect>
#include <algorithm>
#include <vector>

// The pixels of a line gathered as rows of device columns: spans added to a column join what it
// holds where they overlap or touch, so that a column keeps one span where a wide line's many
// short segments each add theirs. What goes out is the same pixels, column by column from the
// left, without the sort that spans added as they come would need.
class ColumnSpans {
  public:
    // Spans may be added to columns `first` to `last`.
    ColumnSpans(int first, int last);

    // Rows `top` to `bottom` (top <= bottom) of column `x`, first <= x <= last.
    void add(int x, int top, int bottom) {
        Rows& r = columns_[static_cast<std::size_t>(x - first_)];
        if (r.top > r.bottom) {
            r = {top, bottom};
            left_ = std::min(left_, x);
            right_ = std::max(right_, x);
        } else if (top <= r.bottom + 1 && bottom >= r.top - 1) {
            r = {std::min(r.top, top), std::max(r.bottom, bottom)};
        } else {
            apart(x, r, top, bottom);
        }
    }

    // Appends what was added to `out`, one pixel wide rectangles in the order of their columns,
    // and forgets it. A column that was given rows apart from what it held gives those after the
    // others, and they may overlap what later joined them.
    void moveTo(std::vector<QRect>& out);

  private:
    struct Rows {
        int top, bottom;  // none while top > bottom
    };
    void apart(int x, Rows& r, int top, int bottom);

    int first_;
    std::vector<Rows> columns_;
    int left_, right_;          // the columns holding rows, none while left_ > right_
    std::vector<QRect> apart_;  // rows that touched nothing else of their column when added
};

// The pixels of `rects` (overlapping or not) as rectangles apart from each other, made of rows: per
// row the runs of columns the rects cover there, a run's rows joined while the rows below it hold
// the very same run. A raster engine fills a rectangle row by row, so that columns of a band,
// each a rectangle one pixel wide, cost it many times the rows that these do.
std::vector<QRect> rowsOf(const std::vector<QRect>& rects);
