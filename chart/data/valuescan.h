#pragma once

#include <cstddef>
#include <span>

// Passes over arrays of doubles that the point store makes on every batch, written for the vector
// unit: each gives exactly what the plain loop in its comment gives.
namespace valuescan {

// The smallest and the largest number (NaN skipped; min > max while every value is NaN), the
// first of equal values (so -0 or 0, whichever comes first), and the counts of NaN and of
// infinities: `for (v : values) lo = v < lo ? v : lo, hi = v > hi ? v : hi, ...`.
struct Scan {
    double min, max;
    std::size_t nans, infinities;
};
Scan scan(std::span<const double> values);

// The smallest and largest only, as `scan` gives them.
struct Bounds {
    double min, max;
};
Bounds bounds(std::span<const double> values);

// The first i >= from with values[i] < values[i - 1], or values.size(); `from` at least 1.
std::size_t fallAt(std::span<const double> values, std::size_t from);

bool anyNaN(std::span<const double> values);

}  // namespace valuescan
