#pragma once

#include <string_view>

// The grammar half of reading a number: which parts of the text are sign, digits and exponent.
namespace chartfile {

enum class ScanFailure {
    None,
    // Neither a digit nor the separator where the number should start (the empty text too).
    NoDigits,
    // Exponent digits left over once the exponent has reached 500.
    ExponentTooLong,
    // Something other than spaces after the number: a second separator, a letter, a tab...
    TrailingCharacters,
};

struct ScannedNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    // Signed, at most 4999 in size.
    int exponent = 0;
};

struct ScanResult {
    ScannedNumber number;
    ScanFailure failure = ScanFailure::None;
};

// Spaces (0x20 only), an optional sign, digits with at most one separator (a lone separator
// counts), an optional "E"/"e" with an optional sign and zero or more digits, spaces, the end.
ScanResult scanNumber(std::string_view text, char decimalSeparator);

}  // namespace chartfile
