#include "chartfile/numbertext/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "chartfile/numbertext/doublerounding.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbercursor.h"
#include "chartfile/numbertext/numberdigits.h"
#include "chartfile/numbertext/numberscan.h"
#include "chartfile/numbertext/powersoften.h"

// Number text is built and read here by hand, never with the C library's conversions or
// streams: those follow the process locale, which the GUI toolkit switches to the user's, and
// their rounding is not the format's. Every step is a long double (x87 extended) operation:
// the texts in the file are defined by those 64-bit-significand roundings, so both directions
// must repeat them exactly, not merely come close. A double operation stands in for them only
// where its exact residual shows that it gives the same bits.
namespace chartfile {

namespace {

// Digits without trailing zeros, laid out in fixed form for -3 <= E <= 15, else scientific.
char* layout(bool negative, const char* digits, int count, int exponent, char separator,
             char* out) {
    *out = '-';
    out += negative;
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            std::memcpy(out, "0.000", 2 - exponent);
            out[1] = separator;
            out += 2 - exponent;
            std::memcpy(out, digits, count);
            out += count;
        } else if (count <= exponent) {
            std::memcpy(out, digits, count);
            std::memset(out + count, '0', exponent - count);
            out += exponent;
        } else {
            std::memcpy(out, digits, exponent);
            out[exponent] = separator;
            std::memcpy(out + exponent + 1, digits + exponent, count - exponent);
            out += count + 1;
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            std::memcpy(out, digits + 1, count - 1);
            out += count - 1;
        }
        *out++ = 'E';
        int e = exponent - 1;
        if (e < 0) {
            *out++ = '-';
            e = -e;
        }
        // At most three digits: doubles reach 10^308 and 10^-324.
        if (e >= 100) {
            *out++ = char('0' + e / 100);
        }
        if (e >= 10) {
            *out++ = char('0' + e / 10 % 10);
        }
        *out++ = char('0' + e % 10);
    }
    return out;
}

constexpr char twoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

[[gnu::always_inline]] inline void twoDigitChars(unsigned n, char* out) {
    out[0] = twoDigits[2 * n];
    out[1] = twoDigits[2 * n + 1];
}

// 0 <= n < 10^8 as 8 characters, in two independent halves.
[[gnu::always_inline]] inline void eightDigitChars(std::uint32_t n, char* out) {
    const std::uint32_t high = n / 10000, low = n % 10000;
    twoDigitChars(high / 100, out);
    twoDigitChars(high % 100, out + 2);
    twoDigitChars(low / 100, out + 4);
    twoDigitChars(low % 100, out + 6);
}

// The 15 digits of 10^14 <= d < 10^15 as characters; returns the count without trailing zeros.
int digitChars(std::uint64_t d, char (&out)[16]) {
    const auto high = std::uint32_t(d / 100'000'000), low = std::uint32_t(d % 100'000'000);
    // high has 7 digits: write 8 and drop the leading zero.
    char first[8];
    eightDigitChars(high, first);
    std::memcpy(out, first + 1, 7);
    eightDigitChars(low, out + 7);
    int count = 15;
    while (out[count - 1] == '0') {
        --count;
    }
    return count;
}

// Eight digit characters as their value: each step adds neighbours, one digit, then two, then
// four, all lanes at once.
std::uint32_t eightDigitsValue(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    v -= 0x3030303030303030;
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    return std::uint32_t((v * 10000 + (v >> 32)) & 0xFFFFFFFF);
}

std::uint32_t fourDigitsValue(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    v -= 0x30303030;
    v = (v * 10 + (v >> 8)) & 0x00FF00FF;
    return (v * 100 + (v >> 16)) & 0xFFFF;
}

// The digits are summed as an integer, acc * 10 + d with each step rounded to extended. While
// the integer has at most 19 digits it stays below 2^64 and every such step is exact, so up to
// 19 digits are summed in 64 bits, eight or four at a time where they come in a row; only
// digits after those need extended steps.
constexpr std::uint64_t powersOfTen[20] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};

