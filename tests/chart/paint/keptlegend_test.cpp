/*
 * Checks that a legend copied from an earlier frame has exactly the pixels of one drawn from
 * scratch. Most tests paint a chart through a KeptLegend, change the view, the legend or the
 * target, paint again, and compare with a frame painted without one. holds() tells whether pixels
 * are kept after a frame, and lastCopied() whether the last frame reused them. Both matter beside
 * the image comparison, since a legend redrawn every time would also look right. Other tests cover
 * painters, formats and clips for which nothing may be kept, and the chart's own grabs and
 * pictures.
 */
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/paint/chartpainter.h"
#include "chart/paint/keptlegend.h"
#include "tests/support/decimal.h"
#include "tests/support/qt/styledchart.h"

namespace {

// The image a frame is painted on, and how.
struct Target {
    QImage::Format format = QImage::Format_RGB32;
    qreal dpr = 1;
    // In logical units: frame() translates the painter by it after setting the ratio, so at ratio
    // 2 an offset of 1 moves the chart two device pixels.
    QPoint at;  // the chart's place on the image, as a window places a chart in its own
    bool smoothText = false;
};

// One frame of `chart` in `size`, the legend through `kept` (none: drawn from scratch).
QImage frame(const StyledChart& f, const Target& t, KeptLegend* kept,
             const QColor& under = Qt::magenta) {
    // Leaves a margin of the offset on both sides, then scales to device pixels. A 592 x 400 chart
    // at (17, 23) gets a 626 x 446 image at ratio 1.
    QImage image((f.size + QSize(t.at.x(), t.at.y()) * 2) * t.dpr, t.format);
    image.setDevicePixelRatio(t.dpr);
    image.fill(under);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, t.smoothText);
    p.translate(t.at);
    ChartScene scene = f.chart->scene();
    // Replaces whatever legend the chart's scene carries, so the caller alone decides what is kept
    // between frames; null makes this a reference frame.
    scene.legend = kept;
    paintChart(p, scene, layOutChart(scene, QRect(QPoint(0, 0), f.size)));
    return image;
}

void addCurve(StyledChart& f, int points, TColor color = clDefault, TChartPen pen = {}) {
    auto* s = f.add<TFastLineSeries>({}, color);
    for (int i = 0; i < points; ++i)
        s->AddXY(i, std::sin(i * 0.05) * (1000 + i) - 0.125 * i);
    // The pen is replaced only for a width or style other than the plain one. Its colour is taken
    // from the series first, so a Color set in the pen argument has no effect and the color
    // argument decides.
    if (pen.Width != 1 || pen.Style != Qt::SolidLine) {
        pen.Color = s->LinePen().Color;
        s->setLinePen(pen);
    }
}

TChartSeries& series(const StyledChart& f, int i) {
    return *f.chart->Series(i);
}

// The view moved and zoomed: new to the chart, the legend the same.
void moveView(StyledChart& f) {
    // Derives the new view from the current one, so two charts with the same data and size land on
    // the same view. An X range of 0 to 21 becomes 3 to 14, and a Y range of 0 to 5 becomes 0 to
    // 6.
    const ChartMapping m = f.layout().mapping;
    const AxisRange x = m.xRange(), y = m.yRange();
    const double w = x.Max - x.Min;
    f.chart->zoomTo({{x.Min + w / 7, x.Max - w / 3}, {y.Min, y.Max + (y.Max - y.Min) / 5}});
}

struct Case {
    std::string name;
    QSize size{592, 400};
    std::function<void(StyledChart&)> make;
    Target target;
};

