/*
 * Checks ascendingWindow, which turns a range of X into a range of indices, and nearestInWindow,
 * which searches such a range for the drawn point nearest a pixel. Points supplies the two
 * callbacks the search needs, one placing a point in pixels and one giving the extremes of a run,
 * and a full scan to compare with. The last test also limits how many points the search may place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "chart/data/minmaxindex.h"
#include "chart/data/nearestpoint.h"

namespace {

// Points drawn at (x * 2, y * 3) pixels; those with a NaN are not drawn.
struct Points {
    std::vector<double> xs, ys;
    MinMaxIndex index;
    // Counts the points placed for the search; mutable because nearest is const. A test resets it
    // before each search it measures.
    mutable std::size_t looked = 0;

    Points(std::vector<double> x, std::vector<double> y) : xs(std::move(x)), ys(std::move(y)) {
        // Reads the member, since the parameter y has been moved from by now.
        index.append(ys);
    }
    std::optional<NearPoint> nearest(IndexWindow w, double px, double py, double radius) const {
        return nearestInWindow(
            w, px, py, radius,
            [&](std::size_t i, double& x, double& y) {
                ++looked;
                x = xs[i] * 2;
                y = ys[i] * 3;
                return !std::isnan(x) && !std::isnan(y);
            },
            [&](std::size_t first, std::size_t last) { return index.extremes(ys, first, last); });
    }
    // Looks at every point.
    std::optional<NearPoint> bruteForce(double px, double py, double radius) const {
        std::optional<NearPoint> best;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // A NaN coordinate makes the distance NaN, which fails d <= radius, so undrawn points
            // drop out. The strict comparison keeps the lowest index among equal distances.
            const double d = std::hypot(xs[i] * 2 - px, ys[i] * 3 - py);
            if (d <= radius && (!best || d < best->distance))
                best = NearPoint{i, d};
        }
        return best;
    }
};

}  // namespace

TEST(NearestPoint, WindowHoldsTheXRangeOfAscendingValues) {
    const std::vector<double> xs{0, 1, 1, 2, 3, 3, 3, 7};
    struct Case {
        double lo, hi;
        IndexWindow want;
    };
    // Windows are half open: 1..3 starts at the first 1, index 1, and ends after the last 3, at 7.
    // A range holding no value gives an empty window where it would fall, so 4..6 gives 7, 7.
    for (Case c : {Case{1, 3, {1, 7}},
                   {1.5, 2.5, {3, 4}},
                   {4, 6, {7, 7}},
                   {-5, -1, {0, 0}},
                   {8, 9, {8, 8}},
                   {-1, 100, {0, 8}},
                   {3, 3, {4, 7}}}) {
        EXPECT_EQ(ascendingWindow(xs, c.lo, c.hi), c.want) << c.lo << ".." << c.hi;
    }
}

TEST(NearestPoint, TheWindowFindsWhatAFullScanFinds) {
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> coord(0, 100);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = rng() % 300;
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Few distinct X, so that equal X and ties occur.
            xs[i] = std::floor(coord(rng) / 4) * 4;
            ys[i] = rng() % 17 == 0 ? NAN : coord(rng);
        }
        // ascendingWindow needs ascending X. Y was drawn independently, so it need not move along.
        std::sort(xs.begin(), xs.end());
        const Points points(xs, ys);
        const double px = coord(rng) * 2, py = coord(rng) * 3, radius = 1 + coord(rng) / 5;
        // Goes from pixels back to X values: px 100 with radius 10 spans 90..110 pixels, which is
        // X 45..55.
        const IndexWindow w = ascendingWindow(xs, (px - radius) / 2, (px + radius) / 2);
        const auto got = points.nearest(w, px, py, radius);
        const auto want = points.bruteForce(px, py, radius);
        ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
        if (want) {
            EXPECT_EQ(got->index, want->index) << "round " << round;
            EXPECT_DOUBLE_EQ(got->distance, want->distance);
        }
    }
}

TEST(NearestPoint, ADenseWindowLooksAtTheExtremesOfShortRuns) {
    // A million points within two pixels across, their Y jumping over 0..999: a band 3000
    // pixels high.
    const std::size_t n = 1'000'000;
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = 10 + static_cast<double>(i) / n;
        // 7919 shares no factor with 1000, so any 1000 consecutive points take each Y from 0 to
        // 999 once.
        ys[i] = static_cast<double>(i * 7919 % 1000);
    }
    const Points points(xs, ys);
    // At the band's top and bottom edges the nearest point is found exactly.
    for (double py : {2997.0, 0.0, 3001.0}) {
        points.looked = 0;
        const auto got = points.nearest({0, n}, 21, py, 5);
        EXPECT_LE(points.looked, kMaxScannedPoints);
        ASSERT_TRUE(got) << py;
        EXPECT_EQ(got->index, points.bruteForce(21, py, 5)->index) << py;
    }
    // Inside the band the even sample finds a point near the mouse.
    const auto inside = points.nearest({0, n}, 21, 1500, 5);
    // Here any point within the radius will do; it is not compared with the full scan.
    ASSERT_TRUE(inside);
    EXPECT_LE(inside->distance, 5);
}
