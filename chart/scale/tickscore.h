#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <unordered_map>

#include "chart/scale/tickchoice.h"

// What the scored searches for number ticks and for time ticks share.

// The published weights of simplicity, coverage, density and legibility.
constexpr double kTickSimplicity = 0.25, kTickCoverage = 0.2, kTickDensity = 0.5,
                 kTickLegibility = 0.05;

// Ranks before scores: overlapping labels are the last resort, fewer than three the next.
struct TickScore {
    int rank = 4;
    double value = -std::numeric_limits<double>::infinity();
    bool operator>(const TickScore& o) const {
        return rank < o.rank || (rank == o.rank && value > o.value);
    }
};

inline int tickRank(bool fits, std::size_t labels) {
    return !fits ? 3 : labels >= 3 ? 0 : labels == 2 ? 1 : 2;
}

// Candidates share many labels: each text is measured once.
class MeasuredExtent {
  public:
    explicit MeasuredExtent(const TextExtent& extent) : extent_(extent) {}
    double operator()(const std::string& text) const {
        const auto [at, added] = measured_.try_emplace(text, 0.0);
        if (added)
            at->second = extent_(text);
        return at->second;
    }

  private:
    const TextExtent& extent_;
    mutable std::unordered_map<std::string, double> measured_;
};