// Builds five looks on five targets and then two looks in four small sizes on three targets, 49
// cases in all. Every case holds its own copy of the function that fills the chart, so nothing
// refers to the locals here after the return.
std::vector<Case> cases() {
    const auto onePerPoint = [](StyledChart& f) { addCurve(f, 1000); };
    // Four series of different widths, styles and lengths, the second hidden, so the legend has to
    // show differing pens and a series that is not visible.
    const auto several = [](StyledChart& f) {
        addCurve(f, 300, clRed, {.Width = 2});
        addCurve(f, 200, clGreen);
        addCurve(f, 100, clYellow, {.Width = 3, .Style = Qt::DashLine});
        addCurve(f, 50, clAqua, {.Style = Qt::DotLine});
        series(f, 1).setVisible(false);
    };
    // Points take lime, fuchsia or the default colour in turn, so neighbouring points differ:
    // points 0, 1 and 2 are lime, fuchsia and default, and point 3 is lime again.
    const auto pointColours = [](StyledChart& f) {
        auto* s = f.add<TLineSeries>();
        for (int i = 0; i < 40; ++i)
            s->AddXY(i, i * i * 1.5, {}, i % 3 == 0 ? clLime : i % 3 == 1 ? clFuchsia : clDefault);
    };
    const auto hiddenOne = [](StyledChart& f) {
        addCurve(f, 30, clRed, {.Width = 4});
        series(f, 0).setVisible(false);
    };
    const auto lightPanel = [](StyledChart& f) {
        f.chart->Color = clWhite;
        f.chart->BottomAxis.Axis.Color = clNavy;
        f.chart->BottomAxis.LabelsFont.Color = clMaroon;
        f.chart->BottomAxis.LabelsFont.Style = TFontStyle::fsBold;
        f.chart->Title.Text = QStringList{QStringLiteral("A title over the legend")};
        addCurve(f, 500, clBlue, {.Style = Qt::DashDotLine});
    };
    // The plain target; the others below differ from it in format, ratio, both, or in placement
    // together with smooth text.
    const Target rgb{};
    Target argb, rgb2, argb2;
    argb.format = argb2.format = QImage::Format_ARGB32_Premultiplied;
    rgb2.dpr = argb2.dpr = 2;
    const Target placed{.at = QPoint(17, 23), .smoothText = true};
    std::vector<Case> list;
    for (const auto& [name, make] :
         std::vector<std::pair<std::string, std::function<void(StyledChart&)>>>{
             {"RowPerPoint", onePerPoint},
             {"SeveralSeries", several},
             {"PointColours", pointColours},
             {"HiddenWidePen", hiddenOne},
             {"LightPanelTitleBoldFont", lightPanel}}) {
        for (const auto& [tname, t] :
             std::vector<std::pair<std::string, Target>>{{"Rgb32", rgb},
                                                         {"Argb32Pm", argb},
                                                         {"Rgb32x2", rgb2},
                                                         {"Argb32Pmx2", argb2},
                                                         {"PlacedSmoothText", placed}}) {
            list.push_back({name + "_" + tname, {592, 400}, make, t});
        }
    }
    // Charts too small for their legend, which the chart's bounds cut.
    for (QSize size : {QSize(150, 120), QSize(90, 220), QSize(60, 60), QSize(300, 41)}) {
        for (const auto& [tname, t] : std::vector<std::pair<std::string, Target>>{
                 {"Rgb32", rgb}, {"Argb32Pmx2", argb2}, {"Placed", placed}}) {
            // The size goes into the name because GoogleTest needs each parameterised name to be
            // unique and made of letters, digits and underscores, as in Small150x120_Rgb32.
            list.push_back(
                {"Small" + decimal(size.width()) + "x" + decimal(size.height()) + "_" + tname, size,
                 onePerPoint, t});
            list.push_back({"SmallSeveral" + decimal(size.width()) + "x" + decimal(size.height()) +
                                "_" + tname,
                            size, several, t});
        }
    }
    return list;
}

std::unique_ptr<StyledChart> make(const Case& c) {
    auto f = std::make_unique<StyledChart>();
    // Set before the series are added and before any layout, so that everything derived from the
    // size already sees the case's own.
    f->size = c.size;
    c.make(*f);
    return f;
}

// The legend's device pixels in a frame.
QImage legendOf(const QImage& image, const StyledChart& f, const Target& t) {
    // The layout gives the legend in the chart's logical coordinates. It is moved by the chart's
    // offset first and scaled second, matching the order in which frame() maps to device pixels.
    const QRect legend = f.layout().legend.translated(t.at);
    return image.copy(QRect(legend.topLeft() * t.dpr, legend.size() * t.dpr));
}

