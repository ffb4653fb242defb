#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/numbertext/plainnumber.h"
#include "tests/support/exactdouble.h"

// The one-pass reading of a value in front of its space against the whole-text reading it stands
// in for: the same bits, or no value where the whole way throws.
namespace {

using chartfile::readNumberBeforeSpace;
using testsupport::sameBits;

// What the whole-text reading gives the value in front of the first space of `line`; false where
// it throws or no space follows.
bool wholeWay(std::string_view line, char separator, double& value) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return false;
    try {
        value = chartfile::toDouble(chartfile::textToNumber(line.substr(0, space), separator));
        return true;
    } catch (const chartfile::EConvertError&) {
    } catch (const chartfile::EOverflow&) {
    }
    return false;
}

// Checks one line: the same value, taken off with its space, or none where the whole way fails.
::testing::AssertionResult readsAsTheWholeWay(std::string_view line, char separator = '.') {
    double want = 0, got = 0;
    const bool number = wholeWay(line, separator, want);
    const char* const next =
        readNumberBeforeSpace(line.data(), line.data() + line.size(), separator, got);
    if (!number && next == nullptr)
        return ::testing::AssertionSuccess();
    if (!number)
        return ::testing::AssertionFailure() << "read a value from \"" << line << "\"";
    if (next == nullptr)
        return ::testing::AssertionFailure() << "no value from \"" << line << "\"";
    if (next != line.data() + line.find(' ') + 1)
        return ::testing::AssertionFailure() << "not taken up to its space: \"" << line << "\"";
    ::testing::AssertionResult same = sameBits(want, got);
    if (!same)
        same << " for \"" << line << "\"";
    return same;
}

// The inline reading of plain values on the same line, followed in memory by bytes that may be
// looked at (`padding`) or by none, in a buffer of its exact size: where it takes a value, the
// whole way's, up to the same space; where it declines, anything, as the general way follows.
// Returns through `taken` whether it took one.
::testing::AssertionResult plainAsTheWholeWay(std::string_view line, char separator,
                                              std::size_t padding, bool& taken) {
    const std::size_t size = line.size() + padding;
    const std::unique_ptr<char[]> buffer(new char[size]);
    std::memcpy(buffer.get(), line.data(), line.size());
    std::memset(buffer.get() + line.size(), 'x', padding);
    const char* const from = buffer.get();
    chartfile::plainnumber::Plain plain;
    const char* next = chartfile::plainnumber::scan(from, from + size, separator, plain);
    double got = 0;
    taken = next != nullptr && *next == ' ' && chartfile::plainnumber::roundedTwice(plain, got);
    if (!taken)
        return ::testing::AssertionSuccess();
    double want = 0;
    if (!wholeWay(line, separator, want))
        return ::testing::AssertionFailure() << "read a value from \"" << line << "\"";
    if (next != from + line.find(' '))
        return ::testing::AssertionFailure() << "not taken up to its space: \"" << line << "\"";
    ::testing::AssertionResult same = sameBits(want, got);
    if (!same)
        same << " for \"" << line << "\"";
    return same;
}

::testing::AssertionResult plainAsTheWholeWay(std::string_view line, char separator = '.') {
    bool taken = false;
    ::testing::AssertionResult padded = plainAsTheWholeWay(line, separator, 32, taken);
    if (!padded)
        return padded;
    return plainAsTheWholeWay(line, separator, 0, taken);
}

TEST(ReadNumberBeforeSpace, TheWholeTextReadingsValueOrNone) {
    const std::string_view lines[] = {
        // As Save writes them, and the grammar's corners.
        "0 ",
        "4 ",
        "300 ",
        "0.279025894976501 ",
        "-3.99756330807638 ",
        "1.5E20 ",
        "1E-5 ",
        "2.5E-300 ",
        "-2.5E-300 ",
        "1E15 ",
        "0.0001 ",
        "123456789012345 ",
        "-0 ",
        "+.5 ",
        ". ",
        "5. ",
        "1E ",
        "1e+ ",
        ".E7 ",
        "007.50 ",
        "1E0000000000000000003 ",
        "0E4999 ",
        // Past the double arithmetic: 17 to 20 digits, 2^53 and on, powers beyond 10^22.
        "9007199254740992 ",
        "9007199254740993 ",
        "18446744073709551615 ",
        "0.12345678901234567 ",
        "123456789012345678901234567890 ",
        "1E23 ",
        "1E-23 ",
        "4.9E-324 ",
        "2E-324 ",
        "1.7976931348623157E308 ",
        // Read in extended and stored as a double, this one gives the double below the nearest
        // (found by the sweep below); the others lie near the smallest normal doubles.
        "47.408510390 ",
        "0.1 ",
        "2.2250738585072014E-308 ",
        "2.2250738585072011E-308 ",
        // No value: not a number, beyond the range, nothing before the space, no space after it.
        "1E5000 ",
        "1E400 ",
        "-1E400 ",
        "1.7976931348623159E308 ",
        " ",
        "  7 ",
        "- ",
        "E5 ",
        "1.5x ",
        "1..5 ",
        "1\t ",
        "1,5 ",
        "1",
        "1\r\n",
        std::string_view("1\0 ", 3),
        // Whatever follows the space is the next value's.
        "1 x",
        "2.5  ",
    };
    for (const std::string_view line : lines) {
        EXPECT_TRUE(readsAsTheWholeWay(line));
        EXPECT_TRUE(plainAsTheWholeWay(line));
    }
    EXPECT_TRUE(readsAsTheWholeWay("1,5 ", ','));
    EXPECT_TRUE(readsAsTheWholeWay("1.5 ", ','));
    EXPECT_TRUE(plainAsTheWholeWay("1,5 ", ','));
    EXPECT_TRUE(plainAsTheWholeWay("1.5 ", ','));
    // A space for the separator leaves every value to the whole way.
    double value = 0;
    const std::string_view spaced = "15 ";
    EXPECT_EQ(readNumberBeforeSpace(spaced.data(), spaced.data() + spaced.size(), ' ', value),
              nullptr);
}

