#include "chart/data/pointstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "chart/data/valuearrays.h"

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
    while (at > 0 && !(points[at - 1].x <= p.x))
        --at;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), p);
}

std::vector<double> ysOf(const PointStore& s) {
    return {s.ys().begin(), s.ys().end()};
}

void expectSamePoints(const PointStore& s, const std::vector<Point>& want) {
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(s.xs()[i], want[i].x) << "at " << i;
        ASSERT_TRUE(s.ys()[i] == want[i].y || (std::isnan(s.ys()[i]) && std::isnan(want[i].y)))
            << "at " << i;
        ASSERT_EQ(s.colorAt(i), want[i].color) << "at " << i;
    }
    // The runs are the maximal stretches of one colour.
    const auto runs = s.colorRuns();
    ASSERT_EQ(runs.empty(), want.empty());
    for (std::size_t r = 0; r < runs.size(); ++r) {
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
    double x = 0;
    for (int batch = 0; batch < 60; ++batch) {
        // Mostly ascending X with repeats, a few points far back; NaN only in Y.
        std::vector<double> xs, ys;
        for (int i = size(rng); i > 0; --i) {
            x += step(rng);
            const int j = jump(rng);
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
        EXPECT_NE(s.version(), before);
        for (std::size_t i = 0; i < xs.size(); ++i)
            placeLiterally(want, {xs[i], ys[i], c});
        expectSamePoints(s, want);
    }

    // Bounds, non-finite values and the index follow the points.
    std::size_t nans = 0;
    for (const Point& p : want)
        nans += std::isnan(p.y);
    EXPECT_EQ(s.nonFiniteCount(), nans);
    const std::vector<double> ys = ysOf(s);
    double lo = INFINITY, hi = -INFINITY;
    for (double y : ys)
        if (!std::isnan(y))
            lo = std::min(lo, y), hi = std::max(hi, y);
    EXPECT_EQ(s.yBounds(), (PointStore::Bounds{lo, hi}));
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
                ys.push_back(point);
            }
            // Mostly one colour, as a load gives, now and then others.
            const TColor c = colour(rng) == 0 ? 0x000100 + static_cast<TColor>(colour(rng)) : 255;
            s.append(xs, ys, c, Placement::byX);
            for (std::size_t i = 0; i < xs.size(); ++i)
                placeLiterally(want, {xs[i], ys[i], c});
            if (read(rng) == 0)
                expectSamePoints(s, want);
            // A single point between held-back batches.
            if (batch == 20) {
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
    add(4, clBlue);   // at a run's start, after a different run
    add(2.5, clRed);  // at the start of the blue run, joining the red one before it
    EXPECT_EQ(s.colorRuns().size(), 6u);
}

TEST(PointStore, BoundsSkipNaNAndClearStartsOver) {
    PointStore s;
    const std::vector<double> xs = {1, 2, 3, 4}, ys = {kNaN, INFINITY, -3, kNaN};
    s.append(xs, ys, clDefault, Placement::byX);
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{1, 4}));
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
    s.add(5, kNaN, clRed, Placement::byX);
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{5, 5}));
    EXPECT_EQ(s.yBounds(), std::nullopt);
    EXPECT_EQ(s.extremes(0, 1), std::nullopt);
}

namespace {

// Everything a reader can ask a store, compared with a store built by the plain calls.
void expectSameStore(const PointStore& s, const PointStore& want) {
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        for (const auto& [got, wanted] :
             {std::pair{s.xs()[i], want.xs()[i]}, {s.ys()[i], want.ys()[i]}})
            ASSERT_TRUE(got == wanted || (std::isnan(got) && std::isnan(wanted))) << "at " << i;
        ASSERT_EQ(s.colorAt(i), want.colorAt(i)) << "at " << i;
    }
    const auto runs = s.colorRuns(), wantRuns = want.colorRuns();
    ASSERT_EQ(std::vector(runs.begin(), runs.end()), std::vector(wantRuns.begin(), wantRuns.end()));
    EXPECT_EQ(s.xBounds(), want.xBounds());
    EXPECT_EQ(s.yBounds(), want.yBounds());
    EXPECT_EQ(s.nonFiniteCount(), want.nonFiniteCount());
    const std::size_t n = want.size();
    for (const auto& [first, last] :
         {std::pair<std::size_t, std::size_t>{0, n}, {n / 3, n - n / 4}})
        EXPECT_EQ(s.extremes(first, last), want.extremes(first, last));
}