class KeptLegendFrames : public testing::TestWithParam<Case> {};

// The second frame, after the view has changed, copies the legend, and is bit for bit the
// frame a fresh chart draws from scratch in the same view.
TEST_P(KeptLegendFrames, ACopiedLegendIsTheLegendDrawnAnew) {
    const Case& c = GetParam();
    const auto kept = make(c);
    KeptLegend legend;
    frame(*kept, c.target, &legend);
    // Asked of the layout rather than assumed: where it gives no legend rows, nothing may be held
    // after the first frame or copied in the second.
    const bool hasLegend = !kept->layout().legendRows.empty();
    EXPECT_EQ(legend.holds(), hasLegend);
    moveView(*kept);
    // Whatever the chart's fill leaves, its surroundings, is not the frame before's.
    const QImage second = frame(*kept, c.target, &legend, Qt::darkCyan);
    EXPECT_EQ(legend.lastCopied(), hasLegend);

    // Goes through the same steps as the kept chart but paints nothing before the view moves, so
    // no earlier frame can influence its pixels.
    const auto fresh = make(c);
    moveView(*fresh);
    // The images can only be compared if both charts show the same range, so a mismatch ends the
    // test here instead of surfacing as a puzzling pixel difference.
    ASSERT_EQ(fresh->chart->bottomAxisRange(), kept->chart->bottomAxisRange());
    EXPECT_TRUE(second == frame(*fresh, c.target, nullptr, Qt::darkCyan));
    // And the chart's own frames, as the window paints them.
    EXPECT_TRUE(kept->render(c.target.dpr) == fresh->render(c.target.dpr));
}

