/*
 * Runs openDelimited on small files in a temporary directory and compares what arrives in a
 * ColumnRecorder with the expected columns, or the exception's text with the expected message. A
 * table covers separators, headers, comments, missing values and bad fields. The other tests
 * shrink the piece and window sizes to force many boundaries, hold a lock on the file, or compare
 * fields read within a line with what fieldValue makes of them alone.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "chartfile/delimitederrors.h"
#include "chartfile/fieldvalue.h"
#include "chartfile/opendelimited.h"
#include "chartfile/textlayout.h"
#include "delimitedcase.h"
#include "stopatreport.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"

using chartfile::openDelimited;

namespace {

// Stands for a missing value in the table: an empty field, "NaN", "nan", "NA" and a field the line
// lacks are all expected as this. A NaN does not equal even itself, so lists holding it cannot be
// compared with ==.
constexpr double NA = NAN;

// Each rule with its neighbour that it must not catch.
const std::vector<DelimitedCase> kCases = {
    {"comma with header", "x,a,b\n1,2,3\n4,5,6\n", {"a", "b"}, {1, 4}, {{2, 5}, {3, 6}}},
    {"comma, no header", "1,2\n3,4\n", {""}, {1, 3}, {{2, 4}}},
    {"semicolon", "t;v\n1;2\n", {"v"}, {1}, {{2}}},
    {"semicolon, decimal comma", "t;v\n1,5;2,25\n", {"v"}, {1.5}, {{2.25}}},
    {"tab", "t\tv\tw\n1\t2\t3\n", {"v", "w"}, {1}, {{2}, {3}}},
    {"tab, decimal comma", "1,5\t-2,5\n", {""}, {1.5}, {{-2.5}}},
    {"runs of spaces, padded", "  1   2.5 \n 10  -3 \n", {""}, {1, 10}, {{2.5, -3}}},
    {"spaces, decimal comma", "1,5 2,5\n", {""}, {1.5}, {{2.5}}},
    {"the chart data file's own lines",
     "0 0 0 4 \r\n1 2 3 4 \r\n",
     {"", "", ""},
     {0, 1},
     {{0, 2}, {0, 3}, {4, 4}}},
    {"CR LF", "x,y\r\n1,2\r\n3,4", {"y"}, {1, 3}, {{2, 4}}},
    {"CR alone", "x,y\r1,2\r3,4\r", {"y"}, {1, 3}, {{2, 4}}},
    {"comments and blank lines",
     "# made by hand\n% too\n// and this\n\nx,y\n1,2\n\n# mid\n3,4\n",
     {"y"},
     {1, 3},
     {{2, 4}}},
    {"a comment line naming the columns", "# t v w\n1 2 3\n", {"v", "w"}, {1}, {{2}, {3}}},
    {"a comment line of other fields names nothing",
     "# made at 5 o'clock\n1 2 3\n",
     {"", ""},
     {1},
     {{2}, {3}}},
    {"quoted names", "\"time, s\",\"say \"\"hi\"\"\"\n1,2\n", {"say \"hi\""}, {1}, {{2}}},
    {"quoted numbers", "\"1\",\"2\"\n", {""}, {1}, {{2}}},
    {"missing values break the line",
     "x,y,z\n1,,3\n2,NaN,nan\n3,NA,4\n4,5\n",
     {"y", "z"},
     {1, 2, 3, 4},
     {{NA, NA, NA, 5}, {3, NA, 4, NA}}},
    {"one column: X is the index", "v\n5\n6\n7\n", {"v"}, {0, 1, 2}, {{5, 6, 7}}},
    {"one column without a name", "5\n6\n", {""}, {0, 1}, {{5, 6}}},
    {"header only", "x,y,z\n", {"y", "z"}, {}, {{}, {}}},
    {"empty file", "", {}, {}, {}},
    {"only comments", "# nothing yet\n", {}, {}, {}},
    {"a bad value names its place",
     "x,y\n1,2\n3,4\n\n5,five\n",
     {},
     {},
     {},
     "Line 5, column 2 of \"case.csv\": \"five\" is not a number."},
    {"a bad X",
     "1;2\nt;4\n",
     {},
     {},
     {},
     "Line 2, column 1 of \"case.csv\": \"t\" is not a number."},
    {"too large",
     "1 2\n3 1e999\n",
     {},
     {},
     {},
     "Line 2, column 2 of \"case.csv\": \"1e999\" is beyond the range of a double."},
    {"a NUL in the first block",
     std::string("1,2\n\0\0\0", 7),
     {},
     {},
     {},
     "\"case.csv\" is not a text file."},
    {"a NUL further on is a bad field",
     std::string(5000, '#') + "\n1,2\n3," + std::string(1, '\0') + "\n",
     {},
     {},
     {},
     "Line 3, column 2 of \"case.csv\": \"?\" is not a number."},
    {"a header in no valid encoding",
     "x,\xff\xfe\n1,2\n",
     {},
     {},
     {},
     "\"case.csv\" is not a text file."},
    {"a byte-order mark before the header", "\xEF\xBB\xBFx;y\r\n1;2,5\r\n", {"y"}, {1}, {{2.5}}},
    {"a byte-order mark before the data",
     "\xEF\xBB\xBF"
     "1;2,5\r\n",
     {""},
     {1},
     {{2.5}}},
    {"UTF-8 names pass",
     "t,\xc2\xb0"
     "C\n1,2\n",
     {"\xc2\xb0"
      "C"},
     {1},
     {{2}}},
};

}  // namespace

// In the table the Y values are grouped by column, not by line: "1,2,3" and "4,5,6" give X {1, 4}
// and Y {2, 5} and {3, 6}. The first column's name is left out of the expected names, and rows
// with an error message expect no columns.
TEST(OpenDelimited, CaseTable) {
    const TempDir dir;
    for (const DelimitedCase& c : kCases)
        expectCase(dir, c);
}

TEST(OpenDelimited, AMissingFileSaysSo) {
    const TempDir dir;
    ColumnRecorder sink;
    try {
        openDelimited(dir.file("gone.csv"), sink);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // rfind from position 0 can match only at the very start, so this tests the beginning of
        // the message and leaves the rest open.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"", 0), 0u) << e.what();
    }
}

// Line numbers count across windows and pieces: the bad line is far into the file.
TEST(OpenDelimited, LineNumbersCountAcrossWindows) {
    const TempDir dir;
    std::string text = "# t,v\n";
    for (int i = 0; i < 5000; ++i)
        text += "1,2\n";
    text += "3,x\n4,5\n";
    writeBytes(dir.file("long.csv"), text);
    ColumnRecorder sink;
    try {
        // At four bytes a line, a piece holds about 25 lines and a window about 250, so the count
        // has to be carried over some twenty windows to come out right.
        openDelimited(dir.file("long.csv"), sink, {.pieceBytes = 100, .windowBytes = 1000});
        ADD_FAILURE() << "no error";
    } catch (const chartfile::EBadField& e) {
        EXPECT_STREQ(e.what(), "Line 5002, column 2 of \"long.csv\": \"x\" is not a number.");
    }
}

TEST(OpenDelimited, OneColumnIndexCountsAcrossPieces) {
    const TempDir dir;
    std::string text;
    // Each line is the same, so only X can show a mistake. At two bytes a line a piece of 64 bytes
    // holds 32 lines, and an index that started again with each piece would be wrong from row 32
    // on.
    for (int i = 0; i < 3000; ++i)
        text += "7\n";
    writeBytes(dir.file("one.txt"), text);
    ColumnRecorder sink;
    ASSERT_TRUE(openDelimited(dir.file("one.txt"), sink, {.pieceBytes = 64, .windowBytes = 512}));
    // The size is checked first because the loop runs only as far as the values that arrived and
    // would pass on a short result.
    ASSERT_EQ(sink.xs.size(), 3000u);
    for (std::size_t i = 0; i < sink.xs.size(); ++i)
        ASSERT_EQ(sink.xs[i], static_cast<double>(i));
}

// Another program's lock is waited for beside the progress, which can stop the wait: the window
// stays drawn, and Cancel works from the first moment on.
TEST(OpenDelimited, TheWaitForAnotherProgramsLockReportsAndStops) {
    const TempDir dir;
    const std::string file = dir.file("held.csv");
    writeBytes(file, "x,y\n1,2\n3,4\n");
    // A flock lock belongs to the open file description, so a second open in this same process
    // conflicts with the reader just as another program's would.
    const int other = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // LOCK_NB makes a lock that cannot be had fail at once instead of hanging the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    StopAtReport progress(3);
    ColumnRecorder sink;
    // The lock is held until after this call, so it can return only because the progress stops it;
    // a stopped read gives false, not an exception.
    EXPECT_FALSE(openDelimited(file, sink, {}, &progress));
    ::close(other);
    // Exactly three: the wait must keep reporting until the third report asks it to stop, and must
    // not report again afterwards.
    EXPECT_EQ(progress.reports, 3);
    EXPECT_EQ(progress.mostDone, 0u);
    EXPECT_EQ(sink.calls, "c") << "stopped while waiting, nothing read";
}

// Every field reads as fieldValue reads it alone, whether a plain number or anything near one,
// and in whichever place of the line: first, between others, last.
TEST(OpenDelimited, EachFieldReadsAsItsValueAlone) {
    const char* const fields[] = {
        "1.5",
        "-0",
        "0",
        "5.",
        "-.5",
        ".5",
        "1e5",
        "1E-5",
        "1e400",
        "-1e400",
        "1e-400",
        "1e",
        "1e+",
        "-",
        "--1",
        "+1",
        "0x1p3",
        "12abc",
        "-inf",
        "inf",
        "nan",
        "NaN",
        "NA",
        " 7",
        "7 ",
        "\"8\"",
        "1.5.5",
        "123456789012345678901234567890",
        // Plain numbers on both sides of what one division reads: 19 digits, 2^53, eight-digit
        // steps.
        "1234567890123456789",
        "12345678901234567890",
        "9007199254740992",
        "9007199254740993",
        "0.1234567890123456789",
        "00000000000000000001.5",
        "123456789.12345678",
        "-0.0",
        "1.",
        "2.2250738585072011e-308",
        "0.30000000000000004",
        "4.9e-324",
        "1.7976931348623157e308",
    };
    const TempDir dir;
    const std::string file = dir.file("fields.csv");
    for (const char* text : fields) {
        SCOPED_TRACE(text);
        // The expected result comes from the library's own single-field reading, so this test
        // checks that both ways agree, not that the values are right. The decimal sign is a point
        // because the file separates its fields with commas.
        const chartfile::FieldValue want =
            chartfile::fieldValue(chartfile::quotesDropped(text), '.');
        // These two kinds must end in EBadField. Of the rest, a number must arrive with its value
        // and anything else as NaN.
        const bool bad = want.kind == chartfile::FieldValue::Kind::notNumber ||
                         want.kind == chartfile::FieldValue::Kind::tooLarge;
        writeBytes(file,
                   "x,a,b,c\n1,2,3,4\n" + std::string(text) + "," + text + ",0," + text + "\n");
        ColumnRecorder sink;
        try {
            openDelimited(file, sink);
            ASSERT_FALSE(bad) << "no error";
        } catch (const chartfile::EBadField& e) {
            ASSERT_TRUE(bad) << e.what();
            // All three copies are bad, and the error must name the first of them.
            EXPECT_NE(std::string(e.what()).find("Line 3, column 1 "), std::string::npos)
                << e.what();
            // After the expected error there are no values to compare, so the next text follows.
            continue;
        }
        const double value = want.kind == chartfile::FieldValue::Kind::number ? want.value : NAN;
        ASSERT_EQ(sink.xs.size(), 2u);
        for (const double got : {sink.xs[1], sink.ys[0][1], sink.ys[2][1]}) {
            EXPECT_TRUE(sameValues({got}, {value})) << got << " for " << value;
            // Comparing values does not tell -0.0 from 0.0, so "-0" and "-0.0" need their sign
            // checked separately.
            EXPECT_EQ(std::signbit(got), std::signbit(value));
        }
    }
}

// Lines of plain numbers are taken with their line ends as they are read: with each kind of line
// end, with fewer fields (the rest missing) or more (left alone), a comment and a blank line
// between, and a last line with no line end. Pieces of a few bytes put every line near a piece's
// end, where they go the general way. A CR inside a line ends no field, as the general way says.
TEST(OpenDelimited, PlainLinesEndWhereTheGeneralWayEndsThem) {
    const TempDir dir;
    const std::string file = dir.file("plain.csv");
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
        // The line "4,5" lacks its third field, "6,7,8,9" has one too many, and the last line
        // stops without a line end.
        writeBytes(file, "x,a,b" + end + "1,2,3" + end + "4,5" + end + "6,7,8,9" + end + "# note" +
                             end + end + "-0,0.5,7." + end + "10,11,12");
        // Three bytes are fewer than any data line takes with its line end, so no piece can hold a
        // whole one. Both sizes must give the same columns.
        for (const std::size_t pieceBytes : {std::size_t(0), std::size_t(3)}) {
            ColumnRecorder sink;
            ASSERT_TRUE(openDelimited(file, sink, {.pieceBytes = pieceBytes}));
            // Five values for seven lines after the header: the comment and the blank line add no
            // row.
            EXPECT_TRUE(sameValues(sink.xs, {1, 4, 6, -0.0, 10}));
            // The header names three columns, so the extra 9 must not open a fourth.
            ASSERT_EQ(sink.ys.size(), 2u);
            EXPECT_TRUE(sameValues(sink.ys[0], {2, 5, 7, 0.5, 11}));
            EXPECT_TRUE(sameValues(sink.ys[1], {3, NAN, 8, 7, 12}));
            EXPECT_TRUE(std::signbit(sink.xs[3]));
        }
    }
    // The other lines end in LF, so the CR stays inside the first field, "5\r6". Taken as a line
    // end it would give the two good lines "5" and "6,7,8" and no error at all.
    writeBytes(file, "x,a,b\n1,2,3\n5\r6,7,8\n");
    ColumnRecorder sink;
    try {
        openDelimited(file, sink);
        ADD_FAILURE() << "read 5\\r6 as a number";
    } catch (const chartfile::EBadField& e) {
        EXPECT_NE(std::string(e.what()).find("Line 3, column 1 "), std::string::npos) << e.what();
    }
}
