#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chartfile/errors.h"
#include "chartfile/loadchart.h"
#include "chartfile/loadprogress.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/textfile/errors.h"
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
struct StopAtOnce : chartfile::LoadProgress {
    bool keepGoing(std::size_t, std::size_t) override { return false; }
};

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
    sink.begin({"old"});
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
    StopAtOnce progress;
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

}  // namespace
