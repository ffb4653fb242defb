// Appending a million points to a line series attached to a chart: in one batch through the
// point store's bulk path, against the same points added one by one.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>
#include <vector>

#include "chart/tchart.h"
#include "chart/tchartseries.h"

namespace {

constexpr std::size_t kPoints = 1000000;

struct Points {
    std::vector<double> xs, ys;
    Points() {
        for (std::size_t i = 0; i < kPoints; ++i) {
            xs.push_back(static_cast<double>(i));
            // The angle grows by 1e-4 a point, so the million points span 100 radians, about 16
            // waves between -4 and 4.
            ys.push_back(4 * std::sin(static_cast<double>(i) * 1e-4));
        }
    }
};

// Built on the first call and shared by both benchmarks; appendAll calls it before its loop, so
// the sines are not timed.
const Points& points() {
    static const Points p;
    return p;
}

// Each iteration fills a new, empty series on the same chart; making, attaching and deleting it
// are timed along with the fill.
template <typename Fill>
void appendAll(benchmark::State& state, Fill fill) {
    QWidget owner;
    auto* chart = new TChart(&owner);
    const Points& p = points();
    for (auto _ : state) {
        auto* s = new TLineSeries(&owner);
        s->setParentChart(chart);
        fill(*s, p);
        benchmark::DoNotOptimize(s->Count());
        delete s;
    }
    // A rate is the total over the measured time: 10 iterations in 2 s give 5,000,000 points a
    // second.
    state.counters["points"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_append_points(benchmark::State& state) {
    appendAll(state, [](TLineSeries& s, const Points& p) { s.AddXYs(p.xs, p.ys, 255); });
}

void BM_addxy_points(benchmark::State& state) {
    appendAll(state, [](TLineSeries& s, const Points& p) {
        for (std::size_t i = 0; i < kPoints; ++i)
            s.AddXY(p.xs[i], p.ys[i], {}, 255);
    });
}

}  // namespace

BENCHMARK(BM_append_points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_addxy_points)->Unit(benchmark::kMillisecond);
