#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chart/data/minmaxindex.h"
#include "chart/data/tcolor.h"

// The points of one series: X and Y in arrays of their own, colours as runs, the bounds of each
// coordinate and an index of Y's extremes, all kept in step as points are added.
//
// Placement: with `Placement::byX` a point goes after the last point whose X is less than or equal
// to its own, so equal X keep the order they were added in; with `Placement::atEnd` it goes last.
//
// Batches that do not simply go last are sorted and held back, to be merged in only when the
// points are next read: any order of X costs O(n log n) in all, where inserting each point where
// it belongs would cost O(n) for each. Reading is therefore not free of changes inside, and the
// spans it gives are valid until the next change, as ever.
class PointStore {
  public:
    enum class Placement { byX, atEnd };

    // Points from `start` up to the next run's start share `color`; neighbouring runs differ.
    struct ColorRun {
        std::size_t start;
        TColor color;
        bool operator==(const ColorRun&) const = default;
    };
    // Smallest and largest value, NaN skipped.
    struct Bounds {
        double min, max;
        bool operator==(const Bounds&) const = default;
    };

    std::size_t size() const { return xs_.size(); }
    bool empty() const { return xs_.empty(); }
    std::span<const double> xs() const {
        settle();
        return xs_;
    }
    std::span<const double> ys() const {
        settle();
        return ys_;
    }
    TColor colorAt(std::size_t i) const;
    std::span<const ColorRun> colorRuns() const {
        settle();
        return runs_;
    }
    // Nothing while every value is NaN.
    std::optional<Bounds> xBounds() const { return x_.bounds(); }
    std::optional<Bounds> yBounds() const { return y_.bounds(); }
    // The values (X and Y counted apart) that are NaN or infinite.
    std::size_t nonFiniteCount() const { return nonFinite_; }
    bool finite() const { return nonFiniteCount() == 0; }
    // Positions of the smallest and largest Y in [first, last); see MinMaxIndex.
    std::optional<MinMaxIndex::Extremes> extremes(std::size_t first, std::size_t last) const {
        settle();
        return index_.extremes(ys_, first, last);
    }
    // Changes with every change of the points, so that what is drawn from them can be cached.
    std::uint64_t version() const { return version_; }

    // Returns where the point went.
    std::size_t add(double x, double y, TColor color, Placement placement);
    // Adds min(xs.size(), ys.size()) points in one colour, each placed as add() would place it.
    void append(std::span<const double> xs, std::span<const double> ys, TColor color,
                Placement placement);
    void reserve(std::size_t n);
    // Removes every point and gives the memory back.
    void clear();

  private:
    // No bounds while min > max, as before the first number.
    struct Coordinate {
        // How many of the values taken were NaN, and how many NaN or infinite.
        struct Taken {
            std::size_t nans = 0, nonFinite = 0;
        };
        double min = INFINITY, max = -INFINITY;
        Taken take(double v);
        Taken take(std::span<const double> values);
        std::optional<Bounds> bounds() const;
    };
    void count(Coordinate::Taken x, Coordinate::Taken y) {
        nonFinite_ += x.nonFinite + y.nonFinite;
        xNans_ += x.nans;
    }

    std::size_t placeOf(double x, Placement placement) const;
    void insertAt(std::size_t at, double x, double y, TColor color);
    void appendRun(std::size_t at, TColor color) const;
    void insertColor(std::size_t at, TColor color);

    // Held-back points (see pointsettle.cpp).
    bool holdsBack(std::span<const double> xs, Placement placement) const;
    void holdBack(std::span<const double> xs, std::span<const double> ys, TColor color);
    void mergeLastHeldRuns() const;
    void settle() const {
        if (held_)
            settleHeld();
    }
    void settleHeld() const;
    TColor heldColor(std::size_t i) const;

    // Points from held_->runs.front() on are held back, in runs sorted by X that start at the
    // positions runs lists; the points before them are in place. Reading merges them in. Kept
    // apart, and only while points are held back, as a chart may hold a great many small stores.
    struct Held {
        std::vector<std::size_t> runs;
        // One per held point, empty while they all have `color`.
        std::vector<TColor> colors;
        TColor color = clDefault;
    };
    mutable std::vector<double> xs_, ys_;
    mutable std::vector<ColorRun> runs_;  // of the points in place
    mutable std::unique_ptr<Held> held_;
    Coordinate x_, y_;
    // The values of X and Y that are not finite, and those of X that are NaN: all the store needs
    // to know of them, in two counts.
    std::size_t nonFinite_ = 0, xNans_ = 0;
    mutable MinMaxIndex index_;
    std::uint64_t version_ = 0;
};
