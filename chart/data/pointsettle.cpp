// The points a PointStore holds back: batches that would have to be inserted among the points
// already there wait, each sorted on arrival, at the end of the arrays, and are merged in when the
// points are next read. Sorting stably and merging with the earlier points first on equal X gives
// what inserting each point after the last one of lower or equal X gives.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "chart/data/pointstore.h"
#include "chart/data/valuescan.h"

namespace {

std::ptrdiff_t offset(std::size_t i) {
    return static_cast<std::ptrdiff_t>(i);
}

}  // namespace

// A batch is held back where inserting it would move points: it does not go last as it stands,
// or points are held back already. With NaN in X the order is not a sort, so each point is placed
// as it always was.
bool PointStore::holdsBack(std::span<const double> xs, Placement placement) const {
    if (placement != Placement::byX || xs.empty() || xNans() > 0)
        return false;
    if (valuescan::anyNaN(xs))
        return false;
    if (large_ && large_->held)
        return true;
    const bool goesLast = size_ == 0 || !(xs.front() < xValues()[size_ - 1]);
    return !(goesLast && valuescan::fallAt(xs, 1) == xs.size());
}

void PointStore::holdBack(std::span<const double> xs, std::span<const double> ys, TColor color) {
    Large& l = large();
    ownX();
    const std::size_t start = size_, n = xs.size();
    growFor(n);
    const auto strictlyFalling = [&] {
        for (std::size_t i = 1; i < n; ++i)
            if (!(xs[i] < xs[i - 1]))
                return false;
        return true;
    };
    if (valuescan::fallAt(xs, 1) == n) {
        std::copy(xs.begin(), xs.end(), xs_ + start);
        std::copy(ys.begin(), ys.end(), ys_ + start);
    } else if (strictlyFalling()) {
        // No equal X whose order turning round could change.
        std::copy(xs.rbegin(), xs.rend(), xs_ + start);
        std::copy(ys.rbegin(), ys.rend(), ys_ + start);
    } else {
        // Equal X ordered by arrival: every key differs, so an unstable sort is stable here.
        std::vector<std::pair<double, std::size_t>> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = {xs[i], i};
        std::sort(order.begin(), order.end());
        for (std::size_t k = 0; k < n; ++k) {
            xs_[start + k] = order[k].first;
            ys_[start + k] = ys[order[k].second];
        }
    }
    size_ += n;
    if (!l.held) {
        l.held = std::make_unique<Held>();
        l.held->color = color;
    } else if (l.held->colors.empty() && color != l.held->color) {
        l.held->colors.assign(start - l.held->runs.front(), l.held->color);
    }
    Held& held = *l.held;
    if (!held.colors.empty())
        held.colors.insert(held.colors.end(), n, color);
    held.runs.push_back(start);
    // No run is held beside a shorter one before it: a point takes part in O(log n) merges.
    while (held.runs.size() >= 2 &&
           held.runs[held.runs.size() - 1] - held.runs[held.runs.size() - 2] <=
               size_ - held.runs.back())
        mergeLastHeldRuns();
}

TColor PointStore::heldColor(std::size_t i) const {
    const Held& held = *large_->held;
    return held.colors.empty() ? held.color : held.colors[i - held.runs.front()];
}

// The last two held runs become one, the earlier run's points first on equal X.
void PointStore::mergeLastHeldRuns() const {
    Held& held = *large_->held;
    const std::size_t from = held.runs[held.runs.size() - 2], mid = held.runs.back();
    const std::size_t end = size_, base = held.runs.front();
    const bool colors = !held.colors.empty();
    const std::vector<double> leftX(xs_ + from, xs_ + mid);
    const std::vector<double> leftY(ys_ + from, ys_ + mid);
    const std::vector<TColor> leftC =
        colors ? std::vector<TColor>(held.colors.begin() + offset(from - base),
                                     held.colors.begin() + offset(mid - base))
               : std::vector<TColor>();
    std::size_t i = 0, j = mid, out = from;
    for (; i < leftX.size(); ++out) {
        if (j < end && xs_[j] < leftX[i]) {
            xs_[out] = xs_[j];
            ys_[out] = ys_[j];
            if (colors)
                held.colors[out - base] = held.colors[j - base];
            ++j;
        } else {
            xs_[out] = leftX[i];
            ys_[out] = leftY[i];
            if (colors)
                held.colors[out - base] = leftC[i];
            ++i;
        }
    }
    held.runs.pop_back();
}

// Merges every held point in among those in place, from the back, so that the points in place
// below the lowest held X do not move.
void PointStore::settleHeld() const {
    Large& l = *large_;
    while (l.held->runs.size() > 1)
        mergeLastHeldRuns();
    const std::size_t placed = l.held->runs.front(), end = size_;
    if (placed == 0 || !(xs_[placed] < xs_[placed - 1])) {
        // Already where they belong: only their colours and the index are to be added.
        for (std::size_t i = placed; i < end; ++i)
            if (i == placed || heldColor(i) != heldColor(i - 1))
                appendRun(i, heldColor(i));
        l.held.reset();
        l.index.append({ys_, size_});
        return;
    }
    const std::vector<double> heldX(xs_ + placed, xs_ + end);
    const std::vector<double> heldY(ys_ + placed, ys_ + end);

    // The colour runs of the changed part are gathered from the back, then put after those that
    // stay.
    std::vector<ColorRun> backRuns;
    const auto place = [&](std::size_t at, TColor color) {
        if (backRuns.empty() || backRuns.back().color != color)
            backRuns.push_back({at, color});
        else
            backRuns.back().start = at;
    };
    std::vector<ColorRun>& runs = l.runs;
    auto run = runs.end();
    std::size_t i = placed, j = heldX.size(), out = end;
    while (j > 0) {
        --out;
        if (i > 0 && heldX[j - 1] < xs_[i - 1]) {
            --i;
            while (run == runs.end() || run->start > i)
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
    runs.erase(std::lower_bound(runs.begin(), runs.end(), out,
                                [](const ColorRun& r, std::size_t at) { return r.start < at; }),
               runs.end());
    for (auto r = backRuns.rbegin(); r != backRuns.rend(); ++r)
        appendRun(r->start, r->color);
    l.held.reset();
    l.index.rebuildFrom({ys_, size_}, out);
}
