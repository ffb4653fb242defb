#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chart/data/minmaxindex.h"
#include "chart/data/sharedcolumn.h"
#include "chart/data/tcolor.h"
#include "chart/data/valuesummary.h"

// The points of one series: X and Y in arrays of their own (or X read from a column that the
// series of one load share), colours as runs, the bounds of each coordinate and an index of Y's
// extremes, all kept in step as points are added.
//
// Placement: with `Placement::byX` a point goes after the last point whose X is less than or equal
// to its own, so equal X keep the order they were added in; with `Placement::atEnd` it goes last.
//
// Batches that do not simply go last are sorted and held back, to be merged in only when the
// points are next read: any order of X costs O(n log n) in all, where inserting each point where
// it belongs would cost O(n) for each. Reading is therefore not free of changes inside, and the
// spans it gives are valid until the next change (of this store, or an append to its shared
// column), as ever.
//
// A chart may hold a million small stores, so a small one is small: its counts, its arrays and
// one colour. What only larger or mixed stores need (the bounds, the index, more colour runs,
// points held back) is made once a store has kSmall points, a second colour or points to hold back.
class PointStore {
  public:
    enum class Placement { byX, atEnd };

    // Points from `start` up to the next run's start share `color`; neighbouring runs differ.
    struct ColorRun {
        std::size_t start;
        TColor color;
        bool operator==(const ColorRun&) const = default;
    };
    // The runs, first to last; valid until the next change.
    class ColorRuns {
      public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const ColorRun* begin() const { return runs_ ? runs_ : &one_; }
        const ColorRun* end() const { return begin() + count_; }
        const ColorRun& operator[](std::size_t k) const { return begin()[k]; }

      private:
        friend class PointStore;
        const ColorRun* runs_ = nullptr;
        std::size_t count_ = 0;
        ColorRun one_{0, clDefault};
    };
    // Smallest and largest value, NaN skipped.
    struct Bounds {
        double min, max;
        bool operator==(const Bounds&) const = default;
    };

    static constexpr std::size_t kSmall = MinMaxIndex::kBlock;

    PointStore() = default;
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;
    ~PointStore();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::span<const double> xs() const {
        settle();
        return {xValues(), size_};
    }
    std::span<const double> ys() const {
        settle();
        return {ys_, size_};
    }
    TColor colorAt(std::size_t i) const;
    ColorRuns colorRuns() const;
    // Nothing while every value is NaN.
    std::optional<Bounds> xBounds() const { return bounds(xSummary()); }
    std::optional<Bounds> yBounds() const { return bounds(ySummary()); }
    // The values (X and Y counted apart) that are NaN or infinite.
    std::size_t nonFiniteCount() const { return xSummary().nonFinite + ySummary().nonFinite; }
    bool finite() const { return nonFiniteCount() == 0; }
    // Positions of the smallest and largest Y in [first, last); see MinMaxIndex.
    std::optional<MinMaxIndex::Extremes> extremes(std::size_t first, std::size_t last) const;
    // Changes with every change of the points, so that what is drawn from them can be cached.
    std::uint64_t version() const { return version_; }
    // Whether X is read from `column` (not a copy of its own).
    bool sharesX(const SharedColumn& column) const { return shared_.get() == &column; }

