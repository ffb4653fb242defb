#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numberscan.h"
#include "chartfile/numbertext/numbertext.h"
#include "numbertext_testutil.h"

using chartfile::ScanFailure;
using chartfile::textToNumber;
using chartfile::toDouble;
using testutil::describe;
using testutil::sameBits;

namespace {

struct ReadCase {
    std::string_view text;
    char separator;
    // Long double, because some rows need all 64 significant bits: 0x9A522C27E87EF946p-53L would
    // lose its lowest bits in a double, which keeps 53.
    long double value;
};

// Values by hand: all but two of these are exact in extended.
const ReadCase acceptedCases[] = {
    {"1.5e20", '.', 1.5e20L},
    {"1.5E20", '.', 1.5e20L},
    {" 7 ", '.', 7.0L},
    {"   -7", '.', -7.0L},
    {"+.5", '.', 0.5L},
    {"-.5", '.', -0.5L},
    {"5.", '.', 5.0L},
    {".", '.', 0.0L},
    {",", ',', 0.0L},
    {"1E", '.', 1.0L},
    {"1E+", '.', 1.0L},
    {"1e-", '.', 1.0L},
    {".E7", '.', 0.0L},
    {"-0", '.', -0.0L},
    {"-0.0E5", '.', -0.0L},
    {"1,5", ',', 1.5L},
    {"0.25", '.', 0.25L},
    {"007.50", '.', 7.5L},
    {"1E+3", '.', 1000.0L},
    {"25E-1", '.', 2.5L},
    // Leading exponent zeros do not count towards 500.
    {"1E0000000000000000003", '.', 1000.0L},
    {"0E4999", '.', 0.0L},
    // 19 digits are still summed exactly; 2^64 - 1 needs the extended steps and stays exact.
    {"9999999999999999999", '.', 9999999999999999999.0L},
    {"18446744073709551615", '.', 18446744073709551615.0L},
    {"0.000000000000000000000000000000000000000000000000", '.', 0.0L},
    // Digit runs either side of eight and nineteen characters.
    {"1234567.25", '.', 1234567.25L},
    {"12345678.5", '.', 12345678.5L},
    {"123456789012.5", '.', 123456789012.5L},
    // 17 digits over 10^13, and 20 digits over 10: one rounded division each (model values).
    {"1234.5678901234567", '.', 0x9A522C27E87EF946p-53L},
    {"12345678901234567890", '.', 12345678901234567890.0L},
    {"1234567890123456789.5", '.', 0x891087A3EF4C08ACp-3L},
};

TEST(TextToNumber, Accepted) {
    for (const ReadCase& c : acceptedCases) {
        // Compared by bits, as == takes -0.0 for 0.0 and would let the row "-0" pass with its sign
        // lost.
        EXPECT_TRUE(sameBits(c.value, textToNumber(c.text, c.separator))) << '"' << c.text << '"';
    }
}

// Results of the extended steps written by `numbertext_model.py golden-read`. Most differ in
// the last bit from the exactly rounded extended value, showing the order and rounding of the
// steps; the two in the middle are read as the double next to the nearest one, as the extended
// result is exactly a tie between two doubles.
TEST(TextToNumber, ResultsOfTheExtendedSteps) {
    // The two checks after the loop pick rows 6 and 7 by index, so a row put in ahead of them
    // means changing those indexes too.
    const ReadCase rows[] = {
        {"30033E-161", '.', 0x83F2F8310353A65Cp-583L},
        {"553832E-129", '.', 0xBB73499DC42B4AD8p-473L},
        {"5056224154990E280", '.', 0xA222EA8EACADA9DFp+909L},
        {"87574476216827521E173", '.', 0xFB96939637DF82D0p+567L},
        {"574452907845474855E-50", '.', 0xEE9E4F9D015AAEF9p-171L},
        {"22472292621930816140E254", '.', 0x84EDF20BAC86C741p+845L},
        {"-5.97720776190861E152", '.', -0xB699929DD3E40400p+444L},
        {"-3.1290733948478E-292", '.', -0xC7D81C9318D31C00p-1032L},
        {"1.66681117433356E-238", '.', 0x8AEDD3BC87BD9400p-853L},
        {"1E-4940", '.', 0x0000000663278E62p-16445L},
        {"1E4932", '.', 0xD72CB2A95C7EF6CDp+16320L},
        {"1234567890123456789012345678901234567890", '.', 0xE832481D7036FCEEp+66L},
        {"0.0000000000000000000000000000000000012345678901234567890123", '.',
         0xD20D03F955CB907Bp-183L},
        {"1e-400", '.', 0x95FE7E07C91EFAFAp-1392L},
    };
    // The rows reach both ends of the extended range: 1E-4940 is a denormal with only 35
    // significant bits left, counted in steps of 2^-16445, and 1E4932 lies just under the upper
    // limit.
    for (const ReadCase& c : rows) {
        EXPECT_TRUE(sameBits(c.value, textToNumber(c.text, c.separator))) << c.text;
    }
    // A double drops the low eleven of the 64 bits. Here they are 0x400, exactly half of the 0x800
    // step, and the last kept bit is 0, so the tie to even rounds down in size.
    EXPECT_TRUE(sameBits(-5.9772077619086095e+152, toDouble(textToNumber(rows[6].text, '.'))));
    // The same tie, but the significand ends in 0xC00: its last kept bit is 1, so rounding to even
    // goes up in size.
    EXPECT_TRUE(sameBits(-3.1290733948478002e-292, toDouble(textToNumber(rows[7].text, '.'))));
}

// One table serves two tests, which see the range rows differently: scanNumber finds nothing wrong
// with "1E4933" and gives None, while textToNumber still throws for it.
struct RejectCase {
    const char* name;
    std::string_view text;
    char separator;
    ScanFailure reason;  // None: the grammar holds, the value lies beyond the extended range
};

// Six thousand nines make nearly 10^6000, past the extended range, which ends near 1.19 * 10^4932.
// The table below holds views of this string and the next, so both must be defined before it.
const std::string manyNines(6000, '9');
// The value is just under 1, yet it is rejected: its digits taken as a whole number leave the
// range, and so does the divisor 10^6000.
const std::string zeroPointManyNines = std::string("0.").append(manyNines);

// In ASCII '/' comes just before '0' and ':' just after '9'. As the eighth character they catch a
// digit test over eight characters whose bounds are off by one. The NUL row passes its length, 3,
// since a view made from the bare literal would end at the NUL, and its literal is split because
// "\02" would be a single octal escape.
const RejectCase rejectedCases[] = {
    {"empty", "", '.', ScanFailure::NoDigits},
    {"spaces only", "   ", '.', ScanFailure::NoDigits},
    {"leading tab", "\t1", '.', ScanFailure::NoDigits},
    {"trailing tab", "1\t", '.', ScanFailure::TrailingCharacters},
    {"sign only", "-", '.', ScanFailure::NoDigits},
    {"two signs", "+-1", '.', ScanFailure::NoDigits},
    {"space after sign", "- 1", '.', ScanFailure::NoDigits},
    {"exponent only", "E5", '.', ScanFailure::NoDigits},
    {"letters", "abc", '.', ScanFailure::NoDigits},
    {"trailing letter", "12a", '.', ScanFailure::TrailingCharacters},
    {"comma while point", "1,5", '.', ScanFailure::TrailingCharacters},
    {"point while comma", "1.5", ',', ScanFailure::TrailingCharacters},
    {"thousands separator", "1,000.5", '.', ScanFailure::TrailingCharacters},
    {"second separator", "1.5.5", '.', ScanFailure::TrailingCharacters},
    {"space inside", "1 2", '.', ScanFailure::TrailingCharacters},
    {"two exponents", "1E5E5", '.', ScanFailure::TrailingCharacters},
    {"slash after seven digits", "1234567/8", '.', ScanFailure::TrailingCharacters},
    {"colon after seven digits", "1234567:8", '.', ScanFailure::TrailingCharacters},
    {"star after eight digits", "12345678*", '.', ScanFailure::TrailingCharacters},
    {"fractional exponent", "1E5.5", '.', ScanFailure::TrailingCharacters},
    {"NUL inside",
     std::string_view("1\0"
                      "2",
                      3),
     '.', ScanFailure::TrailingCharacters},
    {"NAN", "NAN", '.', ScanFailure::NoDigits},
    {"INF", "INF", '.', ScanFailure::NoDigits},
    {"1E5000", "1E5000", '.', ScanFailure::ExponentTooLong},
    {"1E-5000", "1E-5000", '.', ScanFailure::ExponentTooLong},
    {"1E4933", "1E4933", '.', ScanFailure::None},
    {"-1E4999", "-1E4999", '.', ScanFailure::None},
    {"digits past the range", manyNines, '.', ScanFailure::None},
    {"digits past the range over a divisor past it", zeroPointManyNines, '.', ScanFailure::None},
};

TEST(TextToNumber, RejectedWithTheTextInTheMessage) {
    for (const RejectCase& c : rejectedCases) {
        // Past 100 bytes only the first 100 show (see LongValueCutInTheMessage).
        std::string expected = "'";
        // substr stops at the end of a shorter text, so the empty row expects just two quotes. The
        // row "0." with 6000 nines expects "0.", 98 nines and the ellipsis, which is three bytes
        // in UTF-8.
        expected.append(c.text.substr(0, 100))
            .append(c.text.size() > 100 ? "\xE2\x80\xA6" : "")
            .append("' is not a valid floating point value");
        // ADD_FAILURE does not leave the loop, so one text wrongly accepted still lets the
        // remaining rows run.
        try {
            const long double v = textToNumber(c.text, c.separator);
            ADD_FAILURE() << c.name << ": read as " << describe(v);
        } catch (const chartfile::EConvertError& e) {
            // what() is a C string: a text holding a NUL shows up to it.
            EXPECT_STREQ(e.what(), expected.c_str()) << c.name;
        }
    }
}

// A message box lays out megabytes of text for minutes: a long value shows its first 100 bytes.
TEST(TextToNumber, LongValueCutInTheMessage) {
    // The x as second character makes the text invalid whatever follows, so the cases differ only
    // in length: 2 + 98 bytes is the longest text shown whole.
    const std::string hundred = "1x" + std::string(98, '7');
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct {
        const char* name;
        // These own their text, because the rows are built from temporary strings that a view
        // would outlive.
        std::string text, shown;
    } cases[] = {
        {"99 bytes", hundred.substr(0, 99), hundred.substr(0, 99)},
        {"100 bytes, whole", hundred, hundred},
        {"101 bytes", hundred + "7", hundred + ellipsis},
        {"ten megabytes", hundred + std::string(10 << 20, ' ') + "x", hundred + ellipsis},
    };
    for (const auto& c : cases) {
        try {
            textToNumber(c.text, '.');
            ADD_FAILURE() << c.name << ": read as a number";
        } catch (const chartfile::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + c.shown + "' is not a valid floating point value")
                << c.name;
        }
    }
}

