// Painting one series of up to 50 million points into a 600 x 400 image, against drawing every
// point and against QCustomPlot with its adaptive sampling, on two shapes: the band 4 sin(i deg),
// which fills every pixel column from top to bottom, and one smooth sine period over all points.
// Arguments: points, shape (0 band, 1 smooth). Each frame of the chart draws a view it has not
// drawn before, moved along X as in a pan: the line and the X axis' labels are drawn anew every
// frame, and the grid, tick and axis lines are written from lines drawn once per pen and length.
// What a pan along X leaves as it was is kept as in the program: the legend's pixels, and those
// of the Y axis' labels, which stay at their places.

#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart/paint/chartqt.h"
#include "chart/paint/labelwidths.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chart/view/axisscale.h"
#include "tests/support/qt/styledchart.h"
#include "tests/support/timezone.h"

namespace {

constexpr QSize kSize(600, 400);

struct Points {
    std::vector<double> x, y;
};

Points makePoints(std::int64_t n, std::int64_t shape) {
    Points p;
    p.x.resize(static_cast<std::size_t>(n));
    p.y.resize(p.x.size());
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        const double d = static_cast<double>(i);
        p.x[i] = d;
        p.y[i] = shape == 0 ? 4 * std::sin(d * std::numbers::pi / 180)
                            : std::sin(2 * std::numbers::pi * d / static_cast<double>(n));
    }
    return p;
}

struct Chart {
    QWidget owner;
    TChart* chart = new TChart(&owner);
    QImage image{kSize, QImage::Format_RGB32};

