/*
 * Splits number text into sign, digit runs and exponent without computing a value. One cursor
 * moves left to right, and each step consumes only what it matches, so the order of the calls in
 * scanNumber is the grammar. Digit runs are taken as views into the caller's text, not copies.
 */
#include "numberscan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chartfile {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// All of eight characters are digits: every byte is 0x3? and stays 0x3? when 6 is added.
bool eightDigits(const char* p) {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0, threes = 0x3030303030303030;
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    // The first test bounds each byte at 0x3F, so adding 6 carries into no neighbour: '9' becomes
    // 0x3F and passes, ':' becomes 0x40 and fails.
    return (v & high) == threes && ((v + 0x0606060606060606) & high) == threes;
}

class Cursor {
  public:
    explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() const { return p_ == end_; }
    bool take(char c) {
        if (p_ == end_ || *p_ != c) {
            return false;
        }
        ++p_;
        return true;
    }
    std::string_view takeDigits() {
        const char* const start = p_;
        // The length check keeps the eight-byte load inside the text.
        while (end_ - p_ >= 8 && eightDigits(p_)) {
            p_ += 8;
        }
        while (p_ != end_ && isDigit(*p_)) {
            ++p_;
        }
        return std::string_view(start, std::size_t(p_ - start));
    }
    // Exponent digits while the value is below 500.
    int takeExponent() {
        int e = 0;
        // The bound is tested before each digit, so 499 takes one more and 4999 is the largest
        // result.
        while (p_ != end_ && isDigit(*p_) && e < 500) {
            e = e * 10 + (*p_++ - '0');
        }
        return e;
    }
    bool atDigit() const { return p_ != end_ && isDigit(*p_); }
    void skipSpaces() {
        while (p_ != end_ && *p_ == ' ') {
            ++p_;
        }
    }

  private:
    const char* p_;
    const char* const end_;
};

}  // namespace

ScanResult scanNumber(std::string_view text, char decimalSeparator) {
    ScanResult r;
    Cursor in(text);
    in.skipSpaces();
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
    // A lone separator passes, with both digit runs empty.
    if (r.number.integerDigits.empty() && !separator) {
        r.failure = ScanFailure::NoDigits;
        return r;
    }
    if (in.take('E') || in.take('e')) {
        const bool negative = in.take('-');
        if (!negative) {
            in.take('+');
        }
        // An E without digits gives exponent 0.
        const int e = in.takeExponent();
        // For "1E5000" the cursor stops after 500, and the leftover 0 is what marks the exponent
        // as too long.
        if (in.atDigit()) {
            r.failure = ScanFailure::ExponentTooLong;
            return r;
        }
        r.number.exponent = negative ? -e : e;
    }
    in.skipSpaces();
    if (!in.atEnd()) {
        r.failure = ScanFailure::TrailingCharacters;
    }
    return r;
}

}  // namespace chartfile
