/*
 * Builds summaries from one valuescan pass and merges them without rereading values.
 */
#include "chart/data/valuesummary.h"

#include <algorithm>

#include "chart/data/valuescan.h"

ValueSummary ValueSummary::of(std::span<const double> values) {
    const valuescan::Scan s = valuescan::scan(values);
    return {.min = s.min, .max = s.max, .nans = s.nans, .nonFinite = s.nans + s.infinities};
}

void ValueSummary::add(const ValueSummary& more) {
    // On a tie std::min keeps this side's value, so the earlier zero stays.
    min = std::min(min, more.min);
    max = std::max(max, more.max);
    nans += more.nans;
    nonFinite += more.nonFinite;
}
