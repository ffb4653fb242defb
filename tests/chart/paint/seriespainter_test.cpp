/*
 * Checks how a series is cut into runs of points that share one colour, without drawing anything.
 * Each case fills a point store, wraps it in a series and compares the runs with those expected,
 * so order and number count too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "chart/paint/seriespainter.h"

namespace {

// A Y value that is not a number breaks the line at that point.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// GoogleTest finds this printer by the argument's type, so it must stay outside the unnamed
// namespace above.
void PrintTo(const PointRun& r, std::ostream* os) {
    *os << "[" << r.first << ", " << r.last << "] " << std::hex << r.color;
}

TEST(LineRuns, SplitAtColourChangesAndGaps) {
    struct Case {
        const char* name;
        bool pointColors;
        std::vector<double> ys;
        std::vector<TColor> colors;
        // Both ends are inclusive, and neighbouring runs share the point where the colour changes:
        // {0, 1} is followed by {1, 3}.
        std::vector<PointRun> want;
    };
    const TColor a = clLime, b = clBlue, own = clRed;  // `own`: the series colour
    const std::vector<Case> cases = {
        {"one colour", true, {0, 1, 2, 3}, {a, a, a, a}, {{0, 3, a}}},
        // The segment to a point takes its colour; the first point's colour leads nothing.
        {"change", true, {0, 1, 2, 3}, {b, a, b, b}, {{0, 1, a}, {1, 3, b}}},
        {"every point", true, {0, 1, 2}, {a, b, a}, {{0, 1, b}, {1, 2, a}}},
        {"default is the series colour", true, {0, 1, 2}, {a, clDefault, own}, {{0, 2, own}}},
        {"gap", true, {0, 1, kGap, 3, 4}, {a, a, a, a, a}, {{0, 1, a}, {3, 4, a}}},
        // A point alone between gaps draws nothing.
        {"gap and change", true, {0, kGap, 2, 3, 4}, {a, a, a, b, b}, {{2, 4, b}}},
        {"fast line ignores colours", false, {0, 1, 2}, {a, b, a}, {{0, 2, own}}},
        {"fast line gap", false, {0, 1, kGap, 3}, {a, b, a, b}, {{0, 1, own}}},
    };
    for (const Case& c : cases) {
        PointStore points;
        for (std::size_t i = 0; i < c.ys.size(); ++i)
            points.add(static_cast<double>(i), c.ys[i], c.colors[i], PointStore::Placement::byX);
        SceneSeries s;
        s.points = &points;
        s.color = own;
        s.pen.Color = own;
        s.pointColors = c.pointColors;
        EXPECT_EQ(lineRuns(s), c.want) << c.name;
    }
}
