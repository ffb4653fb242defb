#include "chart/data/valuesummary.h"

#include <algorithm>

ValueSummary ValueSummary::of(std::span<const double> values) {
    // Without branches, so that a long batch costs little more than reading it: NaN fails both
    // comparisons and so leaves the bounds alone.
    double lo = INFINITY, hi = -INFINITY;
    std::size_t nans = 0, infinities = 0;
    for (double v : values) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        nans += std::isnan(v);
        infinities += std::abs(v) == INFINITY;
    }
    return {.min = lo, .max = hi, .nans = nans, .nonFinite = nans + infinities};
}

void ValueSummary::add(const ValueSummary& more) {
    min = std::min(min, more.min);
    max = std::max(max, more.max);
    nans += more.nans;
    nonFinite += more.nonFinite;
}
