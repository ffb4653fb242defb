/*
 * Runs fieldValue over a table of fields, each with its decimal mark, and checks the kind reported
 * and, for numbers, the exact value. Separate tests cover the sign of a value too small for a
 * double and a written infinity.
 */
#include "chartfile/fieldvalue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

using chartfile::FieldValue;
using chartfile::fieldValue;
using Kind = FieldValue::Kind;

namespace {

struct Case {
    std::string_view field;
    char decimal;
    Kind kind;
    // Compared for numbers alone; rows of another kind hold 0 as a filler.
    double value;
};

// Values as hex floats: the nearest double, as the correctly rounded reading gives it.
constexpr Case kCases[] = {
    {"0.1", '.', Kind::number, 0x1.999999999999ap-4},
    {"  -2.5\t", '.', Kind::number, -2.5},
    {"+.5", '.', Kind::number, 0.5},
    {"5.", '.', Kind::number, 5},
    {"1e-5", '.', Kind::number, 0x1.4f8b588e368f1p-17},
    {"2.2250738585072011e-308", '.', Kind::number, 0x0.fffffffffffffp-1022},
    {"1e-400", '.', Kind::number, 0},
    {"1e400", '.', Kind::tooLarge, 0},
    {"-1.8e308", '.', Kind::tooLarge, 0},
    {"1,5", ',', Kind::number, 1.5},
    {"1,5", '.', Kind::notNumber, 0},
    {"1.5", ',', Kind::number, 1.5},  // a file with "," decimals may still write a "."
    {"1,5.2", ',', Kind::notNumber, 0},
    {"", '.', Kind::missing, 0},
    {"   ", '.', Kind::missing, 0},
    {"NaN", '.', Kind::missing, 0},
    {"nan", '.', Kind::missing, 0},
    {"NA", '.', Kind::missing, 0},
    {"five", '.', Kind::notNumber, 0},
    {"1e", '.', Kind::notNumber, 0},
    {"1 2", '.', Kind::notNumber, 0},
    {"0x10", '.', Kind::notNumber, 0},
    {"++1", '.', Kind::notNumber, 0},
};

}  // namespace

TEST(FieldValue, CaseTable) {
    for (const Case& c : kCases) {
        const FieldValue v = fieldValue(c.field, c.decimal);
        EXPECT_EQ(v.kind, c.kind) << '"' << c.field << '"';
        if (c.kind == Kind::number) {
            // Compared as bits, since == would let a zero of the wrong sign pass.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v.value), std::bit_cast<std::uint64_t>(c.value))
                << '"' << c.field << "\": " << std::hexfloat << v.value << " not " << c.value;
        }
    }
}

// The value rounds to zero, and -0 == 0 holds, so the sign bit is what shows that the minus
// survived.
TEST(FieldValue, TinyNegativeKeepsItsSign) {
    EXPECT_TRUE(std::signbit(fieldValue("-1e-400", '.').value));
}

// Written out, an infinity comes back as itself, whereas the table expects 1e400, a finite number
// past the range of double, to be tooLarge.
TEST(FieldValue, InfinityIsANumber) {
    EXPECT_EQ(fieldValue("-inf", '.').value, -INFINITY);
}
