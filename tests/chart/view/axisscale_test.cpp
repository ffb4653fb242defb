/*
 * Checks chooseAxisTicks, which picks tick values, their step and label texts for a range and a
 * length in pixels, plus a scale text for what the labels leave out. The label width comes from a
 * callback, so the expected steps depend on fakeExtent and not on an installed font. The cases
 * cover plain numbers, other separators, a single value, input without ticks, and time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "chart/view/axisscale.h"
#include "tests/support/timezone.h"

namespace {

// A label is 7 pixels per character plus 8 of space, as a stand-in for a font.
double fakeExtent(const QString& label) {
    return 7.0 * label.size() + 8;
}

std::vector<std::string> texts(const AxisTicks& t) {
    std::vector<std::string> out;
    for (const QString& label : t.labels)
        out.push_back(label.toStdString());
    return out;
}

constexpr NumberSeparators kDot{'.', ','};

}  // namespace

TEST(AxisTicks, SampleCurveAxesGetTheUsualLabels) {
    // Step 20 puts the labels about 490 / 15 = 32.7 pixels apart, enough for the 29 of "300"; step
    // 10 would leave only about 16.
    const AxisTicks x = chooseAxisTicks({0, 300}, 490, fakeExtent, kDot);
    EXPECT_EQ(x.values, (std::vector<double>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220,
                                             240, 260, 280, 300}));
    EXPECT_EQ(x.step, 20);
    EXPECT_EQ(texts(x)[1], "20");
    EXPECT_TRUE(x.scale.isEmpty());
}

TEST(AxisTicks, LabelsAndScaleCarryTheSeparatorInForce) {
    const AxisTicks t = chooseAxisTicks({-0.5, 0.5}, 300, fakeExtent, {',', '.'});
    for (const std::string& label : texts(t))
        EXPECT_EQ(label.find('.'), std::string::npos) << label;
    EXPECT_NE(texts(t).front().find(','), std::string::npos);
    const AxisTicks close =
        chooseAxisTicks({150 - 4e-10, 150 + 4e-10}, 490, fakeExtent, {',', '.'});
    // The scale tells how to read a label back: 4 stands for 4 × 1E-10 + 150. Its own decimal sign
    // follows the separators too.
    EXPECT_EQ(close.scale.toStdString(), "\u00d71E-10 +1,5E2");
}

TEST(AxisTicks, ALoneLabelIsTheValueText) {
    // The callback ignores the value, so the label can match only if its text is used in place of
    // 7. The callback's text has no grouping; the separators are added afterwards.
    const ValueText valueText = [](double, char) { return std::string("1234567.5"); };
    const AxisTicks t = chooseAxisTicks({7, 7}, 300, fakeExtent, kDot, valueText);
    EXPECT_EQ(t.step, 0);
    EXPECT_EQ(t.values, std::vector<double>{7});
    EXPECT_EQ(texts(t), std::vector<std::string>{"1,234,567.5"});
    EXPECT_TRUE(t.scale.isEmpty());
}

TEST(AxisTicks, NoPixelsOrNoFiniteRangeGiveNoTicks) {
    EXPECT_TRUE(chooseAxisTicks({0, 1}, 0, fakeExtent, kDot).values.empty());
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(chooseAxisTicks({0, inf}, 100, fakeExtent, kDot).labels.empty());
}

TEST(AxisTicks, ATimeAxisWritesItsSharedDateAsItsScale) {
    // The expected date and times hold in UTC only, whatever zone the machine is set to.
    const ScopedTimeZone utc("UTC");
    const double t = 1798207530.25;  // 2026-12-25T14:05:30.250Z
    const AxisTicks time =
        chooseAxisTicks({t, t + 3000}, 490, fakeExtent, kDot, {}, AxisKind::Time);
    EXPECT_EQ(time.scale, QStringLiteral("2026-12-25"));
    // Ticks fall on whole multiples of the step, so after 14:05:30 the first one at 300 seconds is
    // 14:10. That step is 49 pixels, just above the 43 of a five-character label.
    EXPECT_EQ(texts(time).front(), "14:10");
    EXPECT_EQ(time.step, 300);
    // Beyond the year 9999 it falls back to numbers.
    const AxisTicks far =
        chooseAxisTicks({1e12, 1e12 + 3000}, 490, fakeExtent, kDot, {}, AxisKind::Time);
    EXPECT_EQ(far.scale, QStringLiteral("+1E12"));
}
