/*
 * Checks ChartMapping, which converts between data values and pixels of a plot rectangle in both
 * directions, and the helpers that find and join the finite ranges of a series. Y runs against the
 * pixels, so the largest value is at the top. The extreme cases make sure that neither huge nor
 * tiny ranges yield infinities or NaN.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <cmath>
#include <limits>

#include "chart/tchartseries.h"
#include "chart/view/chartmapping.h"

namespace {

const QRect kPlot(10, 20, 501, 301);  // pixels 10..510 across, 20..320 down

}  // namespace

TEST(ChartMapping, RangeEndsLandOnThePlotsEdgePixels) {
    // 501 pixels make 500 steps, so 150 of 0..300 lands at 10 + 250 = 260. Down the plot, 0 of
    // -4..4 lands at 20 + 150 = 170.
    const ChartMapping m({0, 300}, {-4, 4}, kPlot);
    EXPECT_EQ(m.pixelX(0), 10);
    EXPECT_EQ(m.pixelX(300), 510);
    EXPECT_EQ(m.pixelX(150), 260);
    EXPECT_EQ(m.pixelY(4), 20);
    EXPECT_EQ(m.pixelY(-4), 320);
    EXPECT_EQ(m.pixelY(0), 170);
    EXPECT_DOUBLE_EQ(m.dataX(260), 150);
    EXPECT_DOUBLE_EQ(m.dataY(20), 4);
    EXPECT_DOUBLE_EQ(m.dataY(320), -4);
}

TEST(ChartMapping, ExtremeRangesStayFinite) {
    const double big = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        AxisRange range;
        double inside, outside;
    };
    // The width of the first range overflows a double, and the others are only a few doubles wide
    // or close to zero.
    for (Case c : std::initializer_list<Case>{
             {{-big, big}, 0, 0},
             {{0, 1e-19}, 5e-20, 1e300},
             {{-tiny, tiny}, 0, -big},
             {{1e300, 1e300 * (1 + 1e-15)}, 1e300, -1e300},
             {{-2.2e-19, 3.5e-18}, 1e-18, big},
         }) {
        const ChartMapping m(c.range, c.range, kPlot);
        SCOPED_TRACE(testing::Message() << c.range.Min << " .. " << c.range.Max);
        EXPECT_NEAR(static_cast<double>(m.pixelX(c.range.Min)), 10, 1e-9);
        EXPECT_NEAR(static_cast<double>(m.pixelX(c.range.Max)), 510, 1e-9);
        // On 0..1e-19 the value 1e300 lies about 3e321 pixels away, beyond what a double holds, so
        // the results stay in long double.
        const long double in = m.pixelX(c.inside), out = m.pixelY(c.outside);
        EXPECT_TRUE(std::isfinite(in) && in >= 10 && in <= 510) << static_cast<double>(in);
        EXPECT_TRUE(std::isfinite(out));
        EXPECT_GE(m.dataX(510), m.dataX(10));
    }
}

// With no width to divide by, every value tried maps to the middle pixel, and every pixel back to
// the range's one value.
TEST(ChartMapping, ARangeOfZeroWidthMapsOntoTheMiddle) {
    const ChartMapping m({7, 7}, {-3, -3}, kPlot);
    EXPECT_EQ(m.pixelX(7), 260);
    EXPECT_EQ(m.pixelX(1e300), 260);
    EXPECT_EQ(m.pixelY(-3), 170);
    EXPECT_EQ(m.dataX(0), 7);
    EXPECT_EQ(m.dataY(1000), -3);
}

TEST(ChartMapping, FiniteRangeSkipsNaNAndInfinities) {
    QObject owner;
    TLineSeries s(&owner);
    EXPECT_FALSE(finiteYRange(s.Points()));
    const double inf = std::numeric_limits<double>::infinity();
    s.AddXY(0, std::nan(""));
    EXPECT_FALSE(finiteYRange(s.Points()));
    s.AddXY(1, -inf);
    s.AddXY(2, 5);
    s.AddXY(3, -2);
    s.AddXY(4, inf);
    EXPECT_EQ(finiteYRange(s.Points()), (AxisRange{-2, 5}));
    // X is judged apart from Y: 0 and 4 count although the Y values of those points are NaN and
    // infinity.
    EXPECT_EQ(finiteXRange(s.Points()), (AxisRange{0, 4}));
    EXPECT_EQ(unite(AxisRange{0, 1}, AxisRange{-1, 0.5}), (AxisRange{-1, 1}));
    EXPECT_EQ(unite(std::nullopt, AxisRange{2, 3}), (AxisRange{2, 3}));
}
