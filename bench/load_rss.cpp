// Loads one chart data file (or, with --open, opens a delimited text file as the window's Open
// does) in a process of its own and prints the process's peak resident set before and after, in
// kB: "<before> <after> <points>".

#include <sys/resource.h>

#include <QWidget>
#include <cstdio>
#include <string_view>

#include "app/chartbinding.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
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
    if (argc != 2 && !open) {
        std::fprintf(stderr, "usage: load_rss [--open] FILE\n");
        return 2;
    }
    QWidget window;
    auto* chart = new TChart(&window);
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    const long before = peakKilobytes();
    if (open)
        openIntoChart(sink, argv[2]);
    else
        loadIntoChart(*chart, &window, argv[1], '.');
    std::size_t points = 0;
    for (int k = 0; k < chart->SeriesCount(); ++k)
        points += chart->Series(k)->Count();
    std::printf("%ld %ld %zu\n", before, peakKilobytes(), points);
    return 0;
}
