#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "chartfile/numbertext/extendedbits.h"

// Exact comparison of doubles and extended values, with hexfloat and full decimal on failure.
namespace testutil {

inline std::string describe(double v) {
    char hex[40], dec[40];
    const auto h = std::to_chars(hex, hex + sizeof hex, v, std::chars_format::hex);
    const auto d = std::to_chars(dec, dec + sizeof dec, v, std::chars_format::general, 17);
    return std::string(hex, h.ptr) + " (" + std::string(dec, d.ptr) + ")";
}

inline std::string describe(long double v) {
    char hex[60], dec[60];
    const auto h = std::to_chars(hex, hex + sizeof hex, v, std::chars_format::hex);
    const auto d = std::to_chars(dec, dec + sizeof dec, v, std::chars_format::general, 21);
    return std::string(hex, h.ptr) + " (" + std::string(dec, d.ptr) + ")";
}

inline double fromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

inline ::testing::AssertionResult sameBits(double expected, double actual) {
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected " << describe(expected) << ", got " << describe(actual);
}

inline ::testing::AssertionResult sameBits(long double expected, long double actual) {
    const chartfile::ExtendedParts e = chartfile::extendedParts(expected);
    const chartfile::ExtendedParts a = chartfile::extendedParts(actual);
    if (e.negative == a.negative && e.exponent == a.exponent && e.significand == a.significand) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected " << describe(expected) << ", got " << describe(actual);
}

}  // namespace testutil