INSTANTIATE_TEST_SUITE_P(PaintExact, KeptLegendFrames, testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

struct Change {
    std::string name;
    std::function<void(StyledChart&)> make;
    // Set to false for a change to one point's value, which shows where each point has a row but
    // not where each series has one.
    bool severalToo = true;  // the legend of several series, one row each, shows it too
};

class ChangedLegend : public testing::TestWithParam<Change> {};

// A legend that differs in anything it shows is drawn anew, never copied; then kept anew.
TEST_P(ChangedLegend, IsDrawnAnewAndKeptAgain) {
    const Change& change = GetParam();
    for (const auto& [name, make] :
         std::vector<std::pair<std::string, std::function<void(StyledChart&)>>>{
             {"RowPerPoint", [](StyledChart& f) { addCurve(f, 1000, clRed); }},
             {"SeveralSeries", [](StyledChart& f) {
                  addCurve(f, 300, clRed);
                  addCurve(f, 200, clGreen, {.Width = 2});
              }}}) {
        SCOPED_TRACE(name);
        if (name != "RowPerPoint" && !change.severalToo)
            continue;
        Target argb2;
        argb2.format = QImage::Format_ARGB32_Premultiplied;
        argb2.dpr = 2;
        for (const Target& t : {Target{}, argb2}) {
            // Both charts receive the same change, but only the first has painted before it. The
            // second therefore gives the true picture of the changed chart.
            StyledChart kept, fresh;
            make(kept);
            make(fresh);
            KeptLegend legend;
            const QImage before = frame(kept, t, &legend);
            change.make(kept);
            change.make(fresh);
            const QImage after = frame(kept, t, &legend);
            EXPECT_FALSE(legend.lastCopied());
            // This frame serves twice: the kept chart's frame must equal it, and its legend must
            // differ from the one before the change in pixels or in rectangle. Without that
            // difference, the case would not show that a redraw was needed.
            const QImage drawn = frame(fresh, t, nullptr);
            EXPECT_TRUE(after == drawn);
            // The change shows in the legend: copying the old pixels would have been wrong.
            EXPECT_FALSE(legendOf(before, kept, t) == legendOf(drawn, fresh, t) &&
                         kept.layout().legend == fresh.layout().legend);

            // Moving only the view leaves the changed legend as it is, so the next frame must
            // copy. That proves the redraw above replaced the kept pixels instead of merely
            // bypassing them.
            moveView(kept);
            moveView(fresh);
            EXPECT_TRUE(frame(kept, t, &legend) == frame(fresh, t, nullptr));
            EXPECT_TRUE(legend.lastCopied());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PaintExact, ChangedLegend,
    testing::Values(
        Change{"NewValue",
               [](StyledChart& f) {
                   TChartSeries& s = series(f, 0);
                   // All values are read out before Clear() empties the series. Only the first Y
                   // changes, by 1; the X values and the number of points stay, so the legend
                   // differs in a value and not in its number of rows.
                   const double y = s.YValues()[0];
                   std::vector<double> xs, ys;
                   for (std::size_t i = 0; i < s.Count(); ++i) {
                       xs.push_back(s.XValues()[i]);
                       ys.push_back(i == 0 ? y + 1 : s.YValues()[i]);
                   }
                   s.Clear();
                   s.AddXYs(xs, ys);
               },
               false},
        Change{"Colour", [](StyledChart& f) { series(f, 0).setSeriesColor(clLime); }},
        Change{"Hidden", [](StyledChart& f) { series(f, 0).setVisible(false); }},
        Change{"PenWidth", [](StyledChart& f) { series(f, 0).setLinePenWidth(5); }},
        Change{"FontSize", [](StyledChart& f) { f.chart->BottomAxis.LabelsFont.Height = -13; }},
        Change{"FontColour",
               [](StyledChart& f) { f.chart->BottomAxis.LabelsFont.Color = clYellow; }},
        Change{"Outline", [](StyledChart& f) { f.chart->BottomAxis.Axis.Color = clRed; }},
        Change{"Panel", [](StyledChart& f) { f.chart->Color = clNavy; }},
        Change{
            "Title",
            [](StyledChart& f) {
                f.chart->Title.Text = QStringList{QStringLiteral("Title"), QStringLiteral("And")};
            }}),
    [](const auto& info) { return info.param.name; });

// Where a copy might not be the drawing, the legend is drawn each frame and nothing is kept.
TEST(PaintExact, NothingIsKeptWhereACopyIsNotCertain) {
    StyledChart f;
    addCurve(f, 1000);
    const QRect bounds(QPoint(0, 0), f.size);
    // Each entry alters one painter setting and leaves the rest at their defaults, so a failure
    // names the setting that was missed. The clip case cuts just the last column and row of the
    // chart.
    const std::vector<std::pair<std::string, std::function<void(QPainter&)>>> painters{
        {"Scaled", [](QPainter& p) { p.scale(1.5, 1.5); }},
        {"HalfPixel", [](QPainter& p) { p.translate(0.5, 0); }},
        {"Turned", [](QPainter& p) { p.rotate(90); }},
        {"Clipped", [&](QPainter& p) { p.setClipRect(bounds.adjusted(0, 0, -1, -1)); }},
        {"Translucent", [](QPainter& p) { p.setOpacity(0.5); }},
        {"Composition", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Plus); }},
        {"OpaqueBackground", [](QPainter& p) { p.setBackgroundMode(Qt::OpaqueMode); }},
    };
    for (const auto& [name, set] : painters) {
        KeptLegend legend;
        // Two frames through the same KeptLegend, since the second must not start keeping what the
        // first refused. Only holds() is read afterwards; the pixels are not compared.
        for (int i = 0; i < 2; ++i) {
            QImage image(f.size, QImage::Format_RGB32);
            QPainter p(&image);
            set(p);
            ChartScene scene = f.chart->scene();
            scene.legend = &legend;
            paintChart(p, scene, layOutChart(scene, bounds));
        }
        EXPECT_FALSE(legend.holds()) << name;
    }
    // Formats other than the two used by the copying tests, RGB32 and premultiplied ARGB32. The
    // painter is otherwise plain, so the format alone must prevent keeping.
    for (QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_RGB16, QImage::Format_RGB888}) {
        KeptLegend legend;
        QImage image(f.size, format);
        QPainter p(&image);
        ChartScene scene = f.chart->scene();
        scene.legend = &legend;
        paintChart(p, scene, layOutChart(scene, bounds));
        EXPECT_FALSE(legend.holds()) << format;
    }
    KeptLegend legend;
    // A QPicture records painter commands and has no pixels that could be copied back.
    QPicture picture;
    QPainter p(&picture);
    ChartScene scene = f.chart->scene();
    scene.legend = &legend;
    paintChart(p, scene, layOutChart(scene, bounds));
    EXPECT_FALSE(legend.holds());
}

