#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"

// The checks the fuzz targets share. A failed check aborts, which libFuzzer reports as a finding
// and the corpus replay as a failed test.
namespace fuzzcheck {

// Non-printable bytes as \xNN, so that the message shows the input exactly.
inline std::string printable(std::string_view bytes) {
    std::string out;
    for (const unsigned char c : bytes) {
        char buf[8];
        std::snprintf(buf, sizeof buf, c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
        out += buf;
    }
    return out;
}

inline void check(bool ok, const char* what, std::string_view detail = {}) {
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s: \"%s\"\n", what, printable(detail).c_str());
    std::abort();
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shape of a number text in the file: "NAN", "INF", "-INF", or an optional "-", digits without
// a leading zero (or the single 0), an optional separator and digits without a trailing zero, an
// optional "E" with an optional "-" and digits without a leading zero; at most 15 significant
// digits, and the scientific form has one digit before the separator.
inline bool matchesFileGrammar(std::string_view text, char separator) {
    if (text == "NAN" || text == "INF" || text == "-INF")
        return true;
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    const bool negative = i < text.size() && text[i] == '-';
    i += negative;
    const std::string_view whole = digits();
    if (whole.empty() || (whole.size() > 1 && whole[0] == '0'))
        return false;
    std::string_view fraction;
    if (i < text.size() && text[i] == separator) {
        ++i;
        fraction = digits();
        if (fraction.empty() || fraction.back() == '0')
            return false;
    }
    if (i < text.size() && text[i] == 'E') {
        ++i;
        i += i < text.size() && text[i] == '-';
        const std::string_view exponent = digits();
        if (exponent.empty() || exponent[0] == '0' || whole.size() != 1 || whole == "0")
            return false;
    }
    if (i != text.size() || (negative && whole == "0" && fraction.empty()))
        return false;
    const std::string all = std::string(whole) + std::string(fraction);
    const std::size_t first = all.find_first_not_of('0');
    return first == std::string::npos || all.find_last_not_of('0') - first < 15;
}

// A finite double written and read back differs from itself by at most half a unit in its 15th
// significant digit (and the step of a denormal, which holds fewer). Only the very largest
// doubles may fail to read back, as their 15 digits round up beyond the range.
inline void expectReadsBack(double value, char separator) {
    const std::string text = chartfile::numberToText(value, separator);
    check(matchesFileGrammar(text, separator), "number text out of the file grammar", text);
    double back = 0;
    try {
        back = chartfile::toDouble(chartfile::textToNumber(text, separator));
    } catch (const chartfile::EOverflow&) {
        check(std::fabs(value) > 1.797693134862315e308, "number text overflows on reading", text);
        return;
    } catch (const chartfile::EConvertError&) {
        check(false, "number text does not read back", text);
    }
    const double magnitude = std::fabs(value);
    const double step = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    const double tolerance = 5.000001e-15 * magnitude + step;
    check(std::fabs(back - value) <= tolerance, "number text reads back too far off", text);
    check(back == 0 || std::signbit(back) == std::signbit(value), "number text changes sign", text);
}

}  // namespace fuzzcheck
