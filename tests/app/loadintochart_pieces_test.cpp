#include <gtest/gtest.h>

#include <QObject>
#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "chartfile/linecolumns.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/opendelimited.h"
#include "chartfile/textfile/textfile.h"
#include "loadintochart_fixture.h"
#include "tests/support/qt/samplefill.h"

// A load cut into pieces taken apart side by side gives exactly what reading the lines one after
// the other gives: the same series, points and error, wherever the pieces' edges fall.
namespace {

using loadtest::LoadFixture;
using loadtest::Outcome;
using loadtest::Point;
using loadtest::sameValueAndSign;

struct Expected {
    std::vector<std::vector<Point>> series;
    Outcome outcome;
};

double readValue(std::string_view& rest) {
    return chartfile::toDouble(chartfile::textToNumber(chartfile::takeValue(rest), '.'));
}

// The load read step by step: split the whole text into lines, count the columns of line 0, then
// every value of every line in turn.
Expected readLineByLine(const std::string& text) {
    Expected e;
    const chartfile::TextLines lines = chartfile::splitLines(text);
    if (lines.empty())
        return {{}, {"EStringListError", "List index out of bounds (0)"}};
    std::string_view first = lines[0];
    chartfile::takeValue(first);
    while (first.find(' ') != std::string_view::npos) {
        chartfile::takeValue(first);
        e.series.emplace_back();
    }
    try {
        for (const std::string& line : lines) {
            std::string_view rest = line;
            const double x = readValue(rest);
            for (std::size_t k = 0; k < e.series.size(); ++k) {
                const double y = readValue(rest);
                // After every point whose X is less or equal.
                std::vector<Point>& s = e.series[k];
                const auto at = std::upper_bound(s.begin(), s.end(), x,
                                                 [](double v, const Point& p) { return v < p.x; });
                s.insert(at, {x, chartfile::toDouble(static_cast<long double>(y) + k)});
            }
        }
    } catch (const chartfile::EConvertError& err) {
        e.outcome = {"EConvertError", err.what()};
    } catch (const chartfile::EOverflow& err) {
        e.outcome = {"EOverflow", err.what()};
    }
    return e;
}

// Lines as "Save" writes them, with varied values and the given line end.
std::string manyLines(int lines, int columns, const std::string& end = "\r\n") {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += chartfile::numberToText(i, '.') + ' ';
        for (int k = 0; k < columns; ++k)
            text += chartfile::numberToText(4 * std::sin(0.01 * i + 0.3 * k), '.') + ' ';
        text += end;
    }
    return text;
}

std::string startupText() {
    QObject owner;
    TFastLineSeries s1(&owner), s2(&owner), s3(&owner);
    fillSampleSeries(s1, s2, s3);
    std::string text;
    for (std::size_t i = 0; i < s1.Count(); ++i) {
        for (double v : {s1.XValues()[i], s1.YValues()[i], s2.YValues()[i], s3.YValues()[i]})
            text += chartfile::numberToText(v, '.') + ' ';
        text += "\r\n";
    }
    return text;
}

// Where line `line` of the text starts (CR LF line ends).
std::size_t lineOffset(const std::string& text, int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i)
        at = text.find("\r\n", at) + 2;
    return at;
}

// The text with the value at `at` replaced.
std::string withValueAt(std::string text, std::size_t at, const std::string& value) {
    return text.replace(at, text.find(' ', at) - at, value);
}

// The value after the first space of line `line`.
std::size_t secondValue(const std::string& text, int line) {
    return text.find(' ', lineOffset(text, line)) + 1;
}

// Pieces of this size in these tests: the first line start at or after it begins the second piece.
constexpr std::size_t kPiece = 1000;

std::size_t firstLineStartFrom(const std::string& text, std::size_t from) {
    return text.find("\r\n", from - 2) + 2;
}

struct File {
    const char* name;
    std::string text;
    // Whether the load ends with an error: the table covers both.
    bool fails;
};

void PrintTo(const File& f, std::ostream* os) {
    *os << f.name;
}

