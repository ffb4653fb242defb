// Many series and points out of order: appending a million points with descending X against the
// same points ascending, and destroying, creating and painting a million one-point series
// against a tenth as many.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"

namespace {

constexpr std::size_t kPoints = 1000000;
// As a load appends them: a piece of the file at a time.
constexpr std::size_t kBatch = 10000;

void appendInBatches(benchmark::State& state, bool descending) {
    std::vector<double> xs(kPoints), ys(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        xs[i] = descending ? static_cast<double>(kPoints - i) : static_cast<double>(i);
        ys[i] = static_cast<double>(i % 977);
    }
    QWidget owner;
    auto* chart = new TChart(&owner);
    for (auto _ : state) {
        auto* s = new TLineSeries(&owner);
        s->setParentChart(chart);
        for (std::size_t at = 0; at < kPoints; at += kBatch)
            s->AddXYs(std::span(xs).subspan(at, kBatch), std::span(ys).subspan(at, kBatch), 255);
        // The first reading puts every point in place.
        benchmark::DoNotOptimize(s->XValues()[0]);
        delete s;
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_append_ascending(benchmark::State& state) {
    appendInBatches(state, false);
}

void BM_append_descending(benchmark::State& state) {
    appendInBatches(state, true);
}

// A window with children of its own besides the series, as the main window has.
struct Window {
    QWidget window;
    TChart* chart = new TChart(&window);
    Window() {
        for (int i = 0; i < 8; ++i)
            new QObject(&window);
    }
    // Held as a load holds them, so that they go at once.
    void addSeries(int count) {
        auto* holder = new TSeriesHolder(&window);
        for (int k = 0; k < count; ++k) {
            auto* s = new TLineSeries(holder);
            s->setParentChart(chart);
            s->AddXY(0, k);
        }
    }
};

// Destroying the series as a load does before it reads the file.
void BM_clear_series(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.addSeries(count);
        state.ResumeTiming();
        destroyAllSeries(*w.chart);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_create_series(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Window w;
    for (auto _ : state) {
        w.addSeries(count);
        state.PauseTiming();
        destroyAllSeries(*w.chart);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// One frame of a chart of one-point series, the legend showing what fits.
void BM_paint_series(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Window w;
    w.addSeries(count);
    QImage image(800, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        w.chart->paint(painter, image.rect());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_append_ascending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_append_descending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_clear_series)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_create_series)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_paint_series)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
