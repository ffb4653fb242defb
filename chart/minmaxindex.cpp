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

MinMaxIndex::Extremes pointAt(std::span<const double> ys, std::size_t i) {
    return std::isnan(ys[i]) ? kEmpty : MinMaxIndex::Extremes{i, i};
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

}  // namespace

std::optional<MinMaxIndex::Extremes> MinMaxIndex::extremes(std::span<const double> ys,
                                                           std::size_t first,
                                                           std::size_t last) const {
    last = std::min(last, ys.size());
    Extremes head = kEmpty, tail = kEmpty;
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

void MinMaxIndex::append(std::span<const double> ys, std::size_t from) {
    // A few points go in one by one; many are cheaper as whole blocks.
    if (ys.size() - from < kBlock) {
        for (std::size_t i = from; i < ys.size(); ++i)
            appendOne(ys, i);
    } else {
        rebuildFrom(ys, from);
    }
}

void MinMaxIndex::appendOne(std::span<const double> ys, std::size_t at) {
    const Extremes e = pointAt(ys, at);
    std::size_t slot = at;
    for (auto& level : levels_) {
        slot >>= kBlockBits;
        if (slot == level.size())
            level.push_back(e);
        else
            merge(level[slot], e, ys);
    }
    if (levels_.empty())
        levels_.push_back({e});
    addLevels(ys);
}

void MinMaxIndex::rebuildFrom(std::span<const double> ys, std::size_t from) {
    if (levels_.empty())
        levels_.emplace_back();
    std::size_t slot = from >> kBlockBits;
    std::vector<Extremes>& bottom = levels_[0];
    bottom.resize(slot);
    for (std::size_t b = slot << kBlockBits; b < ys.size(); b += kBlock)
        bottom.push_back(scanValues(ys, b, std::min(b + kBlock, ys.size())));
    for (std::size_t k = 1; k < levels_.size(); ++k) {
        const std::span<const Extremes> below = levels_[k - 1];
        slot >>= kBlockBits;
        levels_[k].resize(slot);
        for (std::size_t b = slot << kBlockBits; b < below.size(); b += kBlock)
            levels_[k].push_back(
                scanEntries(below.subspan(b, std::min(kBlock, below.size() - b)), ys));
    }
    addLevels(ys);
}

void MinMaxIndex::addLevels(std::span<const double> ys) {
    while (levels_.back().size() > kBlock) {
        const std::span<const Extremes> below = levels_.back();
        std::vector<Extremes> level;
        for (std::size_t b = 0; b < below.size(); b += kBlock)
            level.push_back(scanEntries(below.subspan(b, std::min(kBlock, below.size() - b)), ys));
        levels_.push_back(std::move(level));
    }
}

void MinMaxIndex::clear() {
    levels_.clear();
    levels_.shrink_to_fit();
}
