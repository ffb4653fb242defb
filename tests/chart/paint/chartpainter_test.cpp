/*
 * Checks the painted chart against its own layout, pixel by pixel. The tests build a chart, take
 * its geometry from the layout and its pixels from a rendered image, and look for the expected
 * colours where the geometry says they should be. Curve widths, axis lines, labels and the legend
 * are covered, as are empty charts, extreme values and a device of double density. The last tests
 * paint straight into a larger magenta image instead, where a pixel written outside the given
 * bounds shows.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/qt/styledchart.h"

namespace {

// The mean width of a line across its direction, measured around the points i in [from, to] of
// `s`: along the pixel column where the line is flat, along the row where it is steep, each run
// scaled by the line's slope there.
double meanThickness(const QImage& image, const ChartMapping& m, const TChartSeries& s,
                     TColor color, int from, int to) {
    double sum = 0;
    int n = 0;
    // The slope at a point is taken from its two neighbours, so `from` must be at least 1 and `to`
    // at most the last index less one.
    for (int i = from; i <= to; ++i) {
        const double x = static_cast<double>(m.pixelX(s.XValues()[i]));
        const double y = static_cast<double>(m.pixelY(s.YValues()[i]));
        const double dx =
            static_cast<double>(m.pixelX(s.XValues()[i + 1]) - m.pixelX(s.XValues()[i - 1]));
        const double dy =
            static_cast<double>(m.pixelY(s.YValues()[i + 1]) - m.pixelY(s.YValues()[i - 1]));
        const bool steep = std::fabs(dy) > std::fabs(dx);
        const int cx = qRound(x), cy = qRound(y);
        // Walks across the line: along the row where it is steep, along the column otherwise. A
        // run in the other direction would follow the line and measure its length.
        auto at = [&](int k) {
            return steep ? colorAt(image, cx + k, cy) : colorAt(image, cx, cy + k);
        };
        // The line may miss the rounded centre by a little, so its first pixel is sought up to
        // three pixels either way. A point where the colour is not found, such as one covered by
        // another curve, is left out of the mean.
        int k0 = -3;
        while (k0 <= 3 && at(k0) != color)
            ++k0;
        if (k0 > 3)
            continue;
        int k1 = k0;
        while (k1 < 10 && at(k1 + 1) == color)
            ++k1;
        // Moves only if the search matched at once at -3, where the run may have begun earlier;
        // otherwise the pixel before k0 is already known to differ. The limits of 10 keep both
        // walks short if the colour goes on.
        while (k0 > -10 && at(k0 - 1) == color)
            --k0;
        const double run = k1 - k0 + 1;
        const double along = steep ? std::fabs(dy) : std::fabs(dx);
        // The run is cut at a slant and so is longer than the line is wide. At 45 degrees a run of
        // 3 pixels counts as 3 * 0.71, about 2.1.
        sum += run * along / std::hypot(dx, dy);
        ++n;
    }
    // With no point measured the result is 0, which is too far from any expected width to pass.
    return n ? sum / n : 0;
}

int countLight(const QImage& image, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += qGray(image.pixel(x, y)) > 128;
    }
    return n;
}

// The rows of `color` in the pixel column through the middle of a legend symbol.
int symbolThickness(const QImage& image, const LegendRowLayout& row, TColor color) {
    const QPoint mid = row.symbol.center();
    int n = 0;
    // Counts matching pixels in the 13 rows around the middle, whether or not they touch, so the
    // rows of neighbouring symbols must be further away or of another colour.
    for (int y = mid.y() - 6; y <= mid.y() + 6; ++y)
        n += colorAt(image, mid.x(), y) == color;
    return n;
}

}  // namespace

TEST(ChartPaint, SampleChartShowsThreeCurvesAndAThreeRowLegend) {
    SampleChart f;
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    ASSERT_FALSE(l.plot.isEmpty());
    for (TColor c : {clRed, clGreen, clYellow}) {
        EXPECT_GT(countColor(image, l.plot, c), 300) << std::hex << c;
    }

    ASSERT_EQ(l.legendRows.size(), 3u);
    EXPECT_GT(l.legend.left(), l.plot.right());
    EXPECT_TRUE(f.chart->rect().contains(l.legend));
    const char* names[] = {"Series1", "Series2", "Series3"};
    const TColor colors[] = {clRed, clGreen, clYellow};
    // The widths in the order of the series. The legend's symbols must show them exactly, while
    // the slanted curves below are measured with a tolerance.
    const int widths[] = {2, 1, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        const LegendRowLayout& row = l.legendRows[i];
        EXPECT_EQ(row.entry.text.toStdString(), names[i]);
        EXPECT_TRUE(l.legend.contains(row.symbol.p1()) && l.legend.contains(row.symbol.p2()));
        EXPECT_EQ(symbolThickness(image, row, colors[i]), widths[i]) << names[i];
        if (i > 0) {
            EXPECT_GT(row.symbol.y1(), l.legendRows[i - 1].symbol.y1());
        }
    }
    // Legend text is drawn there, in the labels' white (its edges may be smoothed).
    EXPECT_GT(countLight(image, l.legendRows[0].text.toRect()), 20);

    // The curves' widths, where each runs clear of the others.
    EXPECT_NEAR(meanThickness(image, l.mapping, *f.series1, clRed, 40, 50), 2, 0.4);
    // The tolerance of 0.4 allows for runs of whole pixels but still keeps widths 1, 2 and 3
    // apart: at most 1.4 passes for 1, and at least 1.6 is needed for 2.
    EXPECT_NEAR(meanThickness(image, l.mapping, *f.series2, clGreen, 190, 210), 1, 0.4);
    EXPECT_NEAR(meanThickness(image, l.mapping, *f.series3, clYellow, 110, 130), 3, 0.4);
}

TEST(ChartPaint, SampleChartAxesRunOverTheDataAndLabelsDoNotOverlap) {
    SampleChart f;
    EXPECT_EQ(f.chart->bottomAxisRange(), (AxisRange{0, 300}));
    EXPECT_EQ(f.chart->leftAxisRange(), (AxisRange{-4, 4}));
    const ChartLayout l = f.layout();
    ASSERT_EQ(l.axes.size(), 2u);  // only bottom and left while there are series
    EXPECT_EQ(l.axes[0].line, QLine(l.plot.bottomLeft(), l.plot.bottomRight()));
    EXPECT_EQ(l.axes[1].line, QLine(l.plot.topLeft(), l.plot.bottomLeft()));
    // The data's ends lie on the plot's edges: no margin.
    EXPECT_NEAR(static_cast<double>(l.mapping.pixelX(0)), l.plot.left(), 1e-9);
    EXPECT_NEAR(static_cast<double>(l.mapping.pixelX(300)), l.plot.right(), 1e-9);
    // Pixel rows count downwards, so the largest value belongs to the top of the plot.
    EXPECT_NEAR(static_cast<double>(l.mapping.pixelY(4)), l.plot.top(), 1e-9);
    EXPECT_NEAR(static_cast<double>(l.mapping.pixelY(-4)), l.plot.bottom(), 1e-9);
    for (const AxisLayout& a : l.axes)
        EXPECT_GE(a.labels.size(), 5u);
    EXPECT_EQ(l.axes[0].labels.front().text.toStdString(), "0");
    EXPECT_EQ(l.axes[0].labels.back().text.toStdString(), "300");
    // The left axis lists its labels from the lowest value up, so the first one is at the bottom.
    EXPECT_EQ(l.axes[1].labels.front().text.toStdString(), "-4");
}

TEST(ChartPaint, LabelsNeverOverlapAndStayInsideTheChart) {
    struct Case {
        std::vector<double> ys;
        QSize size;
    };
    // The span from -big to big is twice the largest double and overflows to infinity if it is
    // computed in double.
    const double big = std::numeric_limits<double>::max();
    for (const Case& c : std::vector<Case>{
             {{-4, 4}, {592, 400}},
             {{-20000, 102222.2}, {592, 354}},
             {{1e-19, 4e-18, -2.2e-19}, {592, 354}},
             {{-1e300, 1e300}, {300, 200}},
             {{-big, big}, {592, 400}},
             {{0.1, 0.2}, {120, 90}},
             {{7, 7}, {592, 400}},
             {{1e15, 1e15 + 2}, {400, 300}},
         }) {
        StyledChart f;
        f.size = c.size;
        auto* s = f.add<TFastLineSeries>();
        // Each value serves as both X and Y, so the two axes face the same extreme range. The pair
        // 7, 7 gives both a span of zero.
        for (std::size_t i = 0; i < c.ys.size(); ++i)
            s->AddXY(c.ys[i], c.ys[i]);
        const ChartLayout l = f.layout();
        SCOPED_TRACE(testing::Message()
                     << c.ys.front() << " in " << c.size.width() << "x" << c.size.height());
        for (const AxisLayout& a : l.axes) {
            EXPECT_FALSE(a.labels.empty());
            for (std::size_t i = 0; i < a.labels.size(); ++i) {
                EXPECT_TRUE(QRectF(l.bounds).contains(a.labels[i].box))
                    << a.labels[i].text.toStdString();
                EXPECT_FALSE(a.labels[i].text.contains(QLatin1String("NAN")));
                // All pairs are compared, not just neighbours, since a long label could reach past
                // the next one.
                for (std::size_t j = i + 1; j < a.labels.size(); ++j) {
                    EXPECT_FALSE(a.labels[i].box.intersects(a.labels[j].box))
                        << a.labels[i].text.toStdString() << " / "
                        << a.labels[j].text.toStdString();
                }
            }
        }
        f.render();  // must not fail either
    }
}

TEST(ChartPaint, EmptyChartDrawsFourAxisLinesAndNoLegend) {
    StyledChart f;
    f.size = {592, 354};
    const QImage image = f.render();
    const ChartLayout l = f.layout();
    ASSERT_FALSE(l.plot.isEmpty());
    EXPECT_TRUE(l.legendRows.empty());
    EXPECT_TRUE(l.legend.isEmpty());
    ASSERT_EQ(l.axes.size(), 4u);
    const QRect p = l.plot;
    // Each edge of the plot must be silver over its full length, corners included, so a gap of a
    // single pixel fails.
    EXPECT_EQ(countColor(image, QRect(p.left(), p.top(), p.width(), 1), clSilver), p.width());
    EXPECT_EQ(countColor(image, QRect(p.left(), p.bottom(), p.width(), 1), clSilver), p.width());
    EXPECT_EQ(countColor(image, QRect(p.left(), p.top(), 1, p.height()), clSilver), p.height());
    EXPECT_EQ(countColor(image, QRect(p.right(), p.top(), 1, p.height()), clSilver), p.height());
    // Nothing inside the box, nothing right of it, nothing unpainted.
    EXPECT_EQ(countNot(image, p.adjusted(1, 1, -1, -1), clBlack), 0);
    EXPECT_EQ(countNot(image, QRect(p.right() + 1, 0, 1000, 1000), clBlack), 0);
    EXPECT_EQ(countColor(image, image.rect(), 0xFF00FF), 0);
}

TEST(ChartPaint, SharpOnADoubleDensityDevice) {
    {
        // The same layout in logical pixels; a 1-pixel axis line is 2 device pixels, exactly.
        StyledChart empty;
        // Logical pixel p covers the device pixels 2p and 2p + 1. With the plot's top at 10, rows
        // 20 and 21 are silver and rows 19 and 22 are not; a line placed half a pixel off or
        // smoothed would break this.
        const QImage two = empty.render(2);
        ASSERT_EQ(two.size(), empty.size * 2);
        const QRect p = empty.layout().plot;
        // Starts just past the left axis line and stops before the right one, whose own silver
        // would disturb the check. The odd step lands on both the first and the second device
        // column of logical pixels.
        for (int x = 2 * p.left() + 2; x < 2 * p.right(); x += 7) {
            for (int y : {2 * p.top(), 2 * p.bottom()}) {
                EXPECT_NE(colorAt(two, x, y - 1), clSilver) << x;
                EXPECT_EQ(colorAt(two, x, y), clSilver) << x;
                EXPECT_EQ(colorAt(two, x, y + 1), clSilver) << x;
                EXPECT_NE(colorAt(two, x, y + 2), clSilver) << x;
            }
        }
        for (int y = 2 * p.top() + 2; y < 2 * p.bottom(); y += 7) {
            for (int x : {2 * p.left(), 2 * p.right()}) {
                EXPECT_NE(colorAt(two, x - 1, y), clSilver) << y;
                EXPECT_EQ(colorAt(two, x, y), clSilver) << y;
                EXPECT_EQ(colorAt(two, x + 1, y), clSilver) << y;
                EXPECT_NE(colorAt(two, x + 2, y), clSilver) << y;
            }
        }
    }
    SampleChart f;
    const QImage one = f.render(1);
    const QImage two = f.render(2);
    const ChartLayout l = f.layout();
    // Text and slanted lines are drawn at device resolution, not scaled up: some aligned 2x2
    // blocks hold more than one colour.
    auto mixedBlocks = [&](const QRect& logical) {
        int n = 0;
        for (int by = logical.top(); by <= logical.bottom(); ++by) {
            for (int bx = logical.left(); bx <= logical.right(); ++bx) {
                const TColor c = colorAt(two, 2 * bx, 2 * by);
                n += colorAt(two, 2 * bx + 1, 2 * by) != c ||
                     colorAt(two, 2 * bx, 2 * by + 1) != c ||
                     colorAt(two, 2 * bx + 1, 2 * by + 1) != c;
            }
        }
        return n;
    };
    EXPECT_GT(mixedBlocks(l.legend.adjusted(1, 1, -1, -1)), 10);
    EXPECT_GT(mixedBlocks(l.plot.adjusted(1, 1, -1, -1)), 100);
    // At double density a curve is twice as long and twice as wide in device pixels, so about four
    // times the red is expected. A pen that kept its device width would give only about twice as
    // much.
    EXPECT_GT(countColor(two,
                         QRect(2 * l.plot.left(), 2 * l.plot.top(), 2 * l.plot.width(),
                               2 * l.plot.height()),
                         clRed),
              3 * countColor(one, l.plot, clRed));
}

TEST(ChartPaint, PaintsOnlyInsideItsBoundsAtAnySize) {
    SampleChart f;
    // All of these lie within the 400 by 300 image, so subtracting their area gives the exact
    // number of pixels outside. The first leaves 120000 - 60000 = 60000, and the empty one leaves
    // the whole image.
    for (QRect bounds : {QRect(50, 30, 300, 200), QRect(7, 9, 40, 30), QRect(3, 3, 10, 10),
                         QRect(5, 5, 1, 1), QRect(5, 5, 0, 0)}) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&image);
            f.chart->paint(p, bounds);
        }
        const int outside = image.width() * image.height() - bounds.width() * bounds.height();
        int untouched = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Magenta has equal red and blue, so its value is the same in TColor's byte order
                // as in Qt's.
                untouched += !bounds.contains(x, y) && colorAt(image, x, y) == 0xFF00FF;
            }
        }
        EXPECT_EQ(untouched, outside) << bounds.width() << "x" << bounds.height();
    }
}

TEST(ChartPaint, TextWiderThanTheChartStaysInside) {
    StyledChart f;
    f.chart->Title.Text = QStringList{QStringLiteral("A title far wider than the chart it tops")};
    auto* s = f.add<TFastLineSeries>();
    // Values this large at both ends of both axes add extreme labels to the overlong title.
    s->AddXY(-1e300, 1e300);
    s->AddXY(1e300, -1e300);
    // The margins around the bounds leave room on all four sides, so text spilling over any edge
    // lands in the image and is counted.
    const QRect bounds(60, 40, 70, 60);
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter p(&image);
        f.chart->paint(p, bounds);
    }
    int touched = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            touched += !bounds.contains(x, y) && colorAt(image, x, y) != 0xFF00FF;
        }
    }
    EXPECT_EQ(touched, 0);
}
