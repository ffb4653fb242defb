#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "linepath.h"

namespace {

std::vector<QPointF> decimate(const std::vector<QPointF>& in, double first, double last) {
    ColumnDecimator d(first, last);
    for (QPointF p : in)
        d.add(p);
    return d.take();
}

}  // namespace

TEST(ColumnDecimator, KeepsFirstExtremesInOrderAndLastOfEachColumn) {
    // Column 10 holds x in [9.5, 10.5): enters at 50, rises to 5, falls to 90, leaves at 60;
    // column 11: two points.
    const std::vector<QPointF> in = {{9.6, 50},  {9.9, 30},  {10.0, 5},  {10.1, 40}, {10.2, 90},
                                     {10.3, 70}, {10.4, 60}, {10.5, 61}, {11.2, 62}};
    const std::vector<QPointF> want = {{9.6, 50},  {10.0, 5},  {10.2, 90},
                                       {10.4, 60}, {10.5, 61}, {11.2, 62}};
    EXPECT_EQ(decimate(in, 0, 100), want);
}

TEST(ColumnDecimator, AMillionPointsLeaveAtMostFourPerColumn) {
    ColumnDecimator d(0, 499);
    for (int i = 0; i < 1000000; ++i)
        d.add({i * 499.0 / 999999, 100 + 90 * std::sin(i * 0.37)});
    const std::vector<QPointF> out = d.take();
    EXPECT_LE(out.size(), 4u * 500);
    EXPECT_GE(out.size(), 2u * 500);
}

TEST(ColumnDecimator, PointsOutsideShareOneColumnEachSide) {
    std::vector<QPointF> in;
    for (int i = 0; i < 1000; ++i)
        in.push_back({-1e8 + i * 1e4, static_cast<double>(i % 7)});
    in.push_back({5, 5});
    for (int i = 0; i < 1000; ++i)
        in.push_back({1e6 + i, static_cast<double>(i % 5)});
    const std::vector<QPointF> out = decimate(in, 0, 100);
    EXPECT_LE(out.size(), 9u);
    // The vertices next to the visible one are kept as they are, so the lines in are exact.
    auto it = std::find(out.begin(), out.end(), QPointF(5, 5));
    ASSERT_NE(it, out.end());
    EXPECT_EQ(*(it - 1), in[999]);
    EXPECT_EQ(*(it + 1), in[1001]);
}

TEST(ClipPolyline, CutsAtTheEdgesAndJoinsWhatStaysInside) {
    const std::vector<QPointF> v = {{-50, 50}, {50, 50}, {60, 60}, {150, 60},
                                    {150, 80}, {50, 80}, {50, 1e9}};
    const std::vector<QPolygonF> parts = clipPolyline(v, QRectF(0, 0, 100, 100));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0],
              (QPolygonF{QPointF(0, 50), QPointF(50, 50), QPointF(60, 60), QPointF(100, 60)}));
    EXPECT_EQ(parts[1], (QPolygonF{QPointF(100, 80), QPointF(50, 80), QPointF(50, 100)}));
}

TEST(ClipSegment, FarOffSegmentsKeepTheirDirection) {
    const QRectF clip(0, 0, 100, 100);
    // From the middle towards a point some 10^600 pixels away, nearly straight down: the visible
    // part runs straight down, not towards a clamped corner.
    const auto s = clipSegment({50, 50}, {50 + 1e590L, 1e600L}, clip);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->from, QPointF(50, 50));
    EXPECT_NEAR(s->to.x(), 50, 1e-6);
    EXPECT_DOUBLE_EQ(s->to.y(), 100);
    // Both ends far away on opposite sides: the middle part crosses.
    const auto across = clipSegment({-1e15L, 50 - 1e5L}, {1e15L, 50 + 1e5L}, clip);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->from.y(), 50, 1e-3);
    EXPECT_EQ(across->from.x(), 0);
    EXPECT_EQ(across->to.x(), 100);
    // Beyond what any precision resolves, the cut still lands on the rectangle.
    for (long double far : {1e600L, 1e4000L}) {
        if (const auto s = clipSegment({-far, -far / 3}, {far, far / 3 + 1}, clip)) {
            for (QPointF p : {s->from, s->to}) {
                EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
                EXPECT_TRUE(p.x() >= 0 && p.x() <= 100 && p.y() >= 0 && p.y() <= 100);
            }
        }
    }
    EXPECT_FALSE(clipSegment({-1e600L, -1e600L}, {-1e600L, 1e600L}, clip));
}

TEST(ClipSegment, NearnessExcludesHugeInfiniteAndNaN) {
    EXPECT_TRUE(isNear(QPointF(-1e9, 1e9)));
    EXPECT_FALSE(isNear(QPointF(2e9, 0)));
    EXPECT_FALSE(isNear(QPointF(0, std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(isNear(QPointF(std::nan(""), 0)));
}
