// Painting a chart whose one series holds a million points, into a 592 x 400 image as the upper
// chart is big; the line is thinned per pixel column, so the time should stay a small multiple
// of walking the points once. Also the cost of appending the points.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <memory>

#include "tchart.h"
#include "tchartseries.h"

namespace {

constexpr int kPoints = 1000000;

struct Chart {
    QWidget owner;
    TChart* chart = new TChart(&owner);
    Chart() {
        chart->Color = clBlack;
        chart->BackWall.Brush.Style = TBrushStyle::bsClear;
        chart->Title.Text = QStringList{QString()};
        chart->BottomAxis.Axis.Color = chart->LeftAxis.Axis.Color = clSilver;
        chart->BottomAxis.LabelsFont.Color = chart->LeftAxis.LabelsFont.Color = clWhite;
        chart->LeftAxis.LabelsAngle = 90;
    }
};

double curve(int i) {
    return 4 * std::sin(i * 1e-4) + 0.5 * std::sin(i * 0.37);
}

// `colorEvery` > 0 gives the points a colour of their own that changes every so many points.
template <typename Series>
Series* fill(Chart& c, int width, int colorEvery) {
    auto* s = new Series(&c.owner);
    s->setParentChart(c.chart);
    for (int i = 0; i < kPoints; ++i) {
        const TColor own = colorEvery > 0 ? static_cast<TColor>(255 + (i / colorEvery) % 3) : 255;
        s->AddXY(i, curve(i), {}, own);
    }
    s->setLinePenWidth(width);
    return s;
}

template <typename Series>
void BM_Paint(benchmark::State& state) {
    Chart c;
    fill<Series>(c, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage image(592, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        c.chart->paint(p, image.rect());
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_AddPoints(benchmark::State& state) {
    for (auto _ : state) {
        Chart c;
        fill<TLineSeries>(c, 1, 0);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

}  // namespace

// Arguments: pen width, points per point colour (0: one colour for all).
BENCHMARK(BM_Paint<TFastLineSeries>)->Args({1, 0})->Args({3, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<TLineSeries>)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPoints)->Unit(benchmark::kMillisecond);
