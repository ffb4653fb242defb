/*
 * Checks that a PointStore holds its points, colour runs, bounds and range extremes as a far
 * simpler model says it should. Most tests feed the same points to the store and to a plain vector
 * kept in order by placeLiterally, then pass both to expectSamePoints. Points enter singly through
 * add or in batches through append, and both must give the same order. Extremes are compared with
 * a MinMaxIndex built afresh from the final Y values, and two tests use small hand-worked tables
 * instead of random data.
 */
#include "chart/data/pointstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Placement = PointStore::Placement;

struct Point {
    double x, y;
    TColor color;
};

// The placement rule taken literally: after the last point whose X is less than or equal.
void placeLiterally(std::vector<Point>& points, Point p) {
    std::size_t at = points.size();
    // Scanning from the back puts a newcomer behind its equals: with X 1, 3 a further 1 passes the
    // 3, stops at the first 1 and goes in at index 1. A NaN X satisfies no <= and would end up
    // first, while PlacementRule expects it last, so callers must keep NaN out of X.
    while (at > 0 && !(points[at - 1].x <= p.x))
        --at;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), p);
}

std::vector<double> ysOf(const PointStore& s) {
    return {s.ys().begin(), s.ys().end()};
}

// The fatal assertions return from this helper only; the calling test carries on after a failure.
// The size is compared first because the loops index both sides up to want.size().
void expectSamePoints(const PointStore& s, const std::vector<Point>& want) {
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(s.xs()[i], want[i].x) << "at " << i;
        // NaN never equals itself, so two NaN values have to be accepted separately.
        ASSERT_TRUE(s.ys()[i] == want[i].y || (std::isnan(s.ys()[i]) && std::isnan(want[i].y)))
            << "at " << i;
        ASSERT_EQ(s.colorAt(i), want[i].color) << "at " << i;
    }
    // The runs are the maximal stretches of one colour.
    const auto runs = s.colorRuns();
    ASSERT_EQ(runs.empty(), want.empty());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // A run records only its start, so it ends where the next begins or, for the last, at the
        // point count: starts 0 and 3 among five points give [0, 3) and [3, 5).
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].start : want.size();
        ASSERT_LT(runs[r].start, end);
        ASSERT_TRUE(runs[r].start == 0 || want[runs[r].start - 1].color != runs[r].color);
        for (std::size_t i = runs[r].start; i < end; ++i)
            ASSERT_EQ(want[i].color, runs[r].color) << "run " << r << " at " << i;
    }
}

}  // namespace

