/*
 * Checks how a left drag's direction and length decide what it does, and how a shift moves the
 * view by fractions of its own spans.
 */
#include <gtest/gtest.h>

#include "chart/view/zoompan.h"

TEST(ZoomPan, DragsShorterThanFivePixelsDoNothing) {
    struct Case {
        QPoint delta;
        DragKind kind;
    };
    // A zoom takes at least 5 pixels both right and down, while 5 pixels left or up is enough to
    // restore: (-5, 40) restores, (40, -4) does nothing.
    for (Case c : {Case{{5, 5}, DragKind::Zoom},
                   {{200, 100}, DragKind::Zoom},
                   {{4, 5}, DragKind::None},
                   {{5, 4}, DragKind::None},
                   {{0, 0}, DragKind::None},
                   {{-4, -4}, DragKind::None},
                   {{40, -4}, DragKind::None},
                   {{-5, 0}, DragKind::Restore},
                   {{0, -5}, DragKind::Restore},
                   {{-5, 40}, DragKind::Restore}}) {
        const QPoint from(100, 100);
        EXPECT_EQ(leftDragKind(from, from + c.delta), c.kind) << c.delta.x() << "," << c.delta.y();
    }
}

TEST(ZoomPan, ShiftsMoveByAFractionOfTheView) {
    const ChartView v{{0, 300}, {-4, 4}};
    EXPECT_EQ(shiftedView(v, 0.1, 0, TPanningMode::pmBoth), (ChartView{{30, 330}, {-4, 4}}));
    EXPECT_EQ(shiftedView(v, -0.1, -0.5, TPanningMode::pmBoth), (ChartView{{-30, 270}, {-8, 0}}));
    EXPECT_EQ(shiftedView(v, 0.1, 0.5, TPanningMode::pmVertical), (ChartView{{0, 300}, {0, 8}}));
    EXPECT_EQ(shiftedView(v, 0.1, 0.5, TPanningMode::pmNone), v);
    // Moving by the whole span of 0.7e308 would put Max at 2.4e308, past the largest double, so
    // the view stays as it is.
    const ChartView edge{{1e308, 1.7e308}, {0, 1}};
    EXPECT_EQ(shiftedView(edge, 1, 0, TPanningMode::pmBoth), edge);
}
