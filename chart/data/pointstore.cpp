#include "chart/data/pointstore.h"

#include <algorithm>
#include <cmath>

namespace {

std::ptrdiff_t offset(std::size_t i) {
    return static_cast<std::ptrdiff_t>(i);
}

// The run that holds point i: the last one starting at or before it.
template <typename Runs>
auto runOf(Runs& runs, std::size_t i) {
    return std::prev(std::upper_bound(runs.begin(), runs.end(), i,
                                      [](std::size_t at, const auto& r) { return at < r.start; }));
}

}  // namespace

PointStore::Coordinate::Taken PointStore::Coordinate::take(std::span<const double> values) {
    // Without branches, so that a long batch costs little more than reading it: NaN fails both
    // comparisons and so leaves the bounds alone.
    double lo = INFINITY, hi = -INFINITY;
    std::size_t nans = 0, infinities = 0;
    for (double v : values) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        nans += std::isnan(v);
        infinities += std::abs(v) == INFINITY;
    }
    const Taken taken{.nans = nans, .nonFinite = nans + infinities};
    if (nans == values.size())
        return taken;
    min = std::min(min, lo);
    max = std::max(max, hi);
    return taken;
}

PointStore::Coordinate::Taken PointStore::Coordinate::take(double v) {
    if (std::isnan(v))
        return {.nans = 1, .nonFinite = 1};
    min = min < v ? min : v;
    max = max > v ? max : v;
    return {.nans = 0, .nonFinite = std::isfinite(v) ? 0u : 1u};
}

std::optional<PointStore::Bounds> PointStore::Coordinate::bounds() const {
    if (!(min <= max))
        return std::nullopt;
    return Bounds{min, max};
}

TColor PointStore::colorAt(std::size_t i) const {
    settle();
    return runOf(runs_, i)->color;
}

std::size_t PointStore::placeOf(double x, Placement placement) const {
    // Points in ascending order go last at O(1); only an X below the last one needs a search.
    if (placement == Placement::atEnd || xs_.empty() || !(x < xs_.back()))
        return xs_.size();
    return static_cast<std::size_t>(std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin());
}

std::size_t PointStore::add(double x, double y, TColor color, Placement placement) {
    settle();
    const std::size_t at = placeOf(x, placement);
    if (at == xs_.size()) {
        xs_.push_back(x);
        ys_.push_back(y);
        appendRun(at, color);
        index_.append(ys_);
    } else {
        insertAt(at, x, y, color);
        index_.rebuildFrom(ys_, at);
    }
    count(x_.take(x), y_.take(y));
    ++version_;
    return at;
}

void PointStore::append(std::span<const double> xs, std::span<const double> ys, TColor color,
                        Placement placement) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (holdsBack(xs.first(n), placement)) {
        holdBack(xs.first(n), ys.first(n), color);
        count(x_.take(xs.first(n)), y_.take(ys.first(n)));
        ++version_;
        return;
    }
    settle();
    const std::size_t oldSize = xs_.size();
    std::size_t firstChange = oldSize;
    std::size_t i = 0;
    while (i < n) {
        // The points from i that each go last are copied as one piece.
        std::size_t j = i;
        if (placement == Placement::atEnd) {
            j = n;
        } else {
            if (xs_.empty())
                ++j;
            for (double last = j > i ? xs[i] : xs_.back(); j < n && !(xs[j] < last); ++j)
                last = xs[j];
        }
        if (j > i) {
            appendRun(xs_.size(), color);
            xs_.insert(xs_.end(), xs.begin() + offset(i), xs.begin() + offset(j));
            ys_.insert(ys_.end(), ys.begin() + offset(i), ys.begin() + offset(j));
            i = j;
        }
        if (i < n) {
            const std::size_t at = placeOf(xs[i], placement);
            insertAt(at, xs[i], ys[i], color);
            firstChange = std::min(firstChange, at);
            ++i;
        }
    }
    if (firstChange < oldSize)
        index_.rebuildFrom(ys_, firstChange);
    else
        index_.append(ys_);
    count(x_.take(xs.first(n)), y_.take(ys.first(n)));
    ++version_;
}

void PointStore::insertAt(std::size_t at, double x, double y, TColor color) {
    xs_.insert(xs_.begin() + offset(at), x);
    ys_.insert(ys_.begin() + offset(at), y);
    insertColor(at, color);
}

void PointStore::appendRun(std::size_t at, TColor color) const {
    if (runs_.empty() || runs_.back().color != color)
        runs_.push_back({at, color});
}

// A point of `color` now sits at `at`, before the points that were at `at` and after; the runs
// stay maximal.
void PointStore::insertColor(std::size_t at, TColor color) {
    auto run = runOf(runs_, at);
    auto shiftFrom = std::next(run);
    if (run->color != color) {
        if (at == run->start && run != runs_.begin() && std::prev(run)->color == color) {
            shiftFrom = run;
        } else if (at == run->start) {
            shiftFrom = std::next(runs_.insert(run, {at, color}));
        } else {
            const TColor before = run->color;
            shiftFrom = runs_.insert(std::next(run), {{at, color}, {at, before}}) + 1;
        }
    }
    for (auto r = shiftFrom; r != runs_.end(); ++r)
        ++r->start;
}

void PointStore::reserve(std::size_t n) {
    xs_.reserve(n);
    ys_.reserve(n);
}

void PointStore::clear() {
    std::vector<double>().swap(xs_);
    std::vector<double>().swap(ys_);
    std::vector<ColorRun>().swap(runs_);
    held_.reset();
    x_ = {};
    y_ = {};
    nonFinite_ = 0;
    xNans_ = 0;
    index_.clear();
    ++version_;
}