TEST(PointStore, PlacementRule) {
    struct Row {
        const char* name;
        std::vector<double> xs;  // added in this order; Y is the order of addition
        Placement placement;
        // Y values in stored order, so the list shows which addition ended up where. For X 1, 3,
        // 1, 3, 2 the third point goes behind the first 1 and the fifth behind both, giving 0, 2,
        // 4, 1, 3.
        std::vector<double> wantYs;
    };
    const Row rows[] = {
        {"ascending", {1, 2, 3}, Placement::byX, {0, 1, 2}},
        {"equalXKeepTheirOrder", {2, 2, 2}, Placement::byX, {0, 1, 2}},
        {"belowAllGoesFirst", {3, 4, 1}, Placement::byX, {2, 0, 1}},
        {"afterTheLastEqual", {1, 3, 1, 3, 2}, Placement::byX, {0, 2, 4, 1, 3}},
        {"descending", {3, 2, 1}, Placement::byX, {2, 1, 0}},
        {"nanXGoesLast", {2, kNaN, 1}, Placement::byX, {0, 1, 2}},
        {"atEndKeepsTheOrderOfAddition", {3, 1, 2}, Placement::atEnd, {0, 1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<double> ys;
        for (std::size_t i = 0; i < r.xs.size(); ++i)
            ys.push_back(static_cast<double>(i));
        // Same points, two routes: a batch must be placed as if its points had been added one by
        // one.
        PointStore one, bulk;
        for (std::size_t i = 0; i < r.xs.size(); ++i)
            one.add(r.xs[i], ys[i], clDefault, r.placement);
        bulk.append(r.xs, ys, clDefault, r.placement);
        EXPECT_EQ(ysOf(one), r.wantYs);
        EXPECT_EQ(ysOf(bulk), r.wantYs);
    }
}

TEST(PointStore, RandomBatchesMatchTheRuleTakenLiterally) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> size(0, 300), jump(0, 99), step(0, 3), colour(0, 2);
    PointStore s;
    std::vector<Point> want;
    // Kept across batches, so a new batch normally continues where the last one stopped.
    double x = 0;
    for (int batch = 0; batch < 60; ++batch) {
        // Mostly ascending X with repeats, a few points far back; NaN only in Y.
        std::vector<double> xs, ys;
        for (int i = size(rng); i > 0; --i) {
            x += step(rng);
            const int j = jump(rng);
            // A draw of 0, 1 or 2 puts the point 1, 51 or 101 behind x without moving x itself, so
            // the following points carry on from the old front.
            xs.push_back(j < 3 ? x - 50.0 * j - 1 : x);
            ys.push_back(j == 50 ? kNaN : jump(rng));
        }
        const TColor c = 0x000100 + static_cast<TColor>(colour(rng));
        // Every fifth batch is a single point, added alone or as a batch of one.
        if (batch % 5 == 4)
            xs.resize(std::min<std::size_t>(xs.size(), 1));
        const std::uint64_t before = s.version();
        if (batch % 10 == 4 && !xs.empty())
            s.add(xs[0], ys[0], c, Placement::byX);
        else
            s.append(xs, ys, c, Placement::byX);
        // Only a difference is asked for, not a larger number.
        EXPECT_NE(s.version(), before);
        // One expected point for each X: the cut to a single point shortens xs but not ys, and the
        // surplus Y values must not appear.
        for (std::size_t i = 0; i < xs.size(); ++i)
            placeLiterally(want, {xs[i], ys[i], c});
        expectSamePoints(s, want);
    }

    // Bounds, non-finite values and the index follow the points.
    std::size_t nans = 0;
    for (const Point& p : want)
        nans += std::isnan(p.y);
    // The NaN count suffices here, since the other Y values are whole numbers from 0 to 99.
    EXPECT_EQ(s.nonFiniteCount(), nans);
    const std::vector<double> ys = ysOf(s);
    double lo = INFINITY, hi = -INFINITY;
    for (double y : ys)
        if (!std::isnan(y))
            lo = std::min(lo, y), hi = std::max(hi, y);
    EXPECT_EQ(s.yBounds(), (PointStore::Bounds{lo, hi}));
    // The upper end is included because last is one past the final point; equal draws give empty
    // ranges.
    std::uniform_int_distribution<std::size_t> pos(0, ys.size());
    for (int q = 0; q < 200; ++q) {
        std::size_t first = pos(rng), last = pos(rng);
        if (first > last)
            std::swap(first, last);
        MinMaxIndex fresh;
        fresh.append(ys);
        ASSERT_EQ(s.extremes(first, last), fresh.extremes(ys, first, last));
    }
}

// Batches in every order, read only now and then, against the rule taken literally: held-back
// batches must come out as inserting each point would have placed it.
TEST(PointStore, BatchesInAnyOrderMatchTheRuleTakenLiterally) {
    struct Row {
        const char* name;
        // The point number runs on across batches, so a pattern such as the sawtooth does not
        // restart with each one.
        double (*x)(std::mt19937& rng, int point);
    };
    const Row rows[] = {
        {"descending", [](std::mt19937&, int p) { return -static_cast<double>(p); }},
        {"descendingWithRepeats", [](std::mt19937&, int p) { return -static_cast<double>(p / 7); }},
        {"random", [](std::mt19937& rng, int) { return static_cast<double>(rng() % 500); }},
        {"sawtooth", [](std::mt19937&, int p) { return static_cast<double>(p % 250); }},
        {"ascendingThenOneBack",
         [](std::mt19937&, int p) { return p == 900 ? -1.0 : static_cast<double>(p); }},
        {"zeroAndNegativeZero", [](std::mt19937&, int p) { return p % 3 ? 0.0 : -0.0; }},
        {"infinities",
         [](std::mt19937&, int p) { return p % 5 == 0   ? -INFINITY
                                           : p % 5 == 1 ? INFINITY
                                                        : 1.0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> size(0, 90), colour(0, 3), read(0, 9);
        PointStore s;
        std::vector<Point> want;
        int point = 0;
        for (int batch = 0; batch < 40; ++batch) {
            std::vector<double> xs, ys;
            for (int i = size(rng); i > 0; --i, ++point) {
                xs.push_back(r.x(rng, point));
                // Y is the running number and thus unique, which exposes a wrong order among equal
                // X, even between 0.0 and -0.0, which compare equal.
                ys.push_back(point);
            }
            // Mostly one colour, as a load gives, now and then others.
            const TColor c = colour(rng) == 0 ? 0x000100 + static_cast<TColor>(colour(rng)) : 255;
            s.append(xs, ys, c, Placement::byX);
            for (std::size_t i = 0; i < xs.size(); ++i)
                placeLiterally(want, {xs[i], ys[i], c});
            // About one batch in ten is followed by a read, so several can pile up before the
            // store has to show its order.
            if (read(rng) == 0)
                expectSamePoints(s, want);
            // A single point between held-back batches.
            if (batch == 20) {
                // Drawn once and used for both sides, since the random row would give a different
                // X on a second call.
                const double x = r.x(rng, point);
                s.add(x, point, clRed, Placement::byX);
                placeLiterally(want, {x, static_cast<double>(point), clRed});
                ++point;
            }
        }
        expectSamePoints(s, want);
        const std::vector<double> ys = ysOf(s);
        MinMaxIndex fresh;
        fresh.append(ys);
        EXPECT_EQ(s.extremes(0, ys.size()), fresh.extremes(ys, 0, ys.size()));
        EXPECT_EQ(s.extremes(ys.size() / 3, ys.size() / 2),
                  fresh.extremes(ys, ys.size() / 3, ys.size() / 2));
    }
}

TEST(PointStore, ColoursInsertedInsideRunsSplitAndJoinThem) {
    PointStore s;
    std::vector<Point> want;
    const auto add = [&](double x, TColor c) {
        s.add(x, 0, c, Placement::byX);
        placeLiterally(want, {x, 0, c});
        expectSamePoints(s, want);
    };
    for (double x : {0, 2, 4, 6})
        add(x, clRed);
    add(3, clBlue);   // splits the red run
    add(3, clBlue);   // joins the blue one
    add(-1, clRed);   // before everything, same colour as the first run
    add(-2, clBlue);  // before everything, a new run
    // The equal red 4 stays in front, so this point parts it from the red 6 and four runs become
    // six.
    add(4, clBlue);   // at a run's start, after a different run
    add(2.5, clRed);  // at the start of the blue run, joining the red one before it
    // Blue -2; red -1, 0, 2, 2.5; blue 3, 3; red 4; blue 4; red 6.
    EXPECT_EQ(s.colorRuns().size(), 6u);
}

TEST(PointStore, BoundsSkipNaNAndClearStartsOver) {
    PointStore s;
    const std::vector<double> xs = {1, 2, 3, 4}, ys = {kNaN, INFINITY, -3, kNaN};
    s.append(xs, ys, clDefault, Placement::byX);
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{1, 4}));
    // Infinity counts as a bound although it is not finite; only NaN is left out. The count below
    // therefore has three: two NaN and one infinity.
    EXPECT_EQ(s.yBounds(), (PointStore::Bounds{-3, INFINITY}));
    EXPECT_EQ(s.nonFiniteCount(), 3u);
    EXPECT_FALSE(s.finite());
    EXPECT_EQ(s.extremes(0, 1), std::nullopt);

    const std::uint64_t before = s.version();
    s.clear();
    EXPECT_NE(s.version(), before);
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.colorRuns().empty());
    EXPECT_EQ(s.yBounds(), std::nullopt);
    EXPECT_TRUE(s.finite());
    // The store now has a point but no usable Y, so the Y bounds must stay empty rather than bring
    // back those from before the clear.
    s.add(5, kNaN, clRed, Placement::byX);
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{5, 5}));
    EXPECT_EQ(s.yBounds(), std::nullopt);
    EXPECT_EQ(s.extremes(0, 1), std::nullopt);
}