    // Returns where the point went.
    std::size_t add(double x, double y, TColor color, Placement placement);
    // Adds min(xs.size(), ys.size()) points in one colour, each placed as add() would place it.
    void append(std::span<const double> xs, std::span<const double> ys, TColor color,
                Placement placement);
    // Adds the points of `lines` of `column` (as its append returned them), the first
    // min(ys.size(), lines.count) of them: X from the column, Y from ys, placed as append() would
    // place them. A store that holds the column's values before them and whose points all go last
    // shares the column instead of copying it, as does an empty store at the column's start.
    //
    // `room`, where given, is memory for Y that the caller keeps for as long as the store lives (as
    // a series does beside its store): a store that starts sharing the column with no arrays yet
    // writes its first Y there instead of allocating them, and moves them to an array of its own
    // only when it grows past it.
    struct Room {
        double* values;
        std::size_t capacity;
    };
    void appendShared(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                      std::span<const double> ys, TColor color, Placement placement,
                      Room room = {nullptr, 0});
    // appendShared() of several appends of one column at once, their Y written by the caller (on
    // any thread) in between: `lines` are the appends' lines together, as many as the store takes
    // of them. sharedRoom() says where their Y go, or nullptr where they do not all go last behind
    // the store's shared X and appendShared() must take each append, the store unchanged.
    // sharedFilled() takes the values written there, with the results of the `appends` calls of
    // appendShared() (`ys` summarizes their Y).
    double* sharedRoom(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                       TColor color, Placement placement);
    void sharedFilled(const SharedColumn::Appended& lines, const ValueSummary& ys, TColor color,
                      std::size_t appends);
    // Makes the pages for points [from, to) of the room reserved resident beforehand (see
    // populateValues), as a hint; safe beside writes into the room from other threads, not beside
    // changes of the store.
    void populate(std::size_t from, std::size_t to) const noexcept;
    // The Y array the store writes its points into, as an address and a capacity, for a thread that
    // makes pages of it resident later through populateValues: given the address only, that stays
    // harmless once the store has grown or gone.
    Room yRoom() const { return {ys_, capacity_}; }
    void reserve(std::size_t n);
    // Removes every point and gives the memory back.
    void clear();

  private:
    // Points from held.runs.front() on are held back, in runs sorted by X that start at the
    // positions runs lists; the points before them are in place. Reading merges them in.
    struct Held {
        std::vector<std::size_t> runs;
        // One per held point, empty while they all have `color`.
        std::vector<TColor> colors;
        TColor color = clDefault;
    };
    struct Large {
        std::vector<ColorRun> runs;  // of the points in place
        std::unique_ptr<Held> held;
        ValueSummary x, y;
        MinMaxIndex index;
    };

    static std::optional<Bounds> bounds(const ValueSummary& s) {
        if (!s.hasNumber())
            return std::nullopt;
        return Bounds{s.min, s.max};
    }
    const double* xValues() const { return shared_ ? shared_->values().data() : xs_; }
    ValueSummary xSummary() const;
    ValueSummary ySummary() const;
    std::size_t xNans() const { return large_ ? large_->x.nans : xSummary().nans; }
    // Whether the `n` points of `lines` go last behind X shared with `column`; then the store
    // shares it, if it did not yet.
    bool sharesOn(const SharedColumn::Ref& column, const SharedColumn::Appended& lines,
                  std::size_t n, Placement placement);
    // The store's own X, copied from the shared column if it read that.
    void ownX();
    void growFor(std::size_t more);
    // Room for `capacity` points in the arrays the store owns.
    void growTo(std::size_t capacity);
    // Makes the parts of a larger store from the points there are, where the store will need
    // them once `more` points of `color` are added.
    void prepare(std::size_t more, TColor color);
    Large& large();
    void taken(const ValueSummary& x, const ValueSummary& y);

    std::size_t placeOf(double x, Placement placement) const;
    void insertAt(std::size_t at, double x, double y, TColor color);
    void colorFrom(std::size_t at, TColor color);
    void appendRun(std::size_t at, TColor color) const;
    void insertColor(std::size_t at, TColor color);
    void appendPoints(const double* xs, const double* ys, std::size_t n);

    // Held-back points (see pointsettle.cpp).
    bool holdsBack(std::span<const double> xs, Placement placement) const;
    void holdBack(std::span<const double> xs, std::span<const double> ys, TColor color);
    void mergeLastHeldRuns() const;
    void settle() const {
        if (large_ && large_->held)
            settleHeld();
    }
    void settleHeld() const;
    TColor heldColor(std::size_t i) const;

    std::size_t size_ = 0, capacity_ = 0;
    double* xs_ = nullptr;  // while X is not shared
    double* ys_ = nullptr;
    SharedColumn::Ref shared_;
    TColor color_ = clDefault;  // of every point, while there is no Large
    bool ysLent_ = false;       // ys_ is the room appendShared was given, not the store's own
    std::uint64_t version_ = 0;
    std::unique_ptr<Large> large_;
};
