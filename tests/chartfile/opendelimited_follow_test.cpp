#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "chartfile/opendelimited.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/decimal.h"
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

// A follower that keeps its threads and memory from step to step reads what a fresh read of each
// step reads: steps of one piece and of many, a half line carried over, a one-column file whose X
// counts on, and the kept reading released in between.
TEST(FollowDelimited, AKeptReadingReadsWhatAFreshOneReads) {
    const auto lines = [](int from, int count, bool oneColumn) {
        std::string text;
        for (int i = from; i < from + count; ++i)
            text +=
                oneColumn ? decimal(i % 97) + "\n" : decimal(i) + "," + decimal(i % 89) + ".5\n";
        return text;
    };
    for (const bool oneColumn : {false, true}) {
        SCOPED_TRACE(oneColumn ? "one column" : "two columns");
        const TempDir dir;
        const std::string file = dir.file("log.csv");
        writeBytes(file, (oneColumn ? "v\n" : "t,v\n") + lines(0, 3, oneColumn));
        Followed kept, fresh;
        kept.read = *openDelimited(file, kept.sink);
        fresh.read = *openDelimited(file, fresh.sink);
        chartfile::AppendReading reading;
        int written = 3;
        const int steps[] = {1, 40000, 2, 60000, 5};
        for (std::size_t s = 0; s < std::size(steps); ++s) {
            std::string step = lines(written, steps[s], oneColumn);
            written += steps[s];
            if (s == 2)
                step += oneColumn ? "77" : "77,1";  // half a line, whole with the next step
            else if (s == 3)
                step = "\n" + step;
            if (s == 3)
                reading.release();
            appendBytes(file, step);
            EXPECT_EQ(readAppended(file, kept.sink, kept.read, reading), Growth::appended);
            EXPECT_EQ(readAppended(file, fresh.sink, fresh.read), Growth::appended);
            ASSERT_EQ(kept.sink.xs, fresh.sink.xs) << "step " << s;
            ASSERT_EQ(kept.sink.ys, fresh.sink.ys) << "step " << s;
            EXPECT_EQ(kept.read.endByte, fresh.read.endByte);
            EXPECT_EQ(kept.read.lines, fresh.read.lines);
        }
        EXPECT_EQ(kept.sink.xs.size(), 3u + 1 + 40000 + 2 + 1 + 60000 + 5);
    }
}