TEST(ScanNumber, NamesTheReason) {
    for (const RejectCase& c : rejectedCases) {
        // The message of textToNumber is the same for every reason, so only this check tells
        // NoDigits, TrailingCharacters and ExponentTooLong apart.
        EXPECT_EQ(chartfile::scanNumber(c.text, c.separator).failure, c.reason) << c.name;
    }
}

TEST(ScanNumber, SplitsSignDigitsAndExponent) {
    const chartfile::ScanResult r = chartfile::scanNumber("  -012,340e-0499  ", ',');
    ASSERT_EQ(r.failure, ScanFailure::None);
    EXPECT_TRUE(r.number.negative);
    // The zeros at both ends stay, "012" and "340": the scan splits the text without tidying the
    // digits.
    EXPECT_EQ(r.number.integerDigits, "012");
    EXPECT_EQ(r.number.fractionDigits, "340");
    EXPECT_EQ(r.number.exponent, -499);
}

struct StoreCase {
    const char* name;
    long double value;
    double stored;
};

constexpr long double doubleMax = std::numeric_limits<double>::max();
// Half a last step above the largest double: the tie rounds to even, past the range.
constexpr long double overflowTie = 0x1.fffffffffffff8p+1023L;

TEST(ToDouble, StoresInRangeAndBelowWithoutError) {
    // The neighbours come from nextafter on long double, one extended step away. That is far finer
    // than a double's step, so they fall just on the near side of each tie: below overflowTie the
    // result stays the largest double, above 2^-1075 it becomes 2^-1074.
    const StoreCase cases[] = {
        {"largest double", doubleMax, std::numeric_limits<double>::max()},
        {"just below the tie", std::nextafter(overflowTie, 0.0L),
         std::numeric_limits<double>::max()},
        {"negative, just below the tie", -std::nextafter(overflowTie, 0.0L),
         -std::numeric_limits<double>::max()},
        {"1/3 rounds once", 1.0L / 3, 1.0 / 3},
        {"smallest denormal", 0x1p-1074L, 0x1p-1074},
        {"half the smallest denormal, a tie to 0", 0x1p-1075L, 0.0},
        {"just above that half", std::nextafter(0x1p-1075L, 1.0L), 0x1p-1074},
        {"far below", 1e-400L, 0.0},
        {"far below, negative", -1e-400L, -0.0},
    };
    for (const StoreCase& c : cases) {
        EXPECT_TRUE(sameBits(c.stored, toDouble(c.value))) << c.name;
    }
}

