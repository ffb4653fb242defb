#include <gtest/gtest.h>

#include "chart/view/chartdrag.h"

namespace {

// 101 pixels each way: pixel 10 + v shows the value v on X, pixel 110 - v on Y.
const ChartMapping kMapping({0, 100}, {0, 100}, QRect(10, 10, 101, 101));

ChartDrag boxTo(QPoint from, QPoint to) {
    ChartDrag d = ChartDrag::box(from, kMapping);
    d.moveTo((from + to) / 2);
    d.moveTo(to);
    return d;
}

}  // namespace

TEST(ChartDrag, TheBoxStaysInsideThePlot) {
    struct Case {
        const char* name;
        QPoint from, to;
        QRect box;
        DragKind outcome;
    };
    const Case cases[] = {
        {"inside", {30, 30}, {60, 70}, QRect(QPoint(30, 30), QPoint(60, 70)), DragKind::Zoom},
        {"beyond the lower right corner (legend, labels)",
         {30, 30},
         {400, 300},
         QRect(QPoint(30, 30), QPoint(110, 110)),
         DragKind::Zoom},
        {"beyond the right edge near it: too narrow inside",
         {107, 30},
         {200, 80},
         QRect(QPoint(107, 30), QPoint(110, 80)),
         DragKind::None},
        {"left past the edge from near it still restores",
         {12, 50},
         {-40, 50},
         QRect(QPoint(10, 50), QPoint(12, 50)),
         DragKind::Restore},
        {"up past the top",
         {50, 12},
         {50, -30},
         QRect(QPoint(50, 10), QPoint(50, 12)),
         DragKind::Restore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartDrag d = boxTo(c.from, c.to);
        EXPECT_EQ(d.box(), c.box);
        EXPECT_EQ(d.outcome(), c.outcome);
        EXPECT_FALSE(d.panView(TPanningMode::pmBoth)) << "a box never pans";
    }
    // The view of a box clipped at the corner ends at the plot's last values.
    EXPECT_EQ(boxTo({30, 30}, {400, 300}).boxView(), (ChartView{{20, 100}, {0, 80}}));
}

TEST(ChartDrag, ARightPressPansOnlyOnceItHasMovedFivePixels) {
    ChartDrag d = ChartDrag::pan({50, 50}, kMapping, true);
    EXPECT_EQ(d.button(), Qt::RightButton);
    d.moveTo({54, 46});
    EXPECT_TRUE(d.click());
    EXPECT_FALSE(d.panView(TPanningMode::pmBoth));
    d.moveTo({50, 55});
    EXPECT_FALSE(d.click());
    EXPECT_EQ(d.panView(TPanningMode::pmBoth), (ChartView{{0, 100}, {5, 105}}));
    // Back near the press it is still a drag, and pans back.
    d.moveTo({51, 50});
    EXPECT_FALSE(d.click());
    EXPECT_EQ(d.panView(TPanningMode::pmBoth), (ChartView{{-1, 99}, {0, 100}}));

    // Off the data a right drag is neither a pan nor a click.
    ChartDrag off = ChartDrag::pan({5, 50}, kMapping, false);
    off.moveTo({40, 50});
    EXPECT_FALSE(off.panView(TPanningMode::pmBoth));
    EXPECT_FALSE(off.click());
}
