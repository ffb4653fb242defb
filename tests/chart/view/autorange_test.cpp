/*
 * Checks automaticRange, which turns the range of the data into the range an axis shows. A range
 * holding a single value is widened on both sides, while a range of real width or no range comes
 * back unchanged. The widened range is also held against narrowestSpan, so that a view starting
 * from it can still be zoomed.
 */
#include "chart/view/autorange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/view/zoompan.h"

TEST(AutomaticRange, ASingleValueGetsAUnitOfItsLeadingDigitOnEitherSide) {
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double value;
        AxisRange want;
    };
    // The unit is the power of ten of the leading digit: 42 gives 10 and so 32..52, 0.999 gives
    // 0.1. Zero has no leading digit and takes 1. At the largest double one end stops at the limit
    // instead of overflowing.
    for (const Case& c : {
             Case{"42", 42, {32, 52}},
             Case{"zero", 0, {-1, 1}},
             Case{"negative", -7, {-8, -6}},
             Case{"a power of ten", 100, {0, 200}},
             Case{"just below one", 0.999, {0.899, 1.099}},
             Case{"a fraction", 0.3, {0.3 - 0.1, 0.3 + 0.1}},
             Case{"huge", 1e300, {0, 2e300}},
             Case{"the largest double", largest, {largest - 1e308, largest}},
             Case{"the most negative double", -largest, {-largest, -largest + 1e308}},
         }) {
        SCOPED_TRACE(c.name);
        const auto r = automaticRange(AxisRange{c.value, c.value});
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->Min, c.want.Min);
        EXPECT_DOUBLE_EQ(r->Max, c.want.Max);
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so these two check exactly
        // that the value lies inside.
        EXPECT_LE(r->Min, c.value);
        EXPECT_GE(r->Max, c.value);
    }
}

// Where a unit of the leading digit would be fewer doubles than a zoom may show, the range is
// still one that zooming can narrow.
TEST(AutomaticRange, TheSmallestValuesStillSpanAZoomableRange) {
    for (const double v : {5e-324, -5e-324, 1e-320, 2.2250738585072014e-308}) {
        SCOPED_TRACE(v);
        const auto r = automaticRange(AxisRange{v, v});
        ASSERT_TRUE(r);
        EXPECT_LT(r->Min, v);
        EXPECT_GT(r->Max, v);
        EXPECT_GE(r->Max - r->Min, narrowestSpan(*r));
    }
}

TEST(AutomaticRange, ARangeOfValuesAndNoneStayAsTheyAre) {
    EXPECT_EQ(automaticRange(AxisRange{1, 1.5}), (AxisRange{1, 1.5}));
    EXPECT_EQ(automaticRange(AxisRange{0, 300}), (AxisRange{0, 300}));
    EXPECT_EQ(automaticRange(std::nullopt), std::nullopt);
}