std::vector<File> files() {
    const std::string big = manyLines(600, 3);
    const std::string wide = manyLines(6, 400);
    std::string nulCutsALine = big;
    nulCutsALine[big.size() / 2] = '\0';
    std::string nulBeforeALineEnd = big;
    nulBeforeALineEnd[lineOffset(big, 300) - 2] = '\0';
    std::string nulAfterLineEnd = big;
    nulAfterLineEnd[lineOffset(big, 340)] = '\0';
    std::string lfCr = manyLines(50, 2, "\n");
    lfCr += "\n\r" + manyLines(50, 2, "\n");
    std::string shortLine = big;
    shortLine.insert(lineOffset(big, 590), "7 1 2 \r\n");
    const std::size_t boundary = firstLineStartFrom(big, kPiece);
    // Lines of many thousand bytes, each a piece of its own or a few to a piece, joined before
    // they are appended, for series enough that they take their points side by side.
    const std::string veryWide = manyLines(40, 1300);
    const std::size_t middle = lineOffset(veryWide, 23);
    const auto valueOf = [&](int line, int column) {
        std::size_t at = lineOffset(veryWide, line);
        for (int c = 0; c < column; ++c)
            at = veryWide.find(' ', at) + 1;
        return at;
    };
    std::string veryWideShortLine = veryWide;
    veryWideShortLine.erase(valueOf(31, 900), lineOffset(veryWide, 32) - 2 - valueOf(31, 900));
    return {
        {"StartupFile", startupText(), false},
        {"BigFile", big, false},
        {"WideLines", wide, false},
        // Pieces reserve room for lines as long as their first and grow where they are shorter.
        {"LongFirstLineThenShortOnes", "0 1 2 3 " + std::string(3000, '9') + "\r\n" + big, false},
        {"FailingValueInFirstPiece", withValueAt(big, secondValue(big, 3), "0.5x"), true},
        {"FailingValueInLastPiece", withValueAt(big, secondValue(big, 598), "--1"), true},
        {"FailingXAtAPieceEdge", withValueAt(big, boundary, "1,5"), true},
        {"FailingLastValueBeforeAPieceEdge",
         withValueAt(big, big.rfind(' ', boundary - 4) + 1, "e"), true},
        {"OverflowLate", withValueAt(big, secondValue(big, 500), "1E400"), true},
        {"ShortLineLate", shortLine, true},
        {"EmptyLineLate", big.substr(0, lineOffset(big, 580)) + "\r\n" + big, true},
        {"CrOnly", manyLines(400, 3, "\r"), false},
        {"LfOnly", manyLines(400, 3, "\n"), false},
        {"LfCrIsTwoLineEnds", lfCr, true},
        {"CrCrLfGivesEmptyLines", manyLines(400, 2, "\r\r\n"), true},
        {"NulCutsALine", nulCutsALine, true},
        {"NulBeforeALineEnd", nulBeforeALineEnd, false},
        {"NulJustAfterALineEnd", nulAfterLineEnd, false},
        {"NulFirst", std::string(1, '\0') + big, true},
        {"LastLineWithoutLineEnd", big + "5 1 2 3 ", false},
        {"EmptyFile", "", true},
        {"VeryWideLines", veryWide, false},
        {"VeryWideLinesLfOnly", manyLines(40, 1300, "\n"), false},
        {"VeryWideLinesCrOnly", manyLines(40, 1300, "\r"), false},
        {"VeryWideBadValueMidLine", withValueAt(veryWide, valueOf(23, 700), "7.5.1"), true},
        {"VeryWideBadXMidFile", withValueAt(veryWide, middle, "x"), true},
        {"VeryWideOverflowLastValue", withValueAt(veryWide, valueOf(36, 1300), "-1e999"), true},
        {"VeryWideShortLine", veryWideShortLine, true},
        {"VeryWideLastLineWithoutLineEnd",
         veryWide + veryWide.substr(0, lineOffset(veryWide, 1) - 2), false},
    };
}

chartfile::LoadPieces pieces(std::size_t bytes, std::size_t window, unsigned threads,
                             std::size_t split = chartfile::LoadPieces{}.splitBytes) {
    return {.pieceBytes = bytes, .windowBytes = window, .threads = threads, .splitBytes = split};
}

