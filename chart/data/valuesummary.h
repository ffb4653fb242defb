#pragma once

#include <cmath>
#include <cstddef>
#include <span>

// What a point store keeps of one coordinate's values: the smallest and the largest (NaN skipped;
// min > max while every value is NaN), and how many were NaN and how many NaN or infinite.
struct ValueSummary {
    double min = INFINITY, max = -INFINITY;
    std::size_t nans = 0, nonFinite = 0;

    static ValueSummary of(std::span<const double> values);
    void add(const ValueSummary& more);
    void add(double v) {
        if (std::isnan(v)) {
            ++nans;
            ++nonFinite;
            return;
        }
        min = v < min ? v : min;
        max = v > max ? v : max;
        nonFinite += std::isinf(v);
    }
    bool hasNumber() const { return min <= max; }
};
