#include "chart/data/sharedcolumn.h"

#include <algorithm>
#include <cstring>

#include "chart/data/valuearrays.h"

void SharedColumn::Ref::reset() noexcept {
    if (column_ && --column_->refs_ == 0)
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

SharedColumn::Appended SharedColumn::append(std::span<const double> xs) {
    if (size_ + xs.size() > capacity_)
        reserve(std::max(size_ + xs.size(), 2 * capacity_));
    Appended added{.from = size_, .count = xs.size(), .summary = ValueSummary::of(xs)};
    // As a store places points: one goes last unless its X is below the one before it.
    for (std::size_t i = 0; i < xs.size() && added.ascending; ++i)
        added.ascending = !(xs[i] < (i > 0 ? xs[i - 1] : size_ > 0 ? values_[size_ - 1] : xs[i]));
    if (!xs.empty())
        std::memcpy(values_ + size_, xs.data(), xs.size() * sizeof(double));
    size_ += xs.size();
    return added;
}
