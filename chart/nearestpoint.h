#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

// The point drawn nearest to the mouse, cheap on millions of points: where X ascends, only the
// points whose X lies within the search radius of the mouse are looked at, and of a window
// denser than kMaxScannedPoints an even sample. Plain C++, no Qt.

constexpr std::size_t kMaxScannedPoints = std::size_t{1} << 18;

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

// Among the points of `w` (every one while they are at most kMaxScannedPoints, else an even
// sample of that many), the first one nearest to (px, py) and at most `radius` away.
// `toPixel(i, x, y)` gives where point i is drawn and returns false for a point not drawn.
template <class ToPixel>
std::optional<NearPoint> nearestInWindow(IndexWindow w, double px, double py, double radius,
                                         ToPixel toPixel) {
    std::optional<NearPoint> best;
    double bestSquare = radius * radius;
    const std::size_t n = w.last - w.first;
    const std::size_t stride =
        n <= kMaxScannedPoints ? 1 : (n + kMaxScannedPoints - 1) / kMaxScannedPoints;
    for (std::size_t i = w.first; i < w.last; i += stride) {
        double x = 0, y = 0;
        if (!toPixel(i, x, y))
            continue;
        const double square = (x - px) * (x - px) + (y - py) * (y - py);
        if (square < bestSquare || (!best && square == bestSquare)) {
            best = NearPoint{i, std::sqrt(square)};
            bestSquare = square;
        }
    }
    return best;
}
