/*
 * Pins down the text form of number ticks given as whole units times a power of ten, so that no
 * expected label depends on binary rounding. labelTicks splits such values into short texts, a
 * shared factor and a shared offset, and label x factor + offset gives the value back. The E
 * notation of factor and offset is also checked by itself through eForm, and the single string
 * that scaleText makes of the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/scale/ticklabels.h"

namespace {

// The sum is worked out in 64 bits, which the trillions below need: stepping(-4, 2, 4) gives -4,
// -2, 0, 2.
std::vector<std::int64_t> stepping(std::int64_t first, std::int64_t step, int count) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + i * step);
    return out;
}

}  // namespace

TEST(TickLabels, ShortLabelsWithAFactorOrAnOffsetWhereTheValuesNeedThem) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> units;
        // A tick's value is its unit times 10^exponent: units 0, 2, 4, 6 with exponent 1 stand for
        // 0, 20, 40, 60.
        int exponent;
        std::vector<std::string> texts;
        const char* factor;
        const char* offset;
    };
    // In "150 closely" the first unit, 1499999999996 at 1E-10, is 149.9999999996. Taking off the
    // offset 1.5E2 leaves -4E-10, which the factor 1E-10 shortens to "-4".
    const Case cases[] = {
        {"sample X", stepping(0, 2, 4), 1, {"0", "20", "40", "60"}, "", ""},
        {"sample Y",
         stepping(-4, 1, 9),
         0,
         {"-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"},
         "",
         ""},
        {"halves share one decimal", stepping(0, 5, 4), -1, {"0.0", "0.5", "1.0", "1.5"}, "", ""},
        {"common zeros leave the units", stepping(0, 50, 3), -2, {"0.0", "0.5", "1.0"}, "", ""},
        {"quarters", stepping(-25, 25, 3), -2, {"-0.25", "0.00", "0.25"}, "", ""},
        {"ten thousandths stay plain",
         stepping(1, 1, 3),
         -4,
         {"0.0001", "0.0002", "0.0003"},
         "",
         ""},
        {"hundred thousands stay plain", stepping(0, 5, 3), 4, {"0", "50000", "100000"}, "", ""},
        {"a million takes a factor", stepping(0, 5, 3), 5, {"0.0", "0.5", "1.0"}, "\u00d71E6", ""},
        {"millions take a factor", stepping(1, 1, 3), 7, {"1", "2", "3"}, "\u00d71E7", ""},
        {"a factor keeps one leading digit",
         stepping(10, 5, 3),
         19,
         {"1.0", "1.5", "2.0"},
         "\u00d71E20",
         ""},
        {"small values take a factor",
         stepping(5, 5, 3),
         -14,
         {"0.5", "1.0", "1.5"},
         "\u00d71E-13",
         ""},
        {"a billion and a little",
         stepping(100000000, 5, 7),
         1,
         {"0", "50", "100", "150", "200", "250", "300"},
         "",
         "+1E9"},
        {"150 closely",
         stepping(1500000000000 - 4, 2, 4),
         -10,
         {"-4", "-2", "0", "2"},
         "\u00d71E-10",
         "+1.5E2"},
        {"near one", stepping(9999999999995, 5, 3), -13, {"-5", "0", "5"}, "\u00d71E-13", "+1E0"},
        {"negative values keep their offset's sign",
         stepping(-1000000030, 10, 4),
         0,
         {"-30", "-20", "-10", "0"},
         "",
         "-1E9"},
        {"the wheel's deep zoom",
         stepping(9013264000000, 5, 3),
         -11,
         {"0.0", "0.5", "1.0"},
         "\u00d71E-10",
         "+9.013264E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TickLabels l = labelTicks(c.units, c.exponent, '.');
        EXPECT_EQ(l.texts, c.texts);
        EXPECT_EQ(l.factor, c.factor);
        EXPECT_EQ(l.offset, c.offset);
    }
}

TEST(TickLabels, WriteTheDecimalSeparatorInForce) {
    // Units around 1.5E12 at 1E-11 are values around 15, so the offset 1,5E1 has a decimal and
    // shows the separator as well.
    const TickLabels l = labelTicks(stepping(1500000000000 - 5, 5, 3), -11, ',');
    EXPECT_EQ(l.texts, (std::vector<std::string>{"-5", "0", "5"}));
    EXPECT_EQ(l.factor, "\u00d71E-11");
    EXPECT_EQ(l.offset, "+1,5E1");
    EXPECT_EQ(scaleText(l), "\u00d71E-11 +1,5E1");
    EXPECT_EQ(labelTicks(stepping(0, 5, 3), -1, ',').texts,
              (std::vector<std::string>{"0,0", "0,5", "1,0"}));
}

TEST(TickLabels, EFormOfOffsetsAndFactors) {
    // 15 x 10^1 is 150, written with one digit before the separator; the last argument asks for a
    // plus sign on positive numbers.
    EXPECT_EQ(eForm(15, 1, '.', true), "+1.5E2");
    EXPECT_EQ(eForm(-15, 1, '.', true), "-1.5E2");
    EXPECT_EQ(eForm(1, -12, '.', false), "1E-12");
    // Trailing zeros are dropped: 1200 becomes 1.2E3, not 1.200E3.
    EXPECT_EQ(eForm(1200, 0, '.', false), "1.2E3");
    EXPECT_EQ(eForm(9013264, -5, ',', true), "+9,013264E1");
    EXPECT_EQ(eForm(1, 308, '.', false), "1E308");
}

TEST(TickLabels, ScaleTextJoinsFactorAndOffset) {
    // A part that is empty must leave no stray space behind.
    EXPECT_EQ(scaleText({{}, "", ""}), "");
    EXPECT_EQ(scaleText({{}, "\u00d71E7", ""}), "\u00d71E7");
    EXPECT_EQ(scaleText({{}, "", "+1E9"}), "+1E9");
}
