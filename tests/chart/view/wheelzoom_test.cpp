/*
 * Checks the steps from a wheel event to a new view: the angle gives a scale, the modifiers give
 * the axes, and the ranges are scaled about an anchor value. A scale below 1 zooms in. A range
 * that cannot be scaled gives no result, and the view then keeps that axis as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "chart/view/chartmapping.h"
#include "chart/view/wheelzoom.h"

namespace {

void expectRange(const std::optional<AxisRange>& got, const std::optional<AxisRange>& want) {
    // Stops here on a mismatch, so the dereferences below run only when both hold a range.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!want)
        return;
    EXPECT_DOUBLE_EQ(got->Min, want->Min);
    EXPECT_DOUBLE_EQ(got->Max, want->Max);
}

}  // namespace

TEST(WheelZoom, RangesScaleAboutTheAnchor) {
    struct Case {
        const char* name;
        AxisRange range;
        double anchor, scale;
        std::optional<AxisRange> want;
    };
    // Each end keeps its distance to the anchor times the scale: 0..300 about 150 by 0.85 gives
    // 150 ± 127.5. Scaling ±1e308 by 1.5 leaves both ends finite, but their span of 3e308 is not,
    // so it is refused as well.
    const Case cases[] = {
        {"in about the middle", {0, 300}, 150, 0.85, AxisRange{22.5, 277.5}},
        {"in about the left end keeps it", {0, 300}, 0, 0.5, AxisRange{0, 150}},
        {"out about a quarter keeps it at a quarter", {0, 100}, 25, 2, AxisRange{-25, 175}},
        {"in about a negative range", {-8, -4}, -7, 0.5, AxisRange{-7.5, -5.5}},
        {"out beyond the double range", {-1e308, 1e308}, 0, 2, std::nullopt},
        {"out to a span beyond the double range", {-1e308, 1e308}, 0, 1.5, std::nullopt},
        {"in to 500 doubles", {1, 1 + 2000 * 0x1p-52}, 1, 0.25, AxisRange{1, 1 + 500 * 0x1p-52}},
        {"in below 500 doubles", {1, 1 + 2000 * 0x1p-52}, 1, 0.24, std::nullopt},
        {"out of a narrow range", {1, 1 + 1e-13}, 1, 2, AxisRange{1, 1 + 2e-13}},
        {"in on a single value", {5, 5}, 5, 0.85, std::nullopt},
        {"out of a single value", {5, 5}, 5, 2, AxisRange{5, 5}},
    };
    // Doubles just above 1 are 0x1p-52 apart, so 2000 of them scaled by 0.25 leave the 500 still
    // allowed, and by 0.24 only 480. The limit does not stop zooming out: 1e-13 is about 450
    // doubles and may still widen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRange(zoomedAbout(c.range, c.anchor, c.scale), c.want);
    }
}

TEST(WheelZoom, NotchesAndPartialNotches) {
    struct Case {
        int angleDelta;
        double scale;
    };
    // The scale is 0.85 to the power of angleDelta / 120, so partial notches add up to the same
    // zoom as a whole one: two of 60 multiply to 0.85.
    for (Case c : {Case{120, 0.85},
                   {-120, 1 / 0.85},
                   {240, 0.85 * 0.85},
                   {60, std::sqrt(0.85)},
                   {-30, std::pow(0.85, -0.25)},
                   {0, 1}}) {
        EXPECT_DOUBLE_EQ(wheelZoomScale(c.angleDelta), c.scale) << c.angleDelta;
    }
}

TEST(WheelZoom, ModifiersChooseTheAxes) {
    struct Case {
        Qt::KeyboardModifiers mods;
        ZoomAxes axes;
    };
    // Control and Shift each pick one axis; both together mean the same as neither.
    for (Case c : {Case{Qt::NoModifier, ZoomAxes::Both},
                   {Qt::ControlModifier, ZoomAxes::X},
                   {Qt::ShiftModifier, ZoomAxes::Y},
                   {Qt::ControlModifier | Qt::ShiftModifier, ZoomAxes::Both},
                   {Qt::AltModifier, ZoomAxes::Both}}) {
        EXPECT_EQ(zoomAxesFor(c.mods), c.axes) << c.mods.toInt();
    }
}

TEST(WheelZoom, OnlyTheChosenAxisScales) {
    const ChartView v{{0, 300}, {-4, 4}};
    // The Y anchor has no effect here; X becomes 150 ± 75.
    EXPECT_EQ(zoomedViewAbout(v, 150, 0, 0.5, ZoomAxes::X), (ChartView{{75, 225}, {-4, 4}}));
    EXPECT_EQ(zoomedViewAbout(v, 150, 0, 0.5, ZoomAxes::Y), (ChartView{{0, 300}, {-2, 2}}));
    // An axis that cannot scale stays while the other one does.
    const ChartView flat{{0, 300}, {1, 1}};
    EXPECT_EQ(zoomedViewAbout(flat, 0, 1, 0.5, ZoomAxes::Both), (ChartView{{0, 150}, {1, 1}}));
}
