#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/qt/styledchart.h"

// The series painter seen in what a chart styled as the program's draws.

TEST(ChartPaint, LineSeriesDrawsEachSegmentInTheColourOfThePointItLeadsTo) {
    StyledChart f;
    auto* s = f.add<TLineSeries>();  // receives red, the first palette colour
    ASSERT_EQ(s->SeriesColor(), clRed);
    const TColor own[] = {clLime, clDefault, clBlue, 0x000101, clAqua};
    const double ys[] = {0, 10, 0, 10, 0};
    for (int i = 0; i < 5; ++i)
        s->AddXY(i, ys[i], {}, own[i]);
    s->setLinePenWidth(3);
    const QImage image = f.render();
    const ChartLayout l = f.layout();

    const TColor segment[] = {clRed, clBlue, 0x000101, clAqua};  // segments 0-1, 1-2, 2-3, 3-4
    for (int i = 0; i < 4; ++i) {
        const double mx = static_cast<double>(l.mapping.pixelX(i + 0.5));
        const double my = static_cast<double>(l.mapping.pixelY(5));
        EXPECT_EQ(colorAt(image, qRound(mx), qRound(my)), segment[i]) << "segment " << i;
        EXPECT_GT(countColor(image, l.plot, segment[i]), 100);
    }
    // The first point's own colour leads no segment.
    EXPECT_EQ(countColor(image, l.plot, clLime), 0);
}

TEST(ChartPaint, FastLineSeriesIgnoresPointColours) {
    StyledChart f;
    auto* s = f.add<TFastLineSeries>(QString(), clYellow);
    for (int i = 0; i < 5; ++i)
        s->AddXY(i, i % 2, {}, i % 2 ? clBlue : clLime);
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    EXPECT_GT(countColor(image, l.plot, clYellow), 200);
    EXPECT_EQ(countColor(image, l.plot, clBlue), 0);
    EXPECT_EQ(countColor(image, l.plot, clLime), 0);
}

TEST(ChartPaint, ExtremeAndMissingValuesDrawInsideThePlotOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<double> ys;
    };
    for (const Case& c : std::vector<Case>{
             {"equal", {3, 3, 3, 3}},
             {"tiny", {1e-19, -2e-19, 4e-18, 0}},
             {"huge", {1e300, -1e300, 1e300, -1e300}},
             {"largest", {big, -big, big}},
             {"nan gap", {0, 1, nan, 1, 0}},
             {"mixed", {1e-300, 1e300, -1e-19, 5}},
         }) {
        StyledChart f;
        auto* s = f.add<TFastLineSeries>(QString(), clAqua);
        for (std::size_t i = 0; i < c.ys.size(); ++i)
            s->AddXY(static_cast<double>(i), c.ys[i]);
        const QImage image = f.render();
        const ChartLayout l = f.layout();
        SCOPED_TRACE(c.name);
        const int inside = countColor(image, l.plot, clAqua);
        EXPECT_GT(inside, l.plot.width() / 2);
        // Outside the plot only the legend shows the series' colour.
        int legendSymbols = 0;
        for (const LegendRowLayout& r : l.legendRows) {
            legendSymbols += countColor(
                image, QRect(r.symbol.p1(), r.symbol.p2()).adjusted(0, -2, 0, 2), clAqua);
        }
        EXPECT_EQ(countColor(image, image.rect(), clAqua), inside + legendSymbols);
    }
}

TEST(ChartPaint, EqualValuesDrawAlongTheMiddle) {
    StyledChart f;
    auto* s = f.add<TFastLineSeries>(QString(), clAqua);
    for (int i = 0; i < 10; ++i)
        s->AddXY(i, 3);
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    const int mid = (l.plot.top() + l.plot.bottom()) / 2;
    EXPECT_EQ(countColor(image, QRect(l.plot.left(), mid, l.plot.width(), 1), clAqua),
              l.plot.width());
    // The flat range opens up around the value, which is one of its labels.
    EXPECT_GE(l.axes[1].labels.size(), 3u);
    EXPECT_TRUE(std::any_of(l.axes[1].labels.begin(), l.axes[1].labels.end(),
                            [](const PlacedText& t) { return t.text == QStringLiteral("3.0"); }));
}

TEST(ChartPaint, FarOffPointsDrawTheRightLineWhenZoomedIn) {
    // A line from (0, -1e300) to (1, 1e300) passes through (0.5, 0); seen through a window
    // 10^-10 wide around that point its ends lie some 10^12 plot widths away, and it must still
    // cross the window's middle, neither wrapped nor lost.
    StyledChart f;
    auto* s = f.add<TFastLineSeries>(QString(), clAqua);
    s->AddXY(0, -1e300);
    s->AddXY(1, 1e300);
    f.chart->zoomTo({{0.5 - 1e-10, 0.5 + 1e-10}, {-1e290, 1e290}});
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    const QPoint centre = l.plot.center();
    EXPECT_GT(countColor(image, QRect(centre - QPoint(2, 2), QSize(5, 5)), clAqua), 0);
    EXPECT_GT(countColor(image, l.plot, clAqua), l.plot.height() / 2);
}

TEST(ChartPaint, DenseSeriesLooksAsIfEverySegmentWereDrawn) {
    for (int width : {1, 3}) {
        StyledChart f;
        auto* s = f.add<TFastLineSeries>(QString(), clAqua);
        for (int i = 0; i < 200000; ++i)
            s->AddXY(i, std::sin(i * 0.001) + 0.3 * std::sin(i * 0.37));
        s->setLinePenWidth(width);
        const QImage thinned = f.render();

        // The same line drawn segment by segment, untouched.
        QImage full = thinned.copy();
        const ChartLayout l = f.layout();
        {
            QPainter p(&full);
            p.fillRect(l.plot, Qt::black);
            p.setClipRect(l.plot);
            p.translate(0.5, 0.5);  // through pixel centres, as the chart draws
            QPen pen(QColor(0, 255, 255), width);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            QPolygonF line;
            for (std::size_t i = 0; i < s->Count(); ++i) {
                line << QPointF(static_cast<double>(l.mapping.pixelX(s->XValues()[i])),
                                static_cast<double>(l.mapping.pixelY(s->YValues()[i])));
            }
            p.drawPolyline(line);
        }
        const int drawn = countColor(full, l.plot, clAqua);
        int differ = 0;
        for (int y = l.plot.top(); y <= l.plot.bottom(); ++y) {
            for (int x = l.plot.left(); x <= l.plot.right(); ++x) {
                differ += (colorAt(full, x, y) == clAqua) != (colorAt(thinned, x, y) == clAqua);
            }
        }
        EXPECT_GT(drawn, 1000);
        EXPECT_LT(differ, drawn / 200) << "width " << width;
    }
}

TEST(ChartPaint, PointsAddedToAZoomedChartAreDrawn) {
    // Neither the view nor the layout changes when a point comes between the others, so only
    // the points tell the line drawn last from the one to draw now.
    const ChartView view{{0, 20}, {-10, 10}};
    StyledChart f;
    auto* s = f.add<TFastLineSeries>(QString(), clAqua);
    s->AddXY(0, 0);
    s->AddXY(20, 0);
    f.chart->zoomTo(view);
    const QImage before = f.render();
    s->AddXY(10, 5);
    const QImage after = f.render();

    StyledChart fresh;
    auto* t = fresh.add<TFastLineSeries>(QString(), clAqua);
    for (const double x : {0, 10, 20})
        t->AddXY(x, x == 10 ? 5 : 0);
    fresh.chart->zoomTo(view);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.render());
}
