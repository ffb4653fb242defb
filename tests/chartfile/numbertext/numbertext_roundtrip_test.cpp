/*
 * Checks that numbers written as text and read back keep their value or, where 15 digits cannot
 * hold it, at least their text. Fixed examples come first, then two seeded sweeps pass each value
 * to checkRoundTrip, which compares the reading with from_chars and writes it out again.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "tests/support/exactdouble.h"

using chartfile::numberToText;
using chartfile::textToNumber;
using chartfile::toDouble;
using testsupport::describe;
using testsupport::fromBits;
using testsupport::sameBits;

namespace {

double readBack(const std::string& text, char separator) {
    return toDouble(textToNumber(text, separator));
}

TEST(RoundTrip, ValuesWithAtMostFifteenDigitsSurvive) {
    // Negative zero is expected back as plain zero; sameBits would tell the two apart, hence the
    // replacement below.
    for (double v : {4.0, 0.279025894976501, -2.5e-300, 300.0, -0.0, 0.0001, 1e15, 5e-324}) {
        for (char separator : {'.', ','}) {
            const std::string text = numberToText(v, separator);
            EXPECT_TRUE(sameBits(v == 0 ? 0.0 : v, readBack(text, separator))) << text;
        }
    }
}

TEST(RoundTrip, SumOfTenthAndTwoTenthsIsWrittenAsThreeTenths) {
    // The sum is 0.30000000000000004, and at 15 significant digits the trailing 4 is lost.
    const double sum = 0.1 + 0.2;
    ASSERT_NE(sum, 0.3);
    EXPECT_EQ(numberToText(sum, '.'), "0.3");
    EXPECT_TRUE(sameBits(0.3, readBack(numberToText(sum, '.'), '.')));
}

TEST(RoundTrip, TextWrittenWithCommaReadWithPoint) {
    EXPECT_THROW(readBack(numberToText(0.5, ','), '.'), chartfile::EConvertError);
    // Whole numbers of this size are written without a separator, so either setting reads them.
    for (double v : {0.0, 4.0, 300.0, -2.0}) {
        EXPECT_TRUE(sameBits(v, readBack(numberToText(v, ','), '.'))) << v;
    }
}

// The double nearest the decimal text, as an exact library reading gives it.
double nearestDouble(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    return v;
}

// Reading a written text gives the double nearest that text and writes the same text again.
// The nearest double is missed only where the extended result lies within a few of its last
// steps of the midpoint between two doubles, and is then one of the two.
void checkRoundTrip(double x) {
    const std::string text = numberToText(x, '.');
    const long double read = textToNumber(text, '.');
    const double stored = toDouble(read);
    const double nearest = nearestDouble(text);
    if (stored != nearest) {
        // With a 64-bit significand the midpoint is exact, and neighbouring doubles lie 2048
        // extended steps apart, so the 4 steps allowed below are a narrow band around it.
        const long double mid = (static_cast<long double>(stored) + nearest) / 2;
        const long double step = std::fabs(std::nextafter(mid, 0.0L) - mid);
        ASSERT_EQ(std::nextafter(stored, nearest), nearest) << text << " " << describe(stored);
        ASSERT_LE(std::fabs(read - mid), 4 * step) << text << " read as " << describe(read);
    }
    // The text is compared, not x: a double may need 17 digits, so x itself can be lost while its
    // 15-digit text stays stable.
    ASSERT_EQ(numberToText(stored, '.'), text) << describe(x);
}

#ifdef VEMOLIN_LONG_TESTS
constexpr int sweep = 20'000'000;
#else
constexpr int sweep = 100'000;
#endif

TEST(RoundTrip, SeededRandomDoublesOverTheWholeRange) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < sweep; ++i) {
        const double x = fromBits(rng());
        // Random bits also give NaN and infinities. The upper bound drops values whose text could
        // round up past the largest double, as 1.7976931348623157E308 would to
        // 1.79769313486232E308.
        if (std::isfinite(x) && std::fabs(x) < 1.79769313486231e308) {
            // A failed ASSERT only leaves checkRoundTrip; this wrapper also ends the loop.
            ASSERT_NO_FATAL_FAILURE(checkRoundTrip(x)) << describe(x);
        }
    }
}

TEST(RoundTrip, SeededRandomDoublesOfChartSize) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 20);
    for (int i = 0; i < sweep; ++i) {
        const double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        ASSERT_NO_FATAL_FAILURE(checkRoundTrip(x)) << describe(x);
    }
}

}  // namespace
