/*
 * Grows one array of X values at its end and describes each batch added, so that a store can tell
 * whether it may go on sharing the array. append() reserves, describes and copies in one step.
 * take() counts its runs into the size while their values are still unwritten, and fill() copies
 * them in later; this works because lines() reads the caller's values, not the array's.
 */
#include "chart/data/sharedcolumn.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chart/data/valuearrays.h"

void SharedColumn::Ref::reset() noexcept {
    // Acquire and release order what other holders did with the column before its deletion by the
    // last one.
    if (column_ && column_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete column_;
    column_ = nullptr;
}

SharedColumn::Ref SharedColumn::make() {
    return Ref(new SharedColumn);
}

SharedColumn::~SharedColumn() {
    releaseValues(values_, capacity_);
}

void SharedColumn::reserve(std::size_t n) {
    double* arrays[] = {values_};
    growValues(arrays, capacity_, size_, n);
    values_ = arrays[0];
    capacity_ = std::max(capacity_, n);
}

void SharedColumn::populate(std::size_t from, std::size_t to) const noexcept {
    populateValues(values_, capacity_, from, to);
}

namespace {

// The lines of xs as a store places points, after `before` (the column's last value, or none).
SharedColumn::Appended lines(std::span<const double> xs, std::size_t from, const double* before) {
    // Only direct neighbours are compared, and a comparison with NaN is false: after 5, {4} is not
    // ascending, but {NaN, 3} is.
    SharedColumn::Appended added{
        .from = from, .count = xs.size(), .ascending = true, .summary = ValueSummary::of(xs)};
    // One goes last unless its X is below the one before it.
    for (std::size_t i = 0; i < xs.size() && added.ascending; ++i)
        added.ascending = !(xs[i] < (i > 0 ? xs[i - 1] : before ? *before : xs[i]));
    return added;
}

}  // namespace

SharedColumn::Appended SharedColumn::append(std::span<const double> xs) {
    if (size_ + xs.size() > capacity_)
        reserve(std::max(size_ + xs.size(), 2 * capacity_));
    // After reserve(), which may move the array, and before size_ grows, since the old size
    // locates the last value.
    const Appended added = lines(xs, size_, size_ > 0 ? values_ + size_ - 1 : nullptr);
    if (!xs.empty())
        std::memcpy(values_ + size_, xs.data(), xs.size() * sizeof(double));
    size_ += xs.size();
    return added;
}

std::vector<SharedColumn::Appended> SharedColumn::take(
    std::span<const std::span<const double>> runs, const SideBySide& run) {
    std::size_t total = 0;
    for (std::span<const double> xs : runs)
        total += xs.size();
    if (size_ + total > capacity_)
        reserve(std::max(size_ + total, 2 * capacity_));
    std::vector<Appended> added(runs.size());
    // Where each run starts, and the value before it.
    std::vector<const double*> before(runs.size());
    // Later runs follow a value still in the caller's memory, as its slot here is unwritten; an
    // empty run passes `last` on unchanged.
    const double* last = size_ > 0 ? values_ + size_ - 1 : nullptr;
    std::size_t from = size_;
    for (std::size_t p = 0; p < runs.size(); ++p) {
        added[p].from = from;
        before[p] = last;
        from += runs[p].size();
        if (!runs[p].empty())
            last = &runs[p].back();
    }
    run(runs.size(), [&](std::size_t p) { added[p] = lines(runs[p], added[p].from, before[p]); });
    size_ += total;
    return added;
}

// Needs the `lines` that take() returned for this same run; runs have disjoint slots, so their
// copies don't collide.
void SharedColumn::fill(std::span<const double> xs, const Appended& lines) noexcept {
    if (!xs.empty())
        std::memcpy(values_ + lines.from, xs.data(), xs.size() * sizeof(double));
}