std::vector<double> valuesOf(std::span<const double> values) {
    return {values.begin(), values.end()};
}

}  // namespace

// The stores of one load read their X from one column, and each gives what its own copy would.
TEST(PointStore, StoresShareOneColumnOfX) {
    const SharedColumn::Ref column = SharedColumn::make();
    PointStore shared[3], own[3];
    std::vector<double> ys(50);
    for (int batch = 0; batch < 3; ++batch) {
        std::vector<double> xs(ys.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = static_cast<double>(batch * 50 + static_cast<int>(i / 2));  // equal pairs
            ys[i] = std::sin(xs[i]) + static_cast<double>(i % 7);
        }
        const SharedColumn::Appended lines = column->append(xs);
        EXPECT_TRUE(lines.ascending);
        for (int k = 0; k < 3; ++k) {
            shared[k].appendShared(column, lines, ys, 255 + k, Placement::byX);
            own[k].append(xs, ys, 255 + k, Placement::byX);
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(shared[k].sharesX(*column));
        EXPECT_EQ(shared[k].xs().data(), column->values().data());
        expectSameStore(shared[k], own[k]);
    }
}

// A store changed on its own copies its X first: it gives what its own copy would, the others
// still share the column and the column is as it was.
TEST(PointStore, AStoreChangedOnItsOwnCopiesItsX) {
    struct Row {
        const char* name;
        std::function<void(PointStore&)> change;
        bool stillShares = false;
    };
    const std::vector<double> more = {9, 3, 40};
    const std::vector<Row> rows = {
        {"a point at the end", [](PointStore& s) { s.add(100, 1, clRed, Placement::byX); }},
        {"a point inside", [](PointStore& s) { s.add(2.5, 1, 255, Placement::byX); }},
        {"a batch held back", [&](PointStore& s) { s.append(more, more, clBlue, Placement::byX); }},
        {"a batch at the end",
         [](PointStore& s) {
             const std::vector<double> xs = {50, 60};
             s.append(xs, xs, 255, Placement::byX);
         }},
        {"cleared", [](PointStore& s) { s.clear(); }},
        {"cleared, then a point",
         [](PointStore& s) {
             s.clear();
             s.add(1, 1, 255, Placement::byX);
         }},
        {"reserved", [](PointStore& s) { s.reserve(1000); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SharedColumn::Ref column = SharedColumn::make();
        std::vector<double> xs(40), ys(40);
        for (std::size_t i = 0; i < xs.size(); ++i)
            xs[i] = static_cast<double>(i), ys[i] = static_cast<double>(i % 5);
        const SharedColumn::Appended lines = column->append(xs);
        PointStore shared[2], own[2];
        for (int k = 0; k < 2; ++k) {
            shared[k].appendShared(column, lines, ys, 255, Placement::byX);
            own[k].append(xs, ys, 255, Placement::byX);
        }
        row.change(shared[0]);
        row.change(own[0]);
        expectSameStore(shared[0], own[0]);
        EXPECT_EQ(shared[0].sharesX(*column), row.stillShares);
        EXPECT_TRUE(shared[1].sharesX(*column));
        expectSameStore(shared[1], own[1]);
        EXPECT_EQ(valuesOf(column->values()), xs);
    }
}

// A store that starts sharing the column may take its first Y in room its owner keeps: it reads
// them there until it grows past it, then holds them on its own, through every change, and gives
// what its own copy would; the room is then no longer read, and never given back by the store.
TEST(PointStore, YInLentRoomLeaveItAsTheStoreGrows) {
    struct Row {
        const char* name;
        std::function<void(PointStore&)> change;
        bool staysInRoom = false;
    };
    const std::vector<double> more = {9, 3, 40};
    const std::vector<Row> rows = {
        {"no change", [](PointStore&) {}, true},
        {"a point at the end", [](PointStore& s) { s.add(100, 1, clRed, Placement::byX); }},
        {"a point inside", [](PointStore& s) { s.add(2.5, 1, 255, Placement::byX); }},
        {"a batch held back", [&](PointStore& s) { s.append(more, more, clBlue, Placement::byX); }},
        {"cleared", [](PointStore& s) { s.clear(); }},
        {"cleared, then a point",
         [](PointStore& s) {
             s.clear();
             s.add(1, 1, 255, Placement::byX);
         }},
        {"reserved", [](PointStore& s) { s.reserve(1000); }},
        {"reserved no more than the room", [](PointStore& s) { s.reserve(3); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SharedColumn::Ref column = SharedColumn::make();
        const std::vector<double> xs = {0, 1, 2, 3, 4, 5}, ys = {5, -1, 7, 7, 0.5, 2};
        const SharedColumn::Appended lines = column->append(xs);
        std::vector<double> room(xs.size(), kNaN);
        {
            PointStore shared, own;
            shared.appendShared(column, lines, ys, 255, Placement::byX, {room.data(), room.size()});
            own.append(xs, ys, 255, Placement::byX);
            EXPECT_EQ(shared.ys().data(), room.data());
            row.change(shared);
            row.change(own);
            EXPECT_EQ(!shared.empty() && shared.ys().data() == room.data(), row.staysInRoom);
            if (!row.staysInRoom)
                std::fill(room.begin(), room.end(), -99.0);
            expectSameStore(shared, own);
            // Lines appended later grow it past the room, where it still was there.
            const std::vector<double> later = {6, 7, 8};
            shared.appendShared(column, column->append(later), later, 255, Placement::byX);
            own.append(later, later, 255, Placement::byX);
            std::fill(room.begin(), room.end(), -99.0);
            expectSameStore(shared, own);
        }
        EXPECT_EQ(room.size(), xs.size());
    }
}

// A failing last line gives some columns one value less: their stores see a prefix of the X
// column, and a later run of lines, which they can no longer share, is copied into their own.
TEST(PointStore, AShortLastLineSeesAPrefixOfTheColumn) {
    const SharedColumn::Ref column = SharedColumn::make();
    const std::vector<double> xs = {1, 2, 3, 4}, ys = {5, 6, 7, 8}, later = {7, 8, 9};
    PointStore full, shortened, fullOwn, shortOwn;
    const SharedColumn::Appended first = column->append(xs);
    full.appendShared(column, first, ys, clRed, Placement::byX);
    shortened.appendShared(column, first, std::span(ys).first(3), clRed, Placement::byX);
    fullOwn.append(xs, ys, clRed, Placement::byX);
    shortOwn.append(std::span(xs).first(3), std::span(ys).first(3), clRed, Placement::byX);
    EXPECT_TRUE(shortened.sharesX(*column));
    expectSameStore(shortened, shortOwn);

    const SharedColumn::Appended second = column->append(later);
    full.appendShared(column, second, later, clRed, Placement::byX);
    shortened.appendShared(column, second, later, clRed, Placement::byX);
    fullOwn.append(later, later, clRed, Placement::byX);
    shortOwn.append(later, later, clRed, Placement::byX);
    EXPECT_TRUE(full.sharesX(*column));
    EXPECT_FALSE(shortened.sharesX(*column));
    expectSameStore(full, fullOwn);
    expectSameStore(shortened, shortOwn);
}

// X that goes back (or NaN in it) is placed as always: each store then sorts its own copy.
TEST(PointStore, ColumnsOutOfOrderAreCopiedAndPlaced) {
    struct Row {
        const char* name;
        std::vector<double> first, second;
        Placement placement;
        bool shares;
    };
    const std::vector<Row> rows = {
        {"a falling batch", {3, 2, 1}, {4, 5}, Placement::byX, false},
        {"a later batch below the last X", {1, 5}, {2, 6}, Placement::byX, false},
        {"NaN in X, then a lower X", {1, kNaN, 0}, {-1}, Placement::byX, false},
        {"NaN that goes last", {1, 2, kNaN}, {3, 4}, Placement::byX, true},
        {"no order kept", {3, 2, 1}, {0}, Placement::atEnd, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SharedColumn::Ref column = SharedColumn::make();
        PointStore shared, own;
        for (const std::vector<double>* xs : {&row.first, &row.second}) {
            const SharedColumn::Appended lines = column->append(*xs);
            shared.appendShared(column, lines, *xs, clRed, row.placement);
            own.append(*xs, *xs, clRed, row.placement);
        }
        EXPECT_EQ(shared.sharesX(*column), row.shares);
        expectSameStore(shared, own);
    }
}

// The small store keeps only its arrays and one colour: its first point, its growth past kSmall
// (where bounds and index begin), a second colour, clearing and reserving give what they always
// gave.
TEST(PointStore, SmallStoresAnswerAsLargeOnes) {
    PointStore s;
    EXPECT_EQ(s.xBounds(), std::nullopt);
    EXPECT_TRUE(s.colorRuns().empty());
    EXPECT_EQ(s.extremes(0, 1), std::nullopt);
    s.add(2, -1, clRed, Placement::byX);
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{2, 2}));
    EXPECT_EQ(s.yBounds(), (PointStore::Bounds{-1, -1}));
    EXPECT_EQ(s.colorAt(0), clRed);
    ASSERT_EQ(s.colorRuns().size(), 1u);
    EXPECT_EQ(s.colorRuns()[0], (PointStore::ColorRun{0, clRed}));
    EXPECT_EQ(s.extremes(0, 1), (MinMaxIndex::Extremes{0, 0}));

    std::vector<Point> want = {{2, -1, clRed}};
    for (int i = 0; i < 3 * static_cast<int>(PointStore::kSmall); ++i) {
        const double x = static_cast<double>((i * 7) % 40), y = i % 3 == 0 ? kNaN : i % 11;
        const TColor c = i < 40 ? clRed : clBlue;
        s.add(x, y, c, Placement::byX);
        placeLiterally(want, {x, y, c});
        expectSamePoints(s, want);
    }

    s.clear();
    s.reserve(10);
    EXPECT_TRUE(s.empty());
    s.add(1, 2, clBlue, Placement::byX);
    s.reserve(3);
    s.reserve(100);
    expectSamePoints(s, {{1, 2, clBlue}});
    EXPECT_EQ(s.xBounds(), (PointStore::Bounds{1, 1}));
}

// Arrays past kMappedBytes move to pages of their own and grow there: the values stay.
TEST(PointStore, LargeArraysKeepTheirValuesAsTheyGrow) {
    const std::size_t n = 3 * kMappedBytes / sizeof(double) / 1000 * 1000;
    PointStore s;
    const SharedColumn::Ref column = SharedColumn::make();
    PointStore shared;
    std::vector<double> xs(1000), ys(1000);
    for (std::size_t at = 0; at < n; at += xs.size()) {
        for (std::size_t i = 0; i < xs.size(); ++i)
            xs[i] = static_cast<double>(at + i), ys[i] = static_cast<double>((at + i) % 1001);
        s.append(xs, ys, clRed, Placement::byX);
        shared.appendShared(column, column->append(xs), ys, clRed, Placement::byX);
    }
    ASSERT_EQ(s.size(), n);
    for (std::size_t i = 0; i < n; i += 997) {
        ASSERT_EQ(s.xs()[i], static_cast<double>(i));
        ASSERT_EQ(s.ys()[i], static_cast<double>(i % 1001));
        ASSERT_EQ(shared.xs()[i], static_cast<double>(i));
    }
    EXPECT_EQ(s.yBounds(), (PointStore::Bounds{0, 1000}));
    EXPECT_EQ(shared.extremes(0, n), s.extremes(0, n));
}

// Runs of one column taken at once, their Y written into the room the store gives, leave the store
// as appending them one by one does: points, colours, bounds (with NaN, infinities and both zeros),
// index, version and sharing; where the runs do not all go last behind the store's shared X it
// gives no room and is unchanged.
TEST(PointStore, RunsTakenTogetherAsAppendedOneByOne) {
    struct Row {
        const char* name;
        // Points before the runs: 0 for none, else appended shared (or, with ownX, copied).
        std::size_t before;
        bool ownX;
        std::vector<std::size_t> runs;  // their lengths
        std::size_t shortLast;          // values the last run's Y lacks
        bool xDips;                     // the second run starts below the first one's end
        Placement placement;
        bool room;
    };
    constexpr std::size_t small = PointStore::kSmall;
    const std::vector<Row> rows = {
        {"from the start", 0, false, {500, 700, 300}, 0, false, Placement::byX, true},
        {"going on", 1000, false, {400, 400}, 0, false, Placement::byX, true},
        {"small, then large", 3, false, {small / 2, small, 5}, 0, false, Placement::byX, true},
        {"small throughout", 0, false, {3, 4}, 0, false, Placement::byX, true},
        {"a short last line", 100, false, {300, 200}, 1, false, Placement::byX, true},
        {"a last run of no Y", 100, false, {300, 1}, 1, false, Placement::byX, true},
        {"X of its own", 100, true, {300, 200}, 0, false, Placement::byX, false},
        {"X going back", 100, false, {300, 200}, 0, true, Placement::byX, false},
        {"X going back, no order kept", 100, false, {300, 200}, 0, true, Placement::atEnd, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SharedColumn::Ref column = SharedColumn::make();
        PointStore together, oneByOne;
        const auto valuesAt = [](std::size_t i) {
            const double special[] = {kNaN, INFINITY, -0.0, 0.0, -INFINITY};
            return i % 37 == 5 ? special[(i / 37) % 5] : std::sin(0.1 * static_cast<double>(i));
        };
        std::size_t line = 0;
        std::vector<double> xs, ys;
        const auto next = [&](std::size_t n) {
            xs.resize(n);
            ys.resize(n);
            for (std::size_t i = 0; i < n; ++i, ++line)
                xs[i] = static_cast<double>(line), ys[i] = valuesAt(line);
        };
        if (row.before > 0) {
            next(row.before);
            const SharedColumn::Appended lines = column->append(xs);
            for (PointStore* s : {&together, &oneByOne}) {
                if (row.ownX)
                    s->append(xs, ys, clBlue, Placement::byX);
                else
                    s->appendShared(column, lines, ys, clBlue, Placement::byX);
            }
        }
        std::vector<std::vector<double>> runYs;
        std::vector<SharedColumn::Appended> appended;
        for (std::size_t r = 0; r < row.runs.size(); ++r) {
            next(row.runs[r]);
            if (r == 1 && row.xDips)
                xs[0] -= 10;
            appended.push_back(column->append(xs));
            runYs.push_back(ys);
        }
        runYs.back().resize(runYs.back().size() - row.shortLast);
        // The runs' lines together, as the store takes them.
        SharedColumn::Appended lines{.from = appended.front().from, .summary = {}};
        ValueSummary ySummary;
        for (std::size_t r = 0; r < appended.size(); ++r) {
            const std::size_t n = runYs[r].size();
            lines.count += n;
            lines.ascending = lines.ascending && appended[r].ascending;
            lines.summary.add(n == appended[r].count ? appended[r].summary
                                                     : ValueSummary::of(column->values().subspan(
                                                           appended[r].from, n)));
            ySummary.add(ValueSummary::of(runYs[r]));
        }
        const std::uint64_t versionBefore = together.version();
        double* const room = together.sharedRoom(column, lines, 255, row.placement);
        ASSERT_EQ(room != nullptr, row.room);
        for (std::size_t r = 0; r < appended.size(); ++r)
            oneByOne.appendShared(column, appended[r], runYs[r], 255, row.placement);
        if (!room) {
            EXPECT_EQ(together.version(), versionBefore);
            EXPECT_EQ(together.size(), row.before);
            continue;
        }
        for (std::size_t r = 0; r < appended.size(); ++r)
            std::copy(runYs[r].begin(), runYs[r].end(), room + (appended[r].from - lines.from));
        together.sharedFilled(lines, ySummary, 255, appended.size());
        EXPECT_EQ(together.version(), oneByOne.version());
        EXPECT_EQ(together.sharesX(*column), oneByOne.sharesX(*column));
        expectSameStore(together, oneByOne);
        const std::size_t n = oneByOne.size();
        for (std::size_t first = 0; first < n; first += 97)
            for (const std::size_t last : {first + 1, first + 33, first + 500, n})
                ASSERT_EQ(together.extremes(first, last), oneByOne.extremes(first, last))
                    << first << " to " << last;
    }
}

// Making pages resident ahead (of mapped arrays and heap arrays alike, past the capacity too)
// changes no value, written or yet to be written.
TEST(PointStore, PopulatingAheadChangesNoValue) {
    for (const std::size_t n : {std::size_t{100}, 3 * kMappedBytes / sizeof(double)}) {
        SCOPED_TRACE(n);
        PointStore s;
        s.reserve(2 * n);
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i)
            xs[i] = static_cast<double>(i), ys[i] = -static_cast<double>(i);
        s.append(std::span(xs).first(n / 2), std::span(ys).first(n / 2), clRed, Placement::byX);
        s.populate(0, 4 * n);
        s.populate(n / 3, n);
        s.append(std::span(xs).subspan(n / 2), std::span(ys).subspan(n / 2), clRed, Placement::byX);
        ASSERT_EQ(s.size(), n);
        EXPECT_EQ(valuesOf(s.xs()), xs);
        EXPECT_EQ(valuesOf(s.ys()), ys);
    }
}
