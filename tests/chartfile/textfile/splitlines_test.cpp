/*
 * Checks where splitLines cuts: CR LF, a lone CR and a lone LF each end one line, and the first
 * NUL ends the whole text, leaving no empty line of its own.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "chartfile/textfile/textfile.h"

using namespace std::string_view_literals;
using chartfile::splitLines;
using chartfile::TextLines;

TEST(SplitLines, EachKindOfLineEnd) {
    struct Case {
        const char* name;
        // The sv literals carry their length, so a NUL inside one is part of the text.
        std::string_view text;
        TextLines lines;
    };
    // Order matters: CR LF is one end, LF CR two, so "a\n\rb" has an empty line in the middle.
    const Case cases[] = {
        {"empty text", ""sv, {}},
        {"CR LF", "a\r\nb\r\n"sv, {"a", "b"}},
        {"lone CR", "a\rb\r"sv, {"a", "b"}},
        {"lone LF", "a\nb\n"sv, {"a", "b"}},
        {"CR CR LF", "a\r\r\n"sv, {"a", ""}},
        {"LF CR", "a\n\rb"sv, {"a", "", "b"}},
        {"no final line end", "a\r\nb"sv, {"a", "b"}},
        {"only a line end", "\r\n"sv, {""}},
        {"empty lines between", "\r\n\r\nx\r\n"sv, {"", "", "x"}},
        {"NUL in the middle of a line", "ab\0cd\r\nef\r\n"sv, {"ab"}},
        {"NUL at the start", "\0ab\r\n"sv, {}},
        {"NUL right after a line end", "ab\r\n\0cd"sv, {"ab"}},
        {"NUL between CR and LF", "ab\r\0\ncd"sv, {"ab"}},
        {"other bytes kept", "\t 1,5 \x80\xff\r\n"sv, {"\t 1,5 \x80\xff"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.name;
}
