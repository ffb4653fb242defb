#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/scale/tickchoice.h"

namespace {

// Stand-ins for fonts: a bottom label 7 pixels per character, a turned left label as long as a
// line is high; both with 8 pixels of space.
double acrossExtent(const std::string& text) {
    return 7.0 * static_cast<double>(text.size()) + 8;
}
double turnedExtent(const std::string&) {
    return 13 + 8;
}

std::size_t decimalsOf(const std::string& label) {
    const std::size_t dot = label.find('.');
    return dot == std::string::npos ? 0 : label.size() - dot - 1;
}

// The number that a label, its factor and its offset write.
long double readBack(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, v);
    return v;
}
long double valueOf(const std::string& label, const TickLabels& l) {
    const long double factor =
        l.factor.empty() ? 1 : readBack(l.factor.substr(2));  // "×" is two bytes
    const long double offset = l.offset.empty() ? 0 : readBack(l.offset);
    return readBack(label) * factor + offset;
}

struct Axis {
    double pixels;
    TextExtent extent;
};

// What every choice keeps to, whatever the range.
void expectReadableTicks(double min, double max, const Axis& axis) {
    const TickChoice t = chooseTicks(min, max, axis.pixels, axis.extent, '.');
    SCOPED_TRACE(testing::Message() << std::hexfloat << min << " .. " << max << std::defaultfloat
                                    << " (" << min << " .. " << max << ") on " << axis.pixels);
    ASSERT_GT(t.step, 0);
    ASSERT_GE(t.values.size(), 3u);
    ASSERT_EQ(t.labels.texts.size(), t.values.size());
    double widest = 0;
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        const std::string& label = t.labels.texts[i];
        EXPECT_GE(t.values[i], min);
        EXPECT_LE(t.values[i], max);
        EXPECT_LE(label.size(), kMaxLabelLength) << label;
        EXPECT_EQ(label.find('E'), std::string::npos) << label;
        EXPECT_EQ(decimalsOf(label), decimalsOf(t.labels.texts[0])) << label;
        if (i > 0) {
            EXPECT_LT(t.values[i - 1], t.values[i]);
            EXPECT_NE(t.labels.texts[i - 1], label);
        }
        // The label, its factor and offset name the tick's value.
        const long double tolerance = t.step * 1e-6L + valueSpacing(min, max);
        EXPECT_NEAR(static_cast<double>(valueOf(label, t.labels) - t.values[i]), 0,
                    static_cast<double>(tolerance))
            << label << " " << scaleText(t.labels);
        widest = std::max(widest, axis.extent(label));
    }
    // Every label fits between its neighbours, and the grid is about as dense as labels allow.
    const double pixelsPerStep = static_cast<double>(
        axis.pixels * (static_cast<long double>(t.step) / (static_cast<long double>(max) - min)));
    EXPECT_GE(pixelsPerStep, widest);
    // (Where the range holds only a few doubles, ticks keep two of them apart instead.)
    if (max - min >= 500 * valueSpacing(min, max)) {
        EXPECT_LT(pixelsPerStep, 3 * widest);
    }
}

}  // namespace

TEST(TickChoice, SampleCurveAxesGetTheUsualLabels) {
    const TickChoice x = chooseTicks(0, 300, 490, acrossExtent, '.');
    EXPECT_EQ(x.values, (std::vector<double>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220,
                                             240, 260, 280, 300}));
    EXPECT_EQ(x.labels.texts[15], "300");
    EXPECT_EQ(scaleText(x.labels), "");
    const TickChoice y = chooseTicks(-4, 4, 330, turnedExtent, '.');
    EXPECT_EQ(y.labels.texts,
              (std::vector<std::string>{"-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"}));
}

TEST(TickChoice, CloseValuesTellTheirScaleOnce) {
    struct Case {
        const char* name;
        double min, max;
        const char* scale;
        const char* last;
    };
    for (Case c : {
             Case{"a billion and a little", 1e9, 1e9 + 300, "+1E9", "300"},
             Case{"within 2E-12 of one", 1 - 2e-12, 1 + 2e-12, "\u00d71E-12 +1E0", "2.0"},
             Case{"values near 1E20", 1e20, 3e22, "\u00d71E22", "3.0"},
         }) {
        SCOPED_TRACE(c.name);
        const TickChoice t = chooseTicks(c.min, c.max, 330, turnedExtent, '.');
        EXPECT_EQ(scaleText(t.labels), c.scale);
        ASSERT_FALSE(t.labels.texts.empty());
        EXPECT_EQ(t.labels.texts.back(), c.last);
    }
}

// Widths from 1E-300 to 1E300, at offsets from zero to near the largest double, down to the
// narrowest view a zoom allows.
TEST(TickChoice, ReadableAtEveryWidthAndOffset) {
    const Axis axes[] = {{490, acrossExtent}, {330, turnedExtent}, {120, turnedExtent}};
    for (const Axis& axis : axes) {
        for (int e = -300; e <= 300; e += 7) {
            const double width = std::pow(10.0, e) * 1.37;
            for (double at : {0.0, -width / 3, 1.0, -150.0, 90.13264, 1e9, 7e20, -3e200, 1e300}) {
                const double spacing = valueSpacing(at, at + width);
                if (width < 500 * spacing || !std::isfinite(at + width))
                    continue;
                expectReadableTicks(at, at + width, axis);
            }
        }
        const double big = std::numeric_limits<double>::max();
        expectReadableTicks(-big, big, axis);
        expectReadableTicks(0, big, axis);
        // The narrowest views, 500 doubles wide, and data ranges narrower still.
        for (double at : {1.0, 150.0, 1e9, -2.5e-7, 1e300, 1e-300}) {
            for (double values : {500, 100, 20, 16})
                expectReadableTicks(at, at + values * valueSpacing(at, at), axis);
        }
    }
}

TEST(TickChoice, IndistinctEndsGiveOneTickInTheMiddle) {
    for (double at : {4.0, 0.0, -1e300, 1.0}) {
        const double max = at + 4 * valueSpacing(at, at);
        const TickChoice t = chooseTicks(at, max, 300, acrossExtent, '.');
        EXPECT_EQ(t.step, 0);
        ASSERT_EQ(t.values.size(), 1u) << at;
        EXPECT_GE(t.values[0], at);
        EXPECT_LE(t.values[0], max);
    }
}

TEST(TickChoice, NoPixelsOrNoFiniteRangeGiveNoTicks) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(chooseTicks(0, 1, 0, acrossExtent, '.').values.empty());
    EXPECT_TRUE(chooseTicks(0, 1, -5, acrossExtent, '.').values.empty());
    EXPECT_TRUE(chooseTicks(0, inf, 100, acrossExtent, '.').values.empty());
    EXPECT_TRUE(chooseTicks(std::nan(""), 1, 100, acrossExtent, '.').values.empty());
}

TEST(TickChoice, ATinyAxisKeepsOneLabelThatFits) {
    const TickChoice t = chooseTicks(0.15, 0.45, 5, acrossExtent, '.');
    ASSERT_EQ(t.values.size(), 1u);
    EXPECT_GT(t.step, 0);
}