std::string digits(std::mt19937_64& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random() % 10);
    return text;
}

std::string decimal(long n) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// Seeded random values of 1 to 22 digits with a separator anywhere and exponents either side of
// the powers doubles hold, among them values where reading in extended and storing as a double
// gives another double than reading correctly rounded would: just there the double arithmetic
// must step aside. Prints the failing text.
TEST(ReadNumberBeforeSpace, SeededRandomValuesAsTheWholeWay) {
    std::mt19937_64 random(20261225);
    int roundedOtherwise = 0, plainTaken = 0;
    for (int i = 0; i < 400'000; ++i) {
        const int count = 1 + static_cast<int>(random() % 22);
        std::string text = random() % 4 == 0 ? "-" : "";
        std::string number = digits(random, count);
        const std::size_t point = random() % (number.size() + 1);
        if (random() % 8 != 0)
            number.insert(point, ".");
        text += number;
        if (random() % 3 == 0)
            text += "E" + decimal(static_cast<long>(random() % 61) - 30);
        ASSERT_TRUE(readsAsTheWholeWay(text + " "));
        bool taken = false;
        ASSERT_TRUE(plainAsTheWholeWay(text + " ", '.', 32, taken));
        plainTaken += taken;
        double correct = 0, extended = 0;
        const std::string_view plain = text[0] == '-' ? std::string_view(text).substr(1) : text;
        std::from_chars(plain.data(), plain.data() + plain.size(), correct);
        if (wholeWay(plain.data() + std::string(" "), '.', extended) &&
            testsupport::bitsEqual(correct, extended) == false)
            ++roundedOtherwise;
    }
    // Such values are about one in a few thousand: enough of them were met.
    EXPECT_GT(roundedOtherwise, 20);
    // Plain values of up to 16 digits, about half of them, were read inline.
    EXPECT_GT(plainTaken, 100'000);
}

// The inline reading of what Save writes, and of plain values on both sides of eight-character
// steps: taken, as the whole way reads them; past 19 digits or 2^53, left to the general way.
TEST(ReadNumberBeforeSpace, PlainValuesReadInline) {
    const struct {
        std::string_view line;
        bool taken;
    } cases[] = {
        {"0 ", true},
        {"-0 ", true},
        {"300 ", true},
        {"19999999 ", true},
        {"12345678.9 ", true},
        {"0.279025894976501 ", true},
        {"-3.99756330807638 ", true},
        {"0.00399999933333337 ", true},
        {"123456789012345.6 ", true},
        {"1234567890123456.7 ", false},
        {"9007199254740992 ", true},
        {"5. ", true},
        {"9007199254740993 ", false},
        {"1234567890123456789 ", false},
        {"12345678901234567890 ", false},
        {"0.12345678901234567890 ", false},
        {"1E5 ", false},
        {"+1 ", false},
        {".5 ", false},
        {"1.5", false},
        {"47.408510390 ", false},
    };
    for (const auto& c : cases) {
        bool taken = false;
        EXPECT_TRUE(plainAsTheWholeWay(c.line, '.', 32, taken));
        EXPECT_EQ(taken, c.taken) << c.line;
        EXPECT_TRUE(plainAsTheWholeWay(c.line, '.', 0, taken));
    }
}

// The double nearest to a plain value, as from_chars gives it, wherever the inline reading takes
// one.
TEST(ReadNumberBeforeSpace, PlainValuesNearestAsFromChars) {
    std::mt19937_64 random(20261226);
    int taken = 0;
    for (int i = 0; i < 200'000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        std::string number = digits(random, 1 + static_cast<int>(random() % 20));
        number.insert(1 + random() % number.size(), ".");
        text += number + ",";
        text.append(32, 'x');
        chartfile::plainnumber::Plain plain;
        const char* const end =
            chartfile::plainnumber::scan(text.data(), text.data() + text.size(), '.', plain);
        double got = 0;
        if (end == nullptr || !chartfile::plainnumber::nearest(plain, got))
            continue;
        ++taken;
        ASSERT_EQ(*end, ',') << text;
        double want = 0;
        std::from_chars(text.data(), end, want);
        ASSERT_TRUE(sameBits(want, got)) << text;
    }
    EXPECT_GT(taken, 100'000);
}

}  // namespace
