/*
 * Exercises the search for the drawn point closest to a pixel position. ascendingWindow first
 * narrows sorted X values to a range of indices, and nearestInWindow then asks a callback for the
 * pixels of points in that range. The tests pin down the range itself, compare the narrowed search
 * with one over all indices, and bound the number of points looked at when a million crowd
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "nearestpoint.h"

namespace {

// Points drawn at (x * 2, y * 3) pixels; those with a NaN are not drawn.
bool toPixel(const std::vector<double>& xs, const std::vector<double>& ys, std::size_t i,
             double& px, double& py) {
    // A NaN survives the multiplication, so testing the pixels below also catches a NaN in the
    // data.
    px = xs[i] * 2;
    py = ys[i] * 3;
    return !std::isnan(px) && !std::isnan(py);
}

// The same search with every index in its window, so a difference from the narrowed search can
// only come from the window.
std::optional<NearPoint> bruteForce(const std::vector<double>& xs, const std::vector<double>& ys,
                                    double px, double py, double radius) {
    return nearestInWindow(
        IndexWindow{0, xs.size()}, px, py, radius,
        [&](std::size_t i, double& x, double& y) { return toPixel(xs, ys, i, x, y); });
}

}  // namespace

TEST(NearestPoint, WindowHoldsTheXRangeOfAscendingValues) {
    const std::vector<double> xs{0, 1, 1, 2, 3, 3, 3, 7};
    struct Case {
        double lo, hi;
        IndexWindow want;
    };
    // Both limits are inclusive while the window's end is exclusive: 1 to 3 takes indices 1 to 6,
    // hence {1, 7}. Where nothing lies in the range, both ends are the place such a value would be
    // inserted, as 7 for 4 to 6.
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
        // The size may be 0, where both searches have to find nothing.
        const std::size_t n = rng() % 300;
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Few distinct X, so that equal X and ties occur.
            xs[i] = std::floor(coord(rng) / 4) * 4;
            ys[i] = rng() % 17 == 0 ? NAN : coord(rng);
        }
        // Sorting X alone is fine, as the Y values are random and belong to no particular X.
        std::sort(xs.begin(), xs.end());
        const double px = coord(rng) * 2, py = coord(rng) * 3, radius = 1 + coord(rng) / 5;
        // The window is in data units, so the pixel range is divided by the factor 2 of toPixel:
        // px 50 with radius 10 gives X from 20 to 30.
        const IndexWindow w = ascendingWindow(xs, (px - radius) / 2, (px + radius) / 2);
        const auto got = nearestInWindow(
            w, px, py, radius,
            [&](std::size_t i, double& x, double& y) { return toPixel(xs, ys, i, x, y); });
        const auto want = bruteForce(xs, ys, px, py, radius);
        ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
        if (want) {
            EXPECT_EQ(got->index, want->index) << "round " << round;
            EXPECT_LE(got->distance, radius);
        }
    }
}

TEST(NearestPoint, ADenseWindowIsSampledAndStillFindsTheLine) {
    // A million points within two pixels across: a vertical band from y 0 to 999999.
    const std::size_t n = 1'000'000;
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = 10 + static_cast<double>(i) / n;
        ys[i] = static_cast<double>(i) / 3;
    }
    std::size_t looked = 0;
    // Point 500,000 lies at pixel (21, 500,000), right on the target, but neighbours are a pixel
    // apart in Y, so only about ten points are within the radius. Any of them will do here, not
    // necessarily the nearest.
    const auto hit = nearestInWindow(IndexWindow{0, n}, 21, 500'000, 5,
                                     [&](std::size_t i, double& x, double& y) {
                                         ++looked;
                                         return toPixel(xs, ys, i, x, y);
                                     });
    EXPECT_LE(looked, kMaxScannedPoints);
    ASSERT_TRUE(hit);
    EXPECT_LE(hit->distance, 5);
}
