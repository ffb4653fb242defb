#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "chartfile/opendelimited.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"

using chartfile::Growth;
using chartfile::openDelimited;
using chartfile::readAppended;

namespace {

void appendBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

struct Followed {
    ColumnRecorder sink;
    chartfile::DelimitedRead read;
};

}  // namespace

TEST(FollowDelimited, AppendedWholeLinesOnly) {
    const TempDir dir;
    const std::string file = dir.file("log.csv");
    writeBytes(file, "t,v\n1,10\n");
    Followed f;
    f.read = *openDelimited(file, f.sink);
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::none);

    // Half a line waits for its end; what is read is only what was added.
    appendBytes(file, "2,20\n3,3");
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::appended);
    EXPECT_EQ(f.sink.xs, (std::vector<double>{1, 2}));
    appendBytes(file, "0\n# a note\n4,40\n");
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::appended);
    EXPECT_EQ(f.sink.xs, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(f.sink.ys[0], (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(f.sink.count('b'), 1);
}

TEST(FollowDelimited, LineNumbersGoOnInAppendedLines) {
    const TempDir dir;
    const std::string file = dir.file("log.csv");
    writeBytes(file, "t,v\n1,10\n");
    Followed f;
    f.read = *openDelimited(file, f.sink);
    appendBytes(file, "2,20\n3,oops\n");
    try {
        readAppended(file, f.sink, f.read);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Line 4, column 2 of \"log.csv\": \"oops\" is not a number.");
    }
    // Nothing of the new lines went in, not even the good one before the bad: followed again,
    // the file would otherwise show that line twice.
    EXPECT_EQ(f.sink.xs, (std::vector<double>{1}));
    EXPECT_EQ(f.sink.ys[0], (std::vector<double>{10}));
}

TEST(FollowDelimited, TruncatedOrReplacedIsReadAnew) {
    const TempDir dir;
    const std::string file = dir.file("log.csv");
    writeBytes(file, "1,10\n2,20\n");
    Followed f;
    f.read = *openDelimited(file, f.sink);
    writeBytes(file, "5,50\n");  // truncated in place, shorter
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::replaced);

    f.read = *openDelimited(file, f.sink);
    const std::string fresh = dir.file("fresh.csv");
    writeBytes(fresh, "7,70\n8,80\n9,90\n");
    ASSERT_EQ(std::rename(fresh.c_str(), file.c_str()), 0);  // a new file under the name
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::replaced);
}

TEST(FollowDelimited, AFileWithoutDataYetIsReadAnewOnceItGrows) {
    const TempDir dir;
    const std::string file = dir.file("log.tsv");
    writeBytes(file, "t\tv\n");
    Followed f;
    f.read = *openDelimited(file, f.sink);
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::none);
    appendBytes(file, "1\t2\n");
    EXPECT_EQ(readAppended(file, f.sink, f.read), Growth::replaced);
}
