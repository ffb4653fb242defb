#include "minmaxindex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr MinMaxIndex::Extremes kEmpty{kNone, kNone};

// Takes in the extremes of `e`, which lie after every position `into` holds, so that a tie keeps
// the earlier position.
void merge(MinMaxIndex::Extremes& into, const MinMaxIndex::Extremes& e,
           std::span<const double> ys) {
    if (e.low != kNone && (into.low == kNone || ys[e.low] < ys[into.low]))
        into.low = e.low;
    if (e.high != kNone && (into.high == kNone || ys[e.high] > ys[into.high]))
        into.high = e.high;
}

MinMaxIndex::Extremes scanValues(std::span<const double> ys, std::size_t first, std::size_t last) {
    while (first < last && std::isnan(ys[first]))
        ++first;
    if (first == last)
        return kEmpty;
    MinMaxIndex::Extremes e{first, first};
    double low = ys[first], high = low;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double v = ys[i];
        if (v < low)
            low = v, e.low = i;
        if (v > high)
            high = v, e.high = i;
    }
    return e;
}

MinMaxIndex::Extremes scanEntries(std::span<const MinMaxIndex::Extremes> entries,
                                  std::span<const double> ys) {
    MinMaxIndex::Extremes e = kEmpty;
    for (const auto& entry : entries)
        merge(e, entry, ys);
    return e;
}

// The entry of the level above for the block of `below` that starts at `b`.
MinMaxIndex::Extremes summary(std::span<const MinMaxIndex::Extremes> below, std::size_t b,
                              std::span<const double> ys) {
    return scanEntries(below.subspan(b, std::min(MinMaxIndex::kBlock, below.size() - b)), ys);
}

}  // namespace

std::optional<MinMaxIndex::Extremes> MinMaxIndex::extremes(std::span<const double> ys,
                                                           std::size_t first,
                                                           std::size_t last) const {
    last = std::min(last, ys.size());
    if (first >= last)
        return std::nullopt;
    Extremes head = kEmpty, tail = kEmpty;
    // The last, unfinished block is not in the index.
    if (const std::size_t covered = levels_.empty() ? 0 : levels_[0].size() << kBlockBits;
        last > covered) {
        tail = scanValues(ys, std::max(first, covered), last);
        last = std::max(first, covered);
    }
    // Walk up the levels: the ragged ends of the range at each level are scanned, the whole
    // blocks between them are left to the level above. Heads are merged in order of position;
    // tails are collected back to front, so each new tail comes before the ones collected.
    const auto addTail = [&](Extremes e) {
        merge(e, tail, ys);
        tail = e;
    };
    std::size_t level = 0;
    if (first < last) {
        const std::size_t lo = (first + kBlock - 1) >> kBlockBits, hi = last >> kBlockBits;
        if (levels_.empty() || lo >= hi) {
            merge(head, scanValues(ys, first, last), ys);
            first = last;
        } else {
            merge(head, scanValues(ys, first, lo << kBlockBits), ys);
            addTail(scanValues(ys, hi << kBlockBits, last));
            first = lo;
            last = hi;
        }
    }
    while (first < last) {
        const std::span<const Extremes> entries = levels_[level];
        const std::size_t lo = (first + kBlock - 1) >> kBlockBits, hi = last >> kBlockBits;
        if (level + 1 == levels_.size() || lo >= hi) {
            merge(head, scanEntries(entries.subspan(first, last - first), ys), ys);
            break;
        }
        merge(head, scanEntries(entries.subspan(first, (lo << kBlockBits) - first), ys), ys);
        addTail(scanEntries(entries.subspan(hi << kBlockBits, last - (hi << kBlockBits)), ys));
        first = lo;
        last = hi;
        ++level;
    }
    merge(head, tail, ys);
    if (head.low == kNone)
        return std::nullopt;
    return head;
}

void MinMaxIndex::append(std::span<const double> ys) {
    if (levels_.empty())
        levels_.emplace_back();
    // Each finished block goes into the entry above it at every level.
    for (std::size_t b = levels_[0].size() << kBlockBits; b + kBlock <= ys.size(); b += kBlock) {
        const Extremes e = scanValues(ys, b, b + kBlock);
        std::size_t slot = b >> kBlockBits;
        levels_[0].push_back(e);
        for (std::size_t k = 1; k < levels_.size(); ++k) {
            slot >>= kBlockBits;
            if (slot == levels_[k].size())
                levels_[k].push_back(e);
            else
                merge(levels_[k][slot], e, ys);
        }
        addLevels(ys);
    }
}

void MinMaxIndex::rebuildFrom(std::span<const double> ys, std::size_t from) {
    if (levels_.empty())
        levels_.emplace_back();
    std::vector<Extremes>& bottom = levels_[0];
    std::size_t slot = std::min(from >> kBlockBits, bottom.size());
    bottom.resize(slot);
    for (std::size_t b = slot << kBlockBits; b + kBlock <= ys.size(); b += kBlock)
        bottom.push_back(scanValues(ys, b, b + kBlock));
    for (std::size_t k = 1; k < levels_.size(); ++k) {
        const std::span<const Extremes> below = levels_[k - 1];
        slot >>= kBlockBits;
        levels_[k].resize(slot);
        for (std::size_t b = slot << kBlockBits; b < below.size(); b += kBlock)
            levels_[k].push_back(summary(below, b, ys));
    }
    addLevels(ys);
}

void MinMaxIndex::addLevels(std::span<const double> ys) {
    while (levels_.back().size() > kBlock) {
        const std::span<const Extremes> below = levels_.back();
        std::vector<Extremes> level;
        for (std::size_t b = 0; b < below.size(); b += kBlock)
            level.push_back(summary(below, b, ys));
        levels_.push_back(std::move(level));
    }
}

void MinMaxIndex::clear() {
    levels_.clear();
    levels_.shrink_to_fit();
}