// Pieces down to single bytes, windows down to shorter than a line, and lines from a few bytes on
// cut into parts side by side.
const chartfile::LoadPieces kPieceChoices[] = {
    pieces(1, 1, 1),
    pieces(7, 21, 4),
    pieces(61, 300, 8),
    pieces(kPiece, 4 * kPiece, 3),
    pieces(kPiece, 1000 * kPiece, 0),
    pieces(0, 5000, 0),
    {},
    pieces(1, 1, 3, 1),
    pieces(61, 300, 8, 20),
    pieces(0, 1000 * kPiece, 0, 5000),
};

class PiecesTest : public LoadFixture, public ::testing::WithParamInterface<File> {};

TEST_P(PiecesTest, GiveTheLineByLineResult) {
    const File& file = GetParam();
    const Expected want = readLineByLine(file.text);
    writeFile(file.text);
    for (const chartfile::LoadPieces& p : kPieceChoices) {
        SCOPED_TRACE(::testing::Message()
                     << "pieces of " << p.pieceBytes << " bytes, " << p.windowBytes
                     << "-byte windows, " << p.threads << " threads, lines split from "
                     << p.splitBytes << " bytes");
        const Outcome got = load('.', p);
        EXPECT_EQ(got.kind, want.outcome.kind);
        EXPECT_EQ(got.message, want.outcome.message);
        ASSERT_EQ(chart->SeriesCount(), static_cast<int>(want.series.size()));
        for (int k = 0; k < chart->SeriesCount(); ++k) {
            const std::vector<Point> points = loadtest::pointsOf(*chart->Series(k));
            ASSERT_EQ(points.size(), want.series[k].size()) << "series " << k;
            for (std::size_t i = 0; i < points.size(); ++i) {
                ASSERT_TRUE(sameValueAndSign(points[i].x, want.series[k][i].x)) << k << ", " << i;
                ASSERT_TRUE(sameValueAndSign(points[i].y, want.series[k][i].y)) << k << ", " << i;
            }
        }
        expectPointColours();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PiecesTest, ::testing::ValuesIn(files()),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs of many lines are taken side by side, each series on a thread of its own (pieces of over
// a thousand lines, windows of more than ChartSeriesSink::kSideBySideLines): the series are still
// exactly those of the lines read one by one, in their order and with their bounds, whether X goes
// up, dips at a run's start or inside runs, or the last line fails in the middle of its values.
TEST_F(LoadFixture, ManyLinesTakenSideBySideGiveTheLineByLineSeries) {
    const int lines = 3 * static_cast<int>(ChartSeriesSink::kSideBySideLines);
    const std::string ascending = manyLines(lines, 5);
    // A run that starts below the one before it (the second piece's first line), then a block of
    // X going down.
    constexpr std::size_t piece = 128 << 10;
    const std::string runDip = withValueAt(ascending, firstLineStartFrom(ascending, piece), "0.5");
    std::string dip = ascending;
    for (int i = lines / 2; i < lines / 2 + 300; ++i)
        dip = withValueAt(dip, lineOffset(dip, i), chartfile::numberToText(lines - 0.25 * i, '.'));
    const std::string failing = ascending + "1E9 1 2 x 4 5 \r\n";
    const std::string* const texts[] = {&ascending, &runDip, &dip, &failing};
    for (std::size_t t = 0; t < std::size(texts); ++t) {
        const std::string* const text = texts[t];
        const Expected want = readLineByLine(*text);
        writeFile(*text);
        for (const chartfile::LoadPieces& p :
             {pieces(piece, 1 << 20, 4), chartfile::LoadPieces{}}) {
            SCOPED_TRACE(::testing::Message()
                         << "file " << t << ", pieces of " << p.pieceBytes << " bytes");
            const Outcome got = load('.', p);
            EXPECT_EQ(got.kind, want.outcome.kind);
            EXPECT_EQ(got.message, want.outcome.message);
            ASSERT_EQ(chart->SeriesCount(), static_cast<int>(want.series.size()));
            for (int k = 0; k < chart->SeriesCount(); ++k) {
                const TChartSeries& series = *chart->Series(k);
                const std::vector<Point>& w = want.series[k];
                ASSERT_EQ(series.Count(), w.size()) << "series " << k;
                const std::vector<Point> points = loadtest::pointsOf(series);
                for (std::size_t i = 0; i < points.size(); ++i) {
                    ASSERT_TRUE(sameValueAndSign(points[i].x, w[i].x)) << k << ", " << i;
                    ASSERT_TRUE(sameValueAndSign(points[i].y, w[i].y)) << k << ", " << i;
                }
                const auto [ymin, ymax] = std::minmax_element(
                    w.begin(), w.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
                EXPECT_EQ(series.XValues().MinValue(), w.front().x) << k;
                EXPECT_EQ(series.XValues().MaxValue(), w.back().x) << k;
                EXPECT_EQ(series.YValues().MinValue(), ymin->y) << k;
                EXPECT_EQ(series.YValues().MaxValue(), ymax->y) << k;
            }
            expectPointColours();
        }
    }
}

// What a reader hands over, taken one append at a time.
struct LineRecorder : chartfile::ColumnSink {
    void begin(std::size_t columns, std::span<const std::string>) override {
        xs.clear();
        ys.assign(columns, {});
    }
    void reserve(std::size_t) override {}
    void append(std::span<const double> x, const chartfile::ColumnValues& y) override {
        for (std::size_t k = 0; k < y.size() && k < ys.size(); ++k)
            for (std::size_t i = 0; i < y[k].size(); ++i)
                ys[k].push_back(y[k][i]);
        xs.insert(xs.end(), x.begin(), x.end());
    }
    void clear() override {
        xs.clear();
        ys.clear();
    }
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
};

// Series k of the recorded lines, each point placed after every point whose X is less or equal.
std::vector<Point> placedSeries(const LineRecorder& lines, std::size_t k) {
    std::vector<Point> s;
    for (std::size_t i = 0; i < lines.ys[k].size(); ++i) {
        const double x = lines.xs[i];
        const auto at = std::upper_bound(s.begin(), s.end(), x,
                                         [](double v, const Point& p) { return v < p.x; });
        s.insert(at, {x, lines.ys[k][i]});
    }
    return s;
}

// Open hands a window's pieces over together, as Load does: on a file of many lines the series
// are exactly those of its values appended line by line (with their bounds), whether
// X goes up or dips, the only column is the line's number (counted on across the pieces), a line
// lacks fields, or a late field fails, which leaves the chart empty.
TEST_F(LoadFixture, ManyLinesOpenedSideBySideGiveTheLineByLineSeries) {
    const int lines = 3 * static_cast<int>(ChartSeriesSink::kSideBySideLines);
    const auto csv = [&](int columns, int dipFrom, int shortLine, int badLine) {
        std::string text = "t";
        for (int k = 0; k < columns - 1; ++k)
            text += ",c" + chartfile::numberToText(k, '.');
        text += "\n";
        for (int i = 0; i < lines; ++i) {
            const bool dips = i >= dipFrom && i < dipFrom + 300;
            text += chartfile::numberToText(dips ? lines - 0.25 * i : i, '.');
            for (int k = 0; k < columns - 1 && i != shortLine; ++k)
                text += ',' + (i == badLine && k == 1
                                   ? std::string("x")
                                   : chartfile::numberToText(4 * std::sin(0.01 * i + k), '.'));
            text += '\n';
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"ascending", csv(4, lines, -1, -1)},
        {"X dips", csv(4, lines / 2, -1, -1)},
        {"one column", csv(1, lines, -1, -1)},
        {"a short line", csv(3, lines, lines / 3, -1)},
        {"a bad field late", csv(4, lines, -1, lines - 100)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        writeFile(file.text);
        LineRecorder want;
        std::string wantError;
        try {
            chartfile::openDelimited(kFile, want);
        } catch (const std::exception& e) {
            wantError = e.what();
        }
        ChartSeriesSink sink(*chart, &window, PointColors::series);
        std::string gotError;
        try {
            ASSERT_TRUE(openIntoChart(sink, kFile));
        } catch (const std::exception& e) {
            gotError = e.what();
        }
        EXPECT_EQ(gotError, wantError);
        if (!wantError.empty()) {
            EXPECT_EQ(chart->SeriesCount(), 0);
            continue;
        }
        ASSERT_EQ(chart->SeriesCount(), static_cast<int>(want.ys.size()));
        ASSERT_GT(want.xs.size(), ChartSeriesSink::kSideBySideLines);
        for (int k = 0; k < chart->SeriesCount(); ++k) {
            const TChartSeries& series = *chart->Series(k);
            const std::vector<Point> w = placedSeries(want, static_cast<std::size_t>(k));
            ASSERT_EQ(series.Count(), w.size()) << "series " << k;
            const std::vector<Point> points = loadtest::pointsOf(series);
            for (std::size_t i = 0; i < points.size(); ++i) {
                ASSERT_TRUE(sameValueAndSign(points[i].x, w[i].x)) << k << ", " << i;
                ASSERT_TRUE(points[i].y == w[i].y ||
                            (std::isnan(points[i].y) && std::isnan(w[i].y)))
                    << k << ", " << i;
            }
            EXPECT_EQ(series.XValues().MinValue(), w.front().x) << k;
            EXPECT_EQ(series.XValues().MaxValue(), w.back().x) << k;
            double ymin = INFINITY, ymax = -INFINITY;
            for (const Point& p : w)
                if (!std::isnan(p.y))
                    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
            EXPECT_EQ(series.YValues().MinValue(), ymin) << k;
            EXPECT_EQ(series.YValues().MaxValue(), ymax) << k;
        }
    }
}

// Following a file with its room readied ahead of each step (for as many lines again, for far
// more, for fewer) gives the series that one Open of the whole file gives, bounds included; a
// sink cleared while its readying thread may still run leaves the chart empty.
TEST_F(LoadFixture, FollowStepsReadiedAheadGiveTheSeriesOfOneOpen) {
    int written = 0;
    const auto lines = [&](int count) {
        std::string text;
        for (int end = written + count; written < end; ++written) {
            text += chartfile::numberToText(0.5 * written, '.');
            for (int k = 0; k < 3; ++k)
                text +=
                    ',' + (written % 1000 == 7 && k == 1
                               ? std::string()
                               : chartfile::numberToText(4 * std::sin(0.01 * written + k), '.'));
            text += '\n';
        }
        return text;
    };
    writeFile("t,a,b,c\n" + lines(100));
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    std::optional<chartfile::DelimitedRead> read = openIntoChart(sink, kFile);
    ASSERT_TRUE(read);
    chartfile::AppendReading reading;
    const struct {
        int lines;
        std::size_t readied;
    } steps[] = {{20000, 20000}, {20000, 200'000}, {3, 3}, {50000, 10}, {20000, 20000}, {20000, 0}};
    for (const auto& step : steps) {
        std::ofstream(kFile, std::ios::binary | std::ios::app) << lines(step.lines);
        ASSERT_EQ(chartfile::readAppended(kFile, sink, *read, reading),
                  chartfile::Growth::appended);
        sink.prepareFor(step.readied);
    }

    auto* whole = new TChart(&window);
    ChartSeriesSink wholeSink(*whole, &window, PointColors::series);
    ASSERT_TRUE(openIntoChart(wholeSink, kFile));
    ASSERT_EQ(chart->SeriesCount(), 3);
    ASSERT_EQ(whole->SeriesCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const TChartSeries& followed = *chart->Series(k);
        const TChartSeries& opened = *whole->Series(k);
        ASSERT_EQ(followed.Count(), opened.Count()) << "series " << k;
        ASSERT_EQ(followed.Count(), static_cast<std::size_t>(written));
        const std::vector<Point> got = loadtest::pointsOf(followed),
                                 want = loadtest::pointsOf(opened);
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(sameValueAndSign(got[i].x, want[i].x)) << k << ", " << i;
            ASSERT_TRUE(got[i].y == want[i].y || (std::isnan(got[i].y) && std::isnan(want[i].y)))
                << k << ", " << i;
        }
        EXPECT_EQ(followed.XValues().MinValue(), opened.XValues().MinValue()) << k;
        EXPECT_EQ(followed.XValues().MaxValue(), opened.XValues().MaxValue()) << k;
        EXPECT_EQ(followed.YValues().MinValue(), opened.YValues().MinValue()) << k;
        EXPECT_EQ(followed.YValues().MaxValue(), opened.YValues().MaxValue()) << k;
    }

    sink.prepareFor(300'000);
    sink.clear();
    EXPECT_EQ(chart->SeriesCount(), 0);
}

// The table's files fail where they are meant to, so that the comparison above covers errors.
TEST(PiecesFiles, FailWhereMeant) {
    for (const File& f : files())
        EXPECT_EQ(!readLineByLine(f.text).outcome.kind.empty(), f.fails) << f.name;
}

}  // namespace
