#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "chart/data/minmaxindex.h"

// The point drawn nearest to the mouse, cheap on millions of points: where X ascends, only the
// points whose X lies within the search radius of the mouse are looked at, and of a window of more
// than kMaxScannedPoints only the first, the lowest and the highest point of each of
// kMaxScannedPoints / 3 equal runs: the top and the bottom of what each pixel column draws, and an
// even sample of what lies between. Plain C++, no Qt.

constexpr std::size_t kMaxScannedPoints = std::size_t{1} << 14;

struct IndexWindow {
    std::size_t first = 0, last = 0;  // [first, last)
    bool operator==(const IndexWindow&) const = default;
};

// The points of ascending `xs` with lo <= X <= hi.
IndexWindow ascendingWindow(std::span<const double> xs, double lo, double hi);

struct NearPoint {
    std::size_t index = 0;
    double distance = 0;
};

// The point of `w` nearest to (px, py) and at most `radius` away, of equally near ones the first
// looked at. `toPixel(i, x, y)` gives where point i is drawn and returns false for a point not
// drawn; `extremes(first, last)` gives the positions of the lowest and highest Y in [first, last)
// as PointStore::extremes does.
template <class ToPixel, class Extremes>
std::optional<NearPoint> nearestInWindow(IndexWindow w, double px, double py, double radius,
                                         ToPixel toPixel, Extremes extremes) {
    std::optional<NearPoint> best;
    double bestSquare = radius * radius;
    const auto look = [&](std::size_t i) {
        double x = 0, y = 0;
        if (!toPixel(i, x, y))
            return;
        const double square = (x - px) * (x - px) + (y - py) * (y - py);
        if (square < bestSquare || (!best && square == bestSquare)) {
            best = NearPoint{i, std::sqrt(square)};
            bestSquare = square;
        }
    };
    const std::size_t n = w.last - w.first;
    if (n <= kMaxScannedPoints) {
        for (std::size_t i = w.first; i < w.last; ++i)
            look(i);
        return best;
    }
    const std::size_t runs = kMaxScannedPoints / 3;
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t first = w.first + n * r / runs, last = w.first + n * (r + 1) / runs;
        look(first);
        if (const std::optional<MinMaxIndex::Extremes> e = extremes(first, last)) {
            look(e->low);
            look(e->high);
        }
    }
    return best;
}
