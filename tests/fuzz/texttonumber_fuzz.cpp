#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "chartfile/numbertext/errors.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/numbertext/plainnumber.h"
#include "fuzzcheck.h"
#include "tests/support/doublebits.h"

// Any bytes, read as a number with either separator: a value or the conversion error with its
// message, nothing else; a value that fits a double writes and reads back.
namespace {

using fuzzcheck::check;

// A text read with "." agrees with the C library's reading in the "C" locale, up to the rounding
// of the extended steps, wherever the value lies in the normal range of a double.
void expectNearTheLibrary(std::string_view text, long double value) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string terminated(text);
    const long double reference = strtold_l(terminated.c_str(), nullptr, c);
    const long double magnitude = std::fabs(reference);
    if (magnitude < DBL_MIN || magnitude > DBL_MAX)
        return;
    check(std::fabs(value - reference) <= 1e-15L * magnitude, "value far from the library's", text);
}

// The double read, or nothing when the text is not a number or lies beyond the range.
std::optional<double> readWith(std::string_view text, char separator) {
    long double value = 0;
    try {
        value = chartfile::textToNumber(text, separator);
    } catch (const chartfile::EConvertError& e) {
        // A value longer than 100 bytes shows its first 100 and an ellipsis.
        const std::string shown = text.size() > 100
                                      ? std::string(text.substr(0, 100)) + "\xE2\x80\xA6"
                                      : std::string(text);
        const std::string message = "'" + shown + "' is not a valid floating point value";
        // what() ends at a NUL in the text, so the comparison does too.
        check(std::strcmp(e.what(), message.c_str()) == 0, "conversion message", e.what());
        return std::nullopt;
    }
    check(std::isfinite(value), "a text read as no finite number", text);
    if (separator == '.')
        expectNearTheLibrary(text, value);
    try {
        const double stored = chartfile::toDouble(value);
        check(std::isfinite(stored), "a read value stored as no finite double", text);
        fuzzcheck::expectReadsBack(stored, separator);
        return stored;
    } catch (const chartfile::EOverflow& e) {
        check(std::strcmp(e.what(), "Floating point overflow") == 0, "overflow message", e.what());
        check(std::fabs(value) > DBL_MAX, "overflow within the range", text);
        return std::nullopt;
    }
}

bool sameBits(std::optional<double> a, std::optional<double> b) {
    if (!a || !b)
        return !a && !b;
    return testsupport::bitsEqual(*a, *b);
}

// Load's one-pass reading of the text up to its first space, followed by more bytes, gives the
// whole-text reading's bits, or nothing where that fails.
void expectOnePassAsWhole(std::string_view text, char separator) {
    const std::size_t space = text.find(' ');
    const std::string_view value = text.substr(0, space);
    const std::optional<double> whole = readWith(value, separator);
    const std::string line = std::string(value) + " 7 \r\n";
    double got = 0;
    const char* const next =
        chartfile::readNumberBeforeSpace(line.data(), line.data() + line.size(), separator, got);
    if (next == nullptr) {
        check(!whole, "the one pass read nothing of a number", value);
        return;
    }
    check(whole.has_value(), "the one pass read a value the whole way refuses", value);
    check(next == line.data() + value.size() + 1, "the one pass ended elsewhere", value);
    check(testsupport::bitsEqual(*whole, got), "the one pass read other bits", value);
}

// The inline reading of plain values, where it takes one: Load's gives the whole-text reading's
// bits, Open's the nearest double, as from_chars reads it.
void expectPlainAsWhole(std::string_view text, char separator) {
    const std::string_view value = text.substr(0, text.find(' '));
    const std::string line = std::string(value) + " 7 \r\n" + std::string(16, 'x');
    chartfile::plainnumber::Plain plain;
    const char* const end =
        chartfile::plainnumber::scan(line.data(), line.data() + line.size(), separator, plain);
    if (end == nullptr)
        return;
    double got = 0;
    if (*end == ' ' && chartfile::plainnumber::roundedTwice(plain, got)) {
        const std::optional<double> whole = readWith(value, separator);
        check(whole.has_value(), "the inline reading read a value the whole way refuses", value);
        check(end == line.data() + value.size(), "the inline reading ended elsewhere", value);
        check(testsupport::bitsEqual(*whole, got), "the inline reading read other bits", value);
    }
    if (separator == '.' && chartfile::plainnumber::nearest(plain, got)) {
        double nearest = 0;
        const auto [stop, error] = std::from_chars(line.data(), end, nearest);
        check(error == std::errc() && stop == end, "from_chars reads the plain text otherwise",
              value);
        check(testsupport::bitsEqual(nearest, got), "the inline nearest is not from_chars'", value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> dot = readWith(text, '.');
    const std::optional<double> comma = readWith(text, ',');
    expectOnePassAsWhole(text, '.');
    expectOnePassAsWhole(text, ',');
    expectPlainAsWhole(text, '.');
    expectPlainAsWhole(text, ',');
    // Only a separator in the text can make the two readings differ.
    if (text.find_first_of(".,") == std::string_view::npos)
        check(sameBits(dot, comma), "the separator changed a text without one", text);
    return 0;
}
