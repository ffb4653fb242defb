#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chartfile/errors.h"
#include "chartfile/loadchart.h"
#include "chartfile/loadprogress.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/textfile/errors.h"
#include "stopatreport.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/decimal.h"
#include "tests/support/exactdouble.h"
#include "tests/support/tempdir.h"

// Load on values: what the file's lines hand the sink, and when the sink is emptied.
namespace {

using testsupport::sameValueAndSign;

class LoadColumns : public ::testing::Test {
  protected:
    void write(const std::string& bytes) const { writeBytes(file, bytes); }
    void load(const chartfile::LoadPieces& pieces = {},
              chartfile::LoadProgress* progress = nullptr) {
        chartfile::loadChart(sink, file, '.', pieces, progress);
    }
    // Column k as it should be: the values in file order, shifted up by k.
    void expectColumn(std::size_t k, const std::vector<double>& want) const {
        ASSERT_EQ(sink.ys[k].size(), want.size()) << "column " << k;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(sameValueAndSign(sink.ys[k][i], want[i])) << k << ":" << i;
    }

    TempDir dir;
    const std::string file = dir.file("SaveChart.txt");
    ColumnRecorder sink;
};

// Stops at its first report.
std::string manyLines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += decimal(static_cast<long long>(i)) + " 0.25 -1.5 \r\n";
    return text;
}

