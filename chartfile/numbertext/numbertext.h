#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text form of numbers in the chart data file, both ways. Plain C++: no locale, no Qt.
namespace chartfile {

// General form with 15 significant digits, e.g. 0.1 -> "0.1", 1e15 -> "1E15", 1e-5 -> "1E-5".
std::string numberToText(double value, char decimalSeparator);

// The longest text numberToText gives ("-1.23456789012345E-308" and the like), with room to spare.
constexpr std::size_t maxNumberTextSize = 32;

// The same text written at out, for callers that build long texts; returns the end.
char* writeNumber(double value, char decimalSeparator, char* out);

// Reads a whole text as a number in extended precision; throws EConvertError otherwise.
long double textToNumber(std::string_view text, char decimalSeparator);

// The number text from `from` up to the first space, read as toDouble(textToNumber(...)) reads
// it, in one pass and in double arithmetic wherever that gives the same bits; returns just past
// the space. Null, with `value` untouched, where that text is no number or its value lies beyond
// the range of a double, or where `end` or a character no number holds comes before a space:
// textToNumber and toDouble of the text then say why.
const char* readNumberBeforeSpace(const char* from, const char* end, char decimalSeparator,
                                  double& value);

// Throws the conversion error naming `text`, the first 100 bytes of it and an ellipsis where it
// is longer.
[[noreturn]] void notANumber(std::string_view text);

// Stores a read value as a double; throws EOverflow beyond the double range. A value below it
// gives 0 or a denormal. Inline, as a long double argument would travel through memory.
inline double toDouble(long double value);

namespace detail {
[[noreturn]] void throwOverflow();
}

// Whether a value stored as a double stays finite.
inline bool withinDoubleRange(long double value) {
    // DBL_MAX plus half its last step: from there on (a tie that rounds to even) the nearest
    // double is infinite. Checked here because the conversion itself raises nothing.
    constexpr long double limit = 0x1.fffffffffffff8p+1023L;
    return value < limit && value > -limit;
}

inline double toDouble(long double value) {
    if (!withinDoubleRange(value)) {
        detail::throwOverflow();
    }
    return static_cast<double>(value);
}

}  // namespace chartfile
