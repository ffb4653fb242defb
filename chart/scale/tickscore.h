#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

// Candidates share many labels: each text is measured once. The texts are short and few, so
// they sit in one table of open addressing, the short ones inside their slot.
class MeasuredExtent {
  public:
    explicit MeasuredExtent(const TextExtent& extent) : extent_(extent), slots_(64) {}
    double operator()(const std::string& text) const {
        const std::size_t hash = hashOf(text);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                const double width = extent_(text);
                s = {text, width, hash, true};
                if (2 * ++used_ > slots_.size())
                    grow();
                return width;
            }
            if (s.hash == hash && s.text == text)
                return s.width;
        }
    }

  private:
    struct Slot {
        std::string text;
        double width = 0;
        std::size_t hash = 0;
        bool used = false;
    };

    static std::size_t hashOf(const std::string& text) {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : text)
            h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void grow() const {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& s : old) {
            if (!s.used)
                continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].used)
                i = (i + 1) & mask;
            slots_[i] = std::move(s);
        }
    }

    const TextExtent& extent_;
    mutable std::vector<Slot> slots_;  // a power of two, at most half used
    mutable std::size_t used_ = 0;
};