TEST_F(LoadColumns, ValuesComeInFileOrderEachColumnShiftedByItsNumber) {
    write("3 1 2 \r\n1 0.5 0 \r\n2 -1 1E3 \r\n");
    load();
    EXPECT_EQ(sink.calls.substr(0, 2), "cb");
    EXPECT_EQ(sink.names, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(sink.xs, (std::vector<double>{3, 1, 2}));
    expectColumn(0, {1, 0.5, -1});
    expectColumn(1, {3, 1, 1001});
}

TEST_F(LoadColumns, TheSinkIsEmptiedBeforeTheFileIsOpened) {
    const std::vector<std::string> names = {"old"};
    sink.begin(names.size(), names);
    sink.calls.clear();
    EXPECT_THROW(load(), chartfile::EFOpenError);
    EXPECT_EQ(sink.calls, "c");
    EXPECT_TRUE(sink.names.empty());
}

TEST_F(LoadColumns, AFileWithoutLinesBeginsNoColumns) {
    write("");
    try {
        load();
        ADD_FAILURE() << "loaded a file without lines";
    } catch (const chartfile::EStringListError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (0)");
    }
    EXPECT_EQ(sink.calls, "c");
}

TEST_F(LoadColumns, AFailingValueKeepsTheValuesBeforeIt) {
    write("0 1 2 \r\n1 3 x \r\n2 5 6 \r\n");
    try {
        load();
        ADD_FAILURE() << "loaded a file with a failing value";
    } catch (const chartfile::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'x' is not a valid floating point value");
    }
    EXPECT_NE(sink.calls.back(), 'c');
    EXPECT_EQ(sink.xs, (std::vector<double>{0, 1}));
    expectColumn(0, {1, 3});
    expectColumn(1, {3});
}

TEST_F(LoadColumns, AStoppedLoadLeavesTheSinkEmpty) {
    write(manyLines(4000));
    StopAtReport progress(1);
    load({.pieceBytes = 1024, .windowBytes = 8192, .threads = 2}, &progress);
    EXPECT_EQ(sink.calls.front(), 'c');
    EXPECT_EQ(sink.calls.back(), 'c');
    EXPECT_TRUE(sink.xs.empty());
    EXPECT_TRUE(sink.ys.empty());
}

// Room for the whole file is asked once, from the first window, before the first values.
TEST_F(LoadColumns, RoomForTheWholeFileIsAskedBeforeTheFirstValues) {
    write(manyLines(4000));
    load({.pieceBytes = 1024, .windowBytes = 8192, .threads = 2});
    EXPECT_EQ(sink.calls.substr(0, 4), "cbra");
    EXPECT_EQ(sink.calls.find('r', 3), std::string::npos);
    EXPECT_GE(sink.reserved, 4000u);
    EXPECT_EQ(sink.xs.size(), 4000u);
}

// However the file is cut into windows and pieces, the sink gets the same columns, errors
// included.
// Where y + k added in double arithmetic would round otherwise than in extended and then to a
// double (a small y far below its shift), the stored value is still the extended sum's. The
// values are sought with a seed; the lines hold each in its column k.
TEST_F(LoadColumns, TheShiftIsTheExtendedSumAlsoWhereDoubleArithmeticDiffers) {
    constexpr int columns = 40;
    std::mt19937_64 random(27);
    std::vector<std::string> lines;
    std::vector<std::pair<int, double>> want;
    while (want.size() < 8) {
        const int k = 1 + static_cast<int>(random() % (columns - 1));
        // 15 digits, from 1E-3 to 1E-6: written back in fixed form or as 1E-5 and the like.
        std::string text = "1." + decimal(static_cast<long long>(random() % 100'000'000'000'000));
        text += "E-" + decimal(3 + static_cast<long long>(random() % 4));
        const double y = chartfile::toDouble(chartfile::textToNumber(text, '.'));
        const double extended = chartfile::toDouble(static_cast<long double>(y) + k);
        if (extended == y + k)
            continue;
        std::string line = decimal(static_cast<long long>(lines.size())) + " ";
        for (int c = 0; c < columns; ++c)
            line += (c == k ? text : "0") + " ";
        lines.push_back(line + "\r\n");
        want.emplace_back(k, extended);
    }
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line;
    write(bytes);
    load();
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(sameValueAndSign(sink.ys[want[i].first][i], want[i].second)) << lines[i];
}

// Every Y + k is the extended sum rounded once, for Y of every size beside k: far below it (where
// the double sum may differ), within 2^11 of it (where the extended sum is exact, ties between
// doubles included), near -k, and up to 2^64 and past it.
TEST_F(LoadColumns, TheShiftIsTheExtendedSumForYOfEverySize) {
    constexpr int columns = 40;
    std::mt19937_64 random(2712);
    std::string bytes;
    std::vector<std::vector<double>> want(columns);
    for (int i = 0; i < 2000; ++i) {
        bytes += decimal(i) + " ";
        for (int k = 0; k < columns; ++k) {
            std::string text = random() % 3 == 0 ? "-" : "";
            text += decimal(1 + static_cast<long long>(random() % 9)) + "." +
                    decimal(static_cast<long long>(random() % 100'000'000'000'000));
            const long long exponent = static_cast<long long>(random() % 46) - 25;
            text += "E" + decimal(exponent);
            const double y = chartfile::toDouble(chartfile::textToNumber(text, '.'));
            want[static_cast<std::size_t>(k)].push_back(
                chartfile::toDouble(static_cast<long double>(y) + k));
            bytes += text + " ";
        }
        bytes += "\r\n";
    }
    write(bytes);
    load();
    for (int k = 0; k < columns; ++k)
        for (std::size_t i = 0; i < want[0].size(); ++i)
            ASSERT_TRUE(sameValueAndSign(sink.ys[k][i], want[k][i])) << "line " << i << ", Y " << k;
}

// A separator that is a line end still ends the line: the CR here ends "1" before its space.
TEST_F(LoadColumns, ASeparatorThatEndsLinesStillEndsThem) {
    write("1\r5 \r\n");
    try {
        chartfile::loadChart(sink, file, '\r');
        ADD_FAILURE() << "read 1\\r5 as a number";
    } catch (const chartfile::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
    EXPECT_TRUE(sink.xs.empty());
}

TEST_F(LoadColumns, PiecesChangeNothing) {
    std::string failing = manyLines(3000);
    failing.replace(failing.find("0.25", failing.size() / 2), 4, "0.2x");
    std::string nul = manyLines(3000);
    nul[nul.size() / 3] = '\0';
    for (const std::string& text :
         {manyLines(3000), failing, nul, std::string("0 1 \n1 2 \r3 4 ")}) {
        write(text);
        ColumnRecorder whole;
        std::string wholeError;
        try {
            chartfile::loadChart(whole, file, '.', {.pieceBytes = 1 << 20, .threads = 1});
        } catch (const chartfile::EConvertError& e) {
            wholeError = e.what();
        }
        const chartfile::LoadPieces cuts[] = {
            {.pieceBytes = 1, .windowBytes = 1, .threads = 1},
            {.pieceBytes = 7, .windowBytes = 64, .threads = 3},
            {.pieceBytes = 1000, .windowBytes = 4000, .threads = 4},
        };
        for (const chartfile::LoadPieces& cut : cuts) {
            SCOPED_TRACE(::testing::Message()
                         << cut.pieceBytes << "-byte pieces, " << text.size() << "-byte file");
            ColumnRecorder got;
            std::string error;
            try {
                chartfile::loadChart(got, file, '.', cut);
            } catch (const chartfile::EConvertError& e) {
                error = e.what();
            }
            EXPECT_EQ(error, wholeError);
            EXPECT_TRUE(got == whole);
        }
    }
}

TEST_F(LoadColumns, NothingAfterANulLoadsFromPiecesOfManyLines) {
    // Pieces of more than a thousand lines each, appended one by one: the NUL after line 3000
    // ends the text in the first window or in the second, and the lines after it would fill
    // further pieces and windows.
    std::string text;
    for (int i = 0; i < 9000; ++i)
        text += decimal(i) + " 0.5 " + (i == 3000 ? std::string(1, '\0') : std::string()) + "\r\n";
    write(text);
    for (const std::size_t window : {std::size_t(16) << 20, std::size_t(30000)}) {
        SCOPED_TRACE(::testing::Message() << window << "-byte windows");
        load({.pieceBytes = 12000, .windowBytes = window, .threads = 2});
        ASSERT_EQ(sink.names.size(), 1u);
        ASSERT_EQ(sink.xs.size(), 3001u);
        ASSERT_EQ(sink.ys[0].size(), 3001u);
        EXPECT_TRUE(sameValueAndSign(sink.xs[3000], 3000));
    }
}

}  // namespace

namespace {

// Runs `act` at each report once `done` has passed 0, that is once the file is open and read in
// part; keeps going.
template <class Act>
struct ActOnceRead : chartfile::LoadProgress {
    explicit ActOnceRead(Act a) : act(a) {}
    bool keepGoing(std::size_t done, std::size_t) override {
        ++reports;
        if (done > 0 && !acted) {
            act();
            acted = true;
        }
        return true;
    }
    Act act;
    bool acted = false;
    int reports = 0;
};

std::string convertMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const chartfile::EConvertError& e) {
        return e.what();
    }
    return "no conversion error";
}

}  // namespace

