// Writes the benchmark files into a folder: make_chart_files DIR LINESxCOLUMNS...

#include <cstdio>
#include <string>

#include "chartfiles.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_chart_files DIR LINESxCOLUMNS...\n");
        return 2;
    }
    for (int a = 2; a < argc; ++a) {
        const std::string shape = argv[a];
        const std::size_t x = shape.find('x');
        const long lines = std::stol(shape.substr(0, x));
        const int columns = std::stoi(shape.substr(x + 1));
        benchfiles::writeFile(std::filesystem::path(argv[1]) / benchfiles::fileName(lines, columns),
                              lines, columns);
    }
    return 0;
}