TEST(ToDouble, OverflowBeyondTheDoubleRange) {
    const long double cases[] = {overflowTie, -overflowTie, 1e400L, -1e4000L,
                                 std::numeric_limits<long double>::infinity()};
    for (long double v : cases) {
        try {
            const double d = toDouble(v);
            ADD_FAILURE() << describe(v) << " stored as " << describe(d);
        } catch (const chartfile::EOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow") << describe(v);
        }
    }
}

TEST(ToDouble, ReadTextsStoredOrOverflowing) {
    // 10^400 fits the extended range, so reading succeeds and only the narrowing throws. A text
    // such as "1E4933" fails earlier, with EConvertError.
    EXPECT_THROW(toDouble(textToNumber("1E400", '.')), chartfile::EOverflow);
    EXPECT_THROW(toDouble(textToNumber("-1.8E308", '.')), chartfile::EOverflow);
    EXPECT_TRUE(sameBits(0.0, toDouble(textToNumber("1E-400", '.'))));
    EXPECT_TRUE(sameBits(-0.0, toDouble(textToNumber("-1E-400", '.'))));
    // This is the text numberToText writes for the smallest denormal; it lies slightly above that
    // value but rounds back to it.
    EXPECT_TRUE(sameBits(0x1p-1074, toDouble(textToNumber("4.94065645841247E-324", '.'))));
    // The largest double's own 15-digit text lies above it by more than half a step.
    EXPECT_THROW(toDouble(textToNumber("1.79769313486232E308", '.')), chartfile::EOverflow);
    // One less in the fifteenth digit falls below the largest double, so this text is stored.
    EXPECT_TRUE(
        sameBits(1.79769313486231e308, toDouble(textToNumber("1.79769313486231E308", '.'))));
}

}  // namespace
