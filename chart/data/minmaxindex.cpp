#include "chart/data/minmaxindex.h"

#include <algorithm>
#include <cmath>

#include "chart/data/valuescan.h"

namespace {

using Summary = MinMaxIndex::Summary;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr Summary kEmpty{{kNone, kNone}, 0, 0};

// Takes in the extremes of `e`, which lie after every position `into` holds, so that a tie keeps
// the earlier position.
void merge(Summary& into, const Summary& e) {
    if (e.at.low != kNone && (into.at.low == kNone || e.low < into.low)) {
        into.at.low = e.at.low;
        into.low = e.low;
    }
    if (e.at.high != kNone && (into.at.high == kNone || e.high > into.high)) {
        into.at.high = e.at.high;
        into.high = e.high;
    }
}

Summary scanValues(std::span<const double> ys, std::size_t first, std::size_t last) {
    const std::span<const double> run = ys.subspan(first, last - first);
    const valuescan::Bounds b = valuescan::bounds(run);
    if (!(b.min <= b.max))
        return kEmpty;
    // The first of equal values: NaN equals no bound.
    const auto at = [&](double bound) {
        std::size_t i = first;
        while (!(ys[i] == bound))
            ++i;
        return i;
    };
    const std::size_t low = at(b.min), high = at(b.max);
    return {{low, high}, ys[low], ys[high]};
}

Summary scanEntries(std::span<const Summary> entries) {
    Summary e = kEmpty;
    for (const auto& entry : entries)
        merge(e, entry);
    return e;
}

// The entry of the level above for the block of `below` that starts at `b`.
Summary summary(std::span<const Summary> below, std::size_t b) {
    return scanEntries(below.subspan(b, std::min(MinMaxIndex::kBlock, below.size() - b)));
}

}  // namespace

std::optional<MinMaxIndex::Extremes> MinMaxIndex::extremes(std::span<const double> ys,
                                                           std::size_t first,
                                                           std::size_t last) const {
    last = std::min(last, ys.size());
    if (first >= last)
        return std::nullopt;
    static const Levels none;
    const Levels& levels = levels_ ? *levels_ : none;
    Summary head = kEmpty, tail = kEmpty;
    // The last, unfinished block is not in the index.
    if (const std::size_t covered = levels.empty() ? 0 : levels[0].size() << kBlockBits;
        last > covered) {
        tail = scanValues(ys, std::max(first, covered), last);
        last = std::max(first, covered);
    }
    // Walk up the levels: the ragged ends of the range at each level are scanned, the whole
    // blocks between them are left to the level above. Heads are merged in order of position;
    // tails are collected back to front, so each new tail comes before the ones collected.
    const auto addTail = [&](Summary e) {
        merge(e, tail);
        tail = e;
    };
    std::size_t level = 0;
    if (first < last) {
        const std::size_t lo = (first + kBlock - 1) >> kBlockBits, hi = last >> kBlockBits;
        if (levels.empty() || lo >= hi) {
            merge(head, scanValues(ys, first, last));
            first = last;
        } else {
            merge(head, scanValues(ys, first, lo << kBlockBits));
            addTail(scanValues(ys, hi << kBlockBits, last));
            first = lo;
            last = hi;
        }
    }
    while (first < last) {
        const std::span<const Summary> entries = levels[level];
        const std::size_t lo = (first + kBlock - 1) >> kBlockBits, hi = last >> kBlockBits;
        if (level + 1 == levels.size() || lo >= hi) {
            merge(head, scanEntries(entries.subspan(first, last - first)));
            break;
        }
        merge(head, scanEntries(entries.subspan(first, (lo << kBlockBits) - first)));
        addTail(scanEntries(entries.subspan(hi << kBlockBits, last - (hi << kBlockBits))));
        first = lo;
        last = hi;
        ++level;
    }
    merge(head, tail);
    if (head.at.low == kNone)
        return std::nullopt;
    return head.at;
}

// A series of fewer values than a block has nothing to index: no level is made for it, as a chart
// may hold a great many short series.
void MinMaxIndex::append(std::span<const double> ys) {
    if (!levels_) {
        if (ys.size() < kBlock)
            return;
        levels_ = std::make_unique<Levels>(1);
    }
    Levels& levels = *levels_;
    // Each finished block goes into the entry above it at every level.
    for (std::size_t b = levels[0].size() << kBlockBits; b + kBlock <= ys.size(); b += kBlock) {
        const Summary e = scanValues(ys, b, b + kBlock);
        std::size_t slot = b >> kBlockBits;
        levels[0].push_back(e);
        for (std::size_t k = 1; k < levels.size(); ++k) {
            slot >>= kBlockBits;
            if (slot == levels[k].size())
                levels[k].push_back(e);
            else
                merge(levels[k][slot], e);
        }
        addLevels();
    }
}

void MinMaxIndex::rebuildFrom(std::span<const double> ys, std::size_t from) {
    if (!levels_) {
        if (ys.size() < kBlock)
            return;
        levels_ = std::make_unique<Levels>(1);
    }
    Levels& levels = *levels_;
    std::vector<Summary>& bottom = levels[0];
    std::size_t slot = std::min(from >> kBlockBits, bottom.size());
    bottom.resize(slot);
    for (std::size_t b = slot << kBlockBits; b + kBlock <= ys.size(); b += kBlock)
        bottom.push_back(scanValues(ys, b, b + kBlock));
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const std::span<const Summary> below = levels[k - 1];
        slot >>= kBlockBits;
        levels[k].resize(slot);
        for (std::size_t b = slot << kBlockBits; b < below.size(); b += kBlock)
            levels[k].push_back(summary(below, b));
    }
    addLevels();
}

void MinMaxIndex::addLevels() {
    Levels& levels = *levels_;
    while (levels.back().size() > kBlock) {
        const std::span<const Summary> below = levels.back();
        std::vector<Summary> level;
        for (std::size_t b = 0; b < below.size(); b += kBlock)
            level.push_back(summary(below, b));
        levels.push_back(std::move(level));
    }
}

void MinMaxIndex::clear() {
    levels_.reset();
}