// The first line is read up to a bound only: longer, it fails with the conversion message naming
// the value that reaches past the bound, as far as it was read, before any column is begun.
TEST_F(LoadColumns, AFirstLineLongerThanTheBoundFailsWithoutReadingItWhole) {
    constexpr std::size_t bound = 1000;
    const chartfile::LoadPieces pieces{.windowBytes = 64, .longestFirstLine = bound};
    const std::string values = [] {
        std::string v;
        for (int i = 0; v.size() < 990; ++i)
            v += "1 ";
        return v;
    }();
    const struct {
        const char* name;
        std::string firstLine;
        std::string message;  // "" for a load that works
    } cases[] = {
        {"at the bound", "0 " + std::string(bound - 3, '0'), ""},
        {"one past it, no space", std::string(bound + 1, '5'),
         "'" + std::string(100, '5') + "\xE2\x80\xA6' is not a valid floating point value"},
        {"without a line end at all, spaces in it", values + std::string(3000, '7'),
         "'" + std::string(bound - values.size(), '7') + "' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool works = c.message.empty();
        write(c.firstLine + (works ? " \r\n" : "") + "1 2 \r\n");
        sink.calls.clear();
        if (works) {
            load(pieces);
            EXPECT_EQ(sink.xs.size(), 2u);
        } else {
            EXPECT_EQ(convertMessage([&] { load(pieces); }), c.message);
            EXPECT_EQ(sink.calls, "c") << "a column was begun";
        }
    }
}

// The progress is asked before the file is even read: a load stopped at its first report ends
// stopped, also where reading its first line would have failed.
TEST_F(LoadColumns, AStopAtTheFirstReportComesBeforeTheFirstLine) {
    write(std::string(5000, '5'));
    StopAtReport progress(1);
    load({.windowBytes = 64, .longestFirstLine = 1000}, &progress);
    EXPECT_EQ(sink.calls, "cc");
}

// Another program's lock is waited for beside the progress, which can stop the wait.
TEST_F(LoadColumns, TheWaitForAnotherProgramsLockReportsAndStops) {
    write(manyLines(10));
    const int other = ::open(file.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    StopAtReport progress(3);
    load({}, &progress);
    ::close(other);
    EXPECT_EQ(progress.reports, 3);
    EXPECT_EQ(progress.mostDone, 0u);
    EXPECT_EQ(sink.calls, "cc") << "stopped while waiting, nothing read";
}

// What is appended once the load has begun is not read: the file is read as it was when opened.
TEST_F(LoadColumns, TextAppendedDuringTheLoadIsNotRead) {
    const std::string text = manyLines(3000);
    write(text);
    auto progress = ActOnceRead([&] {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << "not a number \r\n" << manyLines(1000);
    });
    load({.pieceBytes = 512, .windowBytes = 4096, .threads = 2}, &progress);
    EXPECT_TRUE(progress.acted);
    EXPECT_EQ(sink.xs.size(), 3000u);
}

// A file cut short during the load ends where it ends: here in the middle of a line, whose missing
// value fails as in a file that short.
TEST_F(LoadColumns, AFileCutShortDuringTheLoadFailsAtItsEnd) {
    const std::string text = manyLines(3000);
    write(text);
    const std::size_t cut = text.find("2500 0.25 -") + 11;
    auto progress = ActOnceRead([&] { std::filesystem::resize_file(file, cut); });
    EXPECT_EQ(convertMessage(
                  [&] { load({.pieceBytes = 512, .windowBytes = 4096, .threads = 2}, &progress); }),
              "'' is not a valid floating point value");
    EXPECT_TRUE(progress.acted);
    EXPECT_EQ(sink.xs.size(), 2501u);
}
