#include <benchmark/benchmark.h>

#include "tests/support/qt/offscreenapp.h"

// The main of benchmarks of widgets: an application object first, then Google Benchmark.
int main(int argc, char** argv) {
    OffscreenApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
