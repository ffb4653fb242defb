/*
 * Keeps points as parallel X and Y arrays of one capacity, where X may be read from a shared
 * column and Y may sit in lent room until it has to grow. A write in place runs in a fixed order:
 * prepare() while size_ still counts only the old points, then room, colours and values, and last
 * the index, the summaries and version_. Summaries, colour runs and index live in a Large, which a
 * small store of one colour does without. Reads that depend on order or colour settle the held
 * points first.
 */
#include "chart/data/pointstore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/data/valuearrays.h"
#include "chart/data/valuescan.h"

namespace {

// The run that holds point i: the last one starting at or before it.
template <typename Runs>
auto runOf(Runs& runs, std::size_t i) {
    // Needs at least one run, the first starting at 0. With runs starting at 0 and 3, point 2
    // gives the first and point 3 the second.
    return std::prev(std::upper_bound(runs.begin(), runs.end(), i,
                                      [](std::size_t at, const auto& r) { return at < r.start; }));
}

void copyValues(double* to, const double* from, std::size_t n) {
    // An empty store has null arrays, which memcpy may not be given even for no bytes.
    if (n > 0)
        std::memcpy(to, from, n * sizeof(double));
}

}  // namespace

PointStore::~PointStore() {
    releaseValues(xs_, capacity_);
    if (!ysLent_)
        releaseValues(ys_, capacity_);
}

// A small store keeps no bounds: its few values are read again.
ValueSummary PointStore::xSummary() const {
    // Nothing is settled here: bounds do not depend on order, and held points were counted by
    // taken() when they arrived.
    return large_ ? large_->x : ValueSummary::of({xValues(), size_});
}

ValueSummary PointStore::ySummary() const {
    return large_ ? large_->y : ValueSummary::of({ys_, size_});
}

TColor PointStore::colorAt(std::size_t i) const {
    settle();
    return large_ ? runOf(large_->runs, i)->color : color_;
}

PointStore::ColorRuns PointStore::colorRuns() const {
    settle();
    ColorRuns runs;
    if (large_) {
        // The result points into the Large's own runs, so it holds only until the store next
        // changes.
        runs.runs_ = large_->runs.data();
        runs.count_ = large_->runs.size();
    } else if (size_ > 0) {
        runs.one_ = {0, color_};
        runs.count_ = 1;
    }
    return runs;
}

std::optional<MinMaxIndex::Extremes> PointStore::extremes(std::size_t first,
                                                          std::size_t last) const {
    settle();
    if (large_)
        return large_->index.extremes({ys_, size_}, first, last);
    // A fresh index has no levels and simply scans the range.
    return MinMaxIndex().extremes({ys_, size_}, first, last);
}

void PointStore::prepare(std::size_t more, TColor color) {
    // An empty store takes a first colour without a Large; a second colour beside points already
    // there needs colour runs. This must come before the new points are counted in size_, or
    // large() would summarise them and taken() would add them again.
    if (!large_ && (size_ + more >= kSmall || (size_ > 0 && color != color_)))
        large();
}

PointStore::Large& PointStore::large() {
    if (!large_) {
        // Built aside and moved in last, so that an exception leaves the store without a Large,
        // not with half of one.
        auto made = std::make_unique<Large>();
        made->x = ValueSummary::of({xValues(), size_});
        made->y = ValueSummary::of({ys_, size_});
        if (size_ > 0)
            made->runs.push_back({0, color_});
        made->index.append({ys_, size_});
        large_ = std::move(made);
    }
    return *large_;
}

void PointStore::taken(const ValueSummary& x, const ValueSummary& y) {
    if (!large_)
        return;
    large_->x.add(x);
    large_->y.add(y);
}

void PointStore::ownX() {
    if (!shared_)
        return;
    // Room for capacity_ values, not size_, because one capacity_ speaks for both arrays. The
    // column is let go only after its values are copied.
    double* const own = allocateValues(capacity_);
    copyValues(own, xValues(), size_);
    xs_ = own;
    shared_.reset();
}

// Geometric growth, so that a store filled a batch at a time moves its arrays O(log n) times
// (and large arrays move without copying, see valuearrays.h).
void PointStore::growFor(std::size_t more) {
    if (size_ + more <= capacity_)
        return;
    // A full store of 100 goes to 200 for one more point, but to 250 for 150 more.
    growTo(std::max(size_ + more, 2 * capacity_));
}

