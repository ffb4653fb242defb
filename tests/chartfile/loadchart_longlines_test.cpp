#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/errors.h"
#include "chartfile/loadchart.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/textfile/textfile.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/decimal.h"
#include "tests/support/tempdir.h"

// Long lines cut at spaces into parts taken apart side by side give exactly what reading the
// lines one value after the other gives: the same columns, bit for bit, and the same error,
// wherever the cuts fall, whatever fails where.
namespace {

// What a load left: every X and Y as bits, and how it ended.
struct Outcome {
    std::vector<std::uint64_t> xs;
    std::vector<std::vector<std::uint64_t>> ys;
    std::string error;  // "" for a load that worked
    bool operator==(const Outcome&) const = default;
};

std::vector<std::uint64_t> bitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (const double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

double readValue(std::string_view& rest, char separator) {
    const std::size_t space = rest.find(' ');
    const std::string_view value = space == std::string_view::npos ? "" : rest.substr(0, space);
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    return chartfile::toDouble(chartfile::textToNumber(value, separator));
}

// The load read step by step: the text split into lines, the series counted from line 0, then
// every value of every line in turn up to the first that fails.
Outcome readLineByLine(const std::string& text, char separator) {
    const chartfile::TextLines lines = chartfile::splitLines(text);
    if (lines.empty())
        return {{}, {}, "List index out of bounds (0)"};
    std::string_view first = lines[0];
    first.remove_prefix(std::min(first.find(' '), first.size()));
    std::size_t series = 0;
    for (std::size_t i = 1; i < first.size(); ++i)
        series += first[i] == ' ';
    std::vector<double> xs;
    std::vector<std::vector<double>> ys(series);
    std::string error;
    try {
        for (const std::string& line : lines) {
            std::string_view rest = line;
            xs.push_back(0);
            try {
                xs.back() = readValue(rest, separator);
            } catch (...) {
                xs.pop_back();
                throw;
            }
            for (std::size_t k = 0; k < series; ++k) {
                const double y = readValue(rest, separator);
                ys[k].push_back(chartfile::toDouble(static_cast<long double>(y) + k));
            }
        }
    } catch (const chartfile::EConvertError& e) {
        error = e.what();
    } catch (const chartfile::EOverflow& e) {
        error = e.what();
    }
    Outcome out{bitsOf(xs), {}, error};
    for (const std::vector<double>& column : ys)
        out.ys.push_back(bitsOf(column));
    return out;
}

Outcome load(const std::string& file, char separator, const chartfile::LoadPieces& pieces) {
    ColumnRecorder sink;
    std::string error;
    try {
        chartfile::loadChart(sink, file, separator, pieces);
    } catch (const chartfile::EConvertError& e) {
        error = e.what();
    } catch (const chartfile::EOverflow& e) {
        error = e.what();
    } catch (const chartfile::EStringListError& e) {
        error = e.what();
    }
    Outcome out{bitsOf(sink.xs), {}, error};
    for (const std::vector<double>& column : sink.ys)
        out.ys.push_back(bitsOf(column));
    return out;
}

// Lines of `columns` Y values of varied lengths, the values written with `separator`.
std::vector<std::string> wideLines(int lines, int columns, char separator = '.') {
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i) {
        std::string line = decimal(i) + " ";
        for (int k = 0; k < columns; ++k)
            line += chartfile::numberToText(std::pow(-1.7, k % 9) * std::sin(0.37 * i + 0.11 * k),
                                            separator) +
                    " ";
        out.push_back(line);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// Where value `v` of the line starts (0 the X).
std::size_t valueAt(const std::string& line, int v) {
    std::size_t at = 0;
    for (int i = 0; i < v; ++i)
        at = line.find(' ', at) + 1;
    return at;
}

// The line with value `v` replaced by `text`.
std::string withValue(std::string line, int v, const std::string& text) {
    const std::size_t at = valueAt(line, v);
    return line.replace(at, line.find(' ', at) - at, text);
}

class LongLines : public ::testing::Test {
  protected:
    // Lines split at every space, in parts of a few values and of many, on one thread and on
    // several, in pieces and windows of every size: each exactly as read line by line.
    void expectLineByLine(const std::string& text, char separator = '.') {
        writeBytes(file, text);
        const Outcome want = readLineByLine(text, separator);
        const chartfile::LoadPieces choices[] = {
            {.pieceBytes = 1, .windowBytes = 1, .threads = 1, .splitBytes = 1},
            {.pieceBytes = 1, .windowBytes = 1, .threads = 3, .splitBytes = 7},
            {.pieceBytes = 7, .windowBytes = 300, .threads = 4, .splitBytes = 16},
            {.pieceBytes = 100, .windowBytes = 4096, .threads = 2, .splitBytes = 50},
            {.threads = 3, .splitBytes = 33},
            {.threads = 4, .splitBytes = 200},
            {},
        };
        for (const chartfile::LoadPieces& pieces : choices) {
            SCOPED_TRACE(::testing::Message()
                         << "lines split from " << pieces.splitBytes << " bytes on, pieces of "
                         << pieces.pieceBytes << ", windows of " << pieces.windowBytes);
            const Outcome got = load(file, separator, pieces);
            EXPECT_EQ(got.error, want.error);
            EXPECT_EQ(got.xs, want.xs);
            ASSERT_EQ(got.ys.size(), want.ys.size());
            for (std::size_t k = 0; k < want.ys.size(); ++k)
                ASSERT_EQ(got.ys[k], want.ys[k]) << "series " << k;
        }
    }

    TempDir dir;
    const std::string file = dir.file("SaveChart.txt");
};

TEST_F(LongLines, ReadAsLineByLine) {
    const std::vector<std::string> lines = wideLines(6, 60);
    std::vector<std::string> lfCr = lines;
    lfCr[2] += "\n";  // LF CR: an empty line, which fails
    std::vector<std::string> extra = lines;
    for (int i = 0; i < 30; ++i)
        extra[1] += i == 3 ? "x " : i == 5 ? "1E999 " : decimal(i) + " ";
    std::vector<std::string> shortLine = lines;
    shortLine[3].erase(valueAt(shortLine[3], 25));
    std::vector<std::string> unended = lines;
    unended.back().pop_back();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"CR LF", joined(lines)},
        {"LF", joined(lines, "\n")},
        {"CR", joined(lines, "\r")},
        {"LF CR", joined(lfCr, "\r")},
        {"no last line end", joined(lines).substr(0, joined(lines).size() - 2)},
        {"the last value without its space", joined(unended).substr(0, joined(unended).size() - 2)},
        {"the last value before a line end without its space", joined(unended)},
        {"values past the series, a bad one among them", joined(extra)},
        {"a short line", joined(shortLine)},
        {"one line", lines[0] + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLineByLine(c.text);
    }
}

// A failing value at every place of a line, so that some fail as the first value of a part, some
// as the last, some just before a cut: each is the error, the values before it stay.
TEST_F(LongLines, AFailureAnywhereInALineIsTheFirstInFileOrder) {
    const std::vector<std::string> lines = wideLines(4, 40);
    for (const char* bad : {"x", "1E999", "-", "1.5.1"}) {
        for (int v = 0; v <= 40; ++v) {
            SCOPED_TRACE(::testing::Message() << "value " << v << " of line 2 is " << bad);
            std::vector<std::string> failing = lines;
            failing[2] = withValue(failing[2], v, bad);
            expectLineByLine(joined(failing));
        }
    }
}

// Two failures in one line: the first counts, wherever the parts end.
TEST_F(LongLines, OfTwoFailuresInALineTheFirstCounts) {
    const std::vector<std::string> lines = wideLines(3, 40);
    for (int v = 0; v < 40; v += 3) {
        SCOPED_TRACE(::testing::Message() << "values " << v << " and " << v + 1 + v % 5);
        std::vector<std::string> failing = lines;
        failing[1] = withValue(withValue(failing[1], v + 1 + v % 5, "1E999"), v, "y");
        expectLineByLine(joined(failing));
    }
}

// A NUL ends the text where it stands: inside a value, just past a space, at the line's end.
TEST_F(LongLines, ANulInALineEndsTheTextThere) {
    const std::string text = joined(wideLines(4, 40));
    const std::size_t line = text.find("\r\n") + 2;
    for (std::size_t at = line; at < text.find("\r\n", line) + 2; at += 7) {
        SCOPED_TRACE(::testing::Message() << "NUL at " << at);
        std::string nul = text;
        nul[at] = '\0';
        expectLineByLine(nul);
    }
}

// Where the separator is a space or ends lines, the values are not read up to spaces alone in one
// pass, and lines are read whole; a comma splits as a point does.
TEST_F(LongLines, SeparatorsThatDoNotSplitStillReadAsLineByLine) {
    std::vector<std::string> integers;
    for (int i = 0; i < 4; ++i) {
        std::string line = decimal(i) + " ";
        for (int k = 0; k < 40; ++k)
            line += decimal(i * 1000 - k * 37) + " ";
        integers.push_back(line);
    }
    for (const char separator : {' ', '\r', '\n', '\0', ','}) {
        SCOPED_TRACE(::testing::Message() << "separator " << int(separator));
        expectLineByLine(joined(integers), separator);
        expectLineByLine(joined(wideLines(4, 40, separator == ',' ? ',' : '.')), separator);
    }
}

}  // namespace
