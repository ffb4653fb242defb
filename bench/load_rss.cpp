// Loads one chart data file in a process of its own and prints the process's peak resident set
// before and after, in kB: "<before> <after> <points>".

#include <sys/resource.h>

#include <QWidget>
#include <cstdio>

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_rss FILE\n");
        return 2;
    }
    QWidget window;
    auto* chart = new TChart(&window);
    const long before = peakKilobytes();
    loadIntoChart(*chart, &window, argv[1], '.');
    std::size_t points = 0;
    for (int k = 0; k < chart->SeriesCount(); ++k)
        points += chart->Series(k)->Count();
    std::printf("%ld %ld %zu\n", before, peakKilobytes(), points);
    return 0;
}
