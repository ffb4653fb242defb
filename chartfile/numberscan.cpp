#include "numberscan.h"

#include <cstddef>

namespace chartfile {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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