    template <typename Series>
    Chart(const benchmark::State& state, int width, Series*) {
        styleAsProgram(*chart);
        auto* s = new Series(&owner);
        s->setParentChart(chart);
        const Points p = makePoints(state.range(0), state.range(1));
        // Colour 255 on every point, as a loaded series has.
        s->AddXYs(p.x, p.y, 255);
        s->setLinePenWidth(width);
        chart->resize(kSize);
    }
    void paint() {
        QPainter p(&image);
        chart->paint(p, image.rect());
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    ChartMapping mapping() const { return chart->layoutFor(image.rect()).mapping; }
};

void countPoints(benchmark::State& state) {
    state.counters["points"] = static_cast<double>(state.range(0));
}

// Frames of the automatic view, each moved along X by a hair from the last, so that it is new
// to the chart: its line, X ticks and labels are at places not drawn for thousands of frames,
// as in a pan (the Y axis stays, as it does then).
template <typename Series, int width>
void paintFrames(benchmark::State& state) {
    Chart c(state, width, static_cast<Series*>(nullptr));
    const ChartMapping m = c.mapping();
    const ChartView view{m.xRange(), m.yRange()};
    const double hair = (view.x.Max - view.x.Min) * 1e-9;
    int frame = 0;
    for (auto _ : state) {
        const double shift = (++frame % 4096) * hair;
        c.chart->zoomTo({{view.x.Min + shift, view.x.Max + shift}, view.y});
        c.paint();
    }
    countPoints(state);
}

void BM_paint_fastline(benchmark::State& state) {
    paintFrames<TFastLineSeries, 1>(state);
}
void BM_paint_fastline_w2(benchmark::State& state) {
    paintFrames<TFastLineSeries, 2>(state);
}
void BM_paint_fastline_w3(benchmark::State& state) {
    paintFrames<TFastLineSeries, 3>(state);
}
void BM_paint_lineseries(benchmark::State& state) {
    paintFrames<TLineSeries, 1>(state);
}

// The choice of both axes' ticks for the frames of BM_paint_fastline, as the layout makes it: once
// for each axis (the turned left labels' width is known beforehand), each label measured with the
// axis' font.
void BM_ticks_fastline(benchmark::State& state) {
    Chart c(state, 1, static_cast<TFastLineSeries*>(nullptr));
    const ChartMapping m = c.mapping();
    const ChartView view{m.xRange(), m.yRange()};
    const double hair = (view.x.Max - view.x.Min) * 1e-9;
    const double width = m.plot().width() - 1, height = m.plot().height();
    int frame = 0;
    for (auto _ : state) {
        const double shift = (++frame % 2) * hair;
        const AxisRange x{view.x.Min + shift, view.x.Max + shift};
        // As each frame's layout, which measures afresh.
        const LabelWidths bottomFont(toQFont(c.chart->BottomAxis.LabelsFont));
        const LabelWidths leftFont(toQFont(c.chart->LeftAxis.LabelsFont));
        // Along the axis: the bottom labels lie flat, the left ones are turned to run along it.
        const auto bottom = [&](const QString& label) { return bottomFont.width(label) + 8; };
        const auto left = [&](const QString& label) { return leftFont.width(label) + 8; };
        benchmark::DoNotOptimize(chooseAxisTicks(view.y, height, left, {}).values.data());
        benchmark::DoNotOptimize(chooseAxisTicks(x, width, bottom, {}).values.data());
    }
    countPoints(state);
}

// The same with the bottom axis a time axis: the frames' X as seconds from Christmas 2026 (a
// million seconds, eleven days and a half, day ticks), in a zone with summer time, each tick
// aligned on the local clock and labelled from its local date.
void BM_time_ticks_fastline(benchmark::State& state) {
    const ScopedTimeZone berlin("Europe/Berlin");
    constexpr double kStart = 1798207530.25;
    Chart c(state, 1, static_cast<TFastLineSeries*>(nullptr));
    const ChartMapping m = c.mapping();
    const ChartView view{m.xRange(), m.yRange()};
    const double hair = (view.x.Max - view.x.Min) * 1e-9;
    const double width = m.plot().width() - 1, height = m.plot().height();
    int frame = 0;
    for (auto _ : state) {
        const double shift = (++frame % 2) * hair;
        const AxisRange x{kStart + view.x.Min + shift, kStart + view.x.Max + shift};
        const LabelWidths bottomFont(toQFont(c.chart->BottomAxis.LabelsFont));
        const LabelWidths leftFont(toQFont(c.chart->LeftAxis.LabelsFont));
        const auto bottom = [&](const QString& label) { return bottomFont.width(label) + 8; };
        const auto left = [&](const QString& label) { return leftFont.width(label) + 8; };
        benchmark::DoNotOptimize(chooseAxisTicks(view.y, height, left, {}).values.data());
        benchmark::DoNotOptimize(
            chooseAxisTicks(x, width, bottom, {}, {}, AxisKind::Time).values.data());
    }
    countPoints(state);
}

// A drag's frames: pan by 10 pixels, or zoom into the middle by 2, and back again.
template <bool zoom>
void moveFrames(benchmark::State& state) {
    Chart c(state, 1, static_cast<TFastLineSeries*>(nullptr));
    c.paint();
    const ChartMapping start = c.mapping();
    const QRect& p = start.plot();
    const ChartView home{start.xRange(), start.yRange()};
    const ChartView moved =
        zoom ? *zoomedView(start, p.topLeft() + QPoint(p.width() / 4, p.height() / 4),
                           p.center() + QPoint(p.width() / 4, p.height() / 4))
             : pannedView(start, {10, 0}, TPanningMode::pmHorizontal);
    int frame = 0;
    for (auto _ : state) {
        c.chart->zoomTo(++frame % 2 ? moved : home);
        c.paint();
    }
    countPoints(state);
}

void BM_pan_fastline(benchmark::State& state) {
    moveFrames<false>(state);
}
void BM_zoom_fastline(benchmark::State& state) {
    moveFrames<true>(state);
}

// Interaction through the chart's own event handlers, each step with the frame it asks for, as
// the window delivers the events and then paints: a wheel notch in and out again about a point of
// the plot, a right drag's move by 10 pixels back and forth, and a box zoom by a left drag there
// and back home (the way home untimed).
struct Interaction : Chart {
    explicit Interaction(const benchmark::State& state)
        : Chart(state, 1, static_cast<TFastLineSeries*>(nullptr)) {
        paint();
        plot = mapping().plot();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), chart->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &e);
    }
    void wheel(QPoint at, int angle) {
        QWheelEvent e(QPointF(at), chart->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chart, &e);
    }
    QPoint inPlot(double fx, double fy) const {
        return QPoint(plot.left() + qRound(fx * (plot.width() - 1)),
                      plot.top() + qRound(fy * (plot.height() - 1)));
    }
    QRect plot;
};

void BM_wheel_step(benchmark::State& state) {
    Interaction c(state);
    const QPoint at = c.inPlot(0.3, 0.6);
    int frame = 0;
    for (auto _ : state) {
        c.wheel(at, ++frame % 2 ? 120 : -120);
        c.paint();
    }
    countPoints(state);
}

