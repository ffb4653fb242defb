#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chartfile/savechart.h"
#include "chartfile/textfile/errors.h"
#include "curves/samplecurves.h"
#include "tests/chartfile/stopatreport.h"
#include "tests/support/tempdir.h"

// Save on values: the columns as the file holds them.
namespace {

TEST(SaveColumns, TheSampleCurvesGiveTheKnownFile) {
    const curves::SampleCurves curves = curves::sampleCurves();
    const chartfile::ChartColumns columns{curves.x, {curves.y[0], curves.y[1], curves.y[2]}};
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    chartfile::saveChart(columns, path, '.');

    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.size(), 17319u);
    EXPECT_EQ(bytes.substr(0, 10), "0 0 0 4 \r\n");
    const std::string last = "300 3.46410161513775 -3.46410161513775 2 \r\n";
    ASSERT_GE(bytes.size(), last.size());
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
}

// A column shorter than the X values gives nothing in the lines beyond it, and one longer gives
// no more lines.
TEST(SaveColumns, TheLinesFollowTheXValues) {
    const std::vector<double> xs = {0, 0.5}, full = {1, 2}, shorter = {-3}, longer = {4, 5, 6};
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    chartfile::saveChart({xs, {full, shorter, longer}}, path, ',');
    EXPECT_EQ(readBytes(path), "0 1 -3 4 \r\n0,5 2 5 \r\n");

    chartfile::saveChart({}, path, '.');
    EXPECT_EQ(readBytes(path), "");
}

TEST(SaveColumns, AFolderThatIsNotThereFailsWithTheCreateMessage) {
    TempDir dir;
    const std::string path = dir.file("none/SaveChart.txt");
    try {
        chartfile::saveChart({}, path, '.');
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const chartfile::EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
}

// Another program's lock is waited for beside the progress, which can stop the wait: the old text
// stays, and the save says it was stopped rather than failing.
TEST(SaveColumns, TheWaitForAnotherProgramsLockReportsAndStops) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, "old\r\n");
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    const std::vector<double> xs = {1, 2};
    StopAtReport progress(3);
    EXPECT_FALSE(chartfile::saveChart({xs, {xs}}, path, '.', &progress));
    ::close(other);
    EXPECT_EQ(progress.reports, 3);
    EXPECT_EQ(progress.mostDone, 0u);
    EXPECT_EQ(readBytes(path), "old\r\n");

    StopAtReport untouched(1);
    EXPECT_TRUE(chartfile::saveChart({xs, {xs}}, path, '.', &untouched));
    EXPECT_EQ(untouched.reports, 0) << "a file nobody holds is not waited for";
    EXPECT_EQ(readBytes(path), "1 1 \r\n2 2 \r\n");
}

}  // namespace
