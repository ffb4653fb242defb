// The points a PointStore holds back: batches that would have to be inserted among the points
// already there wait, each sorted on arrival, at the end of the arrays, and are merged in when the
// points are next read. Sorting stably and merging with the earlier points first on equal X gives
// what inserting each point after the last one of lower or equal X gives.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "chart/data/pointstore.h"

namespace {

std::ptrdiff_t offset(std::size_t i) {
    return static_cast<std::ptrdiff_t>(i);
}

}  // namespace

// A batch is held back where inserting it would move points: it does not go last as it stands,
// or points are held back already. With NaN in X the order is not a sort, so each point is placed
// as it always was.
bool PointStore::holdsBack(std::span<const double> xs, Placement placement) const {
    if (placement != Placement::byX || xs.empty() || xNans_ > 0)
        return false;
    if (std::any_of(xs.begin(), xs.end(), [](double x) { return std::isnan(x); }))
        return false;
    if (held_)
        return true;
    const bool goesLast = xs_.empty() || !(xs.front() < xs_.back());
    return !(goesLast && std::is_sorted(xs.begin(), xs.end()));
}

void PointStore::holdBack(std::span<const double> xs, std::span<const double> ys, TColor color) {
    const std::size_t start = xs_.size(), n = xs.size();
    const auto strictlyFalling = [&] {
        for (std::size_t i = 1; i < n; ++i)
            if (!(xs[i] < xs[i - 1]))
                return false;
        return true;
    };
    if (std::is_sorted(xs.begin(), xs.end())) {
        xs_.insert(xs_.end(), xs.begin(), xs.end());
        ys_.insert(ys_.end(), ys.begin(), ys.end());
    } else if (strictlyFalling()) {
        // No equal X whose order turning round could change.
        xs_.insert(xs_.end(), xs.rbegin(), xs.rend());
        ys_.insert(ys_.end(), ys.rbegin(), ys.rend());
    } else {
        // Equal X ordered by arrival: every key differs, so an unstable sort is stable here.
        std::vector<std::pair<double, std::size_t>> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = {xs[i], i};
        std::sort(order.begin(), order.end());
        for (const auto& [x, i] : order) {
            xs_.push_back(x);
            ys_.push_back(ys[i]);
        }
    }
    if (!held_) {
        held_ = std::make_unique<Held>();
        held_->color = color;
    } else if (held_->colors.empty() && color != held_->color) {
        held_->colors.assign(start - held_->runs.front(), held_->color);
    }
    if (!held_->colors.empty())
        held_->colors.insert(held_->colors.end(), n, color);
    held_->runs.push_back(start);
    // No run is held beside a shorter one before it: a point takes part in O(log n) merges.
    while (held_->runs.size() >= 2 &&
           held_->runs[held_->runs.size() - 1] - held_->runs[held_->runs.size() - 2] <=
               xs_.size() - held_->runs.back())
        mergeLastHeldRuns();
}

TColor PointStore::heldColor(std::size_t i) const {
    return held_->colors.empty() ? held_->color : held_->colors[i - held_->runs.front()];
}

// The last two held runs become one, the earlier run's points first on equal X.
void PointStore::mergeLastHeldRuns() const {
    const std::size_t from = held_->runs[held_->runs.size() - 2], mid = held_->runs.back();
    const std::size_t end = xs_.size(), base = held_->runs.front();
    const bool colors = !held_->colors.empty();
    const std::vector<double> leftX(xs_.begin() + offset(from), xs_.begin() + offset(mid));
    const std::vector<double> leftY(ys_.begin() + offset(from), ys_.begin() + offset(mid));
    const std::vector<TColor> leftC =
        colors ? std::vector<TColor>(held_->colors.begin() + offset(from - base),
                                     held_->colors.begin() + offset(mid - base))
               : std::vector<TColor>();
    std::size_t i = 0, j = mid, out = from;
    for (; i < leftX.size(); ++out) {
        if (j < end && xs_[j] < leftX[i]) {
            xs_[out] = xs_[j];
            ys_[out] = ys_[j];
            if (colors)
                held_->colors[out - base] = held_->colors[j - base];
            ++j;
        } else {
            xs_[out] = leftX[i];
            ys_[out] = leftY[i];
            if (colors)
                held_->colors[out - base] = leftC[i];
            ++i;
        }
    }
    held_->runs.pop_back();
}

// Merges every held point in among those in place, from the back, so that the points in place
// below the lowest held X do not move.
void PointStore::settleHeld() const {
    while (held_->runs.size() > 1)
        mergeLastHeldRuns();
    const std::size_t placed = held_->runs.front(), end = xs_.size();
    if (placed == 0 || !(xs_[placed] < xs_[placed - 1])) {
        // Already where they belong: only their colours and the index are to be added.
        for (std::size_t i = placed; i < end; ++i)
            if (i == placed || heldColor(i) != heldColor(i - 1))
                appendRun(i, heldColor(i));
        held_.reset();
        index_.append(ys_);
        return;
    }
    const std::vector<double> heldX(xs_.begin() + offset(placed), xs_.end());
    const std::vector<double> heldY(ys_.begin() + offset(placed), ys_.end());

    // The colour runs of the changed part are gathered from the back, then put after those that
    // stay.
    std::vector<ColorRun> backRuns;
    const auto place = [&](std::size_t at, TColor color) {
        if (backRuns.empty() || backRuns.back().color != color)
            backRuns.push_back({at, color});
        else
            backRuns.back().start = at;
    };
    auto run = runs_.end();
    std::size_t i = placed, j = heldX.size(), out = end;
    while (j > 0) {
        --out;
        if (i > 0 && heldX[j - 1] < xs_[i - 1]) {
            --i;
            while (run == runs_.end() || run->start > i)
                --run;
            xs_[out] = xs_[i];
            ys_[out] = ys_[i];
            place(out, run->color);
        } else {
            --j;
            xs_[out] = heldX[j];
            ys_[out] = heldY[j];
            place(out, heldColor(placed + j));
        }
    }
    // [out, end) changed; the runs that start before it stay.
    runs_.erase(std::lower_bound(runs_.begin(), runs_.end(), out,
                                 [](const ColorRun& r, std::size_t at) { return r.start < at; }),
                runs_.end());
    for (auto r = backRuns.rbegin(); r != backRuns.rend(); ++r)
        appendRun(r->start, r->color);
    held_.reset();
    index_.rebuildFrom(ys_, out);
}
