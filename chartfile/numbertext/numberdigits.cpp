#include "chartfile/numbertext/numberdigits.h"

#include "chartfile/numbertext/extendedbits.h"
#include "chartfile/numbertext/powersoften.h"

// The digits come from one extended-precision product, not from exact arithmetic: the file
// format is defined by the x87 80-bit steps (widening, scaling by rounded powers of ten,
// rounding to an integer), and a value whose 16th digit sits on the edge gets the last digit
// those steps give, which for a few doubles is not the exactly rounded one.
namespace chartfile {

namespace {

constexpr std::uint64_t e14 = 100'000'000'000'000;
constexpr std::uint64_t e15 = 10 * e14;
constexpr std::uint64_t e17 = 100 * e15;
constexpr std::uint64_t e18 = 10 * e17;

// A value 0 <= p < 2^64 rounded to an integer, ties to even. From 2^63 on p is an integer
// already, and the subtraction is exact.
[[gnu::always_inline]] inline std::uint64_t roundToInteger(long double p) {
    constexpr long double two63 = 0x1p63L;
    if (p < two63) {
        return std::uint64_t(roundToInt64(p));
    }
    return std::uint64_t(roundToInt64(p - two63)) + (std::uint64_t(1) << 63);
}

[[gnu::always_inline]] inline std::uint64_t intermediate(long double v, int exponent) {
    return roundToInteger(scaleByPowerOfTen(v, 18 - exponent));
}

}  // namespace

DecimalDigits decimalDigits18(double magnitude) {
    const long double v = magnitude;
    // floor(e2 * log10(2)) + 1 from below: 19728 / 65536 is just under log10(2).
    int exponent = (widenedExponent(magnitude) * 19728 >> 16) + 1;
    std::uint64_t r = intermediate(v, exponent);
    // For some tiny values the estimate comes out one too high and leaves 17 digits; form the
    // product again so that there are always 18.
    if (r < e17) {
        --exponent;
        r = intermediate(v, exponent);
    }
    // An estimate one too low gives 19 digits: drop one, ties to even.
    while (r >= e18) {
        const std::uint64_t q = r / 10, rest = r % 10;
        r = q + (rest > 5 || (rest == 5 && (q & 1)));
        ++exponent;
    }
    return {r, exponent};
}

DecimalDigits decimalDigits15(double magnitude) {
    DecimalDigits d = decimalDigits18(magnitude);
    // Only the 16th digit decides, never the 17th or 18th: a value just under a half in the 16th
    // digit rounds down even where the digits after it would make it a tie.
    const bool up = d.digits / 100 % 10 >= 5;
    d.digits = d.digits / 1000 + up;
    if (d.digits == e15) {
        d.digits = e14;
        ++d.exponent;
    }
    return d;
}

}  // namespace chartfile
