/*
 * Each case writes its text to a file, loads it with the given decimal separator, and compares the
 * error's kind and message and then the points of every series. The chart is checked after a
 * failure too, because points added before the bad value stay.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "loadintochart_fixture.h"

namespace {

using loadtest::Outcome;
using loadtest::Point;

// Has to stay above `kCases`, which copies it: globals of one source file are initialised in the
// order they are defined.
const std::string kEmptyValue = "'' is not a valid floating point value";

struct Case {
    const char* name;
    std::string text;
    char separator;
    // The points of every series afterwards, in chart order; the series count is its size.
    std::vector<std::vector<Point>> series;
    // `{}` stands for a Load that ends without an error.
    Outcome outcome;
};

// GoogleTest finds this by the argument's type and names the case in its messages; without it, it
// would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A value counts only if a space follows it, and the spaces of the first line, less one for X,
// give the number of series: "0 1 2 " has three, so two series. Each Y is raised by its series'
// index, so the 1 stays 1 and the 2 becomes 3. With the double space in "0 1  2 " there are three
// series, and the second fails on an empty text. The case starting with NUL passes its length, 16,
// as a string made from the bare literal would end at once and be empty.
const Case kCases[] = {
    {"OneNumberAndOneSpaceReadsOnlyX", "5 \r\n7 \r\n-1 \r\n", '.', {}, {}},
    {"BadXFailsEvenWithoutSeries",
     "5 \r\n7 \r\nx \r\n",
     '.',
     {},
     {"EConvertError", "'x' is not a valid floating point value"}},
    {"FirstLineWithoutSpaceFailsOnItsX", "5\r\n", '.', {}, {"EConvertError", kEmptyValue}},
    {"ValueAfterTheLastSpaceIsNoColumnAndIgnored", "0 1 2\r\n", '.', {{{0, 1}}}, {}},
    {"ValuesBeyondTheSeriesAreIgnored", "0 1 \r\n1 2 3 4 \r\n", '.', {{{0, 1}, {1, 2}}}, {}},
    {"LaterLineWithFewerValuesStopsAtTheMissingOne",
     "0 1 2 \r\n1 3 \r\n2 5 6 \r\n",
     '.',
     {{{0, 1}, {1, 3}}, {{0, 3}}},
     {"EConvertError", kEmptyValue}},
    {"LastValueWithoutSpaceIsMissing",
     "0 1 2 \r\n1 3 4\r\n",
     '.',
     {{{0, 1}, {1, 3}}, {{0, 3}}},
     {"EConvertError", kEmptyValue}},
    {"EmptyLineInTheMiddleFailsOnItsX",
     "0 1 2 \r\n\r\n2 5 6 \r\n",
     '.',
     {{{0, 1}}, {{0, 3}}},
     {"EConvertError", kEmptyValue}},
    {"DoubleSpaceCountsAColumnAndReadsAsEmpty",
     "0 1  2 \r\n",
     '.',
     {{{0, 1}}, {}, {}},
     {"EConvertError", kEmptyValue}},
    {"BadValueNamesItsText",
     "0 1 2 \r\n1 3 4x \r\n",
     '.',
     {{{0, 1}, {1, 3}}, {{0, 3}}},
     {"EConvertError", "'4x' is not a valid floating point value"}},
    {"ValueBeyondDoubleRangeOverflowsKeepingEarlierPoints",
     "0 1 2 \r\n1 3 1E400 \r\n2 5 6 \r\n",
     '.',
     {{{0, 1}, {1, 3}}, {{0, 3}}},
     {"EOverflow", "Floating point overflow"}},
    {"XBeyondDoubleRangeOverflows",
     "0 1 \r\n1E400 2 \r\n",
     '.',
     {{{0, 1}}},
     {"EOverflow", "Floating point overflow"}},
    {"XNotAscendingKeepsPointsSortedWithEqualXInFileOrder",
     "2 10 20 \r\n1 11 21 \r\n2 12 22 \r\n0 13 23 \r\n1 14 24 \r\n",
     '.',
     {{{0, 13}, {1, 11}, {1, 14}, {2, 10}, {2, 12}}, {{0, 24}, {1, 22}, {1, 25}, {2, 21}, {2, 23}}},
     {}},
    {"EmptyFileHasNoLine0", "", '.', {}, {"EStringListError", "List index out of bounds (0)"}},
    {"NulAsFirstByteEndsTheText",
     std::string("\0 1 2 \r\n3 4 5 \r\n", 16),
     '.',
     {},
     {"EStringListError", "List index out of bounds (0)"}},
    {"CommaFileReadWithPointFailsOnTheFirstFraction",
     "0 0 4 \r\n1 0,5 3,25 \r\n",
     '.',
     {{{0, 0}}, {{0, 5}}},
     {"EConvertError", "'0,5' is not a valid floating point value"}},
    {"CommaFileReadWithComma",
     "0 0 4 \r\n1 0,5 3,25 \r\n",
     ',',
     {{{0, 0}, {1, 0.5}}, {{0, 5}, {1, 4.25}}},
     {}},
    {"OtherLineEndsAndNoFinalLineEnd", "0 1 \n1 2 \r3 4 ", '.', {{{0, 1}, {1, 2}, {3, 4}}}, {}},
};

// Joins the fixture with the parameter, so that every case runs on a fixture object of its own.
class LoadCases : public loadtest::LoadFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LoadCases, SeriesAndOutcome) {
    const Case& c = GetParam();
    writeFile(c.text);
    const Outcome got = load(c.separator);
    EXPECT_EQ(got.kind, c.outcome.kind);
    EXPECT_EQ(got.message, c.outcome.message);

    // An ASSERT, as going on with a wrong count could ask the chart for a series it does not have;
    // the point counts below are guarded in the same way.
    ASSERT_EQ(chart->SeriesCount(), static_cast<int>(c.series.size()));
    for (std::size_t k = 0; k < c.series.size(); ++k) {
        const std::vector<Point> points = loadtest::pointsOf(*chart->Series(static_cast<int>(k)));
        ASSERT_EQ(points.size(), c.series[k].size()) << "series " << k;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(loadtest::sameValueAndSign(points[i].x, c.series[k][i].x)) << k << ":" << i;
            EXPECT_TRUE(loadtest::sameValueAndSign(points[i].y, c.series[k][i].y)) << k << ":" << i;
        }
    }
    expectPointColours();
}

// Makes the case's name the end of the test's name, as in
// Files/LoadCases.SeriesAndOutcome/BadValueNamesItsText. GoogleTest needs these names to be unique
// and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Files, LoadCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
