/*
 * Checks the series painter by the pixels it leaves, mostly by counting those of exactly one
 * colour. The first tests fill a chart, render it and then take its layout, whose mapping and plot
 * rectangle tell where a point must appear. Later tests compare whole pictures: a dense line
 * against a plain polyline of all its points, and a chart that gains a point against one built
 * with it. The last test leaves the chart out and calls the painter directly, comparing its frame
 * with one that a helper draws from the same line geometry.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "chart/paint/chartqt.h"
#include "chart/paint/seriespainter.h"
#include "tests/support/qt/styledchart.h"

// The series painter seen in what a chart styled as the program's draws.

TEST(ChartPaint, LineSeriesDrawsEachSegmentInTheColourOfThePointItLeadsTo) {
    StyledChart f;
    auto* s = f.add<TLineSeries>();  // receives red, the first palette colour
    ASSERT_EQ(s->SeriesColor(), clRed);
    // The clDefault of point 1 makes segment 0-1 take the series' red. 0x000101 is one step from
    // black in two channels, so it must come through exactly to be counted.
    const TColor own[] = {clLime, clDefault, clBlue, 0x000101, clAqua};
    const double ys[] = {0, 10, 0, 10, 0};
    for (int i = 0; i < 5; ++i)
        s->AddXY(i, ys[i], {}, own[i]);
    s->setLinePenWidth(3);
    const QImage image = f.render();
    const ChartLayout l = f.layout();

    const TColor segment[] = {clRed, clBlue, 0x000101, clAqua};  // segments 0-1, 1-2, 2-3, 3-4
    for (int i = 0; i < 4; ++i) {
        // Y runs between 0 and 10 in each segment, so segment i passes through (i + 0.5, 5). Its
        // middle is also far from the joints, where the 3 pixel wide ends of two colours overlap.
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
    // Points alternate between blue and lime, so a painter that heeded them would leave one of the
    // two in each segment.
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
    // The span from -big to big is not a finite double: a plain subtraction overflows to infinity.
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<double> ys;
    };
    // The X values are the indices, so they stay ordinary while Y has no span at all, a minute
    // one, or one beyond what a double holds. The NaN is a point without a value: it takes
    // segments 1-2 and 2-3 with it and leaves 0-1 and 3-4.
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
        // The gap case keeps half of its X span, so half the plot's width is what a line with one
        // pixel in each column reaches there.
        EXPECT_GT(inside, l.plot.width() / 2);
        // Outside the plot only the legend shows the series' colour.
        int legendSymbols = 0;
        // Each symbol runs from p1 to p2. Widening that rectangle by two pixels above and below
        // takes in the thickness of the pen.
        for (const LegendRowLayout& r : l.legendRows) {
            legendSymbols += countColor(
                image, QRect(r.symbol.p1(), r.symbol.p2()).adjusted(0, -2, 0, 2), clAqua);
        }
        // The count over the whole image must be fully explained by plot and legend, so a single
        // stray pixel on an axis or margin fails the case.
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
    // The strip is one pixel high and as wide as the plot. Its count equals the width only if the
    // line lies on this very row and runs from the first column to the last.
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
    // The line is y = 2e300 * (x - 0.5). At the window's sides it has reached ±2e290, twice the
    // window's ±1e290, so it enters at the bottom a quarter of the way across and leaves at the
    // top at three quarters, crossing every row.
    f.chart->zoomTo({{0.5 - 1e-10, 0.5 + 1e-10}, {-1e290, 1e290}});
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    const QPoint centre = l.plot.center();
    // The 5 x 5 block allows for rounding of the centre; the count below it rules out a mere
    // fragment of the line.
    EXPECT_GT(countColor(image, QRect(centre - QPoint(2, 2), QSize(5, 5)), clAqua), 0);
    EXPECT_GT(countColor(image, l.plot, clAqua), l.plot.height() / 2);
}

TEST(ChartPaint, DenseSeriesLooksAsIfEverySegmentWereDrawn) {
    for (int width : {1, 3}) {
        StyledChart f;
        auto* s = f.add<TFastLineSeries>(QString(), clAqua);
        // The slow sine makes about 32 waves over the series, the fast one a ripple of some 17
        // points each. With 200000 points, a great many share each pixel column.
        for (int i = 0; i < 200000; ++i)
            s->AddXY(i, std::sin(i * 0.001) + 0.3 * std::sin(i * 0.37));
        s->setLinePenWidth(width);
        const QImage thinned = f.render();

        // The same line drawn segment by segment, untouched.
        QImage full = thinned.copy();
        const ChartLayout l = f.layout();
        {
            // Only the plot is wiped, so axes and legend stay as rendered. The inner scope ends
            // the painter before the image's pixels are read.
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
                // Adds one where exactly one of the two images has the line's colour. What else
                // lies in the plot, and differs because of the black fill, does not count.
                differ += (colorAt(full, x, y) == clAqua) != (colorAt(thinned, x, y) == clAqua);
            }
        }
        EXPECT_GT(drawn, 1000);
        // At most about half a percent of the line's pixels may differ: 10000 drawn pixels allow
        // 49.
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
    // This render has to come before the third point is added: it puts the straight line on record
    // that the next render must not repeat.
    const QImage before = f.render();
    // The point arrives last but lies between the other two, turning the flat line into a peak at
    // (10, 5). The fresh chart gets the same points in X order, so the pictures agree only if the
    // late point is joined to both neighbours.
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

namespace {

// The line's geometry drawn as the painter drew it before it filled rows: its polylines, then its
// spans, run by run.
// `withRows` tells whether the painter would fill rows instead.
QImage drawnWithSpans(const SceneSeries& series, const ChartMapping& mapping, qreal dpr, QSize size,
                      bool& withRows) {
    // The image holds size * dpr device pixels, but with the ratio set a painter on it starts in
    // logical units.
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    const LineTarget target{.mapping = mapping,
                            .dpr = dpr,
                            .penWidth = series.pen.Width,
                            .solid = series.pen.Style == Qt::SolidLine,
                            .raster = true};
    const LineGeometry g = buildLineGeometry(*series.points, lineRuns(series), target);
    withRows =
        std::any_of(g.runs.begin(), g.runs.end(), [](const LineRun& r) { return !r.rows.empty(); });
    QPainter p(&image);
    // The clip is given in logical units and must precede the scale, which turns the painter's
    // units into device pixels for the geometry. After it, the same rectangle would cover too
    // little at 2x.
    p.setClipRect(mapping.plot(), Qt::IntersectClip);
    p.scale(1 / dpr, 1 / dpr);
    p.setBrush(Qt::NoBrush);
    for (const LineRun& run : g.runs) {
        QPen pen = toQPen(series.pen, run.color);
        // The scale above would shrink the pen as well: at 2x a width of 3 has to be 6 device
        // pixels.
        pen.setWidthF(pen.widthF() * dpr);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        for (const QPolygonF& line : run.polylines)
            p.drawPolyline(line);
        // Spans are filled without an outline, since a pen would widen each rectangle.
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(run.color));
        p.drawRects(run.spans.data(), static_cast<int>(run.spans.size()));
        p.setBrush(Qt::NoBrush);
    }
    return image;
}

}  // namespace

// Where the painter fills a line's spans as rows, the frame must be the very frame that filling
// the spans draws, bit for bit: across shapes, pens, device pixel ratios, views cut at every side,
// gaps, colour runs and X in any order.
TEST(ChartPaint, RowsOfALineDrawWhatItsSpansDraw) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Shape {
        const char* name;
        double (*y)(std::size_t, std::size_t);
    };
    // All shapes stay within [-4, 4], which the views' Y parts rely on. "band" repeats every 360
    // points and so grows denser with n, while "smooth" is one wave whatever n is. "steps" jumps
    // between -3, 0 and 3: with n = 1000, i = 500 gives 4500 / 1000 = 4, 4 % 3 = 1 and so 0.
    const Shape shapes[] = {
        {"band",
         [](std::size_t i, std::size_t) { return 4 * std::sin(i * std::numbers::pi / 180); }},
        {"smooth",
         [](std::size_t i, std::size_t n) { return 4 * std::sin(2 * std::numbers::pi * i / n); }},
        {"noise", [](std::size_t i, std::size_t) { return (i * 2654435761u % 1000) / 125.0 - 4; }},
        {"steps", [](std::size_t i, std::size_t n) { return (i * 9 / n) % 3 * 3.0 - 3; }},
    };
    enum class Order { ascending, descending, shuffled };
    struct View {
        const char* name;
        double x0, x1, y0, y1;  // as parts of the points' X span and of [-4, 4]
    };
    const View views[] = {
        {"all", 0, 1, 0, 1},
        {"zoomed", 0.3, 0.6, 0, 1},
        {"cut at every side", 0.1, 0.9, 0.25, 0.6},
    };
    const QSize size(320, 240);
    // The plot lies off centre and leaves a margin on each side of the image, so anything painted
    // past the clip shows up in the comparison.
    const QRect plot(23, 11, 281, 207);
    // Counts the frames for which the geometry had rows, out of 2016 compared: 28 sets of shape,
    // size and order, times 4 for gaps and colours, 3 views, 3 widths and 2 ratios.
    int withRows = 0;
    for (const Shape& shape : shapes) {
        for (std::size_t n : {std::size_t{1000}, std::size_t{20000}, std::size_t{100000}}) {
            for (Order order : {Order::ascending, Order::descending, Order::shuffled}) {
                // Points in any order draw lines across the whole plot, slow to stroke: a few.
                if (order == Order::shuffled && n > 1000)
                    continue;
                for (bool gaps : {false, true}) {
                    for (bool pointColors : {false, true}) {
                        PointStore points;
                        std::vector<double> xs(n), ys(n);
                        for (std::size_t i = 0; i < n; ++i) {
                            // Descending X runs from n to 1. Shuffled X occurs with n = 1000 only;
                            // 7919 shares no factor with it, so each value from 0 to 999 comes up
                            // exactly once.
                            xs[i] = order == Order::descending ? static_cast<double>(n - i)
                                    : order == Order::shuffled ? static_cast<double>(i * 7919 % n)
                                                               : static_cast<double>(i);
                            // The first gap is at index 500, then one follows every 997 points, so
                            // even the shortest series has one.
                            ys[i] = gaps && i % 997 == 500 ? nan : shape.y(i, n);
                        }
                        for (std::size_t i = 0; i < n; ++i) {
                            // The colour changes every 5000 points, so a series of 1000 is aqua
                            // throughout. Points out of X order are appended, because placing them
                            // by X would undo the order under test.
                            points.add(xs[i], ys[i], i / 5000 % 2 ? clLime : clAqua,
                                       order == Order::ascending ? PointStore::Placement::byX
                                                                 : PointStore::Placement::atEnd);
                        }
                        for (const View& v : views) {
                            const double span = static_cast<double>(n);
                            // A view's parts become chart values here: with n = 1000, "cut at
                            // every side" shows X from 100 to 900 and Y from -2 to 0.8.
                            const ChartMapping mapping({v.x0 * span, v.x1 * span},
                                                       {-4 + 8 * v.y0, -4 + 8 * v.y1}, plot);
                            for (int width : {1, 2, 3}) {
                                for (qreal dpr : {1.0, 2.0}) {
                                    SceneSeries series;
                                    series.points = &points;
                                    series.color = clYellow;
                                    series.pen.Width = width;
                                    series.pointColors = pointColors;
                                    // Has to agree with how the points were stored above; it is
                                    // true only for those placed by X.
                                    series.ascending = order == Order::ascending;
                                    SCOPED_TRACE(
                                        testing::Message()
                                        << shape.name << ", " << n << " points, order "
                                        << static_cast<int>(order) << (gaps ? ", gaps" : "")
                                        << (pointColors ? ", point colours" : "") << ", " << v.name
                                        << ", width " << width << " at " << dpr << "x");
                                    // Image equality takes in size and format as well as pixels,
                                    // so this canvas is set up just as the helper sets up its own.
                                    QImage painted(size * dpr, QImage::Format_RGB32);
                                    painted.setDevicePixelRatio(dpr);
                                    painted.fill(Qt::black);
                                    {
                                        QPainter p(&painted);
                                        paintSeries(p, series, mapping);
                                    }
                                    bool rows = false;
                                    ASSERT_EQ(painted,
                                              drawnWithSpans(series, mapping, dpr, size, rows));
                                    withRows += rows;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // The rows are taken often enough for the comparison to say something.
    EXPECT_GT(withRows, 200);
}
