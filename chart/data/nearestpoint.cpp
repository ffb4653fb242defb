/*
 * Turns a range of X into a window of indices by two binary searches. The second starts where the
 * first ended, so lo > hi gives an empty window.
 */
#include "chart/data/nearestpoint.h"

#include <algorithm>

IndexWindow ascendingWindow(std::span<const double> xs, double lo, double hi) {
    const auto first = std::lower_bound(xs.begin(), xs.end(), lo);
    const auto last = std::upper_bound(first, xs.end(), hi);
    return {static_cast<std::size_t>(first - xs.begin()),
            static_cast<std::size_t>(last - xs.begin())};
}
