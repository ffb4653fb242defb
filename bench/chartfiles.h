#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "chartfile/numbertext/numbertext.h"
#include "chartfile/timetext/datetimetext.h"
#include "tests/support/decimal.h"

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
    return "load-" + decimal(lines) + "x" + decimal(columns) + ".txt";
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
    return "open-" + decimal(lines) + "x" + decimal(columns) + ".csv";
}

// A CSV file with a header line of names (`xName`, then y0, y1, ...), commas and LF line ends,
// line i's X written as `xText(i)` and its Y values as Load's file has them.
template <class XText>
std::size_t writeCsvLines(const std::filesystem::path& file, long lines, int columns,
                          const char* xName, XText xText) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line = xName;
    for (int k = 0; k < columns; ++k)
        line += ",y" + decimal(k);
    line += '\n';
    std::size_t bytes = line.size();
    out << line;
    for (long i = 0; i < lines; ++i) {
        line = xText(i);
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

// The same values as a CSV file as pandas or a spreadsheet writes it.
inline std::size_t writeCsvFile(const std::filesystem::path& file, long lines, int columns) {
    return writeCsvLines(file, lines, columns, "x",
                         [](long i) { return chartfile::numberToText(xValue(i), '.'); });
}

// A logger's local time for line i: from 2026-12-25 14:05:30.250 on, 7 ms apart (1,000,000 lines
// stay within the day), as "2026-12-25T14:05:30.250".
inline std::string timeText(long i) {
    const long ms = (14 * 3600 + 5 * 60 + 30) * 1000L + 250 + 7 * i;
    const long parts[] = {ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60};
    std::string text = "2026-12-25T";
    for (const long part : parts) {
        text += static_cast<char>('0' + part / 10);
        text += static_cast<char>('0' + part % 10);
        text += ':';
    }
    text.back() = '.';
    for (const long unit : {100, 10, 1})
        text += static_cast<char>('0' + ms % 1000 / unit % 10);
    return text;
}

inline std::string timesCsvFileName(long lines, int columns, bool asSeconds) {
    return std::string(asSeconds ? "open-seconds-" : "open-times-") + decimal(lines) + "x" +
           decimal(columns) + ".csv";
}

// A CSV file whose X are the logger's local times (timeText), or, with `asSeconds`, the same
// instants as numbers of seconds since the epoch in the time zone in force: the same values
// either way, as Open reads them. The Y values are the CSV file's.
inline std::size_t writeTimesCsvFile(const std::filesystem::path& file, long lines, int columns,
                                     bool asSeconds) {
    return writeCsvLines(file, lines, columns, "time", [asSeconds](long i) {
        const std::string time = timeText(i);
        return asSeconds ? chartfile::numberToText(chartfile::readDateTime(time).seconds, '.')
                         : time;
    });
}

}  // namespace benchfiles