void BM_pan_step(benchmark::State& state) {
    Interaction c(state);
    const QPoint start = c.inPlot(0.5, 0.5);
    c.mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    int frame = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint(++frame % 2 ? 10 : 0, 0);
        c.mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
        c.paint();
    }
    c.mouse(QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::NoButton);
    countPoints(state);
}

void BM_box_zoom(benchmark::State& state) {
    Interaction c(state);
    const QPoint from = c.inPlot(0.25, 0.25), to = c.inPlot(0.75, 0.75);
    const auto leftDrag = [&](QPoint a, QPoint b) {
        c.mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        c.mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        c.mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    };
    for (auto _ : state) {
        leftDrag(from, to);
        c.paint();
        state.PauseTiming();
        leftDrag(to, from);  // up and left: the automatic axes again
        c.paint();
        state.ResumeTiming();
    }
    countPoints(state);
}

// One drawPolyline through every point, mapped once beforehand.
void BM_paint_polyline_all(benchmark::State& state) {
    Chart c(state, 1, static_cast<TFastLineSeries*>(nullptr));
    const ChartMapping m = c.mapping();
    const TChartSeries& s = *c.chart->Series(0);
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(s.Count()));
    for (std::size_t i = 0; i < s.Count(); ++i)
        line << m.toPixelF(s.XValues()[i], s.YValues()[i]);
    for (auto _ : state) {
        QPainter p(&c.image);
        p.fillRect(c.image.rect(), Qt::black);
        p.setClipRect(m.plot());
        p.translate(0.5, 0.5);
        p.setPen(QPen(Qt::cyan, 1));
        p.drawPolyline(line);
        p.end();
        benchmark::DoNotOptimize(c.image.constBits());
    }
    countPoints(state);
}

void BM_paint_qcustomplot(benchmark::State& state) {
    const Points p = makePoints(state.range(0), state.range(1));
    QCustomPlot plot;
    plot.resize(kSize);
    plot.setNotAntialiasedElements(QCP::aeAll);
    QCPGraph* g = plot.addGraph();
    g->setAdaptiveSampling(true);
    g->setPen(QPen(Qt::cyan, 1));
    g->setData(QVector<double>(p.x.begin(), p.x.end()), QVector<double>(p.y.begin(), p.y.end()),
               true);
    g->rescaleAxes();
    for (auto _ : state) {
        QPixmap pixmap = plot.toPixmap(kSize.width(), kSize.height());
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
    countPoints(state);
}

void sizes(benchmark::internal::Benchmark* b, bool huge) {
    for (std::int64_t shape : {0, 1}) {
        for (std::int64_t n : {2, 1000, 100000, 1000000, 10000000})
            b->Args({n, shape});
        if (huge)
            b->Args({50000000, shape});
    }
    b->Unit(benchmark::kMillisecond)->MinTime(0.3);
}
void paintSizes(benchmark::internal::Benchmark* b) {
    sizes(b, false);
}
void moveSizes(benchmark::internal::Benchmark* b) {
    sizes(b, true);
}
void interactionSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t shape : {0, 1}) {
        for (std::int64_t n : {5000000, 50000000})
            b->Args({n, shape});
    }
    b->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

}  // namespace

BENCHMARK(BM_paint_fastline)->Apply(paintSizes);
BENCHMARK(BM_paint_polyline_all)->Apply(paintSizes);
BENCHMARK(BM_paint_qcustomplot)->Apply(paintSizes);
BENCHMARK(BM_paint_fastline_w2)->Apply(paintSizes);
BENCHMARK(BM_paint_fastline_w3)->Apply(paintSizes);
BENCHMARK(BM_paint_lineseries)->Apply(paintSizes);
BENCHMARK(BM_pan_fastline)->Apply(moveSizes);
BENCHMARK(BM_zoom_fastline)->Apply(moveSizes);
BENCHMARK(BM_ticks_fastline)->Apply(paintSizes);
BENCHMARK(BM_wheel_step)->Apply(interactionSizes);
BENCHMARK(BM_pan_step)->Apply(interactionSizes);
BENCHMARK(BM_box_zoom)->Apply(interactionSizes);
BENCHMARK(BM_time_ticks_fastline)->Apply(paintSizes);
