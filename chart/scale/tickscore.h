#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chart/scale/knownvalues.h"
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
    double operator()(const std::string& text) const { return known_.of(text, extent_); }

  private:
    struct Hash {
        std::size_t operator()(const std::string& text) const {
            std::uint64_t h = 14695981039346656037ull;  // FNV-1a
            for (unsigned char c : text)
                h = (h ^ c) * 1099511628211ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    const TextExtent& extent_;
    mutable KnownValues<std::string, double, Hash> known_;
};
