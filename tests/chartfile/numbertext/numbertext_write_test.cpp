#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "chartfile/numbertext/numberdigits.h"
#include "chartfile/numbertext/numbertext.h"
#include "tests/support/exactdouble.h"

using chartfile::numberToText;
using testsupport::describe;
using testsupport::fromBits;

namespace {

struct WriteCase {
    const char* name;
    double value;
    char separator;
    const char* text;
};

// Expected texts from the rule's steps by hand, cross-checked with
// tests/chartfile/numbertext_model.py.
const WriteCase writeCases[] = {
    {"0.1", 0.1, '.', "0.1"},
    {"2/3", 2.0 / 3, '.', "0.666666666666667"},
    {"-2/3", -2.0 / 3, '.', "-0.666666666666667"},
    {"10^14", 1e14, '.', "100000000000000"},
    {"10^15", 1e15, '.', "1E15"},
    {"10^16", 1e16, '.', "1E16"},
    {"0.0001", 0.0001, '.', "0.0001"},
    {"10^-5", 1e-5, '.', "1E-5"},
    {"1.5e20", 1.5e20, '.', "1.5E20"},
    {"9.999999999999999e-5", 9.999999999999999e-5, '.', "0.0001"},
    {"1.5 with comma", 1.5, ',', "1,5"},
    {"-1.5e-7 with comma", -1.5e-7, ',', "-1,5E-7"},
    {"0.00123", 0.00123, '.', "0.00123"},
    {"12.5", 12.5, '.', "12.5"},
    {"-4", -4.0, '.', "-4"},
    {"300", 300.0, '.', "300"},
    {"16th digit rounds up", 123456789012345.6, '.', "123456789012346"},
    {"1e21", 1e21, '.', "1E21"},
    {"1e23", 1e23, '.', "1E23"},
    {"1e308", 1e308, '.', "1E308"},
    // The 15 digits carry into a power of ten: a single digit 1, exponent one up.
    {"0.9999999999999999", 0.9999999999999999, '.', "1"},
    {"99999.99999999999", 99999.99999999999, '.', "100000"},
    {"999999999999999.9", 999999999999999.9, '.', "1E15"},
    {"just below 0.0001", std::nextafter(1e-4, 0.0), '.', "0.0001"},
    // The exponent estimate is one too high between 2^-877 and 10^-264; the text still starts
    // with its first significant digit.
    {"2^-877", 0x1p-877, '.', "9.9241610332961E-265"},
    {"-2^-877", -0x1p-877, '.', "-9.9241610332961E-265"},
    {"just below 1e-264", std::nextafter(1e-264, 0.0), '.', "1E-264"},
    {"smallest denormal", std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    {"largest denormal", fromBits(0x000FFFFFFFFFFFFF), '.', "2.2250738585072E-308"},
    {"denormal 2^-1022/3", fromBits(0x0005555555555555), '.', "7.41691286169067E-309"},
    {"smallest normal", std::numeric_limits<double>::min(), '.', "2.2250738585072E-308"},
    {"largest double", std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {"-largest double", -std::numeric_limits<double>::max(), '.', "-1.79769313486232E308"},
    {"zero", 0.0, '.', "0"},
    {"negative zero", -0.0, '.', "0"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {"negative NaN", -std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {"infinity", std::numeric_limits<double>::infinity(), '.', "INF"},
    {"-infinity", -std::numeric_limits<double>::infinity(), '.', "-INF"},
};

TEST(NumberToText, Table) {
    for (const WriteCase& c : writeCases) {
        EXPECT_EQ(numberToText(c.value, c.separator), c.text)
            << c.name << ": " << describe(c.value);
    }
}

// Doubles whose text under the rule differs in the last digit from the exactly rounded value,
// found by a seeded sweep and written by `numbertext_model.py golden-write`. An exact
// conversion would give ...082E-277, ...662E123, ...716E-202 and ...463E-173.
TEST(NumberToText, LastDigitFollowsTheExtendedStepsNotExactRounding) {
    struct Row {
        std::uint64_t bits;
        const char* text;
    };
    const Row rows[] = {
        {0x069B1B9E8B566EEE, "7.64609482153083E-277"},
        {0xD9844C63ABEAB601, "-1.67729696810663E123"},
        {0x16070CB4C93A161A, "1.47033722498717E-202"},
        {0x1C1C3F2DB885CC30, "2.85516774582464E-173"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(numberToText(fromBits(r.bits), '.'), r.text) << describe(fromBits(r.bits));
    }
}

// The digits core keeps 18 intermediate and 15 final digits for every double, the mended range
// included, and its exponent places them: 10^(E-1) <= |v| < 10^E up to the rounding.
TEST(DecimalDigits, AlwaysEighteenAndFifteenDigits) {
    std::mt19937_64 rng(20240611);
    auto check = [](double x) {
        const chartfile::DecimalDigits d18 = chartfile::decimalDigits18(x);
        const chartfile::DecimalDigits d15 = chartfile::decimalDigits15(x);
        ASSERT_GE(d18.digits, 100'000'000'000'000'000u) << describe(x);
        ASSERT_LT(d18.digits, 1'000'000'000'000'000'000u) << describe(x);
        ASSERT_GE(d15.digits, 100'000'000'000'000u) << describe(x);
        ASSERT_LT(d15.digits, 1'000'000'000'000'000u) << describe(x);
        const long double back =
            static_cast<long double>(d18.digits) * std::pow(10.0L, d18.exponent - 18);
        ASSERT_LT(std::fabs(back - x) / x, 1e-16L) << describe(x) << " E=" << d18.exponent;
    };
    for (int i = 0; i < 20000; ++i) {
        const double x = std::fabs(fromBits(rng()));
        if (std::isfinite(x) && x != 0) {
            check(x);
        }
    }
    // Every double from 2^-877 up to 10^-264 has its estimate one too high.
    for (double x = 0x1p-877; x < 1e-264; x = std::nextafter(x, 1.0) * 1.0000001) {
        check(x);
    }
}

TEST(DecimalDigits, MendedEstimateGivesTheSameDigitsOneExponentLower) {
    const chartfile::DecimalDigits d = chartfile::decimalDigits15(0x1p-877);
    EXPECT_EQ(d.digits, 992416103329610u);
    EXPECT_EQ(d.exponent, -264);
}

}  // namespace
