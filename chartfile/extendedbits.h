#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

// Bit access to the x87 80-bit extended format, which number text is defined in: a 64-bit
// significand with an explicit integer bit, then 15 exponent bits (bias 16383) and the sign.
namespace chartfile {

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

}  // namespace chartfile
