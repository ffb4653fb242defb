#pragma once

#include <cstdint>

// The digits half of writing a number: 15 significant digits and a decimal exponent.
namespace chartfile {

struct DecimalDigits {
    // 15 significant digits, 10^14 <= digits < 10^15 (trailing zeros still in place).
    std::uint64_t digits;
    // The value is about 0.d1d2...d15 * 10^exponent.
    int exponent;
};

// For a finite magnitude > 0, e.g. 0.1 -> {100000000000000, 0}, 1e15 -> {100000000000000, 16}.
DecimalDigits decimalDigits15(double magnitude);

// The 18 intermediate digits (10^17 <= digits < 10^18) the 15 are taken from, same exponent.
DecimalDigits decimalDigits18(double magnitude);

}  // namespace chartfile
