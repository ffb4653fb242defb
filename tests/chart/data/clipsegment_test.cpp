#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/data/clipsegment.h"

TEST(ClipSegment, FarOffSegmentsKeepTheirDirection) {
    const ClipRect clip{0, 0, 100, 100};
    // From the middle towards a point some 10^600 pixels away, nearly straight down: the visible
    // part runs straight down, not towards a clamped corner.
    const auto s = clipSegment({50, 50}, {50 + 1e590L, 1e600L}, clip);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->from, (ClipPoint{50, 50}));
    EXPECT_NEAR(s->to.x, 50, 1e-6);
    EXPECT_DOUBLE_EQ(s->to.y, 100);
    // Both ends far away on opposite sides: the middle part crosses.
    const auto across = clipSegment({-1e15L, 50 - 1e5L}, {1e15L, 50 + 1e5L}, clip);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->from.y, 50, 1e-3);
    EXPECT_EQ(across->from.x, 0);
    EXPECT_EQ(across->to.x, 100);
    // Beyond what any precision resolves, the cut still lands on the rectangle.
    for (long double far : {1e600L, 1e4000L}) {
        if (const auto s = clipSegment({-far, -far / 3}, {far, far / 3 + 1}, clip)) {
            for (ClipPoint p : {s->from, s->to}) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100);
            }
        }
    }
    EXPECT_FALSE(clipSegment({-1e600L, -1e600L}, {-1e600L, 1e600L}, clip));
}