void PointStore::growTo(std::size_t capacity) {
    if (!ysLent_) {
        double* arrays[] = {ys_, xs_};
        // While X is shared only Y is handed over to grow, and xs_ comes back as it was.
        growValues(std::span(arrays, shared_ ? 1 : 2), capacity_, size_, capacity);
        ys_ = arrays[0];
        xs_ = arrays[1];
        capacity_ = capacity;
        return;
    }
    // Y leaves the lent room; X, where it is the store's own, grows as ever.
    double* const ys = allocateValues(capacity);
    if (!shared_) {
        double* xs[] = {xs_};
        try {
            growValues(xs, capacity_, size_, capacity);
        } catch (...) {
            // No member holds the new Y block yet, so it would leak if X failed to grow.
            releaseValues(ys, capacity);
            throw;
        }
        xs_ = xs[0];
    }
    copyValues(ys, ys_, size_);
    ys_ = ys;
    ysLent_ = false;
    capacity_ = capacity;
}

std::size_t PointStore::placeOf(double x, Placement placement) const {
    // Points in ascending order go last at O(1); only an X below the last one needs a search.
    const double* const xs = xValues();
    // The negated comparison also sends a NaN X to the end.
    if (placement == Placement::atEnd || size_ == 0 || !(x < xs[size_ - 1]))
        return size_;
    // Equal X keep their order of arrival: 2 put among 1, 2, 2, 5 goes to position 3.
    return static_cast<std::size_t>(std::upper_bound(xs, xs + size_, x) - xs);
}

std::size_t PointStore::add(double x, double y, TColor color, Placement placement) {
    // Held points must be in place first, or the position found and returned would not be the
    // final one.
    settle();
    prepare(1, color);
    ownX();
    growFor(1);
    const std::size_t at = placeOf(x, placement);
    if (at == size_) {
        colorFrom(at, color);
        xs_[size_] = x;
        ys_[size_] = y;
        ++size_;
        if (large_)
            large_->index.append({ys_, size_});
    } else {
        insertAt(at, x, y, color);
        if (large_)
            large_->index.rebuildFrom({ys_, size_}, at);
    }
    if (large_) {
        large_->x.add(x);
        large_->y.add(y);
    }
    ++version_;
    return at;
}

void PointStore::append(std::span<const double> xs, std::span<const double> ys, TColor color,
                        Placement placement) {
    const std::size_t n = std::min(xs.size(), ys.size());
    xs = xs.first(n);
    ys = ys.first(n);
    if (holdsBack(xs, placement)) {
        holdBack(xs, ys, color);
        // Held points count in the bounds at once, though the index learns of them only when they
        // are settled.
        taken(ValueSummary::of(xs), ValueSummary::of(ys));
        ++version_;
        return;
    }
    settle();
    prepare(n, color);
    if (n > 0) {
        ownX();
        growFor(n);
    }
    const std::size_t oldSize = size_;
    std::size_t firstChange = oldSize;
    std::size_t i = 0;
    // A batch by X gets here if it goes last as it stands or NaN keeps it from being held back. If
    // the store holds a NaN and its last X is 5, the batch 6, 7, 3, 8 copies 6 and 7 together,
    // inserts 3 by search, then copies 8.
    while (i < n) {
        // The points from i that each go last are copied as one piece.
        std::size_t j = i;
        if (placement == Placement::atEnd) {
            j = n;
        } else {
            if (size_ == 0 || !(xs[i] < xs_[size_ - 1]))
                j = valuescan::fallAt(xs, i + 1);
        }
        if (j > i) {
            colorFrom(size_, color);
            appendPoints(xs.data() + i, ys.data() + i, j - i);
            i = j;
        }
        if (i < n) {
            const std::size_t at = placeOf(xs[i], placement);
            insertAt(at, xs[i], ys[i], color);
            firstChange = std::min(firstChange, at);
            ++i;
        }
    }
    if (large_) {
        // Inserts at oldSize or later moved only points the index has not seen, so appending is
        // enough; an earlier one shifted values it has already summarised.
        if (firstChange < oldSize)
            large_->index.rebuildFrom({ys_, size_}, firstChange);
        else
            large_->index.append({ys_, size_});
        taken(ValueSummary::of(xs), ValueSummary::of(ys));
    }
    ++version_;
}

bool PointStore::sharesOn(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                          std::size_t n, Placement placement) {
    // Point i of the store must be line i of the column. A store of 100 points already on this
    // column goes on with lines from 100, but not with lines from 120.
    const bool starts = size_ == 0 && lines.from == 0;
    const bool goesOn = shared_.get() == column.get() && size_ == lines.from;
    const bool goesLast = placement == Placement::atEnd || lines.ascending;
    if (n == 0 || !(starts || goesOn) || !goesLast || (large_ && large_->held))
        return false;
    if (starts && !shared_) {
        // X room a reserve made is not needed.
        releaseValues(xs_, capacity_);
        // capacity_ stays, since it still describes the room of Y.
        xs_ = nullptr;
        shared_ = column;
    }
    return true;
}