// The last 1 to 7 digits before end as one eight-digit step: the bytes before them, which lie
// inside the text, are taken as leading zeros.
std::uint32_t lastDigitsValue(const char* end, std::size_t count) {
    std::uint64_t v;
    std::memcpy(&v, end - 8, sizeof v);
    const std::uint64_t before = (std::uint64_t(1) << (8 * (8 - count))) - 1;
    v = (v & ~before) | (0x3030303030303030 & before);
    char bytes[8];
    std::memcpy(bytes, &v, sizeof v);
    return eightDigitsValue(bytes);
}

// Up to 19 digit characters from p as an integer; text is where the whole text starts.
[[gnu::always_inline]] inline std::uint64_t sumExactly(const char* text, const char* p,
                                                       std::size_t count) {
    std::uint64_t sum = 0;
    for (; count >= 8; count -= 8, p += 8) {
        sum = sum * 100'000'000 + eightDigitsValue(p);
    }
    if (count == 0) {
        return sum;
    }
    if (p + count - text >= 8) {
        return sum * powersOfTen[count] + lastDigitsValue(p + count, count);
    }
    if (count >= 4) {
        sum = sum * 10000 + fourDigitsValue(p);
        count -= 4;
        p += 4;
    }
    for (; count != 0; --count, ++p) {
        sum = sum * 10 + unsigned(*p - '0');
    }
    return sum;
}

long double sumInExtended(long double acc, std::string_view digits) {
    for (char c : digits) {
        acc = acc * 10;
        acc = acc + (c - '0');
    }
    return acc;
}

constexpr std::size_t exactDigits = 19;

// The digits of up to 19 in all as one integer.
std::uint64_t exactDigitsValue(const char* text, std::string_view integerDigits,
                               std::string_view fractionDigits) {
    return sumExactly(text, integerDigits.data(), integerDigits.size()) *
               powersOfTen[fractionDigits.size()] +
           sumExactly(text, fractionDigits.data(), fractionDigits.size());
}

long double digitsValue(const char* text, std::string_view integerDigits,
                        std::string_view fractionDigits) {
    if (integerDigits.size() + fractionDigits.size() <= exactDigits) {
        return static_cast<long double>(exactDigitsValue(text, integerDigits, fractionDigits));
    }
    if (integerDigits.size() >= exactDigits) {
        const long double acc =
            static_cast<long double>(sumExactly(text, integerDigits.data(), exactDigits));
        return sumInExtended(sumInExtended(acc, integerDigits.substr(exactDigits)), fractionDigits);
    }
    const std::size_t fromFraction = exactDigits - integerDigits.size();
    const std::uint64_t sum =
        sumExactly(text, integerDigits.data(), integerDigits.size()) * powersOfTen[fromFraction] +
        sumExactly(text, fractionDigits.data(), fromFraction);
    return sumInExtended(static_cast<long double>(sum), fractionDigits.substr(fromFraction));
}

// The scanned number's value in extended; false past the extended range.
bool extendedValue(const char* text, const ScannedNumber& n, long double& value) {
    const long double digits = digitsValue(text, n.integerDigits, n.fractionDigits);
    const long long power =
        static_cast<long long>(n.exponent) - static_cast<long long>(n.fractionDigits.size());
    const long double v = scaleByPowerOfTen(digits, power);
    // Infinite past the extended range; not a number where a digit string too long for the
    // range meets an infinite divisor.
    if (!(std::fabs(v) <= std::numeric_limits<long double>::max())) {
        return false;
    }
    value = n.negative ? -v : v;
    return true;
}

// 10^0 to 10^22, the powers of ten that doubles hold exactly.
constexpr double exactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t exactInDouble = std::uint64_t(1) << 53;

