#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "chartfile/numbertext/doublerounding.h"
#include "chartfile/numbertext/numbercursor.h"

// The form nearly every value of a big file has, "-12.345": an optional minus, digits, perhaps the
// separator and more digits, at most 19 digits in all. Read inline, eight characters at a time and
// with no parts kept, for the loops that read millions of them; a caller takes anything else, and
// any value these decline, the general way.
namespace chartfile::plainnumber {

struct Plain {
    std::uint64_t digits = 0;  // all the digits as one integer
    int fractionDigits = 0;
    bool negative = false;
};

// The value of the first n (1 to 8) characters of v, digits all, first in memory first: shifted
// up, the bytes before them read as leading zeros. A borrow from a byte after them only reaches
// bytes after it, which the shift drops.
[[gnu::always_inline]] inline std::uint32_t leadingDigitsValue(std::uint64_t v, int n) {
    v = (v - 0x3030303030303030) << (8 * (8 - n));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    return std::uint32_t((v * 10000 + (v >> 32)) & 0xFFFFFFFF);
}

// 10^0 to 10^8.
inline constexpr std::uint32_t smallPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

// Digits from p on, added to `sum` and counted in `count`; the first character that is no digit,
// or null where more than 19 digits come in all or fewer than eight bytes are left before
// `readable` to look at.
[[gnu::always_inline]] inline const char* addDigits(const char* p, const char* readable,
                                                    std::uint64_t& sum, int& count) {
    for (;;) {
        if (readable - p < 8)
            return nullptr;
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        const int n = numbercursor::leadingDigits(v);
        if (n == 0)
            return p;
        count += n;
        if (count > 19)
            return nullptr;
        sum = sum * smallPowersOfTen[n] + leadingDigitsValue(v, n);
        p += n;
        if (n < 8)
            return p;
    }
}

// The plain number from `from` on, up to the first character that cannot continue it, which it
// returns; null where the text there is not of that form (no digit before the separator, say)
// or is too close to `readable`, the end of the memory that may be looked at.
[[gnu::always_inline]] inline const char* scan(const char* from, const char* readable,
                                               char decimalSeparator, Plain& out) {
    const char* p = from;
    out.negative = p != readable && *p == '-';
    p += out.negative;
    int count = 0;
    p = addDigits(p, readable, out.digits, count);
    if (p == nullptr || count == 0)
        return nullptr;
    // What addDigits returned lies at least a byte before `readable`.
    if (*p != decimalSeparator)
        return p;
    const int integerDigits = count;
    p = addDigits(p + 1, readable, out.digits, count);
    out.fractionDigits = count - integerDigits;
    return p;
}

// 10^0 to 10^22, the powers of ten that doubles hold exactly.
inline constexpr double exactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline constexpr std::uint64_t exactInDouble = std::uint64_t(1) << 53;

// The double nearest to the number: one division of two exact doubles, which IEEE arithmetic
// rounds correctly. False where the digits are no exact double.
[[gnu::always_inline]] inline bool nearest(const Plain& n, double& value) {
    if (n.digits > exactInDouble || n.fractionDigits > 22)
        return false;
    const double v = static_cast<double>(n.digits) / exactPowersOfTen[n.fractionDigits];
    value = n.negative ? -v : v;
    return true;
}

// The number as extended reading and storing as a double give it: the nearest double, where its
// exact residual shows that the extended rounding between changes nothing. False elsewhere.
[[gnu::always_inline]] inline bool roundedTwice(const Plain& n, double& value) {
    if (n.digits > exactInDouble || n.fractionDigits > 22)
        return false;
    const double d = static_cast<double>(n.digits);
    double q = d;
    if (n.fractionDigits != 0 && n.digits != 0) {
        const double scale = exactPowersOfTen[n.fractionDigits];
        q = d / scale;
        if (!roundsTwiceAsOnce(q, std::fma(-q, scale, d), scale))
            return false;
    }
    value = n.negative ? -q : q;
    return true;
}

}  // namespace chartfile::plainnumber
