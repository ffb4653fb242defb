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
    return (v & high) == threes && ((v + 0x0606060606060606) & high) == threes;
}

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(char c) {
        if (atEnd() || text_[pos_] != c) {
            return false;
        }
        ++pos_;
        return true;
    }
    std::string_view takeDigits() {
        const std::size_t start = pos_;
        while (text_.size() - pos_ >= 8 && eightDigits(text_.data() + pos_)) {
            pos_ += 8;
        }
        while (!atEnd() && isDigit(text_[pos_])) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // Exponent digits while the value is below 500.
    int takeExponent() {
        int e = 0;
        while (!atEnd() && isDigit(text_[pos_]) && e < 500) {
            e = e * 10 + (text_[pos_++] - '0');
        }
        return e;
    }
    bool atDigit() const { return !atEnd() && isDigit(text_[pos_]); }
    void skipSpaces() {
        while (take(' ')) {
        }
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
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
    in.skipSpaces();
    if (!in.atEnd()) {
        r.failure = ScanFailure::TrailingCharacters;
    }
    return r;
}

}  // namespace chartfile
