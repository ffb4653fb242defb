#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "chartfile/numbertext/numbertext.h"

// Chart data files shaped as "Save" writes them, with varied 15-digit values, for the load and
// save benchmarks.
namespace benchfiles {

inline double xValue(long i) {
    return static_cast<double>(i);
}

inline double yValue(long i, int k) {
    return 4 * std::sin(0.001 * static_cast<double>(i) + 0.1 * k);
}

inline std::string fileName(long lines, int columns) {
    return "load-" + std::to_string(lines) + "x" + std::to_string(columns) + ".txt";
}

// Writes the file of `lines` lines of X and `columns` Y values; returns its size in bytes.
inline std::size_t writeFile(const std::filesystem::path& file, long lines, int columns) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line;
    std::size_t bytes = 0;
    for (long i = 0; i < lines; ++i) {
        line = chartfile::numberToText(xValue(i), '.') + ' ';
        for (int k = 0; k < columns; ++k) {
            line += chartfile::numberToText(yValue(i, k), '.');
            line += ' ';
        }
        line += "\r\n";
        bytes += line.size();
        out << line;
    }
    return bytes;
}

inline std::string csvFileName(long lines, int columns) {
    return "open-" + std::to_string(lines) + "x" + std::to_string(columns) + ".csv";
}

// The same values as a CSV file as pandas or a spreadsheet writes it: a header line of names,
// commas, LF line ends.
inline std::size_t writeCsvFile(const std::filesystem::path& file, long lines, int columns) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line = "x";
    for (int k = 0; k < columns; ++k)
        line += ",y" + std::to_string(k);
    line += '\n';
    std::size_t bytes = line.size();
    out << line;
    for (long i = 0; i < lines; ++i) {
        line = chartfile::numberToText(xValue(i), '.');
        for (int k = 0; k < columns; ++k) {
            line += ',';
            line += chartfile::numberToText(yValue(i, k), '.');
        }
        line += '\n';
        bytes += line.size();
        out << line;
    }
    return bytes;
}

}  // namespace benchfiles
