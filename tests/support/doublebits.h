#pragma once

#include <bit>
#include <cstdint>
#include <string>

// Exact comparison of doubles and extended values, and their text for failure messages. Two
// meanings of "the same", kept apart on purpose:
//  - bitsEqual: the same bits (a NaN matches a NaN of the same bits, 0 and -0 differ);
//  - equalWithSign: equal as numbers and of the same sign (no NaN matches, 0 and -0 differ).
namespace testsupport {

// Hexfloat and full decimal (17 significant digits, for long double 21), e.g.
// "1.999999999999ap-4 (0.10000000000000001)".
std::string describe(double v);
std::string describe(long double v);

inline double fromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

bool bitsEqual(double a, double b);
// The x87 extended format: sign, exponent and 64-bit significand; padding bytes do not count.
bool bitsEqual(long double a, long double b);
bool equalWithSign(double a, double b);

}  // namespace testsupport
