// Loads one chart data file (or, with --open, opens a delimited text file as the window's Open
// does) in a process of its own and prints the process's peak resident set before and after, in
// kB, and the read's wall-clock time: "<before> <after> <points> <ms>". With --empty COUNT it makes
// COUNT line series without points on a chart instead, as a load's holder owns them, and prints
// the same with the number of series for the points.

#include <sys/resource.h>

#include <QWidget>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/chartbinding.h"
#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "tests/support/decimal.h"
#include "tests/support/qt/offscreenapp.h"

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    OffscreenApplication app(argc, argv);
    const bool open = argc == 3 && std::string_view(argv[1]) == "--open";
    const bool empty = argc == 3 && std::string_view(argv[1]) == "--empty";
    if (argc != 2 && !open && !empty) {
        std::fprintf(stderr, "usage: load_rss [--open] FILE | --empty COUNT\n");
        return 2;
    }
    QWidget window;
    auto* chart = new TChart(&window);
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    const long before = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    if (empty) {
        long count = 0;
        const std::string_view text(argv[2]);
        std::from_chars(text.data(), text.data() + text.size(), count);
        auto* holder = new TSeriesHolder(&window);
        for (long k = 0; k < count; ++k)
            (new TLineSeries(holder))->setParentChart(chart);
    } else if (open) {
        openIntoChart(sink, argv[2]);
    } else {
        loadIntoChart(*chart, &window, argv[1], '.');
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::size_t points = empty ? static_cast<std::size_t>(chart->SeriesCount()) : 0;
    for (int k = 0; k < chart->SeriesCount(); ++k)
        points += chart->Series(k)->Count();
    // Whole milliseconds, and every number in to_chars digits: the C library's formatting would
    // follow the locale the application sets.
    const std::string line = decimal(before) + ' ' + decimal(peakKilobytes()) + ' ' +
                             decimal(static_cast<long long>(points)) + ' ' +
                             decimal(static_cast<long long>(took.count())) + '\n';
    std::fputs(line.c_str(), stdout);
    return 0;
}
