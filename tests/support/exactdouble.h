#pragma once

#include <gtest/gtest.h>

#include "tests/support/doublebits.h"

// Exact comparison of doubles and extended values as GoogleTest assertions, with hexfloat and
// full decimal on failure. See doublebits.h for the two meanings.
namespace testsupport {

inline ::testing::AssertionResult sameBits(double expected, double actual) {
    if (bitsEqual(expected, actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected " << describe(expected) << ", got " << describe(actual);
}

inline ::testing::AssertionResult sameBits(long double expected, long double actual) {
    if (bitsEqual(expected, actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected " << describe(expected) << ", got " << describe(actual);
}

// Equal as numbers and of the same sign: a NaN never passes.
inline ::testing::AssertionResult sameValueAndSign(double got, double want) {
    if (equalWithSign(got, want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

}  // namespace testsupport
