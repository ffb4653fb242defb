#include "chartfile/textfile/textwindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/decimal.h"
#include "tests/support/tempdir.h"

using chartfile::TextWindows;

namespace {

std::vector<std::string> windowsOf(const std::string& path, std::size_t windowBytes) {
    chartfile::TextWindows file(path, windowBytes);
    std::vector<std::string> out;
    for (std::string_view w = file.next(); !w.empty(); w = file.next())
        out.emplace_back(w);
    return out;
}

}  // namespace

// The first NUL ends the text, so a file of zeros is done at its first byte however big it is;
// a line longer than a window is handed out whole, and the window after it is a window again.
TEST(TextWindows, EndAtTheFirstNulAndGrowOnlyForALongLine) {
    const std::string longLine(100000, '7');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    } cases[] = {
        {"a NUL first", std::string(1 << 20, '\0'), {std::string(1, '\0')}},
        {"a NUL after a line",
         std::string("1 2 \r\n3\0", 8) + std::string(5000, '4'),
         {std::string("1 2 \r\n3\0", 8)}},
        {"no line end at all", longLine, {longLine}},
        {"a long first line", longLine + "\r\n1 \r\n2 \r\n", {longLine + "\r\n1 \r\n2 \r\n"}},
        {"a long line between short ones",
         std::string(3000, 'a') + "\n" + longLine + "\n" + std::string(3000, 'b') + "\n" +
             std::string(3000, 'c') + "\n",
         {std::string(3000, 'a') + "\n", longLine + "\n", std::string(3000, 'b') + "\n",
          std::string(3000, 'c') + "\n"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("SaveChart.txt");
        writeBytes(path, c.text);
        EXPECT_EQ(windowsOf(path, 4096), c.want) << c.name;
    }
}

// The file is read as it was when opened: what is appended afterwards is not read, and a file cut
// short ends where it ends.
TEST(TextWindows, ReadUpToTheSizeSeenAtOpen) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    const struct {
        const char* name;
        std::string after;  // the file's content once opened
        std::string want;
    } cases[] = {
        {"appended to", "1 \r\n2 \r\n3 \r\n4 \r\n", "1 \r\n2 \r\n"},
        {"cut short", "1 \r", "1 \r"},
    };
    for (const auto& c : cases) {
        writeBytes(path, "1 \r\n2 \r\n");
        chartfile::TextWindows file(path, 3);
        writeBytes(path, c.after);
        EXPECT_EQ(file.fileSize(), 8u) << c.name;
        std::string read;
        for (std::string_view w = file.next(); !w.empty(); w = file.next())
            read += w;
        EXPECT_EQ(read, c.want) << c.name;
    }
}

// Once asked to stop, nothing more is read; a line too long is cut at its bound.
TEST(TextWindows, StopWhenAskedAndAtALineTooLong) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    writeBytes(path, "1 \r\n" + std::string(1000, '7') + "\r\n");
    std::stop_source stop;
    chartfile::TextWindows file(path, 4, stop.get_token());
    EXPECT_EQ(file.next(100), "1 \r\n");
    const std::string_view cut = file.next(100);
    EXPECT_TRUE(file.lineTooLong());
    EXPECT_GE(cut.size(), 101u);
    EXPECT_LE(cut.size(), 102u);
    EXPECT_EQ(file.next(), "");

    chartfile::TextWindows stopped(path, 4, stop.get_token());
    stop.request_stop();
    EXPECT_EQ(stopped.next(), "");
    EXPECT_FALSE(stopped.lineTooLong());
}

// Windows read in slices side by side are the windows read in one go: a NUL ends the text in
// whichever slice it lies, the first one counting, and a line end may fall on a slice's edge.
TEST(TextWindows, SlicesSideBySideReadTheSameWindows) {
    constexpr std::size_t mib = std::size_t(1) << 20;
    std::string lines;
    for (std::size_t i = 0; lines.size() < 5 * mib; ++i)
        lines += decimal(static_cast<long long>(i % 977)) + " 0.25 \r\n";
    const auto withNulAt = [&](std::initializer_list<std::size_t> at) {
        std::string text = lines;
        for (const std::size_t i : at)
            text[i] = '\0';
        return text;
    };
    const std::string texts[] = {
        lines,
        withNulAt({3 * mib + 5}),
        withNulAt({mib - 1, 4 * mib}),
        withNulAt({2 * mib, 1 * mib + 7}),
        lines.substr(0, 3 * mib),
    };
    const TextWindows::Spread sideBySide = [](std::size_t count,
                                              const std::function<void(std::size_t)>& work) {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < count; ++i)
            threads.emplace_back(work, i);
    };
    for (const std::string& text : texts) {
        TempDir dir;
        const std::string path = dir.file("f.txt");
        writeBytes(path, text);
        for (const std::size_t windowBytes : {mib, 3 * mib + 3, 8 * mib}) {
            TextWindows file(path, windowBytes);
            const std::size_t all = std::numeric_limits<std::size_t>::max();
            std::vector<std::string> got;
            for (std::string_view w = file.next(all, sideBySide); !w.empty();
                 w = file.next(all, sideBySide))
                got.emplace_back(w);
            EXPECT_EQ(got, windowsOf(path, windowBytes))
                << text.size() << " bytes, windows of " << windowBytes;
        }
    }
}

// A short first window, as a caller asks that reads it alone: no longer than asked but where the
// first line is longer (then up to a window more), whole lines all the same, then windows of their
// own size; and each window still holds its text while the next is read.
TEST(TextWindows, AShortFirstWindowAndTheWindowBeforeKept) {
    std::string lines;
    for (int i = 0; lines.size() < 50000; ++i)
        lines += decimal(i) + " 0.25 \r\n";
    const std::string longFirst = std::string(300, '9') + " \r\n";
    for (const std::string& text : {lines, longFirst + lines}) {
        TempDir dir;
        const std::string path = dir.file("SaveChart.txt");
        writeBytes(path, text);
        TextWindows file(path, 4096, {}, 100);
        std::string joined;
        std::string_view before;
        std::string beforeCopy;
        for (std::string_view w = file.next(); !w.empty(); w = file.next()) {
            EXPECT_EQ(before, beforeCopy) << "the window before changed";
            if (joined.empty()) {
                EXPECT_LE(w.size(), text == lines ? 100u : longFirst.size() + 4096);
            } else if (!file.atEnd()) {
                EXPECT_GT(w.size(), 3000u);
            }
            EXPECT_EQ(w.back(), '\n');
            joined += w;
            before = w;
            beforeCopy = std::string(w);
        }
        EXPECT_EQ(joined, text);
    }
}
