// Writes the benchmark files into a folder: make_chart_files DIR SHAPE..., each SHAPE
// LINESxCOLUMNS with an optional suffix: "csv", the same values as a CSV file for Open; "times", a
// CSV file whose X are local dates and times; "seconds", the same instants as numbers.

#include <cstdio>
#include <string>

#include "chartfiles.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_chart_files DIR LINESxCOLUMNS[csv|times|seconds]...\n");
        return 2;
    }
    for (int a = 2; a < argc; ++a) {
        const std::string shape = argv[a];
        const std::size_t x = shape.find('x');
        const long lines = std::stol(shape.substr(0, x));
        const int columns = std::stoi(shape.substr(x + 1));
        const std::filesystem::path dir(argv[1]);
        if (shape.ends_with("times") || shape.ends_with("seconds")) {
            const bool asSeconds = shape.ends_with("seconds");
            benchfiles::writeTimesCsvFile(
                dir / benchfiles::timesCsvFileName(lines, columns, asSeconds), lines, columns,
                asSeconds);
        } else if (shape.ends_with("csv"))
            benchfiles::writeCsvFile(dir / benchfiles::csvFileName(lines, columns), lines, columns);
        else
            benchfiles::writeFile(dir / benchfiles::fileName(lines, columns), lines, columns);
    }
    return 0;
}
