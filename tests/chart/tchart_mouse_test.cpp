/*
 * Drives a chart with synthetic presses, moves and releases and checks which axis ranges it shows
 * afterwards. Left drags zoom into the box or restore the automatic axes, depending on their
 * direction, and right drags pan. Expected values come from the layout the fixture keeps in
 * `before`, so that mapping must be the one the chart had when the drag began. The automatic view
 * is 0 to 300 by -4 to 4.
 */
#include <gtest/gtest.h>

#include "chartevents.h"

TEST(ChartMouse, LeftDragTowardsLowerRightZoomsIntoTheBox) {
    MouseChart f;
    const QPoint from = f.at(0.2, 0.3), to = f.at(0.6, 0.7);
    drag(f.chart, Qt::LeftButton, from, to);

    ASSERT_TRUE(f.chart->zoomed());
    const ChartMapping& m = f.before.mapping;
    EXPECT_EQ(f.chart->bottomAxisRange(), (AxisRange{m.dataX(from.x()), m.dataX(to.x())}));
    // Pixel rows count downwards while Y values grow upwards, so the box's lower edge, `to`, gives
    // Min and its upper edge gives Max.
    EXPECT_EQ(f.chart->leftAxisRange(), (AxisRange{m.dataY(to.y()), m.dataY(from.y())}));
    // The axes show the zoomed range.
    const ChartLayout after = f.layout();
    const AxisRange x = *f.chart->bottomAxisRange();
    for (const PlacedText& label : after.axes[0].labels) {
        const double v = label.text.toDouble();
        EXPECT_GE(v, x.Min);
        EXPECT_LE(v, x.Max);
    }
    EXPECT_NEAR(static_cast<double>(after.mapping.pixelX(x.Min)), after.plot.left(), 1e-9);
}

TEST(ChartMouse, LeftDragTowardsUpperLeftRestoresTheAutomaticAxes) {
    MouseChart f;
    drag(f.chart, Qt::LeftButton, f.at(0.2, 0.2), f.at(0.5, 0.5));
    ASSERT_TRUE(f.chart->zoomed());
    drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.3, 0.3));
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_EQ(f.chart->bottomAxisRange(), (AxisRange{0, 300}));
    EXPECT_EQ(f.chart->leftAxisRange(), (AxisRange{-4, 4}));

    // Left or up alone restores too; a click without a move changes nothing.
    for (QPoint to : {f.at(0.4, 0.8), f.at(0.8, 0.4)}) {
        // Zoomed in again each round, as an unzoomed chart would pass the check on its own. The
        // drags then end left and below, and right and above.
        drag(f.chart, Qt::LeftButton, f.at(0.2, 0.2), f.at(0.6, 0.6));
        drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), to);
        EXPECT_FALSE(f.chart->zoomed());
    }
    drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.5, 0.5));
    EXPECT_FALSE(f.chart->zoomed());
}

TEST(ChartMouse, RightDragPansByThePixelsMoved) {
    MouseChart f;
    drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.5, 0.5) + QPoint(49, -30));
    const AxisRange x = *f.chart->bottomAxisRange(), y = *f.chart->leftAxisRange();
    // The range's ends lie on the first and last pixel, width - 1 steps apart. In a plot 301 px
    // wide a pixel would be one unit, and 49 px to the right would show -49 to 251.
    const double perPixelX = 300.0 / (f.before.plot.width() - 1);
    const double perPixelY = 8.0 / (f.before.plot.height() - 1);
    // Dragged right: the data moves right, the range left; dragged up: the range moves down.
    EXPECT_NEAR(x.Min, -49 * perPixelX, 1e-9);
    EXPECT_NEAR(x.Max, 300 - 49 * perPixelX, 1e-9);
    EXPECT_NEAR(y.Min, -4 - 30 * perPixelY, 1e-9);
    EXPECT_NEAR(y.Max, 4 - 30 * perPixelY, 1e-9);
    // A reverse left drag returns to the data's range.
    drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.1, 0.1));
    EXPECT_EQ(f.chart->bottomAxisRange(), (AxisRange{0, 300}));
}

TEST(ChartMouse, PanningFollowsTheAllowedDirections) {
    struct Case {
        TPanningMode mode;
        bool x, y;
    };
    for (Case c :
         {Case{TPanningMode::pmHorizontal, true, false},
          Case{TPanningMode::pmVertical, false, true}, Case{TPanningMode::pmNone, false, false}}) {
        MouseChart f;
        f.chart->AllowPanning = c.mode;
        // The drag moves along both axes, so an axis that keeps its range was held by the mode and
        // not by a lack of movement.
        drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.7, 0.3));
        EXPECT_EQ(f.chart->bottomAxisRange() != (AxisRange{0, 300}), c.x);
        EXPECT_EQ(f.chart->leftAxisRange() != (AxisRange{-4, 4}), c.y);
    }
}

TEST(ChartMouse, ZoomOffLeavesTheAxesAlone) {
    MouseChart f;
    f.chart->AllowZoom = false;
    drag(f.chart, Qt::LeftButton, f.at(0.2, 0.2), f.at(0.6, 0.6));
    EXPECT_FALSE(f.chart->zoomed());
    // A press outside the plot starts nothing either.
    f.chart->AllowZoom = true;
    // Zooming is on again and the release lies inside the plot, so only the place of the press can
    // stop this one.
    drag(f.chart, Qt::LeftButton, QPoint(1, 1), f.at(0.6, 0.6));
    EXPECT_FALSE(f.chart->zoomed());
}

TEST(ChartMouse, RubberBandShowsWhileDragging) {
    MouseChart f;
    const QPoint from = f.at(0.2, 0.2), to = f.at(0.7, 0.8);
    // The window shows the band; the chart's own picture does not.
    const int whiteBefore = countColor(f.shown(), f.before.plot, clWhite);
    // The events are sent singly, as the band has to be looked at while the button is still down.
    send(f.chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(f.chart, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(countColor(f.render(), f.before.plot, clWhite), whiteBefore);
    const QImage during = f.shown();
    // Its dashed outline runs along the box's edges.
    const int edge = countColor(during, QRect(from.x(), from.y(), to.x() - from.x(), 1), clWhite);
    EXPECT_GT(edge, (to.x() - from.x()) / 3);
    EXPECT_GT(countColor(during, f.before.plot, clWhite), whiteBefore);
    send(f.chart, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(f.chart->zoomed());
    f.chart->restoreAutomaticAxes();
    EXPECT_EQ(countColor(f.shown(), f.before.plot, clWhite), whiteBefore);
}

TEST(ChartMouse, ChartWithoutDataIgnoresDrags) {
    StyledChart f;
    const QRect p = f.layout().plot;
    // On a chart with data the first drag would zoom and the second would pan; here there is no
    // range to change, and bottomAxisRange() stays empty.
    drag(f.chart, Qt::LeftButton, p.topLeft() + QPoint(10, 10), p.center());
    drag(f.chart, Qt::RightButton, p.center(), p.topLeft() + QPoint(10, 10));
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_FALSE(f.chart->bottomAxisRange());
}
