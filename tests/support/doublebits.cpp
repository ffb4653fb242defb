/*
 * Formats floating values for failure messages and compares them exactly. Both describe overloads
 * share one template and differ in digit count; each bitsEqual overload suits its type's storage.
 */
#include "tests/support/doublebits.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "chartfile/numbertext/extendedbits.h"

namespace testsupport {

namespace {

template <typename Float>
std::string describeAs(Float v, int digits) {
    // Both buffers hold the longest text at 17 or 21 digits. to_chars adds no terminator, so the
    // strings end at the returned pointers.
    char hex[60], dec[60];
    const auto h = std::to_chars(hex, hex + sizeof hex, v, std::chars_format::hex);
    const auto d = std::to_chars(dec, dec + sizeof dec, v, std::chars_format::general, digits);
    return std::string(hex, h.ptr) + " (" + std::string(dec, d.ptr) + ")";
}

// The same sign, exponent and significand fields, as the number text reads them.
bool sameFields(long double a, long double b) {
    // Comparing decoded fields keeps padding bytes out of the result.
    const chartfile::ExtendedParts x = chartfile::extendedParts(a), y = chartfile::extendedParts(b);
    return x.negative == y.negative && x.exponent == y.exponent && x.significand == y.significand;
}

}  // namespace

std::string describe(double v) {
    return describeAs(v, 17);
}

std::string describe(long double v) {
    return describeAs(v, 21);
}

bool bitsEqual(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool bitsEqual(long double a, long double b) {
    return sameFields(a, b);
}

bool equalWithSign(double a, double b) {
    // == alone takes 0 and -0 as equal, hence signbit.
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace testsupport
