#include "tests/support/doublebits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace testsupport {

namespace {

template <typename Float>
std::string describeAs(Float v, int digits) {
    char hex[60], dec[60];
    const auto h = std::to_chars(hex, hex + sizeof hex, v, std::chars_format::hex);
    const auto d = std::to_chars(dec, dec + sizeof dec, v, std::chars_format::general, digits);
    return std::string(hex, h.ptr) + " (" + std::string(dec, d.ptr) + ")";
}

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

struct ExtendedFields {
    bool negative;
    int exponent;
    std::uint64_t significand;
    bool operator==(const ExtendedFields&) const = default;
};

// Denormals (exponent field 0) share the exponent of the smallest normals.
ExtendedFields fieldsOf(long double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    const unsigned top = unsigned(bytes[8]) | unsigned(bytes[9]) << 8;
    const int field = int(top & 0x7FFF);
    return {(top & 0x8000) != 0, field == 0 ? 1 : field, significand};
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
    return fieldsOf(a) == fieldsOf(b);
}

bool equalWithSign(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace testsupport
