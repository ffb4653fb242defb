// Loading big chart data files: time should grow linearly with the file's size, whether the size
// comes from many lines or from long ones.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <filesystem>

#include "chart/tchart.h"
#include "chartfile/loadchart.h"
#include "chartfiles.h"

namespace {

const std::filesystem::path& benchDir() {
    static const benchfiles::BenchDir dir;
    return dir.path;
}

void BM_LoadChart(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const std::filesystem::path file = benchDir() / benchfiles::fileName(lines, columns);
    const std::size_t bytes = benchfiles::writeFile(file, lines, columns);
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    for (auto _ : state) {
        // Each load first destroys what the previous one built, as the command does.
        chartfile::loadChart(*chart, &window, file.string(), '.');
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines *
                            (static_cast<int64_t>(columns) + 1));
    std::filesystem::remove(file);
}

// Many lines of few columns, and few lines of many columns, each at two sizes to show the growth.
BENCHMARK(BM_LoadChart)
    ->Args({50000, 30})
    ->Args({100000, 30})
    ->Args({10, 5000})
    ->Args({10, 10000})
    ->Args({20, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