// A window's paint that updates part of the legend only (the system clip cuts it) draws the rest
// of it nowhere: nothing is kept then. One that takes in the whole legend keeps it.
TEST(PaintExact, ALegendCutByTheSystemClipIsNotKept) {
    StyledChart f;
    addCurve(f, 1000);
    const QRect bounds(QPoint(0, 0), f.size);
    const QRect legend = f.layout().legend;
    // The first clip takes the legend's lower half and the second a strip three pixels wide across
    // its left edge, so both miss part of it. The third exceeds the legend by one pixel on each
    // side, and the last is the whole chart.
    for (const auto& [clip, kept] : std::vector<std::pair<QRect, bool>>{
             {legend.adjusted(0, legend.height() / 2, 0, 0), false},
             {QRect(legend.left() - 1, 0, 3, f.size.height()), false},
             {legend.adjusted(-1, -1, 1, 1), true},
             {bounds, true}}) {
        KeptLegend held;
        QImage image(f.size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        // Set on the paint engine, as Qt does for a widget's update region. The painter's own clip
        // stays unset, so code looking only at that would not notice the cut.
        p.paintEngine()->setSystemClip(QRegion(clip));
        ChartScene scene = f.chart->scene();
        scene.legend = &held;
        paintChart(p, scene, layOutChart(scene, bounds));
        EXPECT_EQ(held.holds(), kept) << decimal(clip.x()) << " " << decimal(clip.width());
    }
}

// The same legend on another target, where its pixels differ, is drawn for that target.
TEST(PaintExact, TheSameLegendOnAnotherTargetIsDrawnForIt) {
    Target smooth, argb, twice, moved;
    smooth.smoothText = true;
    argb.format = QImage::Format_ARGB32_Premultiplied;
    twice.dpr = 2;
    // Even a shift by one whole pixel counts as another target, although it changes only where the
    // chart lies on the image.
    moved.at = QPoint(1, 0);
    for (const Target& t : {smooth, argb, twice, moved}) {
        StyledChart f;
        addCurve(f, 1000);
        KeptLegend legend;
        // Fills the legend from the default target first; without this there would be nothing to
        // copy, and the check on lastCopied() below would pass trivially.
        frame(f, {}, &legend);
        const QImage other = frame(f, t, &legend);
        EXPECT_FALSE(legend.lastCopied());
        EXPECT_TRUE(other == frame(f, t, nullptr));
    }
}

TEST(PaintExact, TheKeptLegendGoesWithTheLegend) {
    StyledChart f;
    addCurve(f, 1000);
    KeptLegend legend;
    frame(f, {}, &legend);
    EXPECT_TRUE(legend.holds());
    // With its only series emptied the chart has no legend to show, and the next frame must drop
    // the kept pixels instead of leaving them for later.
    series(f, 0).Clear();
    frame(f, {}, &legend);
    EXPECT_FALSE(legend.holds());
}

// The window's pictures of a chart (as the clipboard and a widget's grab take them) after the
// view has changed are those of a chart drawn from scratch.
TEST(PaintExact, AGrabAfterAViewChangeIsAFreshChartsGrab) {
    StyledChart kept, fresh;
    addCurve(kept, 1000);
    addCurve(fresh, 1000);
    // The result is discarded: this grab only gives the chart an earlier frame to keep things
    // from. The fresh chart skips it, so any stale pixel shows up in the comparison.
    kept.chart->grab();
    moveView(kept);
    moveView(fresh);
    EXPECT_TRUE(kept.chart->grab().toImage() == fresh.chart->grab().toImage());
    EXPECT_TRUE(kept.chart->picture() == fresh.chart->picture());
}

}  // namespace
