#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/view/axisscale.h"
#include "chart/view/numberformat.h"

namespace {

// A label is 7 pixels per character plus 8 of space, as a stand-in for a font.
double fakeExtent(const AxisTicks& t) {
    double widest = 0;
    for (double v : t.values) {
        widest = std::max(widest, 7.0 * formatAxisLabel(v, t.step, {}).size());
    }
    return widest + 8;
}

bool isRoundStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    return std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9;
}

bool isFive(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::fabs(step / power - 5) < 1e-9;
}

}  // namespace

TEST(AxisTicks, RoundStepsInsideTheRangeWithRoomForEveryLabel) {
    struct Case {
        AxisRange range;
        double pixels;
    };
    const double big = std::numeric_limits<double>::max();
    for (Case c : std::initializer_list<Case>{
             {{0, 300}, 490},
             {{-4, 4}, 340},
             {{-3.99756405, 3.99756405}, 340},
             {{1, 3.0000000000000004}, 340},
             {{-20000, 102222}, 340},
             {{1e-19, 4e-18}, 300},
             {{-2.2e-19, 3.5e-18}, 12},
             {{0, 1e300}, 500},
             {{-1e300, 1e300}, 500},
             {{-big, big}, 500},
             {{0.15, 0.45}, 5},
             {{7, 7.000001}, 200},
         }) {
        const AxisTicks t = chooseAxisTicks(c.range, c.pixels, fakeExtent);
        SCOPED_TRACE(testing::Message()
                     << c.range.Min << " .. " << c.range.Max << " on " << c.pixels << " px");
        ASSERT_GT(t.step, 0);
        EXPECT_TRUE(std::isfinite(t.step));
        EXPECT_TRUE(isRoundStep(t.step)) << t.step;
        for (double v : t.values) {
            EXPECT_GE(v, c.range.Min);
            EXPECT_LE(v, c.range.Max);
            // Every value is a multiple of the step, so the labels read as round numbers.
            EXPECT_NEAR(v / t.step, std::round(v / t.step), 1e-6);
        }
        if (t.values.size() > 1) {
            const double pixelsPerStep =
                t.step / (c.range.Max / 2 - c.range.Min / 2) / 2 * c.pixels;
            EXPECT_GE(pixelsPerStep, fakeExtent(t));
            // The next finer step would not have fitted: the grid is as fine as it can be.
            const double finerStep = t.step / (isFive(t.step) ? 2.5 : 2);
            const AxisTicks finer{finerStep, multiplesIn(c.range, finerStep)};
            if (finer.values.size() > 1) {
                EXPECT_LT(pixelsPerStep * (finerStep / t.step), fakeExtent(finer));
            }
        }
    }
}

TEST(AxisTicks, SampleCurveAxesGetTheUsualLabels) {
    EXPECT_EQ(chooseAxisTicks({0, 300}, 490, fakeExtent).values,
              (std::vector<double>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260,
                                   280, 300}));
    EXPECT_EQ(chooseAxisTicks({-4, 4}, 340, fakeExtent).values,
              (std::vector<double>{-4, -3, -2, -1, 0, 1, 2, 3, 4}));
}

TEST(AxisTicks, EqualOrIndistinctEndsGiveOneLabelInTheMiddle) {
    for (AxisRange r : {AxisRange{4, 4}, AxisRange{0, 0}, AxisRange{-1e300, -1e300},
                        AxisRange{1e300, std::nextafter(1e300, 2e300)}, AxisRange{1, 1 + 1e-15}}) {
        const AxisTicks t = chooseAxisTicks(r, 300, fakeExtent);
        EXPECT_EQ(t.step, 0);
        ASSERT_EQ(t.values.size(), 1u) << r.Min;
        EXPECT_GE(t.values[0], r.Min);
        EXPECT_LE(t.values[0], r.Max);
    }
}

TEST(AxisTicks, NoPixelsOrNoFiniteRangeGiveNoTicks) {
    EXPECT_TRUE(chooseAxisTicks({0, 1}, 0, fakeExtent).values.empty());
    EXPECT_TRUE(chooseAxisTicks({0, 1}, -5, fakeExtent).values.empty());
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(chooseAxisTicks({0, inf}, 100, fakeExtent).values.empty());
    EXPECT_TRUE(chooseAxisTicks({std::nan(""), 1}, 100, fakeExtent).values.empty());
}

TEST(AxisTicks, RoundStepSequence) {
    EXPECT_EQ(roundStepAtLeast(0.7), 1);
    EXPECT_EQ(roundStepAtLeast(1), 1);
    EXPECT_EQ(roundStepAtLeast(1.01), 2);
    EXPECT_EQ(roundStepAtLeast(3), 5);
    EXPECT_EQ(roundStepAtLeast(6), 10);
    EXPECT_DOUBLE_EQ(roundStepAtLeast(1.2e-19), 2e-19);
    EXPECT_DOUBLE_EQ(nextRoundStep(1e-19), 2e-19);
    EXPECT_DOUBLE_EQ(nextRoundStep(2e-19), 5e-19);
    EXPECT_DOUBLE_EQ(nextRoundStep(5e-19), 1e-18);
    EXPECT_DOUBLE_EQ(nextRoundStep(50), 100);
}
