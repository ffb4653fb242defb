#include "numbertext.h"

#include <cmath>
#include <cstdint>

#include "errors.h"
#include "numberdigits.h"
#include "numberscan.h"
#include "powersoften.h"

// Number text is built and read here by hand, never with the C library's conversions or
// streams: those follow the process locale, which the GUI toolkit switches to the user's, and
// their rounding is not the format's. Every step is a long double (x87 extended) operation:
// the texts in the file are defined by those 64-bit-significand roundings, so both directions
// must repeat them exactly, not merely come close.
namespace chartfile {

namespace {

// Digits without trailing zeros, laid out in fixed form for -3 <= E <= 15, else scientific.
std::string layout(bool negative, const char* digits, int count, int exponent, char separator) {
    char buf[32];
    char* out = buf;
    if (negative) {
        *out++ = '-';
    }
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            *out++ = '0';
            *out++ = separator;
            for (int i = 0; i < -exponent; ++i) {
                *out++ = '0';
            }
            for (int i = 0; i < count; ++i) {
                *out++ = digits[i];
            }
        } else {
            for (int i = 0; i < exponent; ++i) {
                *out++ = i < count ? digits[i] : '0';
            }
            if (count > exponent) {
                *out++ = separator;
                for (int i = exponent; i < count; ++i) {
                    *out++ = digits[i];
                }
            }
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            for (int i = 1; i < count; ++i) {
                *out++ = digits[i];
            }
        }
        *out++ = 'E';
        int e = exponent - 1;
        if (e < 0) {
            *out++ = '-';
            e = -e;
        }
        char tmp[8];
        int n = 0;
        do {
            tmp[n++] = char('0' + e % 10);
            e /= 10;
        } while (e != 0);
        while (n > 0) {
            *out++ = tmp[--n];
        }
    }
    return std::string(buf, out);
}

constexpr char twoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 15 digits of 10^14 <= d < 10^15 as characters; returns the count without trailing zeros.
int digitChars(std::uint64_t d, char (&out)[16]) {
    out[0] = char('0' + d / 100'000'000'000'000);
    d %= 100'000'000'000'000;
    for (int i = 13; i >= 1; i -= 2) {
        const unsigned pair = unsigned(d % 100);
        d /= 100;
        out[i] = twoDigits[2 * pair];
        out[i + 1] = twoDigits[2 * pair + 1];
    }
    int count = 15;
    while (out[count - 1] == '0') {
        --count;
    }
    return count;
}

[[noreturn]] void notANumber(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(message);
}

// The digits as an integer, acc * 10 + d with each step rounded to extended. Up to 19 digits
// the integer stays below 2^64 and every step is exact, so those are summed in 64 bits.
long double accumulate(std::string_view integerDigits, std::string_view fractionDigits) {
    std::uint64_t exact = 0;
    int exactCount = 0;
    long double acc = 0;
    bool wide = false;
    for (std::string_view part : {integerDigits, fractionDigits}) {
        for (char c : part) {
            const int d = c - '0';
            if (!wide) {
                exact = exact * 10 + unsigned(d);
                if (++exactCount == 19) {
                    acc = static_cast<long double>(exact);
                    wide = true;
                }
                continue;
            }
            acc = acc * 10;
            acc = acc + d;
        }
    }
    return wide ? acc : static_cast<long double>(exact);
}

}  // namespace

std::string numberToText(double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const DecimalDigits d = decimalDigits15(std::fabs(value));
    char digits[16];
    const int count = digitChars(d.digits, digits);
    return layout(std::signbit(value), digits, count, d.exponent, decimalSeparator);
}

long double textToNumber(std::string_view text, char decimalSeparator) {
    const ScanResult scan = scanNumber(text, decimalSeparator);
    if (scan.failure != ScanFailure::None) {
        notANumber(text);
    }
    const ScannedNumber& n = scan.number;
    const long double digits = accumulate(n.integerDigits, n.fractionDigits);
    const long long power =
        static_cast<long long>(n.exponent) - static_cast<long long>(n.fractionDigits.size());
    const long double v = scaleByPowerOfTen(digits, power);
    // Infinite past the extended range; not a number where a digit string too long for the
    // range meets an infinite divisor.
    if (!std::isfinite(v)) {
        notANumber(text);
    }
    return n.negative ? -v : v;
}

double toDouble(long double value) {
    // DBL_MAX plus half its last step: from there on (a tie that rounds to even) the nearest
    // double is infinite. Checked here because the conversion itself raises nothing.
    constexpr long double limit = 0x1.fffffffffffff8p+1023L;
    if (value >= limit || value <= -limit) {
        throw EOverflow("Floating point overflow");
    }
    return static_cast<double>(value);
}

}  // namespace chartfile
