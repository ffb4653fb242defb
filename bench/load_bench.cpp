// Loading big chart data files: time should grow linearly with the file's size, whether the size
// comes from many lines or from long ones.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "loadchart.h"
#include "numbertext.h"
#include "tchart.h"

namespace {

// A file shaped as "Save" writes it, with varied 15-digit values.
std::filesystem::path writeFile(const std::filesystem::path& dir, int lines, int columns,
                                std::size_t& bytes) {
    const std::filesystem::path file =
        dir / ("load-" + std::to_string(lines) + "x" + std::to_string(columns) + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line;
    bytes = 0;
    for (int i = 0; i < lines; ++i) {
        line = chartfile::numberToText(i, '.') + ' ';
        for (int k = 0; k < columns; ++k) {
            line += chartfile::numberToText(4 * std::sin(0.001 * i + 0.1 * k), '.');
            line += ' ';
        }
        line += "\r\n";
        bytes += line.size();
        out << line;
    }
    return file;
}

// A folder of the benchmark's own for its files, removed again at exit.
struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "load-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
};

const std::filesystem::path& benchDir() {
    static const BenchDir dir;
    return dir.path;
}

void BM_LoadChart(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    const std::filesystem::path file = writeFile(benchDir(), lines, columns, bytes);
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