// digits * 10^power, both exact as doubles, as extended scaling and storing as a double round it:
// one double operation, where its exact residual shows that the extended rounding between changes
// nothing.
bool scaledInDouble(std::uint64_t digits, long long power, double& value) {
    const double d = static_cast<double>(digits);
    if (power == 0 || digits == 0) {
        value = d;
        return true;
    }
    const double scale = exactPowersOfTen[power < 0 ? -power : power];
    if (power > 0) {
        const double q = d * scale;
        if (!roundsTwiceAsOnce(q, std::fma(d, scale, -q))) {
            return false;
        }
        value = q;
        return true;
    }
    const double q = d / scale;
    if (!roundsTwiceAsOnce(q, std::fma(-q, scale, d), scale)) {
        return false;
    }
    value = q;
    return true;
}

}  // namespace

const char* readNumberBeforeSpace(const char* from, const char* end, char decimalSeparator,
                                  double& value) {
    // A space for the separator would be taken for the number's end.
    if (decimalSeparator == ' ') {
        return nullptr;
    }
    numbercursor::Cursor in(std::string_view(from, std::size_t(end - from)));
    const ScanResult scan = numbercursor::scanParts(in, decimalSeparator);
    const std::size_t length = in.taken();
    if (scan.failure != ScanFailure::None || from + length == end || from[length] != ' ') {
        return nullptr;
    }
    const ScannedNumber& n = scan.number;
    const long long power =
        static_cast<long long>(n.exponent) - static_cast<long long>(n.fractionDigits.size());
    if (n.integerDigits.size() + n.fractionDigits.size() <= exactDigits && power >= -22 &&
        power <= 22) {
        const std::uint64_t digits = exactDigitsValue(from, n.integerDigits, n.fractionDigits);
        double v = 0;
        if (digits <= exactInDouble && scaledInDouble(digits, power, v)) {
            value = n.negative ? -v : v;
            return from + length + 1;
        }
    }
    long double v = 0;
    if (!extendedValue(from, n, v) || !withinDoubleRange(v)) {
        return nullptr;
    }
    value = static_cast<double>(v);
    return from + length + 1;
}

char* writeNumber(double value, char decimalSeparator, char* out) {
    const auto put = [out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    };
    if (std::isnan(value)) {
        return put("NAN");
    }
    if (std::isinf(value)) {
        return put(value < 0 ? "-INF" : "INF");
    }
    if (value == 0) {
        return put("0");
    }
    const DecimalDigits d = decimalDigits15(std::fabs(value));
    char digits[16];
    const int count = digitChars(d.digits, digits);
    return layout(std::signbit(value), digits, count, d.exponent, decimalSeparator, out);
}

std::string numberToText(double value, char decimalSeparator) {
    char buf[maxNumberTextSize];
    return std::string(buf, writeNumber(value, decimalSeparator, buf));
}

long double textToNumber(std::string_view text, char decimalSeparator) {
    const ScanResult scan = scanNumber(text, decimalSeparator);
    if (scan.failure != ScanFailure::None) {
        notANumber(text);
    }
    long double v = 0;
    if (!extendedValue(text.data(), scan.number, v)) {
        notANumber(text);
    }
    return v;
}

void detail::throwOverflow() {
    throw EOverflow("Floating point overflow");
}

// A longer value is cut: the message box would take minutes to lay out a value of megabytes.
constexpr std::size_t maxShownValueBytes = 100;

[[noreturn]] void notANumber(std::string_view text) {
    const bool cut = text.size() > maxShownValueBytes;
    std::string message;
    message.reserve(std::min(text.size(), maxShownValueBytes) + 48);
    message += '\'';
    message += text.substr(0, maxShownValueBytes);
    if (cut)
        message += "\xE2\x80\xA6";  // an ellipsis in UTF-8, as the message box reads it
    message += "' is not a valid floating point value";
    throw EConvertError(message);
}

}  // namespace chartfile
