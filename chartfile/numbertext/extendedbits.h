#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

// Bit access to the x87 80-bit extended format, which number text is defined in: a 64-bit
// significand with an explicit integer bit, then 15 exponent bits (bias 16383) and the sign.
namespace chartfile {

#if !defined(__x86_64__) && !defined(__i386__)
#error "number text needs long double to be the x87 80-bit extended format"
#endif
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "number text needs long double to be the x87 80-bit extended format");

struct ExtendedParts {
    bool negative;
    // Unbiased binary exponent: a normal value is significand * 2^(exponent - 63).
    int exponent;
    std::uint64_t significand;
};

inline ExtendedParts extendedParts(long double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    const unsigned top = unsigned(bytes[8]) | unsigned(bytes[9]) << 8;
    const int field = int(top & 0x7FFF);
    // Denormals (field 0) share the exponent of the smallest normals.
    return {(top & 0x8000) != 0, (field == 0 ? 1 : field) - 16383, significand};
}

// The binary exponent of a finite nonzero double once widened to extended, where even its
// denormals are normal: floor(log2 |v|), taken from the double's own bits.
inline int widenedExponent(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int field = int(bits >> 52 & 0x7FF);
    if (field != 0) {
        return field - 1023;
    }
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    return -1011 - std::countl_zero(fraction);
}

// An extended value below 2^63 in size rounded to an integer as the unit's store does it: to
// nearest, ties to even.
inline std::int64_t roundToInt64(long double v) {
    std::int64_t r;
    asm("fistpll %0" : "=m"(r) : "t"(v) : "st");
    return r;
}

}  // namespace chartfile
