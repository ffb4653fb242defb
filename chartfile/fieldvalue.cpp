/*
 * Turns one field of a delimited text into a kind and a value: blanks are trimmed, missing markers
 * sorted out, and the rest converted as a number or as a date and time. Number text is first
 * brought into the form std::from_chars accepts, and a result out of range is then sorted into
 * zero or too large from its digits. Times go through readDateTime with a LocalClock that the
 * caller may keep from field to field.
 */
#include "chartfile/fieldvalue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "chartfile/timetext/datetimetext.h"
#include "chartfile/timetext/localclock.h"

namespace chartfile {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view field) {
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    return field;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a number that from_chars found out of range is too large rather than too small, from
// the power of ten of its first significant digit (the two ranges lie hundreds of powers apart).
bool beyondLargest(std::string_view number) {
    std::size_t i = 0;
    while (i < number.size() && number[i] == '0')
        ++i;
    // Takes text without a sign. "1234e400" gives 3 + 400, so too large; "0.001e-400" gives -3 -
    // 400, so too small.
    long power = -1;
    for (; i < number.size() && isDigit(number[i]); ++i)
        ++power;
    if (power < 0 && i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --power;
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    long exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;
        // The cap keeps a long run of exponent digits from overflowing while leaving the sign of
        // the sum clear.
        for (; i < number.size() && isDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000L);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent > 0;
}

}  // namespace

FieldValue fieldValue(std::string_view field, char decimal) {
    field = trimmed(field);
    if (field.empty() || field == "NA")
        return {};
    // from_chars takes no "+" and only "." for the point.
    std::string_view number = field;
    if (number.size() > 1 && number[0] == '+' && (isDigit(number[1]) || number[1] == '.'))
        number.remove_prefix(1);
    char copy[64];
    // With ',' as separator "1,5" becomes "1.5", but "1.234,5" is refused, as its point would
    // otherwise pass for a decimal one. `number` then views `copy`, which must outlive the parsing
    // below.
    if (decimal != '.' && number.find(decimal) != std::string_view::npos) {
        if (number.size() > sizeof copy || number.find('.') != std::string_view::npos)
            return {.kind = FieldValue::Kind::notNumber};
        std::replace_copy(number.begin(), number.end(), copy, decimal, '.');
        number = std::string_view(copy, number.size());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops quietly at the first character it can't use, so "12abc" is caught only by
    // the end check.
    if (end != number.data() + number.size() || error == std::errc::invalid_argument)
        return {.kind = FieldValue::Kind::notNumber};
    if (error == std::errc::result_out_of_range) {
        if (beyondLargest(number[0] == '-' ? number.substr(1) : number))
            return {.kind = FieldValue::Kind::tooLarge};
        // from_chars leaves `value` alone when out of range; "-1e-400" keeps its sign as -0.0.
        value = number[0] == '-' ? -0.0 : 0.0;
    }
    if (std::isnan(value))
        return {};
    return {.kind = FieldValue::Kind::number, .value = value};
}

FieldValue timeFieldValue(std::string_view field) {
    LocalClock clock;
    return timeFieldValue(field, clock);
}

FieldValue timeFieldValue(std::string_view field, LocalClock& clock) {
    field = trimmed(field);
    if (field.empty() || field == "NA" || field == "NaN" || field == "nan")
        return {};
    const DateTimeResult t = readDateTime(field, clock);
    if (t.failure != DateTimeFailure::None)
        return {.kind = FieldValue::Kind::notTime};
    return {.kind = FieldValue::Kind::number, .value = t.seconds};
}

}  // namespace chartfile
