#include <gtest/gtest.h>

#include <cmath>

#include "chart/view/wheelzoom.h"
#include "chart/view/zoompan.h"

namespace {

double spanOf(AxisRange r) {
    return r.Max - r.Min;
}

// How far below its narrowest span a view's axis is; 1 at the limit.
double share(AxisRange r) {
    return spanOf(r) / narrowestSpan(r);
}

}  // namespace

// "+" and the wheel zoom both axes about a point until one of them reaches its narrowest span;
// then both stop, whichever axis got there first.
TEST(ZoomLimit, BothAxesStopTogether) {
    struct Case {
        const char* name;
        ChartView start;
        double ax, ay;
    };
    for (const Case& c : {
             Case{"the sample chart, X first", {{0, 300}, {-4, 4}}, 150.3, 0.1},
             Case{"Y first", {{-1, 1}, {1e9, 1e9 + 300}}, 0.01, 1e9 + 150},
             Case{"about zero on both", {{-1, 1}, {-1, 1}}, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        ChartView v = c.start;
        int steps = 0;
        for (; steps < 10000; ++steps) {
            const ChartView next =
                zoomedViewAbout(v, c.ax, c.ay, wheelZoomScale(120), ZoomAxes::Both);
            if (next == v)
                break;
            v = next;
        }
        ASSERT_LT(steps, 10000);
        // One axis sits at its limit, none below; both shrank by the same factor, but for the
        // rounding of ends a few hundred doubles apart.
        EXPECT_GE(share(v.x), 1 - 1e-9);
        EXPECT_GE(share(v.y), 1 - 1e-9);
        EXPECT_NEAR(std::min(share(v.x), share(v.y)), 1, 1e-6);
        EXPECT_NEAR(spanOf(v.x) / spanOf(c.start.x), spanOf(v.y) / spanOf(c.start.y),
                    1e-2 * spanOf(v.y) / spanOf(c.start.y));
        EXPECT_EQ(limitedZoomScale(v, 0.5, ZoomAxes::Both), 1);
    }
}

TEST(ZoomLimit, OneAxisZoomsOnAloneOnlyWhenChosen) {
    const ChartView atLimit{{150, 150 + narrowestSpan({150, 150})}, {-4, 4}};
    EXPECT_EQ(zoomedViewAbout(atLimit, 150, 0, 0.5, ZoomAxes::Both), atLimit);
    EXPECT_EQ(zoomedViewAbout(atLimit, 150, 0, 0.5, ZoomAxes::X), atLimit);
    EXPECT_EQ(zoomedViewAbout(atLimit, 150, 0, 0.5, ZoomAxes::Y).y, (AxisRange{-2, 2}));
    // Zooming out is never held back.
    EXPECT_NE(zoomedViewAbout(atLimit, 150, 0, 2, ZoomAxes::Both), atLimit);
}

// A box that would take an axis below its narrowest zooms both axes by one factor instead, the
// deepest allowed, about the box's centre.
TEST(ZoomLimit, TheBoxStopsThereToo) {
    const double narrow = narrowestSpan({150, 150});
    const ChartMapping m({150, 150 + 2 * narrow}, {-4, 4}, QRect(0, 0, 501, 301));
    const auto v = zoomedView(m, QPoint(100, 100), QPoint(200, 160));
    ASSERT_TRUE(v);
    EXPECT_NEAR(share(v->x), 1, 1e-2);
    EXPECT_NEAR(spanOf(v->y), 4, 1e-9);  // halved, as X
    EXPECT_NEAR(v->x.Min / 2 + v->x.Max / 2, m.dataX(150), narrow * 1e-2);
    EXPECT_NEAR(v->y.Min / 2 + v->y.Max / 2, m.dataY(130), 1e-9);
    // At the limit a box only moves the view.
    const ChartMapping deepest({150, 150 + narrow}, {-4, 4}, QRect(0, 0, 501, 301));
    const auto moved = zoomedView(deepest, QPoint(300, 100), QPoint(400, 160));
    ASSERT_TRUE(moved);
    EXPECT_NEAR(spanOf(moved->x), narrow, narrow * 1e-2);
    EXPECT_NEAR(spanOf(moved->y), 8, 1e-9);
    // A box that is wide enough stays as drawn.
    const ChartMapping wide({0, 300}, {-4, 4}, QRect(0, 0, 301, 201));
    EXPECT_EQ(zoomedView(wide, QPoint(100, 50), QPoint(200, 150)),
              (ChartView{{100, 200}, {-2, 2}}));
}

// An axis of its own limit, as a time axis' five milliseconds: every way of zooming stops there,
// the other axis with it; near 1.8E9 the doubles alone would allow a tenth of a millisecond.
TEST(ZoomLimit, AnAxisFloorStopsEveryZoom) {
    constexpr double t = 1798207530.25, floor = 0.005;
    EXPECT_LT(narrowestSpan({t, t + 1}), floor / 10);
    EXPECT_EQ(narrowestSpan({t, t + 1}, floor), floor);
    EXPECT_EQ(narrowestSpan({1e300, 1e300}, floor), narrowestSpan({1e300, 1e300}));

    ChartView v{{t, t + 1}, {0, 1}};
    for (int i = 0; i < 1000; ++i)
        v = zoomedViewAbout(v, t + 0.5, 0.5, wheelZoomScale(120), ZoomAxes::Both, floor);
    EXPECT_NEAR(spanOf(v.x), floor, 1e-6);  // a few doubles near 1.8E9
    EXPECT_NEAR(spanOf(v.y), floor, 1e-6);  // Y shrank as far, no further
    EXPECT_EQ(limitedZoomScale(v, 0.5, ZoomAxes::Both, floor), 1);
    EXPECT_EQ(zoomedAbout(v.x, t + 0.5, 0.5, floor), std::nullopt);
    // Y alone still zooms.
    EXPECT_LT(spanOf(zoomedViewAbout(v, t, 0.5, 0.5, ZoomAxes::Y, floor).y), spanOf(v.y));

    const ChartMapping m({t, t + 0.05}, {0, 1}, QRect(0, 0, 501, 301));
    const auto box = zoomedView(m, QPoint(100, 100), QPoint(110, 200), floor);
    ASSERT_TRUE(box);
    EXPECT_NEAR(spanOf(box->x), floor, 1e-6);  // a few doubles near 1.8E9
}
