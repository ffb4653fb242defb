#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Positions of the smallest and the largest value in a range of an array of doubles, found in
// O(kBlock · levels) instead of a walk over the range. Each call takes the array the index was
// built over, which must be unchanged since the last append or rebuild; the index keeps the
// extreme values of its blocks beside their positions, so that a query on a large array reads the
// array only at the range's two ragged ends. NaN is never chosen; of equal values the first
// position is.
class MinMaxIndex {
  public:
    struct Extremes {
        std::size_t low, high;
        bool operator==(const Extremes&) const = default;
    };

    // Nothing when [first, last) holds no number.
    std::optional<Extremes> extremes(std::span<const double> ys, std::size_t first,
                                     std::size_t last) const;

    // ys grew at its end since the index last saw it. Amortised O(1) per value: only finished
    // blocks are indexed, the last few values are scanned by each query.
    void append(std::span<const double> ys);
    // ys changed at `from` and after (an insert shifts every later value).
    void rebuildFrom(std::span<const double> ys, std::size_t from);
    void clear();

    static constexpr std::size_t kBlockBits = 5;
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;

    // What the index holds of a run of values: where its extremes are (size_t(-1) where the run
    // holds no number) and what they are.
    struct Summary {
        Extremes at;
        double low, high;
    };

  private:
    // Level k holds the summary of each run of kBlock^(k+1) values. The top level has at most
    // kBlock entries. None at all (and one pointer only) before the first block is finished.
    using Levels = std::vector<std::vector<Summary>>;
    std::unique_ptr<Levels> levels_;
    void addLevels();
};
