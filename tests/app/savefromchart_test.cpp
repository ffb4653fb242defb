/*
 * The tests write charts with saveFromChart into temporary folders and compare the bytes on disk
 * with known or separately built text. Each line holds an x value and then one value per series
 * that has a point there, each followed by a space, and ends in CR LF. SaveChartTest supplies the
 * filled three-curve chart, while the free tests build an empty chart and a very big one. Besides
 * the contents, they cover replacing an older file and refusing one that is locked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/chartbinding.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/textfile/errors.h"
#include "tests/support/decimal.h"
#include "tests/support/qt/samplefill.h"
#include "tests/support/tempdir.h"

namespace {

// The upper chart as the window has it after start-up.
struct SampleChart {
    // The owner comes first because the initialisers below pass its address as the parent. As
    // QObject children, the chart and the series are deleted by it, so the raw pointers need no
    // delete.
    QWidget owner;
    TChart* chart = new TChart(&owner);
    TFastLineSeries* series[3] = {new TFastLineSeries(&owner), new TFastLineSeries(&owner),
                                  new TFastLineSeries(&owner)};
    SampleChart() {
        for (TFastLineSeries* s : series)
            s->setParentChart(chart);
        fillSampleSeries(*series[0], *series[1], *series[2]);
    }
};

// The lines of a file in which every line ends in CR LF; fails the test otherwise.
std::vector<std::string> crLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb\r\n" the ends are found at 1 and 4, start moves to 3 and then to 6, the size,
    // and the result is "a" and "b". The last CR LF adds no empty line, and empty input gives no
    // lines at all.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // ADD_FAILURE records the failure and goes on, as an ASSERT cannot be used in a
            // function that returns a value. The break is needed: npos + 2 wraps round to 1, and
            // the search would start over without end.
            ADD_FAILURE() << "no CR LF after byte " << start;
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Each test saves the sample chart into a folder of its own.
class SaveChartTest : public ::testing::Test {
  protected:
    SampleChart sample;
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    const std::string path = dir.file("SaveChart.txt");
};

}  // namespace

TEST_F(SaveChartTest, TheSampleCurvesGiveTheKnownFile) {
    saveFromChart(*sample.chart, path, '.');

    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.size(), 17319u);
    const std::vector<std::string> lines = crLfLines(bytes);
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[0], "0 0 0 4 ");
    EXPECT_EQ(lines[1], "1 0.279025894976501 0.069809625749134 3.99939078062557 ");
    EXPECT_EQ(lines[2], "2 0.556692403840262 0.139597986810004 3.99756330807638 ");
    EXPECT_EQ(lines[4], "4 1.102549423268 0.279025894976501 3.9902562010393 ");
    EXPECT_EQ(lines[300], "300 3.46410161513775 -3.46410161513775 2 ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // rfind with position 0 can match only at the start of the line. The space after the
        // number keeps "1" from matching a line that begins with "10".
        EXPECT_EQ(line.rfind(decimal(static_cast<long long>(i)) + " ", 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 4) << line;
        EXPECT_EQ(line.back(), ' ') << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << i;
    }
    // The saved file is alone in the folder, so no helper file stays behind.
    EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"});
}

TEST_F(SaveChartTest, TheSeparatorInForceIsWritten) {
    saveFromChart(*sample.chart, path, ',');

    const std::string bytes = readBytes(path);
    // A comma takes one byte just as the point does, so the size is that of the test above.
    EXPECT_EQ(bytes.size(), 17319u);
    EXPECT_EQ(bytes.find('.'), std::string::npos);
    const std::vector<std::string> lines = crLfLines(bytes);
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[1], "1 0,279025894976501 0,069809625749134 3,99939078062557 ");
    EXPECT_EQ(lines[300], "300 3,46410161513775 -3,46410161513775 2 ");
}

TEST_F(SaveChartTest, SavingAgainGivesTheSameBytesAndReplacesALongerFile) {
    saveFromChart(*sample.chart, path, '.');
    const std::string first = readBytes(path);
    saveFromChart(*sample.chart, path, '.');
    EXPECT_EQ(readBytes(path), first);

    // Twice the length: a save that overwrote without cutting the file would leave the second half
    // standing.
    writeBytes(path, first + first);
    saveFromChart(*sample.chart, path, '.');
    EXPECT_EQ(readBytes(path), first);
}

TEST_F(SaveChartTest, AFileHeldByAnotherProgramIsLeftAndTheChartUntouched) {
    writeBytes(path, "old\r\n");
    // A flock lock belongs to the open file description, not to the process, so this second
    // descriptor conflicts with the save just as one in another program would. LOCK_NB makes a
    // lock that cannot be had fail at once instead of hanging the test.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    try {
        saveFromChart(*sample.chart, path, '.');
        ADD_FAILURE() << "saved over a held file";
    } catch (const chartfile::EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". Another program is using the file");
    }
    ::close(other);
    // The old bytes show that the file was not emptied before the lock was found.
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_EQ(sample.chart->SeriesCount(), 3);
    for (const TFastLineSeries* s : sample.series)
        EXPECT_EQ(s->Count(), 301u);
}

TEST(SaveChart, AChartWithoutSeriesGivesAnEmptyFile) {
    QWidget owner;
    // On the stack with a parent: declared after the owner, the chart is destroyed first and
    // leaves the owner's children, so it is not deleted twice.
    TChart chart(&owner);
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, "old\r\n");
    saveFromChart(chart, path, '.');
    EXPECT_EQ(readBytes(path), "");
}

// Many blocks of lines, values of every size and sign, a series one point short: the file holds
// exactly the texts of the values one by one.
TEST(SaveChart, ABigChartGivesTheTextsOfItsValuesOneByOne) {
    QWidget owner;
    TChart chart(&owner);
    constexpr std::size_t points = 100'003;
    std::vector<TFastLineSeries*> series;
    for (int k = 0; k < 3; ++k) {
        series.push_back(new TFastLineSeries(&owner));
        series.back()->setParentChart(&chart);
    }
    for (std::size_t i = 0; i < points; ++i) {
        const double x = static_cast<double>(i) / 7;
        // The power of ten runs from -20 to 20 as i % 41 goes from 0 to 40, and the sine gives
        // both signs.
        series[0]->AddXY(x, std::sin(x) * std::pow(10.0, static_cast<double>(i % 41) - 20));
        // From x of about 745 on, exp(-x) underflows to zero, so most of these values are minus
        // zero.
        series[1]->AddXY(x, -std::exp(-x));
        // False only for the last i, so the third series has 100,002 points and the last line one
        // value fewer.
        if (i + 1 < points)
            series[2]->AddXY(x, x * 1e13);
    }
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    saveFromChart(chart, path, ',');

    std::string want;
    for (std::size_t i = 0; i < points; ++i) {
        want += chartfile::numberToText(series[0]->XValues()[i], ',') + ' ';
        for (const TFastLineSeries* s : series)
            if (i < s->Count())
                want += chartfile::numberToText(s->YValues()[i], ',') + ' ';
        want += "\r\n";
    }
    const std::string got = readBytes(path);
    // The sizes must be equal before going on, because mismatch below gets no end for want and
    // could read past it. Comparing with EXPECT_TRUE keeps the whole text of both files out of a
    // failure message.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "first difference at byte "
                             << std::mismatch(got.begin(), got.end(), want.begin()).first -
                                    got.begin();
}
