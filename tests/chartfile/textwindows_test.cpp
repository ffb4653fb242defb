#include "chartfile/textfile/textwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"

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
