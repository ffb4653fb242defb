#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "chartfile/numbertext/numberscan.h"

// The reading grammar's steps, inline for the readers that run them once per value of a file.
namespace chartfile::numbercursor {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many of the eight characters in v, first in memory first, are digits before the first
// other one. A digit byte is 0x3? and stays 0x3? when 6 is added; a carry out of a byte only
// reaches bytes after it.
inline int leadingDigits(std::uint64_t v) {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0, threes = 0x3030303030303030;
    const std::uint64_t other =
        ((v & high) ^ threes) | (((v + 0x0606060606060606) & high) ^ threes);
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

class Cursor {
  public:
    explicit Cursor(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() const { return p_ == end_; }
    bool take(char c) {
        if (p_ == end_ || *p_ != c) {
            return false;
        }
        ++p_;
        return true;
    }
    // Eight characters at a time; near the end, the last eight of the text moved down so that
    // the bytes past the end read as zeros.
    std::string_view takeDigits() {
        const char* const start = p_;
        for (;;) {
            const std::size_t left = std::size_t(end_ - p_);
            std::uint64_t v;
            if (left >= 8) {
                std::memcpy(&v, p_, sizeof v);
            } else if (left != 0 && end_ - begin_ >= 8) {
                std::memcpy(&v, end_ - 8, sizeof v);
                v >>= 8 * (8 - left);
            } else {
                while (p_ != end_ && isDigit(*p_)) {
                    ++p_;
                }
                break;
            }
            const int n = leadingDigits(v);
            p_ += n;
            if (n < 8) {
                break;
            }
        }
        return std::string_view(start, std::size_t(p_ - start));
    }
    // Exponent digits while the value is below 500.
    int takeExponent() {
        int e = 0;
        while (p_ != end_ && isDigit(*p_) && e < 500) {
            e = e * 10 + (*p_++ - '0');
        }
        return e;
    }
    bool atDigit() const { return p_ != end_ && isDigit(*p_); }
    std::size_t taken() const { return std::size_t(p_ - begin_); }
    void skipSpaces() {
        while (p_ != end_ && *p_ == ' ') {
            ++p_;
        }
    }

  private:
    const char* const begin_;
    const char* p_;
    const char* const end_;
};

// Sign, digits, separator, digits, exponent: the grammar between the spaces, up to the first
// character that cannot continue it (Cursor::taken() says where). No failure but NoDigits and
// ExponentTooLong.
[[gnu::always_inline]] inline ScanResult scanParts(Cursor& in, char decimalSeparator) {
    ScanResult r;
    if (in.take('-')) {
        r.number.negative = true;
    } else {
        in.take('+');
    }
    r.number.integerDigits = in.takeDigits();
    const bool separator = in.take(decimalSeparator);
    if (separator) {
        r.number.fractionDigits = in.takeDigits();
    }
    if (r.number.integerDigits.empty() && !separator) {
        r.failure = ScanFailure::NoDigits;
        return r;
    }
    if (in.take('E') || in.take('e')) {
        const bool negative = in.take('-');
        if (!negative) {
            in.take('+');
        }
        const int e = in.takeExponent();
        if (in.atDigit()) {
            r.failure = ScanFailure::ExponentTooLong;
            return r;
        }
        r.number.exponent = negative ? -e : e;
    }
    return r;
}

}  // namespace chartfile::numbercursor
