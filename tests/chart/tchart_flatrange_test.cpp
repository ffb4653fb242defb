// Data whose values are all the same on an axis: the automatic axis opens up around them.

#include <gtest/gtest.h>

#include <functional>

#include "chartevents.h"

namespace {

// A chart of one line series with the given points.
struct FlatChart : StyledChart {
    TLineSeries* series = add<TLineSeries>(QStringLiteral("flat"), clRed);
    explicit FlatChart(std::initializer_list<QPointF> points) {
        for (const QPointF p : points)
            series->AddXY(p.x(), p.y());
        owner.resize(size);
        chart->resize(size);
    }
    // Both ranges are dereferenced unchecked, so this is for a chart that has data on both axes.
    ChartView shown() const { return {*chart->bottomAxisRange(), *chart->leftAxisRange()}; }
    QPoint centre() const { return layout().plot.center(); }
};

// Counts the labels of the first axis with the given direction. A layout without such an axis
// gives 0, which fails the check for three labels just as an axis without labels does.
std::size_t labelCount(const ChartLayout& layout, bool vertical) {
    for (const AxisLayout& a : layout.axes) {
        if (a.vertical == vertical)
            return a.labels.size();
    }
    return 0;
}

}  // namespace

TEST(FlatRange, EachFlatAxisGetsAPaddedRangeWithLabelsAndTheDataInItsMiddle) {
    struct Case {
        const char* name;
        std::initializer_list<QPointF> points;
        AxisRange x, y;
    };
    for (const Case& c : {
             // Only a flat axis is padded, with its value in the middle: Y 42 opens by 10 each way
             // to 32..52, while X keeps its own 0..2. In the next cases X 3, Y 0 and X 5 open by 1
             // each way.
             Case{"Y 42 everywhere", {{0, 42}, {1, 42}, {2, 42}}, {0, 2}, {32, 52}},
             Case{"a single point", {{3, 0}}, {2, 4}, {-1, 1}},
             Case{"two points on one X", {{5, 1}, {5, 2}}, {4, 6}, {1, 2}},
         }) {
        SCOPED_TRACE(c.name);
        FlatChart f(c.points);
        EXPECT_EQ(f.shown(), (ChartView{c.x, c.y}));
        // The padding is part of the automatic axes, so it must not count as a zoom.
        EXPECT_FALSE(f.chart->zoomed());
        const ChartLayout layout = f.layout();
        EXPECT_GE(labelCount(layout, false), 3u);
        EXPECT_GE(labelCount(layout, true), 3u);
        // The points stand where their values are, inside the plot.
        for (const QPointF p : c.points)
            EXPECT_TRUE(layout.plot.contains(layout.mapping.toPixelF(p.x(), p.y()).toPoint()));
    }
}

TEST(FlatRange, AFlatAxisZoomsAndPansLikeAnyOther) {
    struct Case {
        const char* name;
        std::function<void(FlatChart&)> act;
        bool narrower;  // else the Y range moves or widens
    };
    for (const Case& c : {
             Case{"the wheel", [](FlatChart& f) { wheel(f.chart, f.centre(), 120); }, true},
             Case{"+", [](FlatChart& f) { key(f.chart, Qt::Key_Plus); }, true},
             Case{"a box",
                  [](FlatChart& f) {
                      const QRect p = f.layout().plot;
                      // Runs right and down, as a drag up and to the left restores the axes
                      // instead. The box is half as wide and high as the plot, so the Y span
                      // shrinks from 20 to about 10.
                      drag(f.chart, Qt::LeftButton, p.topLeft() + QPoint(20, 20),
                           p.center() + QPoint(20, 20));
                  },
                  true},
             Case{"-", [](FlatChart& f) { key(f.chart, Qt::Key_Minus); }, false},
             Case{"the up arrow", [](FlatChart& f) { key(f.chart, Qt::Key_Up); }, false},
         }) {
        SCOPED_TRACE(c.name);
        FlatChart f({{0, 42}, {1, 42}, {2, 42}});
        const AxisRange before = f.shown().y;
        c.act(f);
        const AxisRange after = f.shown().y;
        EXPECT_TRUE(f.chart->zoomed());
        EXPECT_NE(after, before);
        // The up arrow may keep the span and just move it, so for the last two cases a changed
        // range is all that is asked.
        if (c.narrower) {
            EXPECT_LT(after.Max - after.Min, before.Max - before.Min);
        }
        // Each action is one step of the history, so a single Backspace must bring back 32..52
        // exactly.
        key(f.chart, Qt::Key_Backspace);
        EXPECT_EQ(f.shown().y, before) << "back to the padded automatic range";
    }
}