void PointStore::appendShared(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                              std::span<const double> ys, TColor color, Placement placement,
                              Room room) {
    const std::size_t n = std::min(ys.size(), lines.count);
    const std::span<const double> xs = column->values().subspan(lines.from, n);
    ys = ys.first(n);
    if (!sharesOn(column, lines, n, placement)) {
        append(xs, ys, color, placement);
        return;
    }
    // Only a store without any room borrows. ysLent_ keeps the lent block from being released
    // here, and growTo() copies Y out once it is too small.
    if (capacity_ == 0 && room.capacity >= n) {
        ys_ = room.values;
        capacity_ = room.capacity;
        ysLent_ = true;
    }
    prepare(n, color);
    growFor(n);
    colorFrom(size_, color);
    copyValues(ys_ + size_, ys.data(), n);
    size_ += n;
    if (large_) {
        large_->index.append({ys_, size_});
        // The ready summary covers all the lines; if Y is shorter, say 80 values for 100 lines,
        // the X bounds are taken from those 80 alone.
        taken(n == lines.count ? lines.summary : ValueSummary::of(xs), ValueSummary::of(ys));
    }
    ++version_;
}

// First half of a fill in place: the caller writes lines.count Y values at the pointer, then calls
// sharedFilled(). Until then size_ does not count them, and growing the store would move the room.
// On null the store is unchanged.
double* PointStore::sharedRoom(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                               TColor color, Placement placement) {
    if (!sharesOn(column, lines, lines.count, placement))
        return nullptr;
    prepare(lines.count, color);
    growFor(lines.count);
    return ys_ + size_;
}

// Relies on sharedRoom() having made the room and any Large needed, and on Y being written, since
// the index reads it here. One fill may count as several appends in version_.
void PointStore::sharedFilled(const SharedColumn::Appended& lines, const ValueSummary& ys,
                              TColor color, std::size_t appends) {
    colorFrom(size_, color);
    size_ += lines.count;
    if (large_) {
        large_->index.append({ys_, size_});
        taken(lines.summary, ys);
    }
    version_ += appends;
}

void PointStore::appendPoints(const double* xs, const double* ys, std::size_t n) {
    copyValues(xs_ + size_, xs, n);
    copyValues(ys_ + size_, ys, n);
    size_ += n;
}

// The caller has made room for one more point and made X the store's own. The ranges overlap,
// hence memmove.
void PointStore::insertAt(std::size_t at, double x, double y, TColor color) {
    std::memmove(xs_ + at + 1, xs_ + at, (size_ - at) * sizeof(double));
    std::memmove(ys_ + at + 1, ys_ + at, (size_ - at) * sizeof(double));
    xs_[at] = x;
    ys_[at] = y;
    ++size_;
    if (large_)
        insertColor(at, color);
}

// Points of `color` go from `at`, the end of the points in place. Without a Large every point has
// one colour, which prepare() made sure of.
void PointStore::colorFrom(std::size_t at, TColor color) {
    if (large_)
        appendRun(at, color);
    else
        color_ = color;
}

void PointStore::appendRun(std::size_t at, TColor color) const {
    std::vector<ColorRun>& runs = large_->runs;
    if (runs.empty() || runs.back().color != color)
        runs.push_back({at, color});
}

// A point of `color` now sits at `at`, before the points that were at `at` and after; the runs
// stay maximal.
void PointStore::insertColor(std::size_t at, TColor color) {
    std::vector<ColorRun>& runs = large_->runs;
    // Take red from 0 and blue from 3. Red put at 3 lengthens the red run and blue starts at 4;
    // green at 3 gets a run of its own before blue. Green at 1 splits red: red 0, green 1, red 2,
    // blue 4.
    auto run = runOf(runs, at);
    auto shiftFrom = std::next(run);
    if (run->color != color) {
        if (at == run->start && run != runs.begin() && std::prev(run)->color == color) {
            shiftFrom = run;
        } else if (at == run->start) {
            shiftFrom = std::next(runs.insert(run, {at, color}));
        } else {
            const TColor before = run->color;
            shiftFrom = runs.insert(std::next(run), {{at, color}, {at, before}}) + 1;
        }
    }
    for (auto r = shiftFrom; r != runs.end(); ++r)
        ++r->start;
}

void PointStore::populate(std::size_t from, std::size_t to) const noexcept {
    populateValues(ys_, capacity_, from, to);
    populateValues(xs_, capacity_, from, to);
}

void PointStore::reserve(std::size_t n) {
    if (n <= capacity_)
        return;
    // Takes exactly n, without the doubling of growFor().
    growTo(n);
}

void PointStore::clear() {
    releaseValues(xs_, capacity_);
    if (!ysLent_)
        releaseValues(ys_, capacity_);
    // With no capacity and no loan left, the store can borrow room again.
    ysLent_ = false;
    xs_ = ys_ = nullptr;
    size_ = capacity_ = 0;
    shared_.reset();
    color_ = clDefault;
    large_.reset();
    ++version_;
}
